// The stored month results (Resumen) that a change of a shared legal table
// leaves computed with the old values, and their removal.  The legal tables
// serve every company: in a shared database the results of every company
// are reached, with separate company files only the open company's (the
// others live in files that are not open, so the clerk is told which month
// to compute again there).
//
// Removal goes through DelLiqEmpl, so a re-liquidation covering the month
// is left to be computed again too.  It runs inside the caller's
// transaction; the questions are asked before it begins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/DelLiq.h"

namespace qsr {

struct PayrollContext;

// Which results of the month a change reaches.
enum class FiltroResultados {
    Mes,            // every result of the month (UF, UTM, minimum incomes)
    Afps,           // employees whose snapshot of the month has one of the AFPs
    Zonas,          // employees whose salary row of the month has one of the zones
    AsigFamiliar,   // results that carry a family allowance
    SemanaCorrida,  // results with weekly-rest pay or bonuses subject to it
};

struct ResultadosMes {
    int32_t anoMes = 0;
    FiltroResultados filtro = FiltroResultados::Mes;
    std::vector<int32_t> ids;  // the AFPs or zones of the two filters that take them
};

struct ResultadoAfectado {
    int32_t idEmpresa = 0;
    int32_t idEmpl = 0;
    std::string nombre;
};

// The results the change reaches: every company's in a shared database, the
// open company's with separate files (none when no company is open).  A
// filter by AFPs or zones with no id reaches nothing.
std::vector<ResultadoAfectado> LeeResultadosAfectados(const PayrollContext& ctx, const ResultadosMes& r);

// Removes them (DelLiqEmpl, silently; origen names the window in the log),
// inside the caller's transaction: the log lines wait in pendientes for the
// caller to publish after its commit.  Returns how many were removed.  A
// failing query, or a result that could not be removed, throws QsrError:
// the caller's transaction is not to be stored without the removal.
int32_t BorraResultados(PayrollContext& ctx, const std::string& origen, const ResultadosMes& r,
                        PendientesDelLiq& pendientes);

// Whether the results a change reaches are to be removed.  In a shared
// database, when some exist, the clerk is asked ("¿Desea eliminar las
// liquidaciones afectadas de <month>?", No by default); with separate
// company files the open company's are removed without a question.
bool DecideBorrarResultados(const PayrollContext& ctx, const ResultadosMes& r);

// With separate company files, the notice that names the month whose
// payslips must be generated again in every company; nothing otherwise.
void AvisoRecalcularMes(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
