// What a clerk sees first, checked on the windows themselves: a long company
// name ends in "…" with the whole name on hover and keeps its "O'Higgins
// SpA"; the recent list shows no empty item; the start window shows no stray
// text and the login hides none of it; the standard dialogs start where the
// program keeps its files.  With QSR_PANTALLAS naming a folder, each window
// (and, on a real display, the screen) is saved there for review.
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/EmpresaRecientes.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "payroll/EmpresaFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/EtiquetaRecortada.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/SalidaPdf.h"
#include "ui/WinHelpers.h"
#include "ui/shell/FrmEmpresa.h"
#include "ui/shell/FrmEmpresas.h"
#include "ui/shell/FrmLogin.h"
#include "ui/shell/FrmMain.h"
#include "ui/shell/FrmStart.h"
#include "ui/QtMsgSink.h"
#include "users/Usuarios.h"

namespace qsr::test {
namespace {

const char* const kNombreLargo = "Comercializadora de Repuestos y Maquinaria del Libertador O'Higgins SpA";

// Saves the window (or the whole screen, which also shows windows on top of
// it) when pictures are asked for; checks that it is drawn.
void Foto(QWidget* w, const std::string& nombre, bool pantalla = false) {
    QApplication::processEvents();
    QPixmap p = w->grab();
    ASSERT_FALSE(p.isNull()) << nombre;
    const char* dir = std::getenv("QSR_PANTALLAS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    if (pantalla && QGuiApplication::platformName() == "xcb" && QGuiApplication::primaryScreen())
        p = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(p.save(QString::fromLocal8Bit(dir) + "/" + QStr(nombre) + ".png"));
}

// Pictures the next modal window of type T, then closes it; gives up after
// a few seconds (a dialog that Qt refuses to show, as the page set-up
// without a printer).
template <class T>
void AlAparecerPantallas(const std::string& nombre) {
    auto* timer = new QTimer;
    timer->setInterval(30);
    auto vueltas = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, nombre, vueltas] {
        if (++*vueltas > 100) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            QTest::qWait(100);
            Foto(w, nombre, true);
            w->reject();
        }
    });
    timer->start();
}

class PantallasTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        SetClockForTests(DaysFromCivil(2024, 3, 15) + 0.4);
        // As the program starts: Qt's own dialogs in Spanish when installed.
        CargaTraduccionesQt();
        SesionUsuarioRecord s;
        s.idUsuario = 1;
        s.Nombre = "gerentex";
        s.Privilegios = kPrivSuperusuario;
        SetSesionUsuario(s);
        LastOpenList().Limpia();
    }
};

TEST_F(PantallasTest, InicioYLogin) {
    Abre(DbLayout::Combined);
    FrmStart inicio;
    CenterForm(&inicio, 2);
    inicio.show();
    EXPECT_EQ(inicio.La_Msg->text(), "");
    FrmLogin login(&inicio);
    login.show();
    QTest::qWait(50);
    // The login hides none of the start window (on a screen tall enough for both).
    const QRect libre = inicio.screen()->availableGeometry();
    if (inicio.frameGeometry().height() + login.frameGeometry().height() + 8 <= libre.height()) {
        EXPECT_FALSE(inicio.frameGeometry().intersects(login.frameGeometry()))
            << inicio.frameGeometry().y() << "+" << inicio.frameGeometry().height() << " / " << login.frameGeometry().y();
    }
    Foto(&inicio, "0-inicio-y-login", true);
    login.reject();
}

TEST_F(PantallasTest, EmpresaConNombreLargo) {
    Abre(DbLayout::Combined);
    const int32_t id = Nueva(76123456, kNombreLargo, 202403);
    Exec("UPDATE Empresas SET Direccion='Av. Libertador Bernardo O''Higgins', DirecNro='1234', Giro='Venta de "
         "repuestos, maquinaria pesada y servicios de mantención industrial', NomRep='María José McKay de la Fuente' "
         "WHERE idEmpresa=" + std::to_string(id));
    Nueva(5126663, "Transportes RM Ltda.", 202401);

    FrmMain main;
    main.Load();
    // No company opened yet and none in the recent list: no empty item.
    for (QAction* a : main.Menu("ME__Empresas")->actions()) {
        if (a->objectName().startsWith(QStringLiteral("ME_LastOpen"))) {
            EXPECT_FALSE(a->isVisible());
        }
    }
    main.resize(820, 600);
    main.show();
    QTest::qWait(50);
    Foto(&main, "1-principal-sin-empresa");

    main.AbrirEmpresa(id);
    main.GrabaLastOpen(2);
    main.resize(820, 600);
    QTest::qWait(50);
    Foto(&main, "2-principal-nombre-largo");
    // The whole name, as typed, ends in "…" where the header is too narrow,
    // with the whole of it on hover; the title bar names it too.
    EXPECT_EQ(main.Lb_Empresa->text(), QString::fromUtf8(kNombreLargo));
    const auto* cabecera = dynamic_cast<EtiquetaRecortada*>(main.Lb_Empresa);
    ASSERT_NE(cabecera, nullptr);
    EXPECT_TRUE(cabecera->TextoVisible().endsWith(QStringLiteral("…"))) << Utf8(cabecera->TextoVisible());
    EXPECT_EQ(main.Lb_Empresa->toolTip(), QString::fromUtf8(kNombreLargo));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("QsRemu - ") + QString::fromUtf8(kNombreLargo));
    EXPECT_LE(main.width(), 820);
    EXPECT_TRUE(main.Accion("ME_LastOpen", 0)->isVisible());
    EXPECT_EQ(main.Accion("ME_LastOpen", 0)->text(), QStringLiteral("&1  ") + QString::fromUtf8(kNombreLargo));

    {
        FrmEmpresa f(&main, FrmEmpresa::kEditar);
        f.show();
        QTest::qWait(50);
        f.layout()->activate();
        // The street has the room of the row, not of the number.
        EXPECT_GT(Ctl<QLineEdit>(f, "Tx_Dir")->width(), 2 * Ctl<QLineEdit>(f, "tx_DirNro")->width());
        Foto(&f, "3-datos-empresa");
    }
    {
        FrmEmpresas f(&main);
        f.show();
        QTest::qWait(50);
        Foto(&f, "4-lista-empresas");
    }
    {
        OpenDlgInfo info;
        info.Filter = "Documentos Word (*.rtf)|*.rtf|Todos|*.*";
        info.DialogTitle = "Plantillas de Documentos";
        AlAparecerPantallas<QFileDialog>("5-dialogo-archivo");
        EXPECT_EQ(PrtDialog(&main, info), "");
    }
    // With a printer installed the print dialog; without one, the Save box
    // of the PDF the print becomes.
    SetHayImpresorasHook([] { return true; });
    AlAparecerPantallas<QPrintDialog>("6-dialogo-impresora");
    SelPrinter(false, false);
    SetHayImpresorasHook([] { return false; });
    AlAparecerPantallas<QFileDialog>("6-guardar-como-pdf");
    EXPECT_EQ(SelPrinter(false, false), kPrtDlgCancel);
    SetHayImpresorasHook(nullptr);
    AlAparecerPantallas<QPageSetupDialog>("7-preparar-pagina");
    DlgPrintSetup(&main);
    main.close();
}

}  // namespace
}  // namespace qsr::test
