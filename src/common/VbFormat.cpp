// Format patterns for numbers and dates ("#,##0", "dd/mm/yyyy", ...), with
// Chilean separators and Spanish month names whatever the computer's locale.
#include "common/VbFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/QsrError.h"

namespace qsr {

namespace {

// The pattern's "." and "," only mark the decimal point and grouping. What is written out is these
// two characters, so a pattern "." becomes a comma in the output.
constexpr char kThousandsSep = '.';
constexpr char kDecimalSep = ',';

// ---------------------------------------------------------------- numbers --

// One element of a number pattern section.
struct NumToken {
    // Digit tokens carry their placeholder and Literal tokens their text; Point, Group and Percent
    // tokens carry neither.
    enum Kind { Digit, Point, Group, Percent, Literal } kind;
    char placeholder = 0;  // '0' or '#' for digits
    std::string text;      // literal text
};

// empty records whether the section's text was empty, so that Format falls back to the first
// section for a blank negative or zero section, as in "#,##0;;".
struct NumSection {
    std::vector<NumToken> tokens;
    bool empty = true;
};

// Splits a pattern into its sections at the ";" that are not quoted or
// escaped, keeping each section's text.
std::vector<std::string> SplitSections(const std::string& pattern) {
    // Starts with one section, so a pattern without ";" gives one section and a trailing ";" gives
    // an empty last one. Quotes and backslash pairs are copied as they are, so that ParseSection
    // reads them again.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quoted) {
            out.back() += c;
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
            out.back() += c;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

NumSection ParseSection(const std::string& text) {
    NumSection sec;
    sec.empty = text.empty();
    // Adjacent literal characters merge into one token.
    auto literal = [&](const std::string& s) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == NumToken::Literal) {
            sec.tokens.back().text += s;
        } else {
            sec.tokens.push_back({NumToken::Literal, 0, s});
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '0' || c == '#') {
            sec.tokens.push_back({NumToken::Digit, c, {}});
        } else if (c == '.') {
            sec.tokens.push_back({NumToken::Point, 0, {}});
        } else if (c == ',') {
            sec.tokens.push_back({NumToken::Group, 0, {}});
        } else if (c == '%') {
            sec.tokens.push_back({NumToken::Percent, 0, {}});
        } else if (c == '\\' && i + 1 < text.size()) {
            literal(std::string(1, text[++i]));
        } else if (c == '"') {
            // An unclosed quote takes the rest of the section as literal text. When the quote is
            // closed, i lands on it and the loop's ++i skips it.
            const auto end = text.find('"', i + 1);
            literal(text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1));
            i = end == std::string::npos ? text.size() : end;
        } else {
            literal(std::string(1, c));
        }
    }
    return sec;
}

struct SectionShape {
    int intPlaces = 0;       // digit placeholders before the point
    int minIntDigits = 0;    // digits the "0" placeholders force
    int decimals = 0;        // digit placeholders after the point
    bool grouping = false;
    bool percent = false;
    bool point = false;
};

// Only the first point counts, and later points are ignored. minIntDigits counts whole
// placeholders from the first "0" onward: "#0#" gives intPlaces 3 and minIntDigits 2, and "#,##0"
// gives 4 and 1.
SectionShape Shape(const NumSection& sec) {
    SectionShape sh;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const NumToken& t : sec.tokens) {
        switch (t.kind) {
            case NumToken::Digit:
                if (afterPoint) {
                    ++sh.decimals;
                } else {
                    ++sh.intPlaces;
                    if (t.placeholder == '0') zeroSeen = true;
                    if (zeroSeen) ++sh.minIntDigits;
                }
                break;
            case NumToken::Point:
                if (!afterPoint) sh.point = afterPoint = true;
                break;
            case NumToken::Group:
                // Grouping holds only for a comma after at least one whole placeholder and before
                // the point. A leading "," or one among the decimals has no effect.
                if (!afterPoint && sh.intPlaces > 0) sh.grouping = true;
                break;
            case NumToken::Percent: sh.percent = true; break;
            case NumToken::Literal: break;
        }
    }
    return sh;
}

