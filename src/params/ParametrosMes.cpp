// A company's parameters of one month (see ParametrosMes.h).
#include "params/ParametrosMes.h"

#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabacionVigilada.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

// Checks, compares and saves a company's AnoMesEmpr row for one month. The window runs
// ChequeaParametrosMes, asks kPreguntaResultadosMes when CambiaResultadosMes finds a change to
// what the stored results used, then runs ChequeaCovidMes and AvisosGrabaMes before
// GrabaAnoMesEmpr. LeeAnoMesEmpr gives both the stored row to compare against and, through
// cargada, the snapshot the save checks other users' changes against. Each check list ends at its
// first stopping notice, so earlier warnings travel with it.
constexpr double kTopeCaja = 0.07;
constexpr double kPisoSeguro = 0.0093;

// Sigue makes a notice that lets the save go on; Alto makes one that stops it and names the
// control to focus.
ChequeoMes Sigue(std::string texto, const char* control = nullptr, TipoAviso tipo = TipoAviso::Advertencia) {
    return {std::move(texto), false, control, tipo};
}
ChequeoMes Alto(std::string texto, const char* control) { return {std::move(texto), true, control}; }

// Rates are stored in single precision: two rates are the same when they
// are the same single.
bool MismaTasa(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

}  // namespace

FilaAnoMesEmpr LeeAnoMesEmpr(int32_t idEmpresa, int32_t anoMes, FilasCargadas* cargada) {
    FilaAnoMesEmpr f;
    // Kept before the window's reading: a change in between refuses a save
    // instead of being written over.
    if (cargada) {
        *cargada = FilasCargadas("AnoMesEmpr", "idAnoMesEmp", "los parámetros de la empresa para este mes");
        cargada->Toma("idEmpresa=? AND AnoMes=?", {DbValue(idEmpresa), DbValue(anoMes)});
    }
    Consulta q("SELECT idAnoMesEmp, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, TxBono, FactorZona, TopeZona,"
               " AsigFamPorTramo, RangoSIS, idZona, idCiaCovid, PrimaCovid FROM AnoMesEmpr"
               " WHERE idEmpresa=? AND AnoMes=?",
               DbParams{DbValue(idEmpresa), DbValue(anoMes)});
    // With no row, every field keeps its default: idAnoMesEmp 0 and asigFamPorTramo true.
    if (q.Eof()) return f;
    f.idAnoMesEmp = q.Lng("idAnoMesEmp");
    f.cierre = q.Flag("Cierre");
    f.seguro = q.Lng("Seguro");
    f.porcSeguro = q.Dbl("PorcSeguro");
    f.idCaja = q.Lng("idCaja");
    f.porcCaja = q.Dbl("PorcCaja");
    f.txBono = q.Txt("TxBono");
    f.factorZona = q.Dbl("FactorZona");
    f.topeZona = q.Lng("TopeZona");
    f.asigFamPorTramo = q.Flag("AsigFamPorTramo");
    f.rangoSis = q.Lng("RangoSIS");
    f.idZona = q.Lng("idZona");
    f.idCiaCovid = q.Lng("idCiaCovid");
    // A NULL premium stays an empty optional, so "none" is kept apart from a stored 0.
    if (!q.IsNull("PrimaCovid")) f.primaCovid = q.Dbl("PrimaCovid");
    return f;
}

