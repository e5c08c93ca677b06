// The print-selection dialog and the cash breakdown window driven as a clerk
// would, and the module's windows opened by name as other modules open them.
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "VentanaLiqFixture.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/payslips/FrmEfectivo.h"
#include "ui/payslips/FrmLiqGrid.h"
#include "ui/payslips/FrmPrtNLiquid.h"
#include "ui/payslips/RegistroLiquidaciones.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// Builds on the payslip-window fixture and adds lookups by object name plus a helper that answers
// the mail-password box the dialog opens when "Aceptar" is pressed.
class DialogosLiqTest : public VentanaLiq {
protected:
    static QCheckBox* Ck(const QWidget& f, const char* n) { return Ctl<QCheckBox>(f, n); }
    static QLineEdit* Tx(const QWidget& f, const char* n) { return Ctl<QLineEdit>(f, n); }
    // Answers the next input box with the text (or cancels it).
    static void ResponderClave(const QString& clave, bool cancelar = false) {
        // A zero-delay timer runs the lambda once the modal box's event loop is spinning, so it
        // must be queued before the click that opens the box; ASSERT_NE only leaves the lambda,
        // not the test.
        QTimer::singleShot(0, [clave, cancelar] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Clave casilla de correo"));
            EXPECT_EQ(d->textEchoMode(), QLineEdit::Password);
            EXPECT_EQ(Utf8(d->labelText()),
                      "Por favor ingrese la clave de la casilla oficina@empresa.cl a usar en este envío.");
            if (cancelar) {
                d->reject();
            } else {
                d->setTextValue(clave);
                d->accept();
            }
        });
    }
};

TEST_F(DialogosLiqTest, SeleccionDeImpresionYClaveDelCorreo) {
    // Extended payslip: copies shown, two-per-page hidden; the reverse for
    // the reduced one.
    {
        // The dialog reads PrtLiq when it is built, so the option is set before construction; the
        // inner scope drops r and restores PrtLiq to 1 so f below gets the reduced layout.
        Payroll().opciones.PrtLiq = 0;
        FrmPrtNLiquid r;
        EXPECT_FALSE(Ck(r, "Ck_Doble")->isHidden());
        EXPECT_TRUE(Tx(r, "tx_Copias")->isHidden());
        EXPECT_TRUE(Ctl<QLabel>(r, "la_Copias")->isHidden());
        Payroll().opciones.PrtLiq = 1;
    }
    FrmPrtNLiquid f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Imprimir Selección");
    EXPECT_TRUE(Ck(f, "Ck_Doble")->isHidden());
    EXPECT_FALSE(Tx(f, "tx_Copias")->isHidden());
    EXPECT_TRUE(Ck(f, "Ck_Print")->isChecked());
    EXPECT_FALSE(Ck(f, "ck_SendMail")->isEnabled());
    // Screenshots are saved only when Capturas() names a folder.
    if (!Capturas().empty()) f.grab().save(QStr(Capturas() + "/FrmPrtNLiquid.png"));

    // Mail comes only with the PDF.
    Ck(f, "Ck_GenPdf")->click();
    EXPECT_TRUE(Ck(f, "ck_SendMail")->isEnabled());
    // With no SMTP server the click is refused: the box is unchecked again and the configuration
    // hint is shown.
    UserMailAccount.Smtp = "";
    Ck(f, "ck_SendMail")->click();
    EXPECT_FALSE(Ck(f, "ck_SendMail")->isChecked());
    EXPECT_EQ(Sink().Last(), "Para poder enviar correos primero debe configurar su cuenta de correo.\r\n"
                             "Menú Configuración >> Cuenta Correo");
    UserMailAccount.Smtp = "smtp.empresa.cl";
    UserMailAccount.Account = "oficina@empresa.cl";
    Ck(f, "ck_SendMail")->click();
    EXPECT_TRUE(Ck(f, "ck_SendMail")->isChecked());
    // Unchecking the PDF also clears and disables mail, so mail can never stay on without a PDF.
    Ck(f, "Ck_GenPdf")->click();
    EXPECT_FALSE(Ck(f, "ck_SendMail")->isChecked());
    EXPECT_FALSE(Ck(f, "ck_SendMail")->isEnabled());

    // The refusals of "Aceptar".
    Ck(f, "Ck_Print")->click();
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Seleccione Imprimir o Generar PDF.");
    Ck(f, "Ck_Print")->click();
    Tx(f, "tx_Copias")->clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Ingrese una cantidad de copias.");
    Tx(f, "tx_Copias")->setText(QStringLiteral("3"));
    // Zero months is refused with only an exclamation beep and no text, and Resultado stays 2, the
    // same value FEdit returns on cancel.
    Tx(f, "Tx_NMeses")->setText(QStringLiteral("0"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Sink().beeps, std::vector<int32_t>{vbExclamation});
    EXPECT_EQ(f.Resultado(), 2);
    // Only digits reach the boxes.
    Tx(f, "Tx_NMeses")->clear();
    // The letter is dropped as it is typed, so "1a2" becomes "12".
    QTest::keyClicks(Tx(f, "Tx_NMeses"), QStringLiteral("1a2"));
    EXPECT_EQ(Tx(f, "Tx_NMeses")->text(), QStringLiteral("12"));

    // Mail with an account that keeps no password: asked for this run; a
    // cancelled box leaves the dialog open; the answer lives in memory only.
    Ck(f, "Ck_GenPdf")->click();
    Ck(f, "ck_SendMail")->click();
    UserMailAccount.Remember = false;
    UserMailAccount.Password.clear();
    // The cancel is queued before the click so it answers the password box that bt_Ok opens; the
    // dialog stays open and no password is kept.
    ResponderClave(QString(), true);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 2);
    EXPECT_TRUE(UserMailAccount.Password.empty());
    // The surrounding spaces are trimmed before the password is put into UserMailAccount.
    ResponderClave(QStringLiteral("  Clave 123  "));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.Resultado(), 1);
    EXPECT_EQ(UserMailAccount.Password, "Clave 123");
    const FrmPrtNLiquid::Opciones& o = f.Respuestas();
    EXPECT_EQ(o.NMeses, 12);
    EXPECT_TRUE(o.bPrint);
    EXPECT_TRUE(o.bGenPdf);
    EXPECT_TRUE(o.bSendMail);
    EXPECT_EQ(o.nCopias, 3);
    // The Email table stays empty, so the typed password was kept in memory only.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Email"), 0);  // nothing stored

    // A remembered password asks nothing.
    FrmPrtNLiquid g;
    // Password still holds "Clave 123" from above and no answer is queued, so the accept only
    // completes if no box opens.
    UserMailAccount.Remember = true;
    Ck(g, "Ck_GenPdf")->click();
    Ck(g, "ck_SendMail")->click();
    Pulsa(g, "bt_Ok");
    EXPECT_EQ(g.Resultado(), 1);
}

