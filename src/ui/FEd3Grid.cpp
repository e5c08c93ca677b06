// The editable grid: its editors, their opening and closing, and the
// before-edit, after-edit and editor key-press events.
#include "ui/FEd3Grid.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"

namespace qsr {

namespace {

// Handlers run inside Qt's event dispatch: an error is shown, never thrown on.
template <typename F>
bool RunHandler(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr("", vbExclamation);
        return false;
    }
}

// A text that begins with a character, not a control code.
bool EsCaracter(const QString& text) {
    return !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127;
}

// A key that types a character: one that searches a list, or that starts
// an edit on a closed cell.
bool Teclea(const QKeyEvent* k) {
    return EsCaracter(k->text()) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// A key that writes in a text: a typed character, Backspace or Delete.
bool EscribeTexto(const QKeyEvent* k) {
    return Teclea(k) || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
}

// Enter, either key.
bool EsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The focus is in the editor, or in the list it dropped down (a window of
// its own, whose parent is the editor).
bool FocoEn(const QWidget* editor) {
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == editor) return true;
    return false;
}

// A cell's list, which tells the grid when it has dropped down: however it
// drops down (the grid, F4, Alt+Down, its arrow), the grid then decides
// which item is highlighted, not the list's current item alone.
class ListaDeCelda : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> alDesplegar;
    void showPopup() override {
        QComboBox::showPopup();
        if (alDesplegar && view()->isVisible()) alDesplegar();
    }
};

// The list's item i as its view sees it.
QModelIndex ItemDeVista(const QComboBox* lista, int i) {
    return lista->model()->index(i, lista->modelColumn(), lista->rootModelIndex());
}

// The item i of the list highlighted, so that the clerk sees what Enter
// will take, or none (-1): Enter then picks nothing, and with nothing under
// the keyboard cursor either, the first Down arrow reaches the first item.
void Resalta(QComboBox* lista, int i) {
    QAbstractItemView* vista = lista->view();
    if (i < 0 || i >= lista->count()) {
        vista->setCurrentIndex(QModelIndex());
        vista->clearSelection();
        return;
    }
    vista->setCurrentIndex(ItemDeVista(lista, i));
}

}  // namespace

FEd3Grid::FEd3Grid(QWidget* parent) : FlexGrid(parent) {
    // A column that grew under the clerk's typing would move the cells away.
    SetAnchaTextos(false);
    editFilter_ = [this](int16_t& key) {
        if (OnEditKeyPress) OnEditKeyPress(key);
    };
    textEditor_ = new QLineEdit(viewport());
    textEditor_->setObjectName(QStringLiteral("CellEditor"));
    textEditor_->setFrame(false);
    // The open cell stands out from its neighbours.
    textEditor_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(highlight); padding: 0 1px; }"));
    textEditor_->hide();
    textEditor_->installEventFilter(this);
    SetKeyFilter(textEditor_, editFilter_);
    // A display composes a dead key's letter (´ then E: É) only for a
    // widget that says it takes composed letters; else the closed cell
    // gets the bare E.
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

FEd3Grid::~FEd3Grid() = default;

QComboBox* FEd3Grid::MakeCombo(bool editable) {
    auto* combo = new ListaDeCelda(viewport());
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->hide();
    combo->installEventFilter(this);
    if (editable) {
        combo->lineEdit()->installEventFilter(this);
        SetKeyFilter(combo, editFilter_);
    }
    // The keys of the dropped-down list reach the grid's filter on its view
    // before the popup's own filter there (the later filter runs first), so
    // that eventFilter decides Enter on no highlighted item and the list's
    // search by typed keys.
    combo->view()->installEventFilter(this);
    // Each time the list drops down its search starts anew, whatever was
    // typed into it a moment before.
    combo->alDesplegar = [this, combo] {
        if (Editor() != combo) return;
        busqueda_.clear();
        Resalta(combo, ItemResaltado(combo));
    };
    connect(combo, &QComboBox::activated, this, [this, combo] {
        if (Editor() != combo) return;
        picked_ = true;
        CommitEdit();
    });
    return combo;
}

