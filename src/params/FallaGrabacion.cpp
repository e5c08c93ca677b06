// The one box of a parameter save that failed (see FallaGrabacion.h).
#include "params/FallaGrabacion.h"

#include "db/ConfirmacionIncierta.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

std::optional<std::string> CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e) {
    if (dynamic_cast<const FilaCambiada*>(&e) || EsConfirmacionIncierta(e)) return std::nullopt;
    return avisa.Frase(e);
}

}  // namespace qsr
