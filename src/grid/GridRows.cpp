// Grid helpers on rows, selection, search and the clipboard text.
#include "grid/GridRows.h"

#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

struct SearchState {
    std::string text;
    double time = 0;
    int32_t row = 0;
};

SearchState& Search() {
    static SearchState state;
    return state;
}

// Now() is compared in days here, so one second is 1/86400 of a day.
constexpr double kOneSecond = 1.0 / 86400.0;

// The TopRow rule of GridGoRow and GridSelRange.
void ScrollTowards(GridModel& grid, int32_t row) {
    if (row < grid.TopRow()) {
        grid.SetTopRow(row);
        return;
    }
    // GridAddRow both counts the rows that fit the grid's height and may append blank rows to
    // reach that count.
    const int32_t n = GridAddRow(grid, 0);
    if (row >= grid.TopRow() + n - 3 * grid.FixedRows()) grid.SetTopRow(row);
    // The rule above counts every row of the grid as if it were on screen, so
    // a row in the middle of a long grid would stay out of sight.
    GridRowsVisible(grid, row);
}

}  // namespace

void GridRowDel(GridModel& grid, int32_t row, const std::string& state, int32_t keyCol,
                int32_t stateCol, bool hide) {
    // By default the key is in the second-to-last column and the state mark is in the last column.
    if (keyCol == -1) keyCol = grid.Cols() - 2;
    if (stateCol == -1) stateCol = grid.Cols() - 1;
    const bool hasKey = !grid.TextMatrix(row, keyCol).empty();
    if (!hasKey) {
        // A row without a key has never been stored, so a change keeps or sets the "I" mark.
        if (state == "I" || state == "U") {
            grid.SetTextMatrix(row, stateCol, "I");
        } else if (state == "D") {
            if (!hide) {
                grid.SetTextMatrix(row, stateCol, "");
            } else {
                // Appended first, so that the last data row can go too.
                grid.SetRows(grid.Rows() + 1);
                grid.RemoveItem(row);
            }
        }
        return;
    }
    // A keyed row already marked "I" keeps that mark on a change, so it is still inserted rather
    // than updated.
    if (state == "U") {
        if (grid.TextMatrix(row, stateCol) != "I") grid.SetTextMatrix(row, stateCol, "U");
    } else if (state == "D") {
        grid.SetTextMatrix(row, stateCol, "D");
        if (hide) {
            // A keyed row marked "D" has to stay in the grid until it is saved, so it is hidden
            // with height 0, and a blank row is added to keep the visible row count.
            grid.SetRowHeight(row, 0);
            grid.SetRows(grid.Rows() + 1);
        }
    }
}

int32_t GridDelSelRows(GridModel& grid, int32_t dataCol, int32_t keyCol, int32_t stateCol) {
    if (keyCol == -1) keyCol = grid.Cols() - 2;
    if (stateCol == -1) stateCol = grid.Cols() - 1;
    const int32_t first = std::min(grid.Row(), grid.RowSel());
    const int32_t last = std::max(grid.Row(), grid.RowSel());
    grid.SetRedraw(false);
    int32_t count = 0;
    int32_t removed = 0;
    for (int32_t original = first; original <= last; ++original) {
        // Keyless rows are removed outright and the rows below shift up. For example, with rows 3
        // to 5 selected and row 3 removed, the original row 4 is read at index 3.
        const int32_t r = original - removed;
        // Rows with an empty data column are not counted, and the returned count covers only the
        // rows marked or removed.
        if (grid.TextMatrix(r, dataCol).empty()) continue;
        // This must be read before GridRowDel, because once the row is removed the index points at
        // the next row.
        const bool willGo = grid.TextMatrix(r, keyCol).empty();
        GridRowDel(grid, r, "D", keyCol, stateCol, true);
        if (willGo) ++removed;
        grid.SetRows(grid.Rows() + 1);
        ++count;
    }
    grid.SetRedraw(true);
    return count;
}

void GridClear(GridModel& grid, bool allRows) {
    const int32_t fixed = grid.FixedRows();
    const int32_t rows = grid.Rows();
    // Shrinking and growing back replaces every cleared row with a new one, with empty texts,
    // default heights and no formats. SetRows(0) also drops the fixed count, which is why it is
    // restored afterwards.
    grid.SetRows(allRows ? 0 : fixed);
    grid.SetRows(rows);
    if (allRows) grid.SetFixedRows(fixed);
}

