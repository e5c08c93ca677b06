// The list and combo wrapper with its item matrix.
#include "ui/ClsCombo.h"

#include <QWidget>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

const std::string kEmpty;

[[noreturn]] void OutOfRange() { throw QsrError(9, "Subíndice fuera del intervalo"); }

}  // namespace

// Builds an empty matrix of 11 rows by 10 columns; no control is bound yet, so no row is marked as
// taken.
ClsCombo::ClsCombo() { SetNumList(10); }

// Error 91 is the error the wrappers below raise whenever they reach the control before SetControl
// has bound one.
void ClsCombo::RequireControl() const {
    if (!control_) throw QsrError(91, "Objeto o variable no asignada");
}

// Only -1 is mapped, to the current item, and that may itself be -1 when nothing is current; any
// other index passes through unchanged.
int32_t ClsCombo::Resolve(int32_t index) const {
    return index == -1 ? ListIndex() : index;
}

// The control's own item data holds the matrix row of the item at this display index, so a sorted
// control still finds each item's columns.
int32_t ClsCombo::RowOf(int32_t index) const {
    RequireControl();
    return ListCtl(control_).ItemData(index);
}

// Columns are counted from 1 here (1 is the key, stored at element 0): Cell(r, 3) is List3,
// element 2. A row outside the matrix or a column outside 1..numList_ raises error 9.
std::string& ClsCombo::Cell(int32_t row, int32_t col) {
    if (row < 0 || row >= static_cast<int32_t>(matrix_.size()) || col < 1 || col > numList_) OutOfRange();
    return matrix_[static_cast<size_t>(row)][static_cast<size_t>(col - 1)];
}

const std::string& ClsCombo::Cell(int32_t row, int32_t col) const {
    if (row < 0 || row >= static_cast<int32_t>(matrix_.size()) || col < 1 || col > numList_) OutOfRange();
    return matrix_[static_cast<size_t>(row)][static_cast<size_t>(col - 1)];
}

// n is the item count before the add, i.e. the index an appended item would get, and it is tried
// as the row first. The matrix grows while it has fewer than n + 2 rows: with 11 rows, n = 10
// gives 10 < 11, so it grows to 21 rows.
int32_t ClsCombo::TakeRow(int32_t n) {
    if (static_cast<int32_t>(matrix_.size()) - 1 < n + 1) {
        matrix_.resize(static_cast<size_t>(n) + 11, std::vector<std::string>(static_cast<size_t>(numList_)));
        inUse_.resize(matrix_.size(), false);
    }
    int32_t row = n;
    // After removals in the middle, row n may still belong to an item.
    if (inUse_[static_cast<size_t>(row)]) {
        row = -1;
        for (size_t r = 0; r < inUse_.size(); ++r)
            if (!inUse_[r]) {
                row = static_cast<int32_t>(r);
                break;
            }
        if (row < 0) {
            row = static_cast<int32_t>(matrix_.size());
            matrix_.resize(matrix_.size() + 10, std::vector<std::string>(static_cast<size_t>(numList_)));
            inUse_.resize(matrix_.size(), false);
        }
    }
    inUse_[static_cast<size_t>(row)] = true;
    // A reused row may still hold the texts of the item that last had it (Clear does not empty
    // them).
    for (auto& cell : matrix_[static_cast<size_t>(row)]) cell.clear();
    return row;
}

int32_t ClsCombo::AddItem(const std::string& text, const std::string& key, const std::string& list2,
                          const std::string& list3, bool select) {
    if (!control_) {
        GetMsgSink().Beep(vbExclamation);
        return -1;
    }
    ListCtl l(control_);
    // The row is taken before the item goes in, because a sorting control may place the item at an
    // index other than the row.
    const int32_t row = TakeRow(l.ListCount());
    auto& cells = matrix_[static_cast<size_t>(row)];
    if (numList_ >= 1) cells[0] = key;
    if (numList_ >= 2) cells[1] = list2;
    if (numList_ >= 3) cells[2] = list3;
    const int32_t index = l.AddItem(text);
    l.SetItemData(index, row);
    if (select) l.SetListIndex(index);
    return l.NewIndex();
}

void ClsCombo::RemoveItem(int32_t index) {
    RequireControl();
    // The row must be read before the removal, since the item data goes with the item. An item
    // data outside the matrix leaves the matrix untouched.
    const int32_t row = RowOf(index);
    ListCtl(control_).RemoveItem(index);
    // The removed item's key must not be found or reused with it.
    if (row >= 0 && row < static_cast<int32_t>(matrix_.size())) {
        for (auto& cell : matrix_[static_cast<size_t>(row)]) cell.clear();
        inUse_[static_cast<size_t>(row)] = false;
    }
}

