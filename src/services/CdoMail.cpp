// SMTP over libcurl (see CdoMail.h).
#include "services/CdoMail.h"

#include <curl/curl.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "common/Archivos.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// Hexadecimal text of an error code, for the logged and shown "0x" messages.
std::string Hex(int32_t n) { return HexPad(static_cast<int64_t>(n), 0); }

// A header value on one line: a CR or LF could start a header of its own.
std::string UnaLinea(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// The addresses of a ";"- or ","-separated list, trimmed, without empties.
std::vector<std::string> Direcciones(const std::string& lista) {
    std::vector<std::string> out;
    std::string actual;
    // A separator is appended so the last address is flushed too. "<a>; ;b" gives a and b, and the
    // empty entry is dropped.
    for (char c : UnaLinea(lista) + ";") {
        if (c == ';' || c == ',') {
            std::string d = TrimBlanks(actual);
            // Strips one pair of angle brackets only when they enclose the whole entry; "Ana <a>"
            // is kept as written.
            if (d.size() >= 2 && d.front() == '<' && d.back() == '>') d = d.substr(1, d.size() - 2);
            if (!d.empty()) out.push_back(d);
            actual.clear();
        } else {
            actual += c;
        }
    }
    return out;
}

std::string Une(const std::vector<std::string>& v) {
    std::string s;
    // Joined with ", " for the To and Cc headers.
    for (const std::string& d : v) s += (s.empty() ? "" : ", ") + d;
    return s;
}

// "Name<addr>" as a header: the name quoted, or encoded when not ASCII.
std::string Remitente(const std::string& from, std::string& direccion) {
    const std::string f = UnaLinea(from);
    // The last '<' and '>' are used, so a name that holds brackets still yields the final address.
    const auto abre = f.rfind('<');
    const auto cierra = f.rfind('>');
    // Without a closing bracket after the opening one, the whole trimmed text is both the address
    // and the header.
    if (abre == std::string::npos || cierra == std::string::npos || cierra < abre) {
        direccion = TrimBlanks(f);
        return direccion;
    }
    direccion = TrimBlanks(f.substr(abre + 1, cierra - abre - 1));
    const std::string nombre = TrimBlanks(f.substr(0, abre));
    if (nombre.empty()) return "<" + direccion + ">";
    // MimeEncodeQ's result is used only when it changed the name. An unchanged name is sent as a
    // quoted string with its quotes and backslashes escaped.
    const std::string cod = MimeEncodeQ(nombre);
    if (cod != nombre) return cod + " <" + direccion + ">";
    std::string q = "\"";
    for (char c : nombre) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\" <" + direccion + ">";
}

// RFC 5322 date of now, in English whatever the locale.
std::string FechaCorreo() {
    static constexpr const char* kDias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC: -10800 becomes -180 minutes and prints as -0300.
    const long off = local.tm_gmtoff / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDias[local.tm_wday], local.tm_mday,
                  kMeses[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  off < 0 ? '-' : '+', std::labs(off) / 60, std::labs(off) % 60);
    return buf;
}

std::string IdMensaje(const std::string& direccion) {
    std::array<unsigned char, 12> b{};
    // Twelve random bytes become 24 lowercase hex digits before the '@'.
    RAND_bytes(b.data(), static_cast<int>(b.size()));
    std::string s = "<";
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : b) (s += kHex[c >> 4]) += kHex[c & 15];
    const auto arroba = direccion.rfind('@');
    // The domain is the text after the sender's last '@'; an address without one gets a fixed
    // domain.
    return s + "@" + (arroba == std::string::npos ? "qsremu" : direccion.substr(arroba + 1)) + ">";
}

