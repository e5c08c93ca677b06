// The shared pieces of the official-value readers (see LecturaWeb.h).
#include "net/indicators/LecturaWeb.h"

#include <climits>
#include <cmath>
#include <deque>
#include <mutex>

#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/Xml.h"
#include "net/http/ClienteHttp.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Section of the configuration file that holds every setting LeeAjustesWeb reads.
constexpr const char* kSeccion = "Web";
constexpr const char* kSitioDocsDefecto = "https://www.velmorin.cl";
// LeeAjustesWeb splits this default exactly as it splits a configured value: on commas,
// semicolons, blanks and tabs.
constexpr const char* kHostsDefecto = "sii.cl,previred.com,suseso.cl";
// A page's text in a log line is cut here: enough to see what came back.
constexpr size_t kMaxPaginaLog = 2000;
// Cap of the failure list. When AnotaFallaLectura adds a 101st entry, it drops the oldest one.
constexpr size_t kMaxFallas = 100;

// An empty or all-blank text gives "", because find_first_not_of then returns npos. Otherwise the
// result runs from the first to the last byte that is not a blank, tab, CR or LF.
std::string SinBlancos(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A site setting as an address: https unless it names its scheme, no
// trailing "/".
std::string Sitio(std::string s) {
    s = SinBlancos(s);
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (!s.empty() && s.find("://") == std::string::npos) s = "https://" + s;
    return s;
}

// Only a page longer than 2000 bytes is cut, and only a cut page ends in "..." in the log.
std::string Corta(const std::string& pagina) {
    return pagina.size() > kMaxPaginaLog ? pagina.substr(0, kMaxPaginaLog) + "..." : pagina;
}

// Function-local statics are built on first use, so the failure list and its lock exist before any
// reader touches them.
std::mutex& MutexFallas() {
    static std::mutex m;
    return m;
}
std::deque<EstadoLectura>& Fallas() {
    static std::deque<EstadoLectura> f;
    return f;
}

// Only A-Z are lowered. Every other byte, including the bytes of UTF-8 accented letters, compares
// exactly under BuscaTexto's ci.
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string EstadoLectura::Mensaje() const {
    // Example: valor "las tasas AFP", periodo "Marzo 2019", motivo "x" gives "No se pudieron leer
    // las tasas AFP de Marzo 2019: x."
    const bool plural = valor.rfind("los ", 0) == 0 || valor.rfind("las ", 0) == 0;
    std::string m = std::string(plural ? "No se pudieron leer " : "No se pudo leer ") + valor + " de " + periodo;
    if (!motivo.empty()) m += ": " + motivo;
    // m is never empty here, so back() is valid. A reason that already ends in "." gets no second
    // one.
    if (m.back() != '.') m += '.';
    return m;
}

AjustesWeb LeeAjustesWeb() {
    AjustesWeb a;
    a.sitioDocs = Sitio(ReadIni(CfgFile, kSeccion, "SitioDocs", kSitioDocsDefecto));
    // Sitio turns a blank setting into "". The default is restored so that the version and service
    // pages derived below always have a base.
    if (a.sitioDocs.empty()) a.sitioDocs = kSitioDocsDefecto;
    const std::string hosts = ReadIni(CfgFile, kSeccion, "HostsIndicadores", kHostsDefecto);
    std::string h;
    // The appended "," flushes the last host, and runs of separators add no empty entries.
    // Example: "sii.cl, previred.com" gives two hosts.
    for (char c : hosts + ",") {
        if (c == ',' || c == ';' || c == ' ' || c == '\t') {
            if (!h.empty()) a.hostsIndicadores.push_back(h);
            h.clear();
        } else {
            h += c;
        }
    }
    a.wsParametros = Sitio(ReadIni(CfgFile, kSeccion, "WsParametros", ""));
    // These defaults are built from sitioDocs, so they must be read after sitioDocs has been
    // settled above.
    a.paginaVersion = Sitio(ReadIni(CfgFile, kSeccion, "PaginaVersion", a.sitioDocs + "/QsRemu1.asp"));
    a.servicioActualizacion =
        Sitio(ReadIni(CfgFile, kSeccion, "ServicioActualizacion", a.sitioDocs + "/DownLastService.asp"));
    const std::string clave = ReadIni(CfgFile, kSeccion, "ClaveActualizacion", "");
    const size_t coma = clave.find(',');
    // The key must hold a comma with something before it. Without that, both defaults stay.
    if (coma != std::string::npos && coma > 0) {
        try {
            size_t usados = 0;
            const std::string semilla = clave.substr(0, coma);
            const long v = std::stol(semilla, &usados);
            // The seed must be consumed whole and fit int32. "12x,Ab" and "99999999999,Ab" both
            // keep 20231 and "Qv". Seed and suffix are set together or not at all.
            if (usados == semilla.size() && v >= INT32_MIN && v <= INT32_MAX) {
                a.semillaActualizacion = static_cast<int32_t>(v);
                a.sufijoActualizacion = clave.substr(coma + 1);
            }
        } catch (const std::exception&) {
            // A malformed value keeps the agreed default.
        }
    }
    return a;
}

std::string BuscaDireccionPagina(const std::string& consulta, std::string& motivo) {
    // The settings are read anew on each lookup.
    const AjustesWeb a = LeeAjustesWeb();
    const std::string url = a.sitioDocs + "/DocsRemu.asp" + consulta;
    const RespuestaWeb r = LeePagina(url, "", -1);
    if (r.error != 0) {
        WriteLog("BuscaDireccionPagina: " + url + ", " + WinInetErrText(r.error));
        motivo = "no se pudo consultar la dirección de la página en " + a.sitioDocs + " (" + TextoErrorRed(r.error) +
                 ")";
        return std::string();
    }
    // On a body shorter than six bytes compare returns nonzero, so an empty or short answer counts
    // as having no address.
    if (r.cuerpo.compare(0, 6, "##URL=") != 0) {
        WriteLog("BuscaDireccionPagina: " + url + " no entregó la dirección, Resp=[" + Corta(r.cuerpo) + "]");
        motivo = "el sitio " + a.sitioDocs + " no entregó la dirección de la página";
        return std::string();
    }
    // The trim keeps a trailing line break from the server out of the host check and out of the
    // returned address.
    const std::string dir = SinBlancos(r.cuerpo.substr(6));
    if (!UrlWebPermitida(dir, a.hostsIndicadores)) {
        // Only valid UTF-8 reaches the log and the reason, cut to 200 bytes. Anything else appears
        // as "(ilegible)".
        const std::string visible = IsValidUtf8(dir) ? dir.substr(0, 200) : std::string("(ilegible)");
        WriteLog("BuscaDireccionPagina: " + url + " indicó una dirección no permitida [" + visible + "]");
        motivo = "la dirección indicada no es de un sitio permitido: " + visible;
        return std::string();
    }
    return dir;
}

bool LeePaginaIndicador(const std::string& url, int32_t minimo, std::string& pagina, std::string& motivo) {
    RespuestaWeb r = LeePagina(url, "", -1);
    // The body is handed back even on failure, so the log line below and the caller can see what
    // arrived.
    pagina = std::move(r.cuerpo);
    std::string por;
    // The first matching reason wins: network error, then HTTP status 400 or above, then empty,
    // then short. A 404 with an empty body reports the HTTP error.
    if (r.error != 0)
        por = "no se pudo leer la página " + url + " (" + TextoErrorRed(r.error) + ")";
    else if (r.estadoHttp >= 400)
        por = "la página " + url + " respondió con el error HTTP " + std::to_string(r.estadoHttp);
    else if (pagina.empty())
        por = "la página " + url + " llegó vacía";
    else if (static_cast<int64_t>(pagina.size()) < minimo)
        por = "la página " + url + " llegó incompleta (" + std::to_string(pagina.size()) + " bytes)";
    if (por.empty()) return true;
    WriteLog("Error al leer la página [" + url + "], Resp=[" + Corta(pagina) + "]");
    motivo = por;
    return false;
}

int32_t BuscaTexto(const std::string& texto, const std::string& que, int32_t start, bool ci) {
    // A start of 0 or 1 both search from the first byte. Example: "abc", "c", start 3 gives desde
    // 2, a match at index 2, and a result of 3.
    const size_t desde = start < 1 ? 0 : static_cast<size_t>(start - 1);
    if (que.empty() || desde > texto.size() || texto.size() - desde < que.size()) return 0;
    if (!ci) {
        const auto p = texto.find(que, desde);
        return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
    }
    // Each start position is checked on its first byte, then on the rest one byte at a time.
    const char primera = Minuscula(que[0]);
    for (size_t i = desde; i + que.size() <= texto.size(); ++i) {
        if (Minuscula(texto[i]) != primera) continue;
        size_t k = 1;
        while (k < que.size() && Minuscula(texto[i + k]) == Minuscula(que[k])) ++k;
        if (k == que.size()) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

std::string SiguienteFila(const std::string& seccion, int32_t& pos) {
    int32_t fin = 0;
    // A missing row (at below 1) or an end before the start gives "" and leaves pos unchanged.
    const int32_t at = XmlFind(seccion, "tr", 0, pos, 0, fin);
    if (at < 1 || fin < at) return std::string();
    // pos moves five bytes past fin, the length of "</tr>".
    pos = fin + 5;  // past "</tr>"
    return seccion.substr(static_cast<size_t>(at - 1), static_cast<size_t>(fin - at));
}

bool NumeroCelda(const std::string& texto, double& valor) {
    // A cell without digits holds no number, not a zero.
    if (texto.find_first_of("0123456789") == std::string::npos) return false;
    double v = 0;
    try {
        // A text Val cannot read is treated as no value, not passed on as an exception.
        v = Val(texto);
    } catch (const std::exception&) {
        return false;
    }
    // An infinity or NaN from Val is no value.
    if (!std::isfinite(v)) return false;
    valor = v;
    return true;
}

bool EnteroCelda(const std::string& texto, int64_t min, int64_t max, int64_t& valor) {
    double v = 0;
    if (!NumeroCelda(texto, v)) return false;
    // nearbyint follows the current rounding mode, which by default sends halves to even: 2.5
    // gives 2 and 3.5 gives 4. The range is checked after rounding, so 255.4 passes a max of 255.
    const double r = std::nearbyint(v);
    if (r < static_cast<double>(min) || r > static_cast<double>(max)) return false;
    valor = static_cast<int64_t>(r);
    return true;
}

std::string RecortaWeb(const std::string& texto) { return SinBlancos(texto); }

std::string NombreMesAno(int32_t ano, int32_t mes) {
    // A month outside 1..12 shows its number: (2019, 13) gives "13 2019".
    const std::string nombre =
        mes >= 1 && mes <= 12 ? QelEnv.MesNombre[static_cast<size_t>(mes)] : std::to_string(mes);
    return nombre + " " + std::to_string(ano);
}

void AnotaFallaLectura(const EstadoLectura& estado) {
    // The failure is logged before the lock is taken, so the log write never runs under the mutex.
    WriteLog("AnotaFallaLectura: " + estado.Mensaje());
    std::lock_guard<std::mutex> l(MutexFallas());
    auto& f = Fallas();
    f.push_back(estado);
    while (f.size() > kMaxFallas) f.pop_front();
}

std::vector<EstadoLectura> TomaFallasLectura() {
    // The copy and the clear happen under one lock. A failure noted at the same time lands in this
    // batch or the next, never in both and never in neither.
    std::lock_guard<std::mutex> l(MutexFallas());
    auto& f = Fallas();
    std::vector<EstadoLectura> v(f.begin(), f.end());
    f.clear();
    return v;
}

std::string TextoFallasLectura(const std::vector<EstadoLectura>& fallas) {
    // An empty list gives "", so callers can skip the message. Each value goes on its own CRLF
    // line.
    if (fallas.empty()) return std::string();
    std::string t = "No se pudieron obtener estos valores desde Internet:";
    for (const EstadoLectura& e : fallas) t += "\r\n- " + e.Mensaje();
    return t;
}

namespace {
// The count is per thread and nests: two live SilencioLecturas need both to end before messages
// show again, and one on another thread has no effect here.
thread_local int32_t silencios = 0;
}  // namespace

SilencioLecturas::SilencioLecturas() { ++silencios; }
SilencioLecturas::~SilencioLecturas() { --silencios; }

int16_t AvisoLectura(const std::string& texto, int32_t estilo) {
    if (silencios == 0) return MsgLog(texto, estilo);
    WriteLog("AvisoLectura: " + texto);
    // Under silence the default answer of the style is returned, so callers branch as if the user
    // had answered.
    return DefaultAnswer(estilo);
}

}  // namespace qsr
