// Folio counters and folio sheets: the sheets on paper (PDF), the range
// checks, the counter advanced only after printing, and the counters'
// window with its checks.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "payroll/EmpresaFixture.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/PrtPrinter.h"
#include "print/PdfSurface.h"
#include "ui/shell/FrmFoliacion.h"
#include "ui/shell/FrmPrtFoliacion.h"
#include "print/PdfText.h"
#include "support/qtmain/CierreVentana.h"

namespace qsr::test {
namespace {

// Fixture with the clock fixed on 15 Mar 2024 and a company carrying the name, Rut, address and
// line of business that folio sheets print.
class FoliosTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        // The 0.4 is a time within the day; stored dates later equal DaysFromCivil(2024, 3, 15)
        // with no fraction.
        SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
        Abre(DbLayout::Combined);
        // The chained assignment gives both Payroll().empresa and EmpresaActual the new company's
        // id.
        EmpresaActual.idEmpresa = Payroll().empresa.idEmpresa = Nueva(76123456, "Repuestos del Sur Ltda.", 202403);
        EmpresaActual.RazonSoc = "Repuestos del Sur Ltda.";
        EmpresaActual.Rut = 76123456;
        // The upper-case address is printed as "Av. Providencia 1234, Providencia", joined with
        // the comuna.
        EmpresaActual.Direccion = "AV. PROVIDENCIA 1234";
        EmpresaActual.Comuna = "Providencia";
        EmpresaActual.Giro = "Venta de repuestos";
    }
    void TearDown() override {
        // The hook is cleared so that no later test gets this fixture's answer to the print
        // dialog.
        SetPrintDialogHook(nullptr);
        EmpresaTest::TearDown();
    }
    // The printer dialog answered: printing goes to this PDF file.
    void ImprimeEn(const std::string& pdf) {
        // Stands in for the print dialog: it sends output to the PDF and answers Accepted,
        // ignoring the bool.
        SetPrintDialogHook([pdf](QPrinter& p, bool) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            return int(QDialog::Accepted);
        });
    }
    // Has no WHERE clause, so it is read only while Timbraje holds a single row.
    double Col(const std::string& c) { return Num("SELECT " + c + " as N FROM Timbraje"); }
};

// Folios 5 to 7 inclusive give 3 pages, one per folio, each numbered with eight zero-padded
// digits.
TEST_F(FoliosTest, HojasFoliadasEnPapel) {
    const std::string pdf = (dir_ / "folios.pdf").string();
    {
        // The inner block ends the surface's lifetime before the file is read.
        PdfSurface prt(pdf);
        EmpresaActual.NomRep = "Juan Pérez";
        EmpresaActual.RutRep = 12345678;
        ImprimeFolios(prt, EmpresaActual, 5, 7, kPortrait);
    }
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_NE(paginas[0].find("Folio: 00000005"), std::string::npos) << paginas[0];
    EXPECT_NE(paginas[2].find("Folio: 00000007"), std::string::npos);
    EXPECT_NE(paginas[0].find("Razón Social:"), std::string::npos);
    EXPECT_NE(paginas[0].find("Repuestos del Sur Ltda."), std::string::npos);
    // Rut 76123456 is printed with check digit 0.
    EXPECT_NE(paginas[0].find("76.123.456-0"), std::string::npos);
    EXPECT_NE(paginas[0].find("Av. Providencia 1234, Providencia"), std::string::npos) << paginas[0];
    EXPECT_NE(paginas[0].find("RUT Rep. Legal:"), std::string::npos);
    EXPECT_NE(paginas[0].find("12.345.678-5"), std::string::npos);

    // Without a representative his lines are left out.
    const std::string otro = (dir_ / "sinrep.pdf").string();
    {
        PdfSurface prt(otro);
        EmpresaActual.NomRep.clear();
        // A single folio, 123 to 123, printed in landscape; RutRep is still set, yet no "Rep.
        // Legal" line appears, because the cleared name decides.
        ImprimeFolios(prt, EmpresaActual, 123, 123, kLandscape);
    }
    const std::string texto = PdfText(otro);
    EXPECT_NE(texto.find("Folio: 00000123"), std::string::npos);
    EXPECT_EQ(texto.find("Rep. Legal"), std::string::npos);
}

