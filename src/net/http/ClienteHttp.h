// The HTTP client of the internet services: pages read with GET, forms and
// SOAP envelopes sent with POST, and downloads written to a file, over
// libcurl.  Not the SOAP helper of common/Soap.h, which the parameter
// service uses.
//
// Every call is synchronous and opens and closes its own transfer.  Nothing
// here lets window events run: a window that calls it runs the call off its
// thread and keeps its commands disabled meanwhile.
//
// Bytes, not text: a request body goes out as the bytes of the string, and
// an answer comes back as the bytes the server sent.  Callers encode what
// they send and decode what they receive (UTF-8 pages, Windows-1252 files).
//
// Failures are numbered as the Windows Internet library numbers them, since
// the callers and their log lines test those numbers: 12002 time-out, 12005
// invalid address, 12007 name not resolved, 12029 cannot connect, 12030 and
// 12031 connection dropped, 12045 and 12157 certificate or TLS failures.
// Certificates are always verified; addresses are http or https only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// Error numbers of the client.
inline constexpr int32_t kInetTimeout = 12002;
inline constexpr int32_t kInetInterno = 12004;
inline constexpr int32_t kInetUrlInvalida = 12005;
inline constexpr int32_t kInetEsquema = 12006;
inline constexpr int32_t kInetNombreNoResuelto = 12007;
inline constexpr int32_t kInetSinConexion = 12029;
inline constexpr int32_t kInetTerminada = 12030;
inline constexpr int32_t kInetReiniciada = 12031;
inline constexpr int32_t kInetCertificado = 12045;
inline constexpr int32_t kInetCanalSeguro = 12157;

// The error number of this thread's last ReadPage or VmWebSaveFile: 0 when
// it succeeded.  Per thread, because the call and the look at its reason
// happen on the thread that runs the web work.
extern thread_local int32_t InetLastErr;

// Time-outs of PostPage and VmWebSaveFile in milliseconds; 0 or less means
// the client's default (connect 30 s, send and receive 60 s without data).
// They keep their values until a caller changes them.
extern std::atomic<int32_t> InetConnectTimeOut;
extern std::atomic<int32_t> InetSendTimeOut;
extern std::atomic<int32_t> InetReceiveTimeOut;

// An answer with what is known of its fate.
struct RespuestaWeb {
    std::string cuerpo;      // the body's bytes (what arrived before a failure)
    int32_t error = 0;       // 0, or the error number of the failed step
    int32_t estadoHttp = 0;  // the server's status code, 0 without an answer
    std::string detalle;     // the transfer library's own words on the failure
};

// An address taken apart by the client's rule: "https://" (any case) means
// secure on port 443, "http://" port 80; without a scheme the caller's
// default applies.  The path starts at the first "/"; a ":" in the host
// names the port (1 to 65535).
struct PartesUrl {
    bool seguro = false;
    std::string host;
    int32_t puerto = 0;      // 0 when the address names none
    std::string ruta;        // "" or from "/" on
    bool valida = false;     // false: empty host, bad port or bad host name
};
PartesUrl DivideUrl(const std::string& url, bool conRuta);

// GET of a page.  The path, when not empty, is asked of the whole url taken
// as the host; when empty it is cut from the url.  A url without scheme is
// plain http.  timeOutMs: -1 = 15 s, 0 = the client's default, else as
// given, for sending and for each wait for data; connecting has 5 s.  The
// HTTP status is not examined: an error page's body comes back like any
// other.  Every failure is logged with its step and host.
RespuestaWeb LeePagina(const std::string& url, const std::string& path, int32_t timeOutMs);
// The same giving the body only ("" on failure) and setting InetLastErr.
std::string ReadPage(const std::string& url, const std::string& path, int32_t timeOutMs);

// POST of a body.  An empty contentType becomes (and stays in the caller's
// variable) "application/x-www-form-urlencoded"; the request carries
// "Content-Type: <type>; charset=utf-8" and "POST: <path>".  Returns the
// answer, "" when the host is empty or a step failed before any answer,
// what was read when the reading failed.  Writes no log line.
RespuestaWeb EnviaPost(const std::string& url, const std::string& body, std::string& contentType);
std::string PostPage(const std::string& url, const std::string& body, std::string& contentType);

// POST of a body with the answer written to a file.  Returns the number of
// bytes written; -1 when the request could not be made or the file could
// not be created; -404 when the answer is an error page (an HTTP error
// status, "HTTP Error 404 " in its first 4 KB, or for a file ending in
// ".exe" an answer not starting with "MZ"); -20 when its title says the
// page was not found; minus the error number when the reading failed.  The
// answer goes to a temporary file beside the target that replaces it only
// when the whole answer arrived and was accepted: a refused or failed
// download leaves the target as it was and no other file behind.
int32_t VmWebSaveFile(const std::string& url, const std::string& body, const std::string& file);

// "<number>: <text>" for an error number of the client, "Error details not
// available." as text for numbers it does not describe.
std::string WinInetErrText(int32_t err);
// What a clerk reads about a failed request, in Spanish: why the page could
// not be reached (the number and the library's text go to the log only).
std::string TextoErrorRed(int32_t err);

// True when the url is http or https, without user or password, and its
// host is one of the hosts or lies under one of them ("sii.cl" admits
// "www.sii.cl"; names compared without regard to case).
bool UrlWebPermitida(const std::string& url, const std::vector<std::string>& hosts);

}  // namespace qsr
