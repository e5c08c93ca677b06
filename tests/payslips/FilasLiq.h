// Comparing payslip row lists in the payslip tests: the rows written as a
// payslip's layout lists them (label, value, format), and a failure that
// prints both lists side by side.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "payslips/LiqGrid.h"

namespace qsr::test {

inline const std::string SP12(12, ' ');
inline const std::string SP8(8, ' ');
inline const std::string SP4(4, ' ');

inline LiqGridRow R(const std::string& label, const std::string& value = "", const std::string& fmt = "") {
    return LiqGridRow{label, value, "L", fmt};
}
inline LiqGridRow Blanco() { return R(""); }

inline std::string Muestra(const LiqGridRows& f) {
    std::ostringstream s;
    for (std::size_t i = 0; i < f.size(); ++i)
        s << i + 1 << " [" << f[i].label << "] [" << f[i].value << "] [" << f[i].kind << "] [" << f[i].fmt << "]\n";
    return s.str();
}

// Row by row, then the lengths; every difference is reported.
inline ::testing::AssertionResult MismasFilas(const LiqGridRows& hechas, const LiqGridRows& esperadas) {
    if (hechas == esperadas) return ::testing::AssertionSuccess();
    std::ostringstream s;
    const std::size_t n = std::max(hechas.size(), esperadas.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool h = i < hechas.size(), e = i < esperadas.size();
        if (h && e && hechas[i] == esperadas[i]) continue;
        s << "fila " << i + 1 << ": hecha ";
        if (h) s << "[" << hechas[i].label << "|" << hechas[i].value << "|" << hechas[i].fmt << "]";
        else s << "(ninguna)";
        s << " esperada ";
        if (e) s << "[" << esperadas[i].label << "|" << esperadas[i].value << "|" << esperadas[i].fmt << "]";
        else s << "(ninguna)";
        s << "\n";
    }
    return ::testing::AssertionFailure() << s.str() << "--- hechas:\n" << Muestra(hechas);
}

}  // namespace qsr::test
