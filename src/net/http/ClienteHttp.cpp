// The HTTP client over libcurl (see ClienteHttp.h).
#include "net/http/ClienteHttp.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/Xml.h"
#include "platform/Cp1252.h"

namespace qsr {

// InetLastErr is per thread, so each thread sees its own last error; the three time-outs are
// shared by all threads, and 0 or less means the defaults below.
thread_local int32_t InetLastErr = 0;
std::atomic<int32_t> InetConnectTimeOut{0};
std::atomic<int32_t> InetSendTimeOut{0};
std::atomic<int32_t> InetReceiveTimeOut{0};

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

// ReadPage connects within a fixed 5 s and waits 15 s for data unless told.
constexpr long kConexionPaginaMs = 5000;
constexpr int32_t kEsperaPaginaMs = 15000;
// What "the system default" stands for here: a transfer never waits forever.
constexpr long kConexionDefectoMs = 30000;
constexpr int32_t kEsperaDefectoMs = 60000;
// An answer kept in memory never grows past this; the pages and services
// read here are a few hundred kilobytes.
constexpr std::size_t kMaxRespuesta = std::size_t{64} << 20;
// The download checks look at the answer's first 4 KB.
constexpr std::size_t kPrimerTrozo = 4096;

// curl_global_init must run before any handle; call_once runs it once per process, whichever entry
// point comes first.
void IniciaCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleters that release handles and header lists on every return path.
struct CurlDel {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListaDel {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, CurlDel>;
using Lista = std::unique_ptr<curl_slist, ListaDel>;

bool EmpiezaSinCaso(const std::string& s, const char* prefijo) {
    const std::size_t n = std::strlen(prefijo);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefijo[i]) return false;
    }
    return true;
}

// Host names and IPv4 literals; anything else (blanks, "@", "/", line
// breaks) could make the request go elsewhere than the caller named.
bool HostValido(const std::string& host) {
    // 253 characters is the longest DNS name. IPv6 literals fail here because ':' and brackets are
    // not allowed; DivideUrl has already split off the port.
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A path goes out with blanks, control characters and bytes above 127
// escaped, so that no text of the caller can end the request line or add a
// header.
std::string EscapaRuta(const std::string& ruta) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(ruta.size());
    for (unsigned char c : ruta) {
        // Bytes 0 to 32 and 127 to 255 become %XX, e.g. a blank becomes "%20" and "\r" becomes
        // "%0D"; '%' and other printable ASCII pass unchanged.
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A header value without line breaks.
std::string SinSaltos(const std::string& v) {
    std::string out;
    for (char c : v)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

bool EsLocal(const std::string& host) {
    // Any host beginning "127." counts as loopback.
    return host == "127.0.0.1" || host == "localhost" || host.rfind("127.", 0) == 0;
}

std::string UrlCompleta(const PartesUrl& p) {
    std::string u = p.seguro ? "https://" : "http://";
    u += p.host;
    if (p.puerto > 0) u += ":" + std::to_string(p.puerto);
    u += EscapaRuta(p.ruta.empty() ? std::string("/") : p.ruta);
    return u;
}

// State of one transfer that the callbacks share.
struct Transferencia {
    CURL* h = nullptr;
    std::string* memoria = nullptr;  // answer kept in memory
    FILE* archivo = nullptr;         // answer written to a file
    // Set when the target file name ends in ".exe"; the answer must then begin with "MZ".
    bool esExe = false;
    std::string primerTrozo;         // the file answer's first bytes
    // Set once the first 4 KB have been checked; a shorter answer is checked after the transfer.
    bool revisado = false;
    int32_t rechazo = 0;             // -404 or -20 when the first bytes refuse the answer
    int errorEscritura = 0;
    int64_t escritos = 0;
    // excedido and vencido record why a callback stopped the transfer, because libcurl reports
    // only a write or abort error.
    bool excedido = false;
    bool vencido = false;
    int32_t envioMs = 0;
    int32_t recepcionMs = 0;
    // ultimo is the last time data moved; ultDl and ultUl start at -1 so that the first progress
    // call always counts as movement.
    Reloj::time_point ultimo = Reloj::now();
    curl_off_t ultDl = -1;
    curl_off_t ultUl = -1;
};

int32_t RevisaPrimerTrozo(const std::string& trozo, bool esExe) {
    // The checks run in order: the text "HTTP Error 404 " anywhere in the chunk, then a .exe that
    // does not start with "MZ", then a page-not-found title in English or Spanish.
    if (trozo.find("HTTP Error 404 ") != std::string::npos) return -404;
    if (esExe && trozo.compare(0, 2, "MZ") != 0) return -404;
    const std::string titulo = LCase(TrimBlanks(DecodeTextBytes(XmlTag(trozo, "title"))));
    if (titulo == "page not found" || titulo == LCase("No se encuentra la página")) return -20;
    return 0;
}

size_t AMemoria(char* datos, size_t tam, size_t n, void* u) {
    auto* t = static_cast<Transferencia*>(u);
    const size_t len = tam * n;
    // Returning 0 instead of len makes libcurl abort with a write error; excedido lets NumeroInet
    // report that as internal.
    if (t->memoria->size() + len > kMaxRespuesta) {
        t->excedido = true;
        return 0;
    }
    t->memoria->append(datos, len);
    return len;
}

size_t AArchivo(char* datos, size_t tam, size_t n, void* u) {
    auto* t = static_cast<Transferencia*>(u);
    const size_t len = tam * n;
    if (std::fwrite(datos, 1, len, t->archivo) != len) {
        // errno can be 0 after a short fwrite, so EIO makes sure a nonzero code is recorded.
        t->errorEscritura = errno ? errno : EIO;
        return 0;
    }
    t->escritos += static_cast<int64_t>(len);
    if (!t->revisado) {
        // At most 4 KB are gathered across calls; once they are full, a refused answer stops the
        // transfer at once and nothing more is written.
        t->primerTrozo.append(datos, std::min(len, kPrimerTrozo - t->primerTrozo.size()));
        if (t->primerTrozo.size() >= kPrimerTrozo) {
            t->revisado = true;
            t->rechazo = RevisaPrimerTrozo(t->primerTrozo, t->esExe);
            if (t->rechazo != 0) return 0;
        }
    }
    return len;
}

// The send and receive time-outs count time without data, as the Windows
// library's do, from the moment the connection stands (connecting has its
// own time-out).
int Progreso(void* u, curl_off_t, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* t = static_cast<Transferencia*>(u);
    const auto ahora = Reloj::now();
    // A change in either counter restarts the idle clock.
    if (dlnow != t->ultDl || ulnow != t->ultUl) {
        t->ultDl = dlnow;
        t->ultUl = ulnow;
        t->ultimo = ahora;
        return 0;
    }
    curl_off_t conectado = 0;
    curl_easy_getinfo(t->h, CURLINFO_CONNECT_TIME_T, &conectado);
    // Until the connection stands the connect time-out governs, so the idle clock is held at now.
    if (conectado == 0) {
        t->ultimo = ahora;
        return 0;
    }
    // While an upload is unfinished the send limit applies, otherwise the receive limit; e.g. with
    // 15000 ms and no bytes for 15.1 s the transfer is aborted.
    const int32_t limite = ultotal > 0 && ulnow < ultotal ? t->envioMs : t->recepcionMs;
    if (limite > 0 && ahora - t->ultimo > std::chrono::milliseconds(limite)) {
        t->vencido = true;
        // A nonzero return makes libcurl abort; vencido lets NumeroInet report a time-out instead
        // of the abort.
        return 1;
    }
    return 0;
}

// The callback flags come before the libcurl code, because their aborts show up only as generic
// write or callback errors.
int32_t NumeroInet(CURLcode rc, const Transferencia& t) {
    if (t.vencido) return kInetTimeout;
    if (t.excedido) return kInetInterno;
    switch (rc) {
        case CURLE_OK: return 0;
        case CURLE_OPERATION_TIMEDOUT: return kInetTimeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return kInetNombreNoResuelto;
        case CURLE_COULDNT_CONNECT: return kInetSinConexion;
        case CURLE_URL_MALFORMAT: return kInetUrlInvalida;
        case CURLE_UNSUPPORTED_PROTOCOL: return kInetEsquema;
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return kInetTerminada;
        case CURLE_RECV_ERROR: return kInetReiniciada;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR: return kInetCertificado;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_CIPHER: return kInetCanalSeguro;
        default: return kInetInterno;
    }
}

std::string Detalle(CURLcode rc, const Transferencia& t, const char* buf) {
    if (t.vencido) return "sin respuesta dentro del tiempo de espera";
    if (t.excedido) return "la respuesta excede el tamaño permitido";
    // libcurl's error buffer is used when it was filled, as it is more specific; otherwise the
    // generic text for the code.
    return buf[0] ? std::string(buf) : std::string(curl_easy_strerror(rc));
}

void OpcionesComunes(CURL* h, const PartesUrl& p, Transferencia& t, long conexionMs, char* errbuf) {
    curl_easy_setopt(h, CURLOPT_URL, UrlCompleta(p).c_str());
    // Only http and https are allowed, redirects included, so a URL cannot reach file: or other
    // schemes.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request is never sent on over plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, p.seguro ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which a multithreaded program
    // needs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, conexionMs);
    // libcurl disables progress callbacks by default; they are enabled here because Progreso
    // enforces the idle time-outs.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Progreso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Progreso needs the handle to ask for the connect time.
    t.h = h;
}

std::string Hex(uint32_t v) {
    char b[16];
    // %X gives upper-case hex without leading zeros.
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}

std::string HoraAgente() {
    const double ahora = Now();
    char b[8];
    // HHMMSS of the local time, e.g. "093005"; the buffer holds the six digits and the terminator.
    std::snprintf(b, sizeof b, "%02d%02d%02d", HourVb(ahora), MinuteVb(ahora), SecondVb(ahora));
    return b;
}

// A configured time-out of 0 or less falls back to defecto.
int32_t Ms(const std::atomic<int32_t>& v, int32_t defecto) {
    const int32_t x = v.load();
    return x > 0 ? x : defecto;
}

// The headers of a post: its content type in UTF-8, the path it posts to,
// and no wait for a "100 Continue".
Lista CabecerasPost(const std::string& contentType, const std::string& ruta) {
    curl_slist* l = nullptr;
    l = curl_slist_append(l, ("Content-Type: " + SinSaltos(contentType) + "; charset=utf-8").c_str());
    // The escaped path also goes out in a "POST:" header.
    l = curl_slist_append(l, ("POST: " + EscapaRuta(ruta)).c_str());
    // An empty "Expect:" removes libcurl's "Expect: 100-continue", so the body goes out without a
    // pause.
    l = curl_slist_append(l, "Expect:");
    return Lista(l);
}

// A post of body to p, straight (no proxy), with the configured waits, its
// answer handed to escribe with t.
void OpcionesPost(CURL* h, const PartesUrl& p, Transferencia& t, const std::string& body, const Lista& cabeceras,
                  curl_write_callback escribe, char* errbuf) {
    t.envioMs = Ms(InetSendTimeOut, kEsperaDefectoMs);
    t.recepcionMs = Ms(InetReceiveTimeOut, kEsperaDefectoMs);
    OpcionesComunes(h, p, t, Ms(InetConnectTimeOut, static_cast<int32_t>(kConexionDefectoMs)), errbuf);
    // An empty proxy string disables any proxy, including one set in the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so body must stay alive until Ejecuta returns, as it does
    // in both callers.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabeceras.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, escribe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
}

// Runs the transfer; estado takes the HTTP status (0 when none arrived).
CURLcode Ejecuta(CURL* h, long& estado) {
    const CURLcode rc = curl_easy_perform(h);
    estado = 0;
    // The status is read even after a failure, so callers can tell an answer cut short (status
    // above 0) from one that never arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &estado);
    return rc;
}

}  // namespace

// Without a scheme the URL is plain http with port 0, and then no port is written. With conRuta
// false everything after the scheme is host, so any '/' makes the URL invalid.
PartesUrl DivideUrl(const std::string& url, bool conRuta) {
    PartesUrl p;
    std::string resto = url;
    if (EmpiezaSinCaso(resto, "https://")) {
        p.seguro = true;
        p.puerto = 443;
        resto = resto.substr(8);
    } else if (EmpiezaSinCaso(resto, "http://")) {
        p.puerto = 80;
        resto = resto.substr(7);
    }
    if (conRuta) {
        const auto barra = resto.find('/');
        p.host = resto.substr(0, barra);
        if (barra != std::string::npos) p.ruta = resto.substr(barra);
    } else {
        p.host = resto;
    }
    bool puertoOk = true;
    const auto dosPuntos = p.host.find(':');
    if (dosPuntos != std::string::npos) {
        const std::string num = p.host.substr(dosPuntos + 1);
        p.host.resize(dosPuntos);
        // The port must be 1 to 5 digits with a value from 1 to 65535, so "a.cl:" or "a.cl:70000"
        // make the URL invalid.
        puertoOk = !num.empty() && num.size() <= 5 && AllDigits(num);
        const long n = puertoOk ? std::strtol(num.c_str(), nullptr, 10) : 0;
        puertoOk = puertoOk && n >= 1 && n <= 65535;
        p.puerto = static_cast<int32_t>(n);
    }
    p.valida = puertoOk && HostValido(p.host);
    return p;
}

RespuestaWeb LeePagina(const std::string& url, const std::string& path, int32_t timeOutMs) {
    RespuestaWeb r;
    // With a separate path the URL is read as scheme and host only, and the path gets a leading
    // '/' when it lacks one.
    PartesUrl p = DivideUrl(url, path.empty());
    if (!path.empty()) p.ruta = path[0] == '/' ? path : "/" + path;
    // flags are used only in the debug line below.
    const uint32_t flags = 0x80400000u | (p.seguro ? 0x00800000u : 0u);
    DbgLog("ReadPage: Port=" + std::to_string(p.puerto) + ", OpenFlags=&H" + Hex(flags) + ", [" + p.host + "] [" +
           p.ruta + "]");
    auto falla = [&](const char* paso, int32_t err, const std::string& detalle) {
        r.error = err;
        r.detalle = detalle;
        WriteLog(std::string("ReadPage: ") + paso + ", iErr=" + WinInetErrText(err) + ", " + detalle + ", " + p.host);
        return r;
    };
    // An invalid URL is refused before curl is set up; the step names in the log follow WinINet's
    // calls.
    if (!p.valida) return falla("InternetConnect", kInetUrlInvalida, "dirección inválida [" + url + "]");

    IniciaCurl();
    Curl curl(curl_easy_init());
    if (!curl) return falla("InternetOpen", kInetInterno, "no se pudo iniciar la transferencia");
    CURL* h = curl.get();
    Transferencia t;
    t.memoria = &r.cuerpo;
    // timeOutMs -1 gives 15 s, any other value of 0 or less gives 60 s, and any other value is
    // used as given; e.g. 5000 allows 5 s without data.
    const int32_t espera = timeOutMs == -1 ? kEsperaPaginaMs : (timeOutMs <= 0 ? kEsperaDefectoMs : timeOutMs);
    t.envioMs = t.recepcionMs = espera;
    char errbuf[CURL_ERROR_SIZE] = {0};
    OpcionesComunes(h, p, t, kConexionPaginaMs, errbuf);
    // Loopback hosts bypass any proxy; other hosts keep libcurl's default proxy handling.
    if (EsLocal(p.host)) curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    // The agent text changes with the time of day, e.g. "VelmVer093005".
    const std::string agente = "VelmVer" + HoraAgente();
    curl_easy_setopt(h, CURLOPT_USERAGENT, agente.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AMemoria);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);

    long estado = 0;
    const CURLcode rc = Ejecuta(h, estado);
    r.estadoHttp = static_cast<int32_t>(estado);
    if (rc != CURLE_OK) {
        // When a status arrived, the failure came while reading the body.
        const char* paso = estado > 0 ? "InternetReadFile" : "HttpSendRequest";
        return falla(paso, NumeroInet(rc, t), Detalle(rc, t, errbuf));
    }
    return r;
}

std::string ReadPage(const std::string& url, const std::string& path, int32_t timeOutMs) {
    RespuestaWeb r = LeePagina(url, path, timeOutMs);
    // InetLastErr is set on success too, so an earlier error is cleared.
    InetLastErr = r.error;
    // An answer cut short comes back as far as it arrived; InetLastErr says so.
    if (r.error != 0 && r.estadoHttp == 0) return std::string();
    // A 4xx or 5xx status is not an error here: its body comes back as the page.
    return std::move(r.cuerpo);
}

RespuestaWeb EnviaPost(const std::string& url, const std::string& body, std::string& contentType) {
    RespuestaWeb r;
    const PartesUrl p = DivideUrl(url, true);
    if (!p.valida) {
        r.error = kInetUrlInvalida;
        return r;
    }
    IniciaCurl();
    Curl curl(curl_easy_init());
    if (!curl) {
        r.error = kInetInterno;
        return r;
    }
    CURL* h = curl.get();
    // contentType is in-out: when empty it is set to the form type, so the caller sees what was
    // sent.
    if (contentType.empty()) contentType = "application/x-www-form-urlencoded";
    const Lista cabeceras = CabecerasPost(contentType, p.ruta);

    Transferencia t;
    t.memoria = &r.cuerpo;
    char errbuf[CURL_ERROR_SIZE] = {0};
    OpcionesPost(h, p, t, body, cabeceras, AMemoria, errbuf);

    long estado = 0;
    const CURLcode rc = Ejecuta(h, estado);
    r.estadoHttp = static_cast<int32_t>(estado);
    if (rc != CURLE_OK) {
        r.error = NumeroInet(rc, t);
        r.detalle = Detalle(rc, t, errbuf);
    }
    return r;
}

std::string PostPage(const std::string& url, const std::string& body, std::string& contentType) {
    RespuestaWeb r = EnviaPost(url, body, contentType);
    // Unlike ReadPage, this leaves InetLastErr untouched.
    if (r.error != 0 && r.estadoHttp == 0) return std::string();
    return std::move(r.cuerpo);
}

int32_t VmWebSaveFile(const std::string& url, const std::string& body, const std::string& file) {
    // Returns the bytes written; -1 for a local or sending failure; minus the error number for a
    // read cut short; -404 or -20 for an answer refused by its status or content.
    InetLastErr = 0;
    const std::string pre = "VmWebSaveFile: ";
    const PartesUrl p = DivideUrl(url, true);
    if (!p.valida) {
        InetLastErr = kInetUrlInvalida;
        WriteLog(pre + "Error " + std::to_string(kInetUrlInvalida) + " en InternetConnect. dirección inválida [" +
                 url + "]");
        return -1;
    }
    IniciaCurl();
    Curl curl(curl_easy_init());
    if (!curl) {
        InetLastErr = kInetInterno;
        WriteLog(pre + "Error " + std::to_string(kInetInterno) + " en InternetOpen. ");
        return -1;
    }

    // The answer lands beside the target and takes its place only when it
    // is complete and accepted.
    std::string temporal = file + ".XXXXXX";
    // mkstemp replaces the six X's with a unique name and creates the file exclusively.
    const int fd = ::mkstemp(temporal.data());
    if (fd < 0) {
        const int e = errno;
        WriteLog(pre + "Error " + std::to_string(e) + ", " + std::strerror(e) + " al abrir " + file);
        return -1;
    }
    // fdopen takes over fd when it succeeds, so only the failure path closes fd itself.
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        ::unlink(temporal.c_str());
        WriteLog(pre + "Error " + std::to_string(e) + ", " + std::strerror(e) + " al abrir " + file);
        return -1;
    }

    CURL* h = curl.get();
    const Lista cabeceras = CabecerasPost("application/x-www-form-urlencoded", p.ruta);
    Transferencia t;
    t.archivo = f;
    // Only a lower-case ".exe" ending turns on the "MZ" check.
    t.esExe = file.size() >= 4 && file.compare(file.size() - 4, 4, ".exe") == 0;
    char errbuf[CURL_ERROR_SIZE] = {0};
    OpcionesPost(h, p, t, body, cabeceras, AArchivo, errbuf);

    long estado = 0;
    const CURLcode rc = Ejecuta(h, estado);
    // AArchivo never checked an answer shorter than 4 KB, so it is checked here once complete.
    if (rc == CURLE_OK && !t.revisado && !t.primerTrozo.empty()) t.rechazo = RevisaPrimerTrozo(t.primerTrozo, t.esExe);

    int32_t resultado = 0;
    // A refused answer is reported first, because the abort it caused also makes rc fail.
    if (t.rechazo != 0) {
        resultado = t.rechazo;
    } else if (t.errorEscritura != 0) {
        WriteLog(pre + "Error " + std::to_string(t.errorEscritura) + ", " + std::strerror(t.errorEscritura) +
                 " al escribir " + file);
        resultado = -1;
    } else if (rc != CURLE_OK) {
        const int32_t err = NumeroInet(rc, t);
        InetLastErr = err;
        const std::string detalle = Detalle(rc, t, errbuf);
        // A failure after a status arrived returns the negated error, e.g. -kInetTimeout for a
        // time-out while reading the body.
        if (estado > 0) {
            WriteLog(pre + "Error " + std::to_string(err) + " en InternetReadFile. " + detalle);
            resultado = -err;
        } else {
            WriteLog(pre + "Error " + std::to_string(err) + " en HttpSendRequest. " + detalle);
            resultado = -1;
        }
    } else if (estado >= 400) {
        // Any status from 400 up counts as not found, whatever the code.
        resultado = -404;
    } else {
        // The byte count is clamped to INT32_MAX for very large files.
        resultado = t.escritos > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t.escritos);
    }

