// The report of days not worked ("Reporte de Días No Trabajados") without a
// window: one employee's periods of days not worked and medical leaves in
// one list (a UNION of DiasLibres and Licencias), filtered by calendar
// year, vacation year and kind, with the running total of vacation working
// days; and the texts of the vacation account panel beside it.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "monthly/CuentaVacaciones.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

enum ColNoTrab : int32_t {
    kNtDesde = 0,
    kNtHasta = 1,
    kNtDias = 2,
    kNtHabiles = 3,
    kNtTipo = 4,
    kNtAno = 5,
    kColsNoTrab = 7,  // and a hidden empty column
};

// The kind filter's values besides the kinds of days not worked.
inline constexpr int32_t kNoTrabTodos = -1;
inline constexpr int32_t kNoTrabLicencias = 0;

struct FiltroNoTrab {
    int32_t idEmpl = 0;
    int32_t ano = -1;     // calendar year of the rows; -1 all
    int32_t anoVac = -1;  // vacation year of the vacation rows; -1 all
    int32_t tipo = kNoTrabTodos;
};

// AnoMes, DiaInicio, nDias, nHabiles, Tipo (-1 for a medical leave) and Ano
// (a leave's calendar year) by month and start day.
std::string SqlNoTrab(const PayrollContext& ctx, const FiltroNoTrab& f, DbParams& params);

// Lays the grid out: 7 columns, one heading row.
void IniGridNoTrab(GridModel& grid);
// Fills the rows; returns the vacation working days listed plus vacaUsadas
// (the days used before the system).  No employee: no rows.
double LlenaNoTrab(const PayrollContext& ctx, const FiltroNoTrab& f, int32_t vacaUsadas, GridModel& grid);

// What the account panel shows.
struct PanelVacaciones {
    std::string info;      // the explanation lines
    std::string saldo;     // "#,##0.00"
    std::string usadoDev;  // used / (earned + progressive)
    std::string hasta;     // "total hasta <date>."
};
PanelVacaciones TextosCuenta(const CuentaVac& c);

}  // namespace qsr
