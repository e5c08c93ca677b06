// Shared helpers of the monthly legal-table editors (see MesParametros.h).
#include "params/MesParametros.h"

#include "common/Clock.h"
#include "common/Fechas.h"
#include "payroll/PayrollContext.h"

namespace qsr {

RangoAnos AnosEditorMes(const PayrollContext& ctx, int32_t extra) {
    const int32_t hoy = YearVb(Today());
    int32_t desde = hoy - 10 - extra;
    int32_t hasta = hoy + 1;
    int32_t sel = hoy;
    if (ctx.empresa.AnoMes > 0) {
        sel = ctx.empresa.AnoMes / 100;
        const int32_t primero = ctx.empresa.MinAnoMes > 0 ? ctx.empresa.MinAnoMes / 100 : sel;
        const int32_t ultimo = ctx.empresa.MaxAnoMes > 0 ? ctx.empresa.MaxAnoMes / 100 : sel;
        desde = primero - 10 - extra;
        hasta = ultimo + 3;
    }
    // The selected year is always offered.
    if (sel < desde) desde = sel;
    if (sel > hasta) hasta = sel;
    return {desde, hasta, sel};
}

}  // namespace qsr
