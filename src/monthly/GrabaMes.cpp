// What the month-wide grids' saves share (see GrabaMes.h).
#include "monthly/GrabaMes.h"

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
#include "db/SchemaChanges.h"
#include "grid/GridModel.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

// Collects the idEmpl of every row the query returns; duplicates collapse in the set.
std::set<int32_t> Empleados(const std::string& sql, const DbParams& params) {
    std::set<int32_t> ids;
    for (Consulta q(sql, params); !q.Eof(); q.MoveNext()) ids.insert(q.Lng("idEmpl"));
    return ids;
}

}  // namespace

// Both sets are read once here, so rows that the save writes afterwards do not change who counts
// as having a stored result.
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
    // A second call for the same employee does nothing: no deletion and no second name.
    if (!hechos_.insert(idEmpl).second) return;
    // Reset so that a nonzero LastErr afterwards can only come from this DelLiqEmpl.
    DbSession.LastErr = 0;
    pendientes_.Agrega(DelLiqEmpl(ctx, origen, idEmpresa_, idEmpl, anoMes_, nombre, {.pideRecalculo = true}));
    // Throwing lets the caller's transaction roll back, with this call's log line left unpublished
    // in pendientes_.
    if (DbSession.LastErr != 0) throw QsrError(DbSession.LastErr, DbSession.LastErrText);
    // Only employees who had a result or re-liquidation details are named; the others are
    // invalidated without a mention.
    if (conResumen_.count(idEmpl) || conReliq_.count(idEmpl)) nombres_.push_back(nombre);
    if (conReliq_.count(idEmpl)) reliq_ = true;
}

// One name gives a single sentence; 17 names give the count, the first 15 names and "y 2 más."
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

FallaGrilla ExplicaFallaGrilla(const std::exception& ex, const GuardadoQueAvisa& avisa, const GridModel& g,
                               int32_t primeraFila, int32_t colId, int32_t fila, const std::string& registro,
                               const std::string& general, const std::string& deFila) {
    FallaGrilla f;
    WriteLog(registro + ": " + std::string(ex.what()));
    // A refusal is logged too, but it skips SetErr and the avisa cause; its row is the last one
    // whose colId holds the refused key.
    if (const auto* cambiada = dynamic_cast<const FilaCambiada*>(&ex)) {
        f.filaCambiada = true;
        for (int32_t r = primeraFila; r < g.Rows(); ++r)
            if (SuId(g, r, colId) == cambiada->Clave()) f.fila = r;
        f.error = MensajeFallaGrabacion(general, ex.what());
        return f;
    }
    SetErr(ex);
    // A commit whose answer never came has no failing row.
    if (!EsConfirmacionIncierta(ex)) f.fila = fila;
    // The message is built in two layers: the row's or the general sentence with avisa's cause,
    // then wrapped by the overload that takes ex itself.
    f.error = MensajeFallaGrabacion(ex, MensajeFallaGrabacion(fila >= primeraFila ? deFila : general, avisa.Frase(ex)));
    return f;
}

}  // namespace qsr
