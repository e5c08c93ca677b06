// The login: who gets in with which privileges, what the window does with a
// refused name or password and with its two options, the update-check
// reminder, and the start window's progress line.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Clock.h"
#include "common/Env.h"
#include "payroll/Privilegios.h"
#include "shell/ShellFixture.h"
#include "support/Reescrituras.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmLogin.h"
#include "ui/shell/FrmStart.h"

namespace qsr::test {
namespace {

class LoginTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The superuser's row says nothing about his rights: the login does.
        DbSession.Db->Execute("UPDATE Usuarios SET Privilegios = 0 WHERE Nombre = 'gerentex'");
        mariaId_ = AddUser("maria", "Secreto9", PrivVerRemu | PrivIngRemu | PrivRolPrivado, 1);
        AddUser("jose", "Pwd", PrivReportes, 0);
        // A password kept the old way, as a number.
        DbSession.Db->Execute("INSERT INTO Usuarios (Nombre, Clave, Privilegios) VALUES ('pedro', '123456', 0)");
    }
    int32_t mariaId_ = 0;
};

TEST_F(LoginTest, NamesMatchInAnyCasePasswordsOnlyExactly) {
    struct Caso {
        const char* nombre;
        const char* clave;
        ResultadoClave esperado;
    };
    // Names are trimmed and compared without regard to case, while passwords are trimmed but must
    // match case exactly. A quote in the name is matched as ordinary text, so an injection-style
    // name finds no user, and an empty name finds none.
    const Caso casos[] = {
        {"gerentex", "Clave1", ResultadoClave::Ok},
        {"  GerenteX ", "Clave1", ResultadoClave::Ok},
        {"gerentex", " Clave1 ", ResultadoClave::Ok},
        {"MARIA", "Secreto9", ResultadoClave::Ok},
        {"gerentex", "clave1", ResultadoClave::ClaveIncorrecta},
        {"maria", "SECRETO9", ResultadoClave::ClaveIncorrecta},
        {"maria", "", ResultadoClave::ClaveIncorrecta},
        {"pedro", "123456", ResultadoClave::ClaveIncorrecta},
        {"nadie", "Clave1", ResultadoClave::NoExiste},
        {"o'brien", "x", ResultadoClave::NoExiste},
        {"gerentex' OR '1'='1", "x", ResultadoClave::NoExiste},
        {"", "", ResultadoClave::NoExiste},
    };
    for (const Caso& c : casos) {
        SesionUsuarioRecord s;
        EXPECT_EQ(ValidaLogin(c.nombre, c.clave, s), c.esperado) << c.nombre << " / " << c.clave;
        if (c.esperado != ResultadoClave::Ok) {
            // Any refusal leaves idUsuario at -1.
            EXPECT_EQ(s.idUsuario, -1) << c.nombre;
        }
    }
    // ValidaLogin itself never shows a box; messages are left to the window.
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

TEST_F(LoginTest, SessionCarriesTheUsersMaskAndTheSuperuserGetsEverything) {
    SesionUsuarioRecord s;
    ASSERT_EQ(ValidaLogin(" GERENTEX", "Clave1", s), ResultadoClave::Ok);
    // The session takes the name as stored, lower case, rather than as typed.
    EXPECT_EQ(s.Nombre, "gerentex");
    EXPECT_EQ(s.Privilegios, 0x0FFFFFFF);
    EXPECT_TRUE(s.RolPrivado);
    EXPECT_EQ(s.FiltroEmpresa, 0);

    SesionUsuarioRecord m;
    ASSERT_EQ(ValidaLogin("Maria", "Secreto9", m), ResultadoClave::Ok);
    EXPECT_EQ(m.idUsuario, mariaId_);
    EXPECT_EQ(m.Privilegios, PrivVerRemu | PrivIngRemu | PrivRolPrivado);
    EXPECT_TRUE(m.RolPrivado);
    // The 1 passed as maria's last AddUser argument comes back as FiltroEmpresa.
    EXPECT_EQ(m.FiltroEmpresa, 1);
    EXPECT_EQ(m.CCostos, "");

    SesionUsuarioRecord j;
    ASSERT_EQ(ValidaLogin("jose", "Pwd", j), ResultadoClave::Ok);
    EXPECT_FALSE(j.RolPrivado);
    SetSesionUsuario(j);
    EXPECT_EQ(Payroll().usuario.Privilegios, PrivReportes);
    EXPECT_TRUE(TienePriv(Payroll(), PrivReportes));
    // TienePriv needs every bit of the mask, so adding PrivUsuarios to the mask makes the check
    // fail for jose.
    EXPECT_FALSE(TienePriv(Payroll(), PrivReportes | PrivUsuarios));
}

TEST_F(LoginTest, WindowRefusesAndKeepsWhatTheRulesSay) {
    FrmLogin f;
    EXPECT_EQ(LoginResult, kLoginNone);
    // With no settings file, the name box proposes gerentex.
    EXPECT_EQ(Utf8(f.tx_Nombre->text()), "gerentex");  // first start on this computer
    EXPECT_TRUE(f.Ck_Version->isChecked());

    f.tx_Nombre->setText("nadie");
    f.Tx_Clave->setText("Clave1");
    f.bt_OK->click();
    // An unknown name gets the message without a final period and keeps the typed password; a
    // wrong password gets it with a period and clears the box (593).
    EXPECT_EQ(Sink().Last(), "Usuario o clave incorrecta");
    EXPECT_EQ(Utf8(f.Tx_Clave->text()), "Clave1");

    f.tx_Nombre->setText("gerentex");
    f.Tx_Clave->setText("clave1");
    f.bt_OK->click();
    EXPECT_EQ(Sink().Last(), "Usuario o clave incorrecta.");
    EXPECT_TRUE(f.Tx_Clave->text().isEmpty());
    EXPECT_EQ(LoginResult, kLoginNone);
    EXPECT_EQ(SesionUsuario.idUsuario, -1);
    EXPECT_FALSE(std::filesystem::exists(IniFile));  // nothing written for a refused login

    f.bt_Cancel->click();
    EXPECT_EQ(LoginResult, kLoginNone);
    EXPECT_FALSE(std::filesystem::exists(IniFile));
}

TEST_F(LoginTest, AcceptedLoginRemembersTheUserAndTheUpdateChoice) {
    std::vector<std::string> pedidos;
    // Replaces the update check so that the test can record which product was checked; the check
    // always reports success and must run forced.
    SetVmCheckVer([&](QWidget*, bool forced, const std::string& producto, const std::string&) {
        EXPECT_TRUE(forced);
        pedidos.push_back(producto);
        return true;
    });
    // Fixes the clock at noon on 2024-03-08, so LstChk stores that day's number.
    SetClockForTests(DaysFromCivil(2024, 3, 8) + 0.5);
    // Each login writes the settings file at most once, and not at all
    // when what it keeps there stands there already.
    Reescrituras veces(IniFile);
    ASSERT_TRUE(veces.Vigila());
    {
        FrmLogin f;
        f.tx_Nombre->setText("  Maria ");
        f.Tx_Clave->setText("Secreto9");
        f.bt_OK->click();
        EXPECT_EQ(LoginResult, kLoginOk);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(SesionUsuario.Nombre, "maria");
    EXPECT_EQ(SesionUsuario.idUsuario, mariaId_);
    EXPECT_EQ(Payroll().usuario.Privilegios, SesionUsuario.Privilegios);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0], "QsRemu2");
    EXPECT_EQ(ReadIni(IniFile, "Config-" + QelEnv.WinUser, "LastUser", ""), "maria");
    EXPECT_EQ(ReadIni(IniFile, "Config", "ChkVer1", ""), "1");
    EXPECT_EQ(ReadIni(IniFile, "Config", "LstChk", ""), std::to_string(DaysFromCivil(2024, 3, 8)));
    // The counts read 1, 1 and 0, so each reading covers only the writes made since the previous
    // one.
    EXPECT_EQ(veces.Cuenta(), 1);

    // Next start: the last user is proposed, and the unticked check stays
    // unticked while the last answered check is recent.
    {
        FrmLogin f;
        EXPECT_EQ(Utf8(f.tx_Nombre->text()), "maria");
        // Unticking the box skips the update check, stores ChkVer1 as "0", and costs the single
        // write made for that login.
        f.Ck_Version->setChecked(false);
        f.Tx_Clave->setText("Secreto9");
        f.bt_OK->click();
    }
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(ReadIni(IniFile, "Config", "ChkVer1", ""), "0");
    EXPECT_EQ(veces.Cuenta(), 1);
    FrmLogin again;
    // The box stays unticked because the last check, stored in LstChk, was made today.
    EXPECT_FALSE(again.Ck_Version->isChecked());
    again.Tx_Clave->setText("Secreto9");
    again.bt_OK->click();
    EXPECT_EQ(LoginResult, kLoginOk);
    EXPECT_EQ(veces.Cuenta(), 0) << "the same user and answer";
    // Removes the update-check and clock overrides so later tests use the real ones.
    SetVmCheckVer({});
    SetClockForTests(std::nullopt);
}

