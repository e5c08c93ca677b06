// The personnel-movement service (see MovPersonal.h).
#include "employees/MovPersonal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SchemaChanges.h"
#include "payroll/DelLiq.h"
#include "payroll/Ley21227.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Registers, rewrites and deletes the open company's MovPersonal rows. Each public function hands
// its writing to EnTransaccion, which runs it in a transaction, gathers the stale-payslip notices
// in a PendientesDelLiq, and commits or returns -1. RegistraMov checks a movement and cuts a
// fixed-term hire into one row per calendar month. Each row goes through InsertaMov, which returns
// an identical existing row's id before it inserts anything. The helpers throw QsrError on a
// failure, so the first failed statement ends the whole transaction. Only codes that
// MovLeidoPorCalculo accepts mark a payslip stale, and kOrigen is the origin handed to those
// deletions.
constexpr const char* kOrigen = "Movimientos de Personal";

// RangoMes fills both bounds of the month that holds dia, and only the last day is kept; the
// callers step to the next month with that day plus one.
int32_t UltimoDiaMes(int32_t dia) {
    int32_t primero = 0, ultimo = 0;
    RangoMes(dia, primero, ultimo);
    return ultimo;
}

// anoMes is year times 100 plus month, so 202403 gives the date of 1 March 2024.
int32_t PrimerDiaMes(int32_t anoMes) { return FechaYMD(anoMes / 100, anoMes % 100, 1); }

bool MismoMes(int32_t a, int32_t b) { return AnoMesDe(a) == AnoMesDe(b); }

// A statement of the service: a failure (already logged and shown by the
// database layer) ends the caller's transaction.
int32_t Ejecuta(const std::string& sql, const DbParams& params) {
    // A negative count from ExecSql becomes an exception, so EnTransaccion stops before the commit
    // and returns -1.
    const int32_t n = ExecSql(DbSession.Db, sql, params, true);
    if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    return n;
}

// The stored payslip of the month, if any, no longer matches its movements;
// what that deletion tells waits in pendientes for the commit.
void MarcaLiqVencida(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, PendientesDelLiq& pendientes) {
    // A non-zero LastErr after the deletion is thrown too, so a payslip that could not be deleted
    // also undoes the movement written with it.
    pendientes.Agrega(DelLiqEmpl(ctx, kOrigen, ctx.empresa.idEmpresa, idEmpl, anoMes,
                                 ProperCase(GetNombreEmpl(idEmpl)), {.avisa = true, .pideRecalculo = true}));
    if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
}

// InsMovPersonal inside the caller's transaction; throws when the row could
// not be added.
int32_t InsertaMov(PayrollContext& ctx, int32_t anoMes, int32_t idEmpl, int16_t tipoMov, int32_t desde,
                   int32_t hasta, PendientesDelLiq& pendientes) {
    const DbValue empresa(ctx.empresa.idEmpresa);
    {
        // Every one of the six fields must match; then the existing id is returned, no row is
        // added and no payslip is marked stale.
        Consulta q("SELECT idMovPersonal FROM MovPersonal WHERE idEmpresa=? And idEmpl=? And AnoMes=? And TipoMov=?"
                   " And Desde=? And Hasta=?",
                   {empresa, DbValue(idEmpl), DbValue(anoMes), DbValue(tipoMov), DbValue(desde), DbValue(hasta)});
        if (!q.Eof() && q.Lng("idMovPersonal") > 0) return q.Lng("idMovPersonal");
    }
    // The row and its id in one statement, on every engine: no row ever
    // exists half-written.
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             InsertIdSql("INSERT INTO MovPersonal (idEmpresa, idEmpl, AnoMes, TipoMov, Desde, Hasta)"
                                         " VALUES (?, ?, ?, ?, ?, ?)",
                                         "IdMovPersonal"),
                             {empresa, DbValue(idEmpl), DbValue(anoMes), DbValue(tipoMov), DbValue(desde),
                              DbValue(hasta)},
                             true);
    int32_t id = 0;
    // A missing recordset or an empty one leaves id at 0, which throws below.
    if (rs && !rs->Eof()) id = GetField(rs->Fields(0)).Lng();
    CloseRs(rs);
    if (id <= 0) throw QsrError(DbSession.LastErr, "No se pudo agregar el movimiento de personal.");
    // Only a newly added row reaches this line, so a movement registered twice marks the payslip
    // only once.
    if (MovLeidoPorCalculo(tipoMov)) MarcaLiqVencida(ctx, idEmpl, anoMes, pendientes);
    return id;
}

