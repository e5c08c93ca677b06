// The outcome of a commit whose answer never came.
#include "db/ConfirmacionIncierta.h"

#include "common/QsrError.h"

namespace qsr {

bool EsConfirmacionIncierta(int32_t numero) { return numero == kDbConfirmacionIncierta; }

bool EsConfirmacionIncierta(const std::exception& e) { return EsConfirmacionIncierta(ErrNumberOf(e)); }

std::string MensajeFallaGrabacion(const std::exception& e, const std::string& propio) {
    return EsConfirmacionIncierta(e) ? std::string(e.what()) : propio;
}

std::string MensajeFallaGrabacion(const std::string& noGrabado, const std::string& causa) {
    return causa.empty() ? noGrabado : noGrabado + "\r\n\r\n" + causa;
}

}  // namespace qsr
