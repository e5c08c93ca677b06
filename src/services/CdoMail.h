// Sending one e-mail through a user's SMTP account over libcurl: a text
// and an HTML part, up to two attached files, the subject Q-encoded.  Port
// 465 speaks TLS from the start; any other port upgrades with STARTTLS,
// required when the account asks for TLS or sends a password (a password
// never crosses the network in the clear), tried otherwise.  Server
// certificates are always verified, against the system's authorities or the
// file that key "cafile" of section "email" of the user settings file names.
//
// The send blocks its caller until the server answered or the time-out
// (key "timeout" of the same section, seconds, default 30) ran out.
// Failures come back as numbers and a description in the program's words,
// and are written to the log with the transfer library's own text; the
// password is never logged.
#pragma once

#include <cstdint>
#include <string>

#include "services/MailAccount.h"

namespace qsr {

// Results of CdoMail::Send besides 0 (sent).
inline constexpr int32_t kMailSinConexion = -1;      // the transfer could not be set up
inline constexpr int32_t kMailFaltaUsuario = -2;     // authentication on and no user name
inline constexpr int32_t kMailFaltaAdjunto = -3;     // an attachment is missing or unreadable
// Send failures, as 32-bit codes of the earlier mail component.
inline constexpr int32_t kMailRechazoDestino = static_cast<int32_t>(0x8004020Fu);  // sender or recipient refused
inline constexpr int32_t kMailNoEnviado = static_cast<int32_t>(0x80040211u);       // the server did not take it
inline constexpr int32_t kMailNoConecta = static_cast<int32_t>(0x80040213u);       // no (trusted) connection
// Transport code of a refused user name or password (TranspErr).
inline constexpr int32_t kMailTransporteClave = static_cast<int32_t>(0x80040217u);

// One message's settings and outcome.
class CdoMail {
public:
    std::string From;         // display name and address: "Name<addr>"
    std::string ReplyTo;      // not set when empty
    std::string Attachment;   // full path of a file to attach; none when empty
    std::string Attachment2;
    std::string SmtpServer;
    int32_t Port = 25;
    int16_t TimeOut = 30;     // seconds; 0 or less: the transfer library's default
    int32_t SendUsing = 2;    // kept for the trace line: always over the network
    std::string User;
    std::string Password;
    int32_t Autenticate = 0;  // 0 none; any other: user name and password
    bool bUseSSL = false;
    std::string CaFile;       // certificate authorities to trust; "" the system's

    std::string ErrMsg;       // after Send: the last error's text in the program's words, "" after a success
    int32_t TranspErr = 0;    // after a failed Send: kMailTransporteClave when the server refused the login

    // Sends to the ";"- or ","-separated lists; either body may be empty.
    // Returns 0 when the server accepted the message, else one of the codes
    // above, with ErrMsg and TranspErr set and the log written.
    int32_t Send(const std::string& mTo, const std::string& Subject, const std::string& Message,
                 const std::string& HtmlMessage, const std::string& mCC, const std::string& mBCC);
};

// Sends one message with the account: the body becomes the text part and,
// escaped, the HTML part.  Returns 2 when the account has no usable server
// or port, 1 when there is no recipient, else CdoMail::Send's result.  With
// bShowMsg failures are also shown (Informa).
int32_t SendMail5(const MailAccount& account, const std::string& to, const std::string& cc,
                  const std::string& subject, const std::string& body, const std::string& attachment, bool bShowMsg,
                  const std::string& attachment2 = "");

// The HTML part of a plain body: "&", "<", ">", quotes and the Spanish
// letters as entities, line breaks as "<br>".
std::string CuerpoHtml(const std::string& body);

// The transport code after "Transport error code was " (any case) and
// before the next ".", 0 when there is none.
int32_t TransportErrCode(const std::string& errMsg);

}  // namespace qsr
