// The column table of the book: its items, the titles the file header
// shows, the grid's title and code rows, the switch "Códigos Malos" and the
// lookup of a code's column.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "filings/lre/LreColumnas.h"
#include "grid/GridModel.h"

namespace qsr {
namespace {

LreColumnas Tabla() {
    LreColumnas cols;
    FillLreCols(cols);
    return cols;
}

TEST(LreColumnasTest, TheTableHoldsTheBooksItemsInOrder) {
    const LreColumnas cols = Tabla();
    std::set<int32_t> codigos;
    for (const LreCol& c : cols) {
        EXPECT_FALSE(c.titulo.empty());
        EXPECT_GE(c.codigo, 1101);
        EXPECT_LE(c.codigo, 5565);
        codigos.insert(c.codigo);
    }
    EXPECT_EQ(codigos.size(), 147u) << "every item has a code of its own";

    const struct {
        int32_t col;
        int32_t codigo;
        const char* titulo;
    } casos[] = {
        {0, 1101, "Rut trabajador"},
        {6, 1170, "Tipo impuesto a la renta"},
        {16, 1152, "Org. administrador ley 16.744 {Mutual}"},
        {20, 1114, "Tramo asignación familiar"},
        {21, 1171, "Rut org sindical 1"},
        {30, 1180, "Rut org sindical 10"},
        {39, 1132, "Tasa indemnización a todo evento"},
        {40, 2101, "Sueldo"},
        {52, 2113, "Bonos u otras remun. variables mensuales o superiores a un mes"},
        {64, 2161, "Sueldo empresarial "},
        {74, 2311, "Asignación familiar legal"},
        {75, 2306, "Gastos por causa del trabajo {Art 41 CdT} y gastos de representación (Art. 42 Nº1 LIR)"},
        {88, 2418, "Indemnizaciones contractuales tributables"},
        {89, 3141, "Cotización obligatoria previsional (AFP o IPS)"},
        {104, 3166, "Retención préstamo clase media 2020 (Ley 21.252) "},
        {105, 3167, "Rebaja zona extrema DL 889 "},
        {106, 3171, "Cuota sindical 1"},
        {115, 3180, "Cuota sindical 10"},
        {116, 3110, "Crédito social CCAF"},
        {119, 3183, "Otros descuentos autorizados y solicitados por el trabajador"},
        {122, 3185, "Otros descuentos {Art 58}"},
        {127, 4152, "Aporte empleador seguro accidentes del trabajo y Ley SANNA {Ley 16.744)"},
        {131, 4157, "APVC - Aporte Empleador"},
        {132, 5201, "Total haberes"},
        {146, 5565, "Total indemnizaciones no tributables"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(cols[static_cast<size_t>(c.col)].codigo, c.codigo) << c.col;
        EXPECT_EQ(cols[static_cast<size_t>(c.col)].titulo, c.titulo) << c.col;
    }
}

TEST(LreColumnasTest, HeaderTitles) {
    const std::pair<const char*, const char*> casos[] = {
        {"Gastos por causa del trabajo {Art 41 CdT} y gastos de representación (Art. 42 Nº1 LIR)",
         "Gastos por causa del trabajo"},
        {"Cotización obligatoria previsional (AFP o IPS)", "Cotización obligatoria previsional (AFP o IPS)"},
        {"Org. administrador ley 16.744 {Mutual}", "Org. administrador ley 16.744"},
        {"Aporte empleador seguro accidentes del trabajo y Ley SANNA {Ley 16.744)",
         "Aporte empleador seguro accidentes del trabajo y Ley SANNA"},
        {"Sueldo empresarial ", "Sueldo empresarial "},  // no trimming
        {" {al inicio}", " {al inicio}"},                // a brace right at the start is kept
        {"Ida/vuelta", "Ida-vuelta"},
        {"a  b   c    d", "a b  c  d"},                  // one pass over the pairs
    };
    for (const auto& [titulo, esperado] : casos) EXPECT_EQ(CleanLreTitle(titulo), esperado) << titulo;
}

TEST(LreColumnasTest, GridRowsAndTheSwitch) {
    LreColumnas cols = Tabla();
    GridModel grid;
    InitLreGrid(grid, cols);
    EXPECT_EQ(grid.Cols(), 147);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 42), "Comisiones {mensual}");
    EXPECT_EQ(grid.TextMatrix(1, 42), "2103");
    EXPECT_EQ(grid.TextMatrix(1, 64), "2161");

    // The switch changes the table and the code row, nothing else.
    SetLreCodigosMalos(cols, true);
    SetLreCodigosMalosGrid(grid, cols);
    EXPECT_EQ(cols[64].codigo, 2134);
    EXPECT_EQ(grid.TextMatrix(1, 64), "2134");
    EXPECT_EQ(grid.TextMatrix(1, 104), "3170");
    EXPECT_EQ(grid.TextMatrix(1, 105), "3190");
    EXPECT_EQ(grid.TextMatrix(0, 64), "Sueldo empresarial ");
    // Looked up in the switched code row: the old codes find no column.
    EXPECT_EQ(FindLreCol(grid, 2134, 40), 64);
    EXPECT_EQ(FindLreCol(grid, 2161, 40), 0);
    EXPECT_EQ(FindLreCol(grid, 3170, 40), 104);
    EXPECT_EQ(FindLreCol(grid, 3166, 40), 0);

    SetLreCodigosMalos(cols, false);
    SetLreCodigosMalosGrid(grid, cols);
    EXPECT_EQ(grid.TextMatrix(1, 105), "3167");
    EXPECT_EQ(FindLreCol(grid, 2161, 40), 64);
    // From the start column on only: a deduction code is found past the
    // earnings, an identification code is not.
    EXPECT_EQ(FindLreCol(grid, 3186, 40), 123);
    EXPECT_EQ(FindLreCol(grid, 1101, 40), 0);
    EXPECT_EQ(FindLreCol(grid, 0, 40), 0);
}

}  // namespace
}  // namespace qsr
