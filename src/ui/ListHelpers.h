// List boxes (QListWidget) and combo boxes (QComboBox) as the windows use
// them: items with a 32-bit item data that holds the identity of the row an
// item stands for, the item added last (NewIndex), the current item
// (ListIndex, -1 none) and, in list boxes, several selected items.  ListCtl
// drives either kind; the Cb routines find, select and add items by data or
// text; the year, month and array fillers build the common pickers.
//
// Selecting from code emits the control's currentIndexChanged, so window
// code that reacts to a choice runs for choices made from code too;
// activated comes from the user alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class QComboBox;
class QListWidget;

namespace qsr {

// Error of an item index outside the list.
inline constexpr int32_t kErrListIndex = 381;

class ListCtl {
public:
    // A QComboBox or QListWidget; any other widget gives an invalid ListCtl.
    explicit ListCtl(QWidget* control);
    bool Valid() const { return combo_ || list_; }
    bool IsListBox() const { return list_ != nullptr; }
    QWidget* Widget() const;

    // Appends an item; returns its index, which NewIndex keeps.
    int32_t AddItem(const std::string& text);
    void RemoveItem(int32_t index);
    void Clear();
    int32_t ListCount() const;
    int32_t NewIndex() const;
    std::string List(int32_t index) const;
    void SetList(int32_t index, const std::string& text);
    int32_t ItemData(int32_t index) const;
    void SetItemData(int32_t index, int32_t value);
    // The current item, -1 for none (a combo box then shows no text).
    int32_t ListIndex() const;
    void SetListIndex(int32_t index);
    // Selection flags (a combo box: only its current item is selected).
    bool Selected(int32_t index) const;
    void SetSelected(int32_t index, bool on);
    int32_t SelCount() const;
    // Scrolls a list box so that the item is its first visible one.
    void SetTopIndex(int32_t index);

private:
    void Check(int32_t index) const;
    QComboBox* combo_ = nullptr;
    QListWidget* list_ = nullptr;
};

// First item whose item data equals data, -1 when none.
int32_t CbFindData(QWidget* control, int32_t data);
// Selects CbFindData (none: no current item); a list box keeps one item
// above the selected one in view.
int32_t CbSelData(QWidget* control, int32_t data);
int32_t CbSelId(QWidget* control, int32_t data);
// First item whose text equals text without regard to case, -1 when none.
int32_t CbFindText(QWidget* control, const std::string& text);
int32_t CbSelText(QWidget* control, const std::string& text);
// Adds an item with its data, selected when asked; returns its index.
int32_t CbAddItem(QWidget* control, const std::string& text, int32_t data, bool select);
int32_t CbNewItem(QWidget* control, const std::string& text, int32_t data, bool select);
// Item data of the current item, else deflt; CbGetId: deflt -1.
int32_t CbGetData(QWidget* control, int32_t deflt);
int32_t CbGetId(QWidget* control);
// Adds texts[1..] with their index as data, skipping empty ones (index 0 is
// not used); clear empties the box first, addBlank puts " " with data 0 first.
void CbFillArray(QWidget* combo, const std::vector<std::string>& texts, bool clear, bool addBlank);

// Year picker of the period windows: the years of ListaAnos (common/Fechas.h)
// latest first, selYear selected (adjusted as ListaAnos says); with selYear
// -1 and nothing selected, the latest year.
void CbFillAnos(QWidget* combo, int32_t& selYear, int32_t fromSpec, int32_t toSpec);
// Years from hasta down to desde, widened to take in ano, with the year as
// item data and ano selected.  The list is not cleared first.
void CbFillRangoAnos(QWidget* combo, int32_t desde, int32_t hasta, int32_t ano);
// The year selector of the windows over the open company's months: the
// years RangoCbAno (payroll/AyudasVentanas.h) gives for ano and nAnosExtra
// (10 years and nAnosExtra more before the company's first month, 3 after
// its last; without a company the current year - 10 to + 1), latest first;
// ano -1 selects the working month's year (the current year without a
// company).  The list is not cleared first.
void FillCbAno(QWidget* combo, int32_t ano, int32_t nAnosExtra);
// The twelve month names with data 1..12, month selected.
void CbFillMeses(QWidget* control, int32_t month);
// The twelve month names with the working month's month selected (the
// current month when no company is open).
void CbFillMesTrabajo(QWidget* control);
// Years from next year (or selYear when later) down to next year - nYears,
// selYear selected.  The list is not cleared first.
void FillComboAnos(QWidget* control, int32_t& selYear, int32_t nYears);
// CbSelText.
int32_t ComboSelText(QWidget* control, const std::string& text);

}  // namespace qsr