QComboBox* FEd3Grid::ColList(int32_t col) {
    auto& slot = lists_[col];
    if (!slot) slot = MakeCombo(false);
    return slot;
}

QComboBox* FEd3Grid::ColCombo(int32_t col) {
    auto& slot = combos_[col];
    if (!slot) slot = MakeCombo(true);
    return slot;
}

void FEd3Grid::SetColItem(int32_t col, int32_t colDato, std::function<int(const std::string&)> busca) {
    colItems_[col] = {colDato, std::move(busca)};
}

int FEd3Grid::ItemDeFila(QComboBox* lista, int32_t row, int32_t col, const QString& text) const {
    if (auto it = colItems_.find(col); it != colItems_.end() && it->second.colDato < Cols()) {
        const std::string dato = TrimBlanks(TextMatrix(row, it->second.colDato));
        if (!dato.empty()) {
            if (it->second.busca) return it->second.busca(dato);
            bool ok = false;
            const int id = QStr(dato).toInt(&ok);
            // A stored value no item stands for (an employee not in the
            // list): the list opens on no item, so that any pick is taken.
            return ok ? lista->findData(id) : -1;
        }
    }
    return lista->findText(text, Qt::MatchFixedString);
}

QWidget* FEd3Grid::Editor() const {
    switch (editKind_) {
        case kEditText: return textEditor_;
        case kEditList: {
            auto it = lists_.find(editCol_);
            return it == lists_.end() ? nullptr : it->second;
        }
        case kEditCombo: {
            auto it = combos_.find(editCol_);
            return it == combos_.end() ? nullptr : it->second;
        }
        default: return nullptr;
    }
}

void FEd3Grid::PlaceEditor(QWidget* editor) {
    QRect r = CellRect(editRow_, editCol_);
    if (r.isEmpty()) {
        editor->hide();
        return;
    }
    if (editor != textEditor_) r.setHeight(std::max(r.height() + 1, editor->sizeHint().height()));
    editor->setGeometry(r.adjusted(0, 0, 1, 0));
    editor->show();
    editor->raise();
}

bool FEd3Grid::StartEdit(const QString& typed) {
    bool rechazada = false;
    return Abre(typed, rechazada);
}

bool FEd3Grid::Abre(const QString& typed, bool& rechazada) {
    rechazada = false;
    if (IsEditing() || !CanEdit()) return false;
    const int32_t row = Row(), col = Col();
    if (row < FixedRows() || col < FixedCols() || row >= Rows() || col >= Cols()) return false;
    if (RowHeight(row) == 0 || ColWidth(col) == 0) return false;
    textEditor_->setMaxLength(32767);
    // The before-edit handler may show the cell as it is typed (a figure
    // without its thousands points); an edit given up puts it back.
    const std::string antes = TextMatrix(row, col);
    int32_t kind = kEditNone;
    if (OnBeforeEdit && !RunHandler([&] { OnBeforeEdit(row, col, kind); })) return false;
    if (kind != kEditText && kind != kEditList && kind != kEditCombo) return false;
    editKind_ = kind;
    editRow_ = row;
    editCol_ = col;
    picked_ = false;
    textoAntes_ = antes;
    const QString text = QStr(TextMatrix(row, col));
    textoAbierto_ = text;
    QLineEdit* caja = nullptr;
    if (kind == kEditText) {
        textEditor_->setText(text);
        PlaceEditor(textEditor_);
        textEditor_->setFocus(Qt::OtherFocusReason);
        caja = textEditor_;
    } else if (kind == kEditList) {
        QComboBox* list = ColList(col);
        list->setCurrentIndex(ItemDeFila(list, row, col, text));
        indiceAbierto_ = list->currentIndex();
        PlaceEditor(list);
        list->setFocus(Qt::OtherFocusReason);
        list->showPopup();
        // The key that opened the list is the first of its search, as if it
        // had been typed into the list dropped down.
        if (!typed.isEmpty()) BuscaEnLista(list, typed);
    } else {
        QComboBox* combo = ColCombo(col);
        combo->setCurrentIndex(ItemDeFila(combo, row, col, text));
        combo->setEditText(text);
        indiceAbierto_ = combo->currentIndex();
        PlaceEditor(combo);
        combo->setFocus(Qt::OtherFocusReason);
        caja = combo->lineEdit();
    }
    if (!caja) return true;
    if (typed.isEmpty()) {
        caja->selectAll();
        return true;
    }
    caja->clear();
    InsertFiltered(caja, typed, editFilter_);
    if (caja->text().isEmpty()) {
        // The cell refused what was typed (and beeped): no edit starts, and
        // an empty editor never reaches the cell.
        rechazada = true;
        CancelEdit();
        return false;
    }
    return true;
}

