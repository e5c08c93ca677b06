// RUT text boxes.
#include "ui/RutBox.h"

#include <QLineEdit>

#include "common/Msg.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "ui/BoxEntryHook.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"

namespace qsr {

namespace {

// Entry hook of a RUT box: the base BoxEntryHook calls Entra on focus-in, Sale on focus-out and
// Rechazo for the refusal message.
class RutBoxHook : public BoxEntryHook {
public:
    RutBoxHook(QLineEdit* box, bool keepFocus) : BoxEntryHook(box), keepFocus_(keepFocus) {}
    std::string Rechazo() const override { return RutRechazado(box_); }

protected:
    void Entra() override { TxtRutFmt(box_); }
    // The check's message takes the focus away and may give it back: the
    // check does not start again meanwhile.
    void Sale() override {
        checking_ = true;
        TxtRutChk(box_, keepFocus_);
        checking_ = false;
    }
    bool Ocupado() const override { return checking_; }

private:
    bool keepFocus_;
    bool checking_ = false;
};

}  // namespace

void TxtRutFmt(QLineEdit* box) {
    if (TrimBlanks(Utf8(box->text())).empty() || IsLocked(box)) return;
    // DataChanged is read before setText and put back afterwards, so the switch to the plain form
    // is not taken as an edit.
    const bool changed = DataChanged(box);
    std::string plain;
    // When RutTextoEdicion fails, the box keeps the text as it is.
    if (RutTextoEdicion(Utf8(box->text()), plain)) {
        box->setText(QStr(plain));
        box->selectAll();
    }
    SetDataChanged(box, changed);
}

std::string RutRechazado(const QLineEdit* box) {
    const std::string text = TrimBlanks(Utf8(box->text()));
    std::string shown;
    // Only RutTextoSalida's success matters here; the dotted form it writes into shown is
    // discarded.
    if (text.empty() || IsLocked(box) || RutTextoSalida(text, shown)) return std::string();
    return RutTextoInvalido();
}

bool TxtRutChk(QLineEdit* box, bool keepFocus) {
    const std::string text = TrimBlanks(Utf8(box->text()));
    // Surrounding blanks are written back even when the box turns out empty or locked below.
    if (Utf8(box->text()) != text) box->setText(QStr(text));
    if (text.empty() || IsLocked(box)) return true;
    const bool changed = DataChanged(box);
    std::string shown;
    const bool ok = RutTextoSalida(text, shown);
    if (ok) {
        box->setText(QStr(shown));
    } else {
        // The invalid text is not cleared, so the clerk can correct it.
        MsgLog(RutTextoInvalido(), vbExclamation);
        if (keepFocus) box->setFocus(Qt::OtherFocusReason);
    }
    SetDataChanged(box, changed);
    return ok;
}

void SetupRutBox(QLineEdit* box, bool keepFocus) {
    // Change tracking and the key filter are set up before the hook that reformats and checks the
    // box.
    TrackDataChanged(box);
    SetKeyFilter(box, KeyRut);
    new RutBoxHook(box, keepFocus);
}

}  // namespace qsr
