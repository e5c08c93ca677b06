// Text boxes and the edit state of windows.
#include "ui/TextBoxes.h"

#include <QLineEdit>
#include <QWidget>

#include "common/ChkNombre.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "platform/Cp1252.h"
#include "ui/BoxEntryHook.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// Each name is wrapped in commas and matched as ",name,", so only a whole lower-cased name
// matches: "bt_close" is found, but "bt_clos" is not.
const std::string kUsableButtons = ",bt_cancel,bt_cancelar,bt_close,bt_cerrar,bt_print,bt_imprimir,bt_preview,bt_copyexcel,";

// The controls of a window in creation order; a control's own inner widgets
// (a combo's text part, a grid's editors) are not controls of the window.
void Controls(QWidget* parent, std::vector<QWidget*>& out) {
    // Containers such as frames are searched recursively. The leaf types are added, but their
    // inner widgets are not. Child windows are skipped along with their controls.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const std::string type = VbTypeName(w);
        static const char* const kLeaves[] = {"textbox", "combobox", "listbox", "checkbox", "optionbutton",
                                              "commandbutton", "label", "fed3grid", "msflexgrid",
                                              "scrollbar", "spinbox", "progressbar"};
        bool leaf = false;
        for (const char* l : kLeaves) leaf = leaf || type == l;
        out.push_back(w);
        if (!leaf) Controls(w, out);
    }
}

uint32_t FormBackColor(const QWidget* form) {
    const QVariant v = form->property("BackColor");
    // A window without a BackColor property is taken to have the button face colour.
    return v.isValid() ? v.toUInt() : kColorButtonFace;
}

}  // namespace

void SetFormEdit(QWidget* form, bool editable) {
    std::vector<QWidget*> controls;
    Controls(form, controls);
    for (QWidget* w : controls) {
        const std::string type = VbTypeName(w);
        const std::string name = LCase(Utf8(w->objectName()));
        if (type == "textbox") {
            SetLocked(w, !editable);
            // A locked box takes the window's colour, so it reads as plain text.
            SetBackColor(w, editable ? kColorWhite : FormBackColor(form));
        } else if (type == "combobox") {
            SetLocked(w, !editable);
        } else if (type == "fed3grid") {
            // An editable grid has its own SetLocked, which this code calls instead of the generic
            // property.
            static_cast<FlexGrid*>(w)->SetLocked(!editable);
        } else if (type == "listbox" || type == "checkbox" || type == "optionbutton") {
            w->setEnabled(editable);
        } else if (type == "commandbutton") {
            const bool usable = kUsableButtons.find("," + name + ",") != std::string::npos ||
                                w->property("Cancel").toBool();
            // Usable buttons are never touched, so viewing mode never disables them and editing
            // mode never re-enables them.
            if (!usable) w->setEnabled(editable);
        }
    }
}

void TxtLock(QWidget* box, bool lock) {
    SetLocked(box, lock);
    if (lock) {
        box->setCursor(Qt::ArrowCursor);
        SetBackColor(box, kColorButtonFace);
        // ClickFocus takes the box out of the Tab order but still lets a click give it the focus.
        box->setFocusPolicy(Qt::ClickFocus);
    } else {
        box->unsetCursor();
        SetBackColor(box, kColorWindowBackground);
        box->setFocusPolicy(Qt::StrongFocus);
    }
}

void TxtReadOnly(QWidget* box, bool lock) { TxtLock(box, lock); }

void TxtPlaceholder(QLineEdit* box, bool entering) {
    if (Tag(box) != "#PH") return;
    const bool changed = DataChanged(box);
    // A grey foreground is the only sign that the hint is showing.
    const bool hintShown = ForeColor(box) == kColorGrayText;
    if (entering && hintShown) {
        box->clear();
        SetForeColor(box, kColorWindowText);
    } else if (!entering && box->text().isEmpty()) {
        // The tool tip is the hint text.
        box->setText(box->toolTip());
        SetForeColor(box, kColorGrayText);
    }
    // The hint swap leaves DataChanged as it was, so showing or clearing a hint never counts as an
    // edit.
    SetDataChanged(box, changed);
}

void TxtSelAll(QWidget* control) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->selectAll();
        // On a hint box whose hint is showing, the selected hint is then cleared, leaving an empty
        // box.
        TxtPlaceholder(e, true);
    }
}

