// Filling a grid from a query.
#include "ui/GridFill.h"

#include <algorithm>

#include "db/DbSession.h"
#include "grid/GridRows.h"

namespace qsr {

bool GridFillSql(const std::string& sql, GridModel& grid, int32_t lastCol, std::vector<uint8_t>& fieldSizes) {
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, true, 4, "", 0, true);
    int32_t r = grid.FixedRows();
    grid.SetRedraw(false);
    // However the fill ends, the grid must stay usable: drawing on again.
    struct RedrawOn {
        GridModel& grid;
        ~RedrawOn() { grid.SetRedraw(true); }
    } redrawOn{grid};
    // All data rows are dropped; only the fixed rows remain.
    grid.SetRows(grid.FixedRows());
    if (!rs) {
        GridAddRow(grid, 0);
        return false;
    }
    {
        const RsCloser cierra(rs);
        // There is one size per field from 0 to lastCol. A negative lastCol gives an empty vector,
        // and neither loop reads any field.
        fieldSizes.assign(static_cast<size_t>(std::max(lastCol + 1, 0)), 0);
        for (int32_t i = 0; i <= lastCol; ++i)
            fieldSizes[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(RsCount(rs->Fields(i), 0), 255));
        while (!rs->Eof()) {
            // The grid grows by one row per record, so it ends with exactly FixedRows plus the
            // record count before padding.
            grid.SetRows(r + 1);
            for (int32_t i = 0; i <= lastCol; ++i) {
                const Field f = rs->Fields(i);
                if (!f.IsNull()) grid.SetTextMatrix(r, i, GetField(f, true).Str());
            }
            ++r;
            rs->MoveNext();
        }
    }
    // Padding happens after the recordset is closed at the end of the block above.
    GridAddRow(grid, 0);
    return true;
}

}  // namespace qsr