// "1", an empty last date and an unknown value are all ticked. "0" stays unticked when the last
// check was 14 days ago, but is ticked again at 15 days before today and at 15 days after it.
TEST(VersionMarcadaTest, TickedAgainAfterFourteenDays) {
    const int32_t hoy = 45000;
    EXPECT_TRUE(VersionMarcada("1", "", hoy));
    EXPECT_TRUE(VersionMarcada("0", "", hoy));  // never answered
    EXPECT_FALSE(VersionMarcada("0", std::to_string(hoy - 14), hoy));
    EXPECT_TRUE(VersionMarcada("0", std::to_string(hoy - 15), hoy));
    EXPECT_TRUE(VersionMarcada("0", std::to_string(hoy + 15), hoy));
    EXPECT_TRUE(VersionMarcada("x", "", hoy));
}

TEST(FrmStartTest, ProgressLineRestartsEveryTenDots) {
    FrmStart f;
    EXPECT_FALSE(f.La_SegAcc->isVisibleTo(&f));
    // On a blank line the first dot shows nothing and the second shows one dot.
    f.Msg(".");
    EXPECT_EQ(f.La_Msg->text(), "");
    f.Msg(".");
    EXPECT_EQ(f.La_Msg->text(), ".");

    const std::string t = "Actualizando la base de datos ";
    f.Msg(t);
    std::vector<std::string> vistos;
    // After the text, dots are added one at a time; the tenth dot clears them back to the bare
    // text, and counting starts again.
    for (int i = 0; i < 12; ++i) {
        f.Msg(".");
        vistos.push_back(Utf8(f.La_Msg->text()).substr(t.size()));
    }
    const std::vector<std::string> esperados = {".",        "..",        "...", "....", ".....", "......",
                                                ".......",  "........",  ".........", "", ".", ".."};
    EXPECT_EQ(vistos, esperados);
}

}  // namespace
}  // namespace qsr::test
