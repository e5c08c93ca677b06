// Small window routines.
#include "ui/WinHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "ui/CtlProps.h"
#include "grid/UiColors.h"

namespace qsr {

std::string NombreEmpresaVisible(const std::string& razon) {
    // Only ASCII a–z counts as lower case. A name written in capitals, digits and accented letters
    // alone therefore goes through ProperCase.
    for (const char c : razon)
        if (c >= 'a' && c <= 'z') return razon;
    return ProperCase(razon);
}

namespace {

QPointer<QWidget>& MainRef() {
    // A QPointer turns null when the main window is destroyed, so later callers get nullptr rather
    // than a stale pointer.
    static QPointer<QWidget> ref;
    return ref;
}

int TwWinHelpers(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace

QWidget* FindWinTitle(const std::string& title) {
    const std::string wanted = UCase(title);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // Windows without a title are skipped.
        const QString caption = w->windowTitle().left(100);
        if (caption.isEmpty()) continue;
        // Both sides are upper-cased and the search is a substring search. The first match in
        // topLevelWidgets order wins.
        if (UCase(Utf8(caption)).find(wanted) != std::string::npos) return w;
    }
    return nullptr;
}

bool ActivateWin(const std::string& title, int32_t showCommand) {
    QWidget* w = FindWinTitle(title);
    if (!w) {
        GetMsgSink().Beep(0);
        return false;
    }
    if (showCommand == 2)
        w->showMinimized();
    else
        w->show();
    w->raise();
    w->activateWindow();
    return true;
}

void CenterForm(QWidget* form, int16_t& mode) {
    // Mode is passed by reference, so the caller's -555 becomes 2.
    if (mode == -555) mode = 2;
    const QScreen* screen = form->screen() ? form->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    const QRect f = form->frameGeometry();
    // The frame position is taken relative to the screen's origin and converted to twips, like the
    // sizes.
    int left = TwWinHelpers(f.x() - s.x()), top = TwWinHelpers(f.y() - s.y());
    const int width = TwWinHelpers(f.width()), height = TwWinHelpers(f.height());
    const int sw = TwWinHelpers(s.width()), sh = TwWinHelpers(s.height());
    if (mode == 2) {
        // For example, a screen 28800 twips wide and a form 12000 wide give left (28800-12000)/2 =
        // 8400.
        left = (sw - width) / 2;
        top = (sh - height) / 2;
    } else {
        // A window above the screen or below its bottom is pulled up so that its bottom edge, with
        // a caption height of room, meets the screen's bottom. A window taller than the screen
        // ends with a negative top.
        if (top < 0 || top + height + QelEnv.CaptionHeight > sh) top = sh - height - QelEnv.CaptionHeight;
        if (left < 0 || left + width > sw) left = sw - width - QelEnv.FrameWidth;
    }
    // Twips are converted back to pixels and offset by the screen's origin.
    form->move(s.x() + left / kTwipsPerPixel, s.y() + top / kTwipsPerPixel);
}

// This overload accepts a temporary mode, such as a literal 2. The rewritten value is discarded.
void CenterForm(QWidget* form, int16_t&& mode) {
    int16_t m = mode;
    CenterForm(form, m);
}

void ClickButton(QAbstractButton* button, bool onlyIfUsable) {
    if (!button) return;
    if (onlyIfUsable && (!button->isEnabled() || button->isHidden())) return;
    // A queued invocation runs the click from the event loop, after the current handler has
    // returned.
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

void SetMainWindowRef(QWidget* mainWindow) { MainRef() = mainWindow; }

QWidget* MainWindowRef() { return MainRef(); }

void SetBtnDown(QAbstractButton* button) {
    QWidget* main = MainRef();
    if (!main || !button || button->property("Style").toInt() != 1) return;
    auto* picture = main->findChild<QLabel*>(QStringLiteral("Im_Down"));
    if (!picture) return;
    // A label without a picture leaves the button unchanged.
    const QPixmap pm = picture->pixmap();
    if (pm.isNull()) return;
    // The picture's white is its mask colour: the button's face shows through.
    QPixmap masked = pm;
    masked.setMask(pm.createMaskFromColor(Qt::white));
    button->setIcon(QIcon(masked));
    button->setIconSize(masked.size());
    // The caption is cleared, so only the picture shows.
    button->setText(QString());
}

int16_t FitPicture(QLabel* box, const std::string& fileName, float maxWidth, float maxHeight, bool fit,
                   bool showErrors) {
    // The label stays hidden while loading and after any error. Only the success paths show it
    // again.
    box->setVisible(false);
    QPixmap pm;
    if (!fileName.empty()) {
        // The old picture is removed before the checks, so a failed load leaves the label empty.
        box->clear();
        int16_t err = 0;
        std::string desc;
        if (!QFileInfo::exists(QStr(fileName))) {
            err = 53;
            desc = "Archivo no encontrado";
        } else if (!pm.load(QStr(fileName))) {
            err = 481;
            desc = "Imagen no válida";
        }
        if (err != 0) {
            if (showErrors) {
                WriteLog("FitPicture: Error " + std::to_string(err) + ", " + desc + "\t" + fileName);
                MsgLog("Error " + std::to_string(err) + ", " + desc + "\n" + fileName, vbExclamation);
            }
            return err;
        }
        box->setPixmap(pm);
        box->setScaledContents(false);
        // With fit, the label starts at the picture's own size and is scaled below.
        if (fit) box->resize(pm.size());
    } else {
        pm = box->pixmap();
    }
    const double w = TwWinHelpers(pm.width()), h = TwWinHelpers(pm.height());
    if (!fit || (w == maxWidth && h == maxHeight)) {
        box->setVisible(true);
        return 0;
    }
    // A zero-sized picture gets scale 1, which avoids dividing by zero.
    const double sx = w > 0 ? maxWidth / w : 1;
    const double sy = h > 0 ? maxHeight / h : 1;
    double bw, bh;
    // The smaller scale is used, so the picture keeps its proportions. For example, 2000x1000
    // twips into 1000x1000 gives sx 0.5 and sy 1, so the size is 1000 wide and 500 high.
    if (sx > sy) {
        bh = maxHeight;
        bw = w * sy;
    } else {
        bw = maxWidth;
        bh = h * sx;
    }
    box->setScaledContents(true);
    // The size in twips is converted to pixels and rounded to the nearest pixel.
    box->resize(static_cast<int>(std::lround(bw / kTwipsPerPixel)), static_cast<int>(std::lround(bh / kTwipsPerPixel)));
    box->setVisible(true);
    return 0;
}

void BlinkLabel(QLabel* label, QTimer* timer) {
    timer->stop();
    // The label is toggled, and the interval is chosen for the next state: visible becomes hidden
    // for 300 ms, and hidden becomes visible for 700 ms. The timer is stopped and restarted so the
    // new interval starts counting from now.
    if (!label->isHidden()) {
        label->setVisible(false);
        timer->setInterval(300);
    } else {
        label->setVisible(true);
        timer->setInterval(700);
    }
    timer->start();
}

void ShowInTaskbar(QWidget* form) {
    const bool shown = form->isVisible();
    // A Qt::Tool window has no taskbar entry. Changing window flags hides a widget, so a window
    // that was visible is shown again.
    form->setWindowFlag(Qt::Tool, false);
    form->setWindowFlag(Qt::Window, true);
    if (shown) form->show();
}

}  // namespace qsr