TEST_F(FoliosTest, ImprimirAvanzaElContadorSoloSiSeImprimio) {
    const std::string pdf = (dir_ / "ventana.pdf").string();
    FrmPrtFoliacion f;
    // With no Timbraje row, the last printed folio is blank, the proposed range is 1 to 1, and the
    // print box is checked.
    EXPECT_TRUE(f.Tx_UltImpreso->text().isEmpty());
    EXPECT_EQ(f.Tx_Desde->text(), "1");
    EXPECT_EQ(f.Tx_Hasta->text(), "1");
    EXPECT_TRUE(f.Ch_Prt->isChecked());
    f.Tx_Desde->setText(QStringLiteral("5"));
    f.Tx_Hasta->setText(QStringLiteral("7"));

    // The printer choice cancelled: nothing printed, nothing counted.
    SetPrintDialogHook([](QPrinter&, bool) { return int(QDialog::Rejected); });
    f.Bt_Print_Click();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Timbraje"), 0);

    ImprimeEn(pdf);
    f.Bt_Print_Click();
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_NE(paginas[0].find("Folio: 00000005"), std::string::npos) << paginas[0];
    // UltImpreso takes the range end, 7, and its date is the clock's day.
    EXPECT_EQ(Col("UltImpreso"), 7);
    EXPECT_EQ(Col("FUltImpreso"), DaysFromCivil(2024, 3, 15));
    EXPECT_EQ(Payroll().folios.Estado, 1);

    // The next opening proposes 8, and a second print only updates the row.
    FrmPrtFoliacion g;
    // The new window proposes UltImpreso + 1 = 8; printing that range raises UltImpreso to 8 while
    // the row count stays 1, so the row is updated in place.
    EXPECT_EQ(g.Tx_UltImpreso->text(), "7");
    EXPECT_EQ(g.Tx_FUltImpreso->text(), "15 mar 2024");
    EXPECT_EQ(g.Tx_Desde->text(), "8");
    g.Bt_Print_Click();
    EXPECT_EQ(Col("UltImpreso"), 8);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Timbraje"), 1);
}

// The counters are printed 20, stamped 15 and used 10. Starting at 21 passes with no question,
// starting at 14 or 12 asks one question whose answer decides, and starting at 10 or lower is
// refused even after Yes. Empty fields and an end of 0 also end on the used-folios message, and 30
// to 25 fails because the start is above the end.
TEST_F(FoliosTest, ChequeosDelRango) {
    Exec("INSERT INTO Timbraje (idEmpresa, UltImpreso, FUltImpreso, UltTimbrado, FUltTimbrado, UltUsado, FUltUsado) "
         "VALUES (" + std::to_string(EmpresaActual.idEmpresa) + ", 20, 45000, 15, 45000, 10, 45000)");
    FrmPrtFoliacion f;
    struct Caso {
        const char* desde;
        const char* hasta;
        std::vector<int16_t> respuestas;
        bool valido;
        const char* ultimo;
    };
    const Caso casos[] = {
        {"21", "25", {}, true, ""},
        {"14", "25", {vbNo}, false, "¡ATENCIÓN! Usted está indicando"},
        {"12", "25", {vbYes}, true, "¡ATENCIÓN! Usted está indicando"},
        {"10", "25", {vbYes}, false, "No puede volver a imprimir folios ya usados."},
        {"", "", {vbYes}, false, "No puede volver a imprimir folios ya usados."},
        {"21", "0", {vbYes}, false, "No puede volver a imprimir folios ya usados."},
        {"30", "25", {}, false, "Folio inicio no puede ser mayor al folio de término."},
    };
    for (const Caso& c : casos) {
        Sink().Clear();
        // The queued answers are consumed by the question boxes in order.
        Sink().answers.assign(c.respuestas.begin(), c.respuestas.end());
        f.Tx_Desde->setText(QString::fromLatin1(c.desde));
        f.Tx_Hasta->setText(QString::fromLatin1(c.hasta));
        EXPECT_EQ(f.ValidaRango(), c.valido) << c.desde << "-" << c.hasta;
        // rfind with position 0 checks that the last message starts with the expected text; an
        // empty prefix matches any message.
        EXPECT_EQ(Sink().Last().rfind(c.ultimo, 0), 0u) << c.desde << "-" << c.hasta << ": " << Sink().Last();
    }
}

