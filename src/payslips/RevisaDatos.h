// The pre-issue data check: what a month of the open company lacks, or
// holds out of step, before its payslips are calculated.  The legal monthly
// values the calculation needs, employees without a base salary or without
// an AFP rate, loans and Caja credits that did not carry over, monthly rows
// that belong to no salary row, salary rows without a health row, the
// voluntary savings that stopped and the month's alerts, each as one line
// of text; the month's taxable caps head the list.  The check only reads.
//
// A user without the private-roll privilege sees no private-roll employee
// in it; the carry-over counts and the empty-table notes keep to the cost
// centres the user may see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

struct RevisionDatos {
    std::vector<std::string> lineas;  // in order; a line may be empty
    // A condition that stops the calculation was found (legal values, AFP
    // rates, brackets, base salaries, SIS size, AFP rate or accident
    // insurance of an employee); notes and alerts never set it.
    bool problemas = false;
};

// The last line when nothing blocks the month.
inline constexpr const char* kDatosListos = "Los datos están listos para emitir las liquidaciones.";

// Runs the check for the month (yyyymm).  Database errors raise QsrError.
RevisionDatos RevisaDatos(const PayrollContext& ctx, int32_t anoMes);

}  // namespace qsr