int FEd3Grid::ItemResaltado(QComboBox* lista) const {
    const int actual = lista->currentIndex();
    if (editKind_ != kEditCombo) return actual;
    // The editable drop-down highlights the item of the typed text: the
    // row's own item while its text stands (two items of one text stay
    // two), else the item of that text, else none, so that Enter keeps a
    // text the clerk typed over the row's item.
    const QString typed = lista->currentText();
    if (actual >= 0 && lista->itemText(actual).compare(typed, Qt::CaseInsensitive) == 0) return actual;
    return lista->findText(typed, Qt::MatchFixedString);
}

void FEd3Grid::BuscaEnLista(QComboBox* lista, const QString& teclas) {
    const int n = lista->count();
    if (n == 0 || teclas.isEmpty()) return;
    // Every key typed since the list dropped down spells one prefix, however
    // slowly it comes: the clerk types a day, a code or a name whole, and a
    // repeated digit ("11") is part of the number, not a step on.
    busqueda_ += teclas;
    // The prefix is matched as typed, case aside, and only then without its
    // accents and tildes: "pérez" takes Pérez and "perez" Perez when the
    // list holds both, and "perez" finds Pérez when it holds no Perez.
    const auto comoTexto = [](const QString& q) { return Utf8(q.normalized(QString::NormalizationForm_C)); };
    const std::string tecleado = comoTexto(busqueda_);
    const std::string prefijos[2] = {LCase(tecleado), FoldBaseLetters(tecleado)};
    std::vector<std::string> textos[2] = {std::vector<std::string>(n), std::vector<std::string>(n)};
    for (int i = 0; i < n; ++i) {
        if (!(ItemDeVista(lista, i).flags() & Qt::ItemIsEnabled)) continue;
        const std::string texto = comoTexto(lista->itemText(i));
        textos[0][i] = LCase(texto);
        textos[1][i] = FoldBaseLetters(texto);
    }
    QAbstractItemView* vista = lista->view();
    const QModelIndex actual = vista->currentIndex();
    const int resaltado = actual.isValid() && vista->selectionModel()->isSelected(actual) ? actual.row() : -1;
    const auto primero = [&](int desde, auto&& responde) {
        for (int k = 0; k < n; ++k)
            if (const int i = (desde + k) % n; responde(i)) return i;
        return -1;
    };
    const auto busca = [&](auto&& responde) {
        return resaltado >= 0 && responde(resaltado) ? resaltado : primero(0, responde);
    };
    // An item whose whole text was typed comes first ("1" on the row of 15
    // is 1); else the highlighted item stays while it begins with the
    // prefix (the row's own item, of two employees of one name the one the
    // row holds), else the first that does, so that "2" on the row of 14 is
    // 2, not 20.
    // f 0: as typed, 1: folded.
    const auto es = [&](int f) {
        return [&, f](int i) { return !textos[f][i].empty() && textos[f][i] == prefijos[f]; };
    };
    const auto empieza = [&](int f) {
        return [&, f](int i) { return !textos[f][i].empty() && textos[f][i].starts_with(prefijos[f]); };
    };
    int hallado = busca(es(0));
    // The row's own item, while it is highlighted, stays while keys typed
    // without an accent or a tilde begin it read without its own: clerks
    // type "perez" on Pérez's row to confirm him, and a Perez the keys
    // begin as typed must not take his row.  A typed accent asks for the
    // name as spelt.
    if (hallado < 0 && resaltado >= 0 && resaltado == indiceAbierto_ && prefijos[0] == prefijos[1] &&
        empieza(1)(resaltado))
        hallado = resaltado;
    if (hallado < 0) hallado = busca(empieza(0));
    if (hallado < 0) hallado = busca(es(1));
    if (hallado < 0) hallado = busca(empieza(1));
    const QString plano = QStr(prefijos[1]);
    if (hallado < 0 && !plano.isEmpty()) {
        // One letter typed again ("pp") walks the items it begins, as a list
        // does; any other prefix no item begins with (a day not in the
        // month) takes nothing: back to the item the list opened on.
        const QChar letra = plano.front();
        const bool repetida =
            letra.isLetter() && std::all_of(plano.begin(), plano.end(), [&](QChar c) { return c == letra; });
        if (repetida) {
            const std::string inicial = Utf8(QString(letra));
            hallado = primero(resaltado + 1, [&](int i) { return textos[1][i].starts_with(inicial); });
        }
    }
    if (hallado < 0) hallado = indiceAbierto_;
    Resalta(lista, hallado);
}

