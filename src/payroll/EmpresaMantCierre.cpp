// Month close and re-opening (see EmpresaMantCierre.h).
#include "payroll/EmpresaMantCierre.h"

#include <optional>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/PuntoCritico.h"
#include "common/QsrError.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "payroll/EmpresaMant.h"
#include "payroll/EmpresaMantAbrir.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {

namespace {

std::string Txt(int64_t n) { return std::to_string(n); }

// A statement of the close that must succeed; its failure undoes the close.
int32_t Paso(const std::string& sql, const std::string& que) {
    const int32_t n = ExecSql(DbSession.Db, sql, true);
    if (n < 0) throw QsrError(kErrInternal, que);
    return n;
}

// The working month the company's rows hold, as the next opening of the
// company takes it: the earliest open month among its latest twelve, or
// with none open its latest month.
int32_t MesTrabajoGuardado(int32_t idEmpresa) {
    const int32_t abierto = MesAbiertoEmpresa(idEmpresa);
    if (abierto > 0) return abierto;
    const Consulta ultimo("SELECT Max(AnoMes) as Mes FROM AnoMesEmpr WHERE idEmpresa=?", {DbValue(idEmpresa)});
    return ultimo.Eof() ? 0 : ultimo.Lng("Mes");
}

}  // namespace

ResultadoCierreMes CierraMesFilas(int32_t idEmpresa, int32_t mes, bool noVigAuto) {
    ResultadoCierreMes r;
    r.mesCerrado = mes;
    r.mesNuevo = AnoMesAdd(mes, 1);
    const std::string emp = Txt(idEmpresa);
    const std::string m = Txt(mes);
    const std::string n = Txt(r.mesNuevo);
    try {
        DbTransaction t(DbSession.Db);
        // Only a month still open is closed, and the mark comes first: it
        // takes the month's row, so that on the server a close of the same
        // month under way on another connection is waited for, and then
        // found done.  A month closed since the clerk's session read it is
        // left as it is, and nothing else is written either.
        const DbParams clave{DbValue(idEmpresa), DbValue(mes)};
        const int32_t marcadas = ExecSql(DbSession.Db,
                                         "UPDATE AnoMesEmpr SET Cierre=1 WHERE idEmpresa=? And AnoMes=?"
                                         " And (Cierre Is NULL OR Cierre=0)",
                                         clave, true);
        if (marcadas < 0) throw QsrError(kErrInternal, "marcar el mes como cerrado");
        if (marcadas == 0) {
            Consulta fila("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=? And AnoMes=?", clave);
            if (fila.Eof())
                throw QsrError(kErrInternal,
                               "no existen los parámetros de la empresa para el mes " + FmtAnoMes(mes, 0));
            r.yaCerrado = true;
            r.mesTrabajo = MesTrabajoGuardado(idEmpresa);
            const LogDeEmpresa empresa(idEmpresa);
            WriteLog("CierreMes: el mes " + m + " ya estaba cerrado; no se graba nada, mes de trabajo " +
                     Txt(r.mesTrabajo));
            return r;
        }
        // A month that was re-opened and is closed again keeps the next
        // month's row it already has.
        r.filaNuevaExistia = LeeNumero("SELECT Count(*) as N FROM AnoMesEmpr WHERE idEmpresa=" + emp +
                                           " And AnoMes=" + n,
                                       "N") > 0;
        if (!r.filaNuevaExistia) {
            const std::string rango = r.mesNuevo >= kMesRangoSIS2 ? "2" : "RangoSIS";
            // The legal Caja rate of the new month for a company with a Caja;
            // a company without one has no Caja contribution at all.
            const std::string porcCaja = "CASE WHEN idCaja > 0 THEN " + StrDbl(PorcCCAF(r.mesNuevo)) + " ELSE 0 END";
            Paso("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre, Seguro, PorcSeguro, idCaja, PorcCaja, Mutual, "
                 "TxBono, DescZona, FactorZona, TopeZona, AsigFamPorTramo, RangoSIS, idZona, idCiaCovid, PrimaCovid) "
                 "SELECT idEmpresa, " +
                     n + ", 0, Seguro, PorcSeguro, idCaja, " + porcCaja +
                     ", Mutual, TxBono, DescZona, FactorZona, TopeZona, AsigFamPorTramo, " + rango +
                     ", idZona, idCiaCovid, PrimaCovid FROM AnoMesEmpr WHERE idEmpresa=" + emp + " And AnoMes=" + m,
                 "crear el mes siguiente");
        }
        if (noVigAuto) {
            r.inactivados = UpdateJoin(DbSession.Db, "e", "e.Activo=0",
                                       "Empleados as e INNER JOIN MovPersonal as s ON e.idEmpresa = s.idEmpresa AND "
                                       "e.idEmpl = s.idEmpl",
                                       " WHERE e.idEmpresa=" + emp + " And s.AnoMes=" + m +
                                           " And e.Activo=1 And s.TipoMov=2",
                                       true);
            if (r.inactivados < 0) throw QsrError(kErrInternal, "dejar como no vigentes a los trabajadores retirados");
        }
        t.Commit();
        r.ok = true;
        const LogDeEmpresa empresa(idEmpresa);
        WriteLog("CierreMes: se cierra el mes " + m + ", mes de trabajo " + n);
    } catch (const QsrError& e) {
        r.ok = false;
        r.inactivados = 0;
        r.incierto = EsConfirmacionIncierta(e);
        r.error = r.incierto ? std::string(e.what()) : CausaGuardado(e.Number(), e.what());
        const LogDeEmpresa empresa(idEmpresa);
        WriteLog("CierreMes: " + std::string(e.what()) + ", empresa " + emp + ", mes " + m);
    }
    return r;
}