    // fclose flushes the buffered data; if it fails the file may be incomplete, so the temporary
    // is not renamed.
    const bool cerrado = std::fclose(f) == 0;
    std::error_code ec;
    if (resultado >= 0 && cerrado) {
        // On POSIX, rename replaces an existing target in one step, so readers see either the old
        // file or the complete new one.
        fs::rename(temporal, file, ec);
        if (!ec) return resultado;
        WriteLog(pre + "Error " + std::to_string(ec.value()) + ", " + ec.message() + " al abrir " + file);
        resultado = -1;
    } else if (resultado >= 0) {
        WriteLog(pre + "Error " + std::to_string(errno) + " al escribir " + file);
        resultado = -1;
    }
    // Every failure removes the temporary; ec takes any error from the removal.
    fs::remove(temporal, ec);
    return resultado;
}

// Known numbers get their text, others "Error details not available."; the number always comes
// first, e.g. "12002: The request has timed out.".
std::string WinInetErrText(int32_t err) {
    const char* texto = "Error details not available.";
    switch (err) {
        case 12001: texto = "No more handles could be generated at this time"; break;
        case 12002: texto = "The request has timed out."; break;
        case 12003: texto = "Extended error returned from server."; break;
        case 12004: texto = "An internal error has occurred."; break;
        case 12005: texto = "URL is invalid."; break;
        case 12006: texto = "URL scheme could not be recognized, or is not supported."; break;
        case 12007: texto = "Server name could not be resolved. Check your Firewall access."; break;
        case 12008: texto = "Requested protocol could not be located."; break;
        case 12009:
            texto = "Request to InternetQueryOption or InternetSetOption specified an invalid option value.";
            break;
        case 12010:
            texto = "Length of an option supplied to InternetQueryOption or InternetSetOption is incorrect for the "
                    "type of option specified.";
            break;
        case 12011: texto = "Request option can not be set, only queried. "; break;
        case 12012: texto = "Win32 Internet support is being shutdown or unloaded."; break;
        case 12013:
            texto = "Request to connect and login to an FTP server could not be completed because the supplied user "
                    "name is incorrect.";
            break;
        case 12014:
            texto = "Request to connect and login to an FTP server could not be completed because the supplied "
                    "password is incorrect. ";
            break;
        case 12015: texto = "Request to connect to and login to an FTP server failed."; break;
        case 12016: texto = "Requested operation is invalid. "; break;
        case 12017:
            texto = "Operation was canceled, usually because the handle on which the request was operating was closed "
                    "before the operation completed.";
            break;
        case 12018: texto = "Type of handle supplied is incorrect for this operation."; break;
        case 12019:
            texto = "Requested operation can not be carried out because the handle supplied is not in the correct "
                    "state.";
            break;
        case 12020: texto = "Request can not be made via a proxy."; break;
        case 12021: texto = "Required registry value could not be located. "; break;
        case 12022:
            texto = "Required registry value was located but is an incorrect type or has an invalid value.";
            break;
        case 12023: texto = "Direct network access cannot be made at this time. "; break;
        case 12024:
            texto = "Asynchronous request could not be made because a zero context value was supplied.";
            break;
        case 12025:
            texto = "Asynchronous request could not be made because a callback function has not been set.";
            break;
        case 12026:
            texto = "Required operation could not be completed because one or more requests are pending.";
            break;
        case 12027: texto = "Format of the request is invalid."; break;
        case 12028: texto = "Requested item could not be located."; break;
        case 12029: texto = "Attempt to connect to the server failed."; break;
        case 12030: texto = "Connection with the server has been terminated."; break;
        case 12031: texto = "Connection with the server has been reset."; break;
        case 12036: texto = "Request failed because the handle already exists."; break;
        default: break;
    }
    return std::to_string(err) + ": " + texto;
}

