// The adjustment bonus without its window (see BonoAjuste.h).
#include "monthly/BonoAjuste.h"

#include <cmath>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "common/CajasDiferidas.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/DelLiq.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

namespace {

constexpr int32_t kRondas = 20;
constexpr int32_t kLreBonoFijo = 2111;  // "Bonos u otras remun. Fijas mensuales"

int32_t Entero(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int32_t Ejecuta(const std::string& sql, const DbParams& params) {
    const int32_t n = ExecSql(DbSession.Db, sql, params, false);
    if (n < 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    return n;
}

}  // namespace

CalculoLiq CalculoAjuste(PayrollContext& ctx, bool noSegCes, bool noBonos) {
    return [&ctx, noSegCes, noBonos](RegLiquidacion& liq) {
        // The calculation writes the month's peso values back as it goes: a
        // trial must leave nothing behind.
        DbTransaction prueba(DbSession.Db, DbTransaction::Para::Leer);
        const bool ok = CalcLiquidacion(ctx, liq, 0, true, noSegCes, noBonos);
        prueba.RollbackNow();
        return ok;
    };
}

int32_t ObjetivoAjuste(const RegLiquidacion& liq, int32_t tipo, int32_t monto, bool diasNoTrab) {
    double m = monto;
    if (!diasNoTrab && liq.DiasPactados > 0) m = Entero(m / liq.DiasPactados * liq.DiasPago);
    // "Bono" adds to the net pay as computed, which already counts the days
    // paid: only the amount is prorated.
    return tipo == kAjusteBono ? liq.Liquido + Entero(m) : Entero(m);
}

namespace {

int32_t Busca(RegLiquidacion& liq, int32_t tipo, int32_t monto, int32_t maxDif, bool diasNoTrab,
              const CalculoLiq& calcula) {
    liq.BonoAjuste = 0;
    if (!calcula(liq)) return 0;
    const int32_t objetivo = ObjetivoAjuste(liq, tipo, monto, diasNoTrab);
    for (int32_t r = 0;; ++r) {
        const int64_t d = int64_t(liq.Liquido) - objetivo;
        if (d >= 0 && d < maxDif) return r + 1;
        if (r == 0 && d >= 0) return 1;  // reached without a bonus
        if (r == kRondas) break;
        if (r == 0) {
            liq.BonoAjuste = Entero((objetivo - double(liq.Liquido)) * 1.2);
        } else if (d < 0) {
            liq.BonoAjuste = Entero(liq.BonoAjuste + (objetivo - double(liq.Liquido) + maxDif) * 1.2);
        } else {
            liq.BonoAjuste = Entero(liq.BonoAjuste - (double(liq.Liquido) - objetivo) * 0.8);
        }
        if (!calcula(liq)) break;
    }
    Informa({TipoAviso::Advertencia, "Para '" + liq.Nombre + "' la Diferencia Máxima de $" + Format(maxDif, "#,##0") +
                                         " es muy pequeña, no se logra alcanzar.\r\nPruebe aumentando la diferencia."});
    return 0;
}

}  // namespace

int32_t BuscaBonoAjuste(RegLiquidacion& liq, int32_t tipo, int32_t monto, int32_t maxDif, bool diasNoTrab,
                        const CalculoLiq& calcula) {
    // Each trial holds what the calculation writes in a transaction until
    // it is rolled back: no box waits on the clerk meanwhile.  The
    // calculation's questions are asked between whole searches, which go
    // again from the record as handed with the answers; its notices are
    // shown once the search is over.
    const RegLiquidacion inicial = liq;
    int32_t rondas = 0;
    CajasDiferidas cajas(nullptr);
    const bool sigue = cajas.Corre([&](bool) {
        liq = inicial;
        rondas = Busca(liq, tipo, monto, maxDif, diasNoTrab, calcula);
        return false;
    });
    if (!sigue) {
        // Given up on a question left unanswered (told): the last search
        // went on the default answer, which the clerk never gave.
        liq = inicial;
        return 0;
    }
    return rondas;
}

ResultadoBonoAjuste GrabaBonosAjuste(PayrollContext& ctx, int32_t anoMes, const std::string& origen,
                                     const std::string& descrip, int32_t maxDif, bool noSegCes, bool noBonos,
                                     const std::vector<FilaBonoAjuste>& filas) {
    ResultadoBonoAjuste r;
    const int32_t empresa = ctx.empresa.idEmpresa;
    const std::string texto = TrimBlanks(descrip);
    PendientesDelLiq pendientes;
    // Nothing waits on the clerk while the rows are held: a failed statement
    // is named once in the save's message, and the rows left out are told
    // once the save is stored.
    GuardadoQueAvisa avisa;
    std::vector<std::string> sinSueldo;
    try {
        DbTransaction t(DbSession.Db);
        if (SetParamValor(empresa, "BONOAJ", maxDif, texto, true) < 0 ||
            SetParamValor(empresa, "BONOAJCS", 1, noSegCes ? "1" : "0", true) < 0 ||
            SetParamValor(empresa, "BONOAJBN", 1, noBonos ? "1" : "0", true) < 0)
            throw QsrError(DbSession.LastErr, DbSession.LastErrText);
        const DbValue e(empresa), m(anoMes);
        for (const FilaBonoAjuste& f : filas) {
            if (f.idEmpl < 1) continue;
            const DbValue id(f.idEmpl);
            if (f.esperado < 1) {
                Ejecuta("UPDATE Sueldos SET LiquidoEsp=NULL WHERE idEmpresa=? And idEmpl=? And AnoMes=?", {e, id, m});
                Ejecuta(DeleteJoinSql(SessionDialect(), "Bonos",
                                      " WHERE idEmpresa=? And idEmpl=? And AnoMes=? And bInverso<>0"),
                        {e, id, m});
            } else {
                const std::string obtenido = TrimBlanks(f.obtenido);
                const DbValue liqObt = obtenido.empty() ? DbValue::Null() : DbValue(ValDbl(obtenido));
                if (Ejecuta("UPDATE Sueldos SET LiquidoEsp=?, LiquidoObt=? WHERE idEmpresa=? And idEmpl=? And "
                            "AnoMes=?",
                            {DbValue(f.esperado), liqObt, e, id, m}) == 0) {
                    sinSueldo.push_back("El empleado " + f.nombre + " no tiene un sueldo definido para " +
                                        FmtAnoMes(anoMes, 0));
                } else if (f.bono > 0 && f.idBono == 0) {
                    Ejecuta("INSERT INTO Bonos (idEmpl, AnoMes, Descrip, Monto, Imponible, idEmpresa, TipoValor, "
                            "SemCorrida, Gratif, HExtra, Proporc, bInverso, CodLRE) VALUES (?, ?, ?, ?, 1, ?, 2, 0, 1, "
                            "0, 0, ?, ?)",
                            {id, m, DbValue(texto), DbValue(f.bono), e, DbValue(f.tipo), DbValue(kLreBonoFijo)});
                } else if (f.idBono > 0) {
                    Ejecuta("UPDATE Bonos SET idEmpl=?, Descrip=?, Monto=?, bInverso=? WHERE idEmpresa=? And "
                            "idEmpl=? And AnoMes=? And idBono=?",
                            {id, DbValue(texto), DbValue(f.bono), DbValue(f.tipo), e, id, m, DbValue(f.idBono)});
                }
            }
            if (f.bono != f.bonoCargado) {
                pendientes.Agrega(DelLiqEmpl(ctx, origen, empresa, f.idEmpl, anoMes, f.nombre,
                                             {.avisa = true, .pideRecalculo = true}));
                if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
            }
        }
        t.Commit();
        r.ok = true;
    } catch (const std::exception& ex) {
        r.incierta = EsConfirmacionIncierta(ex);
        r.error = r.incierta ? std::string(ex.what()) : avisa.Frase(ex);
        return r;
    }
    for (const std::string& a : sinSueldo) Informa({TipoAviso::Advertencia, a});
    pendientes.Publica();
    return r;
}

}  // namespace qsr
