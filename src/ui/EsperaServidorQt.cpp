// The box of a long wait for the data server (see EsperaServidorQt.h).
#include "ui/EsperaServidorQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "db/EsperaServidor.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

// Whether an object is the box, a part of it or its window.
bool DeLaCaja(const QObject* o, const QWidget* caja) {
    if (const auto* w = qobject_cast<const QWindow*>(o)) return w == caja->windowHandle();
    for (; o; o = o->parent())
        if (o == caja) return true;
    return false;
}

// The receiver of a refused event, for the log: its class and name.
std::string Receptor(const QObject* o) {
    std::string s = o->metaObject()->className();
    if (!o->objectName().isEmpty()) s += " \"" + o->objectName().toStdString() + "\"";
    return s;
}

// While the box is up, the program's windows get what paints them and
// keeps their shape, and nothing else (see EsperaServidorQt.h).
class FiltroEspera : public QObject {
public:
    explicit FiltroEspera(QWidget* caja) : caja_(caja) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (DeLaCaja(o, caja_)) return false;
        const QEvent::Type t = e->type();
        if (t == QEvent::Close) {
            e->ignore();
            return true;
        }
        if (t == QEvent::MetaCall || t >= QEvent::User) {
            WriteLog("Espera del servidor de datos: no se hizo " +
                     (t == QEvent::MetaCall ? std::string("una llamada en cola")
                                            : "un evento del programa (tipo " + std::to_string(int(t)) + ")") +
                     " para " + Receptor(o) + ": llegó durante la espera y no se puede dejar para después.");
            return true;
        }
        return e->isInputEvent() || t == QEvent::Timer || t == QEvent::SockAct || t == QEvent::SockClose ||
               t == QEvent::Shortcut || t == QEvent::Leave || t == QEvent::Drop;
    }

private:
    QWidget* caja_;
};

struct Caja {
    std::unique_ptr<QProgressDialog> dialogo;
    std::unique_ptr<FiltroEspera> filtro;
    bool detener = false;
};

Caja& LaCaja() {
    static Caja c;
    return c;
}

QString Segundos(int64_t ms) {
    const int64_t s = (ms + 500) / 1000;
    return QString::number(s) + (s == 1 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

// Each end the wait may have, with its own time: rows another clerk's save
// holds are waited for until the lock wait's end, a server that does not
// answer until the time-out; once the lock wait's end is past, the wait is
// not for rows, and the time-out alone is named.
QString Texto(const EsperaServidor& e) {
    QString t = QStringLiteral("Esperando respuesta del servidor de datos (") + QStr(e.donde) +
                QStringLiteral(")...\n\nLleva ") + Segundos(e.esperadoMs) + QStringLiteral(" esperando");
    const bool bloqueo =
        e.bloqueoMs > 0 && e.esperadoMs < e.bloqueoMs && (e.limiteMs <= 0 || e.bloqueoMs < e.limiteMs);
    if (!bloqueo) {
        if (e.limiteMs > 0) t += QStringLiteral("; se dejará de esperar a los ") + Segundos(e.limiteMs);
        return t + QStringLiteral(".");
    }
    t += QStringLiteral(".\nSi otro usuario está grabando los mismos datos, se dejará de esperar a los ") +
         Segundos(e.bloqueoMs);
    if (e.limiteMs > 0) t += QStringLiteral(";\nsi el servidor no responde, a los ") + Segundos(e.limiteMs);
    return t + QStringLiteral(".");
}

void Abre(Caja& c) {
    auto* d = new QProgressDialog(QApplication::activeWindow());
    c.dialogo.reset(d);
    c.detener = false;
    d->setWindowTitle(QStr(AppTitle()));
    // Only the box takes the clerk's input, whichever window he looks at.
    d->setWindowModality(Qt::ApplicationModal);
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setMinimumDuration(0);
    d->setCancelButtonText(QStringLiteral("Detener"));
    d->setMinimumWidth(480);
    QObject::connect(d, &QProgressDialog::canceled, d, [] { LaCaja().detener = true; });
    c.filtro = std::make_unique<FiltroEspera>(d);
    qApp->installEventFilter(c.filtro.get());
    // The ordinary cursor over the box, even inside a wait cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    d->show();
    d->raise();
    d->activateWindow();
}

void Cierra(Caja& c) {
    if (!c.dialogo) return;
    qApp->removeEventFilter(c.filtro.get());
    c.dialogo->hide();
    c.dialogo.reset();
    c.filtro.reset();
    QApplication::restoreOverrideCursor();
}

}  // namespace

bool GanchoCajaEspera(const EsperaServidor& e) {
    if (!qApp || QThread::currentThread() != qApp->thread()) return true;
    Caja& c = LaCaja();
    if (e.termina) {
        Cierra(c);
        return true;
    }
    if (e.esperadoMs < kEsperaAntesDeCajaMs) return true;
    if (!c.dialogo) Abre(c);
    QProgressDialog& d = *c.dialogo;
    if (!c.detener) {
        if (e.limiteMs > 0) {
            d.setMaximum(static_cast<int>(e.limiteMs / 100));
            d.setValue(static_cast<int>(std::min(e.esperadoMs, e.limiteMs) / 100));
        } else {
            d.setMaximum(0);
        }
        d.setLabelText(Texto(e));
    }
    QCoreApplication::processEvents();
    return !c.detener;
}

void InstalaEsperaServidor() { FijaEsperaServidor(GanchoCajaEspera); }

QProgressDialog* CajaEsperaServidor() { return LaCaja().dialogo.get(); }

}  // namespace qsr
