// Numbers: rounding, reading typed amounts, point literals, whole-number
// conversions (round half to even) and the yes/no helpers.
#include "common/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/Env.h"
#include "common/QsrError.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// The bias that makes a scaled magnitude a hair below the half round up.
constexpr double kRoundBias = 0.5000000000001;

// Chile's regional separators, fixed whatever the computer's locale.
constexpr char kThousandsSep = '.';
constexpr char kDecimalSep = ',';

// The first character after TrimBlanks, upper-cased only for ASCII a to z; '\0' for a blank or
// empty text, which SNtoBool reads as No.
char FirstUpper(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return '\0';
    const char c = t[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Goes through Err().Raise, so the current error already holds number 6 and "Overflow" when the
// QsrError leaves.
[[noreturn]] void RaiseOverflow() { Err().Raise(kErrOverflow, "Overflow"); }

// Parses the plain form "digits[.digits][e[+-]digits]" that ValDbl and Val
// build; NaN when it does not parse or does not fit a double.
double ParsePlain(const std::string& s) {
    double v = 0;
    // from_chars must consume every character and give a finite value; a trailing character or a
    // magnitude past the double range ("1e400") yields NaN, which LeeMonto turns into false and
    // Val into overflow.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::numeric_limits<double>::quiet_NaN();
    return v;
}

}  // namespace

double Redondea(double value, uint8_t decimals) {
    if (value == 0) return 0;
    // Returns before kPotencias, whose 15 entries cover decimals 0 to 14, could be indexed past
    // its end.
    if (decimals >= 15) return value;
    const double sign = value < 0 ? -1.0 : 1.0;
    // Half away from zero on the magnitude: -2.5 gives floor(2.5 + bias) = 3, then -3; 2.4 gives
    // floor(2.9000000000001) = 2.
    if (decimals == 0) {
        const double a = std::fabs(value);
        if (!std::isfinite(a)) RaiseOverflow();
        return sign * std::floor(a + kRoundBias);
    }
    // The powers of ten are exact doubles up to 10^22: the same values pow
    // gives, without its cost in a calculation that rounds thousands of times.
    static constexpr double kPotencias[15] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    const double p = kPotencias[decimals];
    // Held in a named double so the product is rounded to a double before the
    // bias is added, whatever precision the compiler keeps intermediates in.
    const double scaled = std::fabs(value) * p;
    // A scale past the double range raises overflow: 1e300 with 14 decimals scales to about 1e314,
    // which is infinite.
    if (!std::isfinite(scaled)) RaiseOverflow();
    // 2.675 to 2 decimals: scaled is 267.5 or a hair below, plus the bias just over 268, floor
    // 268, and 268 / 100 gives 2.68.
    const double t = std::floor(scaled + kRoundBias);
    return t / p * sign;
}

bool LeeMonto(const std::string& text, double& value) {
    value = 0;
    std::string s = TrimBlanks(text);
    bool negative = false;
    // Brackets mark a negative: "(1.234,5)" reads as -1234.5; a sign inside them, as in "(-5)", is
    // refused below.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    bool signSeen = false, currencySeen = false;
    // A sign and the currency symbol may lead in either order ("-$5", "$-5").
    for (int k = 0; k < 2; ++k) {
        skipBlanks();
        if (!signSeen && i < s.size() && (s[i] == '-' || s[i] == '+')) {
            if (negative) return false;  // a sign inside brackets
            negative = s[i] == '-';
            signSeen = true;
            ++i;
        } else if (!currencySeen && i < s.size() && s[i] == '$') {
            currencySeen = true;
            ++i;
        }
    }
    skipBlanks();
    std::string plain;
    bool digits = false;
    // Thousands dots are skipped, only after a first digit, and the digits build a point literal:
    // "1.234,5" builds "1234" here and ".5" below, giving "1234.5".
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            plain += s[i];
            digits = true;
        } else if (s[i] == kThousandsSep && digits) {
            // Grouping may stand anywhere in the whole part, as the regional
            // conversion accepts it.
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == kDecimalSep) {
        plain += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            plain += s[i];
            digits = true;
        }
    }
    // Without digits only a text that was blank from the start is accepted, as 0; "-", "$" or "()"
    // alone is false.
    if (!digits) return s.empty() && !negative && !signSeen && !currencySeen;
    // An exponent needs at least one digit: "1,5e3" reads as 1500, "1,5e" is false.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        const size_t start = j;
        while (j < s.size() && IsDigit(s[j])) exp += s[j++];
        if (j == start) return false;
        plain += exp;
        i = j;
    }
    // Anything left unread refuses the text: "12a" stops at "a", "1.2.3,4,5" at its second comma.
    if (i != s.size()) return false;
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    const double v = ParsePlain(plain);
    if (std::isnan(v)) return false;
    value = negative ? -v : v;
    return true;
}