int32_t GridFindRow(GridModel& grid, int32_t keyCol, bool hiddenToo) {
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A hidden row (height 0) counts as free only when hiddenToo is set. If no row is free,
        // one is appended and its index is returned.
        if (grid.TextMatrix(r, keyCol).empty() && (hiddenToo || grid.RowHeight(r) > 0)) return r;
    }
    const int32_t r = grid.Rows();
    grid.SetRows(r + 1);
    return r;
}

int32_t GridAddRow(GridModel& grid, int32_t minExtra) {
    // At least one data row is ensured first, so the height read for g exists.
    if (grid.Rows() <= grid.FixedRows()) grid.SetRows(grid.FixedRows() + 1);
    int32_t g = grid.RowHeight(grid.FixedRows());
    int32_t count = 0;
    if (grid.Rows() > 1) {
        int32_t e = kTwipsPerPixel;
        // e adds up the rows, with one pixel per visible row plus one at the start, until it
        // passes the grid height. g becomes the first data row's height, or else the first visible
        // row's height.
        for (int32_t i = 0; i < grid.Rows(); ++i) {
            const int32_t h = grid.RowHeight(i);
            e += h;
            if (h != 0) {
                e += kTwipsPerPixel;
                if (g < 1) g = h;
            }
            if (e > grid.Height()) break;
        }
        // Every row hidden: count with the default height.
        if (g < 1) g = GridModel::kDefaultRowHeight;
        // fill is the number of rows of height g that still fit; it goes negative when the rows
        // already overflow. With 1000 twips left and g 255, fill is floor(1 + 3.9) = 4.
        const auto fill = static_cast<int32_t>(std::floor(1.0 + double(grid.Height() - e) / g));
        count = grid.Rows() + std::max(fill, minExtra);
    } else {
        // This branch is reached only for a one-row grid with no fixed rows. For a height of 3000
        // with a row height of 240 and minExtra 0, nearbyint(12.5) gives 12 in the default
        // rounding mode.
        g = grid.RowHeight(0) != 0 ? grid.RowHeight(0) : 240;
        count = static_cast<int32_t>(std::nearbyint(double(grid.Height()) / g + minExtra));
    }
    if (grid.Rows() < count) grid.SetRows(count + 1);
    return count;
}

void GridAddRows(GridModel& grid, int32_t row, int32_t count) {
    // Rows are added only when row is the last row or lies beyond it, and the caller's drawing
    // state is put back afterwards.
    if (row < grid.Rows() - 1) return;
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    grid.SetRows(grid.Rows() + count);
    grid.SetRedraw(redraw);
}

bool GridIsDataCell(const GridModel& grid, int32_t keyCol, int32_t row, int32_t col) {
    if (row < grid.FixedRows() || col < grid.FixedCols()) return false;
    // Entry goes top to bottom and left to right. A cell takes data only when the row above has
    // its key and, away from the first data column, its left neighbour is filled.
    if (row > 0 && grid.TextMatrix(row - 1, keyCol).empty()) return false;
    if (col == grid.FixedCols()) return true;
    return !grid.TextMatrix(row, col - 1).empty();
}

bool GridMaxCells(const GridModel& grid, bool showMessage) {
    // The product is taken in 64 bits so that large row and column counts cannot overflow before
    // the comparison.
    if (int64_t(grid.Rows()) * grid.Cols() <= kGridMaxCells) return false;
    if (showMessage)
        MsgLog("Esta consulta supera la cantidad máxima de celdas soportada por este objeto.\r\n"
               "Si es posible aplique un filtro y consulte nuevamente.",
               vbExclamation);
    return true;
}

void GridGoRow(GridModel& grid, int32_t row, bool scroll) {
    if (row >= grid.Rows()) row = grid.FixedRows();
    grid.SetRow(row);
    // SetRow and SetCol reset RowSel and ColSel, so the whole-row selection can only be set after
    // them.
    grid.SetCol(0);
    grid.SetRowSel(row);
    grid.SetColSel(grid.Cols() - 1);
    if (row >= grid.FixedRows() && scroll) ScrollTowards(grid, row);
}

