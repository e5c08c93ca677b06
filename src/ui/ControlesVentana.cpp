// Small pieces many windows build with (see ControlesVentana.h).
#include "ui/ControlesVentana.h"

#include <QApplication>
#include <QLabel>

namespace qsr {

QLabel* NuevoEnlace(QWidget* parent, const char* nombre, const QString& texto, std::function<void()> alClic) {
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    if (alClic) QObject::connect(l, &QLabel::linkActivated, l, [f = std::move(alClic)](const QString&) { f(); });
    return l;
}

RelojEspera::RelojEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
RelojEspera::~RelojEspera() { QApplication::restoreOverrideCursor(); }

}  // namespace qsr
