// Checking and saving the salary-detail grid (see SueldosGraba.h).
#include "monthly/SueldosGraba.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "employees/MovPersonal.h"
#include "monthly/GrabaGrilla.h"
#include "monthly/GrabaMes.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/DelLiq.h"
#include "payroll/EstadoLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

constexpr int16_t kMovAusentismo = 11;   // "Otros movimientos (ausentismo)"
constexpr int16_t kMovReliqPremio = 12;  // "Reliquidación, Premio, Bono"
constexpr int32_t kMesCovid = 202106;    // the Covid insurance exists from June 2021

// The employee's name as the grid shows it; it is used in the check messages and when the
// employee's stored result is invalidated.
std::string Nombre(const GridModel& g, int32_t r) { return g.TextMatrix(r, kSuEmpleado); }

// An amount cell: NULL when empty, else the typed number (0 when it is not one).
DbValue Monto(const GridModel& g, int32_t r, int32_t c) {
    // A cell that holds only blanks also counts as empty and is stored as NULL, not as 0.
    if (TrimBlanks(g.TextMatrix(r, c)).empty()) return DbValue();
    return DbValue(SuNum(g, r, c));
}
// Unlike Monto, Regional and Plano always bind a number, so an empty cell of these columns is
// never stored as NULL. Si gives 1 only for the exact text "Si"; any other text, empty included,
// gives 0.
DbValue Regional(const GridModel& g, int32_t r, int32_t c) { return DbValue(SuNum(g, r, c)); }
DbValue Plano(const GridModel& g, int32_t r, int32_t c) { return DbValue(SuVal(g, r, c)); }
DbValue Si(const GridModel& g, int32_t r, int32_t c) { return DbValue(g.TextMatrix(r, c) == "Si" ? 1 : 0); }

// The family-allowance bracket of a row, 0 outside the month's table (0 to 4).
int32_t Tramo(const GridModel& g, int32_t r) {
    const int32_t t = SuId(g, r, kSuTramoAsigFam);
    // For example, a stored bracket of 5 or -1 is written as 0.
    return t < 0 || t > 4 ? 0 : t;
}

// Collects the idEmpl column of each result row; an employee returned more than once is kept once.
std::set<int32_t> Empleados(const std::string& sql, const DbParams& params) {
    std::set<int32_t> ids;
    for (Consulta q(sql, params); !q.Eof(); q.MoveNext()) ids.insert(q.Lng("idEmpl"));
    return ids;
}

// The stored row of an employee-month, or a new one: its idSueldos.  A row
// already stored (kept out of this user's view, or by another window) is
// taken over and updated instead of failing on the duplicate key.
int32_t FilaSueldo(GrabacionVigilada& t, int32_t idEmpresa, int32_t anoMes, int32_t idEmpl) {
    // The lookup uses the employee-month key, not the grid's idSueldos, so a new grid row for an
    // employee who already has a stored row of the month reuses that row.
    const DbParams clave{DbValue(idEmpresa), DbValue(anoMes), DbValue(idEmpl)};
    {
        Consulta q("SELECT idSueldos FROM Sueldos WHERE idEmpresa=? And AnoMes=? And idEmpl=?", clave);
        if (!q.Eof()) {
            t.Conserva(q.Lng("idSueldos"));
            return q.Lng("idSueldos");
        }
    }
    // The insert sets only the key columns; EscribeFila fills every other column right after, with
    // the id returned here.
    return static_cast<int32_t>(
        t.InsertaOFalla("INSERT INTO Sueldos (idEmpresa,AnoMes, idEmpl ) VALUES (?, ?, ?)", "idSueldos", clave));
}

