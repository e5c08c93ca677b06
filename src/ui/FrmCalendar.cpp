// The pop-up date picker.
#include "ui/FrmCalendar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Texto.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/WinHelpers.h"
#include "grid/DateText.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// Geometry of the design, in twips.
QRect Tw(int left, int top, int width, int height) {
    // Rounds each twip value to the nearest whole pixel, so a design size is rounded on its own
    // and not derived from rounded edges; at 15 twips a pixel, 255 twips become 17 pixels and 2055
    // become 137.
    auto px = [](int t) { return static_cast<int>(std::lround(t / double(kTwipsPerPixel))); };
    return QRect(px(left), px(top), px(width), px(height));
}

// Gives "#rrggbb" for style sheets; the alpha channel is dropped.
QString Css(const QColor& c) { return c.name(QColor::HexRgb); }

// 1 Monday ... 7 Sunday.
int WeekdayFromMonday(int32_t day) { return (WeekdayVb(day) + 5) % 7 + 1; }

// The month name is looked up with the month number as index; ShowMonth compares two of these
// titles to tell whether the shown month is today's.
std::string TitleOf(int32_t day) {
    return QelEnv.MesNombre[static_cast<size_t>(MonthVb(day))] + " " + std::to_string(YearVb(day));
}

// A day box: a read-only text box drawn edge to edge, so that two digits fit
// its 255 twips.
class DayBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Set by StyleDay; paintEvent draws only these, not the palette.
    QColor back, fore;
    bool border = false;

protected:
    // Replaces QLineEdit's painting entirely: no frame, no cursor, no selection, just the fill, an
    // optional frame and the text right-aligned with 1 pixel left and 3 right.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), back);
        if (border) {
            p.setPen(VbColor(kColorWindowText));
            // Shrunk by one pixel so the one-pixel pen's right and bottom edges fall inside the
            // widget.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        p.setPen(fore);
        p.setFont(font());
        p.drawText(rect().adjusted(1, 0, -3, 0), int(Qt::AlignRight | Qt::AlignVCenter), text());
    }
};

}  // namespace

