// The window code's control properties (DataChanged, Locked, colours, Tag,
// ...) kept on Qt widgets as dynamic properties, with the signal wiring that
// raises DataChanged.
#include "ui/CtlProps.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "grid/UiColors.h"

namespace qsr {

namespace {

// Dynamic property names, shared by the getters and setters below; qsrTracked marks a widget whose
// signals are already connected.
const char* const kDataChanged = "DataChanged";
const char* const kTracked = "qsrTracked";
const char* const kLocked = "Locked";
const char* const kBackColor = "BackColor";
const char* const kForeColor = "ForeColor";
const char* const kDataField = "DataField";
const char* const kTag = "Tag";

// Eats what the user could change a locked control with; Tab still moves on.
class LockFilter : public QObject {
public:
    using QObject::QObject;
    // One filter instance serves every locked widget; an event it returns true for never reaches
    // the widget.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(ev)->key();
                // Every key press except Tab and Shift+Tab is swallowed, so focus can still move
                // through a locked control.
                return key != Qt::Key_Tab && key != Qt::Key_Backtab;
            }
            default:
                return QObject::eventFilter(obj, ev);
        }
    }
};

LockFilter* TheLockFilter() {
    // Created on the first call and parented to qApp, so the application deletes it. SetLocked's
    // install and remove both use this one pointer, which is what lets an unlock find the filter
    // it installed.
    static LockFilter* filter = new LockFilter(qApp);
    return filter;
}

// The role a control paints its background with, tested by class name so subclasses match too:
// editable and list widgets fill with Base, buttons with Button, anything else with Window.
QPalette::ColorRole BackRole(const QWidget* w) {
    if (w->inherits("QLineEdit") || w->inherits("QAbstractItemView") || w->inherits("QTextEdit") ||
        w->inherits("QPlainTextEdit") || w->inherits("QComboBox"))
        return QPalette::Base;
    if (w->inherits("QAbstractButton")) return QPalette::Button;
    return QPalette::Window;
}

QPalette::ColorRole ForeRole(const QWidget* w) {
    // Text drawn on a Base background uses Text; this keeps ForeRole paired with BackRole.
    if (BackRole(w) == QPalette::Base) return QPalette::Text;
    if (w->inherits("QAbstractButton")) return QPalette::ButtonText;
    return QPalette::WindowText;
}

}  // namespace

QColor VbColor(uint32_t color, const QPalette& p) {
    if (!IsSystemColor(color)) {
        // Example: 0x00332211 gives red 0x11, green 0x22 and blue 0x33, since the low byte is red.
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    }
    // For a value IsSystemColor accepts, only the low byte picks a palette role; an index not
    // listed falls back to the Window colour.
    switch (color & 0xFF) {
        case 0x02: return p.color(QPalette::Highlight);          // active caption
        case 0x05: return p.color(QPalette::Base);               // window background
        case 0x06: return p.color(QPalette::Shadow);             // window frame
        case 0x08: return p.color(QPalette::Text);               // window text
        case 0x09: return p.color(QPalette::HighlightedText);    // caption text
        case 0x0C: return p.color(QPalette::Dark);               // application workspace
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);             // button face
        case 0x10: return p.color(QPalette::Dark);               // button shadow
        case 0x11: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);
        case 0x17: return p.color(QPalette::ToolTipText);
        case 0x18: return p.color(QPalette::ToolTipBase);
        default: return p.color(QPalette::Window);
    }
}

// System colours resolve against the application palette, not a widget's.
QColor VbColor(uint32_t color) { return VbColor(color, QApplication::palette()); }

