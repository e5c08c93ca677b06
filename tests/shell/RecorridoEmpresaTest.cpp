// A clerk's first steps through the windows: a new company from the menu,
// the company opened on its first month, the month closed; then each
// company window shown once.  With QSR_EMPRESA_SHOTS naming a folder, every
// window is saved there as a picture (and, on a real display, the screen).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "common/Archivos.h"
#include <functional>

#include "app/EmpresaRecientes.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "payroll/EmpresaFixture.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "support/qtmain/Controles.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmEmpresas.h"
#include "ui/shell/FrmListaEmpr.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/FrmPrtFoliacion.h"
#include "ui/shell/FrmReOpen.h"
#include "ui/shell/FrmSucursales.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

// Saves a window's picture when pictures are asked for; checks it is drawn.
void FotoRecorridoEmpresa(QWidget* w, const std::string& nombre) {
    QApplication::processEvents();
    const QPixmap p = w->grab();
    ASSERT_FALSE(p.isNull()) << nombre;
    const char* dir = std::getenv("QSR_EMPRESA_SHOTS");
    if (!dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    EXPECT_TRUE(p.save(QString::fromLocal8Bit(dir) + "/" + QStr(nombre) + ".png"));
    // The screen shot runs the external "import" tool on the X root window and saves it next to
    // the window picture as name plus "-pantalla.png"; the tool's result is not checked, so a
    // missing tool only leaves that file out.
    if (std::getenv("DISPLAY") && QGuiApplication::platformName() == "xcb") {
        ExecCmd({"import", "-window", "root", std::string(dir) + "/" + nombre + "-pantalla.png"}, 0, 20000, 0);
    }
}

// Runs f on the modal window once it is up (the command waits inside exec).
void AlAparecerRecorridoEmpresa(const std::function<void(QWidget*)>& f) {
    // The timer has no parent, so the lambda deletes it with deleteLater once a modal window is
    // found. It must be started before the command whose exec blocks, so that its timeouts fire
    // inside that modal loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        // This stops at the first modal window of any type, so the callback must check which
        // window it got, as the one below does with qobject_cast.
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            // f runs only after the timer is stopped, so a modal window that f itself opens is not
            // caught a second time.
            f(w);
        }
    });
    timer->start();
}

// This fixture adds nothing to the company fixture; the test sets the clock, session and recent
// list itself.
class RecorridoTest : public EmpresaTest {};

