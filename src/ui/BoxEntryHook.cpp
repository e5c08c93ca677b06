// Entering and leaving a text box (see BoxEntryHook.h).
#include "ui/BoxEntryHook.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "common/Msg.h"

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
            reentrado_ = false;
            Entra();
        } else if (ev->type() == QEvent::FocusOut && entered_ && !Ocupado() && reason != Qt::PopupFocusReason &&
                   reason != Qt::ActiveWindowFocusReason) {
            entered_ = false;
            reentrado_ = false;
            Sale();
        }
    }
    return QObject::eventFilter(obj, ev);
}

void BoxEntryHook::SaleAhora() {
    if (!armado_ || !entered_ || Ocupado()) return;
    if (reentrado_ && box_->text() == textoReentrado_) return;
    entered_ = false;
    reentrado_ = false;
    Sale();
    // The focus stays in the box (the window is only asked to save): it is
    // in its edit form again, as the clerk left it, should the window stay.
    // While a box is up the window is not active, so its focus is the one
    // it gives back.
    if (armado_ && !entered_ && box_->window()->focusWidget() == box_) {
        entered_ = true;
        Entra();
        reentrado_ = true;
        textoReentrado_ = box_->text();
    }
}

GanchoCaja::GanchoCaja(QLineEdit* box, std::function<void()> entra, std::function<void()> sale,
                       std::function<std::string()> rechazo)
    : BoxEntryHook(box), entra_(std::move(entra)), sale_(std::move(sale)), rechazo_(std::move(rechazo)) {}

void GanchoCaja::Entra() {
    if (entra_) entra_();
}

void GanchoCaja::Sale() {
    if (ocupado_ || !sale_) return;
    ocupado_ = true;
    sale_();
    ocupado_ = false;
}

namespace {

// Brings the control into view: each tab that holds it becomes the current one.
void MuestraPestana(QWidget* control) {
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* padre = w->parentWidget();
        if (!padre) break;
        if (auto* pestanas = qobject_cast<QTabWidget*>(padre->parentWidget())) {
            const int i = pestanas->indexOf(w);
            if (i >= 0) pestanas->setCurrentIndex(i);
        }
    }
}

}  // namespace

bool CajasListasParaGrabar(QWidget* ventana) {
    if (!ventana) return true;
    const QList<BoxEntryHook*> ganchos = ventana->findChildren<BoxEntryHook*>();
    // The box being typed in first: its text is the one the clerk sees last.
    std::vector<BoxEntryHook*> orden;
    for (BoxEntryHook* g : ganchos)
        if (g->Armado() && g->Entrado()) orden.push_back(g);
    for (BoxEntryHook* g : ganchos)
        if (g->Armado() && !g->Entrado()) orden.push_back(g);
    for (BoxEntryHook* g : orden) {
        QLineEdit* caja = g->Caja();
        if (!caja->isEnabled() || caja->isReadOnly()) continue;
        const std::string rechazo = g->Rechazo();
        if (rechazo.empty()) continue;
        Informa({TipoAviso::Advertencia, rechazo});
        MuestraPestana(caja);
        caja->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (BoxEntryHook* g : orden)
        if (g->Armado() && g->Entrado()) g->SaleAhora();
    return true;
}

DesarmaGanchos::~DesarmaGanchos() {
    // Declared last, this goes before any other member of the window: its
    // controls and its state are all still whole here.
    for (BoxEntryHook* h : ventana_->findChildren<BoxEntryHook*>()) h->Desarma();
}

}  // namespace qsr
