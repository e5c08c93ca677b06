// The pop-up date picker "Calendario": one month as six weeks of day boxes
// (weeks start on Monday, Sundays in red, today in the caption colour),
// moved month by month with a scroll bar, with a today button and OK and
// Cancel.  A window's "?" button beside a date box creates one, calls
// TxSelDate(box, true, false) and deletes it again.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace qsr {

class FrmCalendar : public QDialog {
    Q_OBJECT

public:
    explicit FrmCalendar(QWidget* parent = nullptr);

    // Shows the picker modally on fecha's month (0: today) with the scroll
    // range anosAntes years back and anosDespues forward; fecha receives the
    // picked date.  1 after OK, 2 otherwise.
    int16_t SelDate(int32_t& fecha, int16_t anosAntes, int16_t anosDespues);
    // Picks a date for a date box (ui/DateBox.h) placed under it; 1 when a
    // date was written into the box, 2 otherwise.  The box's DataChanged is
    // raised when the date differs from the box's former one.
    int16_t TxSelDate(QLineEdit* tx, bool bLocate, bool bLockMonth);
    // The same for a month box (first of the month, "mmm yyyy").
    int16_t TxSelMonth(QLineEdit* tx, bool bLocate);
    // Places the calendar's top left corner at (x, y) twips of frm's client area.
    void Locate(QWidget* frm, float x, float y);

    // Runs the window's load work once (SelDate does it itself).
    void Load();
    // SelDate without showing the window: the month painted, the date selected.
    void Prepare(int32_t fecha, int16_t anosAntes, int16_t anosDespues);

    int32_t FechaHoy() const { return fechaHoy_; }
    int32_t FechaAct() const { return fechaAct_; }
    int32_t FechaRes() const { return fechaRes_; }
    int16_t IdxDia() const { return idxDia_; }
    int16_t Resultado() const { return resultado_; }

    QLineEdit* Tx_AnoMes;
    std::array<QLabel*, 7> Label1;
    std::array<QLineEdit*, 42> Tx_Dia;
    QScrollBar* Hs_Fecha;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    QPushButton* Bt_Today;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Hs_Fecha_Scroll();
    void Bt_Today_Click();
    void bt_Ok_Click();
    void Timer1_Timer();
    void Tx_Dia_GotFocus(int i);
    void Tx_Dia_KeyDown(int i, int key);
    void Tx_Dia_DblClick(int i);
    void ShowMonth(int32_t d);
    void LocateCtl(QLineEdit* box);
    void PlaceAt(QPoint globalTopLeft);
    void StyleDay(int i);

    int32_t fechaHoy_ = 0;
    int32_t fechaIni_ = 0;
    int32_t fechaAct_ = 0;
    int32_t fechaRes_ = 0;
    int16_t idxDia_ = 0;
    int16_t resultado_ = 2;
    bool bLockMonth_ = false;
    bool loaded_ = false;
    bool timerDone_ = false;
    std::array<bool, 42> today_{};
    std::array<bool, 42> border_{};
};

}  // namespace qsr