FrmCalendar::FrmCalendar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCalendar"));
    setWindowTitle(QStringLiteral("Calendario"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set on the dialog so that every child created below inherits the 8-point font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    const QColor face = VbColor(kColorButtonFace);

    Tx_AnoMes = new QLineEdit(this);
    Tx_AnoMes->setObjectName(QStringLiteral("Tx_AnoMes"));
    Tx_AnoMes->setGeometry(Tw(120, 120, 2055, 315));
    Tx_AnoMes->setReadOnly(true);
    Tx_AnoMes->setAlignment(Qt::AlignCenter);
    Tx_AnoMes->setFocusPolicy(Qt::NoFocus);
    QFont bold = small;
    bold.setBold(true);
    Tx_AnoMes->setFont(bold);

    // Monday first, matching WeekdayFromMonday; the last heading is Sunday and is red like the
    // Sunday column of day boxes.
    static const char* const kDays[7] = {"Lu", "Ma", "Mi", "Ju", "Vi", "Sá", "Do"};
    for (int i = 0; i < 7; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(kDays[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(Tw(120 + 300 * i, 540, 255, 255));
        Label1[i]->setAlignment(Qt::AlignCenter);
        if (i == 6) Label1[i]->setStyleSheet(QStringLiteral("color: %1;").arg(Css(VbColor(kColorRed))));
    }
    // Six weeks of seven boxes; box i sits in column i % 7 and row i / 7, so box 15 is the Tuesday
    // of the third week at 420, 1320 twips.
    for (int i = 0; i < 42; ++i) {
        auto* box = new DayBox(this);
        box->setObjectName(QStringLiteral("Tx_Dia_%1").arg(i));
        box->setGeometry(Tw(120 + 300 * (i % 7), 840 + 240 * (i / 7), 255, 215));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFrame(false);
        box->setFocusPolicy(Qt::ClickFocus);  // not in the Tab order
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // Routes focus, arrow keys and double-clicks of every day box through eventFilter.
        box->installEventFilter(this);
        Tx_Dia[i] = box;
        // today_ and border_ are still all false here, so every box starts plain.
        StyleDay(i);
    }

    Hs_Fecha = new QScrollBar(Qt::Horizontal, this);
    Hs_Fecha->setObjectName(QStringLiteral("Hs_Fecha"));
    Hs_Fecha->setGeometry(Tw(120, 2280, 2055, 255));
    Hs_Fecha->setFocusPolicy(Qt::NoFocus);
    // Prepare and Bt_Today_Click block this signal and call Hs_Fecha_Scroll themselves, so the
    // month is redrawn exactly once.
    connect(Hs_Fecha, &QScrollBar::valueChanged, this, [this] { Hs_Fecha_Scroll(); });

    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setGeometry(Tw(2280, 120, 855, 315));
    bt_Ok->setDefault(true);
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });

    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setGeometry(Tw(2280, 480, 855, 315));
    // Cancel leaves resultado_ at the 2 that Load set.
    connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Bt_Today = new QPushButton(QStringLiteral("&Hoy"), this);
    Bt_Today->setObjectName(QStringLiteral("Bt_Today"));
    Bt_Today->setGeometry(Tw(2280, 2220, 855, 315));
    connect(Bt_Today, &QPushButton::clicked, this, [this] { Bt_Today_Click(); });

    Timer1 = new QTimer(this);
    // Started by Load; Timer1_Timer stops it on its first tick, so it acts once, about a second
    // after loading.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    const QRect client = Tw(0, 0, 3255, 2685);
    setFixedSize(client.size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, face);
    setPalette(pal);
}

// Sunday boxes (column 6) get red text; today's box is filled red on a Sunday or in the caption
// colour otherwise, with white text; the selected box gets a frame.
void FrmCalendar::StyleDay(int i) {
    auto* box = static_cast<DayBox*>(Tx_Dia[static_cast<size_t>(i)]);
    const bool sunday = i % 7 == 6;
    box->back = VbColor(kColorButtonFace);
    box->fore = VbColor(sunday ? kColorRed : kColorWindowText);
    if (today_[static_cast<size_t>(i)]) {
        box->back = sunday ? VbColor(kColorRed) : VbColor(kColorActiveCaption);
        box->fore = Qt::white;
    }
    box->border = border_[static_cast<size_t>(i)];
    box->update();
}

// Guarded by loaded_, so bLockMonth_ must be set before the first call for the scroll bar and
// today button to be hidden.
void FrmCalendar::Load() {
    if (loaded_) return;
    loaded_ = true;
    resultado_ = 2;
    if (bLockMonth_) {
        Hs_Fecha->setVisible(false);
        Bt_Today->setVisible(false);
        // Shrinks the window by the hidden button's height.
        setFixedSize(width(), height() - Bt_Today->height());
    }
    Timer1->start();
}

void FrmCalendar::Prepare(int32_t fecha, int16_t anosAntes, int16_t anosDespues) {
    Load();
    fechaHoy_ = static_cast<int32_t>(Today());
    if (fecha == 0) fecha = fechaHoy_;
    fechaIni_ = fechaAct_ = fechaRes_ = fecha;
    const QSignalBlocker block(Hs_Fecha);
    // The scroll value counts months from today's month; with 70 and 20 years it spans -840..240.
    Hs_Fecha->setRange(-12 * anosAntes, 12 * anosDespues);
    // Months between the wanted date and today: March 2020 against January 2024 gives 843 - 889 =
    // -46.
    int offset = ((YearVb(fechaIni_) - 1950) * 12 + MonthVb(fechaIni_)) -
                 ((YearVb(fechaHoy_) - 1950) * 12 + MonthVb(fechaHoy_));
    // Beyond 70 years back or 20 forward the picker opens on today's month.
    if (offset < -840 || offset > 240) offset = 0;
    // Outside the scroll range the nearest month of the range opens.
    Hs_Fecha->setValue(offset);
    // Called directly because the blocker suppressed valueChanged; it is still alive but this call
    // does not set the value.
    Hs_Fecha_Scroll();
}

int16_t FrmCalendar::SelDate(int32_t& fecha, int16_t anosAntes, int16_t anosDespues) {
    Prepare(fecha, anosAntes, anosDespues);
    exec();
    // fechaRes_ only changes in bt_Ok_Click; otherwise it holds the starting date Prepare gave it.
    fecha = fechaRes_;
    return resultado_;
}

// Keeps the day of the month across months, but a day that was the last of its month, or does not
// exist in the new one, becomes the new month's last day: 31 January becomes 28 or 29 February, 30
// April becomes 31 May, 15 January becomes 15 February.
void FrmCalendar::Hs_Fecha_Scroll() {
    const int a = DayVb(fechaAct_);
    const int oldLen = DaysInMonth(YearVb(fechaAct_), MonthVb(fechaAct_));
    // The first day of the month lying Hs_Fecha->value() months from today's month.
    const auto first = static_cast<int32_t>(DateSerialVb(YearVb(fechaHoy_), MonthVb(fechaHoy_) + Hs_Fecha->value(), 1));
    const int newLen = DaysInMonth(YearVb(first), MonthVb(first));
    // Dates are day numbers, so first + n - 1 is the month's nth day.
    if (a == oldLen || a > newLen)
        fechaAct_ = first + newLen - 1;
    else
        fechaAct_ = first + a - 1;
    ShowMonth(fechaAct_);
}

void FrmCalendar::ShowMonth(int32_t d) {
    try {
        int32_t first = 0, last = 0;
        RangoMes(d, first, last);
        const std::string title = TitleOf(first);
        Tx_AnoMes->setText(QStr(title));
        const bool current = title == TitleOf(fechaHoy_);
        Tx_AnoMes->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }")
                                     .arg(Css(VbColor(kColorButtonFace)),
                                          Css(VbColor(current ? kColorActiveCaption : kColorWindowText))));
        // w is 1 for a month starting on Monday; a month starting on Wednesday has w = 3, leaves
        // boxes 0 and 1 empty and puts day 1 in box 2.
        const int w = WeekdayFromMonday(first);
        for (int i = 0; i < w - 1; ++i) Tx_Dia[static_cast<size_t>(i)]->setVisible(false);
        int focus = -1;
        for (int k = 0; k <= last - first; ++k) {
            const int i = w - 1 + k;
            QLineEdit* box = Tx_Dia[static_cast<size_t>(i)];
            box->setVisible(true);
            box->setText(QString::number(k + 1));
            // Which box is framed and which is today is recomputed for every shown day, and
            // StyleDay paints from these flags.
            border_[static_cast<size_t>(i)] = first + k == d;
            today_[static_cast<size_t>(i)] = first + k == fechaHoy_;
            if (first + k == d) {
                idxDia_ = static_cast<int16_t>(i);
                focus = i;
            }
            StyleDay(i);
        }
        // w + (last - first) is the box after the last day: a 31-day month from box 2 fills 2..32
        // and hides 33..41.
        for (int i = w + (last - first); i < 42; ++i) {
            Tx_Dia[static_cast<size_t>(i)]->setVisible(false);
            Tx_Dia[static_cast<size_t>(i)]->clear();
            border_[static_cast<size_t>(i)] = today_[static_cast<size_t>(i)] = false;
        }
        // Emptied boxes are ignored by Tx_Dia_GotFocus and Tx_Dia_DblClick, which check for empty
        // text.
        for (int i = 0; i < w - 1; ++i) {
            Tx_Dia[static_cast<size_t>(i)]->clear();
            border_[static_cast<size_t>(i)] = today_[static_cast<size_t>(i)] = false;
        }
        // Focusing raises FocusIn, which reaches Tx_Dia_GotFocus and re-selects the same box.
        if (focus >= 0) Tx_Dia[static_cast<size_t>(focus)]->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
        // A month that cannot be drawn leaves the boxes as they were.
    }
}

