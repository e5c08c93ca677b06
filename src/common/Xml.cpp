// The text readers of XML and HTML replies and the UTF-8 conversions.
#include "common/Xml.h"

#include "common/TextFold.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// 1-based position of what from the 1-based position from; 0 when absent.
int32_t Find(const std::string& text, const std::string& what, int32_t from) {
    // A start below 1 counts as 1. A start one past the end still searches an empty tail.
    if (from < 1) from = 1;
    if (static_cast<std::size_t>(from - 1) > text.size()) return 0;
    const auto p = text.find(what, static_cast<std::size_t>(from - 1));
    return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

// "item|id" gives tag "item" and attr "id"; without a "|" attr is empty. Both parts are trimmed,
// and only the first "|" splits.
void SplitSpec(const std::string& spec, std::string& tag, std::string& attr) {
    const auto bar = spec.find('|');
    if (bar == std::string::npos) {
        tag = TrimBlanks(spec);
        attr.clear();
    } else {
        tag = TrimBlanks(spec.substr(0, bar));
        attr = TrimBlanks(spec.substr(bar + 1));
    }
}

}  // namespace

int32_t XmlFind(const std::string& xml, const std::string& spec, int32_t occurrence, int32_t start,
                int32_t limit, int32_t& endPos) {
    std::string tag, attr;
    SplitSpec(spec, tag, attr);
    // Lower case keeps every character's byte length: positions found in the
    // lowered text hold in the text as given.
    const std::string lx = LCase(xml);
    const std::string lt = LCase(tag);
    const int32_t tagLen = static_cast<int32_t>(tag.size());
    const std::string closing = "</" + lt + ">";
    const bool limited = limit > 0;
    // within gives 0 both for "not found" and for a position past the limit. A limit of 0 or -1
    // sets no limit.
    auto within = [&](int32_t pos) { return pos > 0 && (!limited || pos <= limit) ? pos : 0; };

    int32_t pos = start < 1 ? 1 : start;
    int32_t count = 0;
    for (;;) {
        // Only "<tag>" and "<tag " match, so a search for "item" does not stop at "<itemlist>".
        // The earlier of the two forms is taken.
        const int32_t a = Find(lx, "<" + lt + ">", pos);
        const int32_t b = Find(lx, "<" + lt + " ", pos);
        const int32_t p = (a == 0) ? b : (b == 0 ? a : std::min(a, b));
        if (within(p) == 0) return -1;

        int32_t foundStart = 0, foundEnd = 0, next = 0;
        if (attr.empty()) {
            // This is the position just past "<tag>" or "<tag ". A closing tag within the limit is
            // taken before any "/>".
            const int32_t from = p + tagLen + 2;
            const int32_t c = within(Find(lx, closing, from));
            const int32_t s = within(Find(lx, "/>", from));
            if (c != 0) {
                // The inner text starts after the first ">" from the opening tag.
                foundStart = Find(xml, ">", p) + 1;
                foundEnd = c;
                next = c + static_cast<int32_t>(closing.size());
            } else if (s != 0) {
                foundStart = foundEnd = p;
                next = s + 2;
            } else {
                return -2;
            }
        } else {
            // With an attribute, the found text is the rest of the opening tag up to whichever of
            // ">" or "/>" comes first. For "<a href=\"x\">", p is 1 and afterName is 3, giving "
            // href=\"x\"".
            const int32_t afterName = p + 1 + tagLen;
            const int32_t g = within(Find(xml, ">", afterName));
            const int32_t s = within(Find(xml, "/>", afterName));
            int32_t end = 0;
            if (s != 0 && (g == 0 || s < g)) {
                end = s;
                next = s + 2;
            } else if (g != 0) {
                end = g;
                next = g + 1;
            } else {
                return -2;
            }
            foundStart = afterName;
            foundEnd = end;
        }
        ++count;
        // Occurrences 0 and 1 both take the first element. Otherwise the search resumes at next:
        // after the closing tag, or with an attribute after the opening tag.
        if (occurrence <= 1 ? count == 1 : count == occurrence) {
            endPos = foundEnd;
            return foundStart;
        }
        pos = next;
    }
}