namespace {

// After a close whose commit went unanswered: whether the server holds the
// month mes closed, read on a connection made anew; nothing when it cannot
// be read (the failure is the close's, already told: no box of its own).
std::optional<bool> MesQuedoCerrado(int32_t idEmpresa, int32_t mes) {
    try {
        const GuardadoQueAvisa calla;
        Consulta q("SELECT Cierre FROM AnoMesEmpr WHERE idEmpresa=? And AnoMes=?",
                   {DbValue(idEmpresa), DbValue(mes)});
        if (calla.Callo()) return std::nullopt;
        return !q.Eof() && q.Dbl("Cierre") != 0;
    } catch (const std::exception& e) {
        WriteLog("CierreMes: no se pudo leer el mes " + Txt(mes) + " tras la confirmación incierta: " + e.what());
        return std::nullopt;
    }
}

// The session after an unanswered commit of the close of mes: on the month
// the server holds as the working one, or, when that cannot be known, with
// no company open, so that nothing is worked on a month that may be closed
// and the next opening reads it.
void SigueAlCierreIncierto(PayrollContext& ctx, const ResultadoCierreMes& r) {
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    const std::optional<bool> cerrado = MesQuedoCerrado(idEmpresa, r.mesCerrado);
    const LogDeEmpresa empresa(idEmpresa);
    if (!cerrado) {
        WriteLog("CierreMes: se cierra la empresa; su mes de trabajo se leerá al abrirla.");
        LimpiaEmpresa(ctx.sesion);
        AnunciaCambio(Cambio::EmpresaAbierta);
        return;
    }
    WriteLog("CierreMes: tras la confirmación incierta el mes " + Txt(r.mesCerrado) +
             (*cerrado ? " quedó cerrado" : " sigue abierto"));
    if (!*cerrado) return;
    ctx.empresa.AnoMes = r.mesNuevo;
    AnunciaCambio(Cambio::MesTrabajo);
}

}  // namespace

std::string PreguntaCierreMes(int32_t mes) {
    const int32_t m = mes % 100;
    const int32_t y = mes / 100;
    const std::string nombreMes = m >= 1 && m <= 12 ? QelEnv.MesNombre[static_cast<size_t>(m)] : "???";
    return "¡ADVERTENCIA!\r\n\r\nUsted está cerrando el período " + nombreMes + " " + Txt(y) +
           " para generar el siguiente período.\r\n\r\nYa no debería modificar valores de meses cerrados."
           "\r\n\r\n¿Desea continuar?";
}