// A click or arrow on a day moves the frame from the old box to this one and rebuilds fechaAct_
// from the box's day number in the shown month.
void FrmCalendar::Tx_Dia_GotFocus(int i) {
    QLineEdit* box = Tx_Dia[static_cast<size_t>(i)];
    if (box->text().isEmpty()) return;
    const int old = idxDia_;
    border_[static_cast<size_t>(old)] = false;
    StyleDay(old);
    idxDia_ = static_cast<int16_t>(i);
    border_[static_cast<size_t>(i)] = true;
    StyleDay(i);
    fechaAct_ = static_cast<int32_t>(DateSerialVb(YearVb(fechaAct_), MonthVb(fechaAct_), box->text().toInt()));
}

void FrmCalendar::Tx_Dia_KeyDown(int i, int key) {
    int target = -1;
    switch (key) {
        case Qt::Key_Left: target = i - 1; break;
        case Qt::Key_Up: target = i - 7; break;
        case Qt::Key_Right: target = i + 1; break;
        case Qt::Key_Down: target = i + 7; break;
        default: return;
    }
    // Arrows move by one day or one week but never into a hidden box, so they cannot leave the
    // shown month.
    if (target < 0 || target > 41 || Tx_Dia[static_cast<size_t>(target)]->isHidden()) return;
    Tx_Dia[static_cast<size_t>(target)]->setFocus(Qt::OtherFocusReason);
    // Without a shown window no focus event comes: select the box directly.
    if (!isVisible()) Tx_Dia_GotFocus(target);
}

void FrmCalendar::Tx_Dia_DblClick(int i) {
    if (Tx_Dia[static_cast<size_t>(i)]->text().isEmpty()) return;
    ClickButton(bt_Ok, true);
}

// Only OK copies the shown date to the result and sets 1.
void FrmCalendar::bt_Ok_Click() {
    fechaRes_ = fechaAct_;
    resultado_ = 1;
    accept();
}

// Setting fechaAct_ to today first makes Hs_Fecha_Scroll keep today's day number, so today is
// selected; the call is direct since the value may already be 0 and then no signal would come.
void FrmCalendar::Bt_Today_Click() {
    fechaAct_ = fechaHoy_;
    {
        const QSignalBlocker block(Hs_Fecha);
        Hs_Fecha->setValue(0);
    }
    Hs_Fecha_Scroll();
}