std::vector<ChequeoMes> ChequeaParametrosMes(const DatosParametrosMes& d) {
    std::vector<ChequeoMes> r;
    // Percentages here are as typed: 6 means 6 %, which passes with a warning, while 0 or less
    // stops at once.
    if (d.porcSeguro <= 0) {
        r.push_back(Alto("Debe ingresar porcentaje para seguro de accidentes.", "Tx_PorcSeg"));
        return r;
    }
    if (d.porcSeguro > 5)
        r.push_back(Sigue("Verifique que el porcentaje para seguro de accidentes sea el correcto, el valor es muy alto."));
    // The SIS range is required only while its list can be chosen and for months from 200907 on.
    if (d.rangoSisActivo && d.anoMes >= kMesInicioSIS && d.rangoSis <= 0) {
        r.push_back(Alto("Deber seleccionar el rango de trabajadores SIS.", "Cb_RangoSIS"));
        return r;
    }
    if (d.mutual && d.idMutual <= 0) {
        r.push_back(Alto("Deber seleccionar el nombre de la Mutual.", "Cb_Mutual"));
        return r;
    }
    if (d.idCaja > 0) {
        if (d.porcCaja <= 0) {
            r.push_back(Alto("Falta ingresar porcentaje de la Caja de Compensación.", "Tx_PorCaja"));
            return r;
        }
        // The typed rate becomes a fraction rounded to 4 places. For example, 0.6 becomes 0.006,
        // and it is compared with the month's legal rate; a mismatch only warns.
        const double esperada = PorcCCAF(d.anoMes);
        if (Redondea(d.porcCaja / 100, 4) != esperada)
            r.push_back(Sigue("El porcentaje de la Caja de Compensación debería ser " + Format(esperada, "0.00%") + ".",
                              "Tx_PorCaja"));
        // This check follows the mismatch warning, so 8 (0.08) returns both notices, the stopping
        // one last.
        if (d.porcCaja / 100 > kTopeCaja) {
            r.push_back(Alto("El porcentaje de la Caja de Compensación no puede ser más de " +
                                 Format(kTopeCaja, "0.0%") + ".",
                             "Tx_PorCaja"));
            return r;
        }
    }
    return r;
}

std::vector<ChequeoMes> ChequeaCovidMes(const DatosParametrosMes& d) {
    std::vector<ChequeoMes> r;
    // Premium and insurer must come together; a premium of 0 counts as empty.
    if (d.primaCovid == 0 && d.idCiaCovid > 0) {
        r.push_back(Alto("Falta la prima del Seguro COVID-19", "tx_PrimaCovid"));
        return r;
    }
    if (d.primaCovid != 0 && d.idCiaCovid <= 0) {
        r.push_back(Alto("Falta seleccionar la compañia de seguros para COVID-19", "cb_CiaCovid"));
        return r;
    }
    // The high-premium notice is only a warning, for 0.5 and above.
    if (d.primaCovid >= 0.5)
        r.push_back(Sigue("La prima del seguro Covid-19 es muy alta, verifique que sea la correcta."));
    return r;
}

std::vector<ChequeoMes> AvisosGrabaMes(int32_t idEmpresa, const DatosParametrosMes& d, int32_t idCajaCargada) {
    std::vector<ChequeoMes> r;
    // Compared in single precision, matching how rates are stored, so a typed 0.93 is not flagged
    // by a last-bit difference of 0.93/100 in double.
    if (static_cast<float>(d.porcSeguro / 100) < static_cast<float>(kPisoSeguro))
        r.push_back(Sigue("Verifique que la tasa del seguro de accidentes sea la correcta. No debería ser inferior a " +
                          Format(kPisoSeguro, "0.00%") + ".",
                          nullptr, TipoAviso::Informacion));
    // Switching the Caja on or off changes the rates of the old-regime
    // employees, which the clerk keeps by hand.
    if (d.idCaja != idCajaCargada && (d.idCaja == 0 || idCajaCargada == 0)) {
        const double n = LeeNumero("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=" + std::to_string(idEmpresa) +
                                       " And Regimen=1",
                                   "N");
        if (n > 0)
            r.push_back(Sigue("ATENCIÓN\r\n\r\nDebe revisar los porcentajes asignados para sus " + Format(n, "0") +
                              " empleados que pertenecen al Régimen Antiguo."));
    }
    return r;
}

// Insurer, Caja id, zone id, bonus text and COVID fields are left out; only values the month's
// results are computed with count, rates compared as singles.
bool CambiaResultadosMes(const FilaAnoMesEmpr& guardada, const FilaAnoMesEmpr& fila) {
    return !MismaTasa(guardada.porcSeguro, fila.porcSeguro) || guardada.rangoSis != fila.rangoSis ||
           !MismaTasa(guardada.porcCaja, fila.porcCaja) || guardada.asigFamPorTramo != fila.asigFamPorTramo ||
           !MismaTasa(guardada.factorZona, fila.factorZona) || guardada.topeZona != fila.topeZona;
}