double ValDbl(const std::string& text) {
    double v = 0;
    return LeeMonto(text, v) ? v : 0;
}

std::string StrDbl(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    if (value == 0) return "0";
    char buf[64];
    // 15 significant digits, rounded once.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string sci(buf, r.ptr);
    const auto ePos = sci.find('e');
    // 1234.5 prints as "1.23450000000000e+03"; the leading digit and the fraction join into
    // "123450000000000", the exponent reads 3, and trailing zeros are cut to "12345".
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    // Exponents from -4 to 14 are written plainly; others take a signed exponent of at least two
    // digits: 1e15 gives "1E+15", 0.00001 gives "1E-05".
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int ax = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (ax < 10) out += '0';
        out += std::to_string(ax);
    } else if (exponent < 0) {
        // 0.00025 has exponent -4: three zeros go after "0." and then the digits, "0.00025".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        // With exponent 3 the whole part takes 4 digits: "12345" splits to "1234.5", while "12" is
        // padded to "1200".
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

std::string TxtToSqlNum(const std::string& text) { return StrDbl(ValDbl(text)); }

double Val(const std::string& text) {
    // Blanks, tabs and line feeds are dropped wherever they stand.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::string plain;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            plain += s[i];
            digits = true;
        } else if (s[i] == '.' && !point) {
            plain += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    // A d/D exponent is read as well; an exponent letter without digits is ignored, so "12e" is
    // 12, as is "12abc".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        const size_t start = j;
        while (j < s.size() && IsDigit(s[j])) exp += s[j++];
        if (j > start) plain += exp;
    }
    // A lone leading or trailing point is completed or dropped: ".5" becomes "0.5", "5." becomes
    // "5".
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    if (plain.back() == '.') plain.pop_back();
    const double v = ParsePlain(plain);
    // Unlike LeeMonto, a magnitude past the double range raises overflow here instead of giving 0.
    if (std::isnan(v)) RaiseOverflow();
    return negative ? -v : v;
}

// Measured from the floor, so a negative keeps a positive fraction: -1.25 gives 0.75.
double FracPart(double x) { return x - std::floor(x); }

double MinVal(double a, double b) { return a < b ? a : b; }

double MaxVal(double a, double b) { return a > b ? a : b; }

int32_t SgnLong(int32_t n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }

int32_t CLngVb(double value) {
    // nearbyint under the default rounding mode rounds half to even (2.5 gives 2, 3.5 gives 4);
    // the negated range test also sends NaN to overflow.
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseOverflow();
    return static_cast<int32_t>(r);
}

int16_t CIntVb(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseOverflow();
    return static_cast<int16_t>(r);
}

uint8_t SNtoBool(const std::string& text, int16_t deflt) {
    switch (FirstUpper(text)) {
        case '\0':
        case 'N': return 0;
        case 'S': return 1;
        default: return static_cast<uint8_t>(deflt);
    }
}

std::string SNtoSiNo(const std::string& text) {
    // Index 0 of QelEnv.SiNo for a text starting with S, index 1 for anything else, the empty text
    // included.
    return FirstUpper(text) == 'S' ? QelEnv.SiNo[0] : QelEnv.SiNo[1];
}

std::string FmtSiNoVal(int16_t kind, int16_t showValue, const std::string& value) {
    // Kind 0 takes SiNo[0]; kind 1 or a zero showValue take SiNo[1]; any other kind shows the
    // value itself, "?" when empty.
    if (kind == 0) return QelEnv.SiNo[0];
    if (showValue == 0 || kind == 1) return QelEnv.SiNo[1];
    return value.empty() ? "?" : value;
}

bool LeeNumeroPlano(const std::string& text, double& value, bool entero) {
    value = 0;
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b == e) return false;
    size_t i = b;
    if (text[i] == '-' || text[i] == '+') ++i;
    bool digitos = false, punto = false;
    // Each character must be a digit or the one point, which entero refuses: "+.5" passes, "1,5",
    // "-" alone and "3.0" with entero do not.
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digitos = true;
        } else if (c == '.' && !punto && !entero) {
            punto = true;
        } else {
            return false;
        }
    }
    if (!digitos) return false;
    // The checked text holds only a sign, digits and one point, so Val reads all of it.
    value = Val(text.substr(b, e - b));
    return true;
}

}  // namespace qsr
