// Handing texts to the user's other programs: a mail link that opens a ready
// message in the user's own mail program, the encoded form of a mail
// subject, the check of typed e-mail addresses, and the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

// The "mailto:" link of a message; the empty text when the address is
// refused (empty, without "@", or without "." after the first "@").  Blanks,
// "?" and "&" of subject, copy address and body are escaped, and the body's
// line breaks; everything else passes as it is.
std::string MailToLink(const std::string& address, const std::string& displayName,
                       const std::string& subject, const std::string& body,
                       const std::string& copyAddress);
// Opens MailToLink's link with the desktop's mail handler; true when the
// desktop took it, false for a refused address or a link it could not open.
bool OpenMailTo(const std::string& address, const std::string& displayName,
                const std::string& subject, const std::string& body,
                const std::string& copyAddress);

// The number in upper-case hexadecimal, zeros on the left up to width.
// Negative numbers give their 32-bit two's complement.
std::string HexPad(int64_t number, uint8_t width);

// A mail header value: unchanged when every character is printable ASCII,
// else one "=?ISO-8859-1?Q?...?=" word (Windows-1252 codes).
std::string MimeEncodeQ(const std::string& text);

// True when every address of the ";"-separated list passes the address rule.
bool ChkEmail(const std::string& text);

// The window layer installs the clipboard; the writer throws on failure.
void SetClipboardWriter(std::function<void(const std::string&)> writer);
// Puts the text on the clipboard: 0, or the error number after the message
// "Error al copiar al portapapeles.".
int32_t ClipCopy(const std::string& text);

}  // namespace qsr
