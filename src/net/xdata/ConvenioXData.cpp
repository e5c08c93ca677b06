// The X-Data agreement, the notice and the daily check (see ConvenioXData.h).
#include "net/xdata/ConvenioXData.h"

#include <chrono>
#include <charconv>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/Xml.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbSession.h"
#include "net/http/ClienteHttp.h"
#include "net/http/CodificaWeb.h"
#include "net/indicators/LecturaWeb.h"
#include "net/xdata/XData.h"

namespace qsr {

namespace {

// The open company's RUT as decimal text. It names the INI section that holds the per-company
// counters, and also the key under [X-Data] that records the day the registration page was opened.
std::string R() { return std::to_string(EmpresaActual.Rut); }
// Today as a day number. The INI days below are written in this form and compared as plain
// numbers, so a later day is always the larger value.
int32_t Hoy() { return static_cast<int32_t>(Today()); }

// 1 July 2021, 00:00: from then on only companies whose registration page
// was opened on this computer are asked about.
double DesdeRegistro() { return static_cast<double>(DaysFromCivil(2021, 7, 1)); }

// The agreement number the company's row holds, as the server has it now;
// nothing when it cannot be read.
std::optional<std::string> ConvenioGuardado(int32_t idEmpresa) {
    // Any exception from opening or reading the recordset is logged and turned into no value. The
    // caller therefore treats an unreadable row the same way as a missing one.
    try {
        RecordsetPtr rs =
            OpenRs(DbSession.Db, "SELECT xdtConvenio FROM Empresas WHERE idEmpresa=?", {DbValue(idEmpresa)}, false);
        const RsCloser cierra(rs);
        // A null recordset and a missing row both give nothing. A row whose value is blank gives
        // an empty string after TrimBlanks, which is a different result from nothing.
        if (!rs || rs->Eof()) return std::nullopt;
        return TrimBlanks(rs->Value("xdtConvenio").Str());
    } catch (const std::exception& ex) {
        WriteLog("AvisoXData: " + std::string(ex.what()));
        return std::nullopt;
    }
}

}  // namespace

// Returns a reference to a single function-local static. A test that assigns to it changes how
// every later notice runs. The default starts one detached thread per job.
std::function<void(std::function<void()>)>& EjecutaAvisoXData() {
    static std::function<void(std::function<void()>)> f = [](std::function<void()> trabajo) {
        // The thread is detached, so AvisoXData returns without waiting for the page read. The
        // job's outcome shows up only in the log.
        std::thread(std::move(trabajo)).detach();
    };
    return f;
}

// Clears the output first, so every early kXdtOk return reports an empty number. The portal is
// asked at most once a day per company unless forzar is set.
int16_t xdtGetConv(std::string& convenio, bool forzar) {
    convenio.clear();
    const int32_t rut = EmpresaActual.Rut;
    // RUTs below 1000 are never sent to the portal.
    if (rut < 1000) return kXdtOk;
    const std::string d = ReadIni(IniFile, "X-Data", R(), "");
    // After the cutoff, a company is skipped when its [X-Data] entry is missing or reads below
    // 1000. xdtOpenConvenioWeb writes that entry, so a company whose page was never opened on this
    // computer is not asked about.
    if (Now() > DesdeRegistro() && (d.empty() || Val(d) < 1000)) return kXdtOk;
    const int32_t hoy = Hoy();
    // xdtCnv holds the last day the portal gave an approved answer. When that day is today or
    // later and forzar is false, no request is sent. For example, xdtCnv equal to today gives an
    // immediate kXdtOk with an empty number.
    if (Val(ReadIni(IniFile, R(), "xdtCnv", "0")) >= hoy && !forzar) return kXdtOk;

    const AjustesXData a = LeeAjustesXData();
    const std::string dv = DigitoRut(rut);
    // The envelope carries the RUT and its check digit, plus a checksum of the two joined
    // together.
    const std::string sobre =
        SobreXdt(a, "ConsultarConvenioVigente", ElementoXdt("RutEmpleador", R()) + ElementoXdt("DvEmpleador", dv),
                 xdtChecksum(R() + dv), false);
    // An empty services address gives an empty URL. That skips the POST and leads into the
    // no-answer path below.
    const std::string url = a.servicios.empty() ? std::string() : a.servicios + "/ConveniosEEPC.asmx";
    // These timeouts are shared globals. They keep these values after this call for any later
    // request that does not set its own.
    InetConnectTimeOut = 2000;
    InetSendTimeOut = 4000;
    InetReceiveTimeOut = 3000;
    std::string tipo = "text/xml";
    std::string resp = url.empty() ? std::string() : PostPage(url, sobre, tipo);
    // An answer of four characters or fewer counts as no answer. xdtCnv is not written on this
    // path, so the next call tries again.
    if (resp.size() <= 4) {
        XdtError = "Error, no hay respuesta desde el servicio de FUNes.";
        WriteLog("xdtGetConv: no hay respuesta desde el servicio de FUNes. " + FmtRut(rut) + ", Url=" + url);
        // The request is logged with its password masked.
        WriteLog("xdtGetConv: Req: [" + xdtMaskPassword(sobre) + "]");
        return kXdtSinRespuesta;
    }
    const std::string s = xdtEstado(resp);
    // The status must read "aprobado", in any letter case. Anything else is reported with the
    // rejection code and cause, and xdtCnv is again left unwritten.
    if (LCase(XmlTag(s, "estado")) != "aprobado") {
        XdtError = "Error " + XmlTag(s, "codigoRechazo") + ", " + Utf8ToStr(XmlTag(s, "causaEstado"));
        WriteLog("xdtGetConv: no aprobado, Req:[" + xdtMaskPassword(sobre) + "]\r\nResp:[" + resp + "]");
        return kXdtRechazado;
    }
    int16_t rc = kXdtOk;
    // Even after approval, the text "error" anywhere in the lowercased answer makes the result
    // kXdtErrorConvenio with an empty number. Unlike the two failures above, the day is still
    // recorded.
    if (LCase(resp).find("error") != std::string::npos) {
        WriteLog("xdtGetConv: Error, Req:[" + xdtMaskPassword(sobre) + "]\r\nResp:[" + resp + "]");
        rc = kXdtErrorConvenio;
    } else {
        convenio = TrimBlanks(XmlTag(resp, "ConsultarConvenioVigenteResult"));
    }
    // The day is written both for a found number and for the error case. This is what limits
    // requests to one a day.
    WriteIni(IniFile, R(), "xdtCnv", std::to_string(hoy));
    return rc;
}

// An empty portal address gives an empty result, which xdtOpenConvenioWeb reports as not
// configured. The company name is sent as both RazSoc and NomFan. Each RUT is followed by "-" and
// its check digit.
std::string DireccionConvenioWeb() {
    const AjustesXData a = LeeAjustesXData();
    if (a.portal.empty()) return std::string();
    const EmpresaActualRecord& e = EmpresaActual;
    return a.portal + "/XDATA/ConvenioEEPCMantencion.aspx?Var=" + a.token + "&TipoSus=WE&TipoERP=Qs&RutEmp=" + R() +
           "-" + DigitoRut(e.Rut) + "&RazSoc=" + UrlEncode(e.RazonSoc) + "&NomFan=" + UrlEncode(e.RazonSoc) +
           "&DirEmp=" + UrlEncode(e.Direccion) + "&RutRep=" + std::to_string(e.RutRep) + "-" + DigitoRut(e.RutRep) +
           "&NomRep=" + UrlEncode(e.NomRep) + "&NomCpr=" + UrlEncode(SesionUsuario.Nombre) +
           "&TelCpr=" + UrlEncode(e.Telefono) + "&MaiCpr=" + UrlEncode(e.Email);
}

bool xdtOpenConvenioWeb() {
    const std::string url = DireccionConvenioWeb();
    if (url.empty()) {
        Informa({TipoAviso::Advertencia,
                 "No está configurada la dirección del Portal Isapres (X-Data); no se puede abrir la página del "
                 "convenio."});
        return false;
    }
    // A ShellOpen result of 32 or less counts as failure, and nothing is recorded.
    if (ShellOpen(url) <= 32) return false;
    // Recording today's day number under [X-Data] is what later lets xdtGetConv ask about this
    // company after the cutoff.
    WriteIni(IniFile, "X-Data", R(), std::to_string(Hoy()));
    return true;
}

// The month is counted past December and then wrapped. For 20 Nov 2023, sig=13 gives year
// 2023+12/12=2024 and month 12%12+1=1, so 1 Jan 2024. For 20 Dec 2023, sig=14 gives 1 Feb 2024.
// Day 15 counts as late.
int32_t PrimerDiaNotificaciones(int32_t fechaConvenio) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(fechaConvenio, y, m, d);
    const int sig = d < 15 ? m + 1 : m + 2;
    return FechaYMD(y + (sig - 1) / 12, (sig - 1) % 12 + 1, 1);
}