TEST_F(DialogosLiqTest, FEditDevuelveLasRespuestas) {
    // FEdit shows the dialog modally; this queued lambda fills two months and accepts it from
    // inside that modal loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FrmPrtNLiquid*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Ctl<QLineEdit>(*d, "Tx_NMeses")->setText(QStringLiteral("2"));
        Pulsa(*d, "bt_Ok");
    });
    // The starting values are deliberately unlike the dialog's defaults, so the checks below show
    // FEdit overwrites every output from the dialog.
    int16_t meses = -1;
    bool doble = true, imprimir = false, pdf = true, correo = true;
    uint8_t copias = 0;
    EXPECT_EQ(FrmPrtNLiquid::FEdit(nullptr, meses, doble, imprimir, pdf, correo, copias), 1);
    EXPECT_EQ(meses, 2);
    EXPECT_TRUE(imprimir);
    EXPECT_FALSE(pdf);
    EXPECT_FALSE(correo);
    EXPECT_EQ(copias, 1);
    // Cancelling returns 2 and still writes meses, resetting it to 0.
    QTimer::singleShot(0, [] { Pulsa(*QApplication::activeModalWidget(), "bt_Cancel"); });
    EXPECT_EQ(FrmPrtNLiquid::FEdit(nullptr, meses, doble, imprimir, pdf, correo, copias), 2);
    EXPECT_EQ(meses, 0);
}

