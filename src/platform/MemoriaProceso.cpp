// The C library's keeping of freed memory (see MemoriaProceso.h).
#include "platform/MemoriaProceso.h"

// Any C library header defines __GLIBC__ on the library that has the
// settings; without one first the test below is always false and the
// settings are compiled out.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qsr {

void ConservaMemoriaLiberada() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace qsr
