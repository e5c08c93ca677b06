// Column layout from one table (see GridColumnas.h).
#include "grid/GridColumnas.h"

namespace qsr {

void DisponeColumnas(GridModel& grid, std::span<const ColumnaGrilla> columnas) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (static_cast<size_t>(c) >= columnas.size()) {
            grid.SetColWidth(c, 0);
            continue;
        }
        const ColumnaGrilla& col = columnas[static_cast<size_t>(c)];
        grid.SetColWidth(c, col.ancho);
        if (col.alineacion >= 0) grid.SetColAlignment(c, col.alineacion);
        if (col.titulo && grid.Rows() > 0) grid.SetTextMatrix(0, c, col.titulo);
        if (col.titulo2 && grid.FixedRows() > 1 && grid.Rows() > 1) grid.SetTextMatrix(1, c, col.titulo2);
    }
}

void AnchosColumnas(GridModel& grid, std::initializer_list<int32_t> anchos) {
    std::vector<ColumnaGrilla> columnas;
    columnas.reserve(anchos.size());
    for (int32_t a : anchos) columnas.push_back({a});
    DisponeColumnas(grid, columnas);
}

}  // namespace qsr