void GridSelRange(GridModel& grid, int32_t row, int32_t col) {
    grid.SetRow(row);
    grid.SetRowSel(row);
    grid.SetCol(col);
    grid.SetColSel(col);
    if (row >= grid.FixedRows()) ScrollTowards(grid, row);
    // Columns are scrolled only leftward, to bring a column that sits left of LeftCol into view.
    if (col >= grid.FixedCols() && col < grid.LeftCol()) grid.SetLeftCol(col);
    if (grid.Visible()) grid.SetFocus();
}

void GridRowsVisible(GridModel& grid, int32_t row) {
    if (row < grid.TopRow()) {
        grid.SetTopRow(row);
        return;
    }
    const int32_t h = grid.RowHeight(row);
    // A row with height 0 gives n = 0, so any such row at or past TopRow - FixedRows scrolls to
    // the top. With a height of 3000 and 270 per row, n is 11; with TopRow 1 and 1 fixed row, row
    // 11 scrolls.
    const int32_t n = h != 0 ? grid.Height() / (h + kTwipsPerPixel) : 0;
    if (row >= grid.TopRow() + n - grid.FixedRows()) grid.SetTopRow(row);
}

int32_t GridSelCount(const GridModel& grid) {
    // Both orders of Row and RowSel give the same count: rows 7 and 4 give 4.
    return std::max(grid.Row(), grid.RowSel()) - std::min(grid.Row(), grid.RowSel()) + 1;
}

void GridKeySearch(GridModel& grid, int32_t keyAscii, int32_t col) {
    SearchState& s = Search();
    if (keyAscii == 27) {
        s = SearchState{};
        return;
    }
    // Keys typed less than a second apart extend the search text, and after a pause the search
    // starts over. A key that finds nothing stays in the text without updating the time.
    if (Now() - s.time > kOneSecond) s.text.clear();
    s.text += KeyCodeText(static_cast<int16_t>(keyAscii));
    if (GridFindText(grid, s.text, col, s.row)) {
        // After a match, the next search resumes below the matched row, so typing the same prefix
        // again finds the next row.
        s.row = grid.Row() + 1;
        s.time = Now();
    }
}

bool GridFindText(GridModel& grid, const std::string& text, int32_t col, int32_t startRow) {
    if (text.empty()) return false;
    if (startRow == -1) startRow = grid.Row();
    if (startRow < grid.FixedRows()) startRow = grid.FixedRows();
    const size_t n = Utf8Length(text);
    const std::string wanted = FoldEs(TrimBlanks(text));
    // Only the first n characters of each cell are compared, with n taken from the untrimmed typed
    // text, and both sides are folded.
    auto matches = [&](int32_t r) { return FoldEs(LeftLen(grid.TextMatrix(r, col), static_cast<int32_t>(n))) == wanted; };
    int32_t found = -1;
    for (int32_t r = startRow; r < grid.Rows() && found < 0; ++r)
        if (matches(r)) found = r;
    // When nothing matches below, the search wraps from the first data row up to startRow.
    if (found < 0 && startRow > grid.FixedRows()) {
        const int32_t last = std::min(startRow, grid.Rows() - 1);
        for (int32_t r = grid.FixedRows(); r <= last && found < 0; ++r)
            if (matches(r)) found = r;
    }
    if (found < 0) return false;
    // Setting TopRow first puts the match at the top before GridSelRange applies its own
    // scrolling.
    grid.SetTopRow(found);
    grid.SetRow(found);
    GridSelRange(grid, found, col);
    return true;
}

void GridSearchReset() { Search() = SearchState{}; }

const std::string& GridSearchText() { return Search().text; }