std::string VbTypeName(const QWidget* w) {
    if (!w) return "nothing";
    // The grid classes come first so that their own names win over any kind their bases would
    // match. The checkbox and option tests come before QAbstractButton, and QLabel before QFrame,
    // because each later class is a base of the earlier one.
    if (w->inherits("qsr::FEd3Grid")) return "fed3grid";
    if (w->inherits("qsr::FlexGrid")) return "msflexgrid";
    if (w->inherits("QLineEdit") || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit")) return "textbox";
    if (w->inherits("QComboBox")) return "combobox";
    if (w->inherits("QListWidget")) return "listbox";
    if (w->inherits("QCheckBox")) return "checkbox";
    if (w->inherits("QRadioButton")) return "optionbutton";
    if (w->inherits("QAbstractButton")) return "commandbutton";
    if (w->inherits("QLabel")) return "label";
    if (w->inherits("QGroupBox") || w->inherits("QFrame")) return "frame";
    // Fallback example: "qsr::Foo" becomes "foo", and "QSpinBox" becomes "spinbox".
    QString name = QString::fromLatin1(w->metaObject()->className());
    name = name.section(QStringLiteral("::"), -1);
    if (name.startsWith(QLatin1Char('Q'))) name = name.mid(1);
    return Utf8(name.toLower());
}

// A null widget or a property never set both read as false.
bool DataChanged(const QWidget* w) { return w && w->property(kDataChanged).toBool(); }

void SetDataChanged(QWidget* w, bool changed) {
    if (!w) return;
    // Tracking first means a control whose flag is set from code also starts raising it on user
    // edits.
    TrackDataChanged(w);
    w->setProperty(kDataChanged, changed);
}

void TrackDataChanged(QWidget* w) {
    // The qsrTracked mark keeps repeated calls, including those from TrackDataChangedAll and
    // SetDataChanged, from connecting the same signals twice.
    if (!w || w->property(kTracked).toBool()) return;
    w->setProperty(kTracked, true);
    // Each connection uses w as its context, so it is dropped when the widget is destroyed.
    auto raise = [w] { w->setProperty(kDataChanged, true); };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only on user typing, unlike textChanged, which setText also emits.
        QObject::connect(e, &QLineEdit::textEdited, w, raise);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated fires only on a user pick. An editable combo's line edit is wired as well, so
        // typed text counts.
        QObject::connect(c, &QComboBox::activated, w, raise);
        if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, w, raise);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // Selection changes count while the user acts on the list.
        QObject::connect(l, &QListWidget::itemSelectionChanged, w, [l, raise] {
            // Selection and item signals also fire when code fills or selects, so a change counts
            // only while the list has focus or the mouse.
            if (l->hasFocus() || l->underMouse()) raise();
        });
        QObject::connect(l, &QListWidget::itemChanged, w, [l, raise] {
            if (l->hasFocus() || l->underMouse()) raise();
        });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // clicked is not emitted by setChecked, so only a user click raises the flag; a
        // non-checkable button is never tracked.
        if (b->isCheckable()) QObject::connect(b, &QAbstractButton::clicked, w, raise);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        QObject::connect(t, &QTextEdit::textChanged, w, [t, raise] {
            // textChanged also fires on setText and setPlainText; the focus check keeps those from
            // counting.
            if (t->hasFocus()) raise();
        });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, w, [p, raise] {
            if (p->hasFocus()) raise();
        });
    }
}

void TrackDataChangedAll(QWidget* form) {
    if (!form) return;
    TrackDataChanged(form);
    // findChildren searches recursively, so controls inside nested containers are tracked too. A
    // control created after this call needs its own TrackDataChanged.
    for (QWidget* child : form->findChildren<QWidget*>()) TrackDataChanged(child);
}

bool IsLocked(const QWidget* w) {
    if (!w) return false;
    // A line edit answers from its read-only state, so read-only set outside SetLocked also counts
    // as locked.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    return w->property(kLocked).toBool();
}

void SetLocked(QWidget* w, bool locked) {
    if (!w) return;
    w->setProperty(kLocked, locked);
    // Text widgets lock through read-only, which keeps selection and copying, and return before
    // the event filter is installed.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setReadOnly(locked);
        return;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setReadOnly(locked);
        return;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setReadOnly(locked);
        return;
    }
    // An editable combo's line edit is made read-only, and the combo then falls through to the
    // filter so that its list cannot be opened or scrolled.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->setReadOnly(locked);
    QWidget* target = w;
    // Mouse and wheel events of a scroll area go to its viewport, so the filter is also installed
    // there. Text edits returned earlier.
    if (auto* view = qobject_cast<QAbstractScrollArea*>(w)) target = view->viewport();
    if (locked) {
        w->installEventFilter(TheLockFilter());
        if (target != w) target->installEventFilter(TheLockFilter());
    } else {
        w->removeEventFilter(TheLockFilter());
        if (target != w) target->removeEventFilter(TheLockFilter());
    }
}

uint32_t BackColor(const QWidget* w) {
    const QVariant v = w ? w->property(kBackColor) : QVariant();
    // A null widget or an unset property reports kColorWindowBackground.
    return v.isValid() ? v.toUInt() : kColorWindowBackground;
}

void SetBackColor(QWidget* w, uint32_t color) {
    if (!w) return;
    w->setProperty(kBackColor, color);
    QPalette p = w->palette();
    // The stored value is kept beside the palette, so BackColor returns what was set rather than
    // reading the palette back.
    p.setColor(BackRole(w), VbColor(color, QApplication::palette()));
    w->setPalette(p);
    // A plain widget does not paint its Window role unless autoFillBackground is on.
    if (BackRole(w) == QPalette::Window) w->setAutoFillBackground(true);
}

uint32_t ForeColor(const QWidget* w) {
    const QVariant v = w ? w->property(kForeColor) : QVariant();
    return v.isValid() ? v.toUInt() : kColorWindowText;
}

void SetForeColor(QWidget* w, uint32_t color) {
    if (!w) return;
    w->setProperty(kForeColor, color);
    QPalette p = w->palette();
    p.setColor(ForeRole(w), VbColor(color, QApplication::palette()));
    w->setPalette(p);
}

// A null widget or an unset property yields an empty string; SetDataField and SetTag ignore a null
// widget.
std::string DataField(const QWidget* w) { return w ? Utf8(w->property(kDataField).toString()) : std::string(); }

void SetDataField(QWidget* w, const std::string& value) {
    if (w) w->setProperty(kDataField, QStr(value));
}

std::string Tag(const QWidget* w) { return w ? Utf8(w->property(kTag).toString()) : std::string(); }

void SetTag(QWidget* w, const std::string& value) {
    if (w) w->setProperty(kTag, QStr(value));
}

}  // namespace qsr
