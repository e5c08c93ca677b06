// The month's zone rebate parameters (see ParamZonasMes.h).
#include "params/ParamZonasMes.h"

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "params/FilasPorItem.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Reads, checks and saves a month's zone rebate rows, converting between the whole percentage the
// clerk edits and the fraction the table stores. LeeParamZonas multiplies Porc by 100 on reading,
// and PorItem divides by 100 before GrabaParamZonas hands the rows to the shared per-item save.
// kParamZonas names the table, key, item column and the two value columns in the order PorItem
// fills them. ValidaParamZonas runs on the same rows before the save.
const DefFilasPorItem kParamZonas{"ParamZonas", "idParamZona", "IdZona", {"Porc", "Tope"},
                                  "la zona",    FiltroResultados::Zonas, "Parámetros de Zonas"};

std::vector<FilaPorItem> PorItem(const std::vector<FilaParamZona>& filas) {
    std::vector<FilaPorItem> v;
    for (const FilaParamZona& f : filas)
        v.push_back({f.idParamZona, f.idZona, f.zona, f.estado,
                     {DbValue(f.porc.value_or(0) / 100), DbValue(f.tope.value_or(0))}});
    return v;
}

}  // namespace

std::vector<FilaParamZona> LeeParamZonas(int32_t anoMes, FilasCargadas* cargadas) {
    std::vector<FilaParamZona> v;
    if (cargadas) {
        *cargadas = FilasCargadas("ParamZonas", "idParamZona");
        cargadas->Toma("AnoMes=?", {DbValue(anoMes)});
    }
    for (Consulta q("SELECT p.idParamZona, p.IdZona, p.Porc, p.Tope, z.Zona FROM ParamZonas p"
                    " INNER JOIN Zonas z ON p.IdZona=z.idZona WHERE p.AnoMes=? ORDER BY z.Zona",
                    {DbValue(anoMes)});
         !q.Eof(); q.MoveNext()) {
        FilaParamZona f;
        f.idParamZona = q.Lng("idParamZona");
        f.idZona = q.Lng("IdZona");
        f.zona = q.Txt("Zona");
        // A stored 0.05 reads back as 5, the percentage the grid shows.
        f.porc = q.Dbl("Porc") * 100;
        f.tope = q.Dbl("Tope");
        // Each kept row gets the name built from the zone and month, used when the save's check
        // refuses that row.
        if (cargadas) cargadas->Nombra(f.idParamZona, NombreFilaPorItem(kParamZonas, f.zona, anoMes));
        v.push_back(f);
    }
    return v;
}

FallaFila ValidaParamZonas(const std::vector<FilaParamZona>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaParamZona& f = filas[i];
        // Rows without a zone, such as a blank grid line, are not checked.
        if (f.zona.empty()) continue;
        // Column 2 is the percentage and is reported by default; a missing cap switches it to 3.
        // Only the first gap of the first failing row is returned, and an empty FallaFila means
        // every row passed.
        FallaFila r{static_cast<int32_t>(i), 2, ""};
        // Only an absent value fails; a typed 0 percent passes.
        if (!f.porc) {
            r.mensaje = "Debe ingresar el porcentaje de asignación de zona.";
        } else if (!f.tope) {
            r.columna = 3;
            r.mensaje = "Debe ingresar el tope de asignación de zona.";
        }
        if (!r.mensaje.empty()) {
            Informa({TipoAviso::Advertencia, r.mensaje});
            return r;
        }
    }
    return {};
}

GrabacionTabla GrabaParamZonas(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaParamZona>& filas,
                               const std::vector<int32_t>& reemplazadas, FilasCargadas* cargadas) {
    return GrabaFilasPorItem(ctx, kParamZonas, anoMes, PorItem(filas), reemplazadas, cargadas);
}

}  // namespace qsr
