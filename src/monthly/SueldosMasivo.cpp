// The mass change of the salary-detail grid (see SueldosMasivo.h).
#include "monthly/SueldosMasivo.h"

#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/SueldosColumnas.h"
#include "monthly/SueldosEdicion.h"
#include "payroll/Empleado.h"

namespace qsr {

// The cost-centre choice and any unknown value give -1, and ModMasivaSueldos then returns an empty
// result.
int32_t ColMasivo(int16_t campo) {
    switch (campo) {
        case kMasivoSueldoBase:
            return kSuSueldoBase;
        case kMasivoMovilizacion:
            return kSuMoviliz;
        case kMasivoColacion:
            return kSuColac;
        default:
            return -1;
    }
}

ResultadoMasivo ModMasivaSueldos(GridModel& g, int16_t campo, int16_t tipo, double valor) {
    ResultadoMasivo res;
    const int32_t c = ColMasivo(campo);
    if (c < 0) return res;
    // Rows start at the grid's fixed rows. A row marked "D" but still shown is changed like any
    // other row.
    for (int32_t r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!SuFilaConNombre(g, r)) continue;
        if (g.TextMatrix(r, kSuEstado) == "D" && g.RowHeight(r) == 0) continue;
        const double v = ValDbl(g.TextMatrix(r, c));
        if (c == kSuSueldoBase && v != 0) {
            // Any salary kind other than 2 counts as monthly (1). Codes are recognized only for
            // monthly salaries, and a coded value is never treated as UF.
            const int32_t tSueldo = SuId(g, r, kSuTSueldo) == 2 ? 2 : 1;
            const bool codigo = tSueldo == 1 && EsSueldoCod(v);
            const bool enUF = !codigo && v > 0 && SueldoEnUF(tSueldo, v);
            // Coded salaries are always skipped. UF salaries are skipped only for a fixed amount.
            if (codigo || (enUF && tipo != kMasivoPorcentaje)) {
                res.omitidas.push_back(g.TextMatrix(r, kSuEmpleado));
                continue;
            }
            if (enUF) {
                g.SetTextMatrix(r, c, Format(Redondea((1 + valor) * v, 2), "#,##0.00"));
                MarcaFilaSueldo(g, r);
                ++res.cambiadas;
                continue;
            }
        }
        // For 350000: 5 % (0.05) gives 367500, and a fixed 10000 gives 360000. An empty cell
        // counts as 0.
        const double nuevo = tipo == kMasivoPorcentaje ? (1 + valor) * v : v + valor;
        g.SetTextMatrix(r, c, Format(nuevo, "#,###"));
        MarcaFilaSueldo(g, r);
        ++res.cambiadas;
    }
    return res;
}

std::string AvisoOmitidasMasivo(const ResultadoMasivo& r, int16_t tipo) {
    if (r.omitidas.empty()) return "";
    std::string t = tipo == kMasivoPorcentaje
                        ? "No se modificó el Sueldo Base de los siguientes empleados, porque tiene un código (-1 IMM, "
                          "-2 tope AFP):"
                        : "No se modificó el Sueldo Base de los siguientes empleados, porque está en UF o tiene un "
                          "código (-1 IMM, -2 tope AFP) y no se le puede sumar un monto en pesos:";
    // At most 20 names are listed: with 23 left alone, 20 names are followed by "y 3 más.".
    constexpr size_t kMax = 20;
    for (size_t i = 0; i < r.omitidas.size() && i < kMax; ++i) t += "\r\n" + r.omitidas[i];
    if (r.omitidas.size() > kMax) t += "\r\ny " + std::to_string(r.omitidas.size() - kMax) + " más.";
    return t;
}

}  // namespace qsr
