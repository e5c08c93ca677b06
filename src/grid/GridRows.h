// Grid helpers on rows: the row-state letters of editor grids, padding with
// empty rows, selection and scrolling, type-ahead search, and the grid's
// contents as tab-separated text for the clipboard.
//
// Row-state convention of editor grids: the key column (by default Cols - 2)
// holds the stored row's key, empty for a row not yet stored; the state
// column (by default Cols - 1) holds "I" new, "U" loaded and changed, "D"
// loaded and deleted.  A deleted loaded row stays in the grid with height 0
// until the window saves; a deleted new row is removed.
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridModel.h"

namespace qsr {

// Most cells a window may put into one grid.
inline constexpr int64_t kGridMaxCells = 300000;

// Sets the row-state letter of one row ("I", "U" or "D"); key and state
// column -1 are the defaults.  "D" with hide removes a new row, or hides a
// loaded one, and appends one empty row so that the row count stays.
void GridRowDel(GridModel& grid, int32_t row, const std::string& state, int32_t keyCol = -1,
                int32_t stateCol = -1, bool hide = true);
// Marks the selected rows that hold data in dataCol as deleted; returns how
// many.  Each such row also gets one further empty row appended.
int32_t GridDelSelRows(GridModel& grid, int32_t dataCol, int32_t keyCol = -1, int32_t stateCol = -1);
// Empties every data row (allRows: every row, fixed ones too), keeping the
// row count; hidden rows reappear.
void GridClear(GridModel& grid, bool allRows);
// The first data row whose key cell is empty (and that is visible, unless
// hiddenToo); appends one when there is none.
int32_t GridFindRow(GridModel& grid, int32_t keyCol, bool hiddenToo);
// Pads the grid with empty rows so that they fill its height, with at least
// minExtra more; returns the row count it aimed at.
int32_t GridAddRow(GridModel& grid, int32_t minExtra);
// Appends count rows when row is the last row or beyond.
void GridAddRows(GridModel& grid, int32_t row, int32_t count);
// Whether the user may type into a cell of a grid filled top to bottom and
// left to right.
bool GridIsDataCell(const GridModel& grid, int32_t keyCol, int32_t row, int32_t col);
// True when the grid holds more than kGridMaxCells cells; with showMessage
// the user is told.
bool GridMaxCells(const GridModel& grid, bool showMessage);

// Selects a whole row, scrolling it into view when asked.
void GridGoRow(GridModel& grid, int32_t row, bool scroll);
// Selects one cell, scrolls towards it and gives the grid the focus.
void GridSelRange(GridModel& grid, int32_t row, int32_t col);
// Scrolls so that the row is visible.
void GridRowsVisible(GridModel& grid, int32_t row);
// Number of rows of the selection.
int32_t GridSelCount(const GridModel& grid);

// Type-ahead over one column from a grid's key-press handler: Esc (27)
// resets the search; other keys add their character to the search text
// (which restarts after more than a second since the last hit).
void GridKeySearch(GridModel& grid, int32_t keyAscii, int32_t col);
// Finds and selects the next row, from startRow (-1: the current row) and
// round from the top, whose cell starts with the text, regardless of case
// and accents.  A trailing blank counts: "ana " does not find "Ana María".
bool GridFindText(GridModel& grid, const std::string& text, int32_t col, int32_t startRow);
// The type-ahead state, one for every grid of the program.
void GridSearchReset();
const std::string& GridSearchText();

// The grid as text: the trimmed title and CRLF first (none for a blank
// title), then the whole grid (every cell, TAB between cells, CR between
// rows), or column by column, or row by row (see below); noQuotes drops
// every double quote.
std::string GridText(GridModel& grid, const std::string& title, bool wholeGrid, int32_t keyCol,
                     bool byColumn, bool noQuotes);
// Visible rows and columns, each cell followed by TAB, each row by CRLF;
// with keyCol >= 0 data rows with an empty key cell are left out; trailing
// rows without text are dropped; tabs and line breaks inside a cell become
// blanks.
std::string GridTextByRow(const GridModel& grid, int32_t keyCol, int32_t fixedRows);
// One line (ended by CR) per visible column, each visible cell followed by TAB.
std::string GridTextByCol(const GridModel& grid, int32_t keyRow, int32_t fixedRows);
// GridText(grid, title, wholeGrid, -1, false, noQuotes) on the clipboard:
// 0, or the error number after the message "Error al copiar al portapapeles.".
int32_t GridToClip(GridModel& grid, const std::string& title, bool wholeGrid, bool noQuotes);
// The same, column by column (each column of the grid one line).
int32_t GridToClip2(GridModel& grid, const std::string& title, bool wholeGrid, bool noQuotes);
// The row's identifying texts: the fixed columns and the first one after them.
std::string GridRowText(const GridModel& grid, int32_t row);
// The current column's headings, ": " and the current cell's text.
std::string GridHeaderText(const GridModel& grid);

}  // namespace qsr