// k hashes the base query together with the agreement day. The PC name is appended after the base,
// so k does not cover it. The Windows user is sent without accents, and every value is
// URL-encoded.
std::string ConsultaAvisoXData(const std::string& origen, const std::string& convenio, int32_t fechaConvenio) {
    const std::string base = "p=QsRemu2&f=" + UrlEncode(origen) + "&r=" + UrlEncode(FmtRut(EmpresaActual.Rut)) +
                             "&c=" + UrlEncode(convenio) + "&u=" + UrlEncode(SinAcentos(QelEnv.WinUser)) + "&e=Qs";
    return base + "&pn=" + UrlEncode(QelEnv.PcName) + "&k=" + std::to_string(HashClave(base, fechaConvenio));
}

bool AvisoXData(const std::string& origen, const std::string& convenio) {
    EmpresaActualRecord& e = EmpresaActual;
    // A number equal to the one already held is accepted with no question and no write.
    if (convenio == e.xdtConvenio) return true;
    // Declining the offer leaves both the row and the open company unchanged.
    if (!Confirma("Se ha recibido el número de convenio entregado por la empresa X-Data, para el proceso de FUNes "
                  "de '" + e.RazonSoc + "'.\r\n¿ Desea guardarlo en los datos de la empresa ?"))
        return false;
    const int32_t hoy = Hoy();
    // Stores the number with today as its date. An rc below 1 means no row was confirmed written.
    const int32_t rc = ExecSql(DbSession.Db, "UPDATE Empresas SET xdtConvenio=?, xdtFecConv=? WHERE idEmpresa=?",
                               {DbValue(convenio), DbValue(hoy), DbValue(e.idEmpresa)}, true);
    bool incierto = false;
    if (rc < 1) {
        // Only an uncertain confirmation goes on from here. Any other failure warns and returns
        // false.
        if (!EsConfirmacionIncierta(DbSession.LastErr)) {
            // The row was not written: the company keeps its former number.
            Informa({TipoAviso::Advertencia, "No se pudo guardar el número de convenio en los datos de la empresa."});
            return false;
        }
        // The statement was sent and its answer never came: the database
        // layer's box has told the clerk so, alone.  The open company takes
        // the number its row holds now, or none when it cannot be read.
        const std::optional<std::string> guardado = ConvenioGuardado(e.idEmpresa);
        // The in-memory number is replaced even when the reread fails. Later calls then compare
        // against what the server holds instead of the former value.
        e.xdtConvenio = guardado.value_or(std::string());
        // A failed reread gives nullopt, which never equals the string, so it returns false. Only
        // a row that really holds this number continues as a success.
        if (guardado != convenio) return false;
        incierto = true;
    }
    e.xdtConvenio = convenio;
    WriteLog("El usuario de Window '" + QelEnv.WinUser + "' ha aceptado el número de convenio '" + convenio +
             "' de la empresa X-Data para procesar los FUNes de la empresa '" + e.RazonSoc + "', RUT " + FmtRut(e.Rut));
    // The notice carries today as the agreement day, the same date that was written to the row.
    const std::string url = LeeAjustesWeb().sitioDocs + "/AvisoXData.asp?" + ConsultaAvisoXData(origen, convenio, hoy);
    // The URL is captured by value because the job may run after this function returns. Any answer
    // other than "Rc=0" is only logged and does not change the result.
    EjecutaAvisoXData()([url] {
        const std::string r = ReadPage(url, "", 5000);
        if (r != "Rc=0") WriteLog("AvisoXData: " + r);
    });
    // After the box of the answer that never came, nothing more is told.
    if (!incierto)
        Informa({TipoAviso::Informacion, "A contar del día " + FmtFechaTexto(PrimerDiaNotificaciones(hoy), 2) +
                                             " se empezarán a recibir Notificaciones de FUNes."});
    return true;
}