// 38.763 in cash; printed in portrait on a printer set to landscape, which
// is landscape again afterwards.
TEST_F(DialogosLiqTest, EfectivoCopiaEImprime) {
    CantEfectivo c{};
    // SumaEfectivo splits 38.763 into counts per denomination; the grid rows below show those
    // counts and row 12 holds the total.
    SumaEfectivo(c, 38763);
    FrmEfectivo f(nullptr, c, "Anticipos");
    EXPECT_EQ(Utf8(f.windowTitle()), "Detalle Efectivo para pago de Anticipos");
    auto* g = Ctl<FlexGrid>(f, "GrEfect");
    EXPECT_EQ(g->TextMatrix(0, 0), "Cantidad");
    EXPECT_EQ(g->TextMatrix(7, 0), "2");
    EXPECT_EQ(g->TextMatrix(7, 1), "$ 100");
    EXPECT_EQ(g->TextMatrix(12, 1), "Total: ");
    EXPECT_EQ(g->TextMatrix(12, 2), "$ 38.763");
    // Column 3 has zero width, so it is hidden from the clerk.
    EXPECT_EQ(g->ColWidth(3), 0);
    if (!Capturas().empty()) f.grab().save(QStr(Capturas() + "/FrmEfectivo.png"));
    Pulsa(f, "Bt_CopyExcel");
    // rfind at position 0 checks that the clipboard text starts with the caption, the header row
    // and the first denomination row.
    EXPECT_EQ(copiado.rfind("Detalle Efectivo para pago de Anticipos\r\nCantidad\tMoneda\tTotal\t\r\n1\t$ 20.000\t$ 20.000\t\r\n",
                            0),
              0u)
        << copiado;
    EXPECT_NE(copiado.find("\tTotal: \t$ 38.763\t\r\n"), std::string::npos);

    const std::string pdf = (dir_ / "efectivo.pdf").string();
    // Output goes to the PDF file with the printer set to landscape; after printing the
    // orientation must be landscape again.
    ImprimeEn(pdf, true);
    Pulsa(f, "bt_Prt");
    EXPECT_EQ(Printer().Orientation(), kLandscape);
    const std::string info = Ejecuta("pdfinfo '" + pdf + "'");
    // pdfinfo reports page size in points, and 595 x 842 is A4 in portrait.
    EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;  // A4 portrait
    const std::string t = Ejecuta("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(t.find("Detalle Efectivo para pago de Anticipos"), std::string::npos) << t;
    EXPECT_NE(t.find("38.763"), std::string::npos);
    EXPECT_NE(t.find("Comercial Los Aromos Ltda."), std::string::npos);
    // Column 3's header cell is still empty after printing.
    EXPECT_EQ(g->TextMatrix(0, 3), "");

    // Without a reason the design caption stays; all-zero counts.
    FrmEfectivo z(nullptr, CantEfectivo{}, "");
    EXPECT_EQ(Utf8(z.windowTitle()), "Detalle Efectivo para pago de Sueldos");
    EXPECT_EQ(Ctl<FlexGrid>(z, "GrEfect")->TextMatrix(12, 2), "$ ");
}

// The names the payslip issue window and the advances window open.
TEST_F(DialogosLiqTest, VentanasPorNombre) {
    // Registration must come before the lookups; each of the four names must then resolve.
    RegistraVentanasLiquidaciones();
    for (const char* v : {"FrmLiqGrid.FEdit", "FrmLiqGrid.FPrtAll", "FrmPrtNLiquid.FEdit", "FrmEfectivo.View"})
        EXPECT_TRUE(HayVentana(v)) << v;

    std::string titulo, total;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        titulo = Utf8(w->windowTitle());
        total = Ctl<FlexGrid>(*w, "GrEfect")->TextMatrix(12, 2);
        Pulsa(*w, "Bt_Close");
    });
    ArgsVentana a;
    // The eleven comma-separated counts must add up to the same 38.763 that SumaEfectivo produced
    // above.
    a.texto = "1,1,1,1,1,1,2,1,1,0,3";
    a.titulo = "Anticipos";
    AbreVentana("FrmEfectivo.View", nullptr, "Efectivo", a);
    EXPECT_EQ(titulo, "Detalle Efectivo para pago de Anticipos");
    EXPECT_EQ(total, "$ 38.763");

    // The payslip of an employee-month, shown and closed.
    const int32_t id = Estandar();
    std::string liquido;
    // Row 30, column 1 of the payslip grid holds the net pay read before the window is closed.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        liquido = Ctl<FlexGrid>(*w, "Grid")->TextMatrix(30, 1);
        EXPECT_FALSE(Ctl<QPushButton>(*w, "Bt_Print")->isHidden());
        Pulsa(*w, "bt_Close");
    });
    ArgsVentana l;
    l.idEmpl = id;
    l.anoMes = kMes;
    // Closing with bt_Close makes AbreVentana return 2.
    EXPECT_EQ(AbreVentana("FrmLiqGrid.FEdit", nullptr, "Liquidación", l), 2);
    EXPECT_EQ(liquido, "1.210.576");
    // Opening the payslip leaves gLiq holding that employee.
    EXPECT_EQ(Payroll().gLiq.idEmpl, id);
    // Each name is set back to an empty opener so later tests do not reach these windows.
    for (const char* v : {"FrmLiqGrid.FEdit", "FrmLiqGrid.FPrtAll", "FrmPrtNLiquid.FEdit", "FrmEfectivo.View"})
        SetAbreVentana(v, AbreVentanaArgsFn());
}

}  // namespace
}  // namespace qsr::test
