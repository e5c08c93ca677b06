// The electronic payroll book window driven as a clerk would: the period it
// opens on, "Buscar" with its check of the month's payslips, the stale book
// after a change of period, the cell information line, the copy keys, the
// switch "Códigos Malos" and "Exportar" with its question.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Env.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Archivos.h"
#include "filingslre/LreDatosPrueba.h"
#include "support/TestSupport.h"
#include "support/db/OtroMientrasCaja.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/filings/FrmLreDT.h"
#include "ui/filings/RegistroArchivos.h"

namespace qsr::test {
namespace {
// Its own scope: test files compile together, and the fixture helpers of
// another filing share these names.
namespace lre_dt {

namespace fs = std::filesystem;
using namespace lre;

class FrmLreDTTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().usuario.RolPrivado = true;
        Empresa(Payroll(), 76543212);
        Empleado(1, "8765432-K", "UNO");
        Empleado(2, "12345678-5", "DOS");
        Empleado(3, "15000001-7", "TRES", 800000);
        for (int32_t id = 1; id <= 3; ++id) Calcula(Payroll(), id);
        trabajo_ = QelEnv.WorkDir;
        SetWorkDir((dir_ / "trabajo").string());
        fs::create_directories(dir_ / "trabajo");
        SetClipboardWriter([this](const std::string& t) {
            clip_ = t;
            ++copias_;
        });
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetWorkDir(trabajo_);
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        CierraBase();
    }

    static FlexGrid* Grilla(const FrmLreDT& f) { return Ctl<FlexGrid>(f, "Grid"); }
    static bool Activo(const FrmLreDT& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    static std::string Info(const FrmLreDT& f) { return Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()); }
    // Ctrl+C in the grid; the copy runs once the key's handler returned.
    static void CtrlC(const FrmLreDT& f) {
        QTest::keyClick(Grilla(f), Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
    }
    std::string Archivo() const {
        return (dir_ / "trabajo" / "LRE_DT" / "2024-04" / "76543212K_202404.csv").string();
    }

    TempDir dir_;
    std::string trabajo_;
    std::string clip_;
    int copias_ = 0;
};

// The book's notices are told by the window once its reading is over (on
// a file the reading holds the write lock): while the notice is up another
// clerk saves on a connection of his own, and it goes through at once.
TEST_F(FrmLreDTTest, SusAvisosNoRetienenNada) {
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=3");
    Payroll().usuario.RolPrivado = false;
    FrmLreDT f;
    OtroMientrasCaja otro(DbSession.Db, "UPDATE Empresas SET RazonSoc=RazonSoc WHERE IdEmpresa=1");
    Pulsa(f, "bt_Search");
    EXPECT_EQ(otro.Retenidas(), "");
    ASSERT_EQ(otro.cajas.size(), 1u) << Sink().Last();
    EXPECT_EQ(otro.cajas[0].texto,
              "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nReg")->text()), "2");
    EXPECT_TRUE(Activo(f, "bt_Export"));
}

