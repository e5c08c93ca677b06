// The maker's version check and installer download (see SitioFabricante.h).
#include "net/maker/SitioFabricante.h"

#include <filesystem>
#include <random>

#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Hash.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "common/Xml.h"
#include "net/crypto/Digestos.h"
#include "net/http/ClienteHttp.h"
#include "net/indicators/LecturaWeb.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// A check that got an answer sets this flag. While it is set, VmCheckVer returns false without
// asking, until ReiniciaVmCheckVer clears it.
bool verificado = false;

int32_t Aleatorio(int32_t hasta) {
    // The generator is seeded once per run. The distribution includes both ends, so Aleatorio(19)
    // gives 0 to 19.
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, hasta)(gen);
}

// Answer text that is not valid UTF-8 is taken as ANSI and converted.
std::string Texto(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : AnsiToUtf8(bytes); }

// Plain http is accepted only on the loopback, where nothing between the
// program and the server can change the file.
bool DireccionSegura(const std::string& url) {
    const PartesUrl p = DivideUrl(url, true);
    if (!p.valida) return false;
    // Both the parser's flag and the literal scheme must say https.
    if (p.seguro && LCase(url.substr(0, 8)) == "https://") return true;
    // Otherwise only a loopback host is accepted, whatever scheme the parser allowed.
    return p.host == "127.0.0.1" || LCase(p.host) == "localhost";
}

}  // namespace

EtiquetasVersion EtiquetasVersionVacias() {
    // The order is fixed: VmCheckVer reads entries 0 to 5 by position as ver, date, UMsg, Msg,
    // QUrl and Url.
    return {EtiquetaWeb{"ver", ""}, {"date", ""}, {"UMsg", ""}, {"Msg", ""}, {"QUrl", ""}, {"Url", ""}};
}

std::string LeeEtiquetasWeb(const std::string& respuesta, EtiquetasVersion& tags) {
    // Escaped "\n" and "\t" in the answer become real line breaks and tabs before the tags are cut
    // out.
    std::string r = StrReplace(respuesta, "\\n", "\r\n", vbTextCompare);
    r = StrReplace(r, "\\t", "\t", vbTextCompare);
    const std::string bajo = LCase(r);
    std::string unido;
    for (EtiquetaWeb& t : tags) {
        // Tags are matched regardless of case, by searching a lower-cased copy.
        const std::string ini = "<" + LCase(t.tag) + ">";
        const size_t i = bajo.find(ini);
        // A tag that is not found, or is not closed, keeps the value it had.
        if (i == std::string::npos) continue;
        const size_t v = i + ini.size();
        const size_t f = bajo.find("</" + LCase(t.tag) + ">", v + 2);
        if (f == std::string::npos) continue;
        t.valor = r.substr(v, f - v);
        unido += t.valor;
    }
    // Callers use the joined values as a found-anything test: an empty result means no tag was
    // read.
    return unido;
}

std::string GetWebTags(const std::string& pagina, const std::string& request, EtiquetasVersion& tags) {
    const std::string r = ReadPage(pagina + request, "", 5000);
    // An unread page returns "" and leaves tags untouched.
    if (r.empty()) return std::string();
    return LeeEtiquetasWeb(r, tags);
}

bool HayVersionNueva(const std::string& verPagina, const std::string& fechaPagina, const std::string& verActual,
                     const std::string& fechaActual) {
    // Versions are compared after VerPad and dates are compared as text, so yyyymmdd order holds;
    // either one being greater is enough. With an empty current date, any non-empty page date
    // counts as newer.
    return VerPad(verPagina) > VerPad(verActual) || fechaPagina > fechaActual;
}

void ReiniciaVmCheckVer() { verificado = false; }

bool VmCheckVer(const std::string& producto, const std::string& pagina) {
    DbgLog("VmCheckVer1 " + producto);
    // Only one check runs per run until the flag is reset.
    if (verificado) return false;
    const double ahora = Now();
    const int32_t hoy = static_cast<int32_t>(ahora);
    // This is the day's fraction in minutes: 0.5 of a day gives 720.
    const int32_t minuto = static_cast<int32_t>((ahora - hoy) * 1440);
    // These values are written before the page is asked for, so a failed check still records them;
    // I3 is 70 to 89 minutes past the current minute.
    WriteIniValues(IniFile, {{"Config", "I1", std::to_string(hoy)},
                             {"Config", "I2", "1"},
                             {"Config", "I3", std::to_string(minuto + 70 + Aleatorio(19))}});
    const std::string fechaActual = QelEnv.AppExeDate > 0 ? FormatDate(QelEnv.AppExeDate, "yyyymmdd") : "";
    // The date is "" when the executable's date is unknown.
    const std::string consulta = "?p=" + producto + "&ver=" + QelEnv.AppVersion + "&fver=" + fechaActual;
    EtiquetasVersion t = EtiquetasVersionVacias();
    const std::string base = pagina.empty() ? LeeAjustesWeb().paginaVersion : pagina;
    const std::string resp = GetWebTags(base, consulta, t);
    if (resp.empty()) {
        // A network error is named when one was recorded; otherwise the page answered without any
        // of the tags.
        const std::string por = InetLastErr != 0 ? TextoErrorRed(InetLastErr)
                                                 : std::string("la página no informó la versión publicada");
        Informa({TipoAviso::Advertencia, "No se pudo verificar si hay una actualización: " + por + "."});
        // verificado stays false, so the next call asks again.
        return false;
    }
    const std::string msg = Texto(TrimBlanks(t[3].valor));
    // When there is no newer version, only Msg is shown, and only when it is not blank.
    if (!HayVersionNueva(t[0].valor, t[1].valor, QelEnv.AppVersion, fechaActual)) {
        if (!msg.empty()) Informa({TipoAviso::Informacion, msg});
    } else {
        // UMsg and Msg are joined by a line break.
        std::string texto = Texto(t[2].valor) + "\n" + Texto(t[3].valor);
        const std::string url = t[5].valor;
        // With both QUrl and Url present, QUrl's text is appended as the question, and Url opens
        // only after confirmation.
        if (!t[4].valor.empty() && !url.empty()) {
            texto += Texto(t[4].valor);
            const std::string l = LCase(url.substr(0, 8));
            // Only a web page may be opened from the answer.
            if (Confirma(texto) && (l.rfind("https://", 0) == 0 || l.rfind("http://", 0) == 0)) ShellOpen(url);
        } else if (texto.size() > 2) {
            Informa({TipoAviso::Informacion, texto});
        }
    }
    verificado = true;
    return true;
}

