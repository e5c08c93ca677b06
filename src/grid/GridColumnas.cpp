// Column layout from one table (see GridColumnas.h).
#include "grid/GridColumnas.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qsr {

void DisponeColumnas(GridModel& grid, std::span<const ColumnaGrilla> columnas) {
    // The loop runs over the grid's columns, not the table: table entries beyond grid.Cols() are
    // ignored.
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (static_cast<size_t>(c) >= columnas.size()) {
            grid.SetColWidth(c, 0);
            continue;
        }
        const ColumnaGrilla& col = columnas[static_cast<size_t>(c)];
        grid.SetColWidth(c, col.ancho);
        if (col.alineacion >= 0) grid.SetColAlignment(c, col.alineacion);
        // Row 0 takes a heading only when the grid has a row; titulo2 also needs two fixed rows
        // and two rows.
        if (col.titulo && grid.Rows() > 0) grid.SetTextMatrix(0, c, col.titulo);
        if (col.titulo2 && grid.FixedRows() > 1 && grid.Rows() > 1) grid.SetTextMatrix(1, c, col.titulo2);
    }
}

void AnchosColumnas(GridModel& grid, std::initializer_list<int32_t> anchos) {
    std::vector<ColumnaGrilla> columnas;
    columnas.reserve(anchos.size());
    // Each width becomes an entry with alignment -1 and no titles, so only widths change.
    for (int32_t a : anchos) columnas.push_back({a});
    DisponeColumnas(grid, columnas);
}

bool EsCifra(const std::string& texto) {
    // A text without any digit, such as "-" or "", is no figure; "$ 1.234,50" is one, "12a" is
    // not.
    bool digito = false;
    for (unsigned char ch : texto) {
        if (std::isdigit(ch)) {
            digito = true;
        } else if (std::string_view(".,-+%$/() ").find(static_cast<char>(ch)) == std::string_view::npos) {
            return false;
        }
    }
    return digito;
}

namespace {

// Room the grid keeps beside a cell's text: two pixels on each side, the
// grid line and a pixel to spare.
constexpr int32_t kHolguraTexto = 6 * kTwipsPerPixel;

// The widest line of a text.
int32_t AnchoLineas(const std::string& texto, bool negrita, const MideTexto& mide) {
    int32_t ancho = 0;
    std::string::size_type inicio = 0;
    for (;;) {
        const auto fin = texto.find('\n', inicio);
        std::string linea = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        // A "\r" before each "\n" is dropped so CRLF texts measure like LF ones; empty lines are
        // not measured, and an empty text gives 0.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (!linea.empty()) ancho = std::max(ancho, mide(linea, negrita));
        if (fin == std::string::npos) return ancho;
        inicio = fin + 1;
    }
}

}  // namespace

bool AjustaAnchosATextos(GridModel& grid, const MideTexto& mide) {
    const bool textos = grid.AnchaTextos();
    bool cambio = false;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        // Hidden columns (width 0 or less) are left as they are.
        if (grid.ColWidth(c) <= 0) continue;
        int32_t necesario = 0;
        // Only fixed rows that are not hidden give the heading's width.
        for (int32_t r = 0; r < grid.FixedRows() && r < grid.Rows(); ++r)
            if (grid.RowHeight(r) != 0)
                necesario = std::max(necesario, AnchoLineas(grid.TextMatrix(r, c), grid.CellFormat(r, c).bold, mide));
        if (necesario > 0) necesario += kHolguraTexto;
        // The data: the list's rows and every row of its totals.
        bool cifras = true, alguna = false;
        int32_t datos = 0;
        // cifras and alguna are shared across the grid and its followers: one text cell anywhere
        // makes the whole column a text column.
        auto mideDatos = [&](const GridModel& g, int32_t desde) {
            if (c >= g.Cols()) return;
            for (int32_t r = desde; r < g.Rows(); ++r) {
                if (g.RowHeight(r) == 0) continue;
                const std::string& t = g.TextMatrix(r, c);
                if (t.empty()) continue;
                alguna = true;
                if (!EsCifra(t)) {
                    cifras = false;
                    // Without AnchaTextos the first text ends the measuring, since a text column's
                    // data width is then discarded below.
                    if (!textos) return;
                }
                datos = std::max(datos, AnchoLineas(t, g.CellFormat(r, c).bold, mide));
            }
        };
        // The grid's data start after its fixed rows; each follower is measured from row 0, all of
        // its rows being data.
        mideDatos(grid, grid.FixedRows());
        for (const GridModel* s : grid.Seguidores()) {
            if (!cifras && !textos) break;
            mideDatos(*s, 0);
        }
        if (alguna && datos > 0) {
            datos += kHolguraTexto;
            // A figure shows whole however wide; a text only up to its cap.
            if (!cifras) datos = textos ? std::min(datos, kVecesAnchoTexto * grid.ColWidthDispuesto(c)) : 0;
            necesario = std::max(necesario, datos);
        }
        // A column is never narrowed.
        if (necesario <= grid.ColWidth(c)) continue;
        grid.EnsanchaCol(c, necesario);
        // Followers widen the same column only when they have it.
        for (GridModel* s : grid.Seguidores())
            if (c < s->Cols()) s->EnsanchaCol(c, necesario);
        cambio = true;
    }
    return cambio;
}

}  // namespace qsr
