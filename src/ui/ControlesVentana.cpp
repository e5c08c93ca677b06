// Small pieces many windows build with (see ControlesVentana.h).
#include "ui/ControlesVentana.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "print/PageSurface.h"

namespace qsr {

// A QPushButton inside a dialog is auto-default by default, so a focused one would fire on Enter;
// setAutoDefault(false) stops that. The name is read as Latin-1, the caption and tip as UTF-8, and
// a null tip leaves no tooltip.
QPushButton* Boton(QWidget* parent, const char* nombre, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

QRadioButton* Opcion(QWidget* parent, const char* nombre, const char* caption) {
    auto* o = new QRadioButton(QString::fromUtf8(caption), parent);
    o->setObjectName(QString::fromLatin1(nombre));
    return o;
}

QLabel* NuevoEnlace(QWidget* parent, const char* nombre, const QString& texto, std::function<void()> alClic) {
    // The text is HTML-escaped so that characters such as < or & show as typed; the href only
    // makes the text a link, and the click handler ignores its value.
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    // The label is the connection's context, so the connection ends with the label; the lambda
    // owns the moved function. Without alClic the label only looks like a link.
    if (alClic) QObject::connect(l, &QLabel::linkActivated, l, [f = std::move(alClic)](const QString&) { f(); });
    return l;
}

QHBoxLayout* FilaBotones(QBoxLayout* raiz, std::initializer_list<QWidget*> izquierda,
                         std::initializer_list<QWidget*> derecha) {
    auto* fila = new QHBoxLayout();
    for (QWidget* w : izquierda) fila->addWidget(w);
    fila->addStretch();
    for (QWidget* w : derecha) fila->addWidget(w);
    // raiz takes the row as a child layout. The stretch pushes derecha to the right edge; with
    // both lists empty the row holds only the stretch.
    raiz->addLayout(fila);
    return fila;
}

void MuestraExcepcion(const std::exception& e) {
    // A print the clerk cancelled is no failure: nothing to tell, as the
    // print dialog's own cancel tells nothing.
    if (EsImpresionCancelada(e)) {
        WriteLog(std::string("Impresión cancelada: ") + e.what());
        return;
    }
    SetErr(e);
    MsgErr(e.what());
}

void MuestraError(const std::function<void()>& accion) {
    try {
        // Only exceptions derived from std::exception are caught here; anything else keeps
        // propagating to the caller.
        accion();
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

RelojEspera::RelojEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
RelojEspera::~RelojEspera() { QApplication::restoreOverrideCursor(); }

// Qt keeps override cursors on a stack: this pops the wait cursor pushed by the enclosing
// RelojEspera, and the destructor pushes one back so that RelojEspera's own restore stays
// balanced.
PausaReloj::PausaReloj() { QApplication::restoreOverrideCursor(); }
PausaReloj::~PausaReloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }

}  // namespace qsr
