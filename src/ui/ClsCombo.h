// The list and combo wrapper: binds itself to one list box or combo box and
// gives each item, besides its display text, a row of extra texts: its key
// (column 1, the identity of the database row), List2 and List3 (columns 2
// and 3) and further columns up to NumList (10 by default) through Matrix.
// Each item's own item data holds the number of its row in that matrix, so
// items keep their columns when the control sorts them.  Windows fill it from
// a query (FillCombo), select by key (SelItem, SetSel) and read the key or
// another column of the current item when they build their SQL.
//
// An index of -1 stands for the current item where a reader allows it.  A
// removed item's row is emptied and may serve a later item; an item added
// never shares its row with an item still in the control.
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"

class QWidget;

namespace qsr {

class ClsCombo {
public:
    ClsCombo();

    // Adds an item; returns its index, or -1 (with a beep) when no control
    // is bound.
    int32_t AddItem(const std::string& text, const std::string& key = "", const std::string& list2 = "",
                    const std::string& list3 = "", bool select = false);
    void RemoveItem(int32_t index);
    std::string List(int32_t index) const;
    void SetList(int32_t index, const std::string& text);
    // Column 1; reading -1 with no current item gives "-1".
    std::string ItemData(int32_t index) const;
    void SetItemData(int32_t index, const std::string& value);
    // Columns 2 and 3; reading -1 with no current item gives "".
    std::string List2(int32_t index) const;
    void SetList2(int32_t index, const std::string& value);
    std::string List3(int32_t index) const;
    void SetList3(int32_t index, const std::string& value);
    // Column 0 is the display text; a negative index (no current item) reads "".
    std::string Matrix(int32_t col, int32_t index) const;
    void SetMatrix(int32_t col, int32_t index, const std::string& value);

    // Binds a QListWidget or QComboBox and empties it; any other control is
    // refused with a warning naming its kind, and the old binding stays.
    void SetControl(QWidget* control);
    QWidget* Control() const { return control_; }
    void Clear();
    int32_t ListCount() const;
    bool DataChanged() const;
    int32_t SelCount() const;
    int32_t NewIndex() const;
    int32_t ListIndex() const;
    void SetListIndex(int32_t index);
    // Display text of the current item, "" when none.
    std::string Valor() const;

    // Adds one item per row of the query: field 0 the text (ProperCase when
    // asked), field 1 the key, fields 2.. the further columns.  The item whose
    // key equals keyToSelect becomes current (the last one that does); with
    // the key -1 and nothing current, the first item.  Items already in the
    // control stay in front.  0, -1 no control, -2 the query failed, -3 the
    // limit (above 0) stopped the filling after limit + 1 items.
    int32_t FillCombo(const DbRef& db, const std::string& sql, const std::string& keyToSelect,
                      bool properCase, int32_t limit);
    // Makes the item with this key current (-1 and no current item when none).
    int32_t SelItem(const std::string& key);
    // First item whose column (trimmed) equals the text (trimmed), any case.
    int32_t FindItem(const std::string& text, int32_t col) const;
    // First item whose display text equals the text, any case.
    int32_t FindText(const std::string& text) const;
    int32_t NumList() const { return numList_; }
    // Replaces the matrix by an empty one: every item loses its columns.
    void SetNumList(int32_t columns);
    bool Selected(int32_t index) const;
    void SetSelected(int32_t index, bool on);
    // Multi-select lists whose item 0 stands for all: "*" selects item 0,
    // "" unselects the others, else a comma-separated list of keys.
    void SetSel(const std::string& keys);
    bool Locked() const;
    void SetLocked(bool locked);
    // True when an item is current and has a key; else shows the message.
    bool IsSelected(const std::string& message) const;

private:
    void RequireControl() const;
    int32_t Resolve(int32_t index) const;
    int32_t RowOf(int32_t index) const;
    std::string& Cell(int32_t row, int32_t col);
    const std::string& Cell(int32_t row, int32_t col) const;
    int32_t TakeRow(int32_t n);

    QPointer<QWidget> control_;
    int32_t numList_ = 10;
    std::vector<std::vector<std::string>> matrix_;
    std::vector<bool> inUse_;
};

}  // namespace qsr
