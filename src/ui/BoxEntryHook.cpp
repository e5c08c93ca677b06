// Entering and leaving a text box (see BoxEntryHook.h).
#include "ui/BoxEntryHook.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace qsr {

BoxEntryHook::BoxEntryHook(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

bool BoxEntryHook::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == box_ && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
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

}  // namespace qsr
