// Entering and leaving a text box (see BoxEntryHook.h).
#include "ui/BoxEntryHook.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace qsr {

BoxEntryHook::BoxEntryHook(QLineEdit* box) : QObject(box), box_(box), caja_(box) { box->installEventFilter(this); }

bool BoxEntryHook::eventFilter(QObject* obj, QEvent* ev) {
    if (armado_ && obj == caja_ && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
        // A box whose QLineEdit part is gone is being destroyed: Qt clears
        // its focus from QWidget's destructor, when the box's window (if it
        // goes too) is already no more than a QWidget.  Asking the box's
        // class reaches only what is left of it, never the derived classes.
        if (!qobject_cast<const QLineEdit*>(obj)) {
            Desarma();
            return QObject::eventFilter(obj, ev);
        }
        const auto reason = static_cast<QFocusEvent*>(ev)->reason();
        if (ev->type() == QEvent::FocusIn && !entered_ && reason != Qt::PopupFocusReason) {
            entered_ = true;
            Entra();
        } else if (ev->type() == QEvent::FocusOut && entered_ && !Ocupado() && reason != Qt::PopupFocusReason &&
                   reason != Qt::ActiveWindowFocusReason) {
            entered_ = false;
            Sale();
        }
    }
    return QObject::eventFilter(obj, ev);
}

DesarmaGanchos::~DesarmaGanchos() {
    // Declared last, this goes before any other member of the window: its
    // controls and its state are all still whole here.
    for (BoxEntryHook* h : ventana_->findChildren<BoxEntryHook*>()) h->Desarma();
}

}  // namespace qsr
