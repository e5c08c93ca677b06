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

// The day number the box's text stands for: 0 for an empty box, the held
// date while the text is still its shown form (set while the box had the
// focus: read as typed digits it would become another date).  False for a
// text that is no date: ParseFecha answers 0, -1 or -2 for it, also for a
// part too large for a date (a year typed as 99999) and an impossible date
// (31/02, month 13).
bool FechaDelTexto(const QLineEdit* box, bool bMonth, int32_t& dia) {
    dia = 0;
    const std::string texto = Utf8(box->text());
    if (TrimBlanks(texto).empty()) return true;
    if (!DataField(box).empty() && texto == FmtFecha(DataFieldDay(box), bMonth ? kFmtMesBox : kFmtFechaBox)) {
        dia = DataFieldDay(box);
        return true;
    }
    dia = static_cast<int32_t>(std::nearbyint(ParseFecha(texto, "dmy", false)));
    if (dia > 0) return true;
    dia = 0;
    return false;
}

class DateBoxHook : public BoxEntryHook {
public:
    DateBoxHook(QLineEdit* box, bool month, std::function<void(int32_t)> onRead)
        : BoxEntryHook(box), month_(month), onRead_(std::move(onRead)) {}

    std::string Rechazo() const override {
        if (!Editable(box_)) return std::string();
        int32_t d = 0;
        if (Entrado()) return FechaDelTexto(box_, month_, d) ? std::string() : kMsgFechaInvalida;
        // Left, its text was read then (or set by the window with its date):
        // only a text the save would read as no date is refused.
        const std::string t = Utf8(box_->text());
        return TrimBlanks(t).empty() || !DataField(box_).empty() || ValFecha(t) > 0 ? std::string()
                                                                                 : kMsgFechaInvalida;
    }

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
    } else {
        if (!FechaDelTexto(box, bMonth, result)) {
            // Refused: the date the box held stays, and the clerk is told
            // why his text went.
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