// The magnitude rounded the way the section shows it: percent scaled, then
// half away from zero to the section's decimals.
double RoundedMagnitude(double value, const SectionShape& sh) {
    // The sign is dropped here and put back by Format. With "0.0%", 0.125 becomes 12.5, and with
    // "0.00", -0.004 becomes 0, which sends Format to its zero case.
    double v = std::fabs(value);
    if (sh.percent) v *= 100;
    // Past about 1e292 the scaling for the decimals leaves the double range;
    // such magnitudes carry no decimals to round.
    if (!std::isfinite(v * std::pow(10.0, std::min(sh.decimals, 15)))) return v;
    // Redondea takes a uint8_t, so more than 255 decimals are rounded to 255.
    return Redondea(v, static_cast<uint8_t>(std::min(sh.decimals, 255)));
}

std::string RenderSection(const NumSection& sec, double magnitude) {
    const SectionShape sh = Shape(sec);
    // Digits of the rounded magnitude, whole and fractional parts.
    char buf[400];
    // The magnitude comes already rounded; fixed notation with sh.decimals precision gives exactly
    // that many fraction digits, and no "." when it is 0.
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, sh.decimals);
    const std::string fixed(buf, r.ptr);
    const auto dot = fixed.find('.');
    std::string whole = fixed.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
    // A whole part of "0" is cleared so that "#" placeholders show nothing below 1. 0.5 with
    // "#.00" gives ",50", while "0.00" gets the "0" back from minIntDigits and gives "0,50".
    if (whole == "0") whole.clear();
    // The "0" placeholders force leading zeros: 7 with "00" gives "07".
    if (static_cast<int>(whole.size()) < sh.minIntDigits)
        whole.insert(0, static_cast<size_t>(sh.minIntDigits - static_cast<int>(whole.size())), '0');

    // Optional decimal places at the end drop their zeros.
    std::vector<char> decPlaceholders;
    bool afterPoint = false;
    for (const NumToken& t : sec.tokens) {
        if (t.kind == NumToken::Point) afterPoint = true;
        if (afterPoint && t.kind == NumToken::Digit) decPlaceholders.push_back(t.placeholder);
    }
    // decPlaceholders has one entry per fraction digit, since both count the Digit tokens after
    // the first point. Trailing zeros drop only under "#" places, stopping at a "0" place or a
    // non-zero digit. 1.5 with "0.0#" has frac "50" and shows "1,5".
    size_t shownDecimals = frac.size();
    while (shownDecimals > 0 && decPlaceholders[shownDecimals - 1] == '#' && frac[shownDecimals - 1] == '0')
        --shownDecimals;

    // Whole digits fill the placeholders from the right; digits beyond them
    // go with the first placeholder.
    const int wholeLen = static_cast<int>(whole.size());
    int placeIndex = 0;   // placeholder number from the left
    int wholePos = 0;     // next whole digit to write
    int decIndex = 0;
    bool pointDone = false;
    std::string out;
    // Separators depend on how many whole digits remain, not on where the comma sits in the
    // pattern. "1234567" gives "1.234.567".
    auto emitWholeDigit = [&](int index) {
        out += whole[static_cast<size_t>(index)];
        const int remaining = wholeLen - index - 1;
        if (sh.grouping && remaining > 0 && remaining % 3 == 0) out += kThousandsSep;
    };
    for (const NumToken& t : sec.tokens) {
        switch (t.kind) {
            case NumToken::Digit:
                if (!pointDone) {
                    // Digits this placeholder writes: all up to its place from the right.
                    const int placesRight = sh.intPlaces - placeIndex - 1;
                    const int upTo = wholeLen - placesRight;  // exclusive index
                    while (wholePos < upTo) emitWholeDigit(wholePos++);
                    ++placeIndex;
                } else {
                    // Decimal places past shownDecimals write nothing.
                    if (decIndex < static_cast<int>(shownDecimals)) out += frac[static_cast<size_t>(decIndex)];
                    ++decIndex;
                }
                break;
            case NumToken::Point:
                if (!pointDone) {
                    // A pattern without whole placeholders still shows the whole digits.
                    while (wholePos < wholeLen) emitWholeDigit(wholePos++);
                    // The separator is written even when every decimal drops: 3 with "0.##" gives
                    // "3,".
                    out += kDecimalSep;
                    pointDone = true;
                }
                break;
            // Only the symbol is written here, where the pattern places it; the times-100 scaling
            // happened in RoundedMagnitude.
            case NumToken::Percent: out += '%'; break;
            case NumToken::Literal: out += t.text; break;
            // Group tokens write nothing; the separators come from emitWholeDigit.
            case NumToken::Group: break;
        }
    }
    // A section with no whole placeholder and no point still shows the number before its literals:
    // "%" with 0.5 gives "50%".
    if (!pointDone && sh.intPlaces == 0 && wholePos < wholeLen) out.insert(0, whole.substr(static_cast<size_t>(wholePos)));
    return out;
}

