// What the electronic payroll book reads besides the stored payslips: the
// company-month codes of the run, the month's selection of employees in the
// book's order, and each employee's keyed lookups (branch, termination
// cause, institutions, leave and vacation days, union, bonus and deduction
// lines).  Every statement takes its values as bound parameters on the
// session's database; a query that cannot be read raises QsrError.
#pragma once

#include <cstdint>
#include <vector>

#include "filings/lre/LreFilas.h"

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// The codes of the context's open company for the month: region, comuna,
// the month's CCAF and mutual.  A CCAF or mutual set for the month without
// a directorate code is warned (its column then shows 0).  The tax
// brackets are those of BuscaTramoImpto.
MesLre LeeMesLre(const PayrollContext& ctx, int32_t anoMes);

// Every employee with a stored result and a salary row in the month, in
// the order of the RUT right-aligned in ten characters (so a 7-digit RUT
// comes before an 8-digit one), then by employee id.  No cost-centre or
// payroll-book filter applies; the private roll and the user's cost
// centres are the run's to leave out.
std::vector<EmpleadoLre> LeeSeleccionLre(const PayrollContext& ctx, int32_t anoMes);

// The employee's lookups for the row, from the payslip record the loader
// rebuilt (it says which lookups apply).  The union is looked up in the
// open company only.
ConsultasLre LeeConsultasLre(const PayrollContext& ctx, int32_t anoMes, const EmpleadoLre& empl,
                             const RegLiquidacion& liq);

}  // namespace qsr
