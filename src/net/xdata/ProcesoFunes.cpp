// Applying answered FUNs (see ProcesoFunes.h).
#include "net/xdata/ProcesoFunes.h"

#include "common/Log.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "db/Recordset.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"

namespace qsr {

namespace {

std::string Nombre(const RegFun& f) {
    return std::to_string(f.RutAfi) + "-" + f.DvAfi + " " + f.Nombres + " " + f.ApePat;
}

// Turns a negative ExecSql result into an exception. It carries the database's error text, or the
// SQL itself when that text is empty, so one failure aborts the whole transaction in ProcesaFunes.
void Ejecuta(const std::string& sql, const DbParams& p) {
    if (ExecSql(DbSession.Db, sql, p, false) < 0)
        throw std::runtime_error(DbSession.LastErrText.empty() ? sql : DbSession.LastErrText);
}

}  // namespace

// Returns false only when a FUN has no percentage and a UF value of 100 or more. Every other FUN
// yields a plan. The last value is 3 only when both a percentage and UF are present; otherwise it
// is 2.
bool PlanDeFun(const RegFun& f, PlanFun& plan) {
    if (f.CotPorc > 0) {
        if (f.CotUF > 0)
            plan = {0, f.CotUF, 3};
        else
            plan = {0, static_cast<double>(f.CotPesos), 2};
        return true;
    }
    if (f.CotUF == 0) {
        plan = {static_cast<double>(f.CotPesos), 0, 2};
        return true;
    }
    if (f.CotUF < 100) {
        plan = {f.CotUF, static_cast<double>(f.CotPesos), 2};
        return true;
    }
    return false;
}

// Every change runs in a single transaction. The first failure rolls all of it back, clears
// omitidos and returns only the error. Payslip removals and the per-FUN log lines are published
// only after the commit.
ResultadoProcesoFunes ProcesaFunes(PayrollContext& ctx, int32_t anoMes, const std::vector<RegFun>& funes,
                                   int32_t nFunes, bool reporteFallido) {
    ResultadoProcesoFunes r;
    const int32_t empresa = ctx.empresa.idEmpresa;
    const bool mesTrabajo = anoMes == ctx.empresa.AnoMes;
    // Only the first nFunes entries are processed, capped at the vector's size.
    const int32_t n = std::min<int32_t>(nFunes, static_cast<int32_t>(funes.size()));
    std::vector<std::string> registro;
    PendientesDelLiq pendientes;
    int32_t actualizados = 0, rechazados = 0;
    std::string actual;
    // A failed statement (the stale payslip's removal among them) shows no
    // box while the plans are held: the result names its cause once.
    GuardadoQueAvisa avisa;
    try {
        DbTransaction t(DbSession.Db);
        for (int32_t i = 0; i < n; ++i) {
            const RegFun& f = funes[static_cast<size_t>(i)];
            // Unchanged FUNs are skipped entirely.
            if (!f.Cambiado) continue;
            // When reporting to the portal failed, FUNs with Estado 1 are not applied. Those that
            // were accepted or rejected are listed as not informed.
            if (reporteFallido && f.Estado == 1) {
                if (f.Decision == 2 || f.Decision == 3) r.noInformados.push_back(Nombre(f));
                continue;
            }
            // Rejections are only counted; they touch no rows.
            if (f.Decision == 3) {
                ++rechazados;
                continue;
            }
            // Only accepted FUNs with a known employee go on to be applied.
            if (f.Decision != 2 || f.idEmpl <= 0) continue;
            PlanFun plan;
            if (!PlanDeFun(f, plan)) {
                r.omitidos.push_back(Nombre(f) + ": la cotización de " + StrDbl(f.CotUF) +
                                     " UF sin porcentaje no corresponde a un plan válido.");
                continue;
            }
            // Remembers the FUN being applied, so the error message can name it if a statement
            // throws.
            actual = Nombre(f);
            int32_t idIsapreEmp = 0;
            {
                // The block limits the recordset's lifetime to this lookup.
                RecordsetPtr rs = OpenRs(DbSession.Db,
                                         "SELECT IdIsapreEmp FROM IsapreEmp WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                                         {DbValue(empresa), DbValue(anoMes), DbValue(f.idEmpl)}, false);
                if (!rs) throw std::runtime_error("no se pudo leer el plan de salud");
                if (!rs->Eof()) idIsapreEmp = GetField(rs->Fields("IdIsapreEmp")).Lng();
            }
            const std::string folio = std::to_string(f.Folio);
            // An existing plan row for the month is updated. Otherwise a new row is inserted with
            // TipoValor and Valor set to 0. In both cases the folio goes into NumContrato.
            if (idIsapreEmp > 0)
                Ejecuta("UPDATE IsapreEmp SET ValorUF=?, AdicSalud=?, monAdicSalud=?, NumContrato=?, idIsapre=? "
                        "WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                        {DbValue(plan.valorUF), DbValue(plan.adicSalud), DbValue(plan.monAdicSalud), DbValue(folio),
                         DbValue(f.idIsapre), DbValue(empresa), DbValue(anoMes), DbValue(f.idEmpl)});
            else
                Ejecuta("INSERT INTO IsapreEmp ( idEmpresa, AnoMes, idEmpl, ValorUF, AdicSalud, monAdicSalud, "
                        "NumContrato, idIsapre, TipoValor, Valor ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, 0, 0 )",
                        {DbValue(empresa), DbValue(anoMes), DbValue(f.idEmpl), DbValue(plan.valorUF),
                         DbValue(plan.adicSalud), DbValue(plan.monAdicSalud), DbValue(folio), DbValue(f.idIsapre)});
            registro.push_back("Funes Proc: Rut:" + std::to_string(f.RutAfi) +
                               ", IdIsapreEmp=" + std::to_string(idIsapreEmp) + ", Rc=1");
            // The employee's own idIsapre changes only when the month being processed is the
            // company's working month.
            if (mesTrabajo)
                Ejecuta("UPDATE Empleados SET idIsapre=? WHERE idEmpresa=? And idEmpl=?",
                        {DbValue(f.idIsapre), DbValue(empresa), DbValue(f.idEmpl)});
            // Any payslip saved for that month is invalidated, since it was computed with the old
            // plan. A non-empty notice adds the employee to liqBorradas.
            const ResultadoDelLiq d =
                DelLiqEmpl(ctx, "Procesar FUNes", empresa, f.idEmpl, anoMes, Nombre(f), OpcionesDelLiq{});
            if (!d.ok) throw std::runtime_error("no se pudo invalidar la liquidación guardada");
            if (!d.aviso.empty()) r.liqBorradas.push_back(Nombre(f));
            // Removals are collected here and published after the commit, so a rollback leaves
            // nothing announced.
            pendientes.Agrega(d);
            ++actualizados;
        }
        t.Commit();
    } catch (const std::exception& e) {
        WriteLog("ProcesaFunes: " + std::string(e.what()));
        // The message names the FUN that failed, if any, and states that nothing was saved. It is
        // combined with the phrase from the guard that held back the database boxes.
        r.error = MensajeFallaGrabacion(e, MensajeFallaGrabacion("No se pudieron actualizar los planes de salud" +
                                                                     (actual.empty() ? "" : " (" + actual + ")") +
                                                                     "; no se guardó ningún cambio.",
                                                                 avisa.Frase(e)));
        r.omitidos.clear();
        return r;
    }
    pendientes.Publica();
    for (const std::string& l : registro) WriteLog(l);
    r.ok = true;
    r.actualizados = actualizados;
    r.rechazados = rechazados;
    if (actualizados > 0 || rechazados > 0)
        WriteLog("Procesar FUNes: nFunes=" + std::to_string(nFunes) + ", nAct=" + std::to_string(actualizados) +
                 ", nRec=" + std::to_string(rechazados));
    return r;
}

// A failure shows only its error text. Otherwise it shows a summary line, then the not-informed
// and not-applied lists, with each name on its own line.
std::string TextoProcesoFunes(const ResultadoProcesoFunes& r) {
    if (!r.ok) return r.error;
    std::string t = r.actualizados == 0
                        ? "No se actualizaron planes en el sistema, sólo se informaron los rechazos."
                        : "Se actualizaron los planes de " + std::to_string(r.actualizados) + " empleados.";
    if (!r.noInformados.empty()) {
        t += "\r\n\r\nNo se informaron al Portal Isapres y no se aplicaron los FUNes pendientes de:";
        for (const std::string& s : r.noInformados) t += "\r\n" + s;
    }
    if (!r.omitidos.empty()) {
        t += "\r\n\r\nNo se aplicaron:";
        for (const std::string& s : r.omitidos) t += "\r\n" + s;
    }
    return t;
}

}  // namespace qsr
