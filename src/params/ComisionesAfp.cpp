// AFP commission and SIS rates of a month (see ComisionesAfp.h).
#include "params/ComisionesAfp.h"

#include <algorithm>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "net/indicators/Previred.h"
#include "params/Invalidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

void Agrega(std::vector<int32_t>& v, int32_t id) {
    if (id > 0 && std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// The AFP a stored row holds now; 0 when the row is gone.
int32_t AfpGuardada(int32_t idComisAfp) {
    Consulta q("SELECT IdAFP FROM ComisAFP WHERE idComisAFP=?", {DbValue(idComisAfp)});
    return q.Eof() ? 0 : q.Lng("IdAFP");
}

// The row as the clerk knows it: its AFP and month.
std::string NombreFila(const std::string& nombre, int32_t anoMes) {
    return "la AFP " + TrimBlanks(nombre) + " en " + FmtAnoMes(anoMes, 1);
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
        f.comision = q.Dbl("Comision") * 100;
        f.sis = q.Dbl("ComSIS") * 100;
        if (cargadas) cargadas->Nombra(f.idComisAfp, NombreFila(f.afp, anoMes));
        v.push_back(f);
    }
    return v;
}

FallaFila ValidaComisAfp(int32_t anoMes, const std::vector<FilaComisAfp>& filas) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaComisAfp& f = filas[i];
        if (f.afp.empty()) continue;
        FallaFila r{static_cast<int32_t>(i), 1, ""};
        if (!f.comision) {
            r.mensaje = "Debe ingresar la comisión";
        } else if (anoMes >= kMesSISSeparado && !(f.sis.value_or(0) > 0)) {
            r.columna = 2;
            r.mensaje = "AFP " + f.afp + ": desde " + FmtAnoMes(kMesSISSeparado, 0) +
                        " debe ingresar la comisión SIS en forma separada, sin incluirla en la comisión de la AFP.";
        }
        if (!r.mensaje.empty()) {
            Informa({TipoAviso::Advertencia, r.mensaje});
            return r;
        }
    }
    return {};
}

std::vector<int32_t> AfpsAfectadas(const std::vector<FilaComisAfp>& filas, const std::vector<int32_t>& reemplazadas) {
    std::vector<int32_t> v;
    for (const FilaComisAfp& f : filas) {
        if (f.afp.empty() || f.idComisAfp <= 0 || (f.estado != 'U' && f.estado != 'D')) continue;
        // The results were computed with the AFP the row had; after the
        // change the AFP it has now takes these rates.
        Agrega(v, AfpGuardada(f.idComisAfp));
        if (f.estado == 'U') Agrega(v, f.idAfp);
    }
    for (int32_t id : reemplazadas) Agrega(v, id);
    return v;
}

GrabacionTabla GrabaComisAfp(PayrollContext& ctx, int32_t anoMes, const std::vector<FilaComisAfp>& filas,
                             const std::vector<int32_t>& reemplazadas, const FilasCargadas* cargadas) {
    GrabacionTabla g;
    const ResultadosMes afectados{anoMes, FiltroResultados::Afps, AfpsAfectadas(filas, reemplazadas)};
    const bool borrar = !afectados.ids.empty() && DecideBorrarResultados(ctx, afectados);

    PendientesDelLiq pendientes;
    DbTransaction t(DbSession.Db);
    if (cargadas) {
        // A copy replaces every row of the month the window loaded.
        std::vector<int64_t> claves;
        if (!reemplazadas.empty()) claves = cargadas->Claves();
        for (const FilaComisAfp& f : filas)
            if (!f.afp.empty() && (f.estado == 'U' || f.estado == 'D') && f.idComisAfp > 0) claves.push_back(f.idComisAfp);
        cargadas->Comprueba(claves);
        // One row a month for each AFP.
        for (const FilaComisAfp& f : filas)
            if (!f.afp.empty() && (f.estado == 'I' || f.estado == 'U'))
                cargadas->CompruebaNueva("AnoMes=? AND IdAFP=?", {DbValue(anoMes), DbValue(f.idAfp)}, NombreFila(f.afp, anoMes));
    }
    for (int32_t id : reemplazadas) {
        if (ExecSql(DbSession.Db, "DELETE FROM ComisAFP WHERE IdAFP=? AND AnoMes=?", {DbValue(id), DbValue(anoMes)},
                    true) < 0)
            return g;
    }
    for (const FilaComisAfp& f : filas) {
        if (f.afp.empty()) continue;
        const double c = f.comision.value_or(0) / 100;
        const double s = f.sis.value_or(0) / 100;
        int32_t n = 0;
        if (f.estado == 'I') {
            n = ExecSql(DbSession.Db, "INSERT INTO ComisAFP (AnoMes, Comision, ComPens, ComSIS, IdAFP) VALUES (?, ?, ?, ?, ?)",
                        {DbValue(anoMes), DbValue(c), DbValue(c), DbValue(s), DbValue(f.idAfp)}, true);
        } else if (f.estado == 'U') {
            n = ExecSql(DbSession.Db,
                        "UPDATE ComisAFP SET Comision=?, ComPens=?, ComSIS=?, IdAFP=? WHERE AnoMes=? AND idComisAFP=?",
                        {DbValue(c), DbValue(c), DbValue(s), DbValue(f.idAfp), DbValue(anoMes), DbValue(f.idComisAfp)},
                        true);
        } else if (f.estado == 'D' && f.idComisAfp > 0) {
            n = ExecSql(DbSession.Db, "DELETE FROM ComisAFP WHERE AnoMes=? AND idComisAFP=?",
                        {DbValue(anoMes), DbValue(f.idComisAfp)}, true);
        }
        if (n < 0) return g;
    }
    if (borrar) g.resultadosBorrados = BorraResultados(ctx, "Tasas AFP", afectados, pendientes);
    t.Commit();
    pendientes.Publica();
    g.ok = true;
    if (!afectados.ids.empty()) AvisoRecalcularMes(ctx, anoMes);
    return g;
}

const TasaAfpWeb* BuscaTasaAfp(const std::vector<TasaAfpWeb>& tasas, const std::string& afp) {
    const std::string buscado = UCase(afp);
    for (const TasaAfpWeb& t : tasas) {
        if (t.AFP.empty()) break;
        if (UCase(t.AFP) == buscado) return &t;
    }
    return nullptr;
}

bool TasaLeidaPlausible(double porcentaje) { return porcentaje >= 0 && porcentaje <= 10; }

}  // namespace qsr
