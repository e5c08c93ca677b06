// Lists filled from SQL: a list or combo box gets one item per row of a
// query, the first column as its text and the second as its item data (the
// row's identity); the date variant shows a date column in words.  Both
// append without clearing.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

class QWidget;

namespace qsr {

enum : uint8_t {
    kFillListDone = 0,
    kFillListLimit = 253,   // stopped: the list grew beyond the maximum
    kFillListNoQuery = 254, // the query did not open (already reported)
};

// selectedId: the item data to select; -1 selects the first item when
// nothing is selected; other negative values select nothing.  maxItems 0 or
// below: no limit.  format: a Format pattern for the text ("" none; else
// properCase gives the text in title case).
uint8_t FillList(QWidget* control, const DbRef& db, const std::string& sql, int32_t selectedId = -1,
                 bool properCase = false, int32_t maxItems = -1, const std::string& format = "");

// First column a date shown as FmtFechaTexto (or FmtMesAno with monthOnly),
// second the item data, an optional third shown as "  (remark)".
void FillListFecha(QWidget* control, const DbRef& db, const std::string& sql, int32_t selectedId,
                   bool monthOnly);

}  // namespace qsr
