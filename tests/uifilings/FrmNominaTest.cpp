// The pay list and bank list window driven as a clerk would: what each mode
// shows, the stale list, the copy with its four header lines, the payment
// date and agreement boxes of the file formats, the export through the
// save box (cancel, refused dates and agreements, the file written), the
// print with its orientation and the menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "filings/banks/ArchivosBanco.h"
#include "filingsbanks/NominaDatosPrueba.h"
#include "payroll/ConfigLoaders.h"
#include "print/PdfText.h"
#include "support/TestSupport.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/filings/FrmNomina.h"
#include "ui/filings/RegistroArchivos.h"

namespace qsr::test {
namespace {
// Its own scope: test files compile together, and the fixture helpers of
// another filing share these names.
namespace nomina {

namespace fs = std::filesystem;
using namespace bancos;

// The reply queued in Sink().answers for the question that follows a written file, as used by
// ExportaAlBancoDeChile and ScotiabankSinFormatoDaElMismoArchivo.
constexpr int16_t kNo = 7;

// Whether the PDF's first page is wider than high (pdfinfo's "Page size").
bool Apaisado(const std::string& pdf) {
    const std::string out = pdf + ".info";
    // The two paths reach sh as $0 and $1, and the script quotes them, so spaces in them stay
    // whole. pdfinfo's report lands beside the PDF, in a file named with ".info" added.
    ExecCmd(std::vector<std::string>{"sh", "-c", "pdfinfo \"$0\" > \"$1\"", pdf, out}, 0, -1, 0);
    const std::string info = ReadFileBytes(out);
    const auto p = info.find("Page size:");
    // With no "Page size:" line, as when pdfinfo did not run or could not read the file, the page
    // counts as not landscape.
    if (p == std::string::npos) return false;
    double ancho = 0, alto = 0;
    // The scan starts 10 characters in, just past "Page size:". A line such as "Page size: 841.89
    // x 595.28 pts" gives 841.89 > 595.28, so landscape. If the scan fails, both stay 0 and the
    // result is false.
    std::sscanf(info.c_str() + p + 10, " %lf x %lf", &ancho, &alto);
    return ancho > alto;
}

class FrmNominaTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        Payroll().usuario.RolPrivado = true;
        Empresa(Payroll());
        // Alvarez and Castro get a bank, an account type and an account number; Bravo gets none.
        // Resultado gives them 500,000, 300,000 and 1,234,567, the figures the totals below add
        // up.
        Empleado({1, "ALVAREZ", "12345678-5", kBancoA, 1, "123-456", "ana@x.cl"});
        Empleado({2, "BRAVO", "15000001-7"});
        Empleado({3, "CASTRO", "10000013-K", kBancoC, 2, "98-76"});
        Resultado(1, 500000, 1);
        Resultado(2, 300000, 1);
        Resultado(3, 1234567, 1);
        // Friday 7 March 2025.
        SetClockForTests(static_cast<double>(DaysFromCivil(2025, 3, 7)));
        trabajo_ = QelEnv.WorkDir;
        // The work folder moves into the temporary directory, so Carpeta() and the exported files
        // land there; TearDown puts the saved folder back.
        SetWorkDir((dir_ / "trabajo").string());
        fs::create_directories(dir_ / "trabajo");
        // Copies go to clip_ instead of the system clipboard, each copy replacing the last.
        SetClipboardWriter([this](const std::string& t) { clip_ = t; });
        // The save box answers from chooser_: paths queued in answers are chosen in turn, with
        // none queued the box is cancelled, and each opening records its title.
        SetFileChooser(&chooser_);
        // ConvBco holds the agreement kept by a Banco de Chile export. Starting it at 0 lets
        // ExportaAlBancoDeChile see its 7 stored and FormatosFechaDePagoYConvenio set its own 345.
        ConvBco = 0;
        // Cleared last, so notices raised by the setup itself are not counted by the tests.
        Sink().Clear();
    }
    void TearDown() override {
        // Every hook set here or by a test is removed before the base closes, including the print
        // dialog hook that only ImprimeEnPdf sets.
        SetFileChooser(nullptr);
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        SetClockForTests(std::nullopt);
        SetWorkDir(trabajo_);
        Payroll().empresa = EmpresaActualRecord{};
        Payroll().usuario = SesionUsuarioRecord{};
        CierraBase();
    }

