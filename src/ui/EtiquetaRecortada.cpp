// The label that ends a text too long for it in "…" (see EtiquetaRecortada.h).
#include "ui/EtiquetaRecortada.h"

#include <QPainter>
#include <QStyle>

namespace qsr {

EtiquetaRecortada::EtiquetaRecortada(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString EtiquetaRecortada::TextoVisible() const {
    const int ancho = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
    return fontMetrics().elidedText(text(), Qt::ElideRight, ancho > 0 ? ancho : 0);
}

QSize EtiquetaRecortada::minimumSizeHint() const {
    const QSize s = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("Xxx…")), s.height()};
}

void EtiquetaRecortada::paintEvent(QPaintEvent*) {
    const QString visible = TextoVisible();
    // The whole text on hover, only when part of it is hidden.
    const QString tip = visible == text() ? QString() : text();
    if (toolTip() != tip) setToolTip(tip);
    QPainter p(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), visible, foregroundRole());
}

}  // namespace qsr