TEST_F(RecorridoTest, NuevaEmpresaAbrirYCerrarMes) {
    // The fixed clock of 15 March 2024 is the month that the label check after ME_New expects as
    // "Marzo 2024".
    SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
    Abre(DbLayout::Separate);
    SesionUsuarioRecord s;
    s.idUsuario = 1;
    s.Nombre = "gerentex";
    s.Privilegios = kPrivSuperusuario;
    SetSesionUsuario(s);
    LastOpenList().Limpia();

    FrmMain main;
    main.Load();
    main.show();
    QTest::qWait(50);
    FotoRecorridoEmpresa(&main, "0-principal-sin-empresa");

    // An ASSERT inside the lambda only returns from the lambda, so this flag is what makes the
    // test fail when the company form never showed.
    bool vista = false;
    AlAparecerRecorridoEmpresa([&](QWidget* w) {
        auto* f = qobject_cast<FrmEmpresa*>(w);
        ASSERT_NE(f, nullptr);
        Ctl<QLineEdit>(*f, "tx_Rut")->setText(QStringLiteral("76.123.456-0"));
        Ctl<QLineEdit>(*f, "Tx_Razon")->setText(QStringLiteral("Repuestos del Sur Ltda."));
        Ctl<QLineEdit>(*f, "Tx_Giro")->setText(QStringLiteral("Venta de repuestos automotrices"));
        Ctl<QLineEdit>(*f, "Tx_Dir")->setText(QStringLiteral("Av. Providencia"));
        Ctl<QLineEdit>(*f, "tx_DirNro")->setText(QStringLiteral("1234"));
        Ctl<QLineEdit>(*f, "Tx_DirOfi")->setText(QStringLiteral("501"));
        // Region, province and commune are chosen by item data, not by shown text.
        CbSelData(Ctl<QComboBox>(*f, "cb_Region"), 13);
        CbSelData(Ctl<QComboBox>(*f, "cb_Provinc"), 131);
        CbSelData(Ctl<QComboBox>(*f, "Cb_Comuna"), 13123);
        Ctl<QLineEdit>(*f, "tx_Telefono")->setText(QStringLiteral("+56 2 2345 6789"));
        Ctl<QLineEdit>(*f, "Tx_email")->setText(QStringLiteral("contacto@repuestosdelsur.cl"));
        Ctl<QLineEdit>(*f, "Tx_RutRep")->setText(QStringLiteral("12.345.678-5"));
        Ctl<QLineEdit>(*f, "Tx_NomRep")->setText(QStringLiteral("María José Pérez"));
        Ctl<QLineEdit>(*f, "tx_CtaBanco")->setText(QStringLiteral("12345678"));
        FotoRecorridoEmpresa(f, "1-datos-empresa");
        vista = true;
        // Accepting closes the form's modal loop, which lets Comando return.
        Ctl<QPushButton>(*f, "bt_Aceptar")->click();
    });
    // Comando waits in the form's exec until the timer's callback fills the form and clicks
    // Aceptar.
    main.Comando("ME_New");
    ASSERT_TRUE(vista);
    // On failure this prints the last message the sink received, to show why no company was
    // opened.
    ASSERT_GT(EmpresaActual.idEmpresa, 0) << Sink().Last();
    EXPECT_EQ(main.lb_AnoMes->text(), "Marzo 2024");
    EXPECT_EQ(main.Lb_Empresa->text(), "Repuestos del Sur Ltda.");
    FotoRecorridoEmpresa(&main, "2-principal-empresa-abierta");

    // The queued answer vbYes replies to the question the month close asks. The last message must
    // then begin with the done notice: rfind at position 0 returns 0 only for a prefix.
    Sink().answers = {vbYes};
    main.Comando("MP_CierreMes");
    // Closing March moves the open month to April 2024.
    EXPECT_EQ(main.lb_AnoMes->text(), "Abril 2024");
    EXPECT_EQ(Sink().Last().rfind("El cierre de mes ya fue realizado.", 0), 0u) << Sink().Last();
    FotoRecorridoEmpresa(&main, "3-principal-mes-cerrado");

    // Each window of the company menus, once.
    {
        FrmListaEmpr w(&main, FrmListaEmpr::kElegir);
        w.show();
        FotoRecorridoEmpresa(&w, "4-lista-empr");
    }
    {
        FrmSucursales w(&main);
        // Row 1 is filled across six columns before show, so the picture has a branch row to
        // display.
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 0, "Providencia");
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 1, "Casa Matriz");
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 2, "Mat");
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 3, "Si");
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 4, "00123-004");
        Ctl<FEd3Grid>(w, "Grid")->SetTextMatrix(1, 5, "AB-12");
        w.show();
        FotoRecorridoEmpresa(&w, "5-sucursales");
    }
    {
        FrmPrtFoliacion w(&main);
        w.show();
        FotoRecorridoEmpresa(&w, "6-folios");
    }
    {
        FrmEmpresas w(&main);
        w.LoadCajaMutual();
        w.show();
        FotoRecorridoEmpresa(&w, "7-lista-empresas");
    }
    {
        FrmReOpen w(&main);
        w.show();
        FotoRecorridoEmpresa(&w, "8-reabrir-mes");
    }
    // Closing the main window last ends the walk through the windows.
    main.close();
}

}  // namespace
}  // namespace qsr::test
