// The HTTP client against the loopback stub: the address rule, bytes in and
// out, the error numbers callers test, and downloads that leave no file
// behind when refused or cut short.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/net/PruebaRed.h"
#include "net/http/ClienteHttp.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// The port is compared only for valid addresses: 443 for https, 80 for http, 0 with no scheme, or
// the one given. A port above 65535, zero or not a number makes the address invalid, as do an
// empty host, a space or an "@".
TEST(DivideUrl, AddressRule) {
    struct Caso {
        const char* url;
        bool conRuta, seguro;
        const char* host;
        int puerto;
        const char* ruta;
        bool valida;
    } casos[] = {
        {"HTTPS://Www.Sii.cl/valores/uf.htm?a=1", true, true, "Www.Sii.cl", 443, "/valores/uf.htm?a=1", true},
        {"http://host.cl", true, false, "host.cl", 80, "", true},
        {"host.cl/a/b?c=d", true, false, "host.cl", 0, "/a/b?c=d", true},
        {"http://host.cl:8080/svc", true, false, "host.cl", 8080, "/svc", true},
        {"http://host.cl:65535", true, false, "host.cl", 65535, "", true},
        {"http://host.cl:65536/", true, false, "host.cl", 0, "/", false},
        {"http://host.cl:0/", true, false, "host.cl", 0, "/", false},
        {"http://host.cl:x/", true, false, "host.cl", 0, "/", false},
        {"http://", true, false, "", 80, "", false},
        {"http://a b.cl/x", true, false, "a b.cl", 80, "/x", false},
        {"http://user@evil.cl/", true, false, "user@evil.cl", 80, "/", false},
        // Without the path cut, a "/" stays in the host, which no host has.
        {"http://host.cl/x", false, false, "host.cl/x", 80, "", false},
    };
    for (const Caso& c : casos) {
        const PartesUrl p = DivideUrl(c.url, c.conRuta);
        EXPECT_EQ(p.seguro, c.seguro) << c.url;
        EXPECT_EQ(p.host, c.host) << c.url;
        if (c.valida) {
            EXPECT_EQ(p.puerto, c.puerto) << c.url;
        }
        EXPECT_EQ(p.ruta, c.ruta) << c.url;
        EXPECT_EQ(p.valida, c.valida) << c.url;
    }
}

class Cliente : public PruebaRed {};

TEST_F(Cliente, ReadPageGetsTheBytesWithHttp10AndItsAgent) {
    // The explicit length keeps the embedded zero byte, so the test checks that the body comes
    // back byte for byte.
    const std::string bytes = std::string("<p>M\xC3\x8DNIMAS\x8D\x00z</p>", 14);
    srv_.Ruta("/pag/indicadores.htm?m=4&a=2024", {200, bytes});
    EXPECT_EQ(ReadPage(srv_.Url() + "/pag/indicadores.htm?m=4&a=2024", "", -1), bytes);
    // InetLastErr is 0 after a successful read.
    EXPECT_EQ(InetLastErr, 0);
    const PeticionHttp p = srv_.Peticiones().back();
    EXPECT_EQ(p.linea, "GET /pag/indicadores.htm?m=4&a=2024 HTTP/1.0");
    // The agent must begin with "VelmVer" and be 13 characters long.
    EXPECT_EQ(p.Cabecera("User-Agent").rfind("VelmVer", 0), 0u);
    EXPECT_EQ(p.Cabecera("User-Agent").size(), 13u);

    // A path of its own is asked of the whole address taken as the host.
    EXPECT_EQ(ReadPage(srv_.Url(), "/pag/indicadores.htm?m=4&a=2024", 0), bytes);
    EXPECT_EQ(ReadPage(srv_.Url() + "/otra", "/pag/indicadores.htm?m=4&a=2024", 0), "");
    EXPECT_EQ(InetLastErr, kInetUrlInvalida);
}

// A 404 status still yields the body with InetLastErr 0; only LeePagina reports the status.
TEST_F(Cliente, AnErrorPageComesBackWithItsStatus) {
    srv_.Ruta("/falta", {404, "<title>404</title>pagina de error"});
    EXPECT_EQ(ReadPage(srv_.Url() + "/falta", "", -1), "<title>404</title>pagina de error");
    EXPECT_EQ(InetLastErr, 0);
    EXPECT_EQ(LeePagina(srv_.Url() + "/falta", "", -1).estadoHttp, 404);
}

