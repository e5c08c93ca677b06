// Date text boxes.
#include "ui/DateBox.h"

#include <QLineEdit>
#include <cmath>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "ui/BoxEntryHook.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

bool Editable(const QLineEdit* box) { return box->isEnabled() && !IsLocked(box); }

int32_t DataFieldDay(const QLineEdit* box) {
    return static_cast<int32_t>(std::nearbyint(Val(DataField(box))));
}

class DateBoxHook : public BoxEntryHook {
public:
    DateBoxHook(QLineEdit* box, bool month, std::function<void(int32_t)> onRead)
        : BoxEntryHook(box), month_(month), onRead_(std::move(onRead)) {}

protected:
    void Entra() override { TxGetDate(box_); }
    void Sale() override {
        const int32_t d = TxReadDate(box_, true, month_);
        if (onRead_) onRead_(d);
    }

private:
    bool month_;
    std::function<void(int32_t)> onRead_;
};

}  // namespace

int32_t TxGetDate(QLineEdit* box) {
    const bool changed = DataChanged(box);
    const int32_t d = TrimBlanks(DataField(box)).empty() ? ValFecha(Utf8(box->text())) : DataFieldDay(box);
    if (!Editable(box)) return d;
    box->setText(d > 0 ? QStr(FmtFecha(d, kFmtFechaEdit)) : QString());
    SetDataChanged(box, changed);
    return d;
}

int32_t TxReadDate(QLineEdit* box, bool, bool bMonth) {
    const bool changed = DataChanged(box);
    if (!Editable(box)) return DataFieldDay(box);
    int32_t result = 0;
    if (TrimBlanks(Utf8(box->text())).empty()) {
        SetDataField(box, "");
    } else if (!DataField(box).empty() &&
               Utf8(box->text()) == FmtFecha(DataFieldDay(box), bMonth ? kFmtMesBox : kFmtFechaBox)) {
        // Still the shown form of the held date (set while the box had the
        // focus): read as typed digits it would become another date.
        result = DataFieldDay(box);
    } else {
        // ParseFecha answers 0, -1 or -2 for a text that is no date, also for
        // a part too large for a date (a year typed as 99999).
        const double parsed = ParseFecha(Utf8(box->text()), "dmy", false);
        result = static_cast<int32_t>(std::nearbyint(parsed));
        if (result <= 0) {
            // An impossible date (31/02, month 13) is refused: the date the
            // box held stays, and the clerk is told why his text went.
            result = DataField(box).empty() ? 0 : DataFieldDay(box);
            Informa({TipoAviso::Advertencia, kMsgFechaInvalida});
        }
        if (bMonth)
            TxSetMonth(box, result, kFmtMesBox);
        else
            TxSetDate(box, result, kFmtFechaBox);
    }
    SetDataChanged(box, changed);
    return result;
}

void TxSetDate(QLineEdit* box, double date, const std::string& fmt) {
    if (date > 0) {
        const auto day = static_cast<int32_t>(std::floor(date));
        SetDataField(box, std::to_string(day));
        box->setText(QStr(FmtFecha(day, fmt)));
    } else {
        SetDataField(box, "");
        box->clear();
    }
    // QLineEdit's "no limit" is its largest length.
    if (Editable(box) && box->maxLength() == 32767) box->setMaxLength(static_cast<int>(fmt.size()) + 1);
}

void TxSetMonth(QLineEdit* box, double date, const std::string& fmt) {
    if (date > 0) {
        const auto day = static_cast<int32_t>(std::floor(date));
        const int32_t first = FechaYMD(YearVb(day), MonthVb(day), 1);
        SetDataField(box, std::to_string(first));
        box->setText(QStr(FmtFecha(first, fmt)));
    } else {
        SetDataField(box, "");
        box->clear();
    }
}

int32_t TxDateVal(QLineEdit* box, bool bRequired) {
    if (TrimBlanks(Utf8(box->text())).empty()) {
        SetBackReq(box, bRequired);
        return 0;
    }
    if (!DataField(box).empty()) return DataFieldDay(box);
    return ValFecha(Utf8(box->text()));
}

void SetupDateBox(QLineEdit* box, bool bMonth, std::function<void(int32_t)> onRead) {
    TrackDataChanged(box);
    SetKeyFilter(box, KeyFecha);
    new DateBoxHook(box, bMonth, std::move(onRead));
}

}  // namespace qsr
