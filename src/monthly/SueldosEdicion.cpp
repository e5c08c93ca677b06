// The salary-detail grid's cell rules (see SueldosEdicion.h).
#include "monthly/SueldosEdicion.h"

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/FichaSueldo.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

// These are the editor kinds EditorColSueldo returns: none, text with a length limit, or a list.
constexpr int32_t kEditorNinguno = 0;
constexpr int32_t kEditorTexto = 1;
constexpr int32_t kEditorLista = 3;

void Advierte(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }

// An empty cell or one that reads 0.
bool Vacia(const GridModel& g, int32_t row, int32_t col) { return ValDbl(g.TextMatrix(row, col)) == 0; }

}  // namespace

// largo is the text limit in characters: 0 for lists and for columns without an editor, 10 for the
// base salary, 2 for dependant counts. Columns not listed, including days not worked and the
// tax-base reduction, get no editor from here.
int32_t EditorColSueldo(int32_t col, int32_t& largo) {
    largo = 0;
    switch (col) {
        case kSuCCosto:
        case kSuSucursal:
        case kSuTipoSueldo:
        case kSuTramo:
        case kSuZona:
        case kSuTPesado:
        case kSuBonoLre:
            return kEditorLista;
        case kSuSueldoBase:
            largo = 10;
            return kEditorTexto;
        case kSuDiasMensuales:
        case kSuDiasLicenc:
        case kSuNCargasFam:
        case kSuNCargasMat:
        case kSuNCargasInv:
            largo = 2;
            return kEditorTexto;
        case kSuDiasSemana:
            largo = 3;
            return kEditorTexto;
        case kSuHorasSem:
        case kSuMinAtrasos:
            largo = 4;
            return kEditorTexto;
        case kSuHorasExt:
        case kSuHorasExt100:
            largo = 6;
            return kEditorTexto;
        case kSuOtrasHrsExt:
            largo = 8;
            return kEditorTexto;
        case kSuImpSIS:
        case kSuAsigFamiliar:
        case kSuColac:
        case kSuMoviliz:
        case kSuGratific:
        case kSuBono:
        case kSuComision:
        case kSuMayorRet:
        case kSuNOtrasHrsExt:
            largo = 12;
            return kEditorTexto;
        default:
            return kEditorNinguno;
    }
}

// Blank text stays blank. Anything else is rewritten as the plain number ValDbl reads, with no
// pattern.
std::string NumeroPlano(const std::string& texto) {
    if (TrimBlanks(texto).empty()) return "";
    return Format(ValDbl(texto), "");
}

