// Invalidation of stored month results.
#include "payroll/DelLiq.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/CalcLiquidacion.h"
#include "payroll/GrabaResumen.h"
#include "payroll/LecturasMes.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

const std::string kClave = " WHERE idEmpresa=? AND idEmpl=? AND AnoMes=?";
const std::string kCubre = " WHERE IdEmpresa=? AND IdEmpl=? AND (? BETWEEN AnoMesInicio And AnoMesTermino)";

const SqlDialecto kBorraResumen([](int16_t d) { return DeleteJoinSql(d, "Resumen", kClave); });
const SqlDialecto kBorraDetReliq([](int16_t d) { return DeleteJoinSql(d, "DetReliq", kClave); });
const SqlDialecto kBorraEmplHist([](int16_t d) { return DeleteJoinSql(d, "EmplHist", kClave); });

int32_t Borra(const SqlDialecto& sql, const DbParams& clave) {
    return ExecSql(DbSession.Db, sql.Sql(), clave, true);
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Whether the employee-month has a snapshot, a result and a re-liquidation
// that covers it, from the month's run, which reads them for a block of
// employees at a time; false when it cannot tell.
bool HayDeLaCorrida(const PayrollContext& ctx, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes, bool& hist,
                    bool& resumen, bool& reliq) {
    if (!ctx.lecturas) return false;
    static const LecturaEmpl kResumen(DefLectura{.tabla = "Resumen", .columnas = "AnoMes", .desde = "Resumen"});
    // Every re-liquidation of the employee (a few at most): the months each
    // covers are compared here.
    static const LecturaEmpl kReliq(DefLectura{.tabla = "Reliquidacion",
                                               .columnas = "AnoMesInicio, AnoMesTermino",
                                               .desde = "Reliquidacion",
                                               .porMes = false,
                                               .empresaSinIndice = true});
    // The snapshot's rows are left for the store, which compares them.
    DbResult r, q;
    if (!ctx.lecturas->Sabe(LecturaEmplHist(), idEmpresa, idEmpl, anoMes, hist) ||
        !ctx.lecturas->Filas(kResumen, idEmpresa, idEmpl, anoMes, r) ||
        !ctx.lecturas->Filas(kReliq, idEmpresa, idEmpl, anoMes, q))
        return false;
    resumen = r.rows > 0;
    reliq = false;
    const size_t cols = q.columns->size();
    for (size_t f = 0; f < q.rows; ++f) {
        const DbValue& inicio = q.values[f * cols];
        const DbValue& termino = q.values[f * cols + 1];
        if (inicio.IsNull() || termino.IsNull()) continue;  // BETWEEN a NULL is never true
        // Months stored as anything else are left to the database's comparison.
        if (!inicio.IsNumber() || !termino.IsNumber()) return false;
        reliq = reliq || (inicio.Dbl() <= anoMes && anoMes <= termino.Dbl());
    }
    return true;
}

}  // namespace

