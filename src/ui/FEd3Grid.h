// The editable grid of the monthly entry windows and registers: a list grid
// whose cells open an editor when the user double-clicks, presses F2 or
// Enter, or starts typing.  Before a cell opens, the window's before-edit
// handler chooses the editor:
//   0 none (the default), 1 the text editor (its MaxLength is unlimited
//   unless the handler sets one), 3 the column's drop-down list,
//   4 the column's editable drop-down (pick or type).
// When the editor closes with Enter, Tab, an arrow, a pick or by leaving it,
// the after-edit handler gets the text (which it may rewrite) and an answer
// that is 1 on entry: 2, 4 or any value above 1 refuses the value and the
// cell keeps its former text.  Esc closes the editor without an after-edit,
// and the cell gets back the text it had before the before-edit handler
// prepared it for typing (a figure without its thousands points); so does
// any close of an editor whose text was not changed (nor another item of
// its list picked), for that is no edit.  A list opens on the row's own
// item: the one its column of item data names (SetColItem), else the first
// of the cell's text; picking any other item, whatever its text, is an
// edit.  The item changes only by a pick in the list shown (Enter on a
// highlighted item, a click on one) or, in the editable drop-down, by the
// typed text.  A list that opens on no item drops down with nothing
// highlighted: Enter there leaves the cell as it is, and an arrow then
// Enter picks.  The key that opens a list is the first of its search by
// typed keys: every key typed since the list dropped down spells one
// prefix, however slowly, matched as typed, case aside, then without accents
// or tildes ("pérez" takes Pérez and "perez" Perez when the list holds both;
// "perez" finds Pérez and "munoz" Muñoz when it holds no Perez or Munoz).
// A letter composed with a dead key, a Compose sequence or an input method
// counts as typed, on a closed cell too, where it opens the cell with the
// letter, accent and all, as the typed key would.
// An item whose whole text it is comes first ("1" on the row of
// 15 is 1), the highlighted one of two such; else the row's own item,
// while highlighted, stays while keys typed without an accent or a tilde
// begin it read without its own ("perez" on Pérez's row keeps Pérez
// beside a Perez; "pérez" on Perez's row takes Pérez); else the
// highlighted item stays while the prefix begins it ("p" on a namesake's
// row keeps that namesake), else the first it begins ("11" the day 11).  A prefix no item
// begins with goes back to the item the list opened on (none on a new
// row), so Enter is no edit; one letter typed again ("pp") walks the items
// that letter begins instead.  Escape, F4 or a click outside closes the
// list without a pick and leaves the cell open (a second Escape closes it);
// there a typed key or a composed letter drops the list down again and
// starts a new search, accent and all, never picking by itself, the
// arrows close the cell as Enter does and move on, and the page keys, Home,
// End, Alt+Up, the wheel and any other key change nothing.  The editable
// drop-down's list, however it is shown, highlights the item of the typed
// text (the row's own while its text stands), none when no item has it;
// keys typed or composed while it is shown (Backspace and Delete too) go
// into the text as with the list not shown, replacing a selected text, and
// the highlight follows it; a key the text leaves unused (Alt+Delete) goes
// on up once and changes nothing, and a key that arrives while another is
// on its way into the text is typed.  Enter on a list shown with nothing
// highlighted keeps the typed text, and so do the arrows with the list not
// shown.
// A text the before-edit handler proposes for an empty cell (a figure's 0)
// is taken by Enter, Tab, an arrow or the clerk's typing in it; left by a
// click elsewhere, the cell stays empty.
// Typed and pasted characters of the editor pass the editor key-press
// handler, which may change or cancel (0) each one; a first typed key it
// refuses opens no editor at all.
#pragma once

#include <QPointer>
#include <functional>
#include <map>
#include <string>

#include "ui/FlexGrid.h"
#include "grid/KeyFilter.h"

class QComboBox;
class QLineEdit;

namespace qsr {

enum GridEditKind : int32_t {
    kEditNone = 0,
    kEditText = 1,
    kEditList = 3,
    kEditCombo = 4,
};

class FEd3Grid : public FlexGrid {
    Q_OBJECT

public:
    explicit FEd3Grid(QWidget* parent = nullptr);
    ~FEd3Grid() override;

    std::function<void(int32_t row, int32_t col, int32_t& kind)> OnBeforeEdit;
    std::function<void(int32_t row, int32_t col, std::string& text, int16_t& cancel)> OnAfterEdit;
    std::function<void(int16_t& keyAscii)> OnEditKeyPress;

