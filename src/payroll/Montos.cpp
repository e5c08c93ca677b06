// Checked amount conversions.
#include "payroll/Montos.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"

namespace qsr {

int32_t PesosLng(double monto, const std::string& concepto) {
    const double r = std::nearbyint(monto);
    // The condition is written negated so that NaN, which fails both comparisons, also throws.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        const std::string valor = std::isfinite(monto) ? Format(monto, "#,##0") : std::string("?");
        throw QsrError(kErrOverflow, "Desbordamiento: el valor de " + concepto + " ($" + valor +
                                         ") excede el máximo que se puede calcular.");
    }
    return static_cast<int32_t>(r);
}

int32_t RedondeaLng(double monto, const std::string& concepto) {
    // Infinity and NaN go straight to PesosLng, which throws with "?" in place of the figure.
    if (!std::isfinite(monto)) return PesosLng(monto, concepto);
    return PesosLng(RedondeaPesos(monto), concepto);
}

double RedondeaPesos(double monto) {
    // Past 2^31 pesos the amount cannot be held anyway; the callers report it.
    if (!std::isfinite(monto) || std::fabs(monto) >= 2147483648.0) return Redondea(monto, 0);
    return Redondea(Redondea(monto, 6), 0);
}

std::string TxtSingle(float valor) {
    char buf[64];
    // to_chars writes the shortest text that reads back as the float. strtod then yields the
    // nearest double to that decimal, e.g. 2.3f becomes 2.3.
    auto res = std::to_chars(buf, buf + sizeof buf, valor);
    *res.ptr = '\0';
    return Format(std::strtod(buf, nullptr), "");
}

}  // namespace qsr
