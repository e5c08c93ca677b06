// The grids printed with their titles, copied to the clipboard with their
// title lines, and pictures of the windows for review (written as PNG files
// into the folder QSR_CAPTURAS names; skipped without it).  Run under Xvfb
// with the xcb platform to see the real widgets:
//   QSR_CAPTURAS=/tmp/capturas QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./qsr_test_uimonthly --gtest_filter='Impresiones*'
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "common/MailLink.h"
#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/PrtPrinter.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmBonosCentr.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmTiposBono.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

class ImpresionesMensualTest : public MensualTest {
protected:
    // Fixture that registers the previous month, gives both employees a salary card, creates three
    // bonus types with centralised and non-centralised bonuses, and sends copies to copiado.
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kAbril);
        for (int32_t e : {juan, ana}) Ficha(e, kMes, 600000, ", Colac, Moviliz", ", 45000, 30000");
        const int32_t t = TipoBono("PROD", "Bono producción");
        TipoBono("ASIS", "Asistencia", 1, 2111, 0, 1);
        TipoBono("COL", "Colación adicional", 2, 2301);
        BonoAdm(juan, kMes, t, 50000, "3");
        // t + 1 relies on ASIS, created right after PROD, having the next id.
        BonoAdm(ana, kMes, t + 1, 20000);
        Bono(juan, kMes, "Bono de responsabilidad", 35000);
        Bono(ana, kMes, "Ajuste líquido", 12000, "NULL", 1);
        Bono(ana, kMes, "Aguinaldo fiestas patrias", 40000, "1", 0, 2110);
        // Copies go to copiado instead of the system clipboard, so the test can read what
        // Bt_CopyExcel wrote.
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
    }
    void TearDown() override {
        // Both hooks are reset before the base teardown, so no later test prints or copies through
        // this fixture.
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        MensualTest::TearDown();
    }
    // Prints the window's grid to a PDF and returns its text.
    std::string Imprime(QWidget& f, const std::string& nombre) {
        // The PDF is named after the print and kept in the fixture's dir_, so the three prints of
        // one test keep separate files.
        const std::string pdf = (dir_ / (nombre + ".pdf")).string();
        // Stands in for the print dialog: it points the printer at the PDF and returns Accepted as
        // the clerk would.
        SetPrintDialogHook([pdf](QPrinter& p, bool) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            return int(QDialog::Accepted);
        });
        Sink().answers = {vbYes};  // wider than the page: printed in strips
        Pulsa(f, "bt_Prt");
        // If no file was written, the check fails but the test goes on, and the sink's last
        // message shows why.
        EXPECT_TRUE(std::filesystem::exists(pdf)) << Sink().Last();
        std::string texto;
        for (const std::string& p : PdfPages(pdf)) texto += p;
        return texto;
    }
    static void Captura(QWidget& w, const std::string& nombre) {
        const char* dir = std::getenv("QSR_CAPTURAS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        // The window is shown and events are processed a few times so the grab sees the widgets
        // laid out and painted.
        w.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QStr((std::filesystem::path(dir) / (nombre + ".png")).string())));
    }
    // The last text given to the clipboard writer; it stays empty until a copy is made.
    std::string copiado;
};

TEST_F(ImpresionesMensualTest, GrillasDeBonosImpresasYCopiadas) {
    FrmBonos b;
    Captura(b, "FrmBonos");
    std::string t = Imprime(b, "bonos");
    for (const char* s : {"Bonos No Centralizados", "Mayo 2024", "Bono de responsabilidad", "35.000"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // Row 1, columns 0 to 3: the copy holds one bonus row under the title lines.
    Ctl<FEd3Grid>(b, "Grid")->Select(1, 0, 1, 3);
    Pulsa(b, "Bt_CopyExcel");
    EXPECT_NE(copiado.find("Bono de responsabilidad"), std::string::npos);
    // Everything before the "Empleado" header is the title block: window title, company, month and
    // cost centre, one per CR LF line, with each label and its value split by a tab.
    EXPECT_EQ(copiado.substr(0, copiado.find("Empleado")),
              "Bonos No Centralizados\r\nComercial Andes Ltda.\r\nMes: \tMayo 2024\r\nC. Costo: \t(todos)\r\n");

    FrmBonosCentr c;
    Captura(c, "FrmBonosCentr");
    t = Imprime(c, "centralizados");
    for (const char* s : {"Bonos Centralizados", "Mayo 2024", "PROD", "Bono producción", "50.000"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;

    FrmTiposBono tb;
    Captura(tb, "FrmTiposBono");
    t = Imprime(tb, "tipos");
    for (const char* s : {"Tipos de Bonos Centralizados", "Colación adicional", "No Trib. ni Imp."})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // The types catalogue has no month, so its print carries none.
    EXPECT_EQ(t.find("Mayo 2024"), std::string::npos);
}

TEST_F(ImpresionesMensualTest, FichaEnAmbosModosDeAsignacionFamiliar) {
    Exec("UPDATE Sueldos SET AsigFamiliar=15000, Bono=25000, HorasExt=4.5 WHERE idEmpl=" + std::to_string(juan));
    // The card is opened first with the last argument false, where the allowance shows as an
    // amount, and then with true, where TramoAsigFam 2 shows as "Tramo B".
    MesEmpresa(kMes, "Producción", false);
    {
        // The block destroys the first card before MesEmpresa changes the mode and the second card
        // opens.
        FrmFichaSueldo f(nullptr, juan);
        // bt_Buscar loads the employee's figures into the card before the fields are read.
        Pulsa(f, "bt_Buscar");
        EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_AsigFam")->text()), "15.000");
        Captura(f, "FrmFichaSueldo_monto");
    }
    MesEmpresa(kMes, "Producción", true);
    Exec("UPDATE Sueldos SET TramoAsigFam=2, NCargasFam=2, NCargasMat=1 WHERE idEmpl=" + std::to_string(juan));
    FrmFichaSueldo f(nullptr, juan);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Ctl<QComboBox>(f, "Cb_TramoAsigFam")->currentText(), QStringLiteral("Tramo B"));
    Captura(f, "FrmFichaSueldo_tramo");
}

}  // namespace
}  // namespace qsr::test
