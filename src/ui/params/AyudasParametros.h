// Small helpers the legal-table windows share: the year list of the monthly
// editors and the reading of a grid cell's number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QComboBox;

namespace qsr {

struct PayrollContext;

// Fills the year list of a monthly editor (AnosEditorMes) and selects the
// working year, or the current year.
void LlenaCbAno(QComboBox* cb, const PayrollContext& ctx, int32_t extra);

// The number of a cell typed or shown with the regional separators; empty
// for an empty (or blank) cell.
std::optional<double> NumeroCelda(const std::string& texto);

// The cell's number as the editor shows it: no thousands separators, the
// regional decimal comma, no trailing zeros.
std::string NumeroEdicion(const std::string& texto);

// The light yellow of a value fetched from outside.
inline constexpr uint32_t kColorObtenido = 0xC0FFFF;

}  // namespace qsr
