// The event filter that puts typed, pasted and dropped text of a box through
// its keyboard filter.
#include "ui/KeyFilterHook.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include "common/Msg.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

class KeyFilterHook : public QObject {
public:
    // The hook is created as a child of the box, so Qt deletes it together with the box.
    // Installing it as the box's event filter here means a hook never exists without watching its
    // box.
    KeyFilterHook(QLineEdit* box, KeyFilterFn filter) : QObject(box), box_(box), filter_(std::move(filter)) {
        box->installEventFilter(this);
    }
    // An empty filter does not uninstall the hook. eventFilter then passes every event through
    // unchanged until a non-empty filter is set again.
    void SetFilter(KeyFilterFn filter) { filter_ = std::move(filter); }

    bool eventFilter(QObject* obj, QEvent* ev) override {
        // Events for other objects, and every event while no filter is set, get the default
        // handling.
        if (obj != box_ || !filter_) return QObject::eventFilter(obj, ev);
        switch (ev->type()) {
            case QEvent::KeyPress:
                return OnKey(static_cast<QKeyEvent*>(ev));
            case QEvent::ContextMenu:
                return OnContextMenu(static_cast<QContextMenuEvent*>(ev));
            case QEvent::MouseButtonRelease: {
                auto* me = static_cast<QMouseEvent*>(ev);
                // A middle-button release pastes the selection clipboard. It is handled only where
                // the clipboard supports a selection; otherwise the box's own handling runs.
                if (me->button() != Qt::MiddleButton || box_->isReadOnly()) break;
                QClipboard* clip = QApplication::clipboard();
                if (!clip->supportsSelection()) break;
                // The cursor first moves to the click point, so the filtered text lands where a
                // normal paste would put it. Returning true keeps the box from also inserting the
                // raw text.
                box_->setCursorPosition(box_->cursorPositionAt(me->position().toPoint()));
                InsertFiltered(box_, clip->text(QClipboard::Selection), filter_);
                return true;
            }
            case QEvent::Drop: {
                auto* de = static_cast<QDropEvent*>(ev);
                if (box_->isReadOnly() || !de->mimeData()->hasText()) break;
                box_->setCursorPosition(box_->cursorPositionAt(de->position().toPoint()));
                InsertFiltered(box_, de->mimeData()->text(), filter_);
                // Accepting tells the drag source that the drop happened. Returning true stops the
                // box's own drop from inserting the unfiltered text.
                de->acceptProposedAction();
                return true;
            }
            case QEvent::InputMethod: {
                auto* im = static_cast<QInputMethodEvent*>(ev);
                // Only a finished commit is examined: non-empty commit text and no preedit. Text
                // still being composed passes through untouched.
                if (im->commitString().isEmpty() || !im->preeditString().isEmpty() || box_->isReadOnly()) break;
                const FilteredText f = FilterText(Utf8(im->commitString()), filter_);
                // A commit that the filter leaves unchanged goes on to the box as usual. A changed
                // commit is swallowed, and its filtered form is inserted instead.
                if (f.text == Utf8(im->commitString())) break;
                InsertFiltered(box_, im->commitString(), filter_);
                return true;
            }
            default:
                break;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    // Returning false lets the box handle the key itself.
    bool OnKey(QKeyEvent* k) {
        if (box_->isReadOnly()) return false;
        if (k->matches(QKeySequence::Paste)) {
            InsertFiltered(box_, QApplication::clipboard()->text(), filter_);
            return true;
        }
        const QString text = k->text();
        // Keys with no text, or whose first character is below 32 or is 127, pass through
        // untouched; Backspace's text is character 8, for example. This keeps Enter, Tab, Esc and
        // the editing keys working.
        if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) return false;
        const FilteredText f = FilterText(Utf8(text), filter_);
        // A character the filter keeps as is, and does not refuse, is left for the box to insert.
        // Otherwise the hook inserts the filtered result, which may be empty, and beeps when the
        // filter asks for it.
        if (f.text == Utf8(text) && !f.refused) return false;
        if (!f.text.empty()) box_->insert(QStr(f.text));
        if (f.beeped) GetMsgSink().Beep(0);
        return true;
    }

    bool OnContextMenu(QContextMenuEvent* ce) {
        QMenu* menu = box_->createStandardContextMenu();
        if (!menu) return false;
        // The standard menu's Paste action is found by its object name. If it is not found, the
        // menu keeps its ordinary paste.
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            // This removes every connection of the action, including the box's own paste, so only
            // the filtered insert below runs.
            paste->disconnect();
            // The lambda holds a QPointer and a copy of the filter taken when the menu opens. A
            // box destroyed while the menu is open is then skipped, and a later SetFilter does not
            // affect this menu.
            QPointer<QLineEdit> box = box_;
            KeyFilterFn filter = filter_;
            QObject::connect(paste, &QAction::triggered, box_, [box, filter] {
                if (box) InsertFiltered(box, QApplication::clipboard()->text(), filter);
            });
        }
        // The menu frees itself when it closes. popup does not block, so the handler returns at
        // once, and true stops the box from showing its own menu.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ce->globalPos());
        return true;
    }

    QLineEdit* box_;
    KeyFilterFn filter_;
};

// For a QComboBox this is its lineEdit(), which is null when the combo is not editable. Any other
// widget gives null.
QLineEdit* TextPart(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e;
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    return nullptr;
}

}  // namespace

void SetKeyFilter(QWidget* box, KeyFilterFn filter) {
    QLineEdit* edit = TextPart(box);
    if (!edit) return;
    // The hook is kept in the edit's "qsrKeyHook" property, so each edit has at most one hook. A
    // second call only swaps the filter.
    if (auto* hook = static_cast<KeyFilterHook*>(edit->property("qsrKeyHook").value<QObject*>())) {
        hook->SetFilter(std::move(filter));
        return;
    }
    // With no hook yet, an empty filter does nothing. Otherwise a new hook, owned by the edit, is
    // stored in the property.
    if (filter) edit->setProperty("qsrKeyHook", QVariant::fromValue<QObject*>(new KeyFilterHook(edit, std::move(filter))));
}

// The whole text is filtered in one call and inserted at the cursor, replacing any selected text.
// It beeps at most once.
void InsertFiltered(QLineEdit* box, const QString& text, const KeyFilterFn& filter) {
    if (!box || box->isReadOnly()) return;
    const FilteredText f = FilterText(Utf8(text), filter);
    // An empty filtered result inserts nothing, so a fully refused paste leaves the text unchanged
    // and only beeps.
    if (!f.text.empty()) box->insert(QStr(f.text));
    if (f.beeped) GetMsgSink().Beep(0);
}

}  // namespace qsr
