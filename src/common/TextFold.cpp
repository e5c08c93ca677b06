// Case tables and the Spanish folding behind collation, LIKE and searches.
#include "common/TextFold.h"

#include <vector>

#include "platform/Cp1252.h"

namespace qsr {

namespace {

constexpr char32_t kEnye = 0xF1;             // ñ
constexpr char32_t kCombiningTilde = 0x0303;

bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// Base letter of a lower-case character of Latin-1 (E0..FF): accents dropped,
// ñ and letters without a plain base (æ, ð, þ) kept.
constexpr char32_t kLatin1Base[32] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0xE6, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    0xF0, kEnye, 'o', 'o', 'o', 'o', 'o', 0xF7, 'o', 'u', 'u', 'u', 'u', 'y', 0xFE, 'y',
};

// Latin Extended-A ranges (first, last, base letter).
struct BaseRange {
    char32_t first, last, base;
};
constexpr BaseRange kExtABase[] = {
    {0x100, 0x105, 'a'}, {0x106, 0x10D, 'c'}, {0x10E, 0x111, 'd'}, {0x112, 0x11B, 'e'},
    {0x11C, 0x123, 'g'}, {0x124, 0x127, 'h'}, {0x128, 0x131, 'i'}, {0x134, 0x135, 'j'},
    {0x136, 0x137, 'k'}, {0x139, 0x142, 'l'}, {0x143, 0x148, 'n'}, {0x14C, 0x151, 'o'},
    {0x154, 0x159, 'r'}, {0x15A, 0x161, 's'}, {0x162, 0x167, 't'}, {0x168, 0x173, 'u'},
    {0x174, 0x175, 'w'}, {0x176, 0x178, 'y'}, {0x179, 0x17E, 'z'},
};

char32_t FoldChar(char32_t c) {
    c = LowerChar(c);
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFF) return kLatin1Base[c - 0xE0];
    if (c >= 0x100 && c <= 0x17F)
        for (const auto& r : kExtABase)
            if (c >= r.first && c <= r.last) return r.base;
    return c;
}

// Walks a text yielding folded characters, combining marks merged or dropped.
class FoldReader {
public:
    explicit FoldReader(std::string_view s) : s_(s) {}
    bool AtEnd() {
        SkipMarks();
        return pos_ >= s_.size();
    }
    char32_t Next() {
        SkipMarks();
        char32_t c = FoldChar(NextUtf8(s_, pos_));
        if (c == 'n' && pos_ < s_.size()) {
            std::size_t look = pos_;
            if (NextUtf8(s_, look) == kCombiningTilde) {
                pos_ = look;
                c = kEnye;
            }
        }
        return c;
    }

    // The next character when it is plain ASCII and so is the byte after
    // it (no combining mark can change it): its byte, lower-cased, and the
    // reader past it.  -1, the reader unmoved, otherwise.
    int NextAscii() {
        if (pos_ >= s_.size()) return -1;
        const auto c = static_cast<unsigned char>(s_[pos_]);
        if (c >= 0x80 || (pos_ + 1 < s_.size() && static_cast<unsigned char>(s_[pos_ + 1]) >= 0x80)) return -1;
        ++pos_;
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    // Steps back over what NextAscii took.
    void Back() { --pos_; }

private:
    void SkipMarks() {
        while (pos_ < s_.size()) {
            std::size_t look = pos_;
            if (!IsCombiningMark(NextUtf8(s_, look))) return;
            pos_ = look;
        }
    }
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Sort weight of a folded character: code point order with ñ slotted
// between n and o.
unsigned long Weight(char32_t c) {
    if (c == kEnye) return 'n' * 2ul + 1;
    return c * 2ul;
}

std::vector<char32_t> FoldedChars(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    FoldReader r(s);
    while (!r.AtEnd()) out.push_back(r.Next());
    return out;
}

}  // namespace

char32_t UpperChar(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x101 && c <= 0x137 && (c & 1) && c != 0x131) return c - 1;
    if (c >= 0x13A && c <= 0x148 && !(c & 1)) return c - 1;
    if (c >= 0x14B && c <= 0x177 && (c & 1)) return c - 1;
    if (c >= 0x17A && c <= 0x17E && !(c & 1)) return c - 1;
    return c;
}

