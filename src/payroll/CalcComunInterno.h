// Small helpers the calculation stages and its loaders share: checked sums
// of whole pesos and the company / employee / month filter of their queries.
// Internal to the payroll engine; not a public interface.
#pragma once

#include <cstdint>
#include <string>

#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr::calc {

// total + monto as whole pesos (halves to even), QsrError 6 naming the
// concept when the sum leaves the 32-bit range.
inline void Suma(int32_t& total, double monto, const std::string& concepto) {
    total = PesosLng(static_cast<double>(total) + monto, concepto);
}

inline std::string Txt(int32_t n) {
    return std::to_string(n);
}

// The employee-month's key, bound as company, employee and month.
inline const std::string kClaveMes = " WHERE idEmpresa=? And idEmpl=? AND AnoMes=?";

}  // namespace qsr::calc
