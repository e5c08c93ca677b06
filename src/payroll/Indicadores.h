// Month indicators and the electronic payroll book (LRE) code tables.
//
// The indicator readers give the UF, the UTM and the minimum monthly income of
// a month (or of the month some months away) from the common table UF; -1
// when that month has no row.  The LRE tables classify earnings and
// deductions by the labour directorate's four-digit item codes; they are
// constants of the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

// ValorUF of the month that lies corrimiento months from anoMes; -1 without a row.
double GetValorUF(int32_t anoMes, int32_t corrimiento = 0);
// ValorUTM of the shifted month; -1 without a row.
double GetValorUTM(int32_t anoMes, int32_t corrimiento = 0);
// IMM of the shifted month (IMM18, the under-18 and over-65 value, when
// imm18 is set) as whole pesos, halves to even; -1 without a row.
int32_t GetIMM(int32_t anoMes, int32_t corrimiento = 0, bool imm18 = false);

// One item of an LRE code table.
struct ItemLRE {
    int32_t CodLRE = 0;
    const char* Nombre = "";
};

// Earning items, entries 1 to 46 (entry 0 empty), in the program's order.
extern const std::array<ItemLRE, 47> LreHaberes;
// Deduction items, entries 1 to 21 (entry 0 empty).
extern const std::array<ItemLRE, 22> LreDescuentos;

// Position of a code in LreHaberes; 0 when the code is 0 or less or unknown.
int32_t IdxHaberLRE(int32_t codigo);
// Position of a code in LreDescuentos; 0 when the code is 0 or less or unknown.
int32_t IdxDescLRE(int32_t codigo);
// Bonus class an earning code requires (1 "Tributable e Imponible",
// 2 "No Tributable ni Imponible", 3 "Tributable y no Imponible",
// 4 "Imponible y no Tributable"), from its family (code / 100): 21 -> 1,
// 22 -> 4, 23 -> 2, 24 -> 3.  0 for a code of 0 or less, and, after a
// message, for a code of another family.
int32_t TBonoLRE(int32_t codigo);

}  // namespace qsr