// Each case breaks one rule of ValidaFolios, in the order the checks run; only the last case
// passes, and its values are then saved.
TEST_F(FoliosTest, VentanaDeContadores) {
    struct Caso {
        const char* impreso;
        int32_t fImpreso;
        const char* timbrado;
        int32_t fTimbrado;
        const char* usado;
        int32_t fUsado;
        const char* mensaje;  // "" valid
    };
    // Dia gives a day number, and a date of 0 means the box is empty.
    const int32_t d = Dia(2024, 3, 1);
    const Caso casos[] = {
        {"8", 0, "", 0, "", 0, "No ha ingresado la fecha para el último folio impreso."},
        {"", 0, "3", d, "", 0, "No existen folios impresos para poder agregarlos como timbrados"},
        {"8", d, "10", d, "", 0, "El último folio timbrado no puede ser mayor al último folio impreso."},
        {"8", d, "5", 0, "", 0, "No ha ingresado la fecha para el último folio timbrado."},
        {"8", d, "", 0, "2", d, "No ha ingresado folios timbrados para poder agregarlos como usados"},
        {"8", d, "5", d, "6", d, "Ha ingresado último folio usado mayor al último folio timbrado 0"},
        {"8", d, "5", d, "5", 0, "No ha ingresado la fecha para el folio último usado."},
        {"8", d, "5", d, "5", d, ""},
    };
    FrmFoliacion f;
    for (const Caso& c : casos) {
        f.Tx_UltImpreso->setText(QString::fromLatin1(c.impreso));
        f.Tx_UltTimbrado->setText(QString::fromLatin1(c.timbrado));
        f.Tx_UltUsado->setText(QString::fromLatin1(c.usado));
        TxSetDate(f.Tx_FUltImpreso, c.fImpreso);
        TxSetDate(f.Tx_FUltTimbrado, c.fTimbrado);
        TxSetDate(f.Tx_FUltUsado, c.fUsado);
        Sink().Clear();
        EXPECT_EQ(f.ValidaFolios(), std::string(c.mensaje).empty()) << c.mensaje;
        if (*c.mensaje) {
            EXPECT_EQ(Sink().Last().rfind(c.mensaje, 0), 0u) << Sink().Last();
        }
    }
    // The fields still hold the last, valid case, so Ok stores 8, 5 and 5, all dated d, and
    // returns 1.
    f.Bt_Ok_Click();
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(Col("UltTimbrado"), 5);
    EXPECT_EQ(Col("FUltUsado"), d);

    // Cleared: zeros everywhere without any check, also for what is typed after.
    FrmFoliacion g;
    EXPECT_EQ(g.Tx_UltImpreso->text(), "8");
    Sink().answers = {vbYes};
    // The Yes answers the clear's question; after it every counter and date is 0.
    g.Bt_Clear_Click();
    g.Tx_UltUsado->setText(QStringLiteral("99"));
    // A used value of 99 against 0 stamped would break the used-above-stamped rule, yet after the
    // clear it is saved unchecked.
    g.Bt_Ok_Click();
    EXPECT_EQ(g.Resultado(), 1);
    EXPECT_EQ(Col("UltImpreso"), 0);
    EXPECT_EQ(Col("FUltTimbrado"), 0);
    EXPECT_EQ(Col("UltUsado"), 99);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Timbraje"), 1);
}

// "Aceptar" pressed with the focus still in a date box reads the date it
// shows: a text that is no date stops the save with its message (text and
// focus kept, nothing stored), a date is stored.
TEST_F(FoliosTest, AceptarLeeLaFechaQueMuestraLaCaja) {
    // "31022024" reads as 31 Feb 2024, which is not a date, so the save stops with exactly one
    // message.
    FrmFoliacion f;
    f.Tx_UltImpreso->setText(QStringLiteral("8"));
    EscribeEnCaja(f, f.Tx_FUltImpreso, "31022024");
    Sink().Clear();
    Pulsa(f, "Bt_Ok");
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last(), kMsgFechaInvalida);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Utf8(f.Tx_FUltImpreso->text()), "31022024");
    EXPECT_EQ(f.focusWidget(), f.Tx_FUltImpreso);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Timbraje"), 0);

    // "5/3/2024" is read day first, giving 5 March 2024, which is stored as Dia(2024, 3, 5).
    EscribeEnCaja(f, f.Tx_FUltImpreso, "5/3/2024");
    Pulsa(f, "Bt_Ok");
    EXPECT_EQ(f.Resultado(), 1) << Sink().Last();
    EXPECT_EQ(Col("UltImpreso"), 8);
    EXPECT_EQ(Col("FUltImpreso"), Dia(2024, 3, 5));
}

}  // namespace
}  // namespace qsr::test