int16_t xdtCheck(int32_t anoMes) {
    // A number shorter than three characters counts as no agreement. In that case nothing is timed
    // or logged.
    if (EmpresaActual.xdtConvenio.size() < 3) return kXdtSinConvenio;
    const auto t0 = std::chrono::steady_clock::now();
    xdtEstadoTexto();
    const int32_t hoy = Hoy();
    // xdtChk is the last day a download succeeded, and xdtMsg counts the successes on that day. A
    // past day resets the count: for example, xdtChk yesterday with xdtMsg=3 gives n=0 and a fresh
    // download.
    const double c = Val(ReadIni(IniFile, R(), "xdtChk", "0"));
    int32_t n = static_cast<int32_t>(Val(ReadIni(IniFile, R(), "xdtMsg", "0")));
    if (c < hoy) n = 0;
    int32_t nFunes = 0, pendientes = 0;
    int16_t rc = kXdtOk;
    // Allows at most three successful downloads a day. A failed download is not counted, so the
    // next call retries it.
    if (n < 3) {
        std::vector<RegFun> lista;
        rc = xdtGetNotif(anoMes, lista, false, nFunes, pendientes);
        if (rc == kXdtOk) {
            // The deadline warning appears on every successful download that finds pending FUNs,
            // so up to three times a day.
            if (pendientes > 0)
                Informa({TipoAviso::Informacion,
                         "ATENCIÓN\r\n\r\nEsta empresa tiene " + std::to_string(pendientes) +
                             " FUNes pendientes de Aprobación o Rechazo. Tiene hasta el día 25 de este mes para "
                             "procesarlos, de lo contrario se entienden como Aceptados.\r\nUtilice el menú Procesos >> "
                             "Procesar FUNes."});
            WriteIni(IniFile, R(), "xdtChk", std::to_string(hoy));
            WriteIni(IniFile, R(), "xdtMsg", std::to_string(n + 1));
        }
    }
    // The time covers the whole call, including a skipped download, and is logged with two
    // decimals. pendientes stays 0 when no download ran.
    const double seg = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char b[32];
    const auto fin = std::to_chars(b, b + sizeof b, seg, std::chars_format::fixed, 2).ptr;
    WriteLog("xdtCheck: tiempo: " + std::string(b, fin) + " [s], nPend: " + std::to_string(pendientes));
    return rc;
}

}  // namespace qsr