// RegMovPersonal inside the caller's transaction.
int32_t RegistraMov(PayrollContext& ctx, int32_t idEmpl, int16_t tipoMov, int32_t desde, int32_t hasta,
                    PendientesDelLiq& pendientes) {
    // Only a retirement (code 2) may lack a start date; its month is then taken from hasta below.
    if (idEmpl == 0 || tipoMov == 0 || (desde == 0 && tipoMov != kMovRetiro)) return 0;
    if (tipoMov == kMovSubsidio && !MismoMes(desde, hasta)) return 0;
    // For example, 20 March to 10 May gives the rows 20–31 March, 1–30 April and 1–10 May, each
    // filed under its own month, and the May id is returned; a hire with no end or within one
    // month falls through to a single row.
    if (tipoMov == kMovContratoFijo && hasta > 0 && AnoMesDe(desde) < AnoMesDe(hasta)) {
        int32_t id = 0;
        int32_t d = desde;
        int32_t e = 0;
        do {
            e = std::min(UltimoDiaMes(d), hasta);
            id = InsertaMov(ctx, AnoMesDe(d), idEmpl, tipoMov, d, e, pendientes);
            d = e + 1;
        } while (e < hasta);
        return id;
    }
    const int32_t mes = AnoMesDe(desde > 0 ? desde : hasta);
    return InsertaMov(ctx, mes, idEmpl, tipoMov, desde, hasta, pendientes);
}

// Runs the writing of one call in its transaction: the result, or -1 with
// nothing of it kept when it failed.  The stale payslips' log lines and
// notices are published after the commit, or handed to the caller whose
// transaction this one runs in (delLlamador), to publish after its own.
// A call that runs its own transaction tells its failure once, after the
// rollback, naming the cause (no failed statement shows a box of its own
// while it writes); a commit whose answer never came is told in its own
// words, and gives -1 too: nothing of it may be taken as stored.  Inside a
// caller's transaction nothing is told: the caller's save tells it, and
// Err() holds the cause.
template <class F>
int32_t EnTransaccion(F&& escribe, PendientesDelLiq* delLlamador = nullptr) {
    // The call owns its transaction only when none is open; only then is a GuardadoQueAvisa made
    // and the failure box shown.
    const bool propia = !DbSession.Db || DbSession.Db->TransLevel() == 0;
    std::optional<GuardadoQueAvisa> avisa;
    if (propia) avisa.emplace();
    PendientesDelLiq pendientes;
    int32_t r = 0;
    try {
        DbTransaction t(DbSession.Db);
        // An exception from escribe or from Commit skips the rest, and nothing collected in
        // pendientes is passed on.
        r = escribe(pendientes);
        t.Commit();
    } catch (const std::exception& e) {
        SetErr(e);
        WriteLog("MovPersonal: " + std::string(e.what()));
        // An uncertain commit is told even inside a caller's transaction; any other failure is
        // told only by a call that owns its transaction; every failure returns -1.
        if (EsConfirmacionIncierta(e))
            Informa({TipoAviso::Advertencia, e.what()});
        else if (propia)
            Informa({TipoAviso::Advertencia,
                     "No se pudo registrar el movimiento de personal; no se registró ningún cambio.\r\n\r\n" +
                         avisa->Frase(e)});
        return -1;
    }
    // The notices are handed on or published only after a commit that succeeded, so a write that
    // failed never reports deleted payslips.
    if (delLlamador)
        delLlamador->Agrega(pendientes);
    else
        pendientes.Publica();
    return r;
}

}  // namespace

