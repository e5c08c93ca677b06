// The month's family-allowance brackets (see TramosAsigFamMes.h).
#include "params/TramosAsigFamMes.h"

#include "common/Fechas.h"
#include "db/DbSession.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

bool Iguales(const FilasTramosAF& a, const FilasTramosAF& b) {
    for (size_t i = 1; i <= 4; ++i) {
        // A fetch writes the rows anew: their keys change, their values may not.
        if ((a[i].idTramo > 0) != (b[i].idTramo > 0) || a[i].monto != b[i].monto || a[i].rentaDesde != b[i].rentaDesde ||
            a[i].rentaHasta != b[i].rentaHasta)
            return false;
    }
    return true;
}

int32_t BorraConAsigFam(PayrollContext& ctx, int32_t anoMes, PendientesDelLiq& pendientes) {
    return BorraResultados(ctx, "Tramos Asignación Familiar", {anoMes, FiltroResultados::AsigFamiliar, {}},
                           pendientes);
}

// The bracket as the clerk knows it.
std::string NombreTramo(int32_t n, int32_t anoMes) {
    return "el tramo " + std::to_string(n) + " de asignación familiar de " + FmtAnoMes(anoMes, 1);
}

}  // namespace

FilasTramosAF LeeTramosAF(int32_t anoMes, FilasCargadas* cargadas) {
    FilasTramosAF f{};
    if (cargadas) {
        *cargadas = FilasCargadas("TramosAsigFam", "idTramo");
        cargadas->Toma("AnoMes=?", {DbValue(anoMes)});
    }
    for (Consulta q("SELECT idTramo, NumTramo, Monto, RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=?"
                    " ORDER BY NumTramo",
                    {DbValue(anoMes)});
         !q.Eof(); q.MoveNext()) {
        const int32_t n = q.Lng("NumTramo");
        if (n < 1 || n > 4) continue;
        f[static_cast<size_t>(n)] = {q.Lng("idTramo"), q.Lng("Monto"), q.Lng("RentaDesde"), q.Lng("RentaHasta"), 0};
        if (cargadas) cargadas->Nombra(q.Lng("idTramo"), NombreTramo(n, anoMes));
    }
    return f;
}

GrabacionTabla GrabaTramosAF(PayrollContext& ctx, int32_t anoMes, const FilasTramosAF& filas,
                             FilasCargadas* cargadas) {
    GrabacionTabla g;
    PendientesDelLiq pendientes;
    std::vector<int64_t> claves;
    for (int32_t n = 1; n <= 4; ++n) {
        const FilaTramoAF& f = filas[static_cast<size_t>(n)];
        if (f.estado == 'U' && f.idTramo > 0) claves.push_back(f.idTramo);
    }
    GrabacionVigilada t(cargadas, claves);
    for (int32_t n = 1; n <= 4; ++n)
        if (filas[static_cast<size_t>(n)].estado == 'I')
            t.CompruebaNueva("AnoMes=? AND NumTramo=?", {DbValue(anoMes), DbValue(n)}, NombreTramo(n, anoMes));
    bool escrito = false;
    for (int32_t n = 1; n <= 4; ++n) {
        const FilaTramoAF& f = filas[static_cast<size_t>(n)];
        int32_t r = 0;
        if (f.estado == 'I') {
            r = t.Ejecuta(
                "INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado)"
                " VALUES (?, ?, ?, ?, ?, 0)",
                {DbValue(anoMes), DbValue(n), DbValue(f.monto), DbValue(f.rentaDesde), DbValue(f.rentaHasta)});
        } else if (f.estado == 'U') {
            r = t.Ejecuta("UPDATE TramosAsigFam SET Monto=?, RentaDesde=?, RentaHasta=?, Estado=0 WHERE idTramo=?",
                          {DbValue(f.monto), DbValue(f.rentaDesde), DbValue(f.rentaHasta), DbValue(f.idTramo)});
        } else {
            continue;
        }
        if (r < 0) return g;
        escrito = true;
    }
    if (escrito) g.resultadosBorrados = BorraConAsigFam(ctx, anoMes, pendientes);
    t.Commit();
    pendientes.Publica();
    g.ok = true;
    return g;
}

GrabacionTabla ObtieneTramosAF(PayrollContext& ctx, int32_t anoMes, bool& cambiado) {
    GrabacionTabla g;
    const FilasTramosAF antes = LeeTramosAF(anoMes);
    UpdTramosAsigFam(ctx, anoMes, true);
    cambiado = !Iguales(antes, LeeTramosAF(anoMes));
    if (cambiado) {
        PendientesDelLiq pendientes;
        DbTransaction t(DbSession.Db);
        g.resultadosBorrados = BorraConAsigFam(ctx, anoMes, pendientes);
        t.Commit();
        pendientes.Publica();
    }
    g.ok = true;
    return g;
}

}  // namespace qsr
