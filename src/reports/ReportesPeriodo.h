// Period reports that only read the open company's data into a grid:
//  - the filtered employee list of a month (3 % withholding, COVID
//    insurance or unemployment insurance), with the withholding's total;
//  - the dates falling due around the working month (fixed-term contracts,
//    family dependants, driving licences, mutual medical examinations);
//  - the medical leaves or days off of a kind within a period of dates,
//    with their working days.
// Employees on the private roll are left out for a user without the
// private-roll right.  Counters are 32-bit.  A statement that cannot be
// read raises QsrError.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// ---- filtered employee list ----
enum FiltroEmpleados : int32_t { kFiltroRetenc3P = 1, kFiltroSegCovid = 2, kFiltroSegCesantia = 4 };
enum ColFiltro : int32_t { kFeRut = 0, kFeNombre = 1, kFeIngreso = 2, kFeTermino = 3, kFeValor = 4, kColsFiltro = 5 };

// The filters, in list order: text and item data.
struct OpcionFiltro {
    const char* texto;
    int32_t filtro;
};
extern const OpcionFiltro kOpcionesFiltro[3];

// 5 columns, one heading row, titles of columns 0 to 3.
void IniGridFiltro(GridModel& grid);
// The employees with a salary row in the month anoMes (yyyymm) that meet
// the filter, by name; for the 3 % withholding column 4 holds the month's
// withheld amount and, when more than one employee is listed, a painted
// "Total" row follows.  Returns the employees listed, or -1 for a filter
// that is not one of the list (nothing is listed).
int32_t LlenaFiltroEmpleados(const PayrollContext& ctx, const DbRef& db, int32_t filtro, int32_t anoMes,
                             GridModel& grid);

// ---- dates falling due ----
enum ColVenc : int32_t { kFvNombre = 0, kFvRut = 1, kFvFecha = 2, kFvDescrip = 3, kFvIdEmpl = 4, kColsVenc = 5 };

// The period around the working month: from the first day of the month two
// months before to the last day of the month after (both excluded).
void PeriodoVencimientos(int32_t anoMes, int32_t& desde, int32_t& hasta);
// "Fechas entre <desde> y <hasta>".
std::string TextoPeriodoVencimientos(int32_t anoMes);
void IniGridVencimientos(GridModel& grid);
// The four sources one after the other, each in date order; hoy is today's
// day number, against which the phrase counts the days.  Returns the rows.
int32_t LlenaVencimientos(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t hoy, GridModel& grid);
// "vence en N días." or "venció hace N días."
std::string FraseVencimiento(int32_t fecha, int32_t hoy);

// ---- leaves and days off ----
enum TipoDiasReporte : int32_t { kDiasLicencias = 10, kDiasPermisoSinSueldo = 4, kDiasPermisoConSueldo = 5,
                                 kDiasAusencia = 6 };
enum ColDias : int32_t { kLdEmpleado = 0, kLdRut = 1, kLdDesde = 2, kLdDias = 3, kLdHabiles = 4, kColsDias = 6 };

struct TotalesDias {
    int32_t empleados = 0;
    int32_t dias = 0;
    int32_t habiles = 0;
};

void IniGridDias(GridModel& grid);
// The rows of the kind that lie wholly inside desde..hasta (day numbers),
// ordered by employee, month and first day.  For medical leaves the working
// days are counted (Monday to Friday less the holidays); for days off they
// are the stored ones.
TotalesDias LlenaDias(const PayrollContext& ctx, const DbRef& db, int32_t tipo, int32_t desde, int32_t hasta,
                      GridModel& grid);

// ---- employees by branch ----
enum ColSucursal : int32_t { kSuN = 0, kSuTipo = 1, kSuSucursal = 2, kSuComuna = 3, kSuNTrab = 4, kColsSucursal = 5 };

void IniGridSucursales(GridModel& grid);
// Each employee with salary rows of the year in a branch is assigned to the
// branch where he had the most months (on a tie, the one of his later
// month), and counted in that branch's commune: one row per commune,
// showing the first branch met there, in alphabetical order of the branch
// shown.  Only salary rows of the user's cost centres count; the private
// roll counts whole (only numbers are shown).  Returns the rows.
int32_t LlenaEmplSucursal(const PayrollContext& ctx, const DbRef& db, int32_t ano, GridModel& grid);

