// Year-picker range, value formats by unit, the export notice and the
// month-before test.
#include "payroll/AyudasVentanas.h"

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"

namespace qsr {

// The year shown selected is not clamped to the range: a year passed in outside desde to hasta is
// returned as it is.
RangoAnos RangoCbAno(int32_t ano, int32_t nAnosExtra) {
    const int32_t actual = YearVb(Today());
    const bool hayEmpresa = EmpresaActual.AnoMes != 0;
    RangoAnos r;
    if (hayEmpresa) {
        // For example, first month 201503, last month 202406 and nAnosExtra 2 give 2003 to 2027;
        // only the lower end widens with nAnosExtra.
        r.desde = EmpresaActual.MinAnoMes / 100 - 10 - nAnosExtra;
        r.hasta = EmpresaActual.MaxAnoMes / 100 + 3;
    } else {
        r.desde = actual - 10;
        r.hasta = actual + 1;
    }
    r.ano = ano;
    if (ano == -1) r.ano = hayEmpresa ? EmpresaActual.AnoMes / 100 : actual;
    return r;
}

std::string FmtValorTipo(int32_t tipo, double valor, int32_t nDec) {
    if (tipo == 1) {
        // A value of 1 or more is taken as already a percentage, so 0.125 and 12.5 both show
        // twelve and a half; a value of exactly 1 stays 1.
        if (valor < 1) valor *= 100;
        return Format(valor, "#,##0.00");
    }
    if (tipo == 3) return Format(valor, "#,##0." + RepeatStr(nDec, "0"));
    return Format(valor, "#,##0");
}

void AvisoSoloExport(bool bSinCcaf) {
    std::string texto =
        "ATENCIÓN\r\n\r\nEsta información no está incluida en la generación de Planillas y/o Anexos.\r\n\r\n";
    if (bSinCcaf) {
        texto += "Para incluir estos datos, debe utilizar la opción de exportar a Caja Los Andes o Caja La Araucana,"
                 "\r\nPrevired no lo soporta si no tiene CCAF.";
    } else {
        texto += "Para incluir estos datos, debe utilizar la opción de exportar a Previred, Caja Los Andes o Caja La "
                 "Araucana.";
    }
    Informa({TipoAviso::Informacion, texto});
}

bool FechaAntesDeMes(int32_t fecha, int32_t anoMes) {
    // A date of 0 counts as not set, so an unset date is never before the month, whatever anoMes
    // is.
    if (fecha == 0) return false;
    return AnoMesDe(fecha) < anoMes;
}

}  // namespace qsr
