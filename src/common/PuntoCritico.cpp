// Critical points of crash-safe operations (see PuntoCritico.h).
#include "common/PuntoCritico.h"

namespace qsr {

namespace {
OyentePuntoCritico gOyente = nullptr;
}  // namespace

void SetOyentePuntoCritico(OyentePuntoCritico oyente) { gOyente = oyente; }

void PuntoCritico(const char* punto) {
    if (gOyente) gOyente(punto);
}

}  // namespace qsr