// Returns false to refuse the typed text; on true, texto holds the cell's normalized text. mes
// carries the month's day count, the pension cap in pesos, and whether the days-not-worked notice
// was already shown.
bool ValorCeldaSueldo(int32_t col, std::string& texto, int32_t tSueldo, MesEdicionSueldos& mes) {
    // A figure typed wrong ("8500,,7") is refused, never taken as 0.
    const bool horas = col == kSuHorasExt || col == kSuHorasExt100 || col == kSuMinAtrasos;
    // horas is true for the columns whose text is later read through the HH:MM converters.
    if (!CifraDeCelda(texto, horas)) return false;
    switch (col) {
        case kSuDiasMensuales: {
            // Monthly days round to a whole number within 0 to 30: 30.4 becomes 30, and 31 is
            // refused.
            const double v = Redondea(Val(texto), 0);
            if (v < 0 || v > kSuDiasMesContrato) return false;
            texto = Format(v, "");
            return true;
        }
        case kSuHorasSem: {
            // Weekly hours keep one decimal. Above 45 the user must confirm, and a refusal rejects
            // the value.
            const double v = Redondea(ValDbl(texto), 1);
            if (v < 0) return false;
            if (v > kSuHorasSemTope &&
                !Confirma("La cantidad de horas supera el tope de 45 horas semanales.\r\n¿ Desea mantener este valor ?",
                          true, TipoAviso::Advertencia))
                return false;
            texto = Format(v, "#,##0.0");
            return true;
        }
        case kSuDiasSemana: {
            const double v = Redondea(ValDbl(texto), 1);
            // Weekdays round to one decimal and must lie within 0 to 7.
            if (v < 0 || v > kSuDiasSemanaTope) return false;
            texto = Format(v, "");
            return true;
        }
        case kSuHorasExt:
        case kSuHorasExt100:
            // Overtime passes through HHMMaHoras, is then read as a number, and shows with two
            // decimals.
            texto = Format(ValDbl(HHMMaHoras(texto)), "#,##0.00");
            return true;
        case kSuNOtrasHrsExt:
            texto = Format(ValDbl(texto), "#,##0.00");
            return true;
        case kSuOtrasHrsExt:
            texto = Format(ValDbl(texto), "#,##0");
            return true;
        case kSuDiasNoTrab: {
            // Beyond the month's days only a warning is given, up to 31. In a 30-day month, 31
            // warns and is kept, while 32 warns and is refused.
            const double v = Redondea(ValDbl(texto), 1);
            if (v < 0 || v > mes.nDiasMes) {
                Advierte("Atención\r\nLa cantidad de días no corresponde a la cantidad de días del mes.");
                if (v < 0 || v > 31) return false;
            }
            // The declaration notice shows once, and mes.avisoDiasNoTrab keeps it from repeating.
            if (v > 0 && !mes.avisoDiasNoTrab) {
                Informa({TipoAviso::Informacion,
                         "Si usa Previred para declarar, usted debe agregar en forma manual el movimiento para estos "
                         "días. Si es el caso, le sugerimos usar el menú Empleados >> Días no trabajados."});
                mes.avisoDiasNoTrab = true;
            }
            texto = Format(v, "");
            return true;
        }
        case kSuMinAtrasos:
            // The result of HHMMaMinutos is kept as is, with no further formatting.
            texto = HHMMaMinutos(texto);
            return true;
        case kSuDiasLicenc: {
            const double v = Redondea(Val(texto), 0);
            // Licence days round to a whole number and must lie within the month's days.
            if (v < 0 || v > mes.nDiasMes) return false;
            texto = Format(v, "");
            return true;
        }
        case kSuRebBImpto: {
            double v = Redondea(ValDbl(texto), 0);
            // The reduction is capped at the month's pension cap in pesos, and a cap of 0 means no
            // cap. An amount above the cap is not refused: it is replaced by the cap after the
            // warning.
            if (v > mes.topeAfpPesos && mes.topeAfpPesos > 0) {
                v = mes.topeAfpPesos;
                Advierte("El tope a rebajar son $" + Format(mes.topeAfpPesos, "#,##0") + ".");
            }
            texto = Format(v, "#,###");
            return true;
        }
        case kSuSueldoBase:
            if (TrimBlanks(texto).empty()) {
                texto.clear();
            } else {
                // A tSueldo of 0 is treated as monthly, both for the sign check and for the
                // format.
                if (SueldoNegativoInvalido(tSueldo == 0 ? 1 : tSueldo, ValDbl(texto))) {
                    Advierte(kMsgSueldoNegativo);
                    return false;
                }
                texto = FmtValorMoneda(tSueldo == 0 ? 1 : tSueldo, ValDbl(texto), true);
            }
            return true;
        default:
            if (TrimBlanks(texto).empty()) {
                texto.clear();
            } else {
                // Every other column is a whole amount; blank stays blank rather than becoming 0.
                texto = Format(ValDbl(texto), "#,##0");
            }
            return true;
    }
}

// This marks an edited row with the same "U" call the load uses for rows it changes.
void MarcaFilaSueldo(GridModel& g, int32_t row) { GridRowDel(g, row, "U", kSuIdSueldos, kSuEstado, false); }