void EscribeFila(GrabacionVigilada& t, const GridModel& g, int32_t r, int32_t idEmpresa, int32_t anoMes, int32_t idEmpl,
                 int32_t idSueldos) {
    // The order must match the placeholders of the UPDATE below. idEmpl appears twice, once for
    // SET and once for WHERE. Monthly days are floored (29.7 is stored as 29), and the heavy-work
    // cell is divided by 100 (4 is stored as 0.04).
    const DbParams p{
        Regional(g, r, kSuSueldoBase),
        Monto(g, r, kSuImpSegCes),
        Monto(g, r, kSuImpSIS),
        DbValue(idEmpl),
        Monto(g, r, kSuBono),
        Monto(g, r, kSuComision),
        Monto(g, r, kSuMayorRet),
        Monto(g, r, kSuGratific),
        Monto(g, r, kSuColac),
        Monto(g, r, kSuMoviliz),
        Regional(g, r, kSuDiasNoTrab),
        Monto(g, r, kSuAsigFamiliar),
        Regional(g, r, kSuDiasSemana),
        Regional(g, r, kSuHorasSem),
        Regional(g, r, kSuHorasExt),
        Regional(g, r, kSuHorasExt100),
        Regional(g, r, kSuOtrasHrsExt),
        Regional(g, r, kSuNOtrasHrsExt),
        Regional(g, r, kSuMinAtrasos),
        DbValue(std::floor(SuVal(g, r, kSuDiasMensuales))),
        Regional(g, r, kSuDiasLicenc),
        DbValue(SuId(g, r, kSuIdCCosto)),
        Plano(g, r, kSuNCargasFam),
        Plano(g, r, kSuNCargasMat),
        Plano(g, r, kSuNCargasInv),
        Plano(g, r, kSuLiquidoEsp),
        Plano(g, r, kSuLiquidoObt),
        DbValue(Tramo(g, r)),
        Plano(g, r, kSuIdZona),
        Plano(g, r, kSuTSueldo),
        DbValue(SuVal(g, r, kSuPTPesado) / 100),
        Plano(g, r, kSuIdSucursal),
        Monto(g, r, kSuRebBImpto),
        Si(g, r, kSuAdicAfp),
        Si(g, r, kSuSegCovid),
        Si(g, r, kSuAfpFcs),
        Plano(g, r, kSuCodBonoLre),
        DbValue(static_cast<int32_t>(SNtoBool(g.TextMatrix(r, kSuRetenc3P), 2))),
        DbValue(anoMes),
        DbValue(idEmpresa),
        DbValue(idEmpl),
        DbValue(idSueldos),
    };
    // The WHERE clause needs both the employee-month key and idSueldos, so only that employee's
    // row with that id can change.
    t.Escribe("UPDATE Sueldos SET SueldoBase=?,ImpSegCes=?,ImpSIS=?,idEmpl=?,Bono=?,Comision=?,MayorRet=?,Gratific=?,"
              "Colac=?,Moviliz=?,DiasNoTrab=?,AsigFamiliar=?,DiasSemana=?,HorasSem=?,HorasExt=?,HorasExt100=?,"
              "OtrasHrsExt=?,nOtrasHrsExt=?,MinAtrasos=?,DiasMensuales=?,DiasLicenc=?,idCCosto=?, NCargasFam=?,"
              " NCargasMat=?, NCargasInv=?, LiquidoEsp=?, LiquidoObt=?, TramoAsigFam=?, idZona=?, TSueldo=?,"
              " PTPesado=?,idSucursal=?,RebBImptoEx=?,AdicAfp=?,SegCovid=?,AFP_FCS=?,CodBonoLre=?,Retenc3P=?"
              " WHERE AnoMes=? And idEmpresa=? And idEmpl=? AND idSueldos=?",
              p);
}

