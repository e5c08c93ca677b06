// The login's update check, once the internet services' registration has
// filled its hook, asks the version page of [Web] and tells the clerk.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/Env.h"
#include "net/maker/SitioFabricante.h"
#include "shell/ShellFixture.h"
#include "support/net/ServidorPrueba.h"
#include "ui/net/RegistroRed.h"
#include "ui/shell/FrmLogin.h"

namespace qsr::test {

class LoginVersionTest : public ShellTest {};

TEST_F(LoginVersionTest, TheLoginAsksTheVersionPageOfTheSettings) {
    ServidorPrueba srv;
    WriteIni(CfgFile, "Web", "PaginaVersion", srv.Url() + "/ver.asp");
    const QelEnvRecord guardado = QelEnv;
    QelEnv.AppVersion = "7.1.12";
    QelEnv.AppExeDate = 0;
    srv.Ruta("/ver.asp?p=QsRemu2&ver=7.1.12&fver=",
             {200, "<ver>7.1.15</ver><UMsg>Hay una nueva version.</UMsg><Msg>--</Msg>"});
    ReiniciaVmCheckVer();
    RegistraVentanasRed();
    {
        FrmLogin f;
        f.Ck_Version->setChecked(true);
        f.tx_Nombre->setText("gerentex");
        f.Tx_Clave->setText(kClaveSuper);
        f.bt_OK->click();
    }
    QelEnv = guardado;
    ASSERT_EQ(srv.NumPeticiones(), 1u);
    EXPECT_EQ(Sink().Last(), "Hay una nueva version.\n--");
    EXPECT_FALSE(ReadIni(IniFile, "Config", "LstChk", "").empty());
    SetVmCheckVer({});
}

}  // namespace qsr::test