bool EligeEmpleadoSueldo(PayrollContext& ctx, GridModel& g, int32_t row, int32_t idEmpl, int32_t idCCostoFiltro,
                         int32_t anoMes) {
    // Duplicates are sought among visible data rows other than the edited one, and rows of height
    // 0 are skipped. idEmpl 0 never counts as a duplicate, and the row number in the message
    // counts from 1.
    for (int32_t r = kSuPrimeraFila; r < g.Rows(); ++r) {
        if (r == row || g.RowHeight(r) == 0) continue;
        if (SuId(g, r, kSuIdEmpl) == idEmpl && idEmpl != 0) {
            Advierte("Ya existe este empleado en la fila " + std::to_string(r - kSuPrimeraFila + 1) + ".");
            return false;
        }
    }
    Consulta e("SELECT Rut, ConSegCes, Nacional, FTermino FROM Empleados WHERE idEmpresa=? AND idEmpl=?",
               {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl)});
    // An employee not found in the company refuses the choice with no message, before the row is
    // touched.
    if (e.Eof()) return false;
    // FTermino is written before the cost-centre check, so it stays in the row even when that
    // check refuses.
    g.SetTextMatrix(row, kSuFTermino, std::to_string(e.Lng("FTermino")));

    // This check runs only when the grid is filtered to one cost centre. A stored salary for the
    // same employee, month and the row's cost centre, other than this row's own record, refuses
    // the choice.
    if (idCCostoFiltro >= 1) {
        Consulta q("SELECT Sueldos.idCCosto, CCostos.CCosto FROM Sueldos LEFT JOIN CCostos ON Sueldos.idEmpresa ="
                   " CCostos.idEmpresa AND Sueldos.idCCosto = CCostos.idCCosto"
                   " WHERE Sueldos.idEmpresa=? AND Sueldos.idEmpl=? AND Sueldos.AnoMes=?"
                   " AND (Sueldos.idCCosto =? AND Sueldos.IdSueldos <> ?)",
                   {DbValue(ctx.empresa.idEmpresa), DbValue(idEmpl), DbValue(anoMes),
                    DbValue(SuId(g, row, kSuIdCCosto)), DbValue(SuId(g, row, kSuIdSueldos))});
        if (!q.Eof()) {
            std::string m = "El empleado " + ProperCase(GetNombreEmpl(idEmpl)) + " ya tiene un sueldo asignado";
            // idCCosto 0 names no cost centre, so the message says the salary has none.
            m += q.Lng("idCCosto") != 0 ? " en el Centro de Costo " + q.Txt("CCosto") : std::string(" sin Centro de Costo.");
            Advierte(m);
            return false;
        }
    }

    // The id, insurance flag, formatted RUT and nationality are written only after every check
    // passed.
    g.SetTextMatrix(row, kSuIdEmpl, std::to_string(idEmpl));
    g.SetTextMatrix(row, kSuConSegCes, std::to_string(e.Lng("ConSegCes")));
    g.SetTextMatrix(row, kSuRut, FmtRut(NumeroRutTexto(e.Txt("Rut"))));
    g.SetTextMatrix(row, kSuNacional, std::to_string(e.Lng("Nacional")));
    // Defaults fill only cells that are empty or read 0: 45 weekly hours, 30 monthly days, 5
    // weekdays, a monthly salary kind and -1 in gratification.
    if (Vacia(g, row, kSuHorasSem)) g.SetTextMatrix(row, kSuHorasSem, "45");
    if (Vacia(g, row, kSuDiasMensuales)) g.SetTextMatrix(row, kSuDiasMensuales, "30");
    if (Vacia(g, row, kSuDiasSemana)) g.SetTextMatrix(row, kSuDiasSemana, "5");
    if (Vacia(g, row, kSuTSueldo)) {
        g.SetTextMatrix(row, kSuTSueldo, "1");
        g.SetTextMatrix(row, kSuTipoSueldo, "Mensual");
    }
    if (Vacia(g, row, kSuGratific)) g.SetTextMatrix(row, kSuGratific, "-1");
    return true;
}

}  // namespace qsr
