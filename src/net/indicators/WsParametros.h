// The publisher's parameter web service (SOAP method TraerParamXTipoMesAnio
// of wsparametros): one month's UF or UTM.  Its host is the setting
// WsParametros of LecturaWeb.h; the path /webservice/wsparametros/
// service.asmx is fixed.  The month close and the monthly-values window ask
// it first; the tax authority's pages come second.
#pragma once

#include <cstdint>
#include <string>

#include "net/indicators/LecturaWeb.h"

namespace qsr {

// What GetWsParam answers when it has no value.
inline constexpr double kSinValorWs = -7777;

// The request envelope (SOAP 1.2, one text without line breaks) for the
// method, the type in upper case, the month and the year.
std::string BuildWsParamReq(const std::string& metodo, const std::string& tipo, int32_t ano, int32_t mes);

// The value of the type ("UF", "UTM"; any case) for the month, or -7777
// when the service cannot be reached (warning "<address> / Falló la conexión
// al servidor."), when its answer has no Valor element or an empty or
// non-positive one (warning "Servicio no disponible por el momento, intente
// más tarde."), or when the value is implausible for the type: a UF or UTM
// outside 1.000 to 1.000.000, or more than 10 % away from referencia (the
// month before's value; 0 when unknown).  Without a configured host the
// service is not asked and nothing is shown.  estado, when given, says what
// happened.
double GetWsParam(const std::string& tipo, int32_t ano, int32_t mes, double referencia = 0,
                  EstadoLectura* estado = nullptr);

}  // namespace qsr
