// The month's zone rebate parameters (see ParamZonasMes.h).
#include "params/ParamZonasMes.h"

#include <algorithm>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

void Agrega(std::vector<int32_t>& v, int32_t id) {
    if (id > 0 && std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

int32_t ZonaGuardada(int32_t idParamZona) {
    Consulta q("SELECT IdZona FROM ParamZonas WHERE idParamZona=?", {DbValue(idParamZona)});
    return q.Eof() ? 0 : q.Lng("IdZona");
}

// The row as the clerk knows it: its zone and month.
std::string NombreFila(const std::string& nombre, int32_t anoMes) {
    return "la zona " + TrimBlanks(nombre) + " en " + FmtAnoMes(anoMes, 1);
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
        f.porc = q.Dbl("Porc") * 100;
        f.tope = q.Dbl("Tope");
        if (cargadas) cargadas->Nombra(f.idParamZona, NombreFila(f.zona, anoMes));
        v.push_back(f);
    }
    return v;
}

FallaFila ValidaParamZonas(const std::vector<FilaParamZona>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaParamZona& f = filas[i];
        if (f.zona.empty()) continue;
        FallaFila r{static_cast<int32_t>(i), 2, ""};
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

std::vector<int32_t> ZonasAfectadas(const std::vector<FilaParamZona>& filas, const std::vector<int32_t>& reemplazadas) {
    std::vector<int32_t> v;
    for (const FilaParamZona& f : filas) {
        if (f.zona.empty() || f.idParamZona <= 0 || (f.estado != 'U' && f.estado != 'D')) continue;
        // Results were computed with the zone the row had; the zone it has
        // now takes these parameters from now on.
        Agrega(v, ZonaGuardada(f.idParamZona));
        if (f.estado == 'U') Agrega(v, f.idZona);
    }
    for (int32_t id : reemplazadas) Agrega(v, id);
    return v;
}

GrabacionTabla GrabaParamZonas(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaParamZona>& filas,
                               const std::vector<int32_t>& reemplazadas, const FilasCargadas* cargadas) {
    GrabacionTabla g;
    const ResultadosMes afectados{anoMes, FiltroResultados::Zonas, ZonasAfectadas(filas, reemplazadas)};
    const bool borrar = !afectados.ids.empty() && DecideBorrarResultados(ctx, afectados);

    PendientesDelLiq pendientes;
    DbTransaction t(DbSession.Db);
    if (cargadas) {
        // A copy replaces every row of the month the window loaded.
        std::vector<int64_t> claves;
        if (!reemplazadas.empty()) claves = cargadas->Claves();
        for (const FilaParamZona& f : filas)
            if (!f.zona.empty() && (f.estado == 'U' || f.estado == 'D') && f.idParamZona > 0) claves.push_back(f.idParamZona);
        cargadas->Comprueba(claves);
        // One row a month for each zone.
        for (const FilaParamZona& f : filas)
            if (!f.zona.empty() && (f.estado == 'I' || f.estado == 'U'))
                cargadas->CompruebaNueva("AnoMes=? AND IdZona=?", {DbValue(anoMes), DbValue(f.idZona)}, NombreFila(f.zona, anoMes));
    }
    for (int32_t id : reemplazadas) {
        if (ExecSql(DbSession.Db, "DELETE FROM ParamZonas WHERE IdZona=? AND AnoMes=?", {DbValue(id), DbValue(anoMes)},
                    true) < 0)
            return g;
    }
    for (const FilaParamZona& f : filas) {
        if (f.zona.empty()) continue;
        const double porc = f.porc.value_or(0) / 100;
        const double tope = f.tope.value_or(0);
        int32_t n = 0;
        if (f.estado == 'I') {
            n = ExecSql(DbSession.Db, "INSERT INTO ParamZonas (AnoMes, Porc, Tope, IdZona) VALUES (?, ?, ?, ?)",
                        {DbValue(anoMes), DbValue(porc), DbValue(tope), DbValue(f.idZona)}, true);
        } else if (f.estado == 'U') {
            n = ExecSql(DbSession.Db, "UPDATE ParamZonas SET Porc=?, Tope=?, IdZona=? WHERE idParamZona=?",
                        {DbValue(porc), DbValue(tope), DbValue(f.idZona), DbValue(f.idParamZona)}, true);
        } else if (f.estado == 'D' && f.idParamZona > 0) {
            n = ExecSql(DbSession.Db, "DELETE FROM ParamZonas WHERE idParamZona=?", {DbValue(f.idParamZona)}, true);
        }
        if (n < 0) return g;
    }
    if (borrar) g.resultadosBorrados = BorraResultados(ctx, "Parámetros de Zonas", afectados, pendientes);
    t.Commit();
    pendientes.Publica();
    g.ok = true;
    if (!afectados.ids.empty()) AvisoRecalcularMes(ctx, anoMes);
    return g;
}

}  // namespace qsr