    static FlexGrid* Grilla(const QWidget& f) { return Ctl<FlexGrid>(f, "Grid"); }
    // Looked up as a plain QWidget, so the same helper serves buttons and the check box.
    static bool Activo(const QWidget& f, const char* c) { return Ctl<QWidget>(f, c)->isEnabled(); }
    static std::string Texto(const QWidget& f, const char* c) { return Utf8(Ctl<QLineEdit>(f, c)->text()); }
    // Chooses the combo item whose data is dato, not the item at that position.
    static void Elige(const QWidget& f, const char* combo, int32_t dato) {
        CbSelData(Ctl<QComboBox>(f, combo), dato);
    }
    // The export folder: Nominas under the work folder, then the month 202503.
    std::string Carpeta() const { return (dir_ / "trabajo" / "Nominas" / "202503").string(); }

    TempDir dir_;
    std::string trabajo_;
    std::string clip_;
    ScriptedFileChooser chooser_;
};

TEST_F(FrmNominaTest, ModoSimpleLista) {
    // false opens the plain pay list; true, in the tests below, opens the list for the bank.
    FrmNomina f(nullptr, false);
    EXPECT_EQ(Utf8(f.windowTitle()), "Nomina de Sueldos - Comercial los Andes");
    for (const char* c : {"Cb_Banco", "La_Banco", "bt_Export", "Ck_SinFmt", "cb_XBanco", "tx_FPago", "tx_Convenio",
                          "La_FPago", "La_Convenio"})
        EXPECT_TRUE(Ctl<QWidget>(f, c)->isHidden()) << c;
    FlexGrid* g = Grilla(f);
    EXPECT_EQ(g->TextMatrix(0, 3), "Firma");
    EXPECT_EQ(g->ColWidth(3), 4500);
    // The plain list is 9,550 twips wide against 12,150 in bank mode, and ImprimeEnPdf shows only
    // the wider one printing across the page.
    EXPECT_EQ(f.AnchoListado(), 9550);
    // Every employee with pay, bank or not; every row ruled.
    EXPECT_EQ(g->TextMatrix(1, 0), "Alvarez Perez, Ana");
    EXPECT_EQ(g->TextMatrix(2, 0), "Bravo Perez, Ana");
    EXPECT_EQ(g->TextMatrix(3, 2), "1.234.567");
    // Column 10 holds "L" in each listed row.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->TextMatrix(r, 10), "L") << r;
    EXPECT_EQ(Texto(f, "tx_N"), "3");
    // 500,000 + 300,000 + 1,234,567 = 2,034,567.
    EXPECT_EQ(Texto(f, "Tx_Total"), "2.034.567");
    // The list is fresh, so "Buscar" stays off until something makes it stale.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "bt_Prt"));
}

TEST_F(FrmNominaTest, ModoBancoListaVieneYCopia) {
    FrmNomina f(nullptr, true);
    EXPECT_EQ(Utf8(f.windowTitle()), "Listado para el Banco - Comercial los Andes");
    EXPECT_EQ(f.AnchoListado(), 12150);
    FlexGrid* g = Grilla(f);
    // Bravo has no bank.
    EXPECT_EQ(g->TextMatrix(1, 0), "Alvarez Perez, Ana");
    EXPECT_EQ(g->TextMatrix(2, 0), "Castro Perez, Ana");
    EXPECT_EQ(g->TextMatrix(2, 6), "98-76");
    // 500,000 + 1,234,567 = 1,734,567, with Bravo's 300,000 left out.
    EXPECT_EQ(Texto(f, "Tx_Total"), "1.734.567");

    // "Sin formato" makes the list stale; the rows stay until "Buscar".
    Ctl<QCheckBox>(f, "Ck_SinFmt")->setChecked(true);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    for (const char* b : {"bt_Prt", "Bt_CopyExcel", "bt_Export"}) EXPECT_FALSE(Activo(f, b)) << b;
    // Still the formatted RUT: ticking the check box alone does not rebuild the rows.
    EXPECT_EQ(g->TextMatrix(2, 1), "10.000.013-K");
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(g->TextMatrix(2, 1), "10000013-K");
    EXPECT_EQ(g->TextMatrix(2, 2), "1234567");
    // Without format, the RUT loses its dots, the amount its thousands points and the account
    // number its dash.
    EXPECT_EQ(g->TextMatrix(2, 6), "9876");

    Pulsa(f, "Bt_CopyExcel");
    // Four header lines precede the rows: the title, the company name in capitals, the month and
    // the cost centre, each label followed by a tab.
    const std::string cabecera = "Listado para el Banco - Comercial los Andes\r\nCOMERCIAL LOS ANDES\r\n"
                                 "Mes: \tMarzo 2025\r\nC. Costo: \t(todos)\r\n";
    EXPECT_EQ(clip_.substr(0, cabecera.size()), cabecera) << clip_;
    EXPECT_NE(clip_.find("Castro Perez, Ana\t10000013-K\t1234567\tBanco Gama\t014\tCta. Vista\t9876\t\t"),
              std::string::npos)
        << clip_;

    // A month with nothing: the notice, an empty list, no export.
    Elige(f, "cb_Mes", 4);
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    // April finds nothing to list, so the search gives this notice and a count of 0.
    EXPECT_EQ(Sink().Last(),
              "No se han emitido las remuneraciones para el filtro seleccionado o no tienen un banco asignado.\r\n"
              "Emita las remuneraciones e intente nuevamente.");
    EXPECT_EQ(Texto(f, "tx_N"), "0");
    Pulsa(f, "Bt_CopyExcel");
    // With no rows, the copy still writes the header, starting with the title.
    EXPECT_EQ(clip_.substr(0, 32), "Listado para el Banco - Comercia");
}

TEST_F(FrmNominaTest, AvisaDelBancoAntiguoDeLaFicha) {
    Exec("UPDATE Empleados SET Banco='ESTADO' WHERE idEmpl=3");
    Exec("UPDATE Empleados SET Banco='CHILE' WHERE idEmpl=2");  // no bank: not listed in bank mode
    FrmNomina f(nullptr, true);
    // Only Castro's notice appears: bank mode leaves Bravo out, so his old bank name raises none.
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Verifique que el banco de 'Castro Perez, Ana' sea 'ESTADO', debe volver a "
                             "seleccionarlo en la ficha del empleado.");
    // Plain mode says nothing of banks.
    Sink().Clear();
    FrmNomina g(nullptr, false);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(FrmNominaTest, FormatosFechaDePagoYConvenio) {
    // The stored agreement shows in the box only once the Banco de Chile format is chosen.
    ConvBco = 345;
    FrmNomina f(nullptr, true);
    QComboBox* x = Ctl<QComboBox>(f, "cb_XBanco");
    ASSERT_EQ(x->count(), 4);
    EXPECT_EQ(Utf8(x->itemText(0)) + Utf8(x->itemText(1)) + Utf8(x->itemText(2)) + Utf8(x->itemText(3)),
              "BCIChileSantanderScotiabank");
    // BCI, the first format, takes no payment date: its box is read-only and empty.
    EXPECT_EQ(CbGetData(x, 0), kFmtBCI);
    EXPECT_TRUE(Ctl<QLineEdit>(f, "tx_FPago")->isReadOnly());
    EXPECT_EQ(Texto(f, "tx_FPago"), "");
    // Friday: the next weekday is Monday.
    Elige(f, "cb_XBanco", kFmtScotiabank);
    EXPECT_FALSE(Ctl<QLineEdit>(f, "tx_FPago")->isReadOnly());
    EXPECT_EQ(Texto(f, "tx_FPago"), "10 mar 2025");
    EXPECT_TRUE(Ctl<QLineEdit>(f, "tx_Convenio")->isReadOnly());
    EXPECT_EQ(Texto(f, "tx_Convenio"), "");
    Elige(f, "cb_XBanco", kFmtBancoChile);
    EXPECT_FALSE(Ctl<QLineEdit>(f, "tx_Convenio")->isReadOnly());
    EXPECT_EQ(Texto(f, "tx_Convenio"), "345");
    // The format does not make the list stale.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
}

TEST_F(FrmNominaTest, ExportaAlBancoDeChile) {
    FrmNomina f(nullptr, true);
    Elige(f, "cb_XBanco", kFmtBancoChile);
    QLineEdit* fecha = Ctl<QLineEdit>(f, "tx_FPago");
    QLineEdit* convenio = Ctl<QLineEdit>(f, "tx_Convenio");
    const std::string ruta = Carpeta() + "/BChile_76543210_202503.txt";

    struct Caso {
        const char* fecha;
        const char* convenio;
        const char* mensaje;
    };
    // Each case is refused before the save box opens. 7 March (today) and 18 March fail as dates,
    // while 8 and 17 March get past the date check. An agreement of -5 or an empty one is refused.
    const Caso refusados[] = {
        {"07/03/2025", "7", "La fecha de pago es inválida."},  // today
        {"18/03/2025", "7", "La fecha de pago es inválida."},  // today + 11
        {"17/03/2025", "-5", "Falta el número de convenio."},
        {"08/03/2025", "", "Falta el número de convenio."},
    };
    for (const Caso& c : refusados) {
        fecha->setText(QString::fromLatin1(c.fecha));
        convenio->setText(QString::fromLatin1(c.convenio));
        Sink().Clear();
        Pulsa(f, "bt_Export");
        EXPECT_EQ(Sink().Last(), c.mensaje) << c.fecha << " " << c.convenio;
        EXPECT_TRUE(chooser_.titles.empty());
    }
    // Cancelled save box: nothing written.
    fecha->setText(QStringLiteral("17/03/2025"));
    convenio->setText(QStringLiteral("007"));
    Sink().Clear();
    Pulsa(f, "bt_Export");
    ASSERT_EQ(chooser_.titles.size(), 1u);
    EXPECT_EQ(chooser_.titles[0], "Exportar para Banco de Chile");
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_TRUE(fs::is_directory(Carpeta()));
    // The export made the folder before opening the box, but no file was written.
    EXPECT_FALSE(fs::exists(ruta));
    // Chosen: the file, the question, the agreement stored.
    chooser_.answers.push_back(ruta);
    Sink().answers.push_back(kNo);
    Pulsa(f, "bt_Export");
    ASSERT_TRUE(fs::exists(ruta));
    EXPECT_EQ(Sink().Last(), "Se generó el archivo\r\n" + ruta + "\r\n¿Desea abrir la carpeta?");
    const std::string archivo = ReadFileBytes(ruta);
    // 4 × 402 = 1,608 bytes.
    ASSERT_EQ(archivo.size(), 4u * 402u);
    EXPECT_EQ(archivo.substr(0, 15), "010765432103007");
    // The payment date 17/03/2025 is written as 20250317 from offset 47.
    EXPECT_EQ(archivo.substr(47, 8), "20250317");
    // The agreement typed as "007" is stored as the number 7.
    EXPECT_EQ(ConvBco, 7);
}

// The agreement is a figure written to the bank's file: a text that is no
// number is refused when the box is left and when "Exportar" is pressed
// with the focus still in it (text and focus kept, no file, the agreement
// kept).
TEST_F(FrmNominaTest, UnConvenioQueNoEsNumeroSeRechaza) {
    ConvBco = 345;
    FrmNomina f(nullptr, true);
    Elige(f, "cb_XBanco", kFmtBancoChile);
    Ctl<QLineEdit>(f, "tx_FPago")->setText(QStringLiteral("17/03/2025"));
    QLineEdit* convenio = Ctl<QLineEdit>(f, "tx_Convenio");
    EscribeEnCaja(f, convenio, "12-3");
    Sink().Clear();
    // Moving the focus out of the box runs its check: the message appears and the text stays for
    // correcting.
    Ctl<QCheckBox>(f, "Ck_SinFmt")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
    EXPECT_EQ(Utf8(convenio->text()), "12-3");

    EscribeEnCaja(f, convenio, "12-3");
    Sink().Clear();
    Pulsa(f, "bt_Export");
    // Exactly one message: the box's refusal is the only one, with no second message from the
    // export.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last(), kMsgNumeroInvalido);
    EXPECT_EQ(Utf8(convenio->text()), "12-3");
    // The focus goes back to the box that holds the bad text.
    EXPECT_EQ(f.focusWidget(), convenio);
    EXPECT_TRUE(chooser_.titles.empty());
    // The refused agreement left the stored 345 untouched.
    EXPECT_EQ(ConvBco, 345);
}

TEST_F(FrmNominaTest, ScotiabankSinFormatoDaElMismoArchivo) {
    FrmNomina f(nullptr, true);
    Elige(f, "cb_XBanco", kFmtScotiabank);
    const std::string a = (dir_ / "a.txt").string();
    const std::string b = (dir_ / "b.txt").string();
    chooser_.answers = {a, b};
    // Two exports, two files and two closing questions, each answered in turn.
    Sink().answers = {kNo, kNo};
    Pulsa(f, "bt_Export");
    Ctl<QCheckBox>(f, "Ck_SinFmt")->setChecked(true);
    Pulsa(f, "bt_Buscar");
    Elige(f, "cb_XBanco", kFmtScotiabank);
    Pulsa(f, "bt_Export");
    ASSERT_FALSE(ReadFileBytes(a).empty());
    // The format writes the same bytes whether the list on screen is formatted or not.
    EXPECT_EQ(ReadFileBytes(a), ReadFileBytes(b));
    // The save box opened the second time where the first file went.
    EXPECT_EQ(chooser_.titles.size(), 2u);
}

TEST_F(FrmNominaTest, ImprimeEnPdf) {
    const std::string pdf = (dir_ / "nomina.pdf").string();
    // The print dialog hook sends the output to pdf, sets portrait and returns Accepted, so the
    // print goes ahead with no dialog shown.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        p.setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Accepted);
    });
    PrtEncabEmpresa();
    {
        // Plain mode (9,550 twips): the printer's own orientation.
        FrmNomina f(nullptr, false);
        Pulsa(f, "bt_Prt");
        // The plain list keeps the portrait orientation the hook set.
        EXPECT_FALSE(Apaisado(pdf));
        const std::string texto = PdfText(pdf);
        for (const char* s : {"Nomina de Sueldos - Comercial los Andes", "Marzo 2025", "Firma", "Alvarez Perez, Ana",
                              "12.345.678-5", "Total:", "2.034.567"})
            EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
        EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
        // With QSR_CAPTURAS set, the PDF is also copied into that folder under a fixed name,
        // replacing an earlier copy.
        if (const char* dir = std::getenv("QSR_CAPTURAS"))
            fs::copy_file(pdf, fs::path(dir) / "FrmNomina.pdf", fs::copy_options::overwrite_existing);
    }
    {
        // Bank mode (12,150 twips): across the page, then back to portrait.
        FrmNomina f(nullptr, true);
        Pulsa(f, "bt_Prt");
        // The second print writes over the same file, and the wider bank list comes out landscape.
        EXPECT_TRUE(Apaisado(pdf));
        const std::string texto = PdfText(pdf);
        for (const char* s : {"Listado para el Banco - Comercial los Andes", "Tipo Cta.", "Nro. Cta.", "Banco Alfa"})
            EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
        // Landscape lasted only for this print: the printer is portrait again afterwards.
        EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
        if (const char* dir = std::getenv("QSR_CAPTURAS"))
            fs::copy_file(pdf, fs::path(dir) / "FrmNominaBanco.pdf", fs::copy_options::overwrite_existing);
    }
}

TEST_F(FrmNominaTest, LasEntradasDelMenuAbrenLaVentana) {
    RegistraVentanasArchivos();
    for (const char* destino : {"FrmNomina", "FrmNomina.FBanco"}) {
        ASSERT_TRUE(HayVentana(destino)) << destino;
        std::string titulo;
        // AbreVentana returns only once the window closes. The zero-delay timer fires inside the
        // window's event loop, reads the modal window's title and closes it.
        QTimer::singleShot(0, [&titulo] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                titulo = Utf8(w->windowTitle());
                w->close();
            }
        });
        AbreVentana(destino, nullptr, "");
        // Only the start of the title is checked: "Nomina de Sueldos" for the plain entry,
        // "Listado para el Banco" for the bank one.
        EXPECT_EQ(titulo.rfind(std::string(destino) == "FrmNomina" ? "Nomina de Sueldos" : "Listado para el Banco", 0),
                  0u)
            << destino << ": " << titulo;
    }
}

}  // namespace nomina
}  // namespace
}  // namespace qsr::test
