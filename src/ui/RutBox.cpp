// RUT text boxes.
#include "ui/RutBox.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"

namespace qsr {

namespace {

class RutBoxHook : public QObject {
public:
    RutBoxHook(QLineEdit* box, bool keepFocus) : QObject(box), box_(box), keepFocus_(keepFocus) {
        box->installEventFilter(this);
    }
    // Entering and leaving follow the focus between the program's controls
    // (switching windows away and back neither leaves nor enters the box).
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj == box_ && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
            const auto reason = static_cast<QFocusEvent*>(ev)->reason();
            if (ev->type() == QEvent::FocusIn && !entered_ && reason != Qt::PopupFocusReason) {
                entered_ = true;
                TxtRutFmt(box_);
            } else if (ev->type() == QEvent::FocusOut && entered_ && !checking_ &&
                       reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                entered_ = false;
                checking_ = true;
                TxtRutChk(box_, keepFocus_);
                checking_ = false;
            }
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    QLineEdit* box_;
    bool keepFocus_;
    bool entered_ = false;
    bool checking_ = false;
};

}  // namespace

void TxtRutFmt(QLineEdit* box) {
    if (TrimBlanks(Utf8(box->text())).empty() || IsLocked(box)) return;
    const bool changed = DataChanged(box);
    std::string plain;
    if (RutTextoEdicion(Utf8(box->text()), plain)) {
        box->setText(QStr(plain));
        box->selectAll();
    }
    SetDataChanged(box, changed);
}

bool TxtRutChk(QLineEdit* box, bool keepFocus) {
    const std::string text = TrimBlanks(Utf8(box->text()));
    if (Utf8(box->text()) != text) box->setText(QStr(text));
    if (text.empty() || IsLocked(box)) return true;
    const bool changed = DataChanged(box);
    std::string shown;
    const bool ok = RutTextoSalida(text, shown);
    if (ok) {
        box->setText(QStr(shown));
    } else {
        MsgLog(RutTextoInvalido(), vbExclamation);
        if (keepFocus) box->setFocus(Qt::OtherFocusReason);
    }
    SetDataChanged(box, changed);
    return ok;
}

void SetupRutBox(QLineEdit* box, bool keepFocus) {
    TrackDataChanged(box);
    SetKeyFilter(box, KeyRut);
    new RutBoxHook(box, keepFocus);
}

}  // namespace qsr
