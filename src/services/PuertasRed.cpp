// The doors to the internet services (see PuertasRed.h).
#include "services/PuertasRed.h"

namespace qsr {

PuertasRedRecord& PuertasRed() {
    static PuertasRedRecord puertas;
    return puertas;
}

}  // namespace qsr