void FEd3Grid::DespliegaYBusca(QComboBox* lista, const QString& teclas) {
    if (!lista->view()->isVisible()) lista->showPopup();
    if (lista->view()->isVisible()) BuscaEnLista(lista, teclas);
}

void FEd3Grid::CloseEditor() {
    QWidget* editor = Editor();
    const bool hadFocus = editor && FocoEn(editor);
    editKind_ = kEditNone;
    if (editor) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->hidePopup();
        editor->hide();
    }
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void FEd3Grid::RestauraCelda(int32_t row, int32_t col) {
    if (row >= Rows() || col >= Cols()) return;
    if (TextMatrix(row, col) == Utf8(textoAbierto_) && TextMatrix(row, col) != textoAntes_)
        SetTextMatrix(row, col, textoAntes_);
}

bool FEd3Grid::CommitEdit() {
    if (!IsEditing() || closing_) return true;
    // A text left as it opened (the same item picked again, too) is no
    // edit, however the cell closes: an after-edit that marks its row on
    // any edit would count it as a change.  What the before-edit proposed
    // for an empty cell is taken, as the clerk took it.
    if (!EditorCambiado() && !Propuesta()) {
        CancelEdit();
        return true;
    }
    closing_ = true;
    std::string text;
    if (editKind_ == kEditText) {
        text = Utf8(textEditor_->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(Editor())) {
        text = Utf8(combo->currentText());
    }
    const int32_t row = editRow_, col = editCol_;
    CloseEditor();
    int16_t cancel = 1;
    if (OnAfterEdit && !RunHandler([&] { OnAfterEdit(row, col, text, cancel); })) cancel = 2;
    if (cancel <= 1 && row < Rows() && col < Cols()) SetTextMatrix(row, col, text);
    closing_ = false;
    return cancel <= 1;
}

bool FEd3Grid::CierraAlSalir() {
    if (!IsEditing() || closing_) return true;
    if (!EditorCambiado() && !EditorEscrito()) {
        CancelEdit();
        return true;
    }
    return CommitEdit();
}

bool FEd3Grid::Propuesta() const { return textoAntes_.empty() && !textoAbierto_.isEmpty(); }

bool FEd3Grid::EditorEscrito() const {
    if (editKind_ == kEditText) return textEditor_->isModified();
    if (auto* combo = qobject_cast<QComboBox*>(Editor()); combo && combo->lineEdit())
        return combo->lineEdit()->isModified();
    return false;
}

bool FEd3Grid::EditorCambiado() const {
    if (editKind_ == kEditText) return textEditor_->text() != textoAbierto_;
    // A list's value is its item, not its text: two items of one text (two
    // employees of one name) are two values, and a cell that shows a code
    // rather than its item's text is unchanged while its item is.
    if (editKind_ == kEditList) {
        auto* list = qobject_cast<QComboBox*>(Editor());
        return list && list->currentIndex() != indiceAbierto_;
    }
    if (auto* combo = qobject_cast<QComboBox*>(Editor()))
        return combo->currentText() != textoAbierto_ || combo->currentIndex() != indiceAbierto_;
    return false;
}

void FEd3Grid::CancelEdit() {
    if (!IsEditing() || closing_) return;
    closing_ = true;
    const int32_t row = editRow_, col = editCol_;
    CloseEditor();
    RestauraCelda(row, col);
    closing_ = false;
}

void FEd3Grid::BeforeUserMove() { CommitEdit(); }

void FEd3Grid::GridChanged(GridChange what) {
    if (IsEditing() && !closing_) {
        if (what == GridChange::Current) {
            CommitEdit();
        } else if (what == GridChange::Scroll || what == GridChange::Layout || what == GridChange::Geometry) {
            if (QWidget* editor = Editor()) PlaceEditor(editor);
        }
    }
    FlexGrid::GridChanged(what);
}

bool FEd3Grid::eventFilter(QObject* obj, QEvent* event) {
    QWidget* editor = Editor();
    QAbstractItemView* vista = (editKind_ == kEditList || editKind_ == kEditCombo) && editor
                                   ? static_cast<QComboBox*>(editor)->view()
                                   : nullptr;
    if (editKind_ == kEditCombo && vista && (obj == vista || obj == editor) && event->type() == QEvent::KeyPress &&
        EscribeTexto(static_cast<QKeyEvent*>(event))) {
        // The editable drop-down's keys write its text, list shown or not,
        // and through its line edit, so that the editor key-press handler
        // sees each (the drop-down would hand them to it past its filters).
        // The highlight of the list shown follows the text, so that Enter
        // keeps a text no item has.
        if (event == reenviado_) {
            // The key sent on, which the line edit left unused (Alt+Delete),
            // climbs back here from it: it goes on up, never again into the
            // line edit, which would hand it back here until the stack is
            // gone.  Any other key, one that arrived while a handler of that
            // key ran, is typed.
            event->ignore();
            return true;
        }
        auto* combo = static_cast<QComboBox*>(editor);
        Reenvia(combo->lineEdit(), event);
        if (vista->isVisible()) Resalta(combo, ItemResaltado(combo));
        // Spent here either way: a key the line edit left unused went on up
        // from it already.
        event->accept();
        return true;
    }
    if (vista && (obj == vista || (editKind_ == kEditList && obj == editor)) &&
        event->type() == QEvent::InputMethodQuery) {
        // The list shown holds the focus, and the list's own cell once the
        // list closed without a pick: each says it takes what a dead key or
        // an input method composes, which comes here as typed.  The view
        // alone would say so only while its current item is editable, the
        // cell never, and the dead key would hand on its bare letter.
        obj->event(event);
        auto* consulta = static_cast<QInputMethodQueryEvent*>(event);
        if (consulta->queries() & Qt::ImEnabled) consulta->setValue(Qt::ImEnabled, true);
        consulta->accept();
        return true;
    }
    if (vista && (obj == vista || obj == editor) && event->type() == QEvent::InputMethod) {
        // A letter composed with a dead key or an input method goes where a
        // typed letter goes: into the editable drop-down's text through its
        // line edit's filters, the highlight following it, or into the
        // list's search, the list dropping down again if it was closed.
        // The closed list would search for the letter itself and pick with
        // no list shown.
        auto* combo = static_cast<QComboBox*>(editor);
        if (editKind_ == kEditCombo) {
            QApplication::sendEvent(combo->lineEdit(), event);
            if (vista->isVisible()) Resalta(combo, ItemResaltado(combo));
        } else if (const QString letras = static_cast<QInputMethodEvent*>(event)->commitString(); EsCaracter(letras)) {
            DespliegaYBusca(combo, letras);
        }
        event->accept();
        return true;
    }
    if (vista && obj == vista && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QModelIndex actual = vista->currentIndex();
        if (EsEnter(k) && !(actual.isValid() && vista->selectionModel()->isSelected(actual))) {
            // Enter with no item highlighted picks none: the list closes and
            // the cell takes what its editor holds, as Enter does with the
            // list not shown (a list's item it opened on, an editable
            // drop-down's typed text).  The popup would take the item under
            // the keyboard cursor, highlighted or not, as soon as Enter
            // arrives as a shortcut override: the override is claimed here,
            // so that the key press itself comes and closes the cell.
            if (event->type() == QEvent::ShortcutOverride) {
                k->accept();
            } else {
                CommitEdit();
            }
            return true;
        }
        if (editKind_ == kEditList && event->type() == QEvent::KeyPress && Teclea(k)) {
            BuscaEnLista(static_cast<QComboBox*>(editor), k->text());
            return true;
        }
        return FlexGrid::eventFilter(obj, event);
    }
    const bool ours = editor && (obj == editor || (editKind_ == kEditCombo && obj == static_cast<QComboBox*>(editor)->lineEdit()));
    if (!ours) return FlexGrid::eventFilter(obj, event);
    // A list not shown picks nothing: the item changes only by a pick in the
    // list shown, never by a key, an arrow or the wheel on the closed cell.
    if (vista && !vista->isVisible() && CerradaSinElegir(event)) return true;
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
            case Qt::Key_Escape:
                CancelEdit();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                CommitEdit();
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down: {
                // Alt+Down shows a list.
                if (editKind_ != kEditText && (k->modifiers() & Qt::AltModifier)) break;
                CommitEdit();
                QKeyEvent move(QEvent::KeyPress,
                               k->key() == Qt::Key_Tab      ? Qt::Key_Right
                               : k->key() == Qt::Key_Backtab ? Qt::Key_Left
                                                            : k->key(),
                               Qt::NoModifier);
                Navigate(&move);
                return true;
            }
            default:
                break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (editKind_ == kEditCombo && (reason == Qt::PopupFocusReason || FocoEn(editor))) {
            // The focus goes into the drop-down's own list: the typing has
            // not ended.  The line edit would say it has, and the drop-down
            // would take the item of the typed text there and then, a pick
            // that closes the cell before the clerk sees the list.  It is
            // told so as a popup's focus-out, the first drop-down's too
            // (which comes with no reason), for only then does it keep its
            // selection, which the keys typed into the list shown replace.
            const QSignalBlocker quieta(static_cast<QComboBox*>(editor)->lineEdit());
            QFocusEvent alaLista(QEvent::FocusOut, Qt::PopupFocusReason);
            obj->event(&alaLista);
            return true;
        }
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        // The first time a list drops down, the list takes the focus with no
        // popup reason: the cell stays open.
        if (FocoEn(editor)) return false;
        // Leaving a list without picking keeps the cell as it was.
        if (editKind_ == kEditList && !picked_)
            CancelEdit();
        else
            CierraAlSalir();
    }
    return FlexGrid::eventFilter(obj, event);
}

