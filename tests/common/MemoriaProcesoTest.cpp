// The C library keeps the memory a large piece of work frees, so that the
// next run does not fault in and zero every page again.  ctest runs each
// test in a process of its own, started through the tests' main, which sets
// the keeping as the program's main does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qsr {
namespace {

#ifdef __GLIBC__
TEST(MemoriaProceso, UnBloqueDeVariosMbLiberadoVuelveDelMontonSinMapeoNuevo) {
    constexpr size_t kBloque = 6 * 1024 * 1024;
    const struct mallinfo2 antes = mallinfo2();
    void* p = std::malloc(kBloque);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, kBloque);
    const struct mallinfo2 tomado = mallinfo2();
    // Under the library's own threshold (128 KB until it has seen a large
    // block freed) this block would be a mapping of its own.
    EXPECT_EQ(tomado.hblks, antes.hblks) << "el bloque se tomó de un mapeo nuevo";
    std::free(p);
    const struct mallinfo2 liberado = mallinfo2();
    EXPECT_GE(liberado.arena, tomado.arena) << "la memoria liberada se devolvió al sistema";
    void* q = std::malloc(kBloque);
    ASSERT_NE(q, nullptr);
    const struct mallinfo2 otraVez = mallinfo2();
    EXPECT_EQ(otraVez.hblks, antes.hblks);
    EXPECT_EQ(otraVez.arena, liberado.arena) << "el bloque no se tomó de lo ya guardado";
    std::free(q);
}
#endif

}  // namespace
}  // namespace qsr