bool MovLeidoPorCalculo(int16_t tipoMov) {
    return tipoMov == kMovCambioIndefinido || (tipoMov >= kMovSuspAutoridad21227 && tipoMov <= kMovReduccion21227);
}

int32_t RegMovPersonal(PayrollContext& ctx, int32_t idEmpl, int16_t tipoMov, int32_t desde, int32_t hasta,
                       PendientesDelLiq* pendientes) {
    return EnTransaccion([&](PendientesDelLiq& p) { return RegistraMov(ctx, idEmpl, tipoMov, desde, hasta, p); },
                         pendientes);
}

int32_t InsMovPersonal(PayrollContext& ctx, int32_t anoMes, int32_t idEmpl, int16_t tipoMov, int32_t desde,
                       int32_t hasta, PendientesDelLiq* pendientes) {
    return EnTransaccion(
        [&](PendientesDelLiq& p) { return InsertaMov(ctx, anoMes, idEmpl, tipoMov, desde, hasta, p); }, pendientes);
}

int16_t UpdMovPersonal(PayrollContext& ctx, int32_t idMovPersonal, int32_t idEmpl, int16_t tipoMov, int32_t desde,
                       int32_t hasta, PendientesDelLiq* pendientes) {
    // These checks run before any transaction, so a rejected call writes nothing and shows no box.
    if (idEmpl == 0 || tipoMov == 0 || desde == 0) return -1;
    if (tipoMov == kMovSubsidio && !MismoMes(desde, hasta)) return -2;
    const int32_t r = EnTransaccion([&](PendientesDelLiq& p) {
        const DbValue empresa(ctx.empresa.idEmpresa);
        int16_t tipoAntes = 0;
        int32_t mesAntes = 0;
        int32_t emplAntes = 0;
        {
            Consulta q("SELECT TipoMov, AnoMes, IdEmpl FROM MovPersonal WHERE IdMovPersonal=?",
                       {DbValue(idMovPersonal)});
            // A missing row returns 0 and the transaction commits with nothing changed.
            if (q.Eof()) return 0;
            tipoAntes = static_cast<int16_t>(q.Lng("TipoMov"));
            mesAntes = q.Lng("AnoMes");
            emplAntes = q.Lng("IdEmpl");
        }
        const int32_t mes = AnoMesDe(desde);
        const int32_t n = Ejecuta("UPDATE MovPersonal SET IdEmpl=?, AnoMes=?, TipoMov=?, Desde=?, Hasta=?, IdEmpresa=?"
                                  " WHERE IdMovPersonal=?",
                                  {DbValue(idEmpl), DbValue(mes), DbValue(tipoMov), DbValue(desde), DbValue(hasta),
                                   empresa, DbValue(idMovPersonal)});
        // The old month is marked when the old code was read, and the new month when the new code
        // is read; the second marking is skipped when both codes are read and the employee and
        // month are unchanged. For example, 8 changed to 13 in the same month marks once, and 3
        // changed to 8 marks only the new month.
        const bool antesLeido = MovLeidoPorCalculo(tipoAntes);
        if (antesLeido) MarcaLiqVencida(ctx, emplAntes, mesAntes, p);
        if (MovLeidoPorCalculo(tipoMov) && !(antesLeido && mes == mesAntes && idEmpl == emplAntes))
            MarcaLiqVencida(ctx, idEmpl, mes, p);
        return n;
    }, pendientes);
    // r is -1 on a failure, else the updated row count, which fits int16_t.
    return static_cast<int16_t>(r);
}

