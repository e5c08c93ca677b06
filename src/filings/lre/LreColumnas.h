// The column table of the electronic payroll book (LRE): the 147 items of
// the labour directorate's book in their order, each with its title and
// item code, and the grid that holds the book.  Grid column c is item c:
// row 0 holds the titles (braces mark what the file header leaves out),
// row 1 the item codes, and every row from row 2 one employee, each cell
// the final text of its field in the file.
//
// The code row is the key of the book: the row computation looks item codes
// up in it, and the file header takes its codes from it.  The switch
// "Códigos Malos" puts three other codes (2134, 3170 and 3190) in place of
// 2161, 3166 and 3167 in the table and in the code row, never in the data:
// lines coded with the replaced codes then find no column.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

class GridModel;

inline constexpr int32_t kLreNumCols = 147;
// The first data row of the book grid.
inline constexpr int32_t kLreFilaDatos = 2;

struct LreCol {
    std::string titulo;   // as shown in the grid, braces included
    int32_t codigo = 0;   // the directorate's item code
};
using LreColumnas = std::array<LreCol, kLreNumCols>;

// Fills the table with the titles and codes of the book (switch off).
void FillLreCols(LreColumnas& cols);

// One of the three codes the switch "Códigos Malos" replaces.
struct LreCodigoMalo {
    int32_t col;
    int32_t normal;  // the code while the switch is off
    int32_t malo;    // the code while it is on
};
inline constexpr std::array<LreCodigoMalo, 3> kLreCodigosMalos = {{
    {64, 2161, 2134},
    {104, 3166, 3170},
    {105, 3167, 3190},
}};

// Sets the three codes of the switch in the table.
void SetLreCodigosMalos(LreColumnas& cols, bool on);

// The title as the file header shows it: cut before a " {" that is not at
// the start, every "/" as "-", and each pair of blanks as one blank in one
// left-to-right pass.  Nothing is trimmed.
std::string CleanLreTitle(const std::string& titulo);

// Lays out the book grid: 147 columns (column 0, the RUT, fixed), the title
// and code rows as its two fixed rows, and no data row.
void InitLreGrid(GridModel& grid, const LreColumnas& cols);
// Writes the three codes of the switch into the grid's code row; the data
// rows stay as they are.
void SetLreCodigosMalosGrid(GridModel& grid, const LreColumnas& cols);

// The item codes of the grid's code row (each cell read as a number).
using CodigosLre = std::array<int32_t, kLreNumCols>;
CodigosLre LeeCodigosLre(const GridModel& grid);

// The first column from desde to the last one whose code is codigo; 0 when
// none is.
int32_t FindLreCol(const CodigosLre& codigos, int32_t codigo, int32_t desde);
int32_t FindLreCol(const GridModel& grid, int32_t codigo, int32_t desde);

}  // namespace qsr