std::string TxtPhValue(const QLineEdit* box) {
    if (Tag(box) != "#PH" || ForeColor(box) == kColorGrayText) return std::string();
    return Utf8(box->text());
}

void TxtNumNorm(QLineEdit* box) {
    double v = 0;
    // A blank box, a locked box and a text that LeeMonto cannot read are left untouched.
    if (TrimBlanks(Utf8(box->text())).empty() || IsLocked(box) || !LeeMonto(Utf8(box->text()), v)) return;
    const bool changed = DataChanged(box);
    // An empty pattern writes the number with no thousands separators.
    box->setText(QStr(Format(v, "")));
    box->selectAll();
    SetDataChanged(box, changed);
}

void TxtFmtMonto(QLineEdit* box, uint8_t decimals) {
    // The flag is read before any rewrite. The early return below leaves the text untouched, so
    // there is no flag to restore.
    const bool changed = DataChanged(box);
    const std::string text = Utf8(box->text());
    double v = 0;
    if (!TrimBlanks(text).empty() && !IsLocked(box)) {
        if (!LeeMonto(text, v)) return;  // kept as typed, for the clerk to mend
        // For example, decimals 2 gives "#,##0.00" and decimals 0 gives "#,##0".
        const std::string pattern = decimals == 0 ? "#,##0" : "#,##0." + std::string(decimals, '0');
        box->setText(QStr(Format(v, pattern)));
    } else if (TrimBlanks(text).empty()) {
        box->clear();
    }
    SetDataChanged(box, changed);
}

std::string MontoRechazado(const QLineEdit* box) {
    double v = 0;
    // A disabled or locked box is never refused.
    if (!box->isEnabled() || IsLocked(box) || LeeMonto(Utf8(box->text()), v)) return std::string();
    return kMsgNumeroInvalido;
}

void SetupMontoBox(QLineEdit* box, std::function<void()> alSalir, std::function<void()> alEntrar,
                   std::function<std::string()> rechazo) {
    // The default refusal is MontoRechazado on this box. The same rechazo is given to the exit
    // handler and to the hook.
    if (!rechazo) rechazo = [box] { return MontoRechazado(box); };
    new GanchoCaja(
        box, alEntrar ? std::move(alEntrar) : std::function<void()>([box] { TxtNumNorm(box); }),
        [box, alSalir = std::move(alSalir), rechazo] {
            // A text that is no amount stays as typed and is told at once;
            // the save refuses it too, so nothing of it is stored as 0.
            if (const std::string r = rechazo(); !r.empty()) {
                // The return comes before alSalir, so the window's formatting and rules never run
                // on a text that is not a number.
                Informa({TipoAviso::Advertencia, r});
                return;
            }
            if (alSalir) alSalir();
        },
        rechazo);
}

bool TxtChkNombre(QLineEdit* box, const std::string& fieldName, bool ask) {
    const std::string text = TrimBlanks(Utf8(box->text()));
    box->setText(QStr(text));
    // DataChanged is passed on, so ChkNombre can let an untouched box pass.
    if (ChkNombre(text, fieldName, ask, DataChanged(box))) return true;
    box->setFocus();
    return false;
}

bool TxtObligatorio(QLineEdit* box, const std::string& message, int32_t minLength) {
    const std::string text = TrimBlanks(Utf8(box->text()));
    box->setText(QStr(text));
    // Utf8Length counts characters, not bytes, and the test is strictly greater: with minLength 2,
    // "ab" fails and "abc" passes.
    if (static_cast<int32_t>(Utf8Length(text)) > minLength) {
        // A passing box drops any required-field yellow back to the window background.
        SetBackColor(box, kColorWindowBackground);
        return true;
    }
    if (!message.empty()) MsgLog(message, vbExclamation);
    if (box->isEnabled()) box->setFocus();
    return false;
}

void SetBackReq(QWidget* control, bool required) {
    SetBackColor(control, required ? kColorRequired : kColorWindowBackground);
}

void ClearDataChanged(QWidget* form) {
    SetDataChanged(form, false);
    // findChildren reaches every descendant, including the inner widgets of controls, which
    // Controls skips.
    for (QWidget* w : form->findChildren<QWidget*>()) SetDataChanged(w, false);
}

}  // namespace qsr
