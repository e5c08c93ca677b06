// Common steps of the monthly editors with one row per item (see
// EditorFilasMes.h).
#include "ui/params/EditorFilasMes.h"

#include <QComboBox>
#include <exception>

#include "app/Cambios.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "params/MesParametros.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"
#include "payroll/SqlLiq.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"

namespace qsr {

// Shared steps for the monthly editors that keep one row per item, each working only on the
// FEd3Grid and callbacks it is given and keeping no state of its own. CargaFilasMes fills the grid
// through the caller's pon callback. The edit helpers guard number cells, the last row and
// duplicates in a list column. AceptaCopiaMesAnterior decides whether a copy from the previous
// month may go ahead, and GrabaFilasMes turns a row check and a save callback into a selected
// cell, a warning or a change notice. Pending row marks live in the grid's state column, which
// EstadoFila reads.
void CargaFilasMes(FEd3Grid& grid, size_t n, bool copia, int32_t colId, int32_t colEstado,
                   const std::function<int32_t(size_t i, int32_t r)>& pon) {
    // Drawing stays off while rows are appended one at a time, and comes back only after the three
    // trailing empty rows are added, so the grid repaints once.
    grid.SetRedraw(false);
    // Shrinking to the fixed rows drops earlier data; each pass then appends row r = Rows() before
    // calling pon, so with one fixed row item 0 lands in row 1.
    grid.SetRows(grid.FixedRows());
    for (size_t i = 0; i < n; ++i) {
        const int32_t r = grid.Rows();
        grid.SetRows(r + 1);
        const int32_t id = pon(i, r);
        // A copied row has no stored id in this month, so it is marked 'I' and pon's id is not
        // written to colId.
        if (copia) {
            grid.SetTextMatrix(r, colEstado, "I");
        } else {
            grid.SetTextMatrix(r, colId, std::to_string(id));
        }
    }
    GridAddRow(grid, 3);
    grid.SetRedraw(true);
}

char EstadoFila(const FEd3Grid& grid, int32_t row, int32_t colEstado) {
    const std::string& e = grid.TextMatrix(row, colEstado);
    // An empty state cell yields 0; otherwise only its first character counts.
    return e.empty() ? 0 : e[0];
}

bool PreparaCeldaNumero(FEd3Grid& grid, int32_t row, int32_t col, int32_t& kind) {
    if (grid.TextMatrix(row, col - 1).empty()) {
        Informa({TipoAviso::Advertencia, "Debe ingresar ordenadamente por columna los datos"});
        return false;
    }
    // NumeroEdicion turns the shown text into its editing form before the editor opens; an empty
    // cell stays empty.
    if (!grid.TextMatrix(row, col).empty()) grid.SetTextMatrix(row, col, NumeroEdicion(grid.TextMatrix(row, col)));
    kind = kEditText;
    return true;
}

void ExtiendeUltimaFila(FEd3Grid& grid, int32_t row) {
    // Only an edit in the final row grows the grid; one row is appended after it and the view
    // scrolls so the edited row stays visible.
    if (row != grid.Rows() - 1) return;
    GridAddRows(grid, row, 1);
    grid.SetTopRow(row);
}

bool RepetidoEnColumna(FEd3Grid& grid, int32_t row, int32_t col, const std::string& texto, const char* aviso,
                       int16_t& cancel) {
    // Every data row except the edited one is scanned, so the row's own old value never counts as
    // a duplicate; the first match warns, sets cancel to 2 and stops.
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != row && grid.TextMatrix(r, col) == texto) {
            Informa({TipoAviso::Advertencia, aviso});
            cancel = 2;
            return true;
        }
    }
    return false;
}

bool AceptaCopiaMesAnterior(FEd3Grid& grid, int32_t col, const char* tabla, int32_t anterior, bool& reemplaza) {
    reemplaza = false;
    // The table name and the month are built into the count query; a count of zero refuses the
    // copy before the grid is touched.
    if (LeeNumero("SELECT Count(*) as n FROM " + std::string(tabla) + " WHERE AnoMes=" + std::to_string(anterior),
                  "n") == 0) {
        Informa({TipoAviso::Advertencia, "No existen datos en el mes anterior para copiar"});
        return false;
    }
    // Only a first data row with col filled counts as data on screen; otherwise the copy goes
    // ahead without asking and reemplaza stays false.
    if (grid.Rows() > grid.FixedRows() && !grid.TextMatrix(grid.FixedRows(), col).empty()) {
        if (!Confirma("¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?",
                      true))
            return false;
        reemplaza = true;
    }
    return true;
}

bool GrabaFilasMes(FEd3Grid& grid, const FallaFila& falla, const std::function<GrabacionTabla()>& graba,
                   const char* error, const CargaGuardados& carga) {
    // falla.fila is an index among data rows, so FixedRows() is added to reach the grid row; graba
    // is never called in this case.
    if (!falla.Ok()) {
        GridSelRange(grid, grid.FixedRows() + falla.fila, falla.columna);
        return false;
    }
    try {
        const GrabacionTabla g = graba();
        if (!g.ok) {
            // With an empty error text no box is shown here; either way false is returned and no
            // change is announced.
            if (!g.error.empty()) Informa({TipoAviso::Advertencia, MensajeFallaGrabacion(error, g.error)});
            return false;
        }
    } catch (const FilaCambiada& e) {
        InformaFilaCambiada(error, e, carga);
        return false;
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError(error);
        return false;
    }
    // Reached only after graba reported ok, so the tables-changed notice never follows a failure.
    AnunciaCambio(Cambio::TablasLegales);
    return true;
}

void CopiaGridMes(FEd3Grid& grid, int32_t code, int32_t shift, const std::string& caption, QComboBox* cb_Mes,
                  QComboBox* cb_Ano) {
    // Any key other than the copy key is ignored; the clipboard header is the caption, a line
    // break, then the month and year texts.
    if (!IsCopyKey(code, shift)) return;
    GridToClip(grid, caption + "\r\n" + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()), false, false);
}

}  // namespace qsr
