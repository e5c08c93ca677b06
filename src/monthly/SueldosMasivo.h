// The mass change of the salary-detail grid: one amount column of every
// employee row (base salary, travel or meal allowance) raised or lowered by
// a percentage or a fixed amount in pesos, the rows marked for the save.
// The grid alone changes; nothing is written until the grid is saved.
//
// Special base salaries keep their meaning: a base in UF stays in UF with
// two decimals under a percentage (25,50 + 5 % = 26,78), and is left alone
// by a fixed peso amount; the codes -1 (minimum income) and -2 (pension
// cap) are never touched.  The rows left alone are named in one notice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"

namespace qsr {

// The dialog's choice.
enum CampoMasivo : int16_t {
    kMasivoSueldoBase = 1,
    kMasivoMovilizacion = 2,
    kMasivoColacion = 3,
    kMasivoCCostos = 4,   // carry the cost centres into earlier months (no cells change)
};
enum TipoMasivo : int16_t {
    kMasivoPorcentaje = 1,  // valor is a fraction: 0.05 is 5 %
    kMasivoFijo = 2,        // valor is an amount in pesos
};

// The grid column a field changes; -1 for the cost-centre choice.
int32_t ColMasivo(int16_t campo);

struct ResultadoMasivo {
    int32_t cambiadas = 0;               // rows marked changed
    std::vector<std::string> omitidas;   // employees whose base salary was left as it was
};

// Applies the change to every employee row not deleted since the load:
// the cell becomes the result as a whole number of pesos ("#,###": a result
// that rounds to 0 leaves it empty), or, for a base salary in UF, two
// decimals.  Each changed row is marked "U" (a new row stays "I").
ResultadoMasivo ModMasivaSueldos(GridModel& g, int16_t campo, int16_t tipo, double valor);

// The notice naming the rows left alone; "" when there are none.
std::string AvisoOmitidasMasivo(const ResultadoMasivo& r, int16_t tipo);

}  // namespace qsr
