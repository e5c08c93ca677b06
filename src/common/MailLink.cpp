// Mail links, mail subjects, address checks and the clipboard.
#include "common/MailLink.h"

#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Empty until SetClipboardWriter installs one; while it is empty, ClipCopy reports an internal
// error instead of copying.
std::function<void(const std::string&)> gClipboardWriter;

// The three characters a mail link cannot carry in its query as they are.
std::string EscapeLinkPart(const std::string& text) {
    // Blanks are replaced first, so the "%" signs this adds are not touched by the later
    // replacements. Any "%" already in the text is left as it is.
    std::string s = StrReplace(text, " ", "%20", vbBinaryCompare);
    s = StrReplace(s, "?", "%3F", vbBinaryCompare);
    return StrReplace(s, "&", "%26", vbBinaryCompare);
}

// The rule for the last (or only) address of a list, on the text as given.
bool AddressPasses(const std::string& a) {
    const auto at = a.find('@');
    // Exactly one "@" is allowed: none, or a second one, fails at once.
    if (at == std::string::npos || a.find('@', at + 1) != std::string::npos) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                        c == '@' || c == '-' || (c == '+' && i < at);
        if (!ok) return false;
    }
    if (a.find("@.") != std::string::npos || a.find(".@") != std::string::npos ||
        a.find("..") != std::string::npos)
        return false;
    if (a.find('.', at + 1) == std::string::npos) return false;
    // Top-level domains run from two letters (cl) to long names (travel,
    // consulting); the DNS caps a label at 63 characters.
    const std::size_t topLength = a.size() - a.rfind('.') - 1;
    return topLength >= 2 && topLength <= 63;
}

}  // namespace

std::string MailToLink(const std::string& address, const std::string& displayName,
                       const std::string& subject, const std::string& body,
                       const std::string& copyAddress) {
    std::string to = TrimBlanks(address);
    const auto at = to.find('@');
    // Only this shape check is made here; ChkEmail's stricter rule is not applied.
    if (to.empty() || at == std::string::npos || to.find('.', at + 1) == std::string::npos)
        return std::string();

    std::string query;
    const std::string subj = TrimBlanks(subject);
    if (!subj.empty()) query = "?Subject=" + EscapeLinkPart(subj);
    const std::string cc = TrimBlanks(copyAddress);
    // The first part present starts the query with "?", and each later one joins with "&".
    if (!cc.empty()) query += (query.empty() ? "?" : "&") + std::string("CC=") + EscapeLinkPart(cc);
    std::string text = TrimBlanks(body);
    if (!text.empty()) {
        text = EscapeLinkPart(text);
        // Line breaks become "%0D" and "%0A", after the blank, "?" and "&" escapes.
        text = StrReplace(text, "\r", "%" + HexPad(13, 2), vbBinaryCompare);
        text = StrReplace(text, "\n", "%" + HexPad(10, 2), vbBinaryCompare);
        query += (query.empty() ? "?" : "&") + std::string("Body=") + text;
    }
    const std::string name = StrReplace(TrimBlanks(displayName), " ", "%20", vbBinaryCompare);
    // A list of addresses goes as it is, without the display name.
    if (to.find(';') == std::string::npos && to.find(',') == std::string::npos)
        to = name + "<" + to + ">";
    return "mailto:" + to + query;
}

bool OpenMailTo(const std::string& address, const std::string& displayName,
                const std::string& subject, const std::string& body,
                const std::string& copyAddress) {
    const std::string link = MailToLink(address, displayName, subject, body, copyAddress);
    if (link.empty()) return false;
    // Only results of 32 and above count as the desktop having taken the link.
    return ShellOpen(link) >= 32;
}

std::string HexPad(int64_t number, uint8_t width) {
    static const char* d = "0123456789ABCDEF";
    // A negative number is cut to 32 bits first, so -1 gives "FFFFFFFF". A positive number keeps
    // all 64 bits.
    uint64_t n = number < 0 ? static_cast<uint32_t>(static_cast<int32_t>(number))
                            : static_cast<uint64_t>(number);
    std::string out;
    do {
        out.insert(out.begin(), d[n & 15]);
        n >>= 4;
    } while (n != 0);
    // Width only pads: a longer result is never cut, so HexPad(256, 2) gives "100".
    if (out.size() < width) out.insert(0, width - out.size(), '0');
    return out;
}

std::string MimeEncodeQ(const std::string& text) {
    const std::string codes = Utf8ToCp1252(text);
    bool plain = true;
    for (unsigned char c : codes)
        if (c < 32 || c > 126) plain = false;
    // A plain text is returned as the original UTF-8, which is the same bytes as its ASCII.
    if (plain) return text;
    std::string encoded;
    for (unsigned char c : codes) {
        // Blank, "=", "?" and "_" carry meaning inside an encoded word, so they are coded as well.
        // "Año" becomes "=?ISO-8859-1?Q?A=F1o?=".
        if (c < 32 || c > 126 || c == ' ' || c == '=' || c == '?' || c == '_')
            encoded += "=" + HexPad(c, 2);
        else
            encoded += static_cast<char>(c);
    }
    return "=?ISO-8859-1?Q?" + encoded + "?=";
}

bool ChkEmail(const std::string& text) {
    // The length counts UTF-8 characters, so every address must be longer than five characters.
    if (Utf8Length(text) <= 5) return false;
    std::string rest = text;
    for (auto semi = rest.find(';'); semi != std::string::npos; semi = rest.find(';')) {
        // Each piece before a ";" is trimmed and checked by recursion, and so also has to be
        // longer than five characters. The last piece goes to AddressPasses untrimmed.
        if (!ChkEmail(TrimBlanks(rest.substr(0, semi)))) return false;
        rest = rest.substr(semi + 1);
    }
    return AddressPasses(rest);
}

void SetClipboardWriter(std::function<void(const std::string&)> writer) {
    gClipboardWriter = std::move(writer);
}

int32_t ClipCopy(const std::string& text) {
    try {
        // An error thrown here goes through the same report path as a failing writer.
        if (!gClipboardWriter) throw QsrError(kErrInternal, "No hay portapapeles disponible");
        gClipboardWriter(text);
        return 0;
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr("Error al copiar al portapapeles.", vbExclamation);
        // Returns the number SetErr stored for the caught exception, after the message has been
        // shown.
        return Err().Number;
    }
}

}  // namespace qsr