    // The cell's text editor (set its maxLength in the before-edit handler).
    QLineEdit* TextEditor() const { return textEditor_; }
    // The column's drop-down list and editable drop-down; the window fills
    // them (ClsCombo, CbAddItem) and reads their item data.
    QComboBox* ColList(int32_t col);
    QComboBox* ColCombo(int32_t col);
    // The row's own item of col's list and editable drop-down is the one
    // whose item data is the number in column colDato of the same row (an
    // employee's id, a code): two items of one text (two employees of one
    // name) stay two.  busca, when given, finds the item's index from that
    // cell instead (a list whose item data is not the row's value), -1 for
    // none.  An empty colDato cell leaves the item to the cell's text.
    void SetColItem(int32_t col, int32_t colDato, std::function<int(const std::string& dato)> busca = {});

    // Opens the current cell as the user would (typed: the first typed
    // text); false when no editor opened.
    bool StartEdit(const QString& typed = QString());
    bool IsEditing() const { return editKind_ != kEditNone; }
    int32_t EditKind() const { return editKind_; }
    // Closes the open editor with its text (after-edit) or without it.
    // CommitEdit closes an unchanged editor as CancelEdit does; it is false
    // when the after-edit refused the text (the cell keeps its former
    // text), true otherwise, with no editor open too.
    bool CommitEdit();
    // Closes it as leaving the cell does (a click elsewhere, the window's
    // close): as CommitEdit, but a proposal left untouched is not taken.
    bool CierraAlSalir();
    void CancelEdit();
    // Whether another item than the one the list opened on is chosen, or,
    // in the text editor and the editable drop-down, the text differs from
    // the one it opened with.
    bool EditorCambiado() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void GridChanged(GridChange what) override;
    void BeforeUserMove() override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    // The before-edit handler filled the empty cell it opened.
    bool Propuesta() const;
    // The clerk typed in the open editor (whatever its text now).
    bool EditorEscrito() const;
    // StartEdit; rechazada tells that the typed text was all refused.
    bool Abre(const QString& typed, bool& rechazada);
    // After an edit given up: the cell's text from before the before-edit
    // handler, unless something else has written the cell since.
    void RestauraCelda(int32_t row, int32_t col);
    QComboBox* MakeCombo(bool editable);
    // The dropped-down list's search by typed keys: highlights the item
    // they begin.
    void BuscaEnLista(QComboBox* lista, const QString& teclas);
    // A key typed or a letter composed on a list cell open: drops the list
    // down if it is not shown, and searches.
    void DespliegaYBusca(QComboBox* lista, const QString& teclas);
    // An event on the open list's editor while its list is not shown: true
    // when it is spent here (an arrow, a page key, the wheel or a typed key
    // that would pick with no list shown).
    bool CerradaSinElegir(QEvent* event);
    // The item a list just dropped down highlights, -1 none.
    int ItemResaltado(QComboBox* lista) const;
    // The index of the row's own item in the column's list or drop-down.
    int ItemDeFila(QComboBox* lista, int32_t row, int32_t col, const QString& text) const;
    // Sends a key to the editor once (reenviado_ while it is there).
    void Reenvia(QWidget* destino, QEvent* event);
    QWidget* Editor() const;
    void PlaceEditor(QWidget* editor);
    void CloseEditor();

    // What the editors' typed and pasted characters pass: the editor key-press handler.
    KeyFilterFn editFilter_;
    QLineEdit* textEditor_ = nullptr;
    std::map<int32_t, QComboBox*> lists_;
    std::map<int32_t, QComboBox*> combos_;
    struct ColItem {
        int32_t colDato;
        std::function<int(const std::string&)> busca;
    };
    std::map<int32_t, ColItem> colItems_;
    int32_t editKind_ = kEditNone;
    int32_t editRow_ = -1;
    int32_t editCol_ = -1;
    std::string textoAntes_;  // the cell before the before-edit handler
    QString textoAbierto_;    // what the editor opened with
    int indiceAbierto_ = -1;  // the list's item it opened on
    bool closing_ = false;
    bool picked_ = false;
    // The key on its way to the open editor, from the grid or from the
    // editable drop-down to its line edit: what the editor leaves unused of
    // it climbs back and goes on up, never down again.
    const QEvent* reenviado_ = nullptr;
    QString busqueda_;  // the keys typed since the open list dropped down
};

}  // namespace qsr
