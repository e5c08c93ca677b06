// What a save that did not end well tells the clerk (see FallaGrabacion.h).
#include "payroll/FallaGrabacion.h"

#include "payroll/FilasCargadas.h"

namespace qsr {

std::string MensajeFallaGrabacion(const std::exception& e, const std::string& propio) {
    return EsConfirmacionIncierta(e) ? std::string(e.what()) : propio;
}

std::string MensajeFallaGrabacion(const std::string& noGrabado, const std::string& causa) {
    return causa.empty() ? noGrabado : noGrabado + "\r\n\r\n" + causa;
}

std::optional<std::string> CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e) {
    if (dynamic_cast<const FilaCambiada*>(&e) || EsConfirmacionIncierta(e)) return std::nullopt;
    return avisa.Frase(e);
}

}  // namespace qsr