bool GrabaAnoMesEmpr(PayrollContext& ctx, const DbRef& db, int32_t idEmpresa, int32_t anoMes,
                     const FilaAnoMesEmpr& fila, bool borraResultados, FilasCargadas* cargada,
                     std::string* error, std::string* causa) {
    const DbValue empresa(idEmpresa);
    const DbValue mes(anoMes);
    // Removals are gathered here and published only after the commit, so a rolled-back save
    // announces nothing.
    PendientesDelLiq pendientes;
    // A window that found the month without parameters keeps the row its
    // save adds.
    if (cargada && cargada->Tabla().empty())
        *cargada = FilasCargadas("AnoMesEmpr", "idAnoMesEmp", "los parámetros de la empresa para este mes");
    // The save tells its own failure, with its cause, in the window's one box.
    const GuardadoQueAvisa avisa;
    try {
        // Rows kept at reading are guarded against changes by other users; with no cargada nothing
        // is guarded.
        GrabacionVigilada t(cargada, cargada ? cargada->Claves() : std::vector<int64_t>{}, db);
        // A month the window found without parameters may not take another
        // user's since.
        t.CompruebaNueva("idEmpresa=? AND AnoMes=?", {empresa, mes},
                         "los parámetros de la empresa para " + FmtAnoMes(anoMes, 1));
        // A missing row is inserted bare, so the single UPDATE below fills it in both cases.
        if (LeeAnoMesEmpr(idEmpresa, anoMes).idAnoMesEmp == 0)
            t.Escribe("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes) VALUES (?, ?)", {empresa, mes});
        t.Escribe("UPDATE AnoMesEmpr SET Seguro=?, PorcSeguro=?, PorcCaja=?, idCaja=?, TxBono=?, RangoSIS=?, "
                  "FactorZona=?, TopeZona=?, AsigFamPorTramo=?, idZona=?, idCiaCovid=?, PrimaCovid=? "
                  "WHERE idEmpresa=? AND AnoMes=?",
                  {DbValue(fila.seguro), DbValue(fila.porcSeguro), DbValue(fila.porcCaja), DbValue(fila.idCaja),
                 DbValue(fila.txBono.empty() ? std::string(" ") : fila.txBono), DbValue(fila.rangoSis),
                 DbValue(fila.factorZona), DbValue(fila.topeZona), DbValue(fila.asigFamPorTramo ? 1 : 0),
                 DbValue(fila.idZona), DbValue(fila.idCiaCovid),
                 fila.primaCovid ? DbValue(*fila.primaCovid) : DbValue(), empresa, mes});
        if (borraResultados) {
            // The employee ids are read in full before any removal starts.
            std::vector<int32_t> empleados;
            for (Consulta q("SELECT idEmpl FROM Resumen WHERE idEmpresa=? AND AnoMes=?", {empresa, mes}); !q.Eof();
                 q.MoveNext())
                empleados.push_back(q.Lng("idEmpl"));
            for (const int32_t e : empleados)
                pendientes.Agrega(DelLiqEmpl(ctx, "Parámetros mensuales", idEmpresa, e, anoMes, std::string(), {}));
            // Whatever a failed removal left behind stops the save.
            if (LeeNumero("SELECT Count(*) as N FROM Resumen WHERE idEmpresa=" + std::to_string(idEmpresa) +
                              " AND AnoMes=" + std::to_string(anoMes),
                          "N") > 0)
                throw QsrError(kErrInternal, "No se pudieron eliminar los resultados del mes.");
        }
        // Nothing reaches the database unless this commit is reached; every throw above leaves the
        // transaction uncommitted.
        t.Commit();
    } catch (const FilaCambiada& e) {
        WriteLog("GrabaAnoMesEmpr: idEmpresa " + std::to_string(idEmpresa) + ", AnoMes " + std::to_string(anoMes) +
                 ", " + e.what());
        if (error) *error = e.what();
        return false;
    } catch (const std::exception& e) {
        WriteLog("GrabaAnoMesEmpr: idEmpresa " + std::to_string(idEmpresa) + ", AnoMes " + std::to_string(anoMes) +
                 ", " + e.what());
        // A commit whose answer never came goes on to the window, and the
        // removed results are not told as removed.
        const std::optional<std::string> causaFalla = CausaFallaGrabacion(avisa, e);
        // A failure with no cause for the clerk, such as a commit whose answer never came, is
        // rethrown to the window.
        if (!causaFalla) throw;
        const std::string& porque = *causaFalla;
        if (causa) *causa = porque;
        return false;
    }
    // Reached only after a commit, so the removals are told only when they were stored.
    pendientes.Publica();
    return true;
}

}  // namespace qsr
