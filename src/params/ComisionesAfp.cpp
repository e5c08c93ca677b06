// AFP commission and SIS rates of a month (see ComisionesAfp.h).
#include "params/ComisionesAfp.h"

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "net/indicators/Previred.h"
#include "params/FilasPorItem.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// This single definition drives the shared per-item save: table ComisAFP keyed by idComisAFP, one
// row per IdAFP, and the three value columns that PorItem fills in this order.
const DefFilasPorItem kComisAfp{"ComisAFP",     "idComisAFP", "IdAFP", {"Comision", "ComPens", "ComSIS"},
                                "la AFP",       FiltroResultados::Afps, "Tasas AFP"};

std::vector<FilaPorItem> PorItem(const std::vector<FilaComisAfp>& filas) {
    std::vector<FilaPorItem> v;
    for (const FilaComisAfp& f : filas) {
        // Percent becomes a fraction, so 1.44 is written as 0.0144, and an empty cell is written
        // as 0.
        const double c = f.comision.value_or(0) / 100;
        v.push_back(
            {f.idComisAfp, f.idAfp, f.afp, f.estado, {DbValue(c), DbValue(c), DbValue(f.sis.value_or(0) / 100)}});
    }
    return v;
}

}  // namespace

std::vector<FilaComisAfp> LeeComisAfp(int32_t anoMes, FilasCargadas* cargadas) {
    std::vector<FilaComisAfp> v;
    if (cargadas) {
        *cargadas = FilasCargadas("ComisAFP", "idComisAFP");
        cargadas->Toma("AnoMes=?", {DbValue(anoMes)});
    }
    for (Consulta q("SELECT c.idComisAFP, c.IdAFP, c.Comision, c.ComSIS, a.AFP FROM ComisAFP c"
                    " INNER JOIN AFP a ON c.IdAFP=a.idAFP WHERE c.AnoMes=? ORDER BY a.AFP",
                    {DbValue(anoMes)});
         !q.Eof(); q.MoveNext()) {
        FilaComisAfp f;
        f.idComisAfp = q.Lng("idComisAFP");
        f.idAfp = q.Lng("IdAFP");
        f.afp = q.Txt("AFP");
        // Stored fractions are read back as percent: 0.0144 shows as 1.44.
        f.comision = q.Dbl("Comision") * 100;
        f.sis = q.Dbl("ComSIS") * 100;
        if (cargadas) cargadas->Nombra(f.idComisAfp, NombreFilaPorItem(kComisAfp, f.afp, anoMes));
        v.push_back(f);
    }
    return v;
}

FallaFila ValidaComisAfp(int32_t anoMes, const std::vector<FilaComisAfp>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaComisAfp& f = filas[i];
        // Rows without an AFP name are skipped, whatever their state.
        if (f.afp.empty()) continue;
        // Column 1 is the commission cell and column 2 is the SIS cell.
        FallaFila r{static_cast<int32_t>(i), 1, ""};
        if (!f.comision) {
            r.mensaje = "Debe ingresar la comisión";
        } else if (anoMes >= kMesSISSeparado && !(f.sis.value_or(0) > 0)) {
            r.columna = 2;
            r.mensaje = "AFP " + f.afp + ": desde " + FmtAnoMes(kMesSISSeparado, 0) +
                        " debe ingresar la comisión SIS en forma separada, sin incluirla en la comisión de la AFP.";
        }
        if (!r.mensaje.empty()) {
            // The first refusal is shown to the clerk and ends the check.
            Informa({TipoAviso::Advertencia, r.mensaje});
            return r;
        }
    }
    // When no row is refused, a default-built FallaFila is returned.
    return {};
}

GrabacionTabla GrabaComisAfp(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaComisAfp>& filas,
                             const std::vector<int32_t>& reemplazadas, FilasCargadas* cargadas) {
    return GrabaFilasPorItem(ctx, kComisAfp, anoMes, PorItem(filas), reemplazadas, cargadas);
}

const TasaAfpWeb* BuscaTasaAfp(const std::vector<TasaAfpWeb>& tasas, const std::string& afp) {
    const std::string buscado = UCase(afp);
    for (const TasaAfpWeb& t : tasas) {
        // The list ends at the first entry with an empty name, and entries after it are never
        // compared.
        if (t.AFP.empty()) break;
        if (UCase(t.AFP) == buscado) return &t;
    }
    return nullptr;
}

// Both bounds are inclusive: 10 passes and 10.01 does not.
bool TasaLeidaPlausible(double porcentaje) { return porcentaje >= 0 && porcentaje <= 10; }

}  // namespace qsr
