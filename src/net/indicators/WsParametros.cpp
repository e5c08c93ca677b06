// The parameter web service client (see WsParametros.h).
#include "net/indicators/WsParametros.h"

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Soap.h"
#include "common/TextFold.h"
#include "net/indicators/RangosWeb.h"

namespace qsr {

namespace {

// This is appended to the configured host; only the host is a setting.
constexpr const char* kRutaServicio = "/webservice/wsparametros/service.asmx";
constexpr const char* kMetodo = "TraerParamXTipoMesAnio";
// The default namespace ASP.NET gives a web service; the SOAP action is it
// followed by the method.
constexpr const char* kEspacioServicio = "http://tempuri.org/";

}  // namespace

// The type is upper-cased here as well, so any case the caller gives comes out the same. The
// elements go tipo, mes, anio, in that order, under the tns prefix.
std::string BuildWsParamReq(const std::string& metodo, const std::string& tipo, int32_t ano, int32_t mes) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>";
    s += "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
         " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
         " xmlns:tm=\"http://microsoft.com/wsdl/mime/textMatching/\""
         " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
         " xmlns:mime=\"http://schemas.xmlsoap.org/wsdl/mime/\""
         " xmlns:tns=\"http://tempuri.org/\""
         " xmlns:s=\"http://www.w3.org/2001/XMLSchema\""
         " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""
         " xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\""
         " xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" >";
    // The method element declares tns itself, with the same namespace that the envelope binds to
    // tns.
    s += "<SOAP-ENV:Body><tns:" + metodo + " xmlns:tns=\"" + kEspacioServicio + "\">";
    s += "<tns:tipo>" + UCase(tipo) + "</tns:tipo>";
    s += "<tns:mes>" + std::to_string(mes) + "</tns:mes>";
    s += "<tns:anio>" + std::to_string(ano) + "</tns:anio>";
    s += "</tns:" + metodo + ">";
    s += "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return s;
}

double GetWsParam(const std::string& tipo, int32_t ano, int32_t mes, double referencia, EstadoLectura* estado) {
    EstadoLectura e;
    const std::string t = UCase(tipo);
    // Any other type gets a generic name built from the upper-cased type.
    e.valor = t == "UF" ? "la UF" : (t == "UTM" ? "la UTM" : "el valor " + t);
    e.periodo = NombreMesAno(ano, mes);
    // ok is true only with an empty reason, so every return of kSinValorWs carries a reason.
    auto termina = [&](double v, const std::string& motivo) {
        e.ok = motivo.empty();
        e.motivo = motivo;
        if (estado) *estado = e;
        return v;
    };

    const std::string host = LeeAjustesWeb().wsParametros;
    // Without a host nothing is asked and no message is shown; only the log records it.
    if (host.empty()) {
        WriteLog("GetWsParam: no está configurado el servicio de parámetros, Tipo=" + t);
        return termina(kSinValorWs, "no está configurada la dirección del servicio de parámetros");
    }
    const std::string servicio = host + kRutaServicio;
    const std::string resp = SoapRequest(servicio, std::string(kEspacioServicio) + kMetodo,
                                         BuildWsParamReq(kMetodo, t, ano, mes));
    // The client answers a failure with a text starting with "Error". An empty answer does not
    // match here and fails below for lack of a Valor element.
    if (resp.compare(0, 5, "Error") == 0) {
        WriteLog("Error al conectarse a " + servicio + ", Tipo=" + t + ", Año=" + std::to_string(ano) +
                 ", Mes=" + std::to_string(mes) + ", Resp=" + resp);
        AvisoLectura(servicio + "\r\nFalló la conexión al servidor.", vbExclamation);
        // The client library's own text stays in the log line above.
        return termina(kSinValorWs, "falló la conexión con el servicio de parámetros (" + servicio + ")");
    }
    // Only the first Valor element counts, and 7 is the length of "<Valor>". For
    // "<Valor>38000</Valor>" at position 0, the text runs from position 7 for 5 characters.
    const auto ini = resp.find("<Valor>");
    const auto fin = resp.find("</Valor>");
    std::string texto;
    if (ini != std::string::npos && fin != std::string::npos && fin >= ini + 7) texto = resp.substr(ini + 7, fin - ini - 7);
    double v = 0;
    // Non-positive values are refused, so a real value can never be mistaken for -7777.
    if (ini == std::string::npos || fin == std::string::npos || !NumeroCelda(texto, v) || v <= 0) {
        WriteLog("GetWsParam: respuesta sin valor de " + servicio + ", Tipo=" + t + ", Año=" + std::to_string(ano) +
                 ", Mes=" + std::to_string(mes));
        AvisoLectura("Servicio no disponible por el momento, intente más tarde.", vbExclamation);
        return termina(kSinValorWs, "el servicio de parámetros no entregó el valor");
    }
    // Only UF and UTM are range-checked; any other type passes with any positive value.
    const std::string rango = t == "UF" ? RevisaValorMensual(v, referencia, kMinUFWeb, kMaxUFWeb)
                                        : (t == "UTM" ? RevisaValorMensual(v, referencia, kMinUTMWeb, kMaxUTMWeb)
                                                      : std::string());
    if (!rango.empty()) {
        WriteLog("GetWsParam: valor descartado, Tipo=" + t + ", Año=" + std::to_string(ano) + ", Mes=" +
                 std::to_string(mes) + ", " + rango);
        // A refused value is logged and reported in estado, but no message is shown.
        return termina(kSinValorWs, rango);
    }
    return termina(v, std::string());
}

}  // namespace qsr
