// The cause of a failed store in the clerk's words, as a message puts it
// after "Causa: " and before its own period.
#include <gtest/gtest.h>

#include "db/DbEngine.h"
#include "db/DbSession.h"

namespace qsr::test {
namespace {

TEST(CausaGuardado, EnPalabrasDelUsuario) {
    const struct {
        int32_t numero;
        const char* texto;
        const char* causa;
    } casos[] = {
        {kDaoDiskFull, "disco lleno\tError 3035", "no hay espacio en el disco"},
        {kDaoDiskIo, "Error de disco o de red.\tError 3043, (Source: SQLite)", "Error de disco o de red"},
        {kDaoDiskIo, "Error de disco o de red. (disk I/O error)\tError 3043, Error de disco o de red. (disk I/O error)",
         "Error de disco o de red"},
        {kDaoDiskIo, "Se perdió la conexión con el servidor de datos (servidor s, puerto 5432). Avise.",
         "Se perdió la conexión con el servidor de datos (servidor s, puerto 5432). Avise"},
        {kDaoLocked, "No se pudo actualizar (bloqueado)", "No se pudo actualizar (bloqueado)"},
        {3022, "", "error 3022"},
    };
    for (const auto& c : casos) EXPECT_EQ(CausaGuardado(c.numero, c.texto), c.causa) << c.texto;
}

}  // namespace
}  // namespace qsr::test