TEST_F(Cliente, FailuresGiveTheNumbersCallersTest) {
    // PuertoMuerto gives a loopback port with nothing listening, so the connection is refused.
    const std::string muerto = "http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto());
    EXPECT_EQ(ReadPage(muerto + "/x", "", -1), "");
    EXPECT_EQ(InetLastErr, kInetSinConexion);
    EXPECT_EQ(WinInetErrText(InetLastErr), "12029: Attempt to connect to the server failed.");

    // The server takes longer than the receive time-out to answer.
    srv_.Ruta("/lenta", {200, "tarde", "text/html", 20000});
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadPage(srv_.Url() + "/lenta", "", 300), "");
    EXPECT_EQ(InetLastErr, kInetTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // well under the answer's 20 s

    // An answer cut short is not taken for a whole one.
    srv_.Ruta("/cortada", {200, "mitad", "text/html", 0, true});
    const RespuestaWeb r = LeePagina(srv_.Url() + "/cortada", "", -1);
    EXPECT_EQ(r.error, kInetTerminada);
    EXPECT_EQ(r.cuerpo, "mitad");
}

// Texts take the form "number: text". Numbers without an entry, 12032 and 5 here, get the generic
// ending, and the table's trailing space on 12011 is kept.
TEST(WinInetErrText, TextsOfTheTable) {
    EXPECT_EQ(WinInetErrText(12002), "12002: The request has timed out.");
    EXPECT_EQ(WinInetErrText(12007), "12007: Server name could not be resolved. Check your Firewall access.");
    EXPECT_EQ(WinInetErrText(12011), "12011: Request option can not be set, only queried. ");
    EXPECT_EQ(WinInetErrText(12010),
              "12010: Length of an option supplied to InternetQueryOption or InternetSetOption is incorrect for the "
              "type of option specified.");
    EXPECT_EQ(WinInetErrText(12032), "12032: Error details not available.");
    EXPECT_EQ(WinInetErrText(5), "5: Error details not available.");
}

// Known codes read in the clerk's Spanish and others give the number. The loop checks that no code
// from 12001 to 12200 lets an English word through.
TEST(TextoErrorRed, EnPalabrasDelOficinista) {
    EXPECT_EQ(TextoErrorRed(kInetNombreNoResuelto), "no se encontró el servidor; revise la conexión a Internet");
    EXPECT_EQ(TextoErrorRed(kInetSinConexion), "no se pudo conectar con el servidor; revise la conexión a Internet");
    EXPECT_EQ(TextoErrorRed(kInetTimeout), "el servidor no respondió a tiempo");
    EXPECT_EQ(TextoErrorRed(12032), "falló la conexión a Internet (error 12032)");
    // Never the library's English nor a browser to check.
    for (int32_t e = 12001; e <= 12200; ++e) {
        const std::string t = TextoErrorRed(e);
        for (const char* ingles : {"Server", "server name", "Firewall", "Explorer", "request", "handle"})
            EXPECT_EQ(t.find(ingles), std::string::npos) << e << ": " << t;
    }
}