TEST_F(FrmLreDTTest, SearchStaleBookInformationAndCopy) {
    FrmLreDT f;
    EXPECT_EQ(f.windowTitle().toStdString(), "Libro de Remuneraciones Electrónico para la DT");
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Mes"), -1), 4);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Ano"), -1), 2024);
    EXPECT_TRUE(Activo(f, "bt_Search"));
    EXPECT_FALSE(Activo(f, "bt_Export"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_FALSE(Ctl<QCheckBox>(f, "ck_Parche1")->isChecked());

    // Before any search the copy keys do nothing.
    CtrlC(f);
    EXPECT_EQ(copias_, 0);
    // The code cell of the salary column explains itself.
    Grilla(f)->SetRow(1);
    Grilla(f)->SetCol(40);
    EXPECT_EQ(Info(f), "Sueldo [2101] = 2101");

    Pulsa(f, "bt_Search");
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nReg")->text()), "3");
    EXPECT_FALSE(Activo(f, "bt_Search"));
    EXPECT_TRUE(Activo(f, "bt_Export"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "8765432-K");
    EXPECT_EQ(Grilla(f)->TextMatrix(4, 40), "800000");
    Grilla(f)->SetRow(2);
    Grilla(f)->SetCol(40);
    EXPECT_EQ(Info(f), "Sueldo [2101] = 1000000");

    CtrlC(f);
    ASSERT_EQ(copias_, 1);
    EXPECT_EQ(clip_.rfind("Libro de Remuneraciones Electrónico para la DT\r\nMes\tAbril 2024\r\nRut trabajador\t", 0), 0u)
        << clip_.substr(0, 120);
    EXPECT_NE(clip_.find("\r\n8765432-K\t02/01/2020\t"), std::string::npos);
    QTest::keyClick(Grilla(f), Qt::Key_Insert, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(copias_, 2);

    // Another year: the book is stale, kept on screen but neither exported
    // nor copied until the next search.
    CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2023);
    EXPECT_TRUE(Activo(f, "bt_Search"));
    EXPECT_FALSE(Activo(f, "bt_Export"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 0), "8765432-K");
    CtrlC(f);
    EXPECT_EQ(copias_, 2);
}

TEST_F(FrmLreDTTest, MissingPayslipsAskBeforeTheSearch) {
    Exec("DELETE FROM Resumen WHERE idEmpl=3");
    FrmLreDT f;
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Search");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("Debería revisar por qué faltan 1 liquidaciones"), std::string::npos);
    EXPECT_TRUE(Activo(f, "bt_Search"));
    EXPECT_FALSE(Activo(f, "bt_Export"));
    EXPECT_EQ(Grilla(f)->Rows(), 2);

    Sink().answers = {vbYes};
    Pulsa(f, "bt_Search");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nReg")->text()), "2");
    EXPECT_TRUE(Activo(f, "bt_Export"));
}

TEST_F(FrmLreDTTest, ExportTheSwitchAndTheOwnersSalaryHint) {
    Exec("UPDATE Empleados SET Patronal=1 WHERE idEmpl=1");
    Exec("UPDATE EmplHist SET Patronal=1 WHERE idEmpl=1");
    FrmLreDT f;
    Pulsa(f, "bt_Search");
    Grilla(f)->SetRow(2);
    Grilla(f)->SetCol(40);
    EXPECT_EQ(Info(f), "Sueldo [2101] = 0  Si tiene sueldo patronal, éste se declara en la columna 2161.");

    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Export");
    ASSERT_TRUE(FileExist(Archivo()));
    EXPECT_EQ(Sink().Last(),
              "Se generó el LRE con la información disponible en el sistema en\r\n" + Archivo() + "\r\n¿Desea abrir la carpeta?");
    EXPECT_EQ(Sink().shown.back().style & 0x70, 64);
    EXPECT_EQ(Sink().beeps.size(), 2u);  // the reminder of code 2161, then the box's own
    EXPECT_TRUE(Activo(f, "bt_Export"));
    EXPECT_NE(ReadFileBytes(Archivo()).find("Sueldo empresarial (2161)"), std::string::npos);

    // Switched on after the search: the header changes, the data stay.
    Ctl<QCheckBox>(f, "ck_Parche1")->setChecked(true);
    EXPECT_EQ(Grilla(f)->TextMatrix(1, 64), "2134");
    EXPECT_EQ(Info(f).find("columna 2134."), std::string::npos);
    Grilla(f)->SetCol(41);
    Grilla(f)->SetCol(40);
    EXPECT_NE(Info(f).find("columna 2134."), std::string::npos);
    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(f, "bt_Export");
    const std::string bytes = ReadFileBytes(Archivo());
    EXPECT_NE(bytes.find("Sueldo empresarial (2134)"), std::string::npos);
    EXPECT_NE(bytes.find("Rebaja zona extrema DL 889 (3190)"), std::string::npos);
    EXPECT_EQ(Sink().beeps.size(), 1u);
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 64), "1000000");

    // A failed write is told, never followed by the completion message.
    fs::remove_all(dir_ / "trabajo" / "LRE_DT");
    WriteFileBytes(dir_ / "trabajo" / "LRE_DT", "x");
    Sink().Clear();
    Pulsa(f, "bt_Export");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("No se pudo crear la carpeta", 0), 0u) << Sink().Last();
}

