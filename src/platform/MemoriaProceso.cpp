// The C library's keeping of freed memory (see MemoriaProceso.h).
#include "platform/MemoriaProceso.h"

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
