// Telling the clerk what a rule found (see AvisosVentana.h).
#include "ui/monthly/AvisosVentana.h"

namespace qsr {

void MuestraAvisos(const std::vector<Aviso>& avisos) {
    for (const Aviso& a : avisos) Informa(a);
}

bool AceptaChequeo(const ChequeoTope& c) {
    MuestraAvisos(c.avisos);
    switch (c.accion) {
        case ChequeoTope::Accion::Rechaza:
            Informa({TipoAviso::Advertencia, c.texto});
            return false;
        case ChequeoTope::Accion::Pregunta:
            return Confirma(c.texto);
        default:
            return true;
    }
}

}  // namespace qsr
