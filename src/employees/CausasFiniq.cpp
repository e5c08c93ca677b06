// The legal causes of an employee's terminations (see CausasFiniq.h).
#include "employees/CausasFiniq.h"

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

// With no row for this company and employee, the default is returned: existe false, rut 0 and
// fIngreso 0.
EmpleadoCausas LeeEmpleadoCausas(const PayrollContext& ctx, int32_t idEmpl) {
    EmpleadoCausas e;
    Consulta q("SELECT Rut, " + SqlNombreEmpl(true, "Empleados") +
                   ", FIngreso FROM Empleados WHERE idEmpresa=? And idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    if (q.Eof()) return e;
    e.existe = true;
    e.rut = NumeroRutTexto(q.Txt("Rut"));
    e.nombre = q.Txt("Nombre");
    e.fIngreso = q.Lng("FIngreso");
    return e;
}

std::vector<FechaTermino> FechasTermino(const PayrollContext& ctx, int32_t idEmpl, int32_t fIngreso) {
    std::vector<FechaTermino> v;
    // Only movements of kind 2 whose end is on or after the hire date are kept. With fIngreso 0,
    // every termination with a non-negative end date qualifies.
    Consulta q("SELECT Hasta, idMovPersonal FROM MovPersonal WHERE idEmpresa=? And idEmpl=? And TipoMov=2"
               " And Hasta >=? ORDER BY Hasta DESC",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(fIngreso)});
    for (; !q.Eof(); q.MoveNext()) v.push_back({q.Lng("Hasta"), q.Lng("idMovPersonal")});
    return v;
}

std::vector<CausaTermino> LeeCausas(const PayrollContext& ctx, int32_t idEmpl) {
    std::vector<CausaTermino> v;
    // The inner join drops causes whose movement no longer exists. The left join keeps causes with
    // an unknown article code, whose Artic and Causa then read empty. Rows come latest termination
    // first, then in idCausa order.
    Consulta q("SELECT m.Hasta, f.idMovPersonal, f.FAvisoEscr, f.CodArtic, f.idCausa, a.Causa as Artic,"
               " a.Descrip as Causa FROM (CausaFiniq as f INNER JOIN MovPersonal m ON f.idEmpresa=m.idEmpresa"
               " And f.idEmpl=m.idEmpl And f.idMovPersonal=m.idMovPersonal) LEFT JOIN CausalesFin as a"
               " ON f.CodArtic=a.CodCausal WHERE f.idEmpresa=? And f.idEmpl=? ORDER BY m.Hasta DESC, f.idCausa",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    for (; !q.Eof(); q.MoveNext()) {
        CausaTermino c;
        c.hasta = q.Lng("Hasta");
        c.idMovPersonal = q.Lng("idMovPersonal");
        c.fAvisoEscr = q.Lng("FAvisoEscr");
        c.codArtic = q.Lng("CodArtic");
        c.idCausa = q.Lng("idCausa");
        c.articulo = q.Txt("Artic");
        c.causal = q.Txt("Causa");
        v.push_back(std::move(c));
    }
    return v;
}

bool GrabaCausas(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, int32_t anoMes,
                 const std::vector<CausaGrabar>& filas) {
    const DbValue emp(ctx.empresa.idEmpresa);
    const DbValue empl(idEmpl);
    // The save tells its own failure, with its cause, in one box.
    const GuardadoQueAvisa avisa;
    try {
        // Leaving the try through an exception skips Commit, so no row of filas stays written.
        DbTransaction t(db);
        for (const CausaGrabar& f : filas) {
            int32_t n = 0;
            // Only "I" and "U" write; a row with any other estado is skipped without a statement.
            if (f.estado == "I") {
                // idCausa is not given, so the database assigns it. AnoMes is written only here,
                // which is why an update keeps the month it was first stored under.
                n = ExecSql(db,
                            "INSERT INTO CausaFiniq ( idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes)"
                            " VALUES (?, ?, ?, ?, ?, ?)",
                            {emp, empl, DbValue(f.idMovPersonal), DbValue(f.fAvisoEscr), DbValue(f.codArtic),
                             DbValue(anoMes)},
                            true);
            } else if (f.estado == "U") {
                n = ExecSql(db,
                            "UPDATE CausaFiniq SET idMovPersonal=?, FAvisoEscr=?, CodArtic=? WHERE idEmpresa=?"
                            " And idCausa=? And idEmpl=?",
                            {DbValue(f.idMovPersonal), DbValue(f.fAvisoEscr), DbValue(f.codArtic), emp,
                             DbValue(f.idCausa), empl},
                            true);
            } else {
                continue;
            }
            // ExecSql reports failure as a negative count instead of throwing. It is turned into a
            // QsrError carrying the session's last error so the rollback path handles it. An
            // update that matches no row returns 0 and passes.
            if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        }
        t.Commit();
    } catch (const std::exception& e) {
        // The error is recorded and logged, then shown once in a single warning that says no
        // change was kept, together with the failure phrase.
        SetErr(e);
        WriteLog("GrabaCausas: " + std::string(e.what()));
        Informa({TipoAviso::Advertencia,
                 MensajeFallaGrabacion(e, "No se pudieron grabar las causales de término; no se guardó ningún "
                                          "cambio.\r\n\r\n" +
                                              FraseFalla(ErrNumberOf(e), e.what()))});
        return false;
    }
    return true;
}

}  // namespace qsr
