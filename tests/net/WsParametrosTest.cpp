// The parameter web service against the stub: the envelope byte for byte,
// the value read, and every way of getting no value.
#include <gtest/gtest.h>

#include "support/net/PaginasPrueba.h"
#include "support/net/PruebaRed.h"
#include "net/indicators/WsParametros.h"

namespace qsr::test {
namespace {

// The path on the test server that every GetWsParam call posts to; each test registers its canned
// answer under this route.
constexpr const char* kRuta = "/webservice/wsparametros/service.asmx";

// Adds nothing to PruebaRed, which supplies the srv_, Sink() and Ajuste used below.
class WsParametros : public PruebaRed {};

TEST_F(WsParametros, EnvelopeAndValue) {
    // The content type carries a charset suffix, and the value is still read.
    srv_.Ruta(kRuta, {200, RespuestaWs("28309.94"), "text/xml; charset=utf-8"});
    EstadoLectura e;
    // The type goes in lowercase but the envelope below carries "UTM", so the call upper-cases it;
    // the fourth argument 0 gives no previous value to compare with.
    EXPECT_DOUBLE_EQ(GetWsParam("utm", 2019, 3, 0, &e), 28309.94);
    EXPECT_TRUE(e.ok);
    // back() is the last request the server recorded, the one just made.
    const PeticionHttp p = srv_.Peticiones().back();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.Cabecera("SOAPAction"), "http://tempuri.org/TraerParamXTipoMesAnio");
    // Month and year travel as bare numbers, month first and without zero padding (3, not 03).
    EXPECT_EQ(p.cuerpo,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
              "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
              "xmlns:tm=\"http://microsoft.com/wsdl/mime/textMatching/\" "
              "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
              "xmlns:mime=\"http://schemas.xmlsoap.org/wsdl/mime/\" xmlns:tns=\"http://tempuri.org/\" "
              "xmlns:s=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
              "xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" >"
              "<SOAP-ENV:Body><tns:TraerParamXTipoMesAnio xmlns:tns=\"http://tempuri.org/\">"
              "<tns:tipo>UTM</tns:tipo><tns:mes>3</tns:mes><tns:anio>2019</tns:anio>"
              "</tns:TraerParamXTipoMesAnio></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    // A successful read shows nothing to the user.
    EXPECT_TRUE(Sink().shown.empty());
}

// Each case is a well-formed answer with no usable number: the first passes RespuestaWs a second
// argument, then an empty value, a blank one, text and a negative number.
TEST_F(WsParametros, AnswersWithoutAValueAreNoValue) {
    const char* servicioNoDisponible = "Servicio no disponible por el momento, intente más tarde.";
    struct Caso {
        std::string respuesta;
    } casos[] = {{RespuestaWs("28309.94", "valor")}, {RespuestaWs("")}, {RespuestaWs("  ")}, {RespuestaWs("abc")},
                 {RespuestaWs("-5")}};
    for (const Caso& c : casos) {
        // The route is registered again for each case, and the sink is cleared so Last() reflects
        // only this call.
        srv_.Ruta(kRuta, {200, c.respuesta, "text/xml"});
        Sink().Clear();
        EstadoLectura e;
        // kSinValorWs is returned for every failure; streaming the answer names the failing case
        // in the test output.
        EXPECT_EQ(GetWsParam("UF", 2019, 3, 0, &e), kSinValorWs) << c.respuesta;
        EXPECT_EQ(Sink().Last(), servicioNoDisponible);
        EXPECT_FALSE(e.ok);
        // Mensaje() builds the sentence from the type and the period, spelling the month in
        // Spanish.
        EXPECT_EQ(e.Mensaje(), "No se pudo leer la UF de Marzo 2019: el servicio de parámetros no entregó el valor.");
    }
}

TEST_F(WsParametros, FailedConnectionWarnsNamingTheService) {
    // A port with nothing listening, so the connection itself fails.
    const std::string muerto = "http://127.0.0.1:" + std::to_string(ServidorPrueba::PuertoMuerto());
    Ajuste("WsParametros", muerto);
    EstadoLectura e;
    EXPECT_EQ(GetWsParam("UF", 2024, 4, 0, &e), kSinValorWs);
    // The warning gives the full service address (the configured host plus kRuta), then CRLF, then
    // the failure text.
    EXPECT_EQ(Sink().Last(), muerto + "/webservice/wsparametros/service.asmx\r\nFalló la conexión al servidor.");
    // The reason in motivo is lower-case, unlike the capitalised warning.
    EXPECT_NE(e.motivo.find("falló la conexión"), std::string::npos);

    // A server error is a failed call too.
    Ajuste("WsParametros", srv_.Url());
    srv_.Ruta(kRuta, {500, "<html>error</html>"});
    // Called without an EstadoLectura, so the status argument is optional.
    EXPECT_EQ(GetWsParam("UF", 2024, 4), kSinValorWs);
    EXPECT_NE(Sink().Last().find("Falló la conexión al servidor."), std::string::npos);

    // Without a configured host nothing is asked and nothing shown.
    Ajuste("WsParametros", "");
    Sink().Clear();
    // Counting requests before and after shows that an empty host stops the call before any
    // request is made.
    const size_t antes = srv_.NumPeticiones();
    EXPECT_EQ(GetWsParam("UF", 2024, 4, 0, &e), kSinValorWs);
    EXPECT_EQ(srv_.NumPeticiones(), antes);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(e.motivo, "no está configurada la dirección del servicio de parámetros");
}

TEST_F(WsParametros, ImplausibleValuesAreRefused) {
    EstadoLectura e;
    // 40 % above the month before.
    srv_.Ruta(kRuta, {200, RespuestaWs("51800"), "text/xml"});
    // The last argument is the previous month's value: 51800 against 37000 is 40 % higher, outside
    // the 10 % band.
    EXPECT_EQ(GetWsParam("UF", 2024, 4, 37000, &e), kSinValorWs);
    // Numbers in messages use a dot for thousands and a comma for decimals, with two decimals.
    EXPECT_EQ(e.Mensaje(), "No se pudo leer la UF de Abril 2024: el valor 51.800,00 se aleja más de un 10 % del "
                           "anterior (37.000,00).");
    // Within 10 %, and without a reference only the range counts.
    srv_.Ruta(kRuta, {200, RespuestaWs("37092.45"), "text/xml"});
    // 37092.45 is about 0.25 % above 37000, so it passes.
    EXPECT_DOUBLE_EQ(GetWsParam("UF", 2024, 4, 37000), 37092.45);
    srv_.Ruta(kRuta, {200, RespuestaWs("37.09"), "text/xml"});
    // With no reference (0) only the range is checked, and 37.09 falls outside it for UF.
    EXPECT_EQ(GetWsParam("UF", 2024, 4, 0, &e), kSinValorWs);
    EXPECT_EQ(e.motivo, "el valor 37,09 está fuera de rango");
    srv_.Ruta(kRuta, {200, RespuestaWs("1e999"), "text/xml"});
    // 1e999 is beyond what a double holds; it gives no value.
    EXPECT_EQ(GetWsParam("UTM", 2024, 4), kSinValorWs);
}

}  // namespace
}  // namespace qsr::test
