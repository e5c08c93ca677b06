// A figure typed wrong in the legal-table grids (the month's UF, UTM and
// factor, the AFP rates) is refused with "El valor ingresado no es un
// número válido.": the stored value stays and the row is not marked, where
// it used to be taken as 0.  Each text holds only keys the cell lets through.
#include "params/TablasFixture.h"
#include "support/qtmain/CifraMalEscrita.h"
#include "ui/params/FrmComiAFP.h"
#include "ui/params/FrmValMens.h"

namespace qsr::test {
namespace {

using CifraParametrosTest = TablasTest;

struct Caso {
    void (*comprueba)(const Caso&);
    int32_t fila, col;
    const char* escrito;
    double valor;
    int32_t colEstado;
};

template <class F>
void EnVentana(const Caso& c) {
    F f;
    CompruebaCifraRechazada(f, c.fila, c.col, c.escrito, c.valor, c.colEstado);
}

TEST_F(CifraParametrosTest, UnaCifraMalEscritaSeRechazaSinMarcarLaFila) {
    using V = FrmValMens;
    using A = FrmComiAFP;
    // May 2024 of the fixture's tables; Capital is the first AFP.
    const Caso casos[] = {
        {EnVentana<V>, 5, V::kColUF, "37,,5", 37438.91, V::kColEstado},
        {EnVentana<V>, 5, V::kColUTM, "6-5", 65443, V::kColEstado},
        {EnVentana<V>, 5, V::kColFactor, "1,0,0", 1.002, V::kColEstado},
        {EnVentana<A>, 1, A::kColComision, "1,,4", 1.44, A::kColEstado},
        {EnVentana<A>, 1, A::kColSis, "1-5", 1.49, A::kColEstado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("columna " + std::to_string(c.col) + " \"" + c.escrito + "\"");
        c.comprueba(c);
    }
}

}  // namespace
}  // namespace qsr::test
