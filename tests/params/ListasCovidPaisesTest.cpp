// The COVID insurers and the countries in the table of lists: the insurer's
// number code, repeated names whatever their case, the country's letter
// code (upper case, required, unique), an emptied country name, and saves.
#include "EmpresaParamsFixture.h"
#include "params/ListasInstituciones.h"

namespace qsr::test {
namespace {

// Looks up a list's definition by the name of its window.
const DefLista& L(const char* ventana) { return *BuscaLista(ventana); }

// A grid row holds its cells in column order, its stored id (0 until saved) and its state, which
// is 'I' by default; stored rows in these tests pass estado 0.
FilaLista Fila(std::vector<std::string> celdas, int32_t id = 0, char estado = 'I') {
    return FilaLista{std::move(celdas), id, estado};
}

TEST(ListasCovidTest, CodesAndNames) {
    const DefLista& d = L("FrmListaSegsCovid");
    // Row 0 is a stored insurer with Previred code 4; row 1 is the new insurer that every edit
    // goes to.
    std::vector<FilaLista> filas{Fila({"Seguros Uno", "4"}, 1, 0), Fila({"Nueva", ""})};
    struct Caso {
        int32_t col;
        const char* typed;
        bool acepta;
        const char* texto;
        const char* aviso;
    };
    // Column 1 is the Previred code: '007' is kept as 7, 0 is refused with a warning, and an empty
    // code is taken as empty; in column 0, a name matching row 0 only in case is refused.
    for (const Caso& c : {Caso{1, "007", true, "7", ""},
                          Caso{1, "0", false, "", "El código es inválido.\r\nVerifique si es el valor correcto."},
                          Caso{1, "", true, "", ""},
                          Caso{0, "SEGUROS UNO", false, "", "Esta compañia de seguro ya existe."}}) {
        // EditaCeldaLista returns whether the typed text is taken, the text to store and any
        // warnings.
        const EdicionLista r = EditaCeldaLista(d, filas, 1, c.col, c.typed);
        EXPECT_EQ(r.acepta, c.acepta) << c.typed;
        if (c.acepta) EXPECT_EQ(r.texto, c.texto) << c.typed;
        if (*c.aviso) {
            ASSERT_EQ(r.avisos.size(), 1u) << c.typed;
            EXPECT_EQ(r.avisos[0], c.aviso);
        }
    }
    // Once row 1 is given row 0's code, the check before a save ends with a warning that stops the
    // save and names the column.
    filas[1].celdas[1] = "4";
    const std::vector<AvisoLista> a = ChequeaLista(d, filas);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a.back().detiene);
    EXPECT_EQ(a.back().texto, "Dato repetido '4' en Cód. Previred. Si no lo usa puede dejarlo en blanco.");
}

TEST(ListasPaisesTest, LetterCodesAndNames) {
    const DefLista& d = L("FrmListaPaises");
    // Chile is stored with directorate code 0; Perú is new, with its other cells still empty.
    std::vector<FilaLista> filas{Fila({"Chile", "CL", "Chilena", "0"}, 1, 0), Fila({"Perú", "", "", ""})};
    // Letter codes are upper-cased, so 'pe' is stored as 'PE' and 'cl' clashes with Chile's CL.
    EdicionLista r = EditaCeldaLista(d, filas, 1, 1, "pe");
    EXPECT_TRUE(r.acepta);
    EXPECT_EQ(r.texto, "PE");
    r = EditaCeldaLista(d, filas, 1, 1, "cl");
    EXPECT_FALSE(r.acepta);
    EXPECT_EQ(r.avisos.at(0), "Este código ya existe.");
    r = EditaCeldaLista(d, filas, 1, 1, "");
    EXPECT_FALSE(r.acepta);
    EXPECT_EQ(r.avisos.at(0), "Falta el código del país 'Perú'.");
    // A name made only of spaces counts as missing.
    r = EditaCeldaLista(d, filas, 1, 0, " ");
    EXPECT_FALSE(r.acepta);
    EXPECT_EQ(r.avisos.at(0), "Falta el nombre del país.");
    // Column 2, the nationality, is also checked against the country names, so 'chile' matches
    // Chile.
    r = EditaCeldaLista(d, filas, 1, 2, "chile");
    EXPECT_FALSE(r.acepta);
    EXPECT_EQ(r.avisos.at(0), "Este país ya existe.");
    // A new country whose code was never typed is stopped before the save.
    const std::vector<AvisoLista> a = ChequeaLista(d, filas);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().texto, "Falta el código del país 'Perú'.");
    // The warning also carries the index of Perú's row.
    EXPECT_EQ(a.back().fila, 1);
    // A directorate code of 0 on a stored country does not stop the save.
    filas[1].celdas[1] = "PE";
    EXPECT_TRUE(ChequeaLista(d, filas).empty());
}

class ListasCovidPaisesGrabaTest : public EmpresaParamsTest {};

// The insurer's code is stored as the number 77, and the country's 'zz' is stored upper-cased as
// ZZ, along with its nationality and directorate code.
TEST_F(ListasCovidPaisesGrabaTest, InsurerAndCountrySaved) {
    std::vector<FilaLista> cias{Fila({"Seguros Prueba", "77"})};
    ASSERT_TRUE(GrabaLista(DbSession.Db, L("FrmListaSegsCovid"), cias));
    EXPECT_EQ(Int("SELECT Count(*) FROM CiasCovid WHERE CiaCovid='Seguros Prueba' AND CodPrevired=77"), 1);
    std::vector<FilaLista> paises{Fila({"Narnia", "zz", "Narniana", "901"})};
    ASSERT_TRUE(GrabaLista(DbSession.Db, L("FrmListaPaises"), paises));
    EXPECT_EQ(Int("SELECT Count(*) FROM Paises WHERE Pais='Narnia' AND CodPais='ZZ' AND Nacionalidad='Narniana' "
                  "AND CodDT=901"),
              1);
}

}  // namespace
}  // namespace qsr::test