// The general number form: up to 15 significant digits, decimal comma.
std::string GeneralNumber(double value) {
    // Each "." in StrDbl's text becomes the decimal comma; no thousands separators are added.
    std::string s = StrDbl(value);
    for (char& c : s)
        if (c == '.') c = kDecimalSep;
    return s;
}

// ------------------------------------------------------------------ dates --

const std::array<std::string, 13> kMesAbrev = {"",    "ene", "feb", "mar", "abr", "may", "jun",
                                               "jul", "ago", "sep", "oct", "nov", "dic"};
// Weekday abbreviations, Sunday first as the weekday numbers go.
const std::array<std::string, 8> kDiaAbrev = {"", "dom", "lun", "mar", "mié", "jue", "vie", "sáb"};

// Numbers 0 to 9 get a leading zero; larger ones are written as they are.
std::string Pad2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

enum class DateTok { Literal, Day, Month, Minute, Year, Hour, Second };

// count is the length of the letter run, so "mmm" has count 3.
struct DateToken {
    DateTok kind;
    int count = 0;
    std::string text;
};

std::vector<DateToken> TokenizeDate(const std::string& p) {
    std::vector<DateToken> toks;
    auto literal = [&](const std::string& s) {
        if (!toks.empty() && toks.back().kind == DateTok::Literal) {
            toks.back().text += s;
        } else {
            toks.push_back({DateTok::Literal, 0, s});
        }
    };
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        // Only ASCII letters are lowered, so pattern letters are matched in either case.
        const char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lc == 'd' || lc == 'm' || lc == 'y' || lc == 'h' || lc == 'n' || lc == 's') {
            size_t j = i;
            while (j < p.size() && (p[j] == c || p[j] == lc || p[j] == static_cast<char>(lc - 'a' + 'A'))) ++j;
            const int count = static_cast<int>(j - i);
            DateTok kind = DateTok::Day;
            switch (lc) {
                case 'd': kind = DateTok::Day; break;
                case 'm': kind = DateTok::Month; break;
                case 'y': kind = DateTok::Year; break;
                case 'h': kind = DateTok::Hour; break;
                case 'n': kind = DateTok::Minute; break;
                default: kind = DateTok::Second; break;
            }
            toks.push_back({kind, count, {}});
            i = j;
        } else if (c == '\\' && i + 1 < p.size()) {
            // The character after a backslash is literal, even a pattern letter such as "d".
            literal(std::string(1, p[i + 1]));
            i += 2;
        } else if (c == '"') {
            // An unclosed quote takes the rest of the pattern as literal text.
            const auto end = p.find('"', i + 1);
            literal(p.substr(i + 1, (end == std::string::npos ? p.size() : end) - i - 1));
            i = end == std::string::npos ? p.size() : end + 1;
        } else {
            literal(std::string(1, c));
            ++i;
        }
    }
    // "m" and "mm" right after an hour or right before seconds are minutes.
    for (size_t k = 0; k < toks.size(); ++k) {
        // Runs of three or more "m" are always months.
        if (toks[k].kind != DateTok::Month || toks[k].count > 2) continue;
        // Literals are skipped when looking for a neighbour, so in "hh:mm" the ":" is passed over
        // and the hour is found. In "dd/mm/yyyy" the neighbours are a day and a year, so "mm"
        // stays a month.
        auto neighbour = [&](int step) -> DateTok {
            for (long x = static_cast<long>(k) + step; x >= 0 && x < static_cast<long>(toks.size()); x += step)
                if (toks[static_cast<size_t>(x)].kind != DateTok::Literal) return toks[static_cast<size_t>(x)].kind;
            return DateTok::Literal;
        };
        if (neighbour(-1) == DateTok::Hour || neighbour(1) == DateTok::Second) toks[k].kind = DateTok::Minute;
    }
    return toks;
}

}  // namespace

