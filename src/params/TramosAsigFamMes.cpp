// The month's family-allowance brackets (see TramosAsigFamMes.h).
#include "params/TramosAsigFamMes.h"

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "params/Invalidacion.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/Indicadores.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

// Where a month's brackets came from (TramosAsigFam.Estado).
enum : int32_t { kEstimado = 0, kPrevired = 1, kSuseso = 2 };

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
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves);
        for (int32_t n = 1; n <= 4; ++n)
            if (filas[static_cast<size_t>(n)].estado == 'I')
                t.CompruebaNueva("AnoMes=? AND NumTramo=?", {DbValue(anoMes), DbValue(n)}, NombreTramo(n, anoMes));
        bool escrito = false;
        for (int32_t n = 1; n <= 4; ++n) {
            const FilaTramoAF& f = filas[static_cast<size_t>(n)];
            if (f.estado == 'I') {
                t.Escribe("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado)"
                          " VALUES (?, ?, ?, ?, ?, 0)",
                          {DbValue(anoMes), DbValue(n), DbValue(f.monto), DbValue(f.rentaDesde), DbValue(f.rentaHasta)});
            } else if (f.estado == 'U') {
                t.Escribe("UPDATE TramosAsigFam SET Monto=?, RentaDesde=?, RentaHasta=?, Estado=0 WHERE idTramo=?",
                          {DbValue(f.monto), DbValue(f.rentaDesde), DbValue(f.rentaHasta), DbValue(f.idTramo)});
            } else {
                continue;
            }
            escrito = true;
        }
        if (escrito) g.resultadosBorrados = BorraConAsigFam(ctx, anoMes, pendientes);
        t.Commit();
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        g.resultadosBorrados = 0;
        const std::optional<std::string> porque = CausaFallaGrabacion(avisa, e);
        if (!porque) throw;
        g.error = *porque;
        return g;
    }
    pendientes.Publica();
    g.ok = true;
    return g;
}

GrabacionTabla ObtieneTramosAF(PayrollContext& ctx, int32_t anoMes, bool& cambiado) {
    GrabacionTabla g;
    cambiado = false;
    // The save is on its way from the brackets it reads to compare.
    GuardadoEnCurso enCurso(DbSession.Db);
    const TramosAFObtenidos obtenidos = LeeTramosAFObtenidos(ctx, anoMes, -1);
    if (obtenidos.fuente < 0) {
        g.ok = true;  // nothing fetched, nothing written: the clerk has been told
        return g;
    }
    const FilasTramosAF antes = LeeTramosAF(anoMes);
    bool cambia = false;
    PendientesDelLiq pendientes;
    // The fetch tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        DbTransaction t(DbSession.Db);
        GrabaTramosAFObtenidos(anoMes, obtenidos);
        cambia = !Iguales(antes, LeeTramosAF(anoMes));
        if (cambia) g.resultadosBorrados = BorraConAsigFam(ctx, anoMes, pendientes);
        t.Commit();
        enCurso.Termina();
    } catch (const std::exception& e) {
        // A commit whose answer never came goes on to the window.
        g.resultadosBorrados = 0;
        const std::optional<std::string> porque = CausaFallaGrabacion(avisa, e);
        if (!porque) throw;
        g.error = *porque;
        return g;
    }
    cambiado = cambia;
    pendientes.Publica();
    AvisaTramosAFObtenidos(anoMes, obtenidos);
    g.ok = true;
    return g;
}

}  // namespace qsr
