// The monthly payroll sheet (Planilla Mensual de Sueldos): the stored month
// results of the open company, one row per employee and month, for one month
// or for every month of a year, all cost centres or one, in 72 fixed columns
// of pay, contribution, tax and cost figures followed by one column per
// advance, loan, bonus, centralised bonus and deduction description and per
// advanced cost centre found in the period; a one-row totals grid below.
//
// The builder reads each table once per load with bound values and keeps
// the per-employee values in memory, so that a sheet of thousands of rows
// does not run a statement per row and table.  Not a window: the sheet's
// window (ui/reports) lays the grids out and calls it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "grid/GridModel.h"
#include "reports/LibroRemu.h"

namespace qsr {

struct PayrollContext;

// Fixed columns of the sheet.
enum ColPlanilla : int32_t {
    kPlNombre = 0,
    kPlRut = 1,
    kPlCodigo = 2,
    kPlCCosto = 3,
    kPlMes = 4,
    kPlDias = 5,
    kPlNombAFP = 6,
    kPlNombIsapre = 7,
    kPlCargo = 8,
    kPlPatronal = 9,
    kPlSueldoBase = 10,
    kPlTotTribut = 20,
    kPlCotPrev = 28,
    kPlRegAntiguo = 29,
    kPlSalud = 31,
    kPlCCAF = 41,
    kPlCredPers = 43,
    kPlSisTrab = 49,
    kPlSegCesEmpr = 52,
    kPlSegAccEmpr = 54,
    kPlTipoMov = 57,
    kPlCostoEmpresa = 66,
    kPlLeyesSociales = 67,
    kPlFNacim = 68,
    kPlFecha = 70,
    kPlFVersion = 71,
    kColsPlanilla = 72,  // the first variable column
};

// A pension fund's or health insurer's total in the sheet's summary.
struct InstTotal {
    int32_t key = 0;
    std::string nombre;
    int64_t total = 0;
    int32_t count = 0;
};
// Adds an amount to the institution's entry, creating it after the others;
// an amount of 0 or a key of 0 (no institution) adds nothing.
void AddInstTotal(std::vector<InstTotal>& lista, int32_t key, const std::string& nombre, int64_t monto);

struct SeleccionPlanilla {
    int32_t ano = 0;
    int32_t mes = 0;          // 1 to 12; 0 or below: the whole year, one row per employee and month
    int32_t idCCosto = -1;    // -1 all, -2 without a cost centre, else one cost centre
    bool verNombres = false;  // the AFP and Isapre names, and the per-institution totals
    bool rutRepetido = false; // some RUT has several employee records: the code column is filled
};

struct ResultadoPlanilla {
    bool cargada = false;     // false: stopped at the cell limit before the rows (previous rows kept)
    int32_t nEmpleados = 0;   // rows loaded
    std::vector<std::string> descCols;  // the description of each variable column, by column
    std::vector<InstTotal> totAFP, totIsapre, totCta2;
};

// True when some RUT belongs to more than one employee of the open company.
bool RutRepetido(const PayrollContext& ctx, const DbRef& db);

// Lays out the 72 fixed columns and their headings (two fixed rows, the name
// as the fixed column) and copies the layout to the totals grid.
void IniGridPlanilla(GridModel& grid, GridModel& gridTot, bool rutRepetido);
// Shows or hides the AFP and Isapre name columns.
void VerNombresPlanilla(GridModel& grid, bool ver);

// Builds the sheet of the selection into grid and gridTot.  Warns, through
// the message doors, of salary rows without a month result, of months of
// the period without a UF value and of a sheet past the grid's cell limit.
// A statement that cannot be read raises QsrError (already told).
ResultadoPlanilla LoadPlanilla(PayrollContext& ctx, const DbRef& db, const SeleccionPlanilla& sel,
                               GridModel& grid, GridModel& gridTot);

// The summary handed to the payroll-book summary window: the number of
// rows, each column from 10 on with a heading and a total, and with the
// names the three institution lists.
std::vector<FilaResumen> ResumenPlanilla(const GridModel& grid, const GridModel& gridTot,
                                         const ResultadoPlanilla& res, bool verNombres);

}  // namespace qsr