// ---- gratification differences ----
enum ColGratif : int32_t { kGrEmpleado = 0, kGrRut = 1, kGrPagado = 2, kGrActualizado = 3, kGrPeriodo = 4,
                           kGrDiferencia = 5, kGrMeses = 6, kGrUltMes = 7, kGrIdEmpl = 8, kColsGratif = 9 };

void IniGridGratif(GridModel& grid);
// The year's gratifications of the open company's employees against the
// yearly cap of 4,75 IMM prorated to the months with a base salary, the
// payments updated by the UTM to the employee's last month.  Returns the
// rows written; aviso receives the message that stopped the comparison (a
// last month without its UTM or IMM), the rows before it kept.
int32_t LlenaDiferGratif(const PayrollContext& ctx, const DbRef& db, int32_t ano, GridModel& grid,
                         std::string& aviso);

// ---- vacation balance ----
enum ColVacaciones : int32_t { kVaNombre = 0, kVaRut = 1, kVaFRec = 2, kVaFIngreso = 3, kVaFTermino = 4,
                               kVaDeveng = 5, kVaProgresiv = 6, kVaUsaPrev = 7, kVaUsados = 8, kVaSaldo = 9,
                               kColsVacaciones = 11 };

void IniGridVacaciones(GridModel& grid);
// "Vacaciones hasta <last day of the month, long form>".
std::string TextoCorteVacaciones(int32_t anoMes);
// The employees in the payroll book with a salary row in the month anoMes,
// not terminated before its year (with soloVigentes, only those marked
// active): days earned from the start of accrual up to the month's last
// day (or the termination date before it), progressive days, days used
// before being recorded (as stored), the days taken over that same span (a
// vacation that runs past the termination date only up to it) and the
// balance.  Returns the rows.
int32_t LlenaVacaciones(PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool soloVigentes, GridModel& grid);

// ---- income listing ----
enum ColRentas : int32_t { kReNombre = 0, kReRut = 1, kReFIngreso = 2, kReCCosto = 3, kReCargo = 4, kReRenta = 5,
                           kRePrint = 6, kReFmt = 7, kColsRentas = 8 };
// The cost-centre entry that groups the listing by centre with subtotals.
inline constexpr int32_t kCCostoSubtotales = -3;

void IniGridRentas(GridModel& grid);
// The open company's active employees with the month's stored base salary
// ("Renta"; empty for one without a result row of any month), filtered by
// cost centre (-1 all, -2 none, a centre, or kCCostoSubtotales: all, ordered
// by centre with a bold subtotal row of count and sum after each centre and
// an empty row).  tot receives "TOTAL", the count and the sum in row 0.
// Returns the employees listed.
int32_t LlenaRentas(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto, GridModel& grid,
                    GridModel& tot);

// ---- miscellaneous deductions ----
enum ColDesctos : int32_t { kDeEmpleado = 0, kDeRut = 1, kDeMes = 2, kDeDescrip = 3, kDeTipo = 4, kDeMonto = 5,
                            kDeIdEmpl = 6, kColsDesctos = 7 };
// The orders of the listing: description without subtotals, by employee
// (a subtotal per employee) or by description (a subtotal per description).
enum OrdenDesctos : int32_t { kDesctosSinOrden = 0, kDesctosPorNombre = 1, kDesctosPorDescto = 2 };

void IniGridDesctos(GridModel& grid);
// The open company's deduction lines of the month ano/mes, or of the whole
// year for mes below 1 (column "Mes" shown), of the cost centre idCCosto
// (-1 all, -2 none, as SqlFiltroCCosto) on the month's salary row, and of
// one employee (0 all).  A line shows its amount in pesos once the
// calculation wrote it, else as entered in its unit; a group holding such a
// line has its subtotal "no calculado".  Returns the rows above the total
// row (details and subtotals).
int32_t LlenaDesctos(const PayrollContext& ctx, const DbRef& db, int32_t ano, int32_t mes, int32_t idCCosto,
                     int32_t idEmpl, int32_t orden, GridModel& grid);

}  // namespace qsr
