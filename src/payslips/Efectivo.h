// Paying net amounts in cash: how many notes and coins of each peso
// denomination (Denominaciones, largest first) a set of amounts needs, and
// the rows of the breakdown the cash window shows and prints.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Vocabularios.h"

namespace qsr {

inline constexpr std::size_t kNumDenominaciones = std::tuple_size_v<decltype(Denominaciones)>;

// Pieces of each denomination, in the order of Denominaciones.
using CantEfectivo = std::array<int32_t, kNumDenominaciones>;

// Adds one amount to the counts, greedily from the largest denomination;
// an amount of 0 or less adds nothing.
void SumaEfectivo(CantEfectivo& cant, int64_t monto);

// The breakdown's rows under the heading: one per denomination (count
// "#,###", "$ " and the denomination, count x denomination "$ #,###;#;#"),
// then the total row ("", "Total: ", the sum as "$ #,###", "L").  Four
// columns: Cantidad, Moneda, Total and the row-format column.
std::vector<std::array<std::string, 4>> FilasEfectivo(const CantEfectivo& cant);
// The sum of count x denomination.
int64_t TotalEfectivo(const CantEfectivo& cant);

}  // namespace qsr