// An empty tipo becomes the form type and is handed back to the caller. "; charset=utf-8" is
// appended to whatever type is sent, the path goes in a "POST" header, and no User-Agent is sent.
TEST_F(Cliente, PostPageSendsTheBodyWithItsHeaders) {
    srv_.Ruta("/svc/alta.asp", {200, "respuesta\xF1"});
    std::string tipo;
    EXPECT_EQ(PostPage(srv_.Url() + "/svc/alta.asp", "a=1&b=\xF1", tipo), "respuesta\xF1");
    EXPECT_EQ(tipo, "application/x-www-form-urlencoded");
    const PeticionHttp p = srv_.Peticiones().back();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.cuerpo, "a=1&b=\xF1");
    EXPECT_EQ(p.Cabecera("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(p.Cabecera("POST"), "/svc/alta.asp");
    EXPECT_FALSE(p.TieneCabecera("User-Agent"));

    tipo = "text/xml";
    PostPage(srv_.Url() + "/svc/alta.asp", "<x/>", tipo);
    EXPECT_EQ(srv_.Peticiones().back().Cabecera("Content-Type"), "text/xml; charset=utf-8");

    // Only a scheme: nothing is sent.
    const size_t antes = srv_.NumPeticiones();
    // An address with only a scheme is rejected before any request reaches the stub.
    EXPECT_EQ(PostPage("http://", "x", tipo), "");
    EXPECT_EQ(srv_.NumPeticiones(), antes);
}

// A whole, accepted download returns its byte count, 10002 for "MZ" plus 10000 bytes, and the post
// body is sent as given. Refused downloads return -404 or -20 and leave the target as it was, so
// an error page never overwrites the installer.
TEST_F(Cliente, DownloadsReplaceTheFileOnlyWhenWholeAndAccepted) {
    const fs::path destino = dir_ / "QsRemuSetup.exe";
    const std::string programa = "MZ" + std::string(10000, '\x90');
    srv_.Ruta("/descarga", {200, programa});
    EXPECT_EQ(VmWebSaveFile(srv_.Url() + "/descarga", "v=1", destino.string()), 10002);
    EXPECT_EQ(ReadFileBytes(destino), programa);
    EXPECT_EQ(srv_.Peticiones().back().cuerpo, "v=1");

    // Counts the files in the test folder other than QsRemu.cfg, to show that no temporary file is
    // left.
    auto archivos = [&] {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_.Path())) n += e.path().filename() != "QsRemu.cfg" ? 1 : 0;
        return n;
    };
    struct Caso {
        RespuestaPrueba r;
        const char* archivo;
        int32_t esperado;
    } casos[] = {
        {{200, "<html>HTTP Error 404 - File not found</html>"}, "QsRemuSetup.exe", -404},
        {{200, "<html>no es un programa</html>"}, "QsRemuSetup.exe", -404},
        {{200, "<html><title> No se encuentra la página </title></html>"}, "notas.txt", -20},
        {{200, "<html><title>Page not found</title></html>"}, "notas.txt", -20},
        {{500, "falla del servidor"}, "notas.txt", -404},
    };
    // Each refused case records whether the target existed, and its bytes, before the call, then
    // checks that both are unchanged.
    for (const Caso& c : casos) {
        srv_.Ruta("/rechazo", c.r);
        const fs::path f = dir_ / c.archivo;
        const bool existia = fs::exists(f);
        const std::string antes = existia ? ReadFileBytes(f) : std::string();
        EXPECT_EQ(VmWebSaveFile(srv_.Url() + "/rechazo", "", f.string()), c.esperado) << c.r.cuerpo;
        EXPECT_EQ(fs::exists(f), existia) << c.r.cuerpo;
        if (existia) {
            EXPECT_EQ(ReadFileBytes(f), antes);
        }
    }
    // Only the installer remains after the refusals.
    EXPECT_EQ(archivos(), 1u);  // the installer; no temporary file left

    // A file name ending in capitals is not checked for a program.
    srv_.Ruta("/texto", {200, "hola"});
    // An upper-case .EXE name is not checked, so the four bytes of text are saved and counted.
    EXPECT_EQ(VmWebSaveFile(srv_.Url() + "/texto", "", (dir_ / "X.EXE").string()), 4);
    // An empty answer leaves an empty file.
    srv_.Ruta("/vacia", {200, ""});
    EXPECT_EQ(VmWebSaveFile(srv_.Url() + "/vacia", "", (dir_ / "vacia.txt").string()), 0);
    EXPECT_TRUE(fs::exists(dir_ / "vacia.txt"));
    EXPECT_EQ(fs::file_size(dir_ / "vacia.txt"), 0u);

    // Refused connection and a download cut short leave nothing behind.
    const fs::path otro = dir_ / "otro.bin";
    const std::string muerto = "http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto());
    // A refused connection returns -1 and a cut download returns the negated kInetTerminada;
    // neither creates otro.bin.
    EXPECT_EQ(VmWebSaveFile(muerto + "/x", "", otro.string()), -1);
    EXPECT_EQ(InetLastErr, kInetSinConexion);
    srv_.Ruta("/corta", {200, std::string(6000, 'x'), "application/octet-stream", 0, true});
    EXPECT_EQ(VmWebSaveFile(srv_.Url() + "/corta", "", otro.string()), -kInetTerminada);
    EXPECT_EQ(InetLastErr, kInetTerminada);
    EXPECT_FALSE(fs::exists(otro));
    // The three files are the installer, X.EXE and vacia.txt.
    EXPECT_EQ(archivos(), 3u);
}

// Hosts are trimmed and compared without regard to case, and a host may be the entry itself or a
// subdomain of it. Lookalikes by suffix or prefix are refused, as are schemes other than http and
// https, credentials, a missing scheme and an empty address.
TEST(UrlWebPermitida, OnlyHttpOnTheAllowedHosts) {
    const std::vector<std::string> hosts = {"sii.cl", " Previred.com "};
    EXPECT_TRUE(UrlWebPermitida("https://www.sii.cl/valores_y_fechas/uf/uf2019.htm", hosts));
    EXPECT_TRUE(UrlWebPermitida("http://SII.CL/x", hosts));
    EXPECT_TRUE(UrlWebPermitida("https://www.previred.com/indicadores-previsionales/", hosts));
    EXPECT_FALSE(UrlWebPermitida("https://www.sii.cl.evil.com/x", hosts));
    EXPECT_FALSE(UrlWebPermitida("https://evilsii.cl/x", hosts));
    EXPECT_FALSE(UrlWebPermitida("ftp://www.sii.cl/x", hosts));
    EXPECT_FALSE(UrlWebPermitida("file:///etc/passwd", hosts));
    EXPECT_FALSE(UrlWebPermitida("https://user:pw@www.sii.cl/x", hosts));
    EXPECT_FALSE(UrlWebPermitida("www.sii.cl/x", hosts));
    EXPECT_FALSE(UrlWebPermitida("", hosts));
}

}  // namespace
}  // namespace qsr::test
