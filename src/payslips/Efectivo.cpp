// The cash breakdown (see Efectivo.h).
#include "payslips/Efectivo.h"

#include "common/VbFormat.h"

namespace qsr {

// Each denomination, in the order of Denominaciones, takes as many pieces as fit in what is left,
// and the remainder passes on to the next. The counts add to what cant already holds, so several
// amounts can be summed into one breakdown. Whatever stays below the last denomination is not
// counted.
void SumaEfectivo(CantEfectivo& cant, int64_t monto) {
    if (monto <= 0) return;
    for (std::size_t i = 0; i < kNumDenominaciones; ++i) {
        const int64_t d = Denominaciones[i];
        cant[i] += static_cast<int32_t>(monto / d);
        monto %= d;
    }
}

int64_t TotalEfectivo(const CantEfectivo& cant) {
    int64_t t = 0;
    // Each count is widened to 64 bits before it is multiplied, so that a large count times a
    // large denomination cannot overflow 32 bits.
    for (std::size_t i = 0; i < kNumDenominaciones; ++i) t += static_cast<int64_t>(cant[i]) * Denominaciones[i];
    return t;
}

std::vector<std::array<std::string, 4>> FilasEfectivo(const CantEfectivo& cant) {
    std::vector<std::array<std::string, 4>> filas;
    for (std::size_t i = 0; i < kNumDenominaciones; ++i) {
        const double valor = static_cast<double>(cant[i]) * Denominaciones[i];
        filas.push_back({Format(cant[i], "#,###"), "$ " + Format(Denominaciones[i], "#,##0"),
                         Format(valor, "$ #,###;#;#"), ""});
    }
    // The total is recomputed from the counts. It is not summed from the rows' formatted text.
    filas.push_back({"", "Total: ", Format(static_cast<double>(TotalEfectivo(cant)), "$ #,###"), "L"});
    return filas;
}

}  // namespace qsr
