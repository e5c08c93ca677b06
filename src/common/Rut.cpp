// RUT check digit, validation, number and display forms, and the text rules
// of RUT boxes.
#include "common/Rut.h"

#include <cmath>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"

namespace qsr {

namespace {

// A RUT number is below this bound.
constexpr double kRutLimit = 99999999;

std::string WithoutDots(const std::string& s) { return StrReplace(s, ".", "", vbBinaryCompare); }

// The lenient number of a RUT piece; whatever cannot be read counts as 0.
double PieceNumber(const std::string& s) {
    try {
        return Val(s);
    } catch (const QsrError&) {
        return 0;
    }
}

// The edit keys that every key filter lets through: Ctrl+C, Backspace,
// Ctrl+V, Ctrl+X, Ctrl+Z.
bool IsRutEditKey(int16_t key) {
    return key == 3 || key == 8 || key == 22 || key == 24 || key == 26;
}

}  // namespace

std::string DigitoRut(double number) {
    const std::string digits = StrDbl(number);
    int sum = 0;
    int weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int value = (*it >= '0' && *it <= '9') ? *it - '0' : 0;
        sum += value * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    if (r == 0) return "0";
    if (r == 1) return "K";
    return std::string(1, static_cast<char>('0' + 11 - r));
}

namespace {

// The number of a RUT text whose check digit is right, or -1.
double CheckedRutNumber(const std::string& text) {
    std::string t = WithoutDots(TrimBlanks(text));
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto dash = t.find('-');
    std::string numberPart;
    std::string check;
    if (dash != std::string::npos) {
        numberPart = t.substr(0, dash);
        check = t.substr(dash + 1);
    } else {
        if (t.empty()) return -1;
        numberPart = t.substr(0, t.size() - 1);
        check = t.substr(t.size() - 1);
    }
    const double n = PieceNumber(numberPart);
    if (!(n >= 0 && n < kRutLimit)) return -1;
    if (n == 0 && (dash == std::string::npos || TrimBlanks(numberPart) != "0")) return -1;
    return check == DigitoRut(n) ? n : -1;
}

}  // namespace

bool RutValido(const std::string& text) { return CheckedRutNumber(text) >= 0; }

int32_t RutNum(const std::string& text) {
    const double n = CheckedRutNumber(text);
    return n < 0 ? 0 : CLngVb(n);
}

int32_t RutNumSinDigito(const std::string& text) {
    std::string s = StrReplace(text, ".", "", vbBinaryCompare);
    const auto guion = s.find('-');
    if (guion != std::string::npos) s.resize(guion);
    s = TrimBlanks(s);
    if (s.empty() || !AllDigits(s) || s.size() > 9) return 0;
    return static_cast<int32_t>(std::stol(s));
}

std::string FmtRut(double number) {
    // Format already groups with dots whatever the locale.
    return Format(number, "#,##0") + "-" + DigitoRut(number);
}

bool RutOk(const std::string& text, bool checkDigit) {
    const std::string t = TrimBlanks(text);
    // The company's RUT-validation switch is always on, so the caller's flag
    // decides.
    if (checkDigit) return RutValido(t);
    return !t.empty() && t != "0";
}

void KeyRut(int16_t& key) {
    if (IsRutEditKey(key)) return;
    int16_t c = key;
    if (c >= 'a' && c <= 'z') c = static_cast<int16_t>(c - 'a' + 'A');
    if (c == '.' || c == '-' || c == 'K' || (c >= '0' && c <= '9')) {
        key = c;
        return;
    }
    GetMsgSink().Beep(0);
    key = 0;
}

bool RutTextoEdicion(const std::string& text, std::string& plain) {
    if (TrimBlanks(text).empty()) return false;
    const int32_t n = RutNum(text);
    if (n < 1) return false;
    plain = std::to_string(n) + "-" + DigitoRut(n);
    return true;
}

bool RutTextoSalida(const std::string& text, std::string& shown) {
    shown = TrimBlanks(text);
    if (shown.empty()) return true;
    const int32_t n = RutNum(shown);
    if (n < 1) return false;
    shown = FmtRut(n);
    return true;
}

const std::string& RutTextoInvalido() {
    static const std::string text = "El Rut ingresado es inválido.";
    return text;
}

}  // namespace qsr
