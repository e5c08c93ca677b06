// The 54 columns of the month's salary-detail grid ("Detalle de Sueldos"),
// by number, with their titles, widths and alignments.  The grid row is the
// record: the load fills it, the cell rules check it, the save writes it and
// the mass change rewrites it, all by these numbers.  Columns 37 to 53 are
// hidden: the ids and codes behind the visible texts, the values as loaded,
// the stored row's key and the row state ("I", "U", "D" or empty).
#pragma once

#include <array>
#include <cstdint>

#include "grid/GridModel.h"

namespace qsr {

enum ColSueldo : int32_t {
    kSuEmpleado = 0,
    kSuRut = 1,
    kSuCCosto = 2,
    kSuSucursal = 3,
    kSuTipoSueldo = 4,
    kSuSueldoBase = 5,
    kSuImpSegCes = 6,
    kSuImpSIS = 7,
    kSuAdicAfp = 8,
    kSuAsigFamiliar = 9,
    kSuTramo = 10,
    kSuColac = 11,
    kSuMoviliz = 12,
    kSuGratific = 13,
    kSuBono = 14,
    kSuComision = 15,
    kSuMayorRet = 16,
    kSuDiasMensuales = 17,
    kSuHorasSem = 18,
    kSuDiasSemana = 19,
    kSuHorasExt = 20,
    kSuHorasExt100 = 21,
    kSuNOtrasHrsExt = 22,
    kSuOtrasHrsExt = 23,
    kSuDiasNoTrab = 24,
    kSuMinAtrasos = 25,
    kSuDiasLicenc = 26,
    kSuZona = 27,
    kSuNCargasFam = 28,
    kSuNCargasMat = 29,
    kSuNCargasInv = 30,
    kSuSegCovid = 31,
    kSuAfpFcs = 32,
    kSuRebBImpto = 33,
    kSuTPesado = 34,
    kSuBonoLre = 35,
    kSuRetenc3P = 36,
    // hidden
    kSuIdEmpl = 37,
    kSuLiquidoEsp = 38,
    kSuLiquidoObt = 39,
    kSuTSueldo = 40,
    kSuPTPesado = 41,      // the heavy-work rate as a percentage (2 or 4)
    kSuIdCCosto = 42,
    kSuIdSucursal = 43,
    kSuTramoAsigFam = 44,  // 0 none, 1 to 4 brackets A to D
    kSuIdZona = 45,        // -1 "(no aplica)"
    kSuConSegCes = 46,     // the employee's unemployment insurance (1 = insured)
    kSuFIngreso = 47,
    kSuFTermino = 48,
    kSuDiasNoTrabIni = 49, // days not worked as loaded
    kSuNacional = 50,
    kSuCodBonoLre = 51,
    kSuIdSueldos = 52,     // empty: not stored yet
    kSuEstado = 53,
    kSuCols = 54,
};

// Two title rows; data rows start below them.
inline constexpr int32_t kSuFilasTitulo = 2;
inline constexpr int32_t kSuPrimeraFila = kSuFilasTitulo;

// The limits the salary rows are judged by.
inline constexpr double kSuDiasMesContrato = 30;   // monthly days of a full month
inline constexpr double kSuHorasSemTope = 45;      // legal weekly hours
inline constexpr double kSuDiasSemanaTope = 7;

// One column as the layout sets it: its two title lines, its width in
// twips (-1: the grid's default) and its alignment.
struct DefColSueldo {
    const char* titulo0;
    const char* titulo1;
    int32_t ancho;
    int16_t alineacion;
};
const std::array<DefColSueldo, kSuCols>& ColumnasSueldo();

// The grid as the window lays it out: 54 columns, two title rows, the
// table's titles, widths and alignments, the hidden columns at width 0.
// The columns that follow the month or an option are set by their owners.
void SetupGridSueldos(GridModel& g);

// The row's cell read as the save reads it.
// Typed number with the regional separators (0 when not a number).
double SuNum(const GridModel& g, int32_t row, int32_t col);
// Leading number with "." as decimal point (ids, codes, counts).
double SuVal(const GridModel& g, int32_t row, int32_t col);
// A whole id or count: the leading number rounded half to even.
int32_t SuId(const GridModel& g, int32_t row, int32_t col);

// A row that holds an employee name (whatever its state or height).
bool SuFilaConNombre(const GridModel& g, int32_t row);

}  // namespace qsr