char32_t LowerChar(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x136 && !(c & 1) && c != 0x130) return c + 1;
    if (c >= 0x139 && c <= 0x147 && (c & 1)) return c + 1;
    if (c >= 0x14A && c <= 0x176 && !(c & 1)) return c + 1;
    if (c >= 0x179 && c <= 0x17D && (c & 1)) return c + 1;
    return c;
}

bool IsCasedLetter(char32_t c) { return UpperChar(c) != LowerChar(c); }

namespace {

// The text with every character mapped; bytes that are not UTF-8 pass
// through untouched.
std::string MapChars(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t c = NextUtf8(text, pos);
        if (c == kBadChar && pos - at == 1) out += text[at];
        else AppendUtf8(out, map(c));
    }
    return out;
}

}  // namespace

std::string UCase(std::string_view text) { return MapChars(text, UpperChar); }

std::string LCase(std::string_view text) { return MapChars(text, LowerChar); }

std::string FoldEs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    FoldReader r(text);
    while (!r.AtEnd()) AppendUtf8(out, r.Next());
    return out;
}

std::string FoldBaseLetters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextUtf8(text, pos);
        if (IsCombiningMark(c)) continue;
        const char32_t f = FoldChar(c);
        AppendUtf8(out, f == kEnye ? U'n' : f);
    }
    return out;
}

int CompareEsFull(std::string_view a, std::string_view b) {
    FoldReader ra(a), rb(b);
    for (;;) {
        const bool endA = ra.AtEnd(), endB = rb.AtEnd();
        if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
        const unsigned long wa = Weight(ra.Next()), wb = Weight(rb.Next());
        if (wa != wb) return wa < wb ? -1 : 1;
    }
}

int CompareEs(std::string_view a, std::string_view b) {
    // Most characters of names are plain ASCII, where folding is lowering
    // the case and the weight is the byte's order; the rest go through the
    // whole folding, one character at a time.
    FoldReader ra(a), rb(b);
    for (;;) {
        const int ca = ra.NextAscii();
        if (ca >= 0) {
            const int cb = rb.NextAscii();
            if (cb >= 0) {
                if (ca != cb) return ca < cb ? -1 : 1;
                continue;
            }
            ra.Back();
        }
        const bool endA = ra.AtEnd(), endB = rb.AtEnd();
        if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
        const unsigned long wa = Weight(ra.Next()), wb = Weight(rb.Next());
        if (wa != wb) return wa < wb ? -1 : 1;
    }
}

bool LikeEs(std::string_view text, std::string_view pattern, char32_t escape) {
    // The pattern as tokens: a folded character, or a wildcard.
    constexpr char32_t kAnyRun = 0xFFFFFFFE, kAnyOne = 0xFFFFFFFF;
    std::vector<char32_t> pat;
    auto isSpecial = [&](char32_t c) { return c == '%' || c == '_' || (escape != 0 && c == escape); };
    for (std::size_t pos = 0; pos < pattern.size();) {
        const std::size_t at = pos;
        const char32_t c = NextUtf8(pattern, pos);
        if (escape != 0 && c == escape) {
            if (pos >= pattern.size()) return false;  // an escape with nothing after it
            const std::size_t from = pos;
            NextUtf8(pattern, pos);
            for (char32_t f : FoldedChars(pattern.substr(from, pos - from))) pat.push_back(f);
        } else if (c == '%') {
            pat.push_back(kAnyRun);
        } else if (c == '_') {
            pat.push_back(kAnyOne);
        } else {
            // The plain run up to the next wildcard is folded as a whole, so
            // an n followed by a combining tilde stays one ñ.
            std::size_t end = pos;
            while (end < pattern.size()) {
                std::size_t look = end;
                if (isSpecial(NextUtf8(pattern, look))) break;
                end = look;
            }
            for (char32_t f : FoldedChars(pattern.substr(at, end - at))) pat.push_back(f);
            pos = end;
        }
    }
    const std::vector<char32_t> txt = FoldedChars(text);

    std::size_t t = 0, p = 0;
    std::size_t starP = std::string::npos, starT = 0;
    while (t < txt.size()) {
        if (p < pat.size() && pat[p] == kAnyRun) {
            starP = p++;
            starT = t;
        } else if (p < pat.size() && (pat[p] == kAnyOne || pat[p] == txt[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == kAnyRun) ++p;
    return p == pat.size();
}

}  // namespace qsr