void FEd3Grid::Reenvia(QWidget* destino, QEvent* event) {
    // A handler of the key may run the event loop, and a key that comes
    // then is sent on in its turn: each restores the one it interrupted.
    const QEvent* anterior = reenviado_;
    reenviado_ = event;
    QApplication::sendEvent(destino, event);
    reenviado_ = anterior;
}

bool FEd3Grid::CerradaSinElegir(QEvent* event) {
    auto* lista = static_cast<QComboBox*>(Editor());
    // The wheel would step to the next item.
    if (event->type() == QEvent::Wheel) return true;
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Alt+Down shows the list; Alt+Up would step to the item above.
            // The plain arrows leave the cell as Enter does and move on.
            return k->key() == Qt::Key_Up && (k->modifiers() & Qt::AltModifier);
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // In the editable drop-down they move the text's cursor.
            return editKind_ == kEditList;
        default:
            break;
    }
    if (editKind_ != kEditList) return false;
    if (Teclea(k)) {
        // A key typed on a list closed without a pick drops it down again
        // and starts a new search, as on a closed cell.
        DespliegaYBusca(lista, k->text());
        return true;
    }
    // Any other key with a character (Alt+2, Backspace) the closed list
    // would search for and pick; Escape, Enter and Tab close the cell.
    switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            return !k->text().isEmpty();
    }
}

