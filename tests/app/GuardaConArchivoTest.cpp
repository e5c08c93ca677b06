// The cause of a failed store in the clerk's words.
#include <gtest/gtest.h>

#include "app/GuardaConArchivo.h"
#include "db/DbEngine.h"

namespace qsr::test {
namespace {

TEST(GuardaConArchivo, LaCausaDeUnGuardadoFallido) {
    EXPECT_EQ(CausaGuardado(kDaoDiskFull, "disco lleno\tError 3035"), "no hay espacio en el disco");
    EXPECT_EQ(CausaGuardado(3043, "Error de disco o de red.\tError 3043, (Source: SQLite)"), "Error de disco o de red.");
}

}  // namespace
}  // namespace qsr::test
