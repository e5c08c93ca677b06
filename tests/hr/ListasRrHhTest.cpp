// The human-resources value lists and the yes/no cells of their grids.
#include "hr/ListasRrHh.h"

#include <gtest/gtest.h>

namespace qsr {
namespace {

// Each case checks one list's size, that its slot 0 holds the empty text, one code looked up both
// ways, and that 0, the size itself and -1 all give empty text; for RhTallas, with 7 entries,
// codes run 1..6, so TextoRh(RhTallas, 7) is "".
TEST(ListasRrHh, EntradasYLimites) {
    struct Caso {
        const char* nombre;
        ListaRh lista;
        // The count includes slot 0, so it is one more than the highest code the list knows.
        size_t entradas;  // 0..n
        int32_t codigo;
        const char* texto;
    };
    const Caso casos[] = {
        {"RhTallas", RhTallas, 7, 6, "XXL"},
        {"RhEstCivil", RhEstCivil, 6, 5, "Conviviente Civil"},
        {"RhEstCivil", RhEstCivil, 6, 2, "Casado"},
        {"RhClasesLicencia", RhClasesLicencia, 11, 5, "Clase A-5"},
        {"RhClasesLicencia", RhClasesLicencia, 11, 6, "Clase B"},
        {"RhClasesLicencia", RhClasesLicencia, 11, 10, "Clase F"},
        {"RhTiposAccidente", RhTiposAccidente, 5, 4, "Trayecto"},
        {"RhClasifAccidente", RhClasifAccidente, 3, 2, "STP"},
        {"RhNivelesEstudio", RhNivelesEstudio, 5, 4, "Ed. Técnica"},
        {"RhGruposSangre", RhGruposSangre, 9, 5, "AB (1) +"},
        {"RhGruposSangre", RhGruposSangre, 9, 8, "O (4) -"},
        {"RhFrecuencias", RhFrecuencias, 6, 3, "Regularmente"},
        {"RhTiposCarga", RhTiposCarga, 4, 3, "Maternal"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.lista.size(), c.entradas) << c.nombre;
        EXPECT_EQ(c.lista[0], "") << c.nombre;
        EXPECT_EQ(TextoRh(c.lista, c.codigo), c.texto) << c.nombre;
        // CodigoRh must return the very code TextoRh was given, so no text may appear twice in a
        // list.
        EXPECT_EQ(CodigoRh(c.lista, c.texto), c.codigo) << c.nombre;
        // 0 and codes the list does not know show nothing.
        EXPECT_EQ(TextoRh(c.lista, 0), "") << c.nombre;
        // The size is one past the last code, the first out-of-range value on the high side.
        EXPECT_EQ(TextoRh(c.lista, static_cast<int32_t>(c.entradas)), "") << c.nombre;
        EXPECT_EQ(TextoRh(c.lista, -1), "") << c.nombre;
    }
    // Comparing data() pointers checks that both names share one storage, not just equal contents.
    EXPECT_EQ(RhEstCivil.data(), EstadosCiviles.data());  // one list for employees and HR
}

// ItemsRh turns slot 0 into a single blank " " item with dato 0, and each other entry keeps its
// index as dato, so the item count equals the list size.
TEST(ListasRrHh, ItemsConBlancoPrimero) {
    const ItemsLista tallas = ItemsRh(RhTallas);
    ASSERT_EQ(tallas.items.size(), 7u);
    EXPECT_EQ(tallas.items[0].texto, " ");
    EXPECT_EQ(tallas.items[0].dato, 0);
    EXPECT_EQ(tallas.items[1].texto, "XS");
    EXPECT_EQ(tallas.items[1].dato, 1);
    EXPECT_EQ(tallas.items[6].texto, "XXL");
    EXPECT_EQ(tallas.items[6].dato, 6);
    const ItemsLista clases = ItemsRh(RhClasesLicencia);
    ASSERT_EQ(clases.items.size(), 11u);
    // The last licence class sits at index 10, the list's highest code.
    EXPECT_EQ(clases.items[10].texto, "Clase F");
}

TEST(ListasRrHh, CeldasSiNo) {
    // Three toggles bring "Si" back; a blank stores 0, anything else 2.
    std::string t = "Si";
    // Starting from "Si", three toggles give "No", then the blank, then "Si" again.
    const char* ciclo[] = {"No", " ", "Si"};
    for (const char* esperado : ciclo) {
        t = CicloSiNoRh(t);
        EXPECT_EQ(t, esperado);
    }
    // An empty cell toggles as the blank does, to "Si"; a text outside the cycle comes back
    // unchanged.
    EXPECT_EQ(CicloSiNoRh(""), "Si");
    EXPECT_EQ(CicloSiNoRh("Quizás"), "Quizás");
    struct Caso {
        const char* texto;
        int32_t flag;
    };
    // FlagSiNoRh maps "Si" to 1; "No", the blank and the empty text to 0; any other text to 2.
    const Caso casos[] = {{"Si", 1}, {"No", 0}, {" ", 0}, {"", 0}, {"x", 2}};
    for (const Caso& c : casos) EXPECT_EQ(FlagSiNoRh(c.texto), c.flag) << c.texto;
    // SiNoRh goes the other way and shows 2 as the blank, so a stored 2 reads back as a blank
    // cell.
    EXPECT_EQ(SiNoRh(0), "No");
    EXPECT_EQ(SiNoRh(1), "Si");
    EXPECT_EQ(SiNoRh(2), " ");
}

// TextoNuevoEnLista trims the typed text and compares it with the list regardless of case; a match
// gives "" and sets hallado, otherwise it returns the trimmed text and clears hallado.
TEST(ListasRrHh, TextoNuevoEnListaSinMayusculasNiBlancos) {
    // hallado starts true, so the later false proves the call writes it.
    bool hallado = true;
    EXPECT_EQ(TextoNuevoEnLista({"TEMUCO", "Osorno"}, "  Temuco  ", hallado), "");
    EXPECT_TRUE(hallado);
    EXPECT_EQ(TextoNuevoEnLista({"Osorno"}, "  Temuco  ", hallado), "Temuco");
    EXPECT_FALSE(hallado);
    // Blanks only: an empty item, unless the list has one.
    EXPECT_EQ(TextoNuevoEnLista({"Osorno"}, "   ", hallado), "");
    EXPECT_FALSE(hallado);
    // The empty item in the list matches the all-blank text once trimmed, so hallado turns true.
    TextoNuevoEnLista({"Osorno", ""}, "   ", hallado);
    EXPECT_TRUE(hallado);
}

}  // namespace
}  // namespace qsr
