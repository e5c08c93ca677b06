// The company import window: a run's lines in the note, a refused file's
// box, and its menu entry.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "exchange/ImportFixture.h"
#include "support/qtmain/Controles.h"
#include "common/Archivos.h"
#include "ui/DlgHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/exchange/FrmImpEmpresa.h"
#include "ui/exchange/RegistroIntercambio.h"

namespace qsr::test {
namespace {

// Adds nothing to ImportTest; it only gives these tests their own suite name over the import
// fixture's helpers such as Archivo, dir_ and Sink.
class FrmImpEmpresaTest : public ImportTest {};

TEST_F(FrmImpEmpresaTest, RunShowsItsLinesAndTheMenuOpensIt) {
    FrmImpEmpresa f;
    f.ImportEmpresas(Archivo("Empresas.txt",
                             {"RUT\tRazón Social", "71.234.567-5\tComercial Sur Ltda.\t" +
                                                       std::to_string(YearVb(Now())) + "-03" +
                                                       "\t\t\t\t\t\t\t\t\t\t\t\t\tISL\t0.93",
                              "71.234.567-5\tOtra\t2024-03"}));
    const std::string nota = Ctl<QPlainTextEdit>(f, "Tx_Nota")->toPlainText().toStdString();
    EXPECT_NE(nota.find("-- Empresas -- ["), std::string::npos) << nota;
    EXPECT_NE(nota.find("línea 3: El RUT '71.234.567-5' ya está asociado a 'Comercial Sur Ltda.'."), std::string::npos)
        << nota;
    EXPECT_NE(nota.find("Se importaron 1 empresas."), std::string::npos) << nota;
    EXPECT_TRUE(Ctl<QLabel>(f, "La_Import")->text().isEmpty());
    // The bar ends at 3, the count of the file's lines with the header included.
    EXPECT_EQ(Ctl<QProgressBar>(f, "ProgressBar1")->value(), 3);

    // Cleared so that the missing file's box is the first one shown.
    Sink().Clear();
    f.ImportEmpresas((dir_ / "NoEsta.txt").string());
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_NE(Sink().shown.front().text.find("NoEsta.txt no encontrado."), std::string::npos);

    RegistraVentanasIntercambio();
    EXPECT_TRUE(HayVentana("FrmImpEmpresa"));
}

// A file chosen with "Examinar..." and written more than five hours ago
// (program clock) asks first; No imports nothing.
TEST_F(FrmImpEmpresaTest, AnOldFileAsksFirst) {
    const std::string ruta = Archivo("Empresas.txt", {"71.234.567-5\tComercial Sur Ltda.\t" +
                                                          std::to_string(YearVb(Now())) + "-03" +
                                                          "\t\t\t\t\t\t\t\t\t\t\t\t\tISL\t0.93"});
    // The clock counts in days, so (5*60+1)/1440 puts it 301 minutes, five hours and one minute,
    // after the file was written.
    SetClockForTests(FileDate(ruta) + (5.0 * 60 + 1) / 1440.0);
    ScriptedFileChooser chooser;
    chooser.answers.push_back(ruta);
    // The chooser hands back ruta when "Examinar" asks for a file; it is unset again right after
    // the click.
    SetFileChooser(&chooser);
    FrmImpEmpresa f;
    Sink().Clear();
    // Queued as the reply to the old-file question, so the import is declined and the note stays
    // empty.
    Sink().answers.push_back(vbNo);
    Pulsa(f, "Bt_Examinar");
    SetFileChooser(nullptr);
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown[0].text.rfind("El archivo " + ruta + " es muy antiguo. ", 0), 0u);
    EXPECT_TRUE(Ctl<QPlainTextEdit>(f, "Tx_Nota")->toPlainText().isEmpty());
    SetClockForTests(std::nullopt);
}

}  // namespace
}  // namespace qsr::test