std::string Format(double value, const std::string& pattern) {
    // The check comes before any pattern work, so even an empty pattern raises for infinity and
    // NaN.
    if (!std::isfinite(value)) Err().Raise(kErrOverflow, "Overflow");
    if (pattern.empty()) return GeneralNumber(value);
    const std::vector<std::string> texts = SplitSections(pattern);
    std::vector<NumSection> secs;
    for (const std::string& t : texts) secs.push_back(ParseSection(t));

    // The first section's rounding decides zero. -0.004 with "#,##0.00;(#,##0.00);\"cero\"" rounds
    // to 0 and gives "cero".
    const NumSection& first = secs[0];
    const double firstMagnitude = RoundedMagnitude(value, Shape(first));
    // The sign is that of the value as shown, so a value rounding to zero is
    // never shown as "-0" or "(0)".
    if (firstMagnitude == 0) {
        // The zero section is used only when it is present and not empty; otherwise the first
        // section renders 0.
        if (secs.size() >= 3 && !secs[2].empty) return RenderSection(secs[2], 0);
        return RenderSection(first, 0);
    }
    // The negative section gets the magnitude only, rounded by its own shape, so any sign must
    // come from its literals, as in "(#,###)".
    if (value < 0 && secs.size() >= 2 && !secs[1].empty) {
        const double m = RoundedMagnitude(value, Shape(secs[1]));
        return RenderSection(secs[1], m);
    }
    const std::string body = RenderSection(first, firstMagnitude);
    // Without a negative section, "-" goes before the whole text, literals included.
    return value < 0 ? "-" + body : body;
}

std::string FormatDate(double serial, const std::string& pattern) {
    if (pattern.empty()) {
        // The general date form of the Chilean regional settings: the date
        // unless it is day 0, the time unless it is midnight.
        const bool hasTime = HourVb(serial) != 0 || MinuteVb(serial) != 0 || SecondVb(serial) != 0;
        // Day 0 is 30/12/1899 here; a serial on that date is treated as a time only.
        const bool hasDate = DayVb(serial) != 30 || MonthVb(serial) != 12 || YearVb(serial) != 1899;
        if (hasDate && hasTime) return FormatDate(serial, "dd-mm-yyyy h:nn:ss");
        return FormatDate(serial, hasTime ? "h:nn:ss" : "dd-mm-yyyy");
    }
    // Each date part is computed once, however many tokens use it.
    const int y = YearVb(serial), m = MonthVb(serial), d = DayVb(serial);
    const int h = HourVb(serial), n = MinuteVb(serial), s = SecondVb(serial);
    std::string out;
    for (const DateToken& t : TokenizeDate(pattern)) {
        switch (t.kind) {
            case DateTok::Literal: out += t.text; break;
            case DateTok::Day:
                if (t.count == 1) {
                    out += std::to_string(d);
                } else if (t.count == 2) {
                    out += Pad2(d);
                } else if (t.count == 3) {
                    // kDiaAbrev is indexed by WeekdayVb's number with Sunday as 1.
                    out += kDiaAbrev[static_cast<size_t>(WeekdayVb(serial))];
                } else {
                    // Environment weekdays run Monday (1) to Sunday (7).
                    const int w = WeekdayVb(serial);
                    out += QelEnv.DiaSemana[static_cast<size_t>(w == 1 ? 7 : w - 1)];
                }
                break;
            case DateTok::Month:
                if (t.count == 1) {
                    out += std::to_string(m);
                } else if (t.count == 2) {
                    out += Pad2(m);
                } else if (t.count == 3) {
                    // MesAbrev gives an empty text for a month outside 1..12.
                    out += MesAbrev(m);
                } else {
                    out += QelEnv.MesNombre[static_cast<size_t>(m)];
                }
                break;
            case DateTok::Year:
                if (t.count == 1) {
                    // A single "y" is the day of the year.
                    out += std::to_string(static_cast<long>(std::trunc(serial)) - DateSerialVb(y, 1, 1) + 1);
                } else if (t.count == 2) {
                    // "yy" is the year's last two digits: 2005 gives "05".
                    out += Pad2(y % 100);
                } else {
                    // Three or more "y", "yyy" included, give the full year.
                    out += std::to_string(y);
                }
                break;
            // Two or more letters pad to two digits.
            case DateTok::Hour: out += t.count == 1 ? std::to_string(h) : Pad2(h); break;
            case DateTok::Minute: out += t.count == 1 ? std::to_string(n) : Pad2(n); break;
            case DateTok::Second: out += t.count == 1 ? std::to_string(s) : Pad2(s); break;
        }
    }
    return out;
}

// Index 0 holds the empty text, returned for every month outside 1..12. The reference is to a
// static array, so it stays valid after the call.
const std::string& MesAbrev(int month) {
    return kMesAbrev[(month >= 1 && month <= 12) ? static_cast<size_t>(month) : 0];
}

}  // namespace qsr
