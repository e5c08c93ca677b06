// Column layout from one table: widths, alignments and the headings of one
// or two title rows; what the table leaves out stays as it was, and the
// columns beyond it are hidden.
#include <gtest/gtest.h>

#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"

using namespace qsr;

namespace {

TEST(GridColumnasTest, DisponeLoListadoYOcultaElResto) {
    GridModel g;
    g.SetCols(5);
    g.SetRows(3);
    g.SetFixedRows(2);
    for (int32_t c = 0; c < 5; ++c) {
        g.SetColWidth(c, 999);
        g.SetColAlignment(c, kAlignCenterCenter);
        g.SetTextMatrix(0, c, "antes");
        g.SetTextMatrix(1, c, "antes");
    }
    DisponeColumnas(g, {{1500, kAlignLeftCenter, "Nombre", "Empleado"},
                        {800, kAlignRightCenter, "Monto"},
                        {0, -1, ""}});
    EXPECT_EQ(g.Cols(), 5);
    const int32_t anchos[] = {1500, 800, 0, 0, 0};
    for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(g.ColWidth(c), anchos[c]) << c;
    EXPECT_EQ(g.ColAlignment(0), kAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(1), kAlignRightCenter);
    EXPECT_EQ(g.ColAlignment(2), kAlignCenterCenter);  // -1 leaves it
    EXPECT_EQ(g.ColAlignment(4), kAlignCenterCenter);  // hidden, not realigned
    EXPECT_EQ(g.TextMatrix(0, 0), "Nombre");
    EXPECT_EQ(g.TextMatrix(1, 0), "Empleado");
    EXPECT_EQ(g.TextMatrix(0, 1), "Monto");
    EXPECT_EQ(g.TextMatrix(1, 1), "antes");  // no second heading given
    EXPECT_EQ(g.TextMatrix(0, 2), "");
    EXPECT_EQ(g.TextMatrix(0, 3), "antes");

    // One title row: a second heading does not reach the first data row.
    GridModel h;
    h.SetCols(2);
    h.SetRows(2);
    h.SetFixedRows(1);
    DisponeColumnas(h, {{100, -1, "A", "B"}});
    EXPECT_EQ(h.TextMatrix(1, 0), "");
    AnchosColumnas(h, {300, 400});
    EXPECT_EQ(h.ColWidth(0), 300);
    EXPECT_EQ(h.ColWidth(1), 400);
    EXPECT_EQ(h.TextMatrix(0, 0), "A");
}

TEST(GridColumnasTest, CifrasYTextos) {
    struct Caso {
        const char* texto;
        bool cifra;
    } casos[] = {
        {"1.234.567.890.123", true}, {"6.479.300,00", true}, {"-12,5", true}, {"3,5%", true},
        {"$ 1.000", true},           {"11.111.111-1", true}, {"05/03/2024", true}, {"(1.500)", true},
        {",", false},                {"", false},            {"Pérez Soto", false}, {"12 UF", false},
        {"Sueldo Base", false},      {"-", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(EsCifra(c.texto), c.cifra) << c.texto;
}

// Each character measures 100 twips (150 in bold): widths worked by hand are
// the text's characters plus the 90 twips the grid keeps beside a text.
TEST(GridColumnasTest, LasCifrasYLosTitulosCabenEnSuColumna) {
    const MideTexto mide = [](const std::string& t, bool negrita) {
        return static_cast<int32_t>(t.size()) * (negrita ? 150 : 100);
    };
    GridModel g;
    g.SetCols(6);
    g.SetRows(5);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const char* titulos[] = {"Nombre", "Total Haberes Imponibles", "Horas", "Monto", "Oculta", "Días\nTrab."};
    const int32_t antes[] = {1000, 1200, 300, 3000, 0, 300};
    for (int32_t c = 0; c < 6; ++c) {
        g.SetTextMatrix(0, c, titulos[c]);
        g.SetColWidth(c, antes[c]);
    }
    const char* filas[][6] = {
        {"Muñoz Valenzuela, María José", "1.234.567.890.123", "", "1.000", "99.999.999", "30"},
        {"Soto, Ana", "500.000", "", "", "", "15"},
        {"Díaz, Luis", "", "12,50", "2.000", "", ""},
    };
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 6; ++c) g.SetTextMatrix(r + 1, c, filas[r][c]);
    // A hidden row is not measured.
    g.SetTextMatrix(4, 3, "123.456.789.012.345.678");
    g.SetRowHeight(4, 0);

    // A grid typed into keeps its columns of texts as they are.
    g.SetAnchaTextos(false);
    EXPECT_TRUE(AjustaAnchosATextos(g, mide));
    // Names are text: the column only takes its heading (6 chars, 690),
    // narrower than it already is.
    EXPECT_EQ(g.ColWidth(0), 1000);
    // 17 chars of the amount (1790) under a 24-char heading (2490).
    EXPECT_EQ(g.ColWidth(1), 2490);
    // "12,50" is 5 chars (590); the heading "Horas" too.
    EXPECT_EQ(g.ColWidth(2), 590);
    // Wide enough already: never narrowed.
    EXPECT_EQ(g.ColWidth(3), 3000);
    // A hidden column stays hidden.
    EXPECT_EQ(g.ColWidth(4), 0);
    // A heading of two lines takes its widest line ("Trab." 5 chars: 590).
    EXPECT_EQ(g.ColWidth(5), 590);
    // Empty cells stay empty: the widening never writes a text.
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(3, 1), "");
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    // A second pass finds nothing to widen.
    EXPECT_FALSE(AjustaAnchosATextos(g, mide));

    // A bold heading measures bold: "Sueldo" is 6 x 150 + 90.
    g.SetTextMatrix(0, 2, "Sueldo");
    g.SetRow(0);
    g.SetCol(2);
    g.SetCellFontBold(true);
    EXPECT_TRUE(AjustaAnchosATextos(g, mide));
    EXPECT_EQ(g.ColWidth(2), 990);
}

// A listing widens a column of texts to its longest text, up to twice the
// width it was laid out with, measured again from that width after each
// load; the figures and headings as ever.  Each character measures 100
// twips, the grid keeps 90 beside a text (bytes are counted: "ó" is two).
TEST(GridColumnasTest, UnaColumnaDeTextosTomaSuTextoMasLargoHastaElDobleDeSuAncho) {
    const MideTexto mide = [](const std::string& t, bool) { return static_cast<int32_t>(t.size()) * 100; };
    GridModel g, totales;
    g.SetCols(5);
    g.SetRows(4);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    DisponeColumnas(g, {{2800, kAlignLeftCenter, "", "Nombre"},
                        {1500, kAlignLeftCenter, "", "Cargo"},
                        {1200, kAlignRightCenter, "Saldo", ""},
                        {1000, kAlignLeftCenter, "", "Obs."},
                        {0, kAlignLeftCenter, "", "Oculta"}});
    GridCopyLayout(g, totales, true);
    const char* filas[][5] = {
        {"Soto, Ana", "Jefa de Finanzas", "-2.147.483.648", "Muy larga, mucho más que el doble", "Texto oculto"},
        {"Díaz, Luis", "Junior", "2.147.483.647", "", ""},
    };
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 5; ++c) g.SetTextMatrix(r + 2, c, filas[r][c]);
    totales.SetTextMatrix(0, 0, "Totales de la empresa en el periodo");
    totales.SetTextMatrix(0, 2, "-12.000.000.000");

