// The text helpers.  Case-insensitive matching works on the lower-case text,
// whose byte positions equal those of the text as given (see TextFold.h).
#include "common/Texto.h"

#include <algorithm>

#include "common/Env.h"
#include "common/TextFold.h"
#include "platform/Cp1252.h"

namespace qsr {

std::string ProperMinor = ",el,la,los,las,de,del,y,a,o,e,u,en,por,para,";
std::string ProperKeep = ",i,ii,iii,iv,v,x,sa,iva,rut,";

namespace {

std::vector<char32_t> Chars(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(NextUtf8(text, pos));
    return out;
}

std::string Join(const std::vector<char32_t>& chars, std::size_t from = 0,
                 std::size_t count = std::string::npos) {
    std::string out;
    const std::size_t end = count == std::string::npos ? chars.size()
                                                       : std::min(chars.size(), from + count);
    for (std::size_t i = from; i < end; ++i) AppendUtf8(out, chars[i]);
    return out;
}

// The coding that older versions used before the substitution table: code
// point and the plain character it stands for.
struct OldSubst {
    char32_t code;
    const char* plain;
};
constexpr OldSubst kOldSubst[] = {{253, "'"}, {254, "\""}, {255, "|"}, {248, "\n"}, {247, "\r"}};

}  // namespace

std::string TrimBlanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    const auto e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string StrReplace(std::string_view text, std::string_view find, std::string_view replacement,
                       int32_t compare) {
    if (find.empty()) return std::string(text);
    // Searching the original text after each occurrence is the same as
    // searching the rebuilt text past the inserted replacement.
    const std::string lower = compare == vbBinaryCompare ? std::string() : LCase(text);
    const std::string lowerFind = compare == vbBinaryCompare ? std::string() : LCase(find);
    const std::string_view hay = compare == vbBinaryCompare ? text : std::string_view(lower);
    const std::string_view needle = compare == vbBinaryCompare ? find : std::string_view(lowerFind);
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = hay.find(needle, from);
        if (p == std::string_view::npos) break;
        out.append(text.substr(from, p - from));
        out.append(replacement);
        from = p + find.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string ProperCase(std::string_view text) {
    // A run names an employee in every notice: the characters' room and the
    // word's key are kept from one call to the next.
    thread_local std::vector<char32_t> c;
    thread_local std::string key;
    c.clear();
    {
        const std::string t = TrimBlanks(text);
        for (std::size_t pos = 0; pos < t.size();) c.push_back(NextUtf8(t, pos));
    }
    // The word lists in small letters, made again only when a list changes
    // (a run writes a name in every log line).
    thread_local std::string minorDe, minor, keepDe, keep;
    if (minorDe != ProperMinor || minor.empty()) {
        minorDe = ProperMinor;
        minor = LCase(ProperMinor);
    }
    if (keepDe != ProperKeep || keep.empty()) {
        keepDe = ProperKeep;
        keep = LCase(ProperKeep);
    }
    auto isWordChar = [](char32_t ch) { return ch == '.' || IsCasedLetter(ch); };
    auto isUpper = [](char32_t ch) { return IsCasedLetter(ch) && UpperChar(ch) == ch; };
    auto isLower = [](char32_t ch) { return IsCasedLetter(ch) && LowerChar(ch) == ch; };
    auto isApostrophe = [](char32_t ch) { return ch == '\'' || ch == U'\u2019'; };
    // A text typed in capitals (none of its letters small, or a long word
    // all in capitals, as "Sr. ANA ROJAS") says nothing about its short
    // words; otherwise "RM", "SA" or "AFP" were typed so on purpose.
    bool enMayusculas = std::none_of(c.begin(), c.end(), isLower);
    for (std::size_t k = 0; k < c.size() && !enMayusculas;) {
        std::size_t letras = 0, mayusculas = 0;
        while (k < c.size() && isWordChar(c[k])) {
            letras += IsCasedLetter(c[k]) ? 1 : 0;
            mayusculas += isUpper(c[k]) ? 1 : 0;
            ++k;
        }
        enMayusculas = letras >= 4 && mayusculas == letras;
        if (k < c.size() && !isWordChar(c[k])) ++k;
    }
    int words = 0;  // words since the start of the sentence
    std::size_t i = 0;
    while (i < c.size()) {
        if (!isWordChar(c[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < c.size() && isWordChar(c[end])) ++end;
        // ",word," in small letters, as the lists are written.
        key.assign(1, ',');
        for (std::size_t k = i; k < end; ++k) AppendUtf8(key, LowerChar(c[k]));
        key += ',';
        const auto punto = std::find(c.begin() + static_cast<std::ptrdiff_t>(i),
                                     c.begin() + static_cast<std::ptrdiff_t>(end), U'.');
        const bool hayPunto = punto != c.begin() + static_cast<std::ptrdiff_t>(end);
        // O'Higgins, D'Alessandro: the letters around the apostrophe are a
        // name, not the conjunction "o" followed by another word.
        const bool antesApostrofo = end + 1 < c.size() && isApostrophe(c[end]) && IsCasedLetter(c[end + 1]);
        const bool trasApostrofo = i > 0 && isApostrophe(c[i - 1]) && end - i > 1;
        // "SpA", "McKay": a capital after a small letter was typed on purpose.
        bool mixta = false;
        for (std::size_t k = i + 1; k < end && !mixta; ++k) mixta = isUpper(c[k]) && isLower(c[k - 1]);
        mixta = mixta && isUpper(c[i]);
        const bool siglaCorta = !enMayusculas && !hayPunto && end - i >= 2 && end - i <= 3 &&
                                std::all_of(c.begin() + static_cast<std::ptrdiff_t>(i),
                                            c.begin() + static_cast<std::ptrdiff_t>(end), isUpper);
        if (minor.find(key) != std::string::npos && !antesApostrofo) {
            for (std::size_t k = i; k < end; ++k) c[k] = LowerChar(c[k]);
            if (words == 0) c[i] = UpperChar(c[i]);
            ++words;
        } else if (keep.find(key) != std::string::npos ||
                   (hayPunto && punto + 1 != c.begin() + static_cast<std::ptrdiff_t>(end))) {
            // Roman numerals, abbreviations and dotted initials stay as typed.
        } else {
            if (!mixta && !siglaCorta) {
                if (!trasApostrofo) c[i] = UpperChar(c[i]);
                for (std::size_t k = i + 1; k < end; ++k) c[k] = LowerChar(c[k]);
                // The "s" of "Donald's".
                if (end - i == 1 && i > 0 && isApostrophe(c[i - 1])) c[i] = LowerChar(c[i]);
            }
            words = c[end - 1] == U'.' ? 0 : words + 1;
        }
        i = end;
    }
    return Join(c);
}

std::string UnescapeText(std::string_view text) {
    std::string s(text);
    for (const auto& sub : kOldSubst) {
        std::string code;
        AppendUtf8(code, sub.code);
        s = StrReplace(s, code, sub.plain, vbTextCompare);
    }
    for (const auto& row : SqlCharSubst) s = StrReplace(s, row.subst, std::string(1, row.plain), vbTextCompare);
    return TrimBlanks(s);
}

std::string GetToken(std::string_view text, int32_t& pos, std::string_view separator) {
    const auto len = static_cast<int32_t>(text.size());
    if (pos > len) return std::string();
    const std::size_t start = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
    // An empty separator would never move on: the rest is one field.
    const std::size_t p = separator.empty() ? std::string_view::npos : text.find(separator, start);
    if (p == std::string_view::npos) {
        pos = len + static_cast<int32_t>(std::max<std::size_t>(separator.size(), 1));
        return std::string(text.substr(start));
    }
    pos = static_cast<int32_t>(p + separator.size()) + 1;
    return std::string(text.substr(start, p - start));
}

int32_t InStrLast(std::string_view text, std::string_view find, int32_t start, int32_t compare) {
    const auto len = static_cast<int32_t>(text.size());
    const auto flen = static_cast<int32_t>(find.size());
    const int32_t last = len - flen + 1;
    int32_t p = start <= 0 ? last : std::min(start, last);
    if (p < 1) return 0;
    const std::string lower = compare == vbBinaryCompare ? std::string() : LCase(text);
    const std::string lowerFind = compare == vbBinaryCompare ? std::string() : LCase(find);
    const std::string_view hay = compare == vbBinaryCompare ? text : std::string_view(lower);
    const std::string_view needle = compare == vbBinaryCompare ? find : std::string_view(lowerFind);
    for (; p >= 1; --p)
        if (hay.compare(static_cast<std::size_t>(p - 1), needle.size(), needle) == 0) return p;
    return 0;
}

std::string CsvField(std::string_view text, std::string_view separator) {
    const bool needsQuotes = (!separator.empty() && text.find(separator) != std::string_view::npos) ||
                             text.find('"') != std::string_view::npos ||
                             text.find('\n') != std::string_view::npos;
    if (!needsQuotes) return std::string(text);
    std::string s = StrReplace(text, "\r\n", "\n", vbBinaryCompare);
    s = StrReplace(s, "\"", "\"\"", vbBinaryCompare);
    return "\"" + s + "\"";
}

std::string SinAcentos(std::string_view text) {
    static const std::vector<char32_t> from = Chars("áéíóúñüÁÉÍÓÚÑÜ");
    static const char to[] = "aeiounuAEIOUNU";
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextUtf8(text, pos);
        if (c >= 32 && c < 128) {
            out += static_cast<char>(c);
            continue;
        }
        const auto it = std::find(from.begin(), from.end(), c);
        out += it == from.end() ? '-' : to[it - from.begin()];
    }
    return out;
}

std::string CleanFileName(std::string_view text) {
    static constexpr std::string_view kBad = "/\\:*?\"<>|,\t\r\n";
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (kBad.find(ch) == std::string_view::npos) out += ch;
    return TrimBlanks(out);
}

int16_t WrapText(std::string_view text, int16_t width, std::vector<std::string>& lines) {
    // A width below 1 could never cut the text; one character a line is the
    // nearest meaning.
    const std::size_t w = width < 1 ? 1 : static_cast<std::size_t>(width);
    std::string s(text);
    s += ' ';
    if (!TrimBlanks(s).empty()) {
        s = StrReplace(s, "\n", " ", vbBinaryCompare);
        s = StrReplace(s, "\r", "", vbBinaryCompare);
    }
    std::vector<char32_t> rest = Chars(s);
    int16_t n = 0;
    while (!rest.empty()) {
        std::string line;
        if (rest.size() < w) {
            line = Join(rest);
            rest.clear();
        } else {
            std::size_t k = w + 1;  // 1-based: the character just past the width
            while (k >= 1 && (k > rest.size() || rest[k - 1] != ' ')) --k;
            if (k == 0) k = w;
            line = Join(rest, 0, k);
            rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (lines.size() <= static_cast<std::size_t>(n)) lines.resize(static_cast<std::size_t>(n) + 1);
        lines[static_cast<std::size_t>(n)] = std::move(line);
        ++n;
    }
    return n;
}

std::string RepeatStr(int32_t count, std::string_view text) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) out.append(text);
    return out;
}

int32_t LenZ(std::string_view text) {
    return static_cast<int32_t>(Utf8Length(text.substr(0, text.find('\0'))));
}

std::string TrimNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string LeftLen(std::string_view text, int32_t n) {
    if (n < 0) return std::string();
    std::size_t pos = 0;
    for (int32_t i = 0; i < n && pos < text.size(); ++i) NextUtf8(text, pos);
    return std::string(text.substr(0, pos));
}

}  // namespace qsr