// Spanish wording for the user that groups related codes; an unknown code shows its number.
std::string TextoErrorRed(int32_t err) {
    switch (err) {
        case kInetTimeout: return "el servidor no respondió a tiempo";
        case kInetUrlInvalida:
        case kInetEsquema: return "la dirección de la página no es válida";
        case kInetNombreNoResuelto: return "no se encontró el servidor; revise la conexión a Internet";
        case kInetSinConexion: return "no se pudo conectar con el servidor; revise la conexión a Internet";
        case kInetTerminada:
        case kInetReiniciada: return "se cortó la conexión con el servidor";
        case kInetCertificado:
        case kInetCanalSeguro: return "falló la conexión segura con el servidor";
        default: return "falló la conexión a Internet (error " + std::to_string(err) + ")";
    }
}

// libcurl's URL parser does the parsing here instead of DivideUrl, so the host checked is the one
// libcurl would connect to.
bool UrlWebPermitida(const std::string& url, const std::vector<std::string>& hosts) {
    IniciaCurl();
    struct UrlDel {
        void operator()(CURLU* u) const { curl_url_cleanup(u); }
    };
    std::unique_ptr<CURLU, UrlDel> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    auto parte = [&](CURLUPart que, std::string& valor) {
        char* s = nullptr;
        if (curl_url_get(u.get(), que, &s, 0) != CURLUE_OK || !s) return false;
        valor = s;
        curl_free(s);
        return true;
    };
    std::string esquema, host, usuario;
    if (!parte(CURLUPART_SCHEME, esquema) || !parte(CURLUPART_HOST, host)) return false;
    esquema = LCase(esquema);
    if (esquema != "http" && esquema != "https") return false;
    // A URL with a user name or password is refused; usuario only receives the value that is
    // thrown away.
    if (parte(CURLUPART_USER, usuario) || parte(CURLUPART_PASSWORD, usuario)) return false;
    host = LCase(host);
    for (const std::string& h0 : hosts) {
        const std::string h = LCase(TrimBlanks(h0));
        // Entries are trimmed and lower-cased, and blank entries never match.
        if (h.empty()) continue;
        if (host == h) return true;
        if (host.size() > h.size() && host.compare(host.size() - h.size(), h.size(), h) == 0 &&
            host[host.size() - h.size() - 1] == '.')
            return true;
    }
    return false;
}

}  // namespace qsr
