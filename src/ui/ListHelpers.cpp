// List and combo boxes driven the same way, and the Cb helpers on them.
#include "ui/ListHelpers.h"

#include <algorithm>

#include <QComboBox>
#include <QListWidget>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "payroll/AyudasVentanas.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

// The name of a dynamic property on the widget itself, so every ListCtl built over the same widget
// sees the same NewIndex.
const char* const kNewIndex = "NewIndex";

}  // namespace

// qobject_cast gives null for any other type, so at most one of the two pointers is set. Both null
// makes the ListCtl invalid.
ListCtl::ListCtl(QWidget* control)
    : combo_(qobject_cast<QComboBox*>(control)), list_(qobject_cast<QListWidget*>(control)) {}

QWidget* ListCtl::Widget() const {
    if (combo_) return combo_;
    return list_;
}

// Throws 91 on an invalid control, and kErrListIndex for an index outside 0 to count - 1.
void ListCtl::Check(int32_t index) const {
    if (!Valid()) throw QsrError(91, "Objeto o variable no asignada");
    if (index < 0 || index >= ListCount()) throw QsrError(kErrListIndex, "Índice de lista fuera de intervalo");
}

// New items get item data 0, so ItemData on a fresh item returns 0 until SetItemData changes it.
int32_t ListCtl::AddItem(const std::string& text) {
    if (!Valid()) throw QsrError(91, "Objeto o variable no asignada");
    int32_t index;
    if (combo_) {
        combo_->addItem(QStr(text), 0);
        index = combo_->count() - 1;
    } else {
        auto* item = new QListWidgetItem(QStr(text));
        item->setData(Qt::UserRole, 0);
        list_->addItem(item);
        index = list_->count() - 1;
    }
    Widget()->setProperty(kNewIndex, index);
    return index;
}

// takeItem detaches the item from the list, so delete is what frees it. NewIndex is not adjusted
// after a removal.
void ListCtl::RemoveItem(int32_t index) {
    Check(index);
    if (combo_)
        combo_->removeItem(index);
    else
        delete list_->takeItem(index);
}

// Unlike the other members, Clear does not throw on an invalid control. It also resets NewIndex to
// -1.
void ListCtl::Clear() {
    if (combo_) combo_->clear();
    if (list_) list_->clear();
    if (Valid()) Widget()->setProperty(kNewIndex, -1);
}

// An invalid control counts 0 items, so the Cb loops over it run no times and return -1.
int32_t ListCtl::ListCount() const {
    if (combo_) return combo_->count();
    if (list_) return list_->count();
    return 0;
}

