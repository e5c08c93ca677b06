// Every measurement program starts with the C library's keeping of freed
// memory set as the program sets it (platform/MemoriaProceso.h), whatever
// its main: what is measured is the program's work.
#include "platform/MemoriaProceso.h"

namespace {
[[maybe_unused]] const bool kConservada = (qsr::ConservaMemoriaLiberada(), true);
}  // namespace
