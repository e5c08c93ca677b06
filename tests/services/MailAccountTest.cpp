// The mail account store: what a saved row holds (never the password, never
// a form keyed by the account name), rows and settings sections written by
// earlier versions, and the start-up load that moves an account into the
// table.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "common/Ini.h"
#include "db/DbSession.h"
#include "services/CifradoLocal.h"
#include "services/MailAccount.h"
#include "services/PuertasRed.h"
#include "services/ServiciosInstalados.h"
#include "app/AppState.h"
#include "support/db/DataFolderFixture.h"

namespace qsr {
namespace {

using test::Sink;

// The old cipher as a test stands it in: one stored value and its key.
constexpr const char* kHexLegado = "A1B2C3D4E5F60718293A4B5C6D7E8F90";

class MailAccountTest : public test::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        OpenNewCommon(DbLayout::Combined, "x");
        UserMailAccount = MailAccount{};
        PuertasRed().DecryptString = [](const std::string& hex, const std::string& key) -> std::string {
            if (hex == kHexLegado && key == "cuenta@empresa.cl") return "     clave vieja     ";
            return "";
        };
    }
    void TearDown() override {
        PuertasRed().DecryptString = nullptr;
        UserMailAccount = MailAccount{};
        DataFolderTest::TearDown();
    }

    MailAccount Cuenta(int32_t id) {
        MailAccount a;
        a.idUser = id;
        a.UserName = "juan";
        a.Account = "cuenta@empresa.cl";
        a.Password = "Cl4ve.Secreta";
        a.Remember = true;
        a.Smtp = "smtp.empresa.cl";
        a.Port = 587;
        a.SSL = true;
        a.eFrom = "juan@empresa.cl";
        a.eReplyTo = "  respuestas@empresa.cl";
        a.nFrom = "Juan Pérez";
        a.Autent = 1;
        a.Copy = false;
        return a;
    }
};

TEST_F(MailAccountTest, LaFilaNoGuardaLaClaveNiSuFormaPorCuenta) {
    MailAccount a = Cuenta(3);
    ASSERT_TRUE(SaveMailDb(a));
    const std::string passw = Text("SELECT Passw FROM Email WHERE idUser=3");
    EXPECT_TRUE(EsCifradoLocal(passw)) << passw;
    EXPECT_EQ(passw.find("Cl4ve"), std::string::npos);
    EXPECT_EQ(passw.find_first_not_of("0123456789ABCDEF"), 0u);  // not the old upper-case hex form
    EXPECT_EQ(Text("SELECT eReplyTo FROM Email WHERE idUser=3"), "respuestas@empresa.cl");
    struct stat st {};
    ASSERT_EQ(::stat(ArchivoClaveLocal().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    MailAccount b;
    b.idUser = 3;
    ASSERT_TRUE(LoadMailDb(b));
    EXPECT_EQ(b.Password, "Cl4ve.Secreta");
    EXPECT_TRUE(b.Remember);
    EXPECT_EQ(b.Port, 587);
    EXPECT_TRUE(b.SSL);
    EXPECT_FALSE(b.Copy);
    EXPECT_EQ(b.nFrom, "Juan Pérez");
    EXPECT_EQ(b.Autent, 1);

    // Renaming the account keeps the password readable: the account is no key.
    b.Account = "otra@empresa.cl";
    ASSERT_TRUE(SaveMailDb(b));
    MailAccount c;
    c.idUser = 3;
    LoadMailDb(c);
    EXPECT_EQ(c.Password, "Cl4ve.Secreta");

    // A value copied into another user's row does not decipher there.
    DbSession.Db->Execute("INSERT INTO Email (idUser, Account, Passw) VALUES (4, 'x', ?)", {DbValue(passw)});
    MailAccount d;
    d.idUser = 4;
    LoadMailDb(d);
    EXPECT_EQ(d.Password, "");
    EXPECT_TRUE(d.Remember);

    // Not remembered: nothing stored, nothing read back.
    c.Remember = false;
    ASSERT_TRUE(SaveMailDb(c));
    EXPECT_EQ(Text("SELECT Passw FROM Email WHERE idUser=3"), "");
    MailAccount e;
    e.idUser = 3;
    LoadMailDb(e);
    EXPECT_EQ(e.Password, "");
    EXPECT_FALSE(e.Remember);
}

TEST_F(MailAccountTest, FilaAntiguaSeLeeYSeGuardaDeNuevo) {
    DbSession.Db->Execute(
        "INSERT INTO Email (idUser, nFrom, eFrom, eReplyTo, Smtp, Port, SSL, Autent, Copy, Account, Passw) VALUES "
        "(7, 'Juan', 'juan@empresa.cl', ' ', 'smtp.empresa.cl', 25, 0, 1, 1, 'cuenta@empresa.cl', ?)",
        {DbValue(kHexLegado)});
    MailAccount a;
    a.idUser = 7;
    ASSERT_TRUE(LoadMailDb(a));
    EXPECT_EQ(a.Password, "clave vieja");
    EXPECT_TRUE(a.Remember);
    EXPECT_EQ(a.eReplyTo, "");
    EXPECT_EQ(Text("SELECT Passw FROM Email WHERE idUser=7"), kHexLegado);  // a load alone changes nothing

    // The start-up load stores it again in the current form.
    CargaCuentaUsuario(7, "juan");
    EXPECT_EQ(UserMailAccount.Password, "clave vieja");
    EXPECT_TRUE(EsCifradoLocal(Text("SELECT Passw FROM Email WHERE idUser=7")));
    MailAccount b;
    b.idUser = 7;
    LoadMailDb(b);
    EXPECT_EQ(b.Password, "clave vieja");

    // A stored value without its account is not deciphered; without the old
    // cipher at hand a legacy value loads as an empty password.
    DbSession.Db->Execute("INSERT INTO Email (idUser, Account, Passw) VALUES (8, ' ', ?)", {DbValue(kHexLegado)});
    MailAccount c;
    c.idUser = 8;
    LoadMailDb(c);
    EXPECT_EQ(c.Password, kHexLegado);
    EXPECT_FALSE(c.Remember);
    PuertasRed().DecryptString = nullptr;
    MailAccount d;
    d.idUser = 7;
    DbSession.Db->Execute("UPDATE Email SET Passw=? WHERE idUser=7", {DbValue(kHexLegado)});
    LoadMailDb(d);
    EXPECT_EQ(d.Password, "");
    EXPECT_TRUE(d.Remember);
}

TEST_F(MailAccountTest, SeccionDelIniPasaALaTablaSinSuClave) {
    const std::string s = "juan-email";
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"nFrom", "Juan"}, {"eFrom", "juan@empresa.cl"}, {"smtp", "smtp.empresa.cl"}, {"port", "465"},
             {"ssl", "1"}, {"account", "cuenta@empresa.cl"}, {"copy", "0"}, {"passw", kHexLegado}})
        WriteIni(IniFile, s, k, v);
    CargaCuentaUsuario(5, "juan");
    EXPECT_EQ(UserMailAccount.idUser, 5);
    EXPECT_EQ(UserMailAccount.Password, "clave vieja");
    EXPECT_EQ(UserMailAccount.Port, 465);
    EXPECT_TRUE(UserMailAccount.SSL);
    EXPECT_FALSE(UserMailAccount.Copy);
    EXPECT_EQ(UserMailAccount.Autent, 1);  // an account without the key: user and password
    EXPECT_EQ(Int("SELECT Count(*) FROM Email WHERE idUser=5"), 1);
    EXPECT_TRUE(EsCifradoLocal(Text("SELECT Passw FROM Email WHERE idUser=5")));
    EXPECT_EQ(ReadIni(IniFile, s, "passw", "<sin>"), "<sin>");
    EXPECT_EQ(ReadIni(IniFile, s, "account", ""), "cuenta@empresa.cl");  // the rest of the section stays

    // A settings section is written without a password, whatever the record holds.
    MailAccount sinUsuario = Cuenta(0);
    sinUsuario.UserName.clear();
    EXPECT_FALSE(SaveMailDb(sinUsuario));
    EXPECT_EQ(ReadIni(IniFile, "email", "smtp", ""), "smtp.empresa.cl");
    EXPECT_EQ(ReadIni(IniFile, "email", "passw", "<sin>"), "<sin>");
}

