// The month close works on the open company: with none open it is not
// offered, whatever the user's privileges, and the command does not run;
// with one open it follows the month-close privilege.
#include <QAction>

#include "payroll/Privilegios.h"
#include "shell/ShellFixture.h"
#include "ui/MenuComandos.h"
#include "ui/shell/AbrirEmpresa.h"
#include "ui/shell/FrmMain.h"

namespace qsr::test {
namespace {

class MenuCierreMesTest : public ShellTest {
protected:
    void TearDown() override {
        RegistraVentanasEmpresa();  // the real close again
        ShellTest::TearDown();
    }
};

TEST_F(MenuCierreMesTest, SoloConEmpresaAbierta) {
    struct Caso {
        int32_t mask;
        bool abierta;
        bool habilitado;
    };
    const Caso casos[] = {
        {PrivCierreMes, false, false},
        {kPrivSuperusuario, false, false},
        {PrivCierreMes, true, true},
        {kPrivSuperusuario, true, true},
        {PrivEmpresas | PrivIngRemu | PrivVerRemu, true, false},
    };
    FrmMain m;
    int cierres = 0;
    SetComandoMenu("MP_CierreMes", [&cierres](FrmMain&, int16_t) { ++cierres; });
    for (const Caso& c : casos) {
        const std::string caso = "mask " + std::to_string(c.mask) + (c.abierta ? " open" : " closed");
        SetPrivilegiosSesion(c.mask);
        m.HabilitaMenus(c.abierta);
        QAction* a = m.Accion("MP_CierreMes");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), c.habilitado) << caso;
        const int antes = cierres;
        m.Comando("MP_CierreMes");
        EXPECT_EQ(cierres - antes, c.habilitado ? 1 : 0) << caso;
    }
}

}  // namespace
}  // namespace qsr::test
