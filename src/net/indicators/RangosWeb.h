// The plausibility rules of values read from outside, applied by the
// readers before they hand a value on: a value outside them is no value.
// The absolute ranges are the month close's (payroll/EmpresaMant.h); on top
// of them a month's UF or UTM may not move more than 10 % from the month
// before, rates lie between 0 and 20 %, and family-allowance brackets come
// four, numbered 1 to 4, in ascending order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll/EmpresaMant.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

inline constexpr double kMinUFWeb = kMinValorUF;
inline constexpr double kMaxUFWeb = kMaxValorUF;
inline constexpr double kMinUTMWeb = kMinValorUTM;
inline constexpr double kMaxUTMWeb = kMaxValorUTM;
// Largest change of the UF or the UTM from one month to the next (and of
// the UF within a month) taken as real: monthly inflation has stayed far
// below it, while a misread cell (thousands lost or doubled) lands far
// outside.
inline constexpr double kVariacionMensualMax = 0.10;
// Rates read from Previred, as fractions.
inline constexpr double kMaxTasaWeb = 0.20;
// The upper limit stored for the last family-allowance bracket, which has
// none: the pages leave it empty (0).
inline constexpr int32_t kSinTopeTramoAF = 999999999;

// "" when v lies in min..max and, with a reference above 0, within 10 % of
// it; else the reason, naming the value (and the reference).
std::string RevisaValorMensual(double v, double referencia, double min, double max);

// Checks a series of monthly (or daily) values in order: each must pass
// RevisaValorMensual against the last value accepted before it, the first
// against the reference, or without one against the series' median.
// Refused entries get ok false; returns the reason of the first refusal, ""
// when none was refused.
template <size_t N>
std::string FiltraSerie(std::array<double, N>& valores, std::array<bool, N>& ok, double referencia, double min,
                        double max);

// A rate as a fraction in 0..20 %.
bool TasaWebValida(double tasa);

// The brackets with the last one's missing upper limit made explicit; used
// for checking and for storing.
TramosAF TramosConTope(const TramosAF& t);
// "" when the four brackets are numbered 1 to 4, ascending and plausible
// (TramosAFValidos), else the reason.
std::string RevisaTramosWeb(const TramosAF& t);

template <size_t N>
std::string FiltraSerie(std::array<double, N>& valores, std::array<bool, N>& ok, double referencia, double min,
                        double max) {
    double ancla = referencia;
    if (ancla <= 0) {
        std::vector<double> leidos;
        for (size_t i = 0; i < N; ++i)
            if (ok[i] && valores[i] >= min && valores[i] <= max) leidos.push_back(valores[i]);
        if (!leidos.empty()) {
            std::nth_element(leidos.begin(), leidos.begin() + static_cast<long>(leidos.size() / 2), leidos.end());
            ancla = leidos[leidos.size() / 2];
        }
    }
    std::string primero;
    for (size_t i = 0; i < N; ++i) {
        if (!ok[i]) continue;
        const std::string r = RevisaValorMensual(valores[i], ancla, min, max);
        if (r.empty()) {
            ancla = valores[i];
        } else {
            ok[i] = false;
            valores[i] = 0;
            if (primero.empty()) primero = r;
        }
    }
    return primero;
}

}  // namespace qsr
