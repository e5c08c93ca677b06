// Amounts written in Spanish words, for cheques and document templates
// ("un millón doscientos mil", "veintiun mil", "doce coma cinco").
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// The amount in words.  oneAsUn: a noun follows, so a final "uno" becomes
// "un".  decimals: the fraction is rounded to that many decimals before it
// is written (0 writes the fraction as the number holds it).
std::string NumPalabras(double amount, bool oneAsUn = false, uint8_t decimals = 0);

}  // namespace qsr
