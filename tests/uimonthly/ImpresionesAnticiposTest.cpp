// The loans grid and the report of days not worked printed with their
// titles, and pictures of the windows for review (written as PNG files into
// the folder QSR_CAPTURAS names; skipped without it).  Run under Xvfb with
// the xcb platform to see the real widgets:
//   QSR_CAPTURAS=/tmp/capturas QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//     ./qsr_test_uimonthly --gtest_filter='ImpresionesAnticipos*'
#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "monthly/MensualFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/PrtPrinter.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmCargasRetroactivas.h"
#include "ui/monthly/FrmDiasLibres.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmLicencias.h"
#include "ui/monthly/FrmPrestamo.h"
#include "ui/monthly/FrmRepNoTrab.h"
#include "print/PdfText.h"

namespace qsr::test {
namespace {

// Fixture that adds loans, advances, licences and days off for juan and ana on top of the monthly
// fixture, so the loans window and the report of days not worked both have rows to print.
class ImpresionesAnticiposTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        // No WHERE clause: every employee gets the same hire date and holiday figures, so the
        // report starts from one holiday history for both.
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2010, 3, 15)) +
             ", BaseVacaAnual=15, VacaUsadas=3, AnosPrevios=2, MesesPrevios=0, AjVacaProg=0, FRecVacac=0");
        const std::string e = Emp(), j = std::to_string(juan), a = std::to_string(ana);
        // Two loans, one per employee, with different TipoValor, amounts and instalments; the
        // print test looks for both descriptions in the text.
        Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, NCuotas, CuotaActual) "
             "VALUES (" + e + ", " + j + ", 202405, 'Préstamo automóvil', 2, 85000, 12, 4), (" + e + ", " + a +
             ", 202405, 'Crédito vivienda', 3, 2.5, 24, 10)");
        Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Dia, Monto) VALUES (" + e + ", " + j +
             ", 202405, 'Quincena', 15, 150000), (" + e + ", " + a + ", 202405, 'Quincena', 15, 120000)");
        Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, Parcial, AccidenteTrabajo, "
             "NumLicencia, IdMovPersonal) VALUES (" + e + ", " + a + ", 202405, 6, 7, 0, 0, 'A-1234567', 0)");
        // The second row for juan has an earlier AnoMes and Ano than the others, so the report
        // only lists it once every year is chosen, as the test does before printing.
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
             "IdMovPersonal) VALUES (" + e + ", " + j + ", 202405, 13, 5, 5, 0, 1, 2024, 0), (" + e + ", " + j +
             ", 202402, 19, 10, 8, 0, 1, 2023, 0), (" + e + ", " + a + ", 202405, 27, 1, 1, 0, 5, 0, 0)");
        // A second licence for juan in another month, leaving out the Parcial, AccidenteTrabajo
        // and NumLicencia columns that the first licence sets.
        Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, IdMovPersonal) VALUES (" + e +
             ", " + j + ", 202403, 4, 10, 0)");
    }
    void TearDown() override {
        // The hook is cleared so that a print in a later test is not sent to a file in this
        // fixture's folder.
        SetPrintDialogHook(nullptr);
        MensualTest::TearDown();
    }
    std::string Imprime(QWidget& f, const std::string& nombre) {
        // The PDF is named after the print and kept in the fixture's dir_, so two prints in one
        // test do not overwrite each other.
        const std::string pdf = (dir_ / (nombre + ".pdf")).string();
        // Stands in for the print dialog: it points the printer at the PDF and answers as if the
        // clerk had accepted.
        SetPrintDialogHook([pdf](QPrinter& p, bool) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            return int(QDialog::Accepted);
        });
        // Queues a yes for any question the print asks before it starts.
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Prt");
        // If no file was written, the check fails but the test goes on, and the sink's last
        // message shows why.
        EXPECT_TRUE(std::filesystem::exists(pdf)) << Sink().Last();
        std::string texto;
        // Pages are joined into one string so a search finds a text on any page.
        for (const std::string& p : PdfPages(pdf)) texto += p;
        return texto;
    }
    static void Captura(QWidget& w, const std::string& nombre) {
        const char* dir = std::getenv("QSR_CAPTURAS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        // The window is shown and the event loop is run a few times so the widgets are laid out
        // and painted before the grab.
        w.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QStr((std::filesystem::path(dir) / (nombre + ".png")).string())));
    }
};

TEST_F(ImpresionesAnticiposTest, PrestamosYReporteImpresos) {
    FrmPrestamo p;
    Captura(p, "FrmPrestamo");
    std::string t = Imprime(p, "prestamos");
    for (const char* s : {"Préstamos", "Mayo 2024", "Préstamo automóvil", "85.000,00", "Crédito vivienda", "U.F."})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;

    FrmRepNoTrab r;
    Captura(r, "FrmRepNoTrab");
    Ctl<QComboBox>(r, "cb_Ano")->setCurrentIndex(0);  // every year
    // The search is run again so the grid holds the every-year rows before it is captured and
    // printed.
    Pulsa(r, "bt_Buscar");
    Captura(r, "FrmRepNoTrab_todos");
    t = Imprime(r, "reporte");
    for (const char* s : {"Reporte de Días No Trabajados", "Pérez Soto, Juan", "Año calendario: (todos)",
                          "19 Feb 2024", "Licencia médica", "Vacaciones"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
}

}  // namespace
}  // namespace qsr::test
