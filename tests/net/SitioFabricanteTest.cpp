// The maker's version check and the installer download against the stub.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/TextFold.h"
#include "net/crypto/Digestos.h"
#include "net/maker/SitioFabricante.h"
#include "support/net/PruebaRed.h"

namespace qsr::test {

// 7.1.15 beats 7.1.9 because parts are compared as numbers, not text; an equal version counts as
// newer only when the page's date is later.
TEST(HayVersionNueva, VersionsComparedPartByPart) {
    struct Caso {
        const char *pagina, *fechaPagina, *actual, *fechaActual;
        bool nueva;
    } casos[] = {
        {"7.1.15", "20230101", "7.1.12", "20230101", true},
        {"7.1.15", "20230101", "7.1.9", "20230101", true},
        {"7.1.12", "20230301", "7.1.12", "20230101", true},
        {"7.1.9", "20221201", "7.1.12", "20230101", false},
        {"7.1.12", "20230101", "7.1.12", "20230101", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(HayVersionNueva(c.pagina, c.fechaPagina, c.actual, c.fechaActual), c.nueva) << c.pagina;
}

// Tags match in any case, the one-character date is discarded, and a literal backslash-n becomes
// CRLF; the returned text joins the values found, so the empty date adds nothing.
TEST(LeeEtiquetasWeb, TagsInAnyCaseAndNoOneCharacterValue) {
    EtiquetasVersion t = EtiquetasVersionVacias();
    const std::string r = LeeEtiquetasWeb("<VER>7.1.15</ver><date>7</date><UMsg>Nueva\\nversion</UMsg>", t);
    EXPECT_EQ(t[0].valor, "7.1.15");
    EXPECT_EQ(t[1].valor, "");
    EXPECT_EQ(t[2].valor, "Nueva\r\nversion");
    EXPECT_EQ(r, "7.1.15Nueva\r\nversion");
}

class SitioFabricanteTest : public PruebaRed {
protected:
    // QelEnv and IniFile are saved here and restored in TearDown. Version 7.1.12 and the exe date
    // 1 January 2023 produce the query ver=7.1.12&fver=20230101, and the ini file is moved into
    // the test directory so the I2 flag lands there.
    void SetUp() override {
        PruebaRed::SetUp();
        Ajuste("ServicioActualizacion", srv_.Url() + "/DownLastService.asp");
        Ajuste("PaginaVersion", srv_.Url() + "/QsRemu1.asp");
        guardado_ = QelEnv;
        QelEnv.AppVersion = "7.1.12";
        QelEnv.AppExeDate = static_cast<int32_t>(DaysFromCivil(2023, 1, 1));
        IniAnterior_ = IniFile;
        IniFile = (dir_ / "QsRemu.ini").string();
        ReiniciaVmCheckVer();
    }
    void TearDown() override {
        QelEnv = guardado_;
        IniFile = IniAnterior_;
        PruebaRed::TearDown();
    }
    // The query answer, then the installer, on a server of their own.
    static void Publica(ServidorPrueba& s, const std::string& md5, const std::string& instalador) {
        // A request whose body contains Hd_qName=1 gets the name and digest; any other request to
        // the path gets the installer bytes.
        s.RutaSi("/DownLastService.asp", "Hd_qName=1",
                 {200, "<lastver>QsRemuSetup230115.exe</lastver><md5>" + md5 + "</md5>"});
        s.Ruta("/DownLastService.asp", {200, instalador, "application/octet-stream"});
    }
    QelEnvRecord guardado_;
    std::string IniAnterior_;
};

TEST_F(SitioFabricanteTest, ANewerVersionIsAnnouncedOncePerRun) {
    srv_.Ruta("/QsRemu1.asp?p=QsRemu2&ver=7.1.12&fver=20230101",
              {200, "<ver>7.1.15</ver><date>20230301</date><UMsg>Hay una version nueva.</UMsg><Msg>Saludos</Msg>"});
    // After the announcement the I2 flag is 1, and a second call in the same run answers false
    // without another request.
    EXPECT_TRUE(VmCheckVer("QsRemu2", ""));
    EXPECT_EQ(Sink().Last(), "Hay una version nueva.\nSaludos");
    EXPECT_EQ(ReadIni(IniFile, "Config", "I2", ""), "1");
    EXPECT_FALSE(VmCheckVer("QsRemu2", ""));
    EXPECT_EQ(srv_.NumPeticiones(), 1u);
}

TEST_F(SitioFabricanteTest, AnUnreachablePageIsTold) {
    EXPECT_FALSE(VmCheckVer("QsRemu2", "http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto()) + "/v"));
    EXPECT_NE(Sink().Last().find("No se pudo verificar si hay una actualización"), std::string::npos);
}

TEST_F(SitioFabricanteTest, TheInstallerIsKeptOnlyWhenItsDigestMatches) {
    const std::string instalador = "MZ" + std::string(3000, 'x');
    ClsMd5 m;
    const std::string bueno = m.DigestStrToHexStr(instalador);
    const std::string destino = (dir_ / "QsRemuSetup230115.exe").string();
    std::string propuesto;
    // Records the name it is offered and always returns the fixed destination.
    auto elige = [&](const std::string& nombre) {
        propuesto = nombre;
        return destino;
    };

    struct Caso {
        std::string md5;
        bool queda;
        std::string mensaje;
    } casos[] = {
        {LCase(bueno), true, "Se descargó el actualizador en '" + destino + "'."},
        {"0123456789ABCDEF0123456789ABCDEF", false, "El archivo no pudo ser descargado correctamente"},
        {"", false, "no entregó la firma (MD5)"},
    };
    std::vector<PeticionHttp> p;
    for (const Caso& c : casos) {
        // The file is removed before each case, so its existence reflects only this case's
        // download.
        std::filesystem::remove(destino);
        Sink().Clear();
        // A new server per case keeps each request log separate; p keeps the first case's two
        // requests.
        ServidorPrueba s;
        Ajuste("ServicioActualizacion", s.Url() + "/DownLastService.asp");
        Publica(s, c.md5, instalador);
        DownLastVersion(elige);
        EXPECT_EQ(std::filesystem::exists(destino), c.queda) << c.md5;
        EXPECT_NE(Sink().Last().find(c.mensaje), std::string::npos) << Sink().Last();
        if (p.empty()) p = s.Peticiones();
    }
    EXPECT_EQ(propuesto, "QsRemuSetup230115.exe");
    // The query and the download carry the same body, the query marked.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].cuerpo.rfind("Hd_ProdNom=QsRemu&Hd_Prod=uQsRemu2&k=", 0), 0u);
    // The query ends in the 11 characters &Hd_qName=1; the download's body is the same text
    // without them.
    EXPECT_EQ(p[0].cuerpo.substr(p[0].cuerpo.size() - 11), "&Hd_qName=1");
    EXPECT_EQ(p[1].cuerpo + "&Hd_qName=1", p[0].cuerpo);
}

// The program is of 1 January 2023 (230101): an installer dated before it
// asks first, No being the default and stopping before the download; one of
// the same day or later is not asked about.
TEST_F(SitioFabricanteTest, AnOlderInstallerIsAskedAbout) {
    const std::string instalador = "MZ" + std::string(100, 'y');
    ClsMd5 m;
    const std::string md5 = m.DigestStrToHexStr(instalador);
    const struct {
        const char* lastver;
        bool pregunta;
        int16_t respuesta;  // 0: the default button
        bool descarga;
    } casos[] = {
        {"QsRemuSetup221231.exe", true, 0, false},
        {"QsRemuSetup221231.exe", true, vbYes, true},
        {"QsRemuSetup230101.exe", false, 0, true},
        {"QsRemuSetup230102.exe", false, 0, true},
    };
    const std::string pregunta = "La actualización es de una versión anterior a la actual.\r\n¿ Desea continuar ?";
    // 221231 is before the program's 230101, so the question is asked. A response of 0 queues no
    // answer and the default No applies: one request, no file. vbYes, or a date of 230101 or
    // later, gives two requests and the file.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.lastver) + " " + std::to_string(c.respuesta));
        const std::string destino = (dir_ / c.lastver).string();
        std::filesystem::remove(destino);
        Sink().Clear();
        if (c.respuesta) Sink().answers.push_back(c.respuesta);
        ServidorPrueba s;
        Ajuste("ServicioActualizacion", s.Url() + "/DownLastService.asp");
        s.RutaSi("/DownLastService.asp", "Hd_qName=1",
                 {200, "<lastver>" + std::string(c.lastver) + "</lastver><md5>" + md5 + "</md5>"});
        s.Ruta("/DownLastService.asp", {200, instalador, "application/octet-stream"});
        DownLastVersion([&](const std::string&) { return destino; });
        // Only the first box shown counts as the question.
        const bool preguntado = !Sink().shown.empty() && Sink().shown[0].text == pregunta;
        EXPECT_EQ(preguntado, c.pregunta);
        if (preguntado) {
            EXPECT_EQ(Sink().shown[0].style & (vbYesNo | vbDefaultButton2), vbYesNo | vbDefaultButton2);
        }
        EXPECT_EQ(std::filesystem::exists(destino), c.descarga);
        EXPECT_EQ(s.NumPeticiones(), c.descarga ? 2u : 1u);
    }
}

// An http address is refused before any request is sent, so the stub sees none.
TEST_F(SitioFabricanteTest, APlainAddressIsRefused) {
    Ajuste("ServicioActualizacion", "http://www.ejemplo.cl/DownLastService.asp");
    DownLastVersion([](const std::string&) { return std::string("/nunca"); });
    EXPECT_NE(Sink().Last().find("no es segura"), std::string::npos);
    EXPECT_EQ(srv_.NumPeticiones(), 0u);
}

// The service's check code comes from the setting; without it, or with a
// malformed one, the agreed default stands.
TEST_F(SitioFabricanteTest, TheCheckCodeFollowsItsSetting) {
    // Without a setting the seed is 20231 with suffix Qv. The setting 555,Zx replaces both, while
    // 55a,Zx is malformed and both defaults return. The argument 7 appears as &r=7.
    const std::string base = "Hd_ProdNom=QsRemu&Hd_Prod=uQsRemu2";
    const auto codigo = [&](int32_t semilla, const std::string& sufijo) {
        return base + "&k=" + std::to_string(HashClave(base + sufijo, semilla)) + "&r=7";
    };
    EXPECT_EQ(CuerpoActualizacion(7), codigo(20231, "Qv"));
    Ajuste("ClaveActualizacion", "555,Zx");
    EXPECT_EQ(CuerpoActualizacion(7), codigo(555, "Zx"));
    Ajuste("ClaveActualizacion", "55a,Zx");
    EXPECT_EQ(CuerpoActualizacion(7), codigo(20231, "Qv"));
}

}  // namespace qsr::test