ResultadoCierreMes CierreMes(PayrollContext& ctx, const std::function<void(bool)>& espera) {
    ResultadoCierreMes r;
    if (!TienePriv(ctx, PrivCierreMes)) return r;
    const int32_t mes = ctx.empresa.AnoMes;
    r.mesCerrado = mes;
    if (!Confirma(PreguntaCierreMes(mes), true)) return r;
    struct Espera {
        const std::function<void(bool)>& f;
        explicit Espera(const std::function<void(bool)>& fn) : f(fn) {
            if (f) f(true);
        }
        ~Espera() {
            if (f) f(false);
        }
    } reloj(espera);

    // What comes from outside is fetched before anything is written, so no
    // transaction waits on a web service; the rows of both files then go in
    // one transaction.
    ValoresMesSiguiente valores;
    // The close tells its own failure, with its cause, in one box.
    std::optional<GuardadoQueAvisa> avisa;
    // The close is on its way from the next month's values it reads.
    GuardadoEnCurso enCurso(DbSession.Db);
    try {
        valores = ObtieneMesSiguiente(ctx, AnoMesAdd(mes, 1));
        avisa.emplace();
        DbTransaction t(DbSession.Db);
        r = CierraMesFilas(ctx.empresa.idEmpresa, mes, ctx.opciones.NoVigAuto);
        if (r.ok) {
            PuntoCritico("CierreMes: filas del mes");
            if (!GrabaMesSiguiente(valores)) throw QsrError(kErrInternal, "grabar los valores del mes siguiente");
            t.Commit();
        }
    } catch (const QsrError& e) {
        r.ok = false;
        r.inactivados = 0;
        r.incierto = EsConfirmacionIncierta(e);
        r.error = r.incierto ? std::string(e.what()) : CausaGuardado(e.Number(), e.what());
        WriteLog("CierreMes: " + std::string(e.what()) + ", empresa " + Txt(ctx.empresa.idEmpresa) + ", mes " +
                 Txt(mes));
    }
    enCurso.Termina();
    if (r.incierto) {
        // Closed or not, nobody knows: the words that say so alone, then
        // the session follows what the server holds.
        r.mesNuevo = AnoMesAdd(mes, 1);
        avisa.reset();
        Informa({TipoAviso::Advertencia, r.error});
        SigueAlCierreIncierto(ctx, r);
        return r;
    }
    if (r.yaCerrado) {
        // Nothing was written: the session goes where the data say the
        // company works, and the clerk is told why nothing was closed.
        avisa.reset();
        ctx.empresa.AnoMes = r.mesTrabajo;
        AnunciaCambio(Cambio::MesTrabajo);
        Informa({TipoAviso::Advertencia,
                 "El mes " + FmtAnoMes(mes, 0) + " ya fue cerrado por otro usuario: no se modificó ningún dato.\r\n" +
                     "El mes de trabajo " + (r.mesTrabajo == mes ? "sigue siendo " : "es ahora ") +
                     FmtAnoMes(r.mesTrabajo, 0) + "."});
        return r;
    }
    if (!r.ok) {
        std::string texto = "No se pudo cerrar el mes " + FmtAnoMes(mes, 0) + ": " + r.error + ".";
        if (avisa && avisa->Callo()) texto += "\r\n" + avisa->Frase();
        Informa({TipoAviso::Advertencia, texto + "\r\nNo se modificó ningún dato; el mes de trabajo sigue siendo " +
                                             FmtAnoMes(mes, 0) + "."});
        return r;
    }
    r.noObtenidos = valores.noObtenidos;
    ctx.empresa.AnoMes = r.mesNuevo;
    if (r.mesNuevo == kMesRangoSIS2)
        Informa({TipoAviso::Informacion, "Atención\r\n\r\nA contar de " + FmtAnoMes(kMesRangoSIS2, 0) +
                                             " todo el costo del SIS pasa a ser de cargo del Empleador."});
    if (!r.noObtenidos.empty()) {
        std::string texto = "No se obtuvieron todos los valores de " + FmtAnoMes(r.mesNuevo, 0) + ":";
        for (const std::string& linea : r.noObtenidos) texto += "\r\n" + linea;
        texto += "\r\n\r\nIngréselos antes de calcular las liquidaciones del mes.";
        Informa({TipoAviso::Advertencia, texto});
    }
    AnunciaCambio(Cambio::MesTrabajo);
    Informa({TipoAviso::Informacion,
             "El cierre de mes ya fue realizado.\r\n\r\nRecuerde que para los sueldos, salud, préstamos y otros, "
             "puede usar el botón Copiar Mes Anterior.\r\n\r\nTambién puede actualizar los datos de mantención y "
             "parámetros de la empresa."});
    return r;
}

int32_t UltimoMesCerrado(int32_t idEmpresa) {
    Consulta q("SELECT AnoMes FROM AnoMesEmpr WHERE idEmpresa=" + Txt(idEmpresa) + " And Cierre=1 ORDER BY AnoMes DESC");
    return q.Eof() ? 0 : q.Lng("AnoMes");
}

bool ReabreMes(int32_t idEmpresa, int32_t mes) {
    return ExecSql(DbSession.Db,
                   "UPDATE AnoMesEmpr SET Cierre=0 WHERE idEmpresa=" + Txt(idEmpresa) + " And AnoMes=" + Txt(mes) +
                       " And Cierre=1",
                   true) >= 0;
}

}  // namespace qsr