std::string ClsCombo::List(int32_t index) const {
    RequireControl();
    return ListCtl(control_).List(index);
}

void ClsCombo::SetList(int32_t index, const std::string& text) {
    RequireControl();
    ListCtl(control_).SetList(index, text);
}

std::string ClsCombo::ItemData(int32_t index) const {
    index = Resolve(index);
    // With no current item the key reads "-1", while List2, List3 and Matrix read "".
    if (index < 0) return "-1";
    return Cell(RowOf(index), 1);
}

void ClsCombo::SetItemData(int32_t index, const std::string& value) { Cell(RowOf(index), 1) = value; }

std::string ClsCombo::List2(int32_t index) const {
    index = Resolve(index);
    if (index < 0) return "";
    return Cell(RowOf(index), 2);
}

void ClsCombo::SetList2(int32_t index, const std::string& value) { Cell(RowOf(index), 2) = value; }

std::string ClsCombo::List3(int32_t index) const {
    index = Resolve(index);
    if (index < 0) return "";
    return Cell(RowOf(index), 3);
}

void ClsCombo::SetList3(int32_t index, const std::string& value) { Cell(RowOf(index), 3) = value; }

std::string ClsCombo::Matrix(int32_t col, int32_t index) const {
    index = Resolve(index);
    if (index < 0) return "";
    // Column 0 is not in the matrix: it is the control's display text.
    if (col == 0) return List(index);
    return Cell(RowOf(index), col);
}

void ClsCombo::SetMatrix(int32_t col, int32_t index, const std::string& value) {
    index = Resolve(index);
    if (index < 0) return;
    if (col == 0) {
        SetList(index, value);
        return;
    }
    Cell(RowOf(index), col) = value;
}

void ClsCombo::SetControl(QWidget* control) {
    // Only the two list kinds are taken. Binding one starts change tracking on it and then Clear
    // empties it, so items already in that control are dropped rather than adopted.
    const std::string type = VbTypeName(control);
    if (type != "listbox" && type != "combobox") {
        MsgLog("Tipo de objeto '" + type + "' no soportado.", vbExclamation);
        return;
    }
    control_ = control;
    TrackDataChanged(control);
    Clear();
}

void ClsCombo::Clear() {
    if (!control_) return;
    ListCtl(control_).Clear();
    // Every row becomes free, but its texts stay until TakeRow clears the row for a new item.
    std::fill(inUse_.begin(), inUse_.end(), false);
}

int32_t ClsCombo::ListCount() const {
    RequireControl();
    return ListCtl(control_).ListCount();
}

bool ClsCombo::DataChanged() const {
    RequireControl();
    return qsr::DataChanged(control_);
}

int32_t ClsCombo::SelCount() const {
    RequireControl();
    return ListCtl(control_).SelCount();
}

int32_t ClsCombo::NewIndex() const {
    RequireControl();
    return ListCtl(control_).NewIndex();
}

int32_t ClsCombo::ListIndex() const {
    RequireControl();
    return ListCtl(control_).ListIndex();
}

void ClsCombo::SetListIndex(int32_t index) {
    RequireControl();
    ListCtl(control_).SetListIndex(index);
}

std::string ClsCombo::Valor() const {
    const int32_t index = ListIndex();
    return index < 0 ? std::string() : List(index);
}

int32_t ClsCombo::FillCombo(const DbRef& db, const std::string& sql, const std::string& keyToSelect,
                            bool properCase, int32_t limit) {
    if (!control_) {
        GetMsgSink().Beep(vbExclamation);
        return -1;
    }
    RecordsetPtr rs = OpenRs(db, sql, true, 4, "", 0, true);
    if (!rs) return -2;
    // Field 0 is the text and fields 1..numList_ fill columns 1..numList_. With 10 columns and a
    // query of 15 fields, used is 11 and fields 11 to 14 are ignored; with a single field the
    // items get no key.
    const int32_t used = std::min(rs->FieldCount(), numList_ + 1);
    int32_t status = 0;
    int32_t remembered = -1;
    ListCtl l(control_);
    {
        // The recordset is closed when this block ends, before the selection below, also when a
        // read throws.
        const RsCloser cierra(rs);
        while (!rs->Eof()) {
            // The count includes items already in the control. With limit 5 the loop stops once 6
            // items are there, so a caller can tell from -3 that the query had more rows.
            if (limit > 0 && l.ListCount() > limit) {
                status = -3;
                break;
            }
            std::string text = GetField(rs->Fields(0), true).Str();
            if (properCase) text = ProperCase(text);
            const std::string key = used > 1 ? GetField(rs->Fields(1), true).Str() : std::string();
            const int32_t index = AddItem(text, key, "", "", false);
            const int32_t row = RowOf(index);
            for (int32_t f = 2; f < used; ++f) Cell(row, f) = GetField(rs->Fields(f), true).Str();
            // A later match overwrites an earlier one, so the last item with that key becomes
            // current.
            if (!keyToSelect.empty() && key == keyToSelect) remembered = l.NewIndex();
            rs->MoveNext();
        }
    }
    if (remembered >= 0) {
        l.SetListIndex(remembered);
    } else if (Val(keyToSelect) == -1 && l.ListCount() > 0 && l.ListIndex() < 0) {
        l.SetListIndex(0);
    }
    return status;
}

