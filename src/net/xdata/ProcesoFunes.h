// Applying the answered FUNs of a month to the employees' health plans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/xdata/XData.h"

namespace qsr {

struct PayrollContext;

// The plan values a FUN's amounts give (ValorUF, AdicSalud, monAdicSalud);
// false when the amounts fit no rule (no percentage and 100 UF or more).
struct PlanFun {
    double valorUF = 0;
    double adicSalud = 0;
    int32_t monAdicSalud = 0;
};
bool PlanDeFun(const RegFun& f, PlanFun& plan);

struct ResultadoProcesoFunes {
    bool ok = false;             // the plans were written (or there were none)
    std::string error;           // why nothing was written
    int32_t actualizados = 0;
    int32_t rechazados = 0;
    std::vector<std::string> omitidos;    // FUNs passed over, with the reason
    std::vector<std::string> noInformados;  // pending answers the portal did not receive
    std::vector<std::string> liqBorradas;   // employees whose stored payslip went stale
};

// Writes the plans of the accepted FUNs into IsapreEmp of the month shown,
// and into Empleados.idIsapre when that month is the company's working
// month, in one transaction, and makes the employees' stored payslip of the
// month stale.  After a failed report (reporteFallido) only FUNs already
// answered at the portal are applied; the pending ones are listed as not
// reported.
ResultadoProcesoFunes ProcesaFunes(PayrollContext& ctx, int32_t anoMes, const std::vector<RegFun>& funes,
                                   int32_t nFunes, bool reporteFallido);

// The closing notice of a processing run.
std::string TextoProcesoFunes(const ResultadoProcesoFunes& r);

}  // namespace qsr