void FEd3Grid::keyPressEvent(QKeyEvent* event) {
    if (QWidget* editor = Editor()) {
        // A key the open editor leaves unused (Shift, Ctrl, F2, ...) climbs
        // to its parents and so reaches the grid: it goes on up to the
        // window, never back down to the editor, which would send it here
        // again until the stack is gone.
        if (event == reenviado_ || FocoEn(editor)) {
            event->ignore();
            return;
        }
        // The grid itself has the focus (the open cell is out of view, or
        // the key came before the editor took the focus): the key is the
        // editor's, sent once; what it leaves unused went on up from there.
        QWidget* target = editor;
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) target = combo->lineEdit();
        Reenvia(target, event);
        event->accept();
        return;
    }
    if (OnKeyDown) OnKeyDown(VbKeyCode(event), VbShift(event->modifiers()));
    const int key = event->key();
    if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) && StartEdit()) return;
    if (Navigate(event)) return;
    const QString text = event->text();
    if (Teclea(event)) {
        // A key the cell refuses has beeped and is spent: it starts nothing.
        bool rechazada = false;
        if (Abre(text, rechazada) || rechazada) return;
    }
    if (OnKeyPress && !text.isEmpty()) {
        int16_t code = KeyCodeOfChar(text.at(0).unicode());
        if (code > 0) OnKeyPress(code);
    }
}

