// Shared helpers of the legal-table windows (see AyudasParametros.h).
#include "ui/params/AyudasParametros.h"

#include <QComboBox>

#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "params/MesParametros.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"

namespace qsr {

void LlenaCbAno(QComboBox* cb, const PayrollContext& ctx, int32_t extra) {
    const RangoAnos r = AnosEditorMes(ctx, extra);
    cb->clear();
    CbFillRangoAnos(cb, r.desde, r.hasta, r.ano);
}

std::optional<double> NumeroCelda(const std::string& texto) {
    if (TrimBlanks(texto).empty()) return std::nullopt;
    return ValDbl(texto);
}

std::string NumeroEdicion(const std::string& texto) {
    const double v = ValDbl(texto);
    // Up to 15 significant digits, the decimal point turned into the comma
    // the clerk types.
    std::string s = StrDbl(v);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

}  // namespace qsr
