// The columns of a grid laid out from one table: width, alignment and
// headings of each column, so that a window lists its columns once instead
// of looping over parallel arrays of widths, alignments and titles.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "grid/GridModel.h"

namespace qsr {

struct ColumnaGrilla {
    int32_t ancho = 0;             // twips; 0 hides the column
    int16_t alineacion = -1;       // the grid model's alignment; -1 leaves the column's as it is
    const char* titulo = nullptr;  // heading of title row 0; nullptr leaves the cell as it is
    const char* titulo2 = nullptr; // heading of title row 1 (when the grid has two); nullptr leaves it
};

// Lays out columns 0, 1, … of the grid as listed; every column beyond the
// list is hidden (width 0).  The grid keeps its column count.
void DisponeColumnas(GridModel& grid, std::span<const ColumnaGrilla> columnas);
inline void DisponeColumnas(GridModel& grid, std::initializer_list<ColumnaGrilla> columnas) {
    DisponeColumnas(grid, std::span<const ColumnaGrilla>(columnas.begin(), columnas.size()));
}

// Only the widths of columns 0, 1, … (every column beyond them hidden).
void AnchosColumnas(GridModel& grid, std::initializer_list<int32_t> anchos);

// Whether a cell text is a figure: an amount, hours, a percentage, a RUT or
// a date (digits with . , - + % $ / ( ) and blanks only, at least one digit).
bool EsCifra(const std::string& texto);

// Width in twips of a text in the grid's font, bold or not (the view's
// measure; one line).
using MideTexto = std::function<int32_t(const std::string& texto, bool negrita)>;

// How many times the width it was laid out with a column of texts may
// grow to show its longest text whole.
constexpr int32_t kVecesAnchoTexto = 2;

// Widens the visible columns whose data cells all hold figures to their
// widest figure, and every visible column to its heading (the fixed rows'
// texts, line by line), with the room the grid keeps beside a cell's text.
// In a grid that widens its texts (AnchaTextos), a column of texts (names,
// job titles) is widened to its longest text too, but to no more than kVecesAnchoTexto times the width
// it was laid out with (ColWidthDispuesto): a longer text stays cut.
// Texts are not touched (an empty cell stays empty), no column is narrowed,
// hidden rows and columns are left out.  The grids following this one
// (SigueA: a totals grid) are measured with it and take the same widths.
// True when a width changed.
bool AjustaAnchosATextos(GridModel& grid, const MideTexto& mide);

}  // namespace qsr