// The movements Previred needs for a written row, inside the save's
// transaction: pay after the termination (12, once on the month's first
// day) and days not worked (11, from the first day).  A change of the days
// rewrites the month's movement from the first day instead of adding an
// overlapping one.
void RegistraMovimientos(PayrollContext& ctx, const GridModel& g, int32_t r, int32_t idEmpl, int32_t anoMes,
                         int32_t primerDia) {
    const double fTermino = SuVal(g, r, kSuFTermino);
    // A value of 1000 or less, such as 0 from an empty cell, counts as no termination date.
    // Movement 12 is registered only when the termination falls before the month's first day.
    if (fTermino > 1000 && fTermino < primerDia) {
        if (RegMovPersonal(ctx, idEmpl, kMovReliqPremio, primerDia, primerDia) < 0)
            throw QsrError(kErrInternal, "No se pudo registrar el movimiento de personal.");
    }
    const double dias = SuNum(g, r, kSuDiasNoTrab);
    const double diasIni = SuNum(g, r, kSuDiasNoTrabIni);
    // Nothing is registered when no days are not worked, or when the count is the same as when the
    // grid loaded it (loaded 3, still 3). Lowering the days to 0 leaves any stored movement as it
    // is.
    if (dias <= 0 || dias == diasIni) return;
    // The days run from the first day inclusive: 5 days from first day P end at P + 4.
    const int32_t hasta = CLngVb(primerDia + dias - 1);
    int32_t idMov = 0;
    int32_t hastaMov = 0;
    {
        // The movement this window registered for the loaded days comes
        // first; else any of the month that starts on the first day.
        const int32_t hastaIni = diasIni > 0 ? CLngVb(primerDia + diasIni - 1) : 0;
        Consulta q("SELECT IdMovPersonal, Hasta FROM MovPersonal WHERE IdEmpresa=? And IdEmpl=? And AnoMes=?"
                   " And TipoMov=? And Desde=? ORDER BY IdMovPersonal",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(anoMes), DbValue(kMovAusentismo),
                    DbValue(primerDia)});
        // The first movement by id is taken, but any later one whose end matches the loaded days'
        // end replaces it. With no loaded days, hastaIni is 0, so only a stored end of 0 could
        // replace the first one.
        for (; !q.Eof(); q.MoveNext()) {
            if (idMov == 0 || q.Lng("Hasta") == hastaIni) {
                idMov = q.Lng("IdMovPersonal");
                hastaMov = q.Lng("Hasta");
            }
        }
    }
    // No movement yet means a new one is registered. A movement with a different end is rewritten.
    // A movement with the same end is left alone and n stays 0.
    int32_t n = 0;
    if (idMov == 0) {
        n = RegMovPersonal(ctx, idEmpl, kMovAusentismo, primerDia, hasta);
    } else if (hastaMov != hasta) {
        n = UpdMovPersonal(ctx, idMov, idEmpl, kMovAusentismo, primerDia, hasta);
    }
    // A negative count from either call aborts the whole save through the exception, which
    // GrabaSueldos catches.
    if (n < 0) throw QsrError(kErrInternal, "No se pudo registrar el movimiento de personal.");
}

// The first employee of the month (active, within the user's view of the
// private roll) whose rows add up to more than 30 monthly days: "" when none.
std::string ExcedeDiasMes(PayrollContext& ctx, int32_t anoMes) {
    // Sums DiasMensuales over all stored rows of each active employee, across cost centres.
    // Because it runs inside the save, it sees the rows just written: rows of 20 and 15 days give
    // 35, and the save fails. The private-roll filter applies only to users without that
    // privilege.
    std::string sql =
        "SELECT Empleados.idEmpl, Sum(DiasMensuales) as nDias FROM Sueldos INNER JOIN Empleados ON"
        " Sueldos.idEmpresa=Empleados.idEmpresa And Sueldos.idEmpl=Empleados.idEmpl"
        " WHERE AnoMes=? AND Sueldos.idEmpresa=? AND Activo=1";
    if (!TienePriv(ctx, PrivRolPrivado)) sql += " AND (RolPrivado = 0 OR RolPrivado IS NULL)";
    sql += " GROUP BY Empleados.idEmpl ";
    for (Consulta q(sql, {DbValue(anoMes), DbValue(ctx.empresa.idEmpresa)}); !q.Eof(); q.MoveNext())
        if (q.Dbl("nDias") > kSuDiasMesContrato)
            return "La cantidad de días mensuales de " + TrimBlanks(GetNombreEmpl(q.Lng("idEmpl"))) + " supera los 30 días.";
    return "";
}

}  // namespace