std::string CuerpoActualizacion(int32_t aleatorio) {
    std::string b = "Hd_ProdNom=QsRemu&Hd_Prod=uQsRemu2";
    const AjustesWeb a = LeeAjustesWeb();
    // k is computed over the fixed fields plus the configured suffix, with the configured seed.
    // This happens before r is appended, so r is not part of it.
    b += "&k=" + std::to_string(HashClave(b + a.sufijoActualizacion, a.semillaActualizacion));
    return b + "&r=" + std::to_string(aleatorio);
}

void DownLastVersion(const std::function<std::string(const std::string& nombre)>& eligeArchivo) {
    const std::string url = TrimBlanks(LeeAjustesWeb().servicioActualizacion);
    // The address is checked before anything is sent.
    if (!DireccionSegura(url)) {
        Informa({TipoAviso::Advertencia, "La dirección del servicio de actualización no es segura (https): " + url});
        return;
    }
    // The same body, with the same r, serves both the query and the download below.
    const std::string cuerpo = CuerpoActualizacion(Aleatorio(999998));
    DoEvents();
    std::string tipo;
    // This first post adds Hd_qName=1, and its answer is read for errmsg, lastver and md5. The
    // download sends the body without that field.
    const std::string resp = PostPage(url, cuerpo + "&Hd_qName=1", tipo);
    if (resp.empty()) {
        Informa({TipoAviso::Informacion, "El archivo aún no ha sido publicado, por favor intente más tarde."});
        return;
    }
    const std::string errmsg = XmlTag(resp, "errmsg");
    if (!errmsg.empty()) {
        Informa({TipoAviso::Advertencia, StrReplace(Texto(errmsg), "\\n", "\r\n", vbTextCompare)});
        return;
    }
    // filename() drops any directory part, so only a bare name is offered to eligeArchivo.
    const std::string lastver = std::filesystem::path(TrimBlanks(XmlTag(resp, "lastver"))).filename().string();
    if (lastver.empty()) {
        Informa({TipoAviso::Advertencia, "No se puede descargar la actualización, inténtelo desde el sitio web."});
        return;
    }
    // This takes six characters ending four before the end: "ab123456.exe" gives "123456". A name
    // shorter than 10 characters gives "", which sorts below any date and so triggers the
    // question.
    const std::string fecha = lastver.size() >= 10 ? lastver.substr(lastver.size() - 10, 6) : std::string();
    if (QelEnv.AppExeDate > 0 && fecha < FormatDate(QelEnv.AppExeDate, "yymmdd")) {
        if (!Confirma("La actualización es de una versión anterior a la actual.\r\n¿ Desea continuar ?", true)) return;
    }
    // The digest is required before the user chooses a file.
    const std::string md5 = TrimBlanks(XmlTag(resp, "md5"));
    if (md5.empty()) {
        // Without the digest nothing proves the file is the published one.
        Informa({TipoAviso::Advertencia, "El servicio no entregó la firma (MD5) del actualizador; no se descargará. "
                                         "Descárguelo desde el sitio web."});
        return;
    }
    const std::string archivo = eligeArchivo(lastver);
    // An empty choice cancels without a message.
    if (archivo.empty()) return;
    // The file is fetched by posting the same body again. A result of 0 or less is a failure, with
    // -404 and -20 told apart.
    const int32_t r = VmWebSaveFile(url, cuerpo, archivo);
    if (r <= 0) {
        if (r == -404)
            Informa({TipoAviso::Advertencia, "Archivo no encontrado " + lastver + ", intente más tarde."});
        else if (r == -20)
            Informa({TipoAviso::Advertencia, "Pagina no encontrada, intente más tarde."});
        else
            Informa({TipoAviso::Advertencia,
                     "El archivo no pudo ser descargado (Err=" + std::to_string(InetLastErr) + ")."});
        return;
    }
    std::string digest;
    try {
        ClsMd5 m;
        // A hashing failure is logged and leaves digest empty, which never matches the non-empty
        // md5, so the file is removed.
        digest = m.DigestFileToHexStr(archivo);
    } catch (const std::exception& e) {
        WriteLog("DownLastVersion: " + std::string(e.what()));
    }
    // Both digests are upper-cased, so the case of the hex digits does not matter.
    if (UCase(digest) != UCase(md5)) {
        std::error_code ec;
        // The error_code form does not throw if the file cannot be removed.
        std::filesystem::remove(archivo, ec);
        WriteLog("DownLastVersion: MD5 " + digest + " distinto de " + md5 + ", se borró " + archivo);
        Informa({TipoAviso::Advertencia,
                 "El archivo no pudo ser descargado correctamente, intente a descargarlo desde el sitio web."});
        return;
    }
    Informa({TipoAviso::Informacion, "Se descargó el actualizador en '" + archivo +
                                         "'.\r\nAntes de ejecutarlo, debe cerrar este programa y asegurarse que nadie "
                                         "más lo tenga abierto."});
}

}  // namespace qsr