// An institution without its directorate code: the book is shown, but the
// export writes no file and says, in one message, every institution that
// lacks its code and where to enter it.
TEST_F(FrmLreDTTest, MissingDirectorateCodesStopTheExport) {
    Exec("UPDATE AFP SET CodDT=0 WHERE AFP='Modelo'");
    Exec("UPDATE Mutual SET CodDT=0");
    // Gabriela Mistral is no longer in the directorate's table.
    Exec("UPDATE AnoMesEmpr SET idCaja=(SELECT idCaja FROM Cajas WHERE Caja='Gabriela Mistral'), PorcCaja=0.006");
    FrmLreDT f;
    Sink().Clear();
    Pulsa(f, "bt_Search");
    EXPECT_EQ(Grilla(f)->TextMatrix(2, 11), "0");
    bool avisoCaja = false;
    for (const auto& m : Sink().shown) avisoCaja |= m.text == "Falta definir el código de CCAF para Gabriela Mistral";
    EXPECT_TRUE(avisoCaja);
    Sink().Clear();
    Pulsa(f, "bt_Export");
    EXPECT_FALSE(FileExist(Archivo()));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(),
              "No se generó el archivo del LRE: faltan los códigos de la Dirección del Trabajo de:\r\n"
              "- Caja de Compensación Gabriela Mistral\r\n- Mutual Asociación Chilena de Seguridad\r\n"
              "- AFP Modelo\r\n\r\n"
              "Ingréselos en las listas de instituciones del menú Mantención (A.F.P., Isapres, Cajas de "
              "Compensación, Mutuales de Seguridad, Cajas ex Régimen) y vuelva a buscar.");

    // Entered and searched again: the file is written.
    Exec("UPDATE AFP SET CodDT=103 WHERE AFP='Modelo'");
    Exec("UPDATE Mutual SET CodDT=1 WHERE CodPrevired='01'");
    Exec("UPDATE AnoMesEmpr SET idCaja=(SELECT idCaja FROM Cajas WHERE Caja='Los Andes')");
    FrmLreDT g;
    Pulsa(g, "bt_Search");
    Sink().Clear();
    Sink().answers = {vbNo};
    Pulsa(g, "bt_Export");
    EXPECT_TRUE(FileExist(Archivo()));
}

TEST_F(FrmLreDTTest, AFailedSearchLeavesNothingToExport) {
    Exec("DROP TABLE Descuentos");
    FrmLreDT f;
    Pulsa(f, "bt_Search");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("No se pudo generar el LRE: ", 0), 0u) << Sink().Last();
    EXPECT_TRUE(Activo(f, "bt_Search"));
    EXPECT_FALSE(Activo(f, "bt_Export"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nReg")->text()), "0");
    for (int32_t r = 2; r < Grilla(f)->Rows(); ++r) EXPECT_EQ(Grilla(f)->TextMatrix(r, 0), "") << r;
}

TEST_F(FrmLreDTTest, WithoutAWorkingMonthItOpensOnToday) {
    Payroll().empresa.AnoMes = 0;
    SetClockForTests(Dia(2025, 8, 15) + 0.5);
    FrmLreDT f;
    SetClockForTests(std::nullopt);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Mes"), -1), 8);
    EXPECT_EQ(CbGetData(Ctl<QComboBox>(f, "cb_Ano"), -1), 2025);
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->itemText(0)), "2026");
}

TEST_F(FrmLreDTTest, TheMenuEntryOpensTheWindow) {
    RegistraVentanasArchivos();
    EXPECT_TRUE(HayVentana("FrmLreDT"));
}

}  // namespace lre_dt
}  // namespace
}  // namespace qsr::test