int32_t ClsCombo::SelItem(const std::string& key) {
    // When no key matches, the index -1 is passed on and the control is left with no current item.
    const int32_t index = FindItem(key, 1);
    SetListIndex(index);
    return index;
}

int32_t ClsCombo::FindItem(const std::string& text, int32_t col) const {
    // Both sides are trimmed and upper-cased, so " abc" matches "ABC"; col 0 compares the display
    // text.
    const std::string wanted = UCase(TrimBlanks(text));
    for (int32_t i = 0; i < ListCount(); ++i)
        if (UCase(TrimBlanks(Matrix(col, i))) == wanted) return i;
    return -1;
}

int32_t ClsCombo::FindText(const std::string& text) const {
    RequireControl();
    return CbFindText(control_, text);
}

void ClsCombo::SetNumList(int32_t columns) {
    // At least one column is kept: 0 or a negative count gives 1.
    numList_ = std::max<int32_t>(1, columns);
    matrix_.assign(11, std::vector<std::string>(static_cast<size_t>(numList_)));
    inUse_.assign(11, false);
    // Items still in the control keep their row numbers.
    if (control_) {
        ListCtl l(control_);
        // Items still in the control keep their item data, so the rows they name below 11 are
        // marked as taken and a new item will not share them.
        for (int32_t i = 0; i < l.ListCount(); ++i) {
            const int32_t row = l.ItemData(i);
            if (row >= 0 && row < static_cast<int32_t>(inUse_.size())) inUse_[static_cast<size_t>(row)] = true;
        }
    }
}

bool ClsCombo::Selected(int32_t index) const {
    index = Resolve(index);
    if (index < 0) return false;
    RequireControl();
    return ListCtl(control_).Selected(index);
}

void ClsCombo::SetSelected(int32_t index, bool on) {
    index = Resolve(index);
    if (index < 0) return;
    RequireControl();
    ListCtl(control_).SetSelected(index, on);
}

void ClsCombo::SetSel(const std::string& keys) {
    RequireControl();
    ListCtl l(control_);
    if (keys == "*") {
        // Item 0 is the item that stands for all. It is selected and made current, and the other
        // items keep whatever selection they had.
        l.SetSelected(0, true);
        l.SetListIndex(0);
        return;
    }
    if (keys.empty()) {
        // Item 0 is left as it was; only items from 1 are unselected.
        for (int32_t i = 1; i < l.ListCount(); ++i) l.SetSelected(i, false);
        l.SetListIndex(-1);
        return;
    }
    // The commas on both sides make only whole keys match: with keys "3,12" the text is ",3,12,",
    // so a key "1" looks for ",1," and is not found.
    const std::string list = "," + keys + ",";
    for (int32_t i = 1; i < l.ListCount(); ++i) {
        if (list.find("," + ItemData(i) + ",") != std::string::npos) {
            // Matches are added to the current selection, nothing is unselected, and the last
            // match becomes the current item.
            l.SetSelected(i, true);
            l.SetListIndex(i);
        }
    }
}

bool ClsCombo::Locked() const {
    RequireControl();
    return IsLocked(control_);
}

void ClsCombo::SetLocked(bool locked) {
    RequireControl();
    qsr::SetLocked(control_, locked);
}

bool ClsCombo::IsSelected(const std::string& message) const {
    // An item that is current but has an empty key counts as no choice, and the message is shown.
    if (ListIndex() >= 0 && !ItemData(-1).empty()) return true;
    MsgLog(message, vbExclamation);
    return false;
}

}  // namespace qsr
