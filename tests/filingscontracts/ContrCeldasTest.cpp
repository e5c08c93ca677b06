// The field table and the checks of typed contract cells: ranges of the
// working-day numbers, dates, times, amounts and company RUTs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "filings/contracts/ContrCampos.h"

namespace qsr::test {
namespace {

// Names and titles are looked up by grid column; a title is the name with its underscores turned
// into spaces, and all 100 names are distinct.
TEST(ContrCamposTest, FieldNamesListsAndEditors) {
    EXPECT_EQ(NombreCampoContr(3), "FECHA_SUSCRPCION");
    EXPECT_EQ(TituloCampoContr(21), "EMPRESA DE SERVICIO TRANSITORIO");
    EXPECT_EQ(TituloCampoContr(3), "FECHA SUSCRPCION");
    EXPECT_EQ(NombreCampoContr(99), "FECHA_FIN_INSTCOLECTIVO");
    std::set<std::string> nombres;
    for (int32_t i = 0; i < kContrCampos; ++i) nombres.insert(NombreCampoContr(i));
    EXPECT_EQ(nombres.size(), 100u);

    // The earnings list has 45 entries and leaves out codes 1 and 6; columns 53 and 68 have lists
    // of 30 and 4 choices, and column 33 has none.
    EXPECT_EQ(ListaHaberesContr().size(), 45u);
    for (const ItemCodigo& i : ListaHaberesContr()) {
        EXPECT_NE(i.codigo, 1);
        EXPECT_NE(i.codigo, 6);
    }
    EXPECT_EQ(ListaPeriodosContr().size(), 10u);
    EXPECT_EQ(ListaColumnaContr(53).size(), 30u);
    EXPECT_EQ(ListaColumnaContr(68).size(), 4u);
    EXPECT_TRUE(ListaColumnaContr(33).empty());

    struct Caso {
        int32_t col;
        EditorContr editor;
        int32_t largo;
    };
    // Each column has one editor and a maximum length, 0 where the editor sets no length. The same
    // long-text editor allows 250 characters in column 18 and 2000 in column 50. A column past the
    // table, 129, gets no editor.
    for (const Caso& c : {Caso{0, EditorContr::Ninguno, 0}, Caso{1, EditorContr::Ninguno, 0},
                          Caso{3, EditorContr::Ninguno, 0}, Caso{56, EditorContr::Ninguno, 0},
                          Caso{2, EditorContr::Comuna, 0}, Caso{31, EditorContr::Comuna, 0},
                          Caso{18, EditorContr::TextoLargo, 250}, Caso{50, EditorContr::TextoLargo, 2000},
                          Caso{21, EditorContr::SiNo, 0}, Caso{96, EditorContr::SiNo, 0},
                          Caso{4, EditorContr::Texto, 15}, Caso{60, EditorContr::Texto, 12},
                          Caso{22, EditorContr::Rut, 12}, Caso{47, EditorContr::Monto, 9},
                          Caso{99, EditorContr::Fecha, 10}, Caso{64, EditorContr::Numero, 3},
                          Caso{82, EditorContr::Hora, 5}, Caso{97, EditorContr::Lista, 0},
                          Caso{36, EditorContr::Lista, 0}, Caso{129, EditorContr::Ninguno, 0}}) {
        EXPECT_EQ(EditorColumnaContr(c.col), c.editor) << c.col;
        EXPECT_EQ(LargoColumnaContr(c.col), c.largo) << c.col;
    }
}

TEST(ContrCeldasTest, TypedValuesAreCheckedAndNormalised) {
    struct Caso {
        int32_t col;
        const char* typed;
        bool ok;
        const char* texto;    // when accepted
        const char* mensaje;  // when refused
    };
    // The working-day numbers keep their own ranges: column 62 goes up to 180, 64 up to 26 and 65
    // from 30 to 240; column 66 accepts 240 and column 67 refuses 241. Times and dates are padded
    // to two digits, "18" reads as 18:00, and an impossible or empty date or time is refused.
    // Amounts drop the decimals after the comma without rounding and read 0 when empty. RUTs lose
    // their dots, and a wrong check digit repeats the typed text in the message; plain texts are
    // trimmed.
    const Caso casos[] = {
        {62, "45", true, "45", ""},
        {62, "180", true, "180", ""},
        {62, "181", false, "", "Valor inválido."},
        {64, "26", true, "26", ""},
        {64, "27", false, "", "Valor inválido."},
        {65, "29", false, "", "Valor inválido."},
        {65, "30", true, "30", ""},
        {65, "240", true, "240", ""},
        {65, "241", false, "", "Valor inválido."},
        {65, "", false, "", "Valor inválido."},  // an emptied meal break reads 0
        {66, "240", true, "240", ""},
        {67, "241", false, "", "Valor inválido."},
        {69, "8:30", true, "08:30", ""},
        {69, "18", true, "18:00", ""},
        {70, "", false, "", "Hora inválida."},
        {61, "5/3/2025", true, "05/03/2025", ""},
        {98, "", false, "", "Fecha inválida."},
        {99, "31/02/2025", false, "", "Fecha inválida."},
        {33, "1234,9", true, "1234", ""},
        {35, "", true, "0", ""},
        {20, "12.345.678-5", true, "12345678-5", ""},
        {22, "12345678-6", false, "", "Rut inválido [12345678-6]."},
        {20, "  ", false, "", ""},  // an erased RUT is refused silently
        {4, "  AB-123  ", true, "AB-123", ""},
        {25, "123456789", true, "12345678", ""},  // the stored width
    };
    for (const Caso& c : casos) {
        const CeldaContr r = ValidaCeldaContr(c.col, c.typed);
        EXPECT_EQ(r.ok, c.ok) << c.col << " [" << c.typed << "]";
        if (c.ok) EXPECT_EQ(r.texto, c.texto) << c.col << " [" << c.typed << "]";
        else EXPECT_EQ(r.mensaje, c.mensaje) << c.col << " [" << c.typed << "]";
    }
}

// Leading spaces and the accent are ignored; empty reads as no, and anything that is neither yes
// nor no gives 2.
TEST(ContrCeldasTest, YesNoCellsForTheFile) {
    EXPECT_EQ(SiNoContr("Si"), 1);
    EXPECT_EQ(SiNoContr(" sí"), 1);
    EXPECT_EQ(SiNoContr("No"), 0);
    EXPECT_EQ(SiNoContr(""), 0);
    EXPECT_EQ(SiNoContr("Xyz"), 2);
    EXPECT_EQ(SiNoContr("?"), 2);
}

}  // namespace
}  // namespace qsr::test
