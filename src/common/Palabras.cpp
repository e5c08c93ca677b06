// Amounts in Spanish words for cheques and document templates.
#include "common/Palabras.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "common/Numbers.h"
#include "common/Texto.h"

namespace qsr {

namespace {

// Every word starts with a blank; pieces are joined as they stand and the
// result is trimmed at the end.
const std::array<std::string, 10> kUnidades = {" cero", " uno",  " dos",   " tres",  " cuatro",
                                               " cinco", " seis", " siete", " ocho", " nueve"};
// Index 0 is never read: the tens are used only from 30 on, and a remainder of 0 ends the loop.
const std::array<std::string, 10> kDecenas = {"",          " diez",    " veinte",  " treinta", " cuarenta",
                                              " cincuenta", " sesenta", " setenta", " ochenta", " noventa"};
const std::array<std::string, 6> kDiezAQuince = {" diez", " once", " doce", " trece", " catorce", " quince"};

// Also matches compounds ending in uno: "veintiuno" loses its "o" to read "veintiun".
bool EndsWithUno(const std::string& s) { return s.size() >= 3 && s.compare(s.size() - 3, 3, "uno") == 0; }

// A group word before "mil" or "millones" says "un", not "uno".
std::string GroupWord(double n) {
    // 21000: the group 21 reads "veintiuno", becomes "veintiun", and the loop adds " mil".
    std::string w = NumPalabras(n, false, 0);
    if (EndsWithUno(w)) w.pop_back();
    return w;
}

}  // namespace

std::string NumPalabras(double amount, bool oneAsUn, uint8_t decimals) {
    if (amount == 0) return "cero";

    const double f = FracPart(amount);
    // 12.5 with no decimals: StrDbl of 0.5 is "0.5", k counts the one digit after "0.", 0.5 * 10
    // rounds to 5, and the result is "doce coma cinco".
    if (f > 0) {
        const std::string t = StrDbl(decimals > 0 ? Redondea(f, decimals) : f);
        const int k = static_cast<int>(t.size()) - 2;
        const double d = Redondea(f * std::pow(10.0, k), 0);
        return NumPalabras(amount - f, oneAsUn, 0) + " coma " + NumPalabras(d, oneAsUn, 0);
    }

    std::string r;
    double a = amount;
    while (a > 0) {
        // Millions are taken with floor and subtraction on the double, so this step does not go
        // through int32; the lower steps use the int32 remainder.
        if (a >= 2000000) {
            const double millions = std::floor(a / 1000000);
            r += " " + GroupWord(millions) + " millones";
            a -= millions * 1000000;
        } else if (a >= 1000000) {
            r += "un millón";
            a = static_cast<int32_t>(a) % 1000000;
        } else if (a >= 2000) {
            r += " " + GroupWord(std::floor(a / 1000)) + " mil";
            a = static_cast<int32_t>(a) % 1000;
        } else if (a >= 1000) {
            r += " mil";
            a = static_cast<int32_t>(a) % 1000;
        } else if (a == 100) {
            r += " cien";
            break;
        } else if (a >= 200) {
            // 5, 7 and 9 are irregular; the rest join their unit word to "cientos", as " dos"
            // gives " doscientos".
            const int h = static_cast<int>(a / 100);
            if (h == 5) {
                r += " quinientos";
            } else if (h == 7) {
                r += " setecientos";
            } else if (h == 9) {
                r += " novecientos";
            } else {
                r += kUnidades[static_cast<size_t>(h)] + "cientos";
            }
            a = static_cast<int32_t>(a) % 100;
        } else if (a >= 101) {
            r += " ciento";
            a = static_cast<int32_t>(a) % 100;
        } else if (a >= 30) {
            r += kDecenas[static_cast<size_t>(a / 10)];
            a = static_cast<int32_t>(a) % 10;
            // 45 gives "cuarenta", then " y", then "cinco" on the next pass.
            if (a != 0) r += " y";
        } else {
            const int n = static_cast<int>(a);
            if (n >= 21) {
                // Compounds drop the unit word's leading blank: 21 gives "veintiuno", 16
                // "dieciseis".
                r += " veinti" + kUnidades[static_cast<size_t>(n - 20)].substr(1);
            } else if (n == 20) {
                r += " veinte";
            } else if (n >= 16) {
                r += " dieci" + kUnidades[static_cast<size_t>(n - 10)].substr(1);
            } else if (n >= 10) {
                r += kDiezAQuince[static_cast<size_t>(n - 10)];
            } else {
                r += kUnidades[static_cast<size_t>(n)];
            }
            break;
        }
    }
    if (oneAsUn && EndsWithUno(r)) r.pop_back();
    return TrimBlanks(r);
}

}  // namespace qsr