bool DelMovPlazoFijo(PayrollContext& ctx, int32_t idEmpl, int32_t desde, int32_t hasta) {
    // A rejected range returns true with no warning and no deletion.
    if (idEmpl <= 0 || desde <= 0 || hasta <= 0 || hasta < desde) return true;
    std::vector<int32_t> meses;
    // The same month walk as RegistraMov, keeping the year-month of each month touched.
    for (int32_t d = desde, e = 0; d <= hasta; d = e + 1) {
        e = std::min(UltimoDiaMes(d), hasta);
        meses.push_back(AnoMesDe(d));
    }
    // The warnings come before the transaction, so they appear even when the deletion then fails.
    for (const int32_t m : meses)
        if (m < ctx.empresa.AnoMes)
            Informa({TipoAviso::Advertencia, "El mes " + FmtAnoMes(m, 0) +
                                                 " ya estaba cerrado, verifique si debe volver a calcular la liquidación."});
    // Code 7 is not a code MovLeidoPorCalculo accepts, so no payslip is marked; the lambda returns
    // 1 so that success can be told from -1.
    return EnTransaccion([&](PendientesDelLiq&) {
               for (const int32_t m : meses)
                   Ejecuta("DELETE FROM MovPersonal WHERE idEmpresa=? And idEmpl=? And AnoMes=? And TipoMov=?",
                           {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(m), DbValue(kMovContratoFijo)});
               return 1;
           }) == 1;
}

bool RegMovContratosMes(PayrollContext& ctx) {
    const int32_t mes = ctx.empresa.AnoMes;
    const int32_t primero = PrimerDiaMes(mes);
    const int32_t ultimo = UltimoDiaMes(primero);
    return EnTransaccion([&](PendientesDelLiq& vencidas) {
               struct Pendiente {
                   int32_t idEmpl, desde, hasta;
               };
               std::vector<Pendiente> pendientes;
               {
                   // Per-project employees (ContrIndef=2) in the month's Resumen, each joined with
                   // that month's contract movements (1, 7, 8); a NULL TipoMov means the employee
                   // has none. The sort keeps each employee's rows together.
                   Consulta q("SELECT r.idEmpl, e.FIngreso, e.FTermino, m.TipoMov"
                              " FROM (Resumen as r INNER JOIN Empleados as e ON r.idEmpresa = e.idEmpresa AND"
                              " r.idEmpl = e.idEmpl)"
                              " LEFT JOIN MovPersonal as m ON r.idEmpresa = m.IdEmpresa AND r.AnoMes = m.AnoMes AND"
                              " r.idEmpl = m.IdEmpl"
                              " WHERE r.idEmpresa=? And r.AnoMes=? And r.ContrIndef=2"
                              " And (m.TipoMov Is NULL Or m.TipoMov in (1,7,8))"
                              " ORDER BY r.idEmpl, m.TipoMov",
                              {DbValue(ctx.empresa.idEmpresa), DbValue(mes)});
                   int32_t actual = 0;
                   bool califica = false;
                   Pendiente p{};
                   // The first row of each employee builds its period, and any row with a movement
                   // disqualifies that employee. A hire date in an earlier month starts the period
                   // on the month's first day, and an end of 0 or in a later month ends it on the
                   // last day. A hire date of 0 stays 0, and RegistraMov then registers nothing.
                   for (; !q.Eof(); q.MoveNext()) {
                       const int32_t id = q.Lng("idEmpl");
                       if (id != actual) {
                           if (actual != 0 && califica) pendientes.push_back(p);
                           actual = id;
                           califica = true;
                           int32_t desde = q.Lng("FIngreso");
                           if (desde > 0 && AnoMesDe(desde) < mes) desde = primero;
                           int32_t hasta = q.Lng("FTermino");
                           if (hasta == 0 || AnoMesDe(hasta) > mes) hasta = ultimo;
                           p = Pendiente{id, desde, hasta};
                       }
                       if (!q.IsNull("TipoMov")) califica = false;
                   }
                   // Flushes the last employee, whose group has no following row to close it.
                   if (actual != 0 && califica) pendientes.push_back(p);
               }
               for (const Pendiente& p : pendientes)
                   if (RegistraMov(ctx, p.idEmpl, kMovContratoFijo, p.desde, p.hasta, vencidas) < 0) return -1;
               return 1;
           }) == 1;
}

}  // namespace qsr
