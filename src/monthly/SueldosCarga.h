// Loading a month of salary details into the salary-detail grid: one row per
// Sueldos row of the month (active employees or not), the names of cost
// centre, branch and zone joined in the same query, amounts formatted as the
// clerk types them, and the family-allowance columns set after the month's
// mode.  In copy mode the previous month's rows of active employees come in
// as new rows, with the employer's salary following the pension cap, salaries
// at the old minimum income raised to the new one, and the month's bonus
// dropped after a September or Christmas bonus.  The load writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "payroll/FilasCargadas.h"
#include "payroll/MesEmpr.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// The salary-kind words by Sueldos.TSueldo: 0 "", 1 "Mensual", 2 "Diario";
// another value shows "".
std::string NombreTipoSueldo(int32_t tSueldo);
// The text of a family-allowance bracket in the grid: " " for 0, "Tramo A"
// to "Tramo D" for 1 to 4, "" otherwise.
std::string NombreTramoSueldo(int32_t tramo);
// The month's heavy-work rate (a fraction, 0.02 or 0.04) as the grid shows it.
std::string FmtTPesado(double fraccion);

// What a load is asked for.
struct OpcionesCargaSueldos {
    int32_t anoMes = 0;           // the month selected
    int32_t idCCosto = -1;        // -1 all, -2 without cost centre, above 0 one
    bool ordenRut = false;        // by RUT number instead of by name
    bool copia = false;           // the previous month's rows, as new rows
    bool soloFaltantes = false;   // copy: keep the grid's rows and add the missing employees
    // Where a search (not a copy) keeps the month's stored rows as it read
    // them, for the save's check; nullptr: not kept.
    FilasCargadas* cargadas = nullptr;
};

struct ResultadoCargaSueldos {
    bool ok = false;              // false: the month has no company parameters (told)
    int32_t filas = 0;            // employee rows now in the grid
    int32_t actEmpresarial = 0;   // copy: employer's salaries moved with the cap
    int32_t actIMM = 0;           // copy: salaries raised to the new minimum income
    int32_t diarios = 0;          // daily-wage rows
    bool bonoNoCopiado = false;   // copy: the previous month's bonus was not carried over
    std::vector<Aviso> avisos;    // to show after the load, in this order
};

// The month's indicators a copy updates salaries with.
struct IndicadoresCopia {
    int32_t mesAnterior = 0;
    int32_t mes = 0;
    double ufAnterior = -2;       // not above 0: no value
    double uf = -2;
    double immAnterior = 0;
    double imm = 0;
};
// What a copy does to one base salary of the previous month.
enum class CambioCopia { Ninguno, Empresarial, IMM };
// The base salary copied into the new month: an employer's salary (patronal)
// equal to the previous month's pension cap (in pesos at the previous UF,
// or in UF) becomes the new month's cap; then a monthly salary in pesos at
// or above the old minimum income but below the new one becomes the new
// one.  Comparisons are exact.
double SueldoBaseCopiado(const IndicadoresCopia& ind, double base, bool patronal, int32_t regimen, int32_t tSueldo,
                         CambioCopia& cambio);

// Fills the grid from the first data row (in copy mode with soloFaltantes,
// from the first row without an employee) and leaves the month's parameters
// in mes (loaded again, never taken from a cache: a copy clears its bonus
// caption in this record only).  Sets the titles of the bonus columns and
// the family-allowance columns of the month.  A query that cannot be read
// throws QsrError (already reported).
ResultadoCargaSueldos CargaSueldos(PayrollContext& ctx, GridModel& g, const OpcionesCargaSueldos& p, MesEmpr& mes);

// The family-allowance columns of the month: by bracket (bracket and
// dependants shown, amount hidden) or by amount.
void ColumnasAsigFam(GridModel& g, bool porTramo);

// The month's pension taxable cap in pesos (current regime), 0 without UF.
int32_t TopeAfpPesosMes(int32_t anoMes);

// Salary rows of active employees in the month (the copy's source).
int32_t CuentaSueldosActivos(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