std::string GridText(GridModel& grid, const std::string& title, bool wholeGrid, int32_t keyCol,
                     bool byColumn, bool noQuotes) {
    // Each step goes on when an earlier one failed: at worst the title alone.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    int16_t pointer = 0;
    int32_t row = 0, col = 0, fixedRows = 0, fixedCols = 0;
    step([&] {
        pointer = grid.MousePointer();
        // Pointer 11 shows the hourglass while the text is built, and DoEvents lets it appear.
        grid.SetMousePointer(11);
        DoEvents();
    });
    step([&] {
        row = grid.Row();
        col = grid.Col();
        fixedRows = grid.FixedRows();
        fixedCols = grid.FixedCols();
        // The saved fixed counts are passed to the builders, and the restore steps below put them
        // back.
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
    });
    std::string head = TrimBlanks(title);
    if (!head.empty()) head += "\r\n";
    std::string body;
    step([&] {
        // A whole grid laid out by column yields only the title.
        if (wholeGrid && byColumn) return;
        if (wholeGrid && keyCol == -1) {
            // The whole grid is selected and read with Clip, which puts CR between rows, so it has
            // no trailing separators.
            grid.SetRow(0);
            grid.SetCol(0);
            grid.SetRowSel(grid.Rows() - 1);
            grid.SetColSel(grid.Cols() - 1);
            body = grid.Clip();
        } else if (byColumn) {
            body = GridTextByCol(grid, keyCol, fixedRows);
        } else {
            body = GridTextByRow(grid, keyCol, fixedRows);
        }
    });
    if (noQuotes) body.erase(std::remove(body.begin(), body.end(), '"'), body.end());
    step([&] { grid.SetFixedRows(fixedRows); });
    step([&] { grid.SetFixedCols(fixedCols); });
    // SetRow and SetCol also reset RowSel and ColSel, so the selection comes back as the single
    // saved cell.
    step([&] { grid.SetRow(row); });
    step([&] { grid.SetCol(col); });
    step([&] { grid.SetMousePointer(pointer); });
    return head + body;
}

std::string GridTextByRow(const GridModel& grid, int32_t keyCol, int32_t fixedRows) {
    std::string out;
    size_t keep = 0;
    for (int32_t i = 0; i < grid.Rows(); ++i) {
        // Hidden rows are skipped, and so are data rows with an empty key when keyCol is given;
        // heading rows are kept regardless of the key.
        if (grid.RowHeight(i) <= 0) continue;
        if (keyCol >= 0 && i >= fixedRows && grid.TextMatrix(i, keyCol).empty()) continue;
        bool any = false;
        for (int32_t j = 0; j < grid.Cols(); ++j) {
            if (grid.ColWidth(j) <= 0) continue;
            const std::string& cell = grid.TextMatrix(i, j);
            if (!cell.empty()) any = true;
            // A tab or line break inside a cell (a name typed with one) would
            // shift the columns or rows of the sheet it is pasted into.
            for (char ch : cell) out += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
            out += '\t';
        }
        out += "\r\n";
        // keep marks the end of the last row holding any text, so trailing rows with only empty
        // cells are cut. The texts "a" and "" give "a\t\r\n".
        if (any) keep = out.size();
    }
    out.resize(keep);
    return out;
}

std::string GridTextByCol(const GridModel& grid, int32_t keyRow, int32_t fixedRows) {
    std::string out;
    for (int32_t i = 0; i < grid.Cols(); ++i) {
        if (grid.ColWidth(i) <= 0) continue;
        // The grid is transposed, with one line per visible column ending in CR. A column is
        // dropped when its cell in keyRow is empty, unless it is one of the first fixedRows
        // columns.
        if (keyRow >= 0 && i >= fixedRows && grid.TextMatrix(keyRow, i).empty()) continue;
        for (int32_t j = 0; j < grid.Rows(); ++j) {
            if (grid.RowHeight(j) <= 0) continue;
            out += grid.TextMatrix(j, i);
            out += '\t';
        }
        out += '\r';
    }
    return out;
}

int32_t GridToClip(GridModel& grid, const std::string& title, bool wholeGrid, bool noQuotes) {
    // Both copies go through GridText with no key column: GridToClip lays the text out by row and
    // GridToClip2 by column.
    return ClipCopy(GridText(grid, title, wholeGrid, -1, false, noQuotes));
}

int32_t GridToClip2(GridModel& grid, const std::string& title, bool wholeGrid, bool noQuotes) {
    return ClipCopy(GridText(grid, title, wholeGrid, -1, true, noQuotes));
}

std::string GridRowText(const GridModel& grid, int32_t row) {
    std::string out;
    // The fixed columns and the first data column are included, joined by single spaces, with
    // hidden columns skipped: "12" and "abc" give "12 abc".
    for (int32_t c = 0; c <= grid.FixedCols() && c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        out += ' ';
        out += grid.TextMatrix(row, c);
    }
    return out.empty() ? out : out.substr(1);
}

std::string GridHeaderText(const GridModel& grid) {
    std::string head;
    // The heading texts of the current column, one per fixed row, are joined and trimmed, then
    // followed by the current cell's text.
    for (int32_t r = 0; r < grid.FixedRows(); ++r) head += " " + grid.TextMatrix(r, grid.Col());
    return TrimBlanks(head) + ": " + grid.Text();
}

}  // namespace qsr