ResultadoValidaSueldos ValidaSueldos(PayrollContext& ctx, const GridModel& g, const EstadoSueldos& e) {
    ResultadoValidaSueldos res;
    int32_t sinCCosto = 0;
    // The Covid insurance can only be told about for employees paid it in
    // the last twelve months: one reading finds them, instead of one search
    // of the month results per row.
    std::set<int32_t> conCovid;
    // In yyyymm form, anoMes - 100 is the same month a year earlier: 202203 gives 202103, which is
    // raised to 202106.
    if (e.anoMes >= kMesCovid)
        conCovid = Empleados("SELECT DISTINCT idEmpl FROM Resumen WHERE idEmpresa=? And AnoMes >= ? And MontoCovid > 0",
                             {DbValue(ctx.empresa.idEmpresa), DbValue(std::max(kMesCovid, e.anoMes - 100))});
    for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r) {
        // Unnamed rows and hidden rows (height below 1) are not checked.
        if (!SuFilaConNombre(g, r) || g.RowHeight(r) < 1) continue;
        const std::string nombre = Nombre(g, r);
        // Warns, records the row and returns res with ok still false, so the first failing row
        // stops the checks and the save.
        auto para = [&](const std::string& texto) {
            Informa({TipoAviso::Advertencia, texto});
            res.fila = r;
            return res;
        };
        bool vacias = true;
        // The row counts as empty only if every column from the base salary through the family
        // allowance has empty text; a single blank is not empty.
        for (int32_t c = kSuSueldoBase; c <= kSuAsigFamiliar; ++c) vacias = vacias && g.TextMatrix(r, c).empty();
        if (vacias) return para("Debe ingresar algún valor para " + nombre);
        // -1 stands for automatic gratification, so only values below -1 are refused.
        if (SuNum(g, r, kSuGratific) < -1) return para("Valor de gratificación inválido.");
        const double dias = SuNum(g, r, kSuDiasMensuales);
        if (dias <= 0)
            return para("Debe ingresar la cantidad de días mensuales según contrato para " + nombre +
                        "\r\nEl mes completo corresponde a 30 días.");
        if (dias > kSuDiasMesContrato) return para("La cantidad de días mensuales supera a los 30 para " + nombre);
        const double horas = SuNum(g, r, kSuHorasSem);
        if (horas <= 0) return para("Debe ingresar la cantidad de horas semanales según contrato para " + nombre);
        // Too many hours only warns: the loop goes on, and res.fila keeps this row unless a later
        // row warns or fails.
        if (horas > kSuHorasSemTope) {
            Informa({TipoAviso::Advertencia,
                     "Advertencia\r\nLa cantidad de horas semanales supera el tope de 45 horas semanales para " + nombre});
            res.fila = r;
        }
        if (SuNum(g, r, kSuDiasSemana) > kSuDiasSemanaTope) return para("La cantidad de días semanales es mayor que siete.");
        // The limit is 12 extra hours per monthly day, so 30 days allow 360 hours and 31 are
        // refused at 15 days.
        if (12 * dias < SuNum(g, r, kSuHorasExt))
            return para("La cantidad de horas extras supera a las del mes de " + nombre);
        // Declining the question stops the save with ok false, but without a further message.
        if (SuNum(g, r, kSuDiasNoTrab) > dias &&
            !Confirma("La cantidad de días no trabajados supera a los días mensuales de " + nombre +
                          "\r\n¿ Desea continuar ?",
                      false, TipoAviso::Advertencia)) {
            res.fila = r;
            return res;
        }
        // Rows without a cost centre are only counted here; they are warned about once, after the
        // loop.
        if (SuVal(g, r, kSuIdCCosto) <= 0) ++sinCCosto;
        // The bracket, load-count and salary-kind checks apply only to months that pay the family
        // allowance by bracket.
        if (e.asigFamPorTramo) {
            const double cargas = SuVal(g, r, kSuNCargasFam) + SuVal(g, r, kSuNCargasMat) + SuVal(g, r, kSuNCargasInv);
            if (cargas > 0 && SuVal(g, r, kSuTramoAsigFam) <= 0)
                return para("Falta seleccionar el tramo de asignación familiar de " + nombre);
            if (SuVal(g, r, kSuNCargasMat) > 1)
                return para("El número de cargas maternales no puede ser mayor que 1. Ver " + nombre);
            if (SuVal(g, r, kSuNCargasInv) > 1)
                return para("El número de cargas inválidas no puede ser mayor que 1. Ver " + nombre);
            if (SuVal(g, r, kSuTSueldo) <= 0) return para("Debe seleccionar el tipo de sueldo. Ver " + nombre);
        }
        // A bonus without an LRE code only warns and does not stop the save.
        if (SuNum(g, r, kSuBono) != 0 && SuVal(g, r, kSuCodBonoLre) <= 0)
            Informa({TipoAviso::Advertencia, "Debería seleccionar un tipo de bono LRE. Ver " + nombre});
        // Only employees paid Covid insurance in the last twelve months reach ChkSeguroCovid. Its
        // last argument tells whether the Covid cell holds any text.
        if (e.anoMes >= kMesCovid && conCovid.count(SuId(g, r, kSuIdEmpl)))
            ChkSeguroCovid(ctx, SuId(g, r, kSuIdEmpl), e.anoMes, nombre, !g.TextMatrix(r, kSuSegCovid).empty());
    }
    if (e.variosCCostos && sinCCosto > 0)
        Informa({TipoAviso::Advertencia, "Hay " + std::to_string(sinCCosto) +
                                             " empleados que no tienen Centro de Costo asignado, estos sólo serán "
                                             "incluidos en los reportes cuando se elija la opción '(todos)'."});
    res.ok = true;
    return res;
}

