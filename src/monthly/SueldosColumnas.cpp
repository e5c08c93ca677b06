// The salary-detail grid's columns (see SueldosColumnas.h).
#include "monthly/SueldosColumnas.h"

#include "common/Numbers.h"
#include "common/Texto.h"
#include "grid/GridFormat.h"

namespace qsr {

namespace {

// One-letter aliases keep each table entry on one line; G is the grid's general alignment.
constexpr int16_t L = kAlignLeftCenter;
constexpr int16_t R = kAlignRightCenter;
constexpr int16_t C = kAlignCenterCenter;
constexpr int16_t G = kAlignGeneral;

}  // namespace

// The table is built on the first call and shared afterwards. Entry c describes column c in
// ColSueldo order, so a new column needs an entry at the same position. The last seventeen entries
// cover the hidden columns 37 to 53.
const std::array<DefColSueldo, kSuCols>& ColumnasSueldo() {
    static const std::array<DefColSueldo, kSuCols> cols = {{
        {"", "Empleado", 3000, L},
        {"", "RUT", 1050, G},
        {"Centro", "Costo", 900, L},
        {"", "Sucursal", 900, L},
        {"Tipo", "Sueldo", 800, G},
        {"Sueldo Base", "o Diario", 1060, R},
        {"Imponible", "Seg. Cesan.", 1060, R},
        {"Imponible", "SIS", 1060, R},
        {"1% Adic.", "AFP", 800, C},
        {"Asignación", "Familiar", 1060, R},
        {"Tramo Asig.", "Familiar", 900, L},
        {"Asignación", "Colación", 1060, R},
        {"Asignación", "Moviliz.", 900, R},
        {"", "Gratificación", 1000, R},
        {"Bono", "", 1060, R},
        {"", "Comisión", 1000, R},
        {"Mayor", "Retención", -1, R},
        {"Días", "Mensuales", 860, R},
        {"Horas", "Seman.", 700, R},
        {"Días", "Seman.", 700, R},
        {"Horas", "Ext. 50%", 800, R},
        {"Horas", "Ext. 100%", 800, R},
        {"Cant. Otras", "Horas Ext.", 700, R},
        {"Valor Otras", "Horas Ext.", 900, R},
        {"Días no", "Trabajados", 900, R},
        {"Minutos", "Atrasos", 800, R},
        {"Días Lic.", "x Empresa", -1, R},
        {"Zona", "Extrema", 800, L},
        {"Cargas", "Famil.", 600, R},
        {"Cargas", "Matern.", 600, R},
        {"Cargas", "Invál.", 600, R},
        {"Seguro", "Covid-19", 800, C},
        {"AFP con", "FCS", 800, C},
        {"Rebaja", "Base Impto.", -1, R},
        {"Trabaj.", "Pesado", 700, R},
        {"LRE Bono", "", 2000, L},
        {"Retenc.", "3%", 700, C},
        // hidden
        {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R},
        {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R},
        {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R}, {"", "", 0, R},
    }};
    return cols;
}

// The column count is set first. At least one data row is ensured below the two title rows before
// they become fixed, so fixed rows stay fewer than rows. No column is fixed.
void SetupGridSueldos(GridModel& g) {
    g.SetCols(kSuCols);
    if (g.Rows() < kSuFilasTitulo + 1) g.SetRows(kSuFilasTitulo + 1);
    g.SetFixedRows(kSuFilasTitulo);
    g.SetFixedCols(0);
    GridAlign(g, false);
    const auto& cols = ColumnasSueldo();
    // Every column, hidden or not, takes its width, alignment and both title lines from the table.
    // ColumnasAsigFam and the load later override the family-allowance and bonus titles.
    for (int32_t c = 0; c < kSuCols; ++c) {
        const DefColSueldo& d = cols[static_cast<size_t>(c)];
        g.SetColWidth(c, d.ancho);
        g.SetColAlignment(c, d.alineacion);
        g.SetTextMatrix(0, c, d.titulo0);
        g.SetTextMatrix(1, c, d.titulo1);
    }
}

double SuNum(const GridModel& g, int32_t row, int32_t col) { return ValDbl(g.TextMatrix(row, col)); }

double SuVal(const GridModel& g, int32_t row, int32_t col) { return Val(g.TextMatrix(row, col)); }

int32_t SuId(const GridModel& g, int32_t row, int32_t col) { return CLngVb(Val(g.TextMatrix(row, col))); }

// A name of blanks only counts as empty.
bool SuFilaConNombre(const GridModel& g, int32_t row) { return !TrimBlanks(g.TextMatrix(row, kSuEmpleado)).empty(); }

}  // namespace qsr