void FrmCalendar::Timer1_Timer() {
    Timer1->stop();
    if (timerDone_) return;
    timerDone_ = true;
    // The scroll bar's geometry is logged in twips before it is moved.
    const QRect g = Hs_Fecha->geometry();
    WriteLog(std::string("Calendar: Hs_Fecha.visible=") + BoolText(!Hs_Fecha->isHidden()) +
             ", bLockMonth=" + BoolText(bLockMonth_) + ", x=" + std::to_string(g.x() * kTwipsPerPixel) +
             ", y=" + std::to_string(g.y() * kTwipsPerPixel) + ", w=" + std::to_string(g.width() * kTwipsPerPixel) +
             ", h=" + std::to_string(g.height() * kTwipsPerPixel));
    // Left edge under the title box and bottom level with the today button's bottom, in pixels.
    Hs_Fecha->move(Tx_AnoMes->x(), Bt_Today->y() + Bt_Today->height() - Hs_Fecha->height());
    setWindowTitle(windowTitle() + QStringLiteral("."));
    if (!bLockMonth_) Hs_Fecha->setVisible(true);
}

// The loop only finds which day box sent the event; arrows and double-clicks are consumed so the
// line edit never handles them, everything else goes on to QDialog.
bool FrmCalendar::eventFilter(QObject* obj, QEvent* event) {
    for (int i = 0; i < 42; ++i) {
        if (obj != Tx_Dia[static_cast<size_t>(i)]) continue;
        switch (event->type()) {
            case QEvent::FocusIn:
                Tx_Dia_GotFocus(i);
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
                    Tx_Dia_KeyDown(i, key);
                    return true;
                }
                break;
            }
            case QEvent::MouseButtonDblClick:
                Tx_Dia_DblClick(i);
                return true;
            default:
                break;
        }
        break;
    }
    return QDialog::eventFilter(obj, event);
}

void FrmCalendar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus set by ShowMonth before the window was shown is set again once it is.
    if (idxDia_ >= 0) Tx_Dia[static_cast<size_t>(idxDia_)]->setFocus(Qt::OtherFocusReason);
}

int16_t FrmCalendar::TxSelDate(QLineEdit* tx, bool bLocate, bool bLockMonth) {
    // The box's earlier change flag is kept so the call never clears it.
    const bool changed = DataChanged(tx);
    bLockMonth_ = bLockMonth;
    const int32_t old = TxDateVal(tx, false);
    Load();
    if (bLocate) LocateCtl(tx);
    int32_t picked = old;
    // Opens the picker 70 years back and 20 forward, within Prepare's offset limits.
    const int16_t r = SelDate(picked, 70, 20);
    int16_t result = 2;
    if (r == 1) {
        tx->setText(QStr(FmtFecha(picked, kFmtFechaBox)));
        SetDataField(tx, std::to_string(picked));
        result = 1;
    }
    SetDataChanged(tx, changed || picked != old);
    return result;
}

int16_t FrmCalendar::TxSelMonth(QLineEdit* tx, bool bLocate) {
    const std::string text = TrimBlanks(Utf8(tx->text()));
    // An empty box gives 0, which opens on today.
    const int32_t old = text.empty() ? 0 : ValFecha("01 " + text);
    Load();
    if (bLocate) LocateCtl(tx);
    int32_t picked = old;
    if (SelDate(picked, 70, 20) != 1) return 2;
    // Whatever day is picked, the box stores the first of its month.
    const int32_t first = FechaYMD(YearVb(picked), MonthVb(picked), 1);
    SetDataField(tx, std::to_string(first));
    tx->setText(QStr(FmtFecha(first, kFmtMesBox)));
    return 1;
}

void FrmCalendar::PlaceAt(QPoint global) {
    if (global.x() < 0) global.setX(0);
    move(global);
    CenterForm(this, -1);
}

void FrmCalendar::LocateCtl(QLineEdit* box) {
    // The calendar's right edge lines up with the box's right edge plus a scroll bar's width in
    // pixels, its top one pixel below the box.
    const int x = box->x() + box->width() - frameGeometry().width() + QelEnv.VScrollWidth / kTwipsPerPixel;
    const int y = box->y() + box->height() + 1;
    QWidget* container = box->parentWidget();
    PlaceAt(container ? container->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
}

// Twips become pixels; y gets one more pixel before rounding, and without a form the point is
// taken as global.
void FrmCalendar::Locate(QWidget* frm, float x, float y) {
    const QPoint p(static_cast<int>(std::lround(x / kTwipsPerPixel)),
                   static_cast<int>(std::lround(y / kTwipsPerPixel + 1)));
    PlaceAt(frm ? frm->mapToGlobal(p) : p);
}

}  // namespace qsr
