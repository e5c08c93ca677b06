/*
 * Tests for the date box and the calendar window, driven through real focus changes and key clicks
 * against a clock fixed by SetClockForTests. DateForm sets up one box with SetupDateBox and moves
 * the focus in and out of it, since the box reads and rewrites its text on leaving and shows the
 * editable form on entering. The calendar tests call Prepare directly or open the window modally
 * through TxSelDate, with WhenModal pressing its buttons from inside the modal loop. Every test
 * that fixes the clock resets it at the end.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "support/TestSupport.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FrmCalendar.h"
#include "grid/UiColors.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// A window with a date box and a second box to move the focus to.
struct DateForm {
    QWidget form;
    QLineEdit* date = new QLineEdit(&form);
    QLineEdit* other = new QLineEdit(&form);
    // -99 means the read callback has not run yet.
    int32_t lastRead = -99;
    DateForm() {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(date);
        layout->addWidget(other);
        SetupDateBox(date, false, [this](int32_t d) { lastRead = d; });
        form.show();
        // Makes the form the active window so the setFocus calls in Enter and Leave move the focus
        // and the box's entry and exit work runs.
        QApplication::setActiveWindow(&form);
    }
    void Enter() { date->setFocus(Qt::TabFocusReason); }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
    void Type(const char* text) {
        Enter();
        // Selects the held text so the typed text replaces it rather than adding to it.
        date->selectAll();
        QTest::keyClicks(date, text);
        Leave();
    }
};

}  // namespace

TEST(DateBox, TypedDatesAreShownAndHeldAsDayNumbers) {
    SetClockForTests(DaysFromCivil(2024, 6, 12));
    DateForm f;
    f.Type("5/3/24");
    EXPECT_EQ(f.date->text().toStdString(), "05 mar 2024");
    EXPECT_EQ(DataField(f.date), "45356");
    EXPECT_EQ(f.lastRead, 45356);
    EXPECT_TRUE(DataChanged(f.date));
    f.Enter();
    EXPECT_EQ(f.date->text().toStdString(), "05/03/2024");
    f.Leave();

    // Missing parts come from the fixed clock: "5" gives June 2024, and a zero month or year takes
    // today's. Two-digit years 00 to 49 land in 20xx and 50 to 99 in 19xx.
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"050324", "05 mar 2024"},
        {"05032024", "05 mar 2024"},
        {"0503", "05 mar 2024"},
        {"5", "05 jun 2024"},
        {"5/0/2024", "05 jun 2024"},
        {"5/3/00", "05 mar 2024"},
        {"5/3/49", "05 mar 2049"},
        {"5/3/50", "05 mar 1950"},
        // No date: refused with a message, the date held before stays.
        {"503", ""},
        {"0/3/2024", ""},
        {"31/02/2024", ""},
        {"5/13/2024", ""},
        {"5/3/1900", ""},
        {"5/3/99999", ""},  // a year too large is no date, not a failure
    };
    // Text shown after the last accepted case; a refused case must leave it as it is.
    std::string anterior;
    for (const auto& c : cases) {
        Sink().Clear();
        f.Type(c.typed);
        if (*c.shown) {
            EXPECT_EQ(f.date->text().toStdString(), c.shown) << c.typed;
            EXPECT_TRUE(Sink().shown.empty()) << c.typed;
            anterior = c.shown;
        } else {
            EXPECT_EQ(f.date->text().toStdString(), anterior) << c.typed;
            // The last accepted case before the refused ones is "5/3/50", so its day number stays
            // held through all of them.
            EXPECT_EQ(DataField(f.date), "18327") << c.typed;  // 05/03/1950
            EXPECT_EQ(f.lastRead, 18327) << c.typed;
            ASSERT_EQ(Sink().shown.size(), 1u) << c.typed;
            EXPECT_EQ(Sink().Last(), "Fecha inválida.") << c.typed;
        }
    }
    // An emptied box is no date and no fault.
    Sink().Clear();
    f.Enter();
    f.date->clear();
    f.Leave();
    EXPECT_EQ(DataField(f.date), "");
    EXPECT_TRUE(Sink().shown.empty());
    SetClockForTests(std::nullopt);
}

TEST(DateBox, RewritingKeepsDataChangedAndLockedBoxesStay) {
    DateForm f;
    TxSetDate(f.date, 45356);
    // Clears the flag so the next check shows that the rewrite on entry and exit does not set it
    // again.
    SetDataChanged(f.date, false);
    f.Enter();
    f.Leave();
    EXPECT_EQ(f.date->text().toStdString(), "05 mar 2024");
    EXPECT_FALSE(DataChanged(f.date));

    // A locked box still gives back the day number it holds.
    SetLocked(f.date, true);
    EXPECT_EQ(TxGetDate(f.date), 45356);
    EXPECT_EQ(f.date->text().toStdString(), "05 mar 2024");
    EXPECT_EQ(TxReadDate(f.date, true, false), 45356);
    SetLocked(f.date, false);

    QLineEdit fresh;
    // A zero day number leaves the box empty, and TxSetDate sets the length limit on a box that
    // was never set up.
    TxSetDate(&fresh, 0);
    EXPECT_EQ(fresh.text().toStdString(), "");
    EXPECT_EQ(fresh.maxLength(), 12);
    // A month box stores the first day of the month, so 15 March is held as 1 March and shown as
    // "mar 2024".
    TxSetMonth(&fresh, DaysFromCivil(2024, 3, 15));
    EXPECT_EQ(DataField(&fresh), std::to_string(DaysFromCivil(2024, 3, 1)));
    EXPECT_EQ(fresh.text().toStdString(), "mar 2024");

    fresh.clear();
    // A required empty box reads as 0 and is painted in the required colour.
    EXPECT_EQ(TxDateVal(&fresh, true), 0);
    EXPECT_EQ(BackColor(&fresh), kColorRequired);
    fresh.setText("05 mar 2024");
    // With no stored day number, TxDateVal reads the date from the shown text.
    SetDataField(&fresh, "");
    EXPECT_EQ(TxDateVal(&fresh, true), 45356);
}

TEST(DateBox, PastedTextPassesTheDateFilter) {
    DateForm f;
    f.Enter();
    f.date->clear();
    QApplication::clipboard()->setText(QStringLiteral("12-03-2024"));
    Sink().Clear();
    QTest::keyClick(f.date, Qt::Key_V, Qt::ControlModifier);
    // The filter drops both dashes from the pasted text and beeps once for the whole paste.
    EXPECT_EQ(f.date->text().toStdString(), "12032024");
    EXPECT_EQ(Sink().beeps.size(), 1u);
    f.Leave();
    EXPECT_EQ(f.date->text().toStdString(), "12 mar 2024");
}

namespace {

// Runs f inside the next modal window's event loop.
void WhenModal(std::function<void(FrmCalendar&)> f) {
    // A zero-time timer runs only once the modal window's event loop is taking events, because
    // TxSelDate blocks until the window closes.
    QTimer::singleShot(0, [f] {
        auto* cal = qobject_cast<FrmCalendar*>(QApplication::activeModalWidget());
        ASSERT_NE(cal, nullptr);
        f(*cal);
    });
}

}  // namespace

TEST(FrmCalendar, OpensOnTheMonthAndKeepsTheLastDay) {
    SetClockForTests(DaysFromCivil(2024, 6, 12));
    FrmCalendar cal;
    cal.Prepare(0, 70, 20);
    // June 2024 begins on a Saturday: box 5 holds the 1st, box 16 today.
    EXPECT_EQ(cal.Tx_AnoMes->text().toStdString(), "Junio 2024");
    EXPECT_TRUE(cal.Tx_Dia[4]->isHidden());
    EXPECT_EQ(cal.Tx_Dia[5]->text().toStdString(), "1");
    EXPECT_EQ(cal.IdxDia(), 16);
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 6, 12));

    cal.Prepare(DaysFromCivil(2024, 1, 31), 70, 20);
    // The bar counts months from the current one: January is 5 before June.
    EXPECT_EQ(cal.Hs_Fecha->value(), -5);
    cal.Hs_Fecha->setValue(-4);
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 2, 29));
    cal.Hs_Fecha->setValue(-3);
    // The day from the start date is kept, not the clamped one: 31 January gives 29 February, then
    // 31 March.
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 3, 31));
    cal.Prepare(DaysFromCivil(2024, 1, 15), 70, 20);
    cal.Hs_Fecha->setValue(-4);
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 2, 15));

    // December 2024 begins on a Sunday: boxes 6 to 36.
    cal.Prepare(DaysFromCivil(2024, 12, 1), 70, 20);
    EXPECT_TRUE(cal.Tx_Dia[5]->isHidden());
    EXPECT_EQ(cal.Tx_Dia[6]->text().toStdString(), "1");
    EXPECT_EQ(cal.Tx_Dia[36]->text().toStdString(), "31");
    EXPECT_TRUE(cal.Tx_Dia[37]->isHidden());
    // Left on the 1st goes nowhere.
    QTest::keyClick(cal.Tx_Dia[6], Qt::Key_Left);
    EXPECT_EQ(cal.IdxDia(), 6);
    // Down moves one week: 1 December becomes the 8th.
    QTest::keyClick(cal.Tx_Dia[6], Qt::Key_Down);
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 12, 8));

    // A start date far away opens on the current month.
    cal.Prepare(DaysFromCivil(1900, 5, 20), 70, 20);
    // The month is replaced by today's, but the day 20 is kept.
    EXPECT_EQ(cal.FechaAct(), DaysFromCivil(2024, 6, 20));

    // A short interval lets the timer fire within the wait and set the title.
    cal.Timer1->setInterval(1);
    QTest::qWait(30);
    EXPECT_EQ(cal.windowTitle().toStdString(), "Calendario.");
    SetClockForTests(std::nullopt);
}

TEST(FrmCalendar, PicksIntoADateBox) {
    SetClockForTests(DaysFromCivil(2024, 6, 12));
    QWidget form;
    auto* box = new QLineEdit(&form);
    form.show();
    const int32_t today = DaysFromCivil(2024, 6, 12);
    {
        FrmCalendar cal;
        WhenModal([](FrmCalendar& c) { c.bt_Ok->click(); });
        // Ok returns 1 and writes the picked day into the box, both as text and as a day number.
        EXPECT_EQ(cal.TxSelDate(box, true, false), 1);
        EXPECT_EQ(box->text().toStdString(), "12 jun 2024");
        EXPECT_EQ(DataField(box), std::to_string(today));
    }
    {
        QLineEdit empty;
        SetDataChanged(&empty, false);
        FrmCalendar cal;
        WhenModal([](FrmCalendar& c) { c.bt_Cancel->click(); });
        // Cancel returns 2 and leaves the text empty, yet the box is still marked changed.
        EXPECT_EQ(cal.TxSelDate(&empty, false, false), 2);
        EXPECT_EQ(empty.text().toStdString(), "");
        EXPECT_TRUE(DataChanged(&empty));
    }
    {
        // A double click on a day picks it; a locked month hides the bar.
        FrmCalendar cal;
        WhenModal([](FrmCalendar& c) {
            EXPECT_TRUE(c.Hs_Fecha->isHidden());
            EXPECT_TRUE(c.Bt_Today->isHidden());
            QTest::mouseDClick(c.Tx_Dia[20], Qt::LeftButton);
        });
        // With the month locked, box 20 is 20 - 5 + 1 = 16 June.
        EXPECT_EQ(cal.TxSelDate(box, false, true), 1);
        EXPECT_EQ(box->text().toStdString(), "16 jun 2024");
    }
    {
        QLineEdit month;
        month.setText("mar 2024");
        FrmCalendar cal;
        WhenModal([](FrmCalendar& c) { c.bt_Ok->click(); });
        // The month in the box's text is kept, and its first day is stored.
        EXPECT_EQ(cal.TxSelMonth(&month, false), 1);
        EXPECT_EQ(month.text().toStdString(), "mar 2024");
        EXPECT_EQ(DataField(&month), std::to_string(DaysFromCivil(2024, 3, 1)));
    }
    SetClockForTests(std::nullopt);
}