TEST_F(MailAccountTest, UsuarioSinCuentaTieneLosValoresPorDefecto) {
    CargaCuentaUsuario(9, "ana");
    const MailAccount& a = UserMailAccount;
    EXPECT_EQ(a.Port, 25);
    EXPECT_FALSE(a.SSL);
    EXPECT_EQ(a.Autent, 0);
    EXPECT_TRUE(a.Copy);
    EXPECT_FALSE(a.Remember);
    EXPECT_EQ(a.UserName, "ana");
    EXPECT_EQ(Int("SELECT Count(*) FROM Email"), 0);

    // A port outside 1 to 65535 is not kept.
    WriteIni(IniFile, "ana-email", std::string("port"), std::string("99999"));
    MailAccount b;
    b.UserName = "ana";
    LoadMailIni(b);
    EXPECT_EQ(b.Port, 0);
    b.idUser = 9;
    b.Port = 70000;
    ASSERT_TRUE(SaveMailDb(b));
    EXPECT_EQ(Int("SELECT Port FROM Email WHERE idUser=9"), 0);
}

TEST_F(MailAccountTest, LaCargaDeInicioTomaElUsuarioConectado) {
    MailAccount a = Cuenta(6);
    ASSERT_TRUE(SaveMailDb(a));
    StartupHooks propios;
    propios.ShowSplash = [] {};
    const StartupHooks h = InstalaServicios(propios);
    ASSERT_TRUE(h.LoadMailAccount);
    ASSERT_TRUE(h.sistema.GetExtInfoDefault);
    EXPECT_TRUE(h.ShowSplash);  // the caller's own hooks are kept
    SesionUsuario.idUsuario = 6;
    SesionUsuario.Nombre = "pedro";
    h.LoadMailAccount();
    EXPECT_EQ(UserMailAccount.idUser, 6);
    EXPECT_EQ(UserMailAccount.UserName, "pedro");
    EXPECT_EQ(UserMailAccount.Password, "Cl4ve.Secreta");
}

TEST_F(MailAccountTest, SinCarpetaDeDatosNoSeGuardaLaClave) {
    const std::string datos = DbSession.DataDir;
    DbSession.DataDir.clear();
    MailAccount a = Cuenta(3);
    Sink().Clear();
    EXPECT_FALSE(SaveMailDb(a));
    EXPECT_EQ(Int("SELECT Count(*) FROM Email"), 0);
    EXPECT_EQ(Sink().shown.size(), 1u);
    DbSession.DataDir = datos;
}

}  // namespace
}  // namespace qsr
