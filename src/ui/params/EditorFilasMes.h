// The common steps of the monthly editors with one row per item (an AFP, a
// zone): a grid filled from the top, a list column that takes each item
// once, number cells typed left to right, a copy from the month before and
// a save that selects the first refused cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "payroll/FilasCargadas.h"

class QComboBox;

namespace qsr {

class FEd3Grid;
struct FallaFila;

// Reloads the grid with n items, drawing held: pon fills the new row r
// with item i and gives the item's stored id, which the row keeps, or, for
// a copy from the month before, the row is marked new ("I").  Three empty
// rows follow.
void CargaFilasMes(FEd3Grid& grid, size_t n, bool copia, int32_t colId, int32_t colEstado,
                   const std::function<int32_t(size_t i, int32_t r)>& pon);

// The row's pending mark ('I' new, 'U' changed, 'D' deleted), 0 for none.
char EstadoFila(const FEd3Grid& grid, int32_t row, int32_t colEstado);

// Before a number cell is typed: the cell to its left must be filled first
// (warned and false otherwise); a filled cell is shown as the clerk types
// it and the edit is a text edit.
bool PreparaCeldaNumero(FEd3Grid& grid, int32_t row, int32_t col, int32_t& kind);

// Typing in the last row adds an empty one below and keeps the row in view.
void ExtiendeUltimaFila(FEd3Grid& grid, int32_t row);

// True, after the warning aviso and with the edit cancelled, when another
// row already holds texto in col.
bool RepetidoEnColumna(FEd3Grid& grid, int32_t row, int32_t col, const std::string& texto, const char* aviso,
                       int16_t& cancel);

// Whether the month before (anterior) may be copied over the grid: the
// table (a fixed name) must have rows in that month, and a grid that shows
// rows (col of the first row filled) asks first.  reemplaza tells that the
// month's stored rows go.
bool AceptaCopiaMesAnterior(FEd3Grid& grid, int32_t col, const char* tabla, int32_t anterior, bool& reemplaza);

// Saves the rows: a refused row selects its cell; a failed save shows error
// with its cause in one box, and a save refused because another user
// changed a row since the window loaded it shows error with that refusal
// and offers to load the stored month again (carga, the window's own
// "Buscar").  On success the legal tables are announced as changed.
bool GrabaFilasMes(FEd3Grid& grid, const FallaFila& falla, const std::function<GrabacionTabla()>& graba,
                   const char* error, const CargaGuardados& carga);

// The copy key on the grid: the grid with the caption and the month shown
// on top.
void CopiaGridMes(FEd3Grid& grid, int32_t code, int32_t shift, const std::string& caption, QComboBox* cb_Mes,
                  QComboBox* cb_Ano);

}  // namespace qsr