// The other overload takes the limit by reference, so 0 (no limit) is passed through a local.
std::string XmlTag(const std::string& xml, const std::string& spec, int32_t occurrence,
                   int32_t start) {
    int32_t limit = 0;
    return XmlTag(xml, spec, occurrence, start, limit);
}

std::string XmlTag(const std::string& xml, const std::string& spec, int32_t occurrence,
                   int32_t start, int32_t& limit) {
    int32_t endPos = 0;
    const int32_t at = XmlFind(xml, spec, occurrence, start, limit, endPos);
    // Both -1 and -2 give an empty text.
    if (at < 0) return std::string();
    const std::string found = xml.substr(static_cast<std::size_t>(at - 1),
                                         static_cast<std::size_t>(std::max(endPos - at, 0)));
    // A limit of -1 means no limit to XmlFind and is replaced by the end position only on success.
    if (limit == -1) limit = endPos;
    std::string tag, attr;
    SplitSpec(spec, tag, attr);
    if (attr.empty()) return found;

    const std::string lf = LCase(found);
    const std::string la = LCase(attr);
    std::size_t valueAt;
    // The attribute is sought as "attr=" or "attr =" in the lowered text, and its value starts
    // right after the "=".
    auto q = lf.find(la + "=");
    if (q != std::string::npos) {
        valueAt = q + la.size() + 1;
    } else {
        q = lf.find(la + " =");
        if (q == std::string::npos) return std::string();
        valueAt = q + la.size() + 2;
    }
    // A quoted value ends at the next quote; without a closing quote the result is empty.
    if (valueAt < found.size() && found[valueAt] == '"') {
        const auto close = found.find('"', valueAt + 1);
        if (close == std::string::npos) return std::string();
        return found.substr(valueAt + 1, close - valueAt - 1);
    }
    // An unquoted value ends at the next blank or at the end of the tag. For "<td width=80>",
    // found is " width=80", valueAt is 7 and the result is "80".
    const auto blank = found.find(' ', valueAt);
    return found.substr(std::min(valueAt, found.size()),
                        blank == std::string::npos ? std::string::npos : blank - valueAt);
}

std::string XmlInner(const std::string& xml, const std::string& tag) {
    if (xml.find("<" + tag) == std::string::npos) return xml;
    return XmlTag(xml, tag);
}

std::string Utf8ToLatin(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]);
        const unsigned char b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        // Any lead byte of 11xxxxxx followed by a continuation byte is read as a two-byte pair. C3
        // A9 gives 3*64+41 = 233, "é". A longer sequence gives a code above 255 and "_", and its
        // remaining bytes are read one at a time.
        if ((a & 0xC0) == 0xC0 && (b & 0xC0) == 0x80) {
            const int code = (a & 0x3F) * 64 + (b & 0x3F);
            // Codes the code page leaves undefined have no character to give.
            const bool latin = code >= 128 && code <= 255 && code != 129 && code != 141 &&
                               code != 143 && code != 144 && code != 157;
            if (latin)
                AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(code)));
            else
                out += '_';
            i += 2;
        } else {
            AppendUtf8(out, Cp1252Char(a));
            i += 1;
        }
    }
    return out;
}

std::string AnsiToUtf8(const std::string& text) {
    const std::string codes = Utf8ToCp1252(text);
    std::string out;
    out.reserve(codes.size() * 2);
    for (unsigned char c : codes) {
        if (c >= 128) {
            // Codes of 128 to 255 become a lead and a continuation byte: 233 gives C3 A9.
            out += static_cast<char>((c / 64) | 0xC0);
            out += static_cast<char>((c & 0x3F) | 0x80);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string StrToUtf8(const std::string& text) {
    // Text is kept in UTF-8 already: the bytes are its UTF-8 form.
    return text.substr(0, text.find('\0'));
}

std::string Utf8ToStr(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const char32_t c = NextUtf8(bytes, pos);
        // Decoding stops at the first character NextUtf8 gives as 0, which cuts the text at its
        // first NUL.
        if (c == 0) break;
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace qsr
