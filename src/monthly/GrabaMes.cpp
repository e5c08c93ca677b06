// What the month-wide grids' saves share (see GrabaMes.h).
#include "monthly/GrabaMes.h"

#include "common/Fechas.h"
#include "common/QsrError.h"
#include "db/SchemaChanges.h"
#include "payroll/DelLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

std::set<int32_t> Empleados(const std::string& sql, const DbParams& params) {
    std::set<int32_t> ids;
    for (Consulta q(sql, params); !q.Eof(); q.MoveNext()) ids.insert(q.Lng("idEmpl"));
    return ids;
}

}  // namespace

LiqsInvalidadas::LiqsInvalidadas(const PayrollContext& ctx, int32_t anoMes)
    : idEmpresa_(ctx.empresa.idEmpresa), anoMes_(anoMes) {
    // Who has a stored result, or re-liquidation details, this month: what
    // the invalidation will remove, for the one notice.
    const DbParams mes{DbValue(idEmpresa_), DbValue(anoMes_)};
    conResumen_ = Empleados("SELECT idEmpl FROM Resumen WHERE idEmpresa=? AND AnoMes=?", mes);
    conReliq_ = Empleados("SELECT DISTINCT idEmpl FROM DetReliq WHERE idEmpresa=? AND AnoMes=?", mes);
}

void LiqsInvalidadas::Invalida(PayrollContext& ctx, const std::string& origen, int32_t idEmpl,
                               const std::string& nombre) {
    if (!hechos_.insert(idEmpl).second) return;
    DbSession.LastErr = 0;
    pendientes_.Agrega(DelLiqEmpl(ctx, origen, idEmpresa_, idEmpl, anoMes_, nombre, {.pideRecalculo = true}));
    if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    if (conResumen_.count(idEmpl) || conReliq_.count(idEmpl)) nombres_.push_back(nombre);
    if (conReliq_.count(idEmpl)) reliq_ = true;
}

std::string AvisoLiqBorradas(const std::vector<std::string>& nombres, bool reliq, int32_t anoMes) {
    const size_t n = nombres.size();
    if (n == 0) return "";
    std::string t = "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones";
    if (reliq) t += " y las Reliquidaciones";
    if (n == 1) {
        t += ", la información de " + nombres.front() + " para " + FmtAnoMes(anoMes, 2) + ".";
    } else {
        t += ", la información de " + std::to_string(n) + " empleados para " + FmtAnoMes(anoMes, 2) + ":";
        constexpr size_t kMax = 15;
        for (size_t i = 0; i < n && i < kMax; ++i) t += "\r\n" + nombres[i];
        if (n > kMax) t += "\r\ny " + std::to_string(n - kMax) + " más.";
    }
    t += "\r\n\r\nDebe volver";
    if (reliq) t += " a calcular las Reliquidaciones y";
    t += n == 1 ? " a emitir la Liquidación." : " a emitir las Liquidaciones.";
    return t;
}

}  // namespace qsr
