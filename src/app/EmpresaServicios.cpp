// The process-wide outside services of the company operations.
#include "app/EmpresaServicios.h"

namespace qsr {

ServiciosEmpresaRecord& ServiciosEmpresa() {
    static ServiciosEmpresaRecord servicios;
    return servicios;
}

}  // namespace qsr
