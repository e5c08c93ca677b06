// The alerts of a company-month (see Alertas.h).
#include "params/Alertas.h"

#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

}  // namespace

std::vector<FilaAlerta> LeeAlertas(const PayrollContext& ctx, int32_t anoMes, FilasCargadas* cargadas) {
    std::vector<FilaAlerta> filas;
    // With cargadas, it is reset for table Alertas keyed by idAlerta and filled for this company
    // and month; each alert read below is then given a readable name there.
    if (cargadas) {
        *cargadas = FilasCargadas("Alertas", "idAlerta");
        cargadas->Toma("idEmpresa=? AND AnoMes=?", {DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
    }
    // An alert for every employee has no employee row: its surname is NULL
    // and sorts first.
    Consulta q("SELECT a.idAlerta, a.idEmpl, a.Mensaje, " + SqlNombreEmpl(true) +
                   " FROM Alertas a LEFT JOIN Empleados ON a.idEmpresa=Empleados.idEmpresa And "
                   "a.idEmpl=Empleados.idEmpl WHERE a.idEmpresa=? AND a.AnoMes=?" +
                   FiltroRolPrivado(ctx, true) + " ORDER BY ApPaterno, Nombres, ApMaterno, idAlerta",
               DbParams{DbValue(ctx.empresa.idEmpresa), DbValue(anoMes)});
    for (; !q.Eof(); q.MoveNext()) {
        FilaAlerta f;
        f.idAlerta = q.Lng("idAlerta");
        f.idEmpl = q.Lng("idEmpl");
        f.nombre = f.idEmpl == 0 ? std::string("(todos)") : ProperCase(q.Txt("Nombre"));
        f.mensaje = q.Txt("Mensaje");
        if (cargadas)
            cargadas->Nombra(f.idAlerta, f.idEmpl == 0 ? std::string("la alerta para todos los empleados")
                                                       : "la alerta de " + f.nombre);
        filas.push_back(std::move(f));
    }
    return filas;
}

std::vector<EmpleadoAlerta> EmpleadosAlertas(const PayrollContext& ctx) {
    std::vector<EmpleadoAlerta> r;
    Consulta q(SqlFillListaEmpl(ctx, true, false, true, 0, 0, 0, true, false, false, true));
    for (; !q.Eof(); q.MoveNext()) r.push_back({q.Lng("idEmpl"), ProperCase(q.Txt("Nombre"))});
    return r;
}

// Returns the index of the first row that needs a message, with the text in mensaje, or -1 when
// none does; rows with a negative idEmpl and deleted rows are not checked.
int32_t ChequeaAlertas(const std::vector<FilaAlerta>& filas, std::string& mensaje) {
    for (size_t i = 0; i < filas.size(); ++i) {
        const FilaAlerta& f = filas[i];
        if (f.idEmpl < 0 || f.estado == 'D') continue;
        if (TrimBlanks(f.mensaje).empty()) {
            mensaje = "Debe ingresar un mensaje para " + f.nombre;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool GrabaAlertas(const DbRef& db, int32_t idEmpresa, int32_t anoMes, const std::vector<FilaAlerta>& filas,
                  FilasCargadas* cargadas, std::string* causa) {
    const DbValue empresa(idEmpresa);
    const DbValue mes(anoMes);
    // Alerts have no key of their own besides their number: a new one never
    // takes another user's place.
    std::vector<int64_t> claves;
    // Only rows already stored (idAlerta above 0) that are being updated or deleted are handed to
    // the guarded save as its keys.
    for (const FilaAlerta& f : filas)
        if (f.idEmpl >= 0 && (f.estado == 'U' || f.estado == 'D') && f.idAlerta > 0) claves.push_back(f.idAlerta);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(cargadas, claves, db);
        for (const FilaAlerta& f : filas) {
            // Rows with a negative idEmpl and rows with no change (state 0) write nothing.
            if (f.idEmpl < 0 || f.estado == 0) continue;
            // A blank message is stored as a single space; any other message is stored trimmed.
            const std::string mensaje = TrimBlanks(f.mensaje).empty() ? std::string(" ") : TrimBlanks(f.mensaje);
            if (f.estado == 'I') {
                t.Escribe("INSERT INTO Alertas (idEmpresa, AnoMes, idEmpl, Mensaje) VALUES (?, ?, ?, ?)",
                          {empresa, mes, DbValue(f.idEmpl), DbValue(mensaje)});
            } else if (f.estado == 'U') {
                t.Escribe("UPDATE Alertas SET idEmpl=?, Mensaje=? WHERE AnoMes=? And idEmpresa=? AND idAlerta=?",
                          {DbValue(f.idEmpl), DbValue(mensaje), mes, empresa, DbValue(f.idAlerta)});
            } else if (f.estado == 'D' && f.idAlerta > 0) {
                t.Escribe(
                    DeleteJoinSql(SessionDialect(db), "Alertas", " WHERE AnoMes=? And idEmpresa=? AND idAlerta=?"),
                    {mes, empresa, DbValue(f.idAlerta)});
            }
        }
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        // A refusal and a commit whose answer never came go on to the window.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        if (causa) *causa = porque;
        return false;
    }
}

}  // namespace qsr
