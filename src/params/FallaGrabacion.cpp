// The one box of a parameter save that failed (see FallaGrabacion.h).
#include "params/FallaGrabacion.h"

#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

std::string CausaFallaGrabacion(const GuardadoQueAvisa& avisa, const std::exception& e) {
    if (dynamic_cast<const FilaCambiada*>(&e) || EsConfirmacionIncierta(e)) throw;
    return avisa.Frase(e);
}

std::string MensajeNoGrabado(const std::string& noGrabado, const std::string& causa) {
    return causa.empty() ? noGrabado : noGrabado + "\r\n\r\n" + causa;
}

}  // namespace qsr