    EXPECT_TRUE(AjustaAnchosATextos(g, mide));
    // The names (11 bytes, 1190) fit already; the totals' label is measured
    // with its list: 35 chars, 3590, within twice 2800.
    EXPECT_EQ(g.ColWidth(0), 3590);
    // "Jefa de Finanzas": 16 chars, 1690, within 3000.
    EXPECT_EQ(g.ColWidth(1), 1690);
    // The balances are figures: the total's 15 chars (1590) whole, uncapped.
    EXPECT_EQ(g.ColWidth(2), 1590);
    EXPECT_EQ(totales.ColWidth(2), 1590);
    // 33 chars (3390) stay cut at twice 1000.
    EXPECT_EQ(g.ColWidth(3), 2000);
    EXPECT_EQ(totales.ColWidth(3), 2000);
    // A hidden column stays hidden.
    EXPECT_EQ(g.ColWidth(4), 0);
    // What the column was laid out with is kept for the next load.
    EXPECT_EQ(g.ColWidthDispuesto(1), 1500);
    EXPECT_EQ(g.ColWidthDispuesto(3), 1000);

    // The next load, with a longer title: still capped at twice 1500, not
    // twice the width it grew to.
    g.SetTextMatrix(2, 1, "Jefa de Administración y Finanzas");  // 34 bytes: 3490
    EXPECT_TRUE(AjustaAnchosATextos(g, mide));
    EXPECT_EQ(g.ColWidth(1), 3000);
    g.SetTextMatrix(3, 1, "Jefa de Administración, Finanzas y Personal");
    EXPECT_FALSE(AjustaAnchosATextos(g, mide));
    EXPECT_EQ(g.ColWidth(1), 3000);
    // Laid out again, the column starts from its own width.
    AnchosColumnas(g, {2800, 1000});
    EXPECT_EQ(g.ColWidthDispuesto(1), 1000);
    EXPECT_TRUE(AjustaAnchosATextos(g, mide));
    EXPECT_EQ(g.ColWidth(1), 2000);
    // The texts are never touched.
    EXPECT_EQ(g.TextMatrix(3, 3), "");
}

TEST(GridColumnasTest, LosTotalesSeMidenConSuListaYTomanSusAnchos) {
    const MideTexto mide = [](const std::string& t, bool) { return static_cast<int32_t>(t.size()) * 100; };
    GridModel lista, totales;
    lista.SetCols(3);
    lista.SetRows(3);
    lista.SetFixedCols(0);
    lista.SetTextMatrix(0, 0, "Nombre");
    lista.SetTextMatrix(0, 1, "Líquido");
    lista.SetTextMatrix(1, 0, "Soto, Ana");
    lista.SetTextMatrix(1, 1, "900.000");
    lista.SetTextMatrix(2, 1, "1.100.000");
    for (int32_t c = 0; c < 3; ++c) lista.SetColWidth(c, 600);
    GridCopyLayout(lista, totales, true);
    EXPECT_EQ(totales.Guia(), &lista);
    totales.SetTextMatrix(0, 0, "TOTAL");
    totales.SetTextMatrix(0, 1, "2.000.000.000");
    EXPECT_TRUE(AjustaAnchosATextos(lista, mide));
    // The total (13 chars, 1390) is wider than every row and the heading.
    EXPECT_EQ(lista.ColWidth(1), 1390);
    EXPECT_EQ(totales.ColWidth(1), 1390);
    // The names column takes its longest name ("Soto, Ana", 990, within
    // twice 600), the totals the same.
    EXPECT_EQ(lista.ColWidth(0), 990);
    EXPECT_EQ(totales.ColWidth(0), 990);
    EXPECT_EQ(totales.ColWidth(2), 600);
    {
        // A totals grid that goes away unlinks itself.
        GridModel otra;
        otra.SigueA(&lista);
        EXPECT_EQ(lista.Seguidores().size(), 2u);
    }
    EXPECT_EQ(lista.Seguidores().size(), 1u);
}

}  // namespace
