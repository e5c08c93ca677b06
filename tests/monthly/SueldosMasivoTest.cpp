// The mass change on a grid without a database: figures with Chilean
// separators, the special base salaries kept (UF with two decimals, the
// codes -1 and -2), the rows marked, deleted rows left alone.
#include <gtest/gtest.h>

#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosMasivo.h"
#include "grid/GridRows.h"

namespace qsr::test {
namespace {

// A grid of one row per cell value, each a stored monthly salary row.
void Filas(GridModel& g, int32_t col, const std::vector<std::string>& valores, int32_t tSueldo = 1) {
    SetupGridSueldos(g);
    // One spare row follows the data, which starts at kSuPrimeraFila. Each row gets an idSueldos
    // from 100 so it reads as stored, and tSueldo sets its salary type.
    g.SetRows(kSuPrimeraFila + static_cast<int32_t>(valores.size()) + 1);
    for (size_t i = 0; i < valores.size(); ++i) {
        const int32_t r = kSuPrimeraFila + static_cast<int32_t>(i);
        g.SetTextMatrix(r, kSuEmpleado, "Empleado " + std::to_string(i + 1));
        g.SetTextMatrix(r, kSuIdEmpl, std::to_string(i + 1));
        g.SetTextMatrix(r, kSuIdSueldos, std::to_string(100 + i));
        g.SetTextMatrix(r, kSuTSueldo, std::to_string(tSueldo));
        g.SetTextMatrix(r, col, valores[i]);
    }
}

// A percentage rounds to whole pesos, so 333.333 × 1.05 = 349.999,65 gives 350.000, or to two
// decimals for a UF base, so 25,50 × 1.05 = 26,775 gives 26,78. A fixed amount skips the codes -1
// and -2 and any UF base, while an empty salary takes the fixed amount. An empty Movilización
// stays empty under a percentage, and a fixed amount may leave a negative Colación: 30.000 -
// 50.000 = -20.000.
TEST(ModMasivaTest, PorcentajesYMontosFijos) {
    struct Caso {
        int16_t campo;
        int16_t tipo;
        double valor;
        const char* antes;
        const char* despues;
        int32_t tSueldo = 1;
        bool omitida = false;
    };
    const Caso casos[] = {
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "350.000", "367.500"},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "333.333", "350.000"},
        {kMasivoSueldoBase, kMasivoPorcentaje, -0.1, "500.000", "450.000"},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "25,50", "26,78"},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "2,50", "2,63"},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "-1,00", "-1,00", 1, true},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "-2,00", "-2,00", 1, true},
        {kMasivoSueldoBase, kMasivoFijo, 10'000, "-1,00", "-1,00", 1, true},
        {kMasivoSueldoBase, kMasivoFijo, 10'000, "25,50", "25,50", 1, true},
        {kMasivoSueldoBase, kMasivoFijo, 10'000, "350.000", "360.000"},
        {kMasivoSueldoBase, kMasivoFijo, 1'000, "", "1.000"},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "80,00", "84,00", 2},
        {kMasivoSueldoBase, kMasivoFijo, 500, "80,00", "80,00", 2, true},
        {kMasivoSueldoBase, kMasivoPorcentaje, 0.05, "20.000", "21.000", 2},
        {kMasivoMovilizacion, kMasivoFijo, 10'000, "", "10.000"},
        {kMasivoMovilizacion, kMasivoPorcentaje, 0.05, "", ""},
        {kMasivoColacion, kMasivoFijo, -50'000, "30.000", "-20.000"},
    };
    for (const Caso& c : casos) {
        GridModel g;
        // ColMasivo gives the grid column changed for each field code.
        const int32_t col = ColMasivo(c.campo);
        Filas(g, col, {c.antes}, c.tSueldo);
        const ResultadoMasivo r = ModMasivaSueldos(g, c.campo, c.tipo, c.valor);
        const std::string caso = std::string(c.antes) + " " + std::to_string(c.valor);
        EXPECT_EQ(g.TextMatrix(kSuPrimeraFila, col), c.despues) << caso;
        EXPECT_EQ(r.omitidas.size(), c.omitida ? 1u : 0u) << caso;
        // A skipped row keeps an empty mark, while a changed one is marked "U" for the save.
        EXPECT_EQ(g.TextMatrix(kSuPrimeraFila, kSuEstado), c.omitida ? "" : "U") << caso;
    }
}

// The rows hold 400.000, -1,00, 300.000 and -2,00; the first is deleted and hidden, and the third
// is new. A fixed 10.000 changes only the new row, which keeps "I". It skips the two coded rows
// and leaves the deleted one, with its "D", alone.
TEST(ModMasivaTest, NuevasBorradasYAvisoUnico) {
    GridModel g;
    Filas(g, kSuSueldoBase, {"400.000", "-1,00", "300.000", "-2,00"});
    // Row 3 (the second) is new, row 4 (the third) was deleted.
    g.SetTextMatrix(kSuPrimeraFila + 2, kSuIdSueldos, "");
    GridRowDel(g, kSuPrimeraFila + 2, "I", kSuIdSueldos, kSuEstado, false);
    GridRowDel(g, kSuPrimeraFila + 0, "D", kSuIdSueldos, kSuEstado, true);
    // The deleted row is now hidden at its place; the new row is row 2 + 2.
    const ResultadoMasivo r = ModMasivaSueldos(g, kMasivoSueldoBase, kMasivoFijo, 10'000);
    EXPECT_EQ(g.TextMatrix(kSuPrimeraFila, kSuSueldoBase), "400.000");
    EXPECT_EQ(g.TextMatrix(kSuPrimeraFila, kSuEstado), "D");
    EXPECT_EQ(g.TextMatrix(kSuPrimeraFila + 2, kSuSueldoBase), "310.000");
    EXPECT_EQ(g.TextMatrix(kSuPrimeraFila + 2, kSuEstado), "I");
    EXPECT_EQ(r.cambiadas, 1);
    ASSERT_EQ(r.omitidas.size(), 2u);
    EXPECT_EQ(AvisoOmitidasMasivo(r, kMasivoFijo),
              "No se modificó el Sueldo Base de los siguientes empleados, porque está en UF o tiene un código (-1 IMM, "
              "-2 tope AFP) y no se le puede sumar un monto en pesos:\r\nEmpleado 2\r\nEmpleado 4");
    // Two runs of 10 % compound.
    ModMasivaSueldos(g, kMasivoSueldoBase, kMasivoPorcentaje, 0.1);
    ModMasivaSueldos(g, kMasivoSueldoBase, kMasivoPorcentaje, 0.1);
    EXPECT_EQ(g.TextMatrix(kSuPrimeraFila + 2, kSuSueldoBase), "375.100");
}

}  // namespace
}  // namespace qsr::test