ResultadoDelLiq DelLiqEmpl(PayrollContext& ctx, const std::string& origen, int32_t idEmpresa, int32_t idEmpl,
                           int32_t anoMes, const std::string& nombre, const OpcionesDelLiq& o) {
    // Inside a transaction the deletion is not stored yet: what it logs and
    // tells waits for the caller's commit.
    const bool enTransaccion = DbSession.Db && DbSession.Db->TransLevel() > 0;
    const DbParams clave{DbValue(idEmpresa), DbValue(idEmpl), DbValue(anoMes)};
    ResultadoDelLiq r;

    // The three facts: snapshot, result, covering re-liquidation; outside a
    // run in one reading.
    bool hayHist, hayResumen, hayReliq;
    if (!HayDeLaCorrida(ctx, idEmpresa, idEmpl, anoMes, hayHist, hayResumen, hayReliq)) {
        static const PreparedSql kHay(
            "SELECT CASE WHEN EXISTS (SELECT AnoMes FROM EmplHist" + kClave + ") THEN 1 ELSE 0 END as H"
            ", CASE WHEN EXISTS (SELECT AnoMes FROM Resumen" + kClave + ") THEN 1 ELSE 0 END as R"
            ", CASE WHEN EXISTS (SELECT AnoMes FROM Reliquidacion" + kCubre + ") THEN 1 ELSE 0 END as Q");
        Consulta q(kHay, {clave[0], clave[1], clave[2], clave[0], clave[1], clave[2], clave[0], clave[1], clave[2]});
        hayHist = q.Flag(0);
        hayResumen = q.Flag(1);
        hayReliq = q.Flag(2);
    }
    if (!hayHist && !hayResumen && !hayReliq) return r;

    bool borroResumen = false;
    if (hayResumen && o.dejaResumen) {
        borroResumen = true;
        r.resumenDejado = true;
    } else if (hayResumen) {
        const int32_t n = Borra(kBorraResumen, clave);
        r.ok = n >= 0;
        borroResumen = n > 0;
        DescartaLectura(ctx, "Resumen", idEmpl, anoMes);
    }
    bool borroReliq = false;
    if (hayReliq) {
        const int32_t n = Borra(kBorraDetReliq, clave);
        borroReliq = n > 0;
        // The re-liquidation's totals were worked out on the old data of this
        // month: an empty Caja difference makes it uncalculated, so the next
        // calculation of its payment month computes it again.
        static const PreparedSql kSinCaja("UPDATE Reliquidacion SET DifCCAF=NULL" + kCubre);
        const int32_t m = ExecSql(DbSession.Db, kSinCaja, clave, true);
        r.ok = r.ok && n >= 0 && m >= 0;
        DescartaLectura(ctx, "Reliquidacion", idEmpl, anoMes);
    }

    const std::string registro = "5553: Modificación de datos - " + origen + ", AnoMes: " + std::to_string(anoMes) +
                                 ", idEmpresa: " + std::to_string(idEmpresa) + ", idEmpl:" + ProperCase(nombre) +
                                 " (" + std::to_string(idEmpl) + "), inReliq:" + TrueFalse(hayReliq) +
                                 ", inResum:" + TrueFalse(hayResumen);
    if (enTransaccion)
        r.registro = registro;
    else
        WriteLog(registro);

    // The notice speaks of what was deleted, so it needs a deletion.
    if (!(borroResumen || borroReliq) || (o.sinAviso && !o.avisa)) return r;
    std::string aviso = "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones";
    if (borroReliq) aviso += " y las Reliquidaciones";
    aviso += ", la información de " + nombre + " para " + FmtAnoMes(anoMes, 2) + ".";
    if (o.pideRecalculo) {
        aviso += "\r\n\r\nDebe volver";
        if (hayReliq) aviso += " a calcular las Reliquidaciones y";
        aviso += " a emitir la Liquidación.";
    }
    r.aviso = aviso;
    if (!o.avisa) return r;
    if (o.preguntaMantener && hayHist && anoMes < ctx.empresa.AnoMes) {
        aviso += "\r\n\r\n¿Desea mantener los parámetros con que se hizo el cálculo?";
        if (!Confirma(aviso, false, TipoAviso::Advertencia)) {
            if (Borra(kBorraEmplHist, clave) < 0) r.ok = false;
            DescartaLectura(ctx, "EmplHist", idEmpl, anoMes);
        }
    } else if (enTransaccion) {
        r.avisoPendiente = true;
    } else {
        Informa({TipoAviso::Advertencia, aviso});
    }
    return r;
}

void PendientesDelLiq::Agrega(const ResultadoDelLiq& r) {
    if (!r.registro.empty()) registros_.push_back(r.registro);
    if (r.avisoPendiente && !r.aviso.empty()) avisos_.push_back(r.aviso);
}

void PendientesDelLiq::Agrega(const PendientesDelLiq& otros) {
    registros_.insert(registros_.end(), otros.registros_.begin(), otros.registros_.end());
    avisos_.insert(avisos_.end(), otros.avisos_.begin(), otros.avisos_.end());
}

void PendientesDelLiq::Publica() {
    for (const std::string& l : registros_) WriteLog(l);
    registros_.clear();
    // The same employee-month made stale twice in one save is told once.
    std::vector<std::string> dichos;
    for (const std::string& a : avisos_) {
        if (std::find(dichos.begin(), dichos.end(), a) != dichos.end()) continue;
        dichos.push_back(a);
        Informa({TipoAviso::Advertencia, a});
    }
    avisos_.clear();
}

bool GetLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, const std::string& origen, bool& desdeResumen) {
    desdeResumen = false;
    if (liq.AnoMes < ctx.empresa.AnoMes) {
        {
            Consulta q("SELECT Anomes FROM Resumen WHERE idEmpresa=? And AnoMes=? And idEmpl=?",
                       {DbValue(ctx.empresa.idEmpresa), DbValue(liq.AnoMes), DbValue(liq.idEmpl)});
            desdeResumen = !q.Eof();
        }
        // The look-up stores nothing of its own to wait for: the line is
        // written at once.
        if (!desdeResumen) {
            PendientesDelLiq p;
            p.Agrega(DelLiqEmpl(ctx, origen, ctx.empresa.idEmpresa, liq.idEmpl, liq.AnoMes, liq.Nombre,
                                {.pideRecalculo = true}));
            p.Publica();
        }
    }
    if (desdeResumen) return LeeLiquidacion(ctx, liq, true);
    return CalcLiquidacion(ctx, liq);
}

}  // namespace qsr
