// The month's income-tax and family-allowance bracket tables.
#include "payroll/TramosImpuesto.h"

#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "payroll/Indicadores.h"
#include "payroll/LecturasMes.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/TablasLegales.h"

namespace qsr {
namespace {

constexpr const char* kSitioPrevired = "www.previred.com";
constexpr const char* kSitioSuseso = "www.suseso.cl";
// Bound of a plausible allowance per dependant, in pesos.
constexpr int32_t kMaxMontoTramoAF = 1000000;

// Sources of a family-allowance bracket row (TramosAsigFam.Estado).
enum : int32_t { kEstimado = 0, kPrevired = 1, kSuseso = 2 };

}  // namespace

// A negative utm is read from the month's UF row; the brackets come from TablaImpuesto in UTM and
// are stored in pesos. For instance, at a UTM of 60,000 a bracket with Desde 13.5, Hasta 30 and
// Rebajar 0.54 is stored as 810,000.01 to 1,800,000 with a deduction of 32,400.
bool UpdImpuestos(int32_t anoMes, double utm) {
    // The save is on its way from the UTM it reads.
    const GuardadoEnCurso enCurso(DbSession.Db);
    // A month with no UF row warns and falls to 0, which leaves the stored brackets untouched
    // below.
    if (utm < 0) {
        Consulta q("SELECT ValorUTM FROM UF WHERE AnoMes=" + std::to_string(anoMes));
        if (!q.Eof()) {
            utm = q.Dbl("ValorUTM");
        } else {
            Informa({TipoAviso::Advertencia, "No se ha ingresado la UTM del mes."});
            utm = 0;
        }
    }
    // Without a UTM the brackets cannot be rebuilt; the stored ones stay, so
    // a month already computed keeps its tax table.
    if (utm <= 0) return true;

    // Zero-filled so that the loop below stops at the end row TablaImpuesto writes, or at the
    // array's last entry.
    TablaTramosImpto tabla{};
    TablaImpuesto(tabla, anoMes);

    // The month's brackets are replaced as a whole or not at all.
    DbTransaction t(DbSession.Db);
    // Every failing statement returns before Commit, so the month's rows are only replaced once
    // every insert has succeeded.
    if (DeleteJoin(DbSession.Db, "Impuestos", " WHERE AnoMes=" + std::to_string(anoMes), true) < 0) return false;
    for (size_t i = 1; i < tabla.size(); ++i) {
        const TramoImpto& tr = tabla[i];
        if (tr.Hasta < 0) break;
        // The 0.01 above the previous limit leaves no whole-peso amount
        // between two brackets and keeps an amount equal to a limit in the
        // lower bracket.
        const double desde = i == 1 ? 0.0 : utm * tr.Desde + 0.01;
        // Only Factor stays a fraction; the limits and the deduction are scaled by the month's
        // UTM.
        if (ExecSql(DbSession.Db,
                    "INSERT INTO Impuestos (AnoMes, Desde, Hasta, Factor, Rebajar) VALUES (?, ?, ?, ?, ?)",
                    DbParams{anoMes, desde, utm * tr.Hasta, tr.Factor, utm * tr.Rebajar}, true) < 0)
            return false;
    }
    t.Commit();
    return true;
}

// The amount is rounded to whole pesos only to choose the bracket; the tax itself uses the
// unrounded base.
int32_t BuscaTramoImpto(double base, int32_t anoMes, const PayrollContext* ctx) {
    const double monto = Redondea(base, 0);
    Consulta q;
    // Rows with a null limit are skipped, and the walk stops at the first row whose Desde and
    // Hasta hold the amount, so with overlapping rows the lowest idImp wins.
    if (ctx && ctx->lecturas) {
        // The month's brackets in the order the query below walks them (its
        // index on AnoMes keeps each month's rows by idImp).
        static const PreparedSql kTramos("SELECT Factor, Rebajar, Desde, Hasta FROM Impuestos WHERE AnoMes = ?"
                                         " ORDER BY idImp");
        AbreFija(q, *ctx, kTramos, {DbValue(anoMes)});
        while (!q.Eof() && (q.IsNull(2) || q.IsNull(3) || !(q.Dbl(2) <= monto && monto <= q.Dbl(3)))) q.MoveNext();
    } else {
        // Outside a month's run one query picks the bracket directly, with limits inclusive at
        // both ends.
        static const PreparedSql kTramo(
            "SELECT Factor, Rebajar FROM Impuestos WHERE AnoMes = ? AND (? BETWEEN Desde AND Hasta)");
        q.Abre(kTramo, {DbValue(anoMes), DbValue(monto)});
    }
    // Both paths end here without a row when no bracket holds the amount.
    if (q.Eof()) {
        Informa({TipoAviso::Advertencia, "Advertencia\r\nNo se puede calcular liquidación, porque falta el rango de impuesto para un monto $" +
                   Format(base, "#,##0") + " del período " + FmtAnoMes(anoMes, 0)});
        return -1;
    }
    // Tax is Factor times base, to 3 decimals, less the deduction in pesos; for example, a base of
    // 1,000,000 at Factor 0.04 with Rebajar 32,400 gives 40,000 - 32,400 = 7,600.
    return PesosLng(Redondea(q.Dbl(0) * base, 3) - q.Dbl(1), "impuesto único");
}

// Only entries 1 to 4 are checked; entry 0 is ignored, so an array left empty by a failed read
// fails on its first NumTramo.
bool TramosAFValidos(const TramosAF& t) {
    for (int32_t i = 1; i <= 4; ++i) {
        const TramoAF& tr = t[static_cast<size_t>(i)];
        if (tr.NumTramo != i) return false;
        if (tr.Monto < 0 || tr.Monto > kMaxMontoTramoAF) return false;
        if (tr.RentaDesde < 0 || tr.RentaHasta < tr.RentaDesde) return false;
        if (i > 1) {
            const TramoAF& prev = t[static_cast<size_t>(i - 1)];
            // Amounts may stay equal but never rise, and each range may not start below the
            // previous one.
            if (tr.Monto > prev.Monto) return false;
            if (tr.RentaDesde < prev.RentaDesde) return false;
        }
    }
    // Bracket 4 may pay 0, as the estimate's does, but bracket 1 must pay something.
    return t[1].Monto > 0;
}

// Each bracket starts where the previous one ends. With imm 576,000, twice the 2018 base, bracket
// 1 pays 23,774 up to 604,400, and bracket 4 pays nothing and reaches 576,000,000.
TramosAF EstimaTramosAsigFam(double imm) {
    // Proportions of the 2018 brackets to that year's minimum income
    // (288,000): the amounts and limits move with the minimum income.
    auto monto = [imm](double constante) { return RedondeaLng(imm * (constante / 288000.0), "tramo de asignación familiar"); };
    TramosAF t{};
    t[1] = {1, monto(11887), 0, monto(302200)};
    t[2] = {2, monto(7259), t[1].RentaHasta, monto(441395)};
    t[3] = {3, monto(2295), t[2].RentaHasta, monto(688427)};
    t[4] = {4, 0, t[3].RentaHasta, RedondeaLng(imm * 1000, "tramo de asignación familiar")};
    return t;
}

int32_t LeeTramosAsigFamWeb(PayrollContext& ctx, int32_t anoMes, bool bMsg, TramosAF& tramos) {
    const std::string sufijo = "\r\nPuede ingresarlos directamente.";
    const int ano = anoMes / 100, mes = anoMes % 100;
    // Cleared first, so with no reader installed the array comes back empty.
    tramos = TramosAF{};

    // A read that succeeds but fails validation is always logged, is shown only with bMsg, and
    // lets the next site be tried.
    auto aceptaWeb = [&](const char* sitio) {
        if (TramosAFValidos(tramos)) return true;
        WriteLog("UpdTramosAsigFam: los tramos leídos de " + std::string(sitio) + " para " + std::to_string(anoMes) +
                 " no son válidos");
        if (bMsg)
            Informa({TipoAviso::Advertencia, "Los Tramos de Asignación Familiar leídos desde " + std::string(sitio) + " para " +
                       FmtAnoMes(anoMes, 0) + " no son válidos y no se usan."});
        return false;
    };

    // With no reader in the context, -1 is returned with no message, even with bMsg.
    if (!ctx.fuenteTramosAF) return -1;
    // Previred takes the month's first day as a date serial; SUSESO takes the yyyymm.
    if (ctx.fuenteTramosAF->Previred_AsigFam(static_cast<int32_t>(DateSerialVb(ano, mes, 1)), tramos, sufijo, bMsg) &&
        aceptaWeb(kSitioPrevired))
        return kPrevired;
    if (ctx.fuenteTramosAF->Suseso_AsigFam(anoMes, tramos, sufijo, bMsg) && aceptaWeb(kSitioSuseso)) return kSuseso;
    return -1;
}

bool GrabaTramosAsigFam(int32_t anoMes, const TramosAF& tramos, int32_t fuente, bool bMsg) {
    DbTransaction t(DbSession.Db);
    // The brackets are written as given, without TramosAFValidos; callers check them first.
    if (DeleteJoin(DbSession.Db, "TramosAsigFam", " WHERE AnoMes=" + std::to_string(anoMes), bMsg) < 0) return false;
    for (int32_t i = 1; i <= 4; ++i) {
        const TramoAF& tr = tramos[static_cast<size_t>(i)];
        if (ExecSql(DbSession.Db,
                    "INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta, Estado) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    DbParams{anoMes, tr.NumTramo, tr.Monto, tr.RentaDesde, tr.RentaHasta, fuente}, bMsg) < 0)
            return false;
    }
    t.Commit();
    return true;
}

TramosAFObtenidos LeeTramosAFObtenidos(PayrollContext& ctx, int32_t anoMes, int32_t imm) {
    TramosAFObtenidos o;
    // Each site's failure is not told on its own: the clerk is asked once,
    // below, whether to estimate them.
    o.fuente = LeeTramosAsigFamWeb(ctx, anoMes, false, o.tramos);
    if (o.fuente >= 0) return o;
    // The clerk is told why he is asked: without the brackets the month's
    // family allowance cannot be paid, and the sites failed.
    const std::string motivo = ctx.fuenteTramosAF ? ctx.fuenteTramosAF->MotivoFalla() : std::string();
    // Declining leaves fuente -1, so callers store nothing.
    if (!Confirma("No se pudieron obtener los Tramos de Asignación Familiar de " + FmtAnoMes(anoMes, 2) +
                      " desde Previred ni desde Suseso" + (motivo.empty() ? "" : " (" + motivo + ")") +
                      ", y sin ellos no se puede calcular la Asignación Familiar del mes.\r\n"
                      "¿Desea que el sistema calcule una estimación de los Tramos de Asignación Familiar en "
                      "base al IMM de " +
                      FmtAnoMes(anoMes, 2) + "?",
                  false))
        return o;
    // Only a negative imm is read from storage; a stored or given value of 0 ends in the warning.
    if (imm < 0) imm = GetIMM(anoMes, 0, false);
    if (imm <= 0) {
        Informa({TipoAviso::Advertencia, "Falta ingresar el IMM de " + FmtAnoMes(anoMes, 0) + "."});
        return o;
    }
    o.tramos = EstimaTramosAsigFam(imm);
    o.fuente = kEstimado;
    return o;
}

void GrabaTramosAFObtenidos(int32_t anoMes, const TramosAFObtenidos& o) {
    // With bMsg true the failing statement has already been shown; it is then raised from the
    // session's last error so the caller's transaction can abandon its work.
    if (!GrabaTramosAsigFam(anoMes, o.tramos, o.fuente, true)) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
}

void AvisaTramosAFObtenidos(int32_t anoMes, const TramosAFObtenidos& o) {
    const std::string mesCorto = FmtAnoMes(anoMes, 0);
    // A fuente of -1 matches neither branch and shows nothing.
    if (o.fuente == kPrevired || o.fuente == kSuseso) {
        Informa({TipoAviso::Informacion, "Los Tramos de Asignación Familiar de " + mesCorto +
                                             " se actualizaron según los datos en " +
                                             (o.fuente == kPrevired ? kSitioPrevired : kSitioSuseso) + "."});
    } else if (o.fuente == kEstimado) {
        Informa({TipoAviso::Advertencia, "Los tramos de Asignación Familiar de " + mesCorto +
                                             " se actualizaron usando el IMM, por lo tanto podría haber algunas "
                                             "diferencias.\r\nPor favor, verifique y corrija de ser necesario."});
    }
}

void UpdTramosAsigFam(PayrollContext& ctx, int32_t anoMes, bool bPreguntar) {
    TramosAFObtenidos o;
    if (bPreguntar) o = LeeTramosAFObtenidos(ctx, anoMes, -1);
    else o.fuente = LeeTramosAsigFamWeb(ctx, anoMes, false, o.tramos);
    if (o.fuente < 0) return;
    if (!GrabaTramosAsigFam(anoMes, o.tramos, o.fuente, bPreguntar)) return;
    if (bPreguntar) AvisaTramosAFObtenidos(anoMes, o);
}

int32_t GetTramoAsigFam(int32_t idEmpl, int32_t anoMes) {
    // Employee 0 answers 0 without a query.
    if (idEmpl == 0) return 0;
    Consulta q("SELECT TramoAsigFam FROM Sueldos WHERE AnoMes = " + std::to_string(anoMes) +
               " AND IdEmpl=" + std::to_string(idEmpl));
    return q.Eof() ? 0 : q.Lng("TramoAsigFam");
}

int32_t GetMontoTramoAF(double numTramo, int32_t anoMes) {
    // The range check saves the query for bracket numbers that cannot exist.
    if (numTramo > 4 || numTramo <= 0) return 0;
    Consulta q("SELECT Monto FROM TramosAsigFam WHERE AnoMes = " + std::to_string(anoMes) +
               " AND NumTramo=" + StrDbl(numTramo));
    return q.Eof() ? 0 : q.Lng("Monto");
}

}  // namespace qsr
