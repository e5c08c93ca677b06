// Lists filled from SQL.
#include "ui/ListFill.h"

#include "common/Fechas.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// The platform's Format applied to a field: numbers and day numbers by the
// pattern (date patterns are those with day, month-name or year parts),
// other texts as they are.
std::string FormatValue(const DbValue& v, const std::string& fmt) {
    // Values that are not numbers return their text unchanged, whatever the pattern.
    if (!v.IsNumber()) return v.Str();
    const std::string lower = LCase(fmt);
    // The pattern is tested lowercased: any 'd' or 'y', or "mmm", makes it a date. So "dd/mm/yyyy"
    // goes to FormatDate and "#,##0.00" to Format, while a bare "mm" counts as a number pattern.
    const bool date = lower.find('d') != std::string::npos || lower.find('y') != std::string::npos ||
                      lower.find("mmm") != std::string::npos;
    return date ? FormatDate(v.Dbl(), fmt) : Format(v.Dbl(), fmt);
}

}  // namespace

// Items are appended to whatever the control already holds. The result is kFillListNoQuery when
// the query does not open, kFillListLimit when maxItems stopped the loop, and kFillListDone
// otherwise.
uint8_t FillList(QWidget* control, const DbRef& db, const std::string& sql, int32_t selectedId, bool properCase,
                 int32_t maxItems, const std::string& format) {
    RecordsetPtr rs = OpenRs(db, sql, true, 4, "", 0, true);
    if (!rs) return kFillListNoQuery;
    ListCtl list(control);
    const int32_t columns = rs->FieldCount();
    uint8_t result = kFillListDone;
    int32_t found = -1;
    {
        // The closer shuts the recordset when this block ends, whether by Eof, by break or by an
        // exception.
        const RsCloser cierra(rs);
        while (!rs->Eof()) {
            // The limit is checked before each row against the whole count, existing items
            // included. With maxItems 3 on an empty list, four items are added and the fifth row
            // stops the fill; exactly four rows end by Eof with kFillListDone.
            if (maxItems > 0 && list.ListCount() > maxItems) {
                result = kFillListLimit;
                break;
            }
            const DbValue value = GetField(rs->Fields(0), true);
            std::string text = value.Str();
            // A non-empty format takes precedence over properCase.
            if (!format.empty())
                text = FormatValue(value, format);
            else if (properCase)
                text = ProperCase(text);
            const int32_t index = list.AddItem(text);
            // With a single column, items keep the data 0 that AddItem gives them, and selectedId
            // can never match. With several matches, found ends on the last one.
            if (columns >= 2) {
                const int32_t data = GetField(rs->Fields(1), true).Lng();
                list.SetItemData(index, data);
                if (selectedId >= 0 && data == selectedId) found = index;
            }
            rs->MoveNext();
        }
    }
    // A matching row is selected. Otherwise only selectedId -1 selects the first item, and only
    // when nothing is current yet; for example, selectedId 7 with no match leaves the selection
    // alone.
    if (selectedId < 0 || found < 0) {
        if (list.ListCount() >= 1 && list.ListIndex() < 0 && selectedId == -1) list.SetListIndex(0);
    } else {
        list.SetListIndex(found);
    }
    return result;
}

void FillListFecha(QWidget* control, const DbRef& db, const std::string& sql, int32_t selectedId, bool monthOnly) {
    RecordsetPtr rs = OpenRs(db, sql, true, 4, "", 0, true);
    if (!rs) return;
    ListCtl list(control);
    const int32_t columns = rs->FieldCount();
    {
        const RsCloser cierra(rs);
        while (!rs->Eof()) {
            const double date = GetField(rs->Fields(0), true).Dbl();
            std::string text = monthOnly ? FmtMesAno(date, 0) : FmtFechaTexto(date, 0);
            if (columns >= 3) text += "  (" + GetField(rs->Fields(2), true).Str() + ")";
            const int32_t index = list.AddItem(text);
            // Without a second column every item gets data 0.
            const int32_t data = columns >= 2 ? GetField(rs->Fields(1), true).Lng() : 0;
            list.SetItemData(index, data);
            // Each matching row is selected as it is added, so the last match wins.
            if (selectedId >= 0 && data == selectedId) list.SetListIndex(index);
            rs->MoveNext();
        }
    }
    // Unlike FillList, selectedId -1 selects the first item here even when another item is already
    // current.
    if (list.ListCount() >= 1 && selectedId == -1) list.SetListIndex(0);
}

}  // namespace qsr
