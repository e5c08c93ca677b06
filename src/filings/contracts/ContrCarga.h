// The rows of the bulk contract grid: one per employee of the open company
// hired within a date range, each cell filled from the contract data saved
// earlier (ContrMasiv), the employee record and the employee's first month
// in the payroll results.  Writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

// One grid row: kContrCols cells (fields 0 to 99, then the hidden employee
// id, contract key and an empty row mark).
using FilaContr = std::vector<std::string>;

// The bulk-contract code of the company's comuna, read once per window:
// 0 when the comuna has none.
int32_t CodDT2Empresa(const PayrollContext& ctx);

// The bulk-contract code of the comuna of the branch where the employee was
// paid in the month; the company's code (codEmpresa) when the month has no
// salary row with a branch.  "" for a code not above 0.
std::string GetComunaSucursal(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, int32_t codEmpresa);

// The rows for the hire dates d1 to d2 (day numbers, both included), by
// given names then employee id.  Private-roll employees are listed only for
// a user with that privilege.  A query that cannot be read raises QsrError.
std::vector<FilaContr> LoadContrMasiv(const PayrollContext& ctx, int32_t d1, int32_t d2, int32_t codDT2Empresa);

}  // namespace qsr
