// The contribution summary by institution ("Resumen Cotizaciones
// Previsionales y de Salud"): for one month of the open company, what is
// payable to each health insurer, pension fund (with the disability
// insurance, unemployment insurance, account 2, heavy work and compensation),
// ex-regime fund of the public insurer, voluntary-savings institution, the
// Caja de Compensación and the mutual, the family allowances the employer
// recovers, the Caja credits deducted from pay, a general total and the
// month's taxable caps with the UF value.  One grouped statement per section,
// with bound values; the user's cost centres are rebuilt from parsed
// integers and the chosen cost centre filters every section alike.
//
// The summary covers the private roll too (what each institution is owed
// does not depend on who may read the names); employees kept out of the
// payroll book are left out of the sections read from the month results.
#pragma once

#include <cstdint>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

enum ColResCot : int32_t {
    kRcInstitucion = 0,
    kRcMonto = 1,       // 1 to 7: amounts whose meaning changes by section
    kRcCol2 = 2,
    kRcCol3 = 3,
    kRcCol4 = 4,
    kRcCol5 = 5,
    kRcCol6 = 6,
    kRcTotal = 7,
    kRcNReg = 8,        // records behind the amount
    kRcOculta = 9,
    kRcFmt = 10,        // "BL" on section headings: printed bold with a rule
    kColsResCot = 11,
};

// Lays the grid out once: widths, alignments and the heading row.
void IniGridResIsapAFP(GridModel& grid);

// Builds the summary of anoMes for the cost centre (-1 all, -2 without one,
// else one).  idCCAF is the company's Caja de Compensación (0: none), whose
// share of the public health fund's contribution gets its own row.  A month
// without a UF value shows the caps in UF only, after a warning.  A
// statement that cannot be read raises QsrError.
void LlenaResIsapAFP(const PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto, int32_t idCCAF,
                     GridModel& grid);

}  // namespace qsr
