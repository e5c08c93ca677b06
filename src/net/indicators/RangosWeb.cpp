// The plausibility rules of outside values (see RangosWeb.h).
#include "net/indicators/RangosWeb.h"

#include <cmath>

#include "common/VbFormat.h"

namespace qsr {

std::string RevisaValorMensual(double v, double referencia, double min, double max) {
    // The negated test also refuses a NaN, which fails both comparisons, so a NaN gets the
    // out-of-range text.
    if (!(v >= min && v <= max)) return "el valor " + Format(v, "#,##0.00") + " está fuera de rango";
    // With a reference of 30000 the window is 27000 to 33000: 33500 is 3500 away, which is above
    // 3000, so it is refused. A reference of 0 or less skips this test.
    if (referencia > 0 && std::fabs(v - referencia) > kVariacionMensualMax * referencia)
        return "el valor " + Format(v, "#,##0.00") + " se aleja más de un 10 % del anterior (" +
               Format(referencia, "#,##0.00") + ")";
    return std::string();
}

bool TasaWebValida(double tasa) { return tasa >= 0 && tasa <= kMaxTasaWeb; }

TramosAF TramosConTope(const TramosAF& t) {
    TramosAF c = t;
    // Only a 0 upper limit of bracket 4 is replaced, so the order checks see the last bracket
    // above bracket 3.
    if (c[4].RentaHasta == 0) c[4].RentaHasta = kSinTopeTramoAF;
    return c;
}

std::string RevisaTramosWeb(const TramosAF& t) {
    if (!TramosAFValidos(TramosConTope(t)))
        return "los tramos leídos no son cuatro tramos ordenados de montos y rentas válidos";
    return std::string();
}

}  // namespace qsr
