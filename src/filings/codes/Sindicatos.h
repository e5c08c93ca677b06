// The company's unions, numbered 1 to 10 (the number is the code the
// employee record and the payroll book use): the grid of the union window,
// the rules of its edits, the check before a save and the save itself, in
// one transaction.  Grid columns: 0 the number, 1 the RUT, 2 the name,
// 3 the stored key, 4 the row's state ("I" new, "U" changed, "D" deleted).
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

class GridModel;
struct PayrollContext;

inline constexpr int32_t kSindCols = 5;
inline constexpr int32_t kSindColClave = 3;
inline constexpr int32_t kSindColEstado = 4;
inline constexpr int32_t kSindFilas = 10;

// Sets up the grid (titles, widths, ten numbered rows) and shows each
// stored union in the row of its number.  A union whose number has no row is
// not shown.
void LoadSindicatos(const PayrollContext& ctx, GridModel& grid);

// Whether cell (row, col) opens the editor, and with which length; a
// refusal with a reason fills mensaje.
bool PuedeEditarSindicato(const GridModel& grid, int32_t row, int32_t col, int32_t& largo, std::string& mensaje);

struct EdicionSindicato {
    bool acepta = true;
    std::string texto;    // the text the cell keeps
    std::string mensaje;  // to show when refused
    char marca = 0;       // 'U' or 'D' to mark the row with, 0 none
};
EdicionSindicato EditaSindicato(const GridModel& grid, int32_t row, int32_t col, const std::string& typed);

struct ChequeoSindicatos {
    bool ok = true;
    std::string mensaje;
    int32_t fila = -1;
};
// A name without RUT, or a RUT number that another row repeats (with or
// without dots), stops the save.
ChequeoSindicatos ValidaSindicatos(const GridModel& grid);

struct ResultadoGrabaSind {
    bool ok = false;
    int32_t fila = -1;
    std::string mensaje;
};
// Writes every marked row in one transaction; a refused statement rolls
// everything back and names the union.
ResultadoGrabaSind GrabaSindicatos(const PayrollContext& ctx, const GridModel& grid);

}  // namespace qsr