std::string TipoAdjunto(const std::string& nombre) {
    // Matched on the lowercase extension; any other extension is sent as generic binary.
    const std::string ext = LCase(FileExt(nombre));
    if (ext == "pdf") return "application/pdf";
    if (ext == "zip") return "application/zip";
    if (ext == "xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (ext == "xls") return "application/vnd.ms-excel";
    if (ext == "docx") return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    if (ext == "doc") return "application/msword";
    return "application/octet-stream";
}

bool LeeArchivo(const std::string& path, std::string& bytes) {
    std::error_code ec;
    // Directories and missing paths fail here; bytes is left untouched on any failure.
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    bytes = ss.str();
    return true;
}

// A host name or address only: nothing that could change the address the
// transfer library is given.
bool HostValido(const std::string& h) {
    // 253 is the longest DNS name. Only letters, digits, '.', '-' and '_' pass, so no ':', '/',
    // '@' or blank can add a port, a path or a user to the URL built in Send.
    if (h.empty() || h.size() > 253) return false;
    for (char c : h)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

// These deleters let unique_ptr free the handle, the lists and the MIME tree with libcurl's own
// functions.
struct CurlBorra {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListaBorra {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeBorra {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

void Agrega(std::unique_ptr<curl_slist, ListaBorra>& lista, const std::string& linea) {
    // curl_slist_append returns the list head to keep, or null on failure. On failure the old list
    // stays valid and the line is dropped.
    curl_slist* n = curl_slist_append(lista.get(), linea.c_str());
    if (n) {
        // Released before reset, so the unique_ptr does not free the list that n now heads.
        lista.release();
        lista.reset(n);
    }
}

// Entities of the Spanish letters, as the mail bodies have always carried them.
constexpr std::array<std::pair<const char*, const char*>, 14> kEntidades{{{"á", "&aacute;"},
                                                                          {"é", "&eacute;"},
                                                                          {"í", "&iacute;"},
                                                                          {"ó", "&oacute;"},
                                                                          {"ú", "&uacute;"},
                                                                          {"ü", "&uuml;"},
                                                                          {"ñ", "&ntilde;"},
                                                                          {"Á", "&Aacute;"},
                                                                          {"É", "&Eacute;"},
                                                                          {"Í", "&Iacute;"},
                                                                          {"Ó", "&Oacute;"},
                                                                          {"Ú", "&Uacute;"},
                                                                          {"Ü", "&Uuml;"},
                                                                          {"Ñ", "&Ntilde;"}}};

}  // namespace

// Builds the HTML body from plain text.
std::string CuerpoHtml(const std::string& body) {
    // Escaped first, "<" and ">" included, so nothing the body holds can
    // become markup; only then do line breaks become "<br>".
    std::string s;
    for (char c : body) {
        switch (c) {
            case '&': s += "&amp;"; break;
            case '<': s += "&lt;"; break;
            case '>': s += "&gt;"; break;
            case '"': s += "&quot;"; break;
            case '\'': s += "&apos;"; break;
            default: s += c;
        }
    }
    // Runs after the escaping, so the '&' of each entity is not escaped again.
    for (const auto& [letra, entidad] : kEntidades) s = StrReplace(s, letra, entidad, vbBinaryCompare);
    // CRLF is replaced before a lone LF, so a CRLF becomes one break rather than a break plus a
    // stray CR.
    s = StrReplace(s, "\r\n", "<br>", vbBinaryCompare);
    s = StrReplace(s, "\n", "<br>", vbBinaryCompare);
    s = "<html><body>" + s;
    // Only the inserted breaks match here, since any '<' from the text is already "&lt;". "a\r\nb"
    // ends as "<html><body>a<br>\r\nb<br></body></html>".
    s = StrReplace(s, "<br>", "<br>\r\n", vbBinaryCompare);
    return s + "<br></body></html>";
}

// Returns the number that follows the marker and ends at the next '.', or 0 when there is none.
// "... Transport error code was 0x10." gives 16, and "... was 12." gives 12.
int32_t TransportErrCode(const std::string& errMsg) {
    static const std::string kMarca = "transport error code was ";
    std::string bajo = errMsg;
    // The lowered copy is only for the search; tolower keeps the length, so the positions found in
    // it also index errMsg.
    for (char& c : bajo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto p = bajo.find(kMarca);
    if (p == std::string::npos) return 0;
    const auto desde = p + kMarca.size();
    const auto punto = errMsg.find('.', desde);
    if (punto == std::string::npos) return 0;
    std::string codigo = TrimBlanks(errMsg.substr(desde, punto - desde));
    int base = 10;
    if (codigo.size() > 2 && codigo[0] == '0' && (codigo[1] == 'x' || codigo[1] == 'X')) {
        codigo = codigo.substr(2);
        base = 16;
    }
    if (codigo.empty()) return 0;
    char* fin = nullptr;
    const unsigned long long v = std::strtoull(codigo.c_str(), &fin, base);
    // Any character left after the digits makes the result 0.
    if (!fin || *fin != '\0') return 0;
    // Keeps the low 32 bits, so values from 0x80000000 upward come back negative.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Sends one message and returns 0 on success. It checks credentials and attachments, then sets up
// one libcurl handle with URL, TLS, timeouts, envelope, headers and a MIME tree. It performs the
// transfer and, on failure, maps the libcurl code to a return code and a Spanish message in
// ErrMsg.
int32_t CdoMail::Send(const std::string& mTo, const std::string& Subject, const std::string& Message,
                      const std::string& HtmlMessage, const std::string& mCC, const std::string& mBCC) {
    // Reset on each call, so an earlier failure's message and transport code do not linger.
    ErrMsg.clear();
    TranspErr = 0;
    // Used by every early failure: it stores the message, logs it and returns the code.
    auto falla = [&](int32_t codigo, const std::string& texto) {
        ErrMsg = texto;
        WriteLog("cdo.Send: " + ErrMsg);
        return codigo;
    };

    // Authentication with a blank user fails before anything else is tried.
    if (Autenticate != 0 && TrimBlanks(User).empty())
        return falla(kMailFaltaUsuario, "Falta usuario y clave para el SMTP.");

    // Attachments are read before anything is sent: a message is never sent
    // without the file it was meant to carry.
    struct Adjunto {
        std::string nombre;
        std::string bytes;
    };
    std::vector<Adjunto> adjuntos;
    // Up to two attachments, with empty paths skipped; only the file name travels in the message.
    for (const std::string* a : {&Attachment, &Attachment2}) {
        if (a->empty()) continue;
        Adjunto adj;
        adj.nombre = fs::path(*a).filename().string();
        if (!LeeArchivo(*a, adj.bytes))
            return falla(kMailFaltaAdjunto, "No se puede leer el archivo adjunto: " + *a);
        adjuntos.push_back(std::move(adj));
    }

    static std::once_flag inicio;
    // libcurl's global setup runs once per process, on the first send, and is not torn down here.
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlBorra> curl(curl_easy_init());
    if (!curl) return falla(kMailSinConexion, "Error 0x" + Hex(kMailSinConexion) + " al crear la conexión SMTP.");
    CURL* h = curl.get();

    const std::string host = TrimBlanks(SmtpServer);
    std::string direccion;
    // Remitente also fills direccion, the bare sender address used in the envelope and the
    // Message-ID.
    const std::string from = Remitente(From, direccion);
    const std::vector<std::string> para = Direcciones(mTo);
    const std::vector<std::string> copia = Direcciones(mCC);
    const std::vector<std::string> oculta = Direcciones(mBCC);

    // Logs only the password's length, not the password.
    if (NivelDebug != 0) {
        DbgLog("cdo.Send: Smtp=" + SmtpServer + ", Port=" + std::to_string(Port) +
               ", SendUsing=" + std::to_string(SendUsing) + ", Autenticate=" + std::to_string(Autenticate) +
               ", User=" + User + ", Len(Psw)=" + std::to_string(Password.size()) +
               ", SSL=" + (bUseSSL ? "true" : "false") + ", TimeOut=" + std::to_string(TimeOut) + ", From=" + From);
    }
    // Checked before the URL is built, with kPuertoMax bounding the port.
    if (!HostValido(host) || Port < 1 || Port > kPuertoMax)
        return falla(kMailNoConecta, "No se pudo conectar con el servidor SMTP: el servidor [" + UnaLinea(host) +
                                         "] o el puerto " + std::to_string(Port) + " no es válido.");

    // Port 465 speaks TLS from the start; any other port begins in plain text.
    const std::string url = (Port == 465 ? "smtps://" : "smtp://") + host + ":" + std::to_string(Port);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Both the certificate and the host name are checked; CaFile, when set, replaces the default
    // authority bundle.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, CaFile.c_str());
    if (Port != 465) {
        // STARTTLS is required when the account asks for SSL or when a password would travel.
        // Otherwise it is tried, and plain text is accepted if the server lacks it.
        const bool exigeTls = bUseSSL || (Autenticate != 0 && !Password.empty());
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    }
    if (TimeOut > 0) {
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(TimeOut));
        // With a timeout, the transfer also aborts when it moves under one byte per second for
        // TimeOut seconds. A TimeOut of 0 or below sets none of these options.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(TimeOut));
    }
    if (Autenticate != 0) {
        curl_easy_setopt(h, CURLOPT_USERNAME, User.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, Password.c_str());
    }
    const std::string mailFrom = "<" + direccion + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, ListaBorra> rcpt;
    // To, Cc and Bcc all go into the envelope. Bcc gets no header below, which keeps those
    // addresses out of the message the recipients see.
    for (const auto* lista : {&para, &copia, &oculta})
        for (const std::string& d : *lista) Agrega(rcpt, "<" + d + ">");
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());

    std::unique_ptr<curl_slist, ListaBorra> cabeceras;
    Agrega(cabeceras, "Date: " + FechaCorreo());
    Agrega(cabeceras, "From: " + from);
    // An empty To list still yields a "To: " header.
    Agrega(cabeceras, "To: " + Une(para));
    if (!copia.empty()) Agrega(cabeceras, "Cc: " + Une(copia));
    if (!TrimBlanks(ReplyTo).empty()) Agrega(cabeceras, "Reply-To: " + TrimBlanks(UnaLinea(ReplyTo)));
    Agrega(cabeceras, "Subject: " + MimeEncodeQ(UnaLinea(Subject)));
    Agrega(cabeceras, "Message-ID: " + IdMensaje(direccion));
    // With a MIME post, libcurl sends these lines as the message's own headers.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabeceras.get());

    std::unique_ptr<curl_mime, MimeBorra> mensaje(curl_mime_init(h));
    // Owned by nothing until curl_mime_subparts hands it to the alternative part.
    curl_mime* cuerpos = curl_mime_init(h);
    if (!Message.empty()) {
        curl_mimepart* p = curl_mime_addpart(cuerpos);
        // Each body that is present becomes one alternative. When neither is present, the
        // alternative part has no subparts.
        curl_mime_data(p, Message.data(), Message.size());
        curl_mime_type(p, "text/plain; charset=utf-8");
        curl_mime_encoder(p, "quoted-printable");
    }
    if (!HtmlMessage.empty()) {
        curl_mimepart* p = curl_mime_addpart(cuerpos);
        curl_mime_data(p, HtmlMessage.data(), HtmlMessage.size());
        curl_mime_type(p, "text/html; charset=utf-8");
        curl_mime_encoder(p, "quoted-printable");
    }
    curl_mimepart* alternativa = curl_mime_addpart(mensaje.get());
    curl_mime_subparts(alternativa, cuerpos);  // the message owns the subparts from here
    curl_mime_type(alternativa, "multipart/alternative");
    std::unique_ptr<curl_slist, ListaBorra> enLinea;
    Agrega(enLinea, "Content-Disposition: inline");
    // The final 1 hands the list to libcurl, hence the release.
    curl_mime_headers(alternativa, enLinea.release(), 1);
    for (const Adjunto& a : adjuntos) {
        curl_mimepart* p = curl_mime_addpart(mensaje.get());
        curl_mime_data(p, a.bytes.data(), a.bytes.size());
        curl_mime_filename(p, a.nombre.c_str());
        curl_mime_type(p, TipoAdjunto(a.nombre).c_str());
        // Attachments are sent as base64, with a type chosen from the extension.
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mensaje.get());

    // libcurl writes its detailed failure text here during curl_easy_perform, so the buffer must
    // outlive that call.
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detalle);
    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) {
        DbgLog("Correo enviado a " + mTo + ", subj:[" + Subject + "]");
        return 0;
    }

    long respuesta = 0;
    // The last SMTP reply code, which stays 0 when none arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &respuesta);
    // The transfer library's text is English and goes to the log only; the
    // clerk is told in the program's words, naming the server and port.
    const std::string textoCurl = detalle[0] ? std::string(detalle) : std::string(curl_easy_strerror(rc));
    const std::string smtp = "servidor SMTP " + host + " (puerto " + std::to_string(Port) + ")";
    const std::string donde = "el " + smtp;
    const std::string servidor = respuesta > 0 ? " Respuesta del servidor: " + std::to_string(respuesta) + "." : "";
    // Any case below that does not set codigo keeps kMailNoEnviado.
    int32_t codigo = kMailNoEnviado;
    switch (rc) {
        case CURLE_LOGIN_DENIED:
            // A rejected login sets TranspErr and leaves codigo at kMailNoEnviado.
            TranspErr = kMailTransporteClave;
            ErrMsg = "El mensaje no se pudo enviar: " + donde +
                     " rechazó el usuario o la clave de la cuenta de correo." + servidor;
            break;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            // rfind at position 0 tests for a prefix, here libcurl's text for a refused MAIL FROM
            // or RCPT TO.
            if (textoCurl.rfind("RCPT failed", 0) == 0 || textoCurl.rfind("MAIL failed", 0) == 0) {
                codigo = kMailRechazoDestino;
                ErrMsg = "El servidor rechazó el remitente o uno o más destinatarios." + servidor;
            } else {
                ErrMsg = "El mensaje no se pudo enviar: se cortó la comunicación con " + donde + "." + servidor;
            }
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            codigo = kMailNoConecta;
            ErrMsg = "No se encontró el servidor SMTP " + host +
                     ". Revise el nombre del servidor en la cuenta de correo y la conexión a Internet.";
            break;
        case CURLE_COULDNT_CONNECT:
            codigo = kMailNoConecta;
            ErrMsg = "No se pudo conectar con " + donde +
                     ": no responde o no acepta conexiones. Revise el servidor y el puerto de la cuenta de correo.";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            codigo = kMailNoConecta;
            ErrMsg = "El " + smtp + " no respondió a tiempo; no se envió el mensaje.";
            break;
        case CURLE_USE_SSL_FAILED:
            codigo = kMailNoConecta;
            ErrMsg = "No se envió el mensaje: " + donde +
                     " no ofrece una conexión cifrada, y la cuenta la exige (usa SSL o envía una clave, que nunca "
                     "viaja sin cifrar). Revise el puerto de la cuenta de correo.";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            codigo = kMailNoConecta;
            ErrMsg = "No se envió el mensaje: el certificado del " + smtp +
                     " no es válido o no lo emitió una autoridad de confianza.";
            break;
        case CURLE_SSL_CACERT_BADFILE:
            codigo = kMailNoConecta;
            ErrMsg = "No se envió el mensaje: no se pudo leer el archivo de autoridades de certificación "
                     "(clave cafile de la sección email de la configuración).";
            break;
        case CURLE_SSL_CONNECT_ERROR:
            codigo = kMailNoConecta;
            ErrMsg = "No se pudo establecer una conexión cifrada con " + donde + ".";
            break;
        default:
            ErrMsg = "El mensaje no se pudo enviar a " + donde + "." + servidor;
    }
    // The libcurl text is appended in brackets for the log only.
    WriteLog("cdo.Send: error 0x" + Hex(codigo) + ", " + ErrMsg + " [" + textoCurl + "]");
    if (TranspErr == kMailTransporteClave) {
        WriteLog("cdo.Send: verifique usuario y clave.");
    } else if (codigo == kMailRechazoDestino) {
        WriteLog("cdo.Send: seguramente falta usuario y clave.");
    }
    return codigo;
}

// Builds a CdoMail from an account and sends one message with a plain and an HTML body. It returns
// 2 when the server or port is not configured, 1 without recipients, and otherwise Send's code.
int32_t SendMail5(const MailAccount& account, const std::string& to, const std::string& cc,
                  const std::string& subject, const std::string& body, const std::string& attachment, bool bShowMsg,
                  const std::string& attachment2) {
    // A server name of 7 characters or fewer, or a port of 1 or lower, counts as not configured.
    if (account.Smtp.size() <= 7 || account.Port <= 1) {
        WriteLog("SendMail5: falta configurar servidor SMTP y Puerto: [" + account.Smtp +
                 "], Port=" + std::to_string(account.Port));
        if (bShowMsg)
            Informa({TipoAviso::Advertencia, "Falta configurar el servidor SMTP y el puerto para el envío de correos."});
        return 2;
    }
    // When To and Cc are both too short to hold an address, there are no recipients.
    if (to.size() <= 4 && cc.size() <= 4) {
        WriteLog("SendMail5: No hay destinatarios para: " + subject);
        if (bShowMsg) Informa({TipoAviso::Advertencia, "No hay destinatarios para: " + subject});
        return 1;
    }
    CdoMail m;
    m.SmtpServer = account.Smtp;
    m.User = account.Account;
    // A password turns authentication on; without one, the account name is set but not sent.
    if (!account.Password.empty()) {
        m.Autenticate = 1;
        m.Password = account.Password;
    }
    // Built as "name<address>", the form that Remitente splits again.
    m.From = UnaLinea(account.nFrom) + "<" + TrimBlanks(account.eFrom) + ">";
    // Reply-To is set only when ChkEmail accepts the address.
    if (ChkEmail(account.eReplyTo)) m.ReplyTo = account.eReplyTo;
    const std::string html = CuerpoHtml(body);
    if (!TrimBlanks(attachment).empty()) m.Attachment = attachment;
    if (!TrimBlanks(attachment2).empty()) m.Attachment2 = attachment2;
    // Read from the ini's email section, with a default of 30 seconds. A value at or below 0, or
    // at or above 32767, gives 0: no timeout.
    const double espera = ValDbl(ReadIni(IniFile, "email", "timeout", "30"));
    m.TimeOut = static_cast<int16_t>(espera > 0 && espera < 32767 ? espera : 0);
    m.CaFile = ReadIni(IniFile, "email", "cafile", "");
    m.bUseSSL = account.SSL;
    m.Port = account.Port;
    DbgLog("SendMail: a mCDO.Send");
    // This path sends no hidden copies.
    const int32_t r = m.Send(to, subject, body, html, cc, "");
    // Shown to the user only when asked and only on failure.
    if (bShowMsg && r != 0)
        Informa({TipoAviso::Advertencia, "Error 0x" + Hex(r) + " al enviar el correo.\n" + m.ErrMsg});
    return r;
}

}  // namespace qsr
