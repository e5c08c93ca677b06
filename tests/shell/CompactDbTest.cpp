// The compaction window: what it shows on opening, a compaction through the
// main window's menu that leaves an intact, smaller file with the program
// back on it, and a database file that is not there; and the start-up's
// date hook of the shell.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "app/DbCompact.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/VbFormat.h"
#include "shell/ShellFixture.h"
#include "ui/CtlProps.h"
#include "grid/DateText.h"
#include "ui/shell/FrmCompactDb.h"
#include "ui/shell/FrmMain.h"
#include "ui/MenuComandos.h"
#include "ui/shell/Shell.h"

namespace qsr::test {
namespace {

class CompactDbTest : public ShellTest {
protected:
    static std::string T(const QLineEdit* e) { return Utf8(e->text()); }
};

TEST_F(CompactDbTest, ShowsTheOpenFileItsSizeAndTheLastCompaction) {
    WriteIni(CfgFile, "DataBase", "Compact", "45356");
    FrmCompactDb f(nullptr, DbSession.Db);
    EXPECT_EQ(Utf8(f.windowTitle()), "Compactar Base");
    EXPECT_EQ(T(f.Tx_DbName), ComPath());
    EXPECT_EQ(T(f.Tx_KbAntes), Format(static_cast<double>(std::filesystem::file_size(ComPath()) / 1024), "#,##0"));
    EXPECT_EQ(T(f.Tx_KbDespues), "");
    EXPECT_EQ(Utf8(f.la_Last->text()), "Última compactación: " + FmtFechaTexto(45356, 0));
    EXPECT_TRUE(f.Bt_Compact->isEnabled());
    EXPECT_TRUE(Sink().shown.empty());

    // No database: nothing is shown.
    DbRef ninguna;
    EXPECT_EQ(FrmCompactDb::Compact(nullptr, ninguna, ""), -1);
}

TEST_F(CompactDbTest, MenuEntryCompactsTheFileAndTheProgramOpensItAgain) {
    RegistraVentanasShell();
    const int32_t usuarios = Int("SELECT count(*) FROM Usuarios");
    DbSession.Db->Execute("DELETE FROM Comunas");  // room to reclaim
    const auto antes = std::filesystem::file_size(ComPath());

    FrmMain m;
    m.Load();
    QAction* item = m.Accion("MC_CompactDb");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(Utf8(item->text()), "Compactar base de datos...");

    std::string despues;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<FrmCompactDb*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        Sink().answers.push_back(vbYes);
        f->Bt_Compact_Click();
        EXPECT_FALSE(f->Bt_Compact->isEnabled());  // once per showing
        despues = T(f->Tx_KbDespues);
        f->Bt_Close->click();
    });
    m.Comando("MC_CompactDb");

    // The window let the file go; the main window opened it again.
    ASSERT_TRUE(DbSession.Db && DbSession.Db->IsOpen());
    EXPECT_EQ(DbSession.Db->Name(), ComPath());
    EXPECT_EQ(Text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios"), usuarios);
    const auto ahora = std::filesystem::file_size(ComPath());
    EXPECT_LT(ahora, antes);
    EXPECT_EQ(despues, Format(static_cast<double>(ahora / 1024), "#,##0"));
    EXPECT_EQ(std::filesystem::file_size(ComPath() + "_01"), antes);  // the original, kept
    EXPECT_EQ(ReadIni(CfgFile, "DataBase", "Compact", ""), std::to_string(FechaDb));
    SetAbreVentana("FrmCompactDb.Compact", AbreVentanaFn());
}

TEST_F(CompactDbTest, AMissingFileCannotBeCompacted) {
    CloseObj(DbSession.Db);
    std::filesystem::rename(ComPath(), ComPath() + ".aparte");
    DbRef db = OpenDatabase(ComPath() + ".aparte");
    std::filesystem::rename(ComPath() + ".aparte", ComPath() + ".otro");  // gone from under the connection
    FrmCompactDb f(nullptr, db);
    EXPECT_FALSE(f.Bt_Compact->isEnabled());
    EXPECT_EQ(T(f.Tx_KbAntes), "");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "La base no existe o está bloqueada.");
    EXPECT_EQ(Sink().shown[0].style, 48);
    db->Close();
}

TEST(ShellHooksTest, StartUpTakesTodaysDate) {
    SetClockForTests(static_cast<double>(DaysFromCivil(2024, 3, 5)));
    const StartupHooks h = ShellStartupHooks();
    ASSERT_TRUE(h.InitFecha);
    h.InitFecha();
    EXPECT_EQ(HoyInicio.Ano, 2024);
    EXPECT_EQ(HoyInicio.Mes, 3);
    EXPECT_EQ(HoyInicio.Dia, 5);
    SetClockForTests(std::nullopt);
}

}  // namespace
}  // namespace qsr::test