void FEd3Grid::inputMethodEvent(QInputMethodEvent* event) {
    // Only a committed letter counts: an input method's text still being
    // composed is its own to show.
    const QString letras = event->commitString();
    event->accept();
    if (!EsCaracter(letras)) return;
    if (QWidget* editor = Editor()) {
        // The grid itself has the focus while a cell is open: the letter is
        // the editor's, as a typed key would be (the drop-downs' filter
        // hands it to the line edit or to the list's search).
        QApplication::sendEvent(editor, event);
        return;
    }
    // On a closed cell the letter opens it as the key typed there would,
    // accent and all, past the editor key-press handler.
    bool rechazada = false;
    if (Abre(letras, rechazada) || rechazada) return;
    if (OnKeyPress) {
        int16_t code = KeyCodeOfChar(letras.at(0).unicode());
        if (code > 0) OnKeyPress(code);
    }
}

QVariant FEd3Grid::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle: {
            // Where the input method shows what it composes: the current
            // cell, in the grid's own coordinates.
            const QRect celda = CellRect(Row(), Col());
            return celda.isEmpty() ? QRect() : celda.translated(viewport()->geometry().topLeft());
        }
        default:
            return FlexGrid::inputMethodQuery(query);
    }
}

void FEd3Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    FlexGrid::mouseDoubleClickEvent(event);
    int32_t r, c;
    if (CellAt(event->position().toPoint(), r, c) && r == Row() && c == Col()) StartEdit();
}

}  // namespace qsr