// Gives -1 before any AddItem, after Clear, and on an invalid control.
int32_t ListCtl::NewIndex() const {
    const QVariant v = Valid() ? Widget()->property(kNewIndex) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

std::string ListCtl::List(int32_t index) const {
    Check(index);
    return Utf8(combo_ ? combo_->itemText(index) : list_->item(index)->text());
}

void ListCtl::SetList(int32_t index, const std::string& text) {
    Check(index);
    if (combo_)
        combo_->setItemText(index, QStr(text));
    else
        list_->item(index)->setText(QStr(text));
}

int32_t ListCtl::ItemData(int32_t index) const {
    Check(index);
    return (combo_ ? combo_->itemData(index) : list_->item(index)->data(Qt::UserRole)).toInt();
}

void ListCtl::SetItemData(int32_t index, int32_t value) {
    Check(index);
    if (combo_)
        combo_->setItemData(index, value);
    else
        list_->item(index)->setData(Qt::UserRole, value);
}

int32_t ListCtl::ListIndex() const {
    if (combo_) return combo_->currentIndex();
    if (list_) return list_->currentRow();
    return -1;
}

void ListCtl::SetListIndex(int32_t index) {
    if (!Valid()) throw QsrError(91, "Objeto o variable no asignada");
    // -1 is accepted and means no current item. With three items, any index from -1 to 2 works,
    // and 3 throws.
    if (index < -1 || index >= ListCount()) throw QsrError(kErrListIndex, "Índice de lista fuera de intervalo");
    if (combo_) {
        combo_->setCurrentIndex(index);
        return;
    }
    // NoUpdate moves only the focused row and leaves the selection flags untouched.
    if (list_->selectionMode() == QAbstractItemView::MultiSelection ||
        list_->selectionMode() == QAbstractItemView::ExtendedSelection) {
        // In a multi-select list the current item is only the focused one.
        list_->selectionModel()->setCurrentIndex(index < 0 ? QModelIndex() : list_->model()->index(index, 0),
                                                 QItemSelectionModel::NoUpdate);
    } else {
        // In single-selection modes setCurrentRow also selects the row. For -1, clearSelection
        // drops whatever stays selected.
        list_->setCurrentRow(index);
        if (index < 0) list_->clearSelection();
    }
}

bool ListCtl::Selected(int32_t index) const {
    Check(index);
    if (combo_) return combo_->currentIndex() == index;
    return list_->item(index)->isSelected();
}

void ListCtl::SetSelected(int32_t index, bool on) {
    Check(index);
    if (combo_) {
        if (on) combo_->setCurrentIndex(index);
        else if (combo_->currentIndex() == index) combo_->setCurrentIndex(-1);
        return;
    }
    list_->item(index)->setSelected(on);
}

int32_t ListCtl::SelCount() const {
    if (combo_) return combo_->currentIndex() >= 0 ? 1 : 0;
    if (list_) return static_cast<int32_t>(list_->selectedItems().size());
    return 0;
}

void ListCtl::SetTopIndex(int32_t index) {
    // On a combo box this returns before Check, so the index is not validated there.
    if (!list_) return;
    Check(index);
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

int32_t CbFindData(QWidget* control, int32_t data) {
    ListCtl l(control);
    for (int32_t i = 0; i < l.ListCount(); ++i)
        if (l.ItemData(i) == data) return i;
    return -1;
}

// An index of -1 from CbFindData clears the current item. For index 0 there is nothing above it,
// so no scrolling is done.
int32_t CbSelData(QWidget* control, int32_t data) {
    ListCtl l(control);
    const int32_t index = CbFindData(control, data);
    l.SetListIndex(index);
    if (l.IsListBox() && index > 0) l.SetTopIndex(index - 1);
    return index;
}

int32_t CbSelId(QWidget* control, int32_t data) { return CbSelData(control, data); }

// Both sides go through UCase, and the whole text must match, not a prefix.
int32_t CbFindText(QWidget* control, const std::string& text) {
    ListCtl l(control);
    const std::string wanted = UCase(text);
    for (int32_t i = 0; i < l.ListCount(); ++i)
        if (UCase(l.List(i)) == wanted) return i;
    return -1;
}

// A text that is not found clears the current item.
int32_t CbSelText(QWidget* control, const std::string& text) {
    const int32_t index = CbFindText(control, text);
    ListCtl(control).SetListIndex(index);
    return index;
}

int32_t CbAddItem(QWidget* control, const std::string& text, int32_t data, bool select) {
    ListCtl l(control);
    const int32_t index = l.AddItem(text);
    l.SetItemData(index, data);
    if (select) l.SetListIndex(index);
    return index;
}

int32_t CbNewItem(QWidget* control, const std::string& text, int32_t data, bool select) {
    return CbAddItem(control, text, data, select);
}

int32_t CbGetData(QWidget* control, int32_t deflt) {
    ListCtl l(control);
    const int32_t index = l.ListIndex();
    return index >= 0 ? l.ItemData(index) : deflt;
}

int32_t CbGetId(QWidget* control) { return CbGetData(control, -1); }

// texts[0] is never added. For {"", "Ene", "", "Mar"} the items are "Ene" with data 1 and "Mar"
// with data 3. The blank item, when asked for, comes before them.
void CbFillArray(QWidget* combo, const std::vector<std::string>& texts, bool clear, bool addBlank) {
    ListCtl l(combo);
    if (clear) l.Clear();
    if (addBlank) CbAddItem(combo, " ", 0, false);
    for (size_t i = 1; i < texts.size(); ++i)
        if (!texts[i].empty()) CbAddItem(combo, texts[i], static_cast<int32_t>(i), false);
}

void CbFillAnos(QWidget* combo, int32_t& selYear, int32_t fromSpec, int32_t toSpec) {
    const std::vector<int32_t> years = ListaAnos(selYear, fromSpec, toSpec);
    bool selected = false;
    // Each year equal to selYear is selected as it is added. The flag records whether any year
    // matched.
    for (int32_t y : years) {
        CbNewItem(combo, std::to_string(y), y, y == selYear);
        selected = selected || y == selYear;
    }
    ListCtl l(combo);
    // The fallback selects item 0, which may be an item that was already there, since the box is
    // not cleared first.
    if (selYear == -1 && !selected && l.ListCount() > 0) l.SetListIndex(0);
}

void CbFillRangoAnos(QWidget* combo, int32_t desde, int32_t hasta, int32_t ano) {
    // The range is widened to take in ano. For desde 10, hasta 20 and ano 23 it runs 23 down to
    // 10; for ano 5 it runs 20 down to 5.
    for (int32_t y = std::max(hasta, ano); y >= std::min(desde, ano); --y)
        CbAddItem(combo, std::to_string(y), y, y == ano);
}

void FillCbAno(QWidget* combo, int32_t ano, int32_t nAnosExtra) {
    const RangoAnos r = RangoCbAno(ano, nAnosExtra);
    // The year selected is r.ano as RangoCbAno returns it, which may differ from the ano passed
    // in.
    CbFillRangoAnos(combo, r.desde, r.hasta, r.ano);
}

void CbFillMeses(QWidget* control, int32_t month) {
    // MesNombre is read at indices 1 to 12, and each item's data is its month number. A month
    // outside 1 to 12 selects nothing.
    for (int32_t m = 1; m <= 12; ++m) CbNewItem(control, QelEnv.MesNombre[static_cast<size_t>(m)], m, m == month);
}

void CbFillMesTrabajo(QWidget* control) {
    const int32_t trabajo = EmpresaActual.AnoMes;
    // % 100 takes the last two digits as the month, so an AnoMes ending in 05 gives 5. An AnoMes
    // of zero or below uses the current month.
    CbFillMeses(control, trabajo > 0 ? trabajo % 100 : MonthVb(Today()));
}

void FillComboAnos(QWidget* control, int32_t& selYear, int32_t nYears) {
    // With current year Y and nYears 5, this runs from Y + 1 down to Y - 4, six items. A selYear
    // below the bottom year is never added, so nothing gets selected.
    const int32_t top = YearVb(Today()) + 1;
    const int32_t bottom = top - nYears;
    const int32_t start = selYear > top ? selYear : top;
    for (int32_t y = start; y >= bottom; --y) CbNewItem(control, std::to_string(y), y, y == selYear);
}

int32_t ComboSelText(QWidget* control, const std::string& text) { return CbSelText(control, text); }

}  // namespace qsr