ResultadoGrabaSueldos GrabaSueldos(PayrollContext& ctx, GridModel& g, EstadoSueldos& e) {
    ResultadoGrabaSueldos res;
    // The save is on its way from its checks, which read the month's rows.
    GuardadoEnCurso enCurso(DbSession.Db);
    const ResultadoValidaSueldos v = ValidaSueldos(ctx, g, e);
    res.fila = v.fila;
    if (!v.ok) return res;

    const int32_t empresa = ctx.empresa.idEmpresa;
    const int32_t anoMes = e.anoMes;
    // The month's first day: 202403 gives year 2024, month 3, day 1.
    const int32_t primerDia = FechaYMD(anoMes / 100, anoMes % 100, 1);
    struct Escrita {
        int32_t fila;
        int32_t idSueldos;  // above 0: a new row's id
    };
    std::vector<Escrita> escritas;
    // The stored rows the save updates or deletes, as the grid loaded them.
    std::vector<int64_t> vigiladas;
    // Only updated or deleted rows that have a stored id are guarded; a new row has nothing stored
    // to compare.
    for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r) {
        const std::string estado = g.TextMatrix(r, kSuEstado);
        if ((estado == "U" || estado == "D") && SuFilaConNombre(g, r) && SuId(g, r, kSuIdSueldos) > 0)
            vigiladas.push_back(SuId(g, r, kSuIdSueldos));
    }
    // A copy also guards the stored rows of the employees it replaces, because the delete below
    // removes them.
    if (e.copiaMesAnt)
        for (int64_t c : e.cargadas.ClavesDe(e.emplReemplazo)) vigiladas.push_back(c);
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        GrabacionVigilada t(&e.cargadas, vigiladas);
        LiqsInvalidadas liqs(ctx, anoMes);

        // The replaced rows go first, so that FilaSueldo then inserts fresh rows for those
        // employees instead of taking the old ones over.
        if (e.copiaMesAnt && !e.emplReemplazo.empty()) {
            t.Escribe(DeleteJoinSql(DbSession.Dialect, "Sueldos",
                                    " WHERE AnoMes=? AND idEmpresa=? AND idEmpl IN (" +
                                        SqlIntList(ListaIds(e.emplReemplazo)) + ")"),
                      {DbValue(anoMes), DbValue(empresa)});
        }
        for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r) {
            const int32_t idEmpl = SuId(g, r, kSuIdEmpl);
            const int32_t idCCosto = SuId(g, r, kSuIdCCosto);
            const std::string estado = g.TextMatrix(r, kSuEstado);
            // Rows with no state are unchanged and written nothing. The cost-centre carry below
            // still runs for every row with an employee and a cost centre.
            if (!estado.empty() && SuFilaConNombre(g, r)) {
                int32_t idSueldos = SuId(g, r, kSuIdSueldos);
                int32_t nuevo = 0;
                if (estado == "I") {
                    idSueldos = FilaSueldo(t, empresa, anoMes, idEmpl);
                    nuevo = idSueldos;
                }
                if (estado == "I" || estado == "U") {
                    EscribeFila(t, g, r, empresa, anoMes, idEmpl, idSueldos);
                    RegistraMovimientos(ctx, g, r, idEmpl, anoMes, primerDia);
                } else if (estado == "D" && !g.TextMatrix(r, kSuIdSueldos).empty()) {
                    const DbParams clave{DbValue(anoMes), DbValue(empresa), DbValue(idEmpl)};
                    t.Escribe(DeleteJoinSql(DbSession.Dialect, "Sueldos",
                                            " WHERE AnoMes=? AND idSueldos=? AND idEmpresa=? And idEmpl=?"),
                              {DbValue(anoMes), DbValue(idSueldos), DbValue(empresa), DbValue(idEmpl)});
                    // History and daily attendance are removed for the whole employee-month,
                    // whatever the cost centre of the deleted row.
                    for (const char* tabla : {"EmplHist", "AsistDiario"})
                        t.Escribe(DeleteJoinSql(DbSession.Dialect, tabla,
                                                " WHERE AnoMes=? AND idEmpresa=? AND idEmpl=?"),
                                  clave);
                }
                // The rows are only recorded here; the grid itself is changed only after the
                // commit, so a failure leaves it as it was.
                escritas.push_back({r, nuevo});
                // The stored result no longer matches the salary row.
                liqs.Invalida(ctx, e.origen, idEmpl, Nombre(g, r));
            }
            if (e.cCostoMesesAnt && idEmpl > 0 && idCCosto > 0)
                t.Escribe("UPDATE Sueldos SET idCCosto=? WHERE idEmpresa=? And AnoMes < ? And idEmpl=?"
                          " And (idCCosto IS NULL Or idCCosto <= 0)",
                          {DbValue(idCCosto), DbValue(empresa), DbValue(anoMes), DbValue(idEmpl)});
        }
        // Runs after every write, so it checks the month as it would be committed.
        res.error = ExcedeDiasMes(ctx, anoMes);
        if (!res.error.empty()) return res;  // rolled back: nothing stays written
        // Commit comes first; the results invalidated in the save are confirmed and read only
        // after it succeeds.
        t.Commit();
        enCurso.Termina();
        liqs.Confirmada();
        res.liqBorradas = liqs.Nombres();
        res.reliq = liqs.Reliq();
    } catch (const FilaCambiada& ex) {
        WriteLog("GrabaSueldos: " + std::string(ex.what()));
        res.filaCambiada = true;
        // Selects the grid row whose stored id is the changed key. If no row holds it, res.fila
        // keeps the row from the checks.
        for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r)
            if (SuId(g, r, kSuIdSueldos) == ex.Clave()) res.fila = r;
        res.error = "No se pudieron grabar los sueldos; no se guardó ningún cambio.\r\n\r\n" + std::string(ex.what());
        return res;
    } catch (const std::exception& ex) {
        SetErr(ex);
        WriteLog("GrabaSueldos: " + std::string(ex.what()));
        // Nothing was committed, so no notice of removed results is given.
        res.liqBorradas.clear();
        res.reliq = false;
        res.error = MensajeFallaGrabacion(ex, "No se pudieron grabar los sueldos; no se guardó ningún cambio.\r\n\r\n" +
                                                  avisa.Frase(ex));
        return res;
    }
    // Committed: the grid takes the stored state.
    for (const Escrita& w : escritas) {
        // Only rows inserted by this save receive an id, and every written row loses its mark.
        if (w.idSueldos > 0) g.SetTextMatrix(w.fila, kSuIdSueldos, std::to_string(w.idSueldos));
        g.SetTextMatrix(w.fila, kSuEstado, "");
    }
    // The replacement list is spent, so a later save does not delete these employees' rows again.
    e.emplReemplazo.clear();
    // Counts each marked named row, deletions included.
    res.filas = static_cast<int32_t>(escritas.size());
    res.ok = true;
    return res;
}

std::string AvisoLiqBorradas(const ResultadoGrabaSueldos& r, int32_t anoMes) {
    return AvisoLiqBorradas(r.liqBorradas, r.reliq, anoMes);
}

}  // namespace qsr
