// The start window (see FrmStart.h).  The picture is drawn rather than
// shipped: a coloured field with the product's name.
#include "ui/shell/FrmStart.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "common/Env.h"
#include "common/Msg.h"
#include "common/VbFormat.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

// Labels sit at absolute positions over the painted background, which the fixed window size keeps
// in place; the transparent background lets the gradient show through.
QLabel* EtiquetaStart(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h, int size,
                 bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setPointSize(size);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

}  // namespace

FrmStart::FrmStart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStart"));
    setWindowTitle(QStringLiteral("QsRemu"));
    setWindowIcon(Icono());
    // Fixed size, because every label position and the painted layout assume 520×320.
    setFixedSize(520, 320);

    // The features the picture announces.
    const char* rasgos[] = {"Isla de Pascua", "Depósito Convenido", "Sucursales DJ1802", "Vacac. Proporc.",
                            "Seg. Acc. Patronal", " Reliq Previred"};
    // Rows start at y 112 and step 24; i == 4 does not advance, so the fifth and sixth labels
    // share y 208 (112, 136, 160, 184, 208, 208).
    int y = 112;
    for (int i = 0; i < 6; ++i) {
        // Only the fifth label gets its own object name and member; the others are found only as
        // "La_Rasgo".
        QLabel* l = EtiquetaStart(this, i == 4 ? "La_SegAcc" : "La_Rasgo", QStr(rasgos[i]), 330, y, 180, 20, 10);
        // Replaces the white set by EtiquetaStart with a pale yellow for the feature list.
        l->setStyleSheet(QStringLiteral("color: #ffe9a8; background: transparent;"));
        if (i == 4) La_SegAcc = l;
        else y += 24;
    }
    // Hidden, so the sixth feature alone shows in the spot the two share.
    La_SegAcc->hide();

    La_Ver = EtiquetaStart(this, "La_Ver", QStringLiteral("Versión ") + QStr(QelEnv.AppVersion), 28, 236, 260, 20, 10);
    La_Fecha = EtiquetaStart(this, "La_Fecha", QStr(FormatDate(QelEnv.AppExeDate, "d mmm yyyy")), 28, 256, 260, 20, 10);
    // Empty until the start-up has progress to show.
    La_Msg = EtiquetaStart(this, "La_Msg", QString(), 28, 288, 470, 20, 9);
}

// Drawn once into a function-local static; later calls return the same icon, as does the start
// window's own paintEvent.
QIcon FrmStart::Icono() {
    static QIcon icono;
    if (icono.isNull()) {
        QPixmap pm(64, 64);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(22, 78, 140));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(2, 2, 60, 60, 12, 12);
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("$R"));
        p.end();
        icono = QIcon(pm);
    }
    return icono;
}

// Paints the gradient from top-left to bottom-right, the icon, the name and the subtitle; a faint
// vertical line at x 310 separates them from the feature labels at x 330.
void FrmStart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(14, 52, 96));
    g.setColorAt(1, QColor(22, 110, 130));
    p.fillRect(rect(), g);
    p.drawPixmap(28, 30, Icono().pixmap(64, 64));
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(104, 26, 400, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QsRemu"));
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(106, 72, 400, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sistema de Remuneraciones"));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(310, 110, 310, 250);
}

void FrmStart::Msg(const std::string& texto) {
    setCursor(Qt::WaitCursor);
    // Events are processed before and after the update, so the cursor and text repaint while the
    // caller's start-up work blocks the event loop.
    DoEvents();
    // "." is the progress tick; any other text becomes the stored text and restarts the count.
    if (texto != ".") {
        texto_ = texto;
        contador_ = 0;
    }
    // Example: Msg("Actualizando") shows the text with count 0; the next nine "." calls (counts 1
    // to 9) each add a dot; the tenth (count 10) shows the text alone again.
    if (contador_ % 10 != 0) {
        La_Msg->setText(La_Msg->text() + QStringLiteral("."));
    } else {
        La_Msg->setText(QStr(texto_));
    }
    // Past the largest count the text simply starts over.
    contador_ = contador_ == INT32_MAX ? 0 : contador_ + 1;
    DoEvents();
}

}  // namespace qsr
