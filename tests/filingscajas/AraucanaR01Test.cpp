// The Caja La Araucana record layout: field widths and types, the laying
// out of one value and of a whole record, and the amounts too wide for
// their field.
#include <gtest/gtest.h>

#include <string>

#include "filings/cajas/AraucanaR01.h"
#include "filings/cajas/CajasComun.h"

namespace qsr::test {
namespace {

TEST(AraucanaR01, RegistroVacioTiene657Caracteres) {
    AraucanaR01Record r{};
    FmtRegR01(r);
    const std::string linea = JoinR01(r);
    ASSERT_EQ(linea.size(), 657u);
    // Columns 1-2 field 1 ("n"), 3-105 fields 2 to 12 ("c"), 106-113 fields
    // 13 to 16 ("n"), 114-147 fields 17 to 20 ("c"), 148-195 fields 21 to 26.
    EXPECT_EQ(linea.substr(0, 2), "00");
    EXPECT_EQ(linea.substr(2, 103), std::string(103, ' '));
    EXPECT_EQ(linea.substr(105, 8), "00000000");
    EXPECT_EQ(linea.substr(113, 34), std::string(34, ' '));
    EXPECT_EQ(linea.substr(147, 48), std::string(48, '0'));
    // 196-200 field 27 ("c", 5); the line ends with field 74 ("n", 8) after
    // the affiliate's 74 blanks (fields 70 to 73).
    EXPECT_EQ(linea.substr(195, 5), "     ");
    EXPECT_EQ(linea.substr(575, 74), std::string(74, ' '));
    EXPECT_EQ(linea.substr(649), "00000000");
}

TEST(AraucanaR01, LaTablaSumaSusColumnas) {
    int n = 0, c = 0, anchoN = 0, anchoC = 0;
    for (int i = 1; i <= kAraucanaCampos; ++i) {
        const CampoR01& f = CamposR01()[static_cast<size_t>(i)];
        if (f.tipo == 'n') {
            ++n;
            anchoN += f.ancho;
        } else {
            ++c;
            anchoC += f.ancho;
        }
    }
    EXPECT_EQ(n, 44);
    EXPECT_EQ(c, 30);
    EXPECT_EQ(anchoN, 322);
    EXPECT_EQ(anchoC, 335);
}

TEST(AraucanaR01, PadField) {
    struct Caso {
        const char* valor;
        const char* tipo;
        int ancho;
        const char* esperado;
    };
    const Caso casos[] = {
        {"3", "n", 2, "03"},
        {"111111111", "c", 10, "111111111 "},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI", "c", 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
        {"-500", "n", 8, "0000-500"},
        {"12,5", "n", 8, "000012,5"},
        {"123456789", "n", 8, "23456789"},
        {"", "n", 8, "00000000"},
        {"", "c", 4, "    "},
        {"CASMAT", "c", 6, "CASMAT"},
        {"00600000", "n", 8, "00600000"},
        // Characters, not bytes: "Ñ" is one.
        {"ÑUÑOA", "c", 6, "ÑUÑOA "},
        {"MUÑOZ ROJAS", "c", 5, "MUÑOZ"},
        // Another type leaves the value as it is.
        {"abc", "C", 6, "abc"},
        {"12", "N", 6, "12"},
        {"12", "x", 6, "12"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PadField(c.valor, c.tipo, c.ancho), c.esperado) << c.valor << " " << c.tipo << c.ancho;
}

TEST(AraucanaR01, MontoMasAnchoQueSuCampo) {
    AraucanaR01Record r{};
    r[21] = "123456789";   // n 8
    r[22] = "12345678";    // fits exactly
    r[2] = "12345678901";  // "c": cut like a name, not an amount
    r[74] = "-1234567";    // eight characters: fits
    r[13] = "100";         // n 2
    const std::vector<int> excedidos = CamposR01Excedidos(r);
    EXPECT_EQ(excedidos, (std::vector<int>{13, 21}));
}

TEST(CajasComun, LeftOrBlank) {
    EXPECT_EQ(LeftOrBlank("", 20), " ");
    EXPECT_EQ(LeftOrBlank("ABCDEF", 4), "ABCD");
    EXPECT_EQ(LeftOrBlank("AB", 20), "AB");
    EXPECT_EQ(LeftOrBlank("ÁÉÍÓÚ", 2), "ÁÉ");
}

}  // namespace
}  // namespace qsr::test
