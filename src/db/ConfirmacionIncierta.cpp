// The outcome of a commit whose answer never came.
#include "db/ConfirmacionIncierta.h"

#include "common/QsrError.h"

namespace qsr {

bool EsConfirmacionIncierta(int32_t numero) { return numero == kDbConfirmacionIncierta; }

bool EsConfirmacionIncierta(const std::exception& e) { return EsConfirmacionIncierta(ErrNumberOf(e)); }

}  // namespace qsr
