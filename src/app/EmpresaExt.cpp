// The process-wide company record of the other programs' readers.
#include "app/EmpresaExt.h"

namespace qsr {

EmpresaExtRecord& EmpresaExt() {
    static EmpresaExtRecord record;
    return record;
}

}  // namespace qsr
