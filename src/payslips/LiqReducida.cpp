// The reduced payslip form: its layout, header, filling, storing and print
// (see LiqReducida.h).
#include "payslips/LiqReducida.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/CajasDiferidas.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/DelLiq.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/GrabaResumen.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"
#include "payslips/LiqGrid.h"
#include "payslips/LiqGridInterno.h"

namespace qsr {

namespace {

using liqgrid::Sgl;

// These codes are stored as they are into PrtFormCtl::alignment.
enum Alin : int16_t { kIzq = 0, kDer = 1, kCentro = 2 };

// One control of the design: its kind, name, container (a frame's name or
// "" for the form), place and size in twips, design text, font and
// alignment.  Lines give their two ends in place of the box.
struct DefCtl {
    // One of "picturebox", "label", "line" or "frame"; DisenoLiquid treats lines, frames and
    // labels in their own ways.
    const char* kind;
    const char* name;
    // Matched by name against controls already built, so a frame must come before its contents in
    // kDiseno.
    const char* cont;
    // For a line these hold x1, y1, x2, y2: Line1_0 runs from (120, 1140) to (3240, 1140).
    int left, top, width, height;
    const char* text;
    double size;
    bool bold;
    // Holds an Alin value.
    int16_t align;
};

constexpr double kF = 8.25;  // the form's font size (Arial)

// Captions of the two columns and of the frames, and the widths they take.
constexpr int kAnchoCapHab = 1575;
// Deduction captions start at 2940 and, with this width, end at 4920, where the wider deduction
// totals' value boxes begin.
constexpr int kAnchoCapDesc = 1980;
// Frame captions start at 120 inside their frame and end at 1220, left of the value boxes at 1260.
constexpr int kAnchoCapMarco = 1100;

// The layout, in the order the controls are drawn; frames before what
// they hold.
const DefCtl kDiseno[] = {
    // Header and employee.
    {"picturebox", "Im_Logo", "", 180, 0, kAnchoLogoLiquid, kAltoLogoLiquid, "", kF, false, kIzq},
    {"picturebox", "Im_LogoD", "", 8280, 0, kAnchoLogoLiquid, kAltoLogoLiquid, "", kF, false, kIzq},
    {"label", "Lb_Empresa_0", "", 180, 120, 6975, 255, "", 9.75, true, kIzq},
    {"label", "Lb_Empresa_1", "", 180, 420, 6315, 255, "", kF, false, kIzq},
    {"label", "Lb_Empresa_2", "", 180, 660, 2715, 255, "", kF, false, kIzq},
    {"label", "Lb_Empresa_3", "", 180, 900, 2715, 255, "", kF, false, kIzq},
    {"line", "Line1_0", "", 120, 1140, 3240, 1140, "", kF, false, kIzq},
    {"label", "La_AnoMes", "", 1950, 1380, 7095, 255, "Liquidación de Sueldo del mes de MMMM de YYYYY", 9, true, kCentro},
    {"label", "La_ENom", "", 180, 1800, 6255, 255, "Sra NNNNNNNN MMMMMMMMM", 9, true, kIzq},
    {"label", "La_ERut", "", 180, 2100, 2535, 255, "RUT: rrr.rrr.rrr-d", 9, false, kIzq},
    {"label", "Label1_28", "", 6900, 1860, 480, 255, "Cargo:", kF, false, kIzq},
    {"label", "La_ECargo", "", 7500, 1860, 3195, 255, "Cargo.....", kF, false, kIzq},
    {"label", "La_EFIngr_0", "", 4440, 2160, 1080, 255, "Fecha Ingreso:", kF, false, kIzq},
    {"label", "La_EFIngr_1", "", 5580, 2160, 1515, 255, "00 Diciembre 0000", kF, false, kIzq},
    {"label", "La_CCosto", "", 7500, 2160, 3195, 255, "CCosto", kF, false, kDer},
    // Earnings.
    {"label", "Label1_5", "", 180, 2700, kAnchoCapHab, 255, "Sueldo Base:", kF, false, kIzq},
    {"label", "Tx_SBase", "", 1800, 2700, 915, 255, "", kF, false, kDer},
    {"label", "Label1_7", "", 180, 2940, kAnchoCapHab, 255, "Desc. días no trab.:", kF, false, kIzq},
    {"label", "La_NoTrab", "", 1800, 2940, 915, 255, "", kF, false, kDer},
    {"label", "La_LaHorasExt", "", 180, 3180, 1000, 255, "Horas extras:", kF, false, kIzq},
    {"label", "La_HorasExt", "", 1800, 3195, 915, 255, "", kF, false, kDer},
    {"label", "La_DetHEx", "", 1190, 3203, 540, 180, "", 6.75, false, kIzq},
    {"label", "La_TxBono", "", 180, 3420, kAnchoCapHab, 255, "Bono Produción:", kF, false, kIzq},
    {"label", "La_Bono", "", 1800, 3420, 915, 255, "", kF, false, kDer},
    {"label", "La_LaComision", "", 180, 3660, kAnchoCapHab, 255, "Comisión Ventas:", kF, false, kIzq},
    {"label", "La_Comision", "", 1800, 3660, 915, 255, "", kF, false, kDer},
    {"label", "La_LaGratif", "", 180, 3900, kAnchoCapHab, 255, "Gratificación:", kF, false, kIzq},
    {"label", "Tx_Gratif", "", 1810, 3900, 915, 255, "", kF, false, kDer},
    {"label", "Label1_10", "", 180, 4140, kAnchoCapHab, 255, "Total Tributable:", kF, true, kIzq},
    {"label", "Tx_BTrib", "", 1755, 4140, 975, 255, "", kF, true, kDer},
    {"label", "Label1_12", "", 180, 4500, 1060, 255, "Asig. Familiar:", kF, false, kIzq},
    {"label", "La_AsigFam", "", 1860, 4500, 855, 255, "", kF, false, kDer},
    {"label", "La_NAsig", "", 1260, 4500, 795, 255, "", kF, false, kIzq},
    {"label", "Label1_13", "", 180, 4740, kAnchoCapHab, 255, "Asig. Colación:", kF, false, kIzq},
    {"label", "La_Colac", "", 1860, 4740, 855, 255, "", kF, false, kDer},
    {"label", "Label1_14", "", 180, 4980, kAnchoCapHab, 255, "Asig. Moviliz.:", kF, false, kIzq},
    {"label", "La_Moviliz", "", 1860, 4980, 855, 255, "", kF, false, kDer},
    {"label", "Label1_2", "", 180, 5220, kAnchoCapHab, 255, "Total No Tributable:", kF, true, kIzq},
    {"label", "Tx_Notrib", "", 1800, 5220, 915, 255, "", kF, true, kDer},
    // Deductions.
    {"label", "Label1_30", "", 2940, 2700, kAnchoCapDesc, 255, "Base Imponible Imp. Unico:", kF, false, kIzq},
    {"label", "Tx_Trib", "", 4980, 2700, 855, 255, "", kF, false, kDer},
    {"label", "La_LaDescZona", "", 2940, 2940, kAnchoCapDesc, 255, "Descuento por Zona:", kF, false, kIzq},
    {"label", "Tx_DescZona", "", 4980, 2940, 855, 255, "", kF, false, kDer},
    {"label", "la_Desctos", "", 2940, 3180, kAnchoCapDesc, 255, "Descuentos:", kF, false, kIzq},
    {"label", "tx_Desctos", "", 4980, 3180, 855, 210, "", kF, false, kDer},
    {"label", "Label1_11", "", 2940, 3420, kAnchoCapDesc, 255, "Impuesto Único:", kF, false, kIzq},
    {"label", "Tx_Impto", "", 4980, 3420, 855, 255, "", kF, false, kDer},
    {"label", "La_Prestamos", "", 2940, 3660, kAnchoCapDesc, 255, "Préstamos:", kF, false, kIzq},
    {"label", "tx_Prestamos", "", 4980, 3660, 855, 255, "", kF, false, kDer},
    {"label", "Label1_27", "", 2940, 3900, kAnchoCapDesc, 255, "Anticipos:", kF, false, kIzq},
    {"label", "La_Anticip", "", 4980, 3900, 855, 255, "", kF, false, kDer},
    {"label", "Label1_3", "", 2940, 4140, kAnchoCapDesc, 255, "Total Desctos. Varios:", kF, true, kIzq},
    {"label", "Tx_DescVarios", "", 4920, 4140, 915, 255, "", kF, true, kDer},
    {"label", "La_NameAPV", "", 2940, 4500, 1875, 255, "APV:", kF, false, kIzq},
    {"label", "La_PorcAPV", "", 4980, 4500, 855, 195, "", kF, false, kDer},
    {"label", "La_AFP", "", 2940, 4740, 1920, 255, "Nom AFP", kF, false, kIzq},
    {"label", "La_cAFP", "", 4980, 4740, 855, 255, "", kF, false, kDer},
    {"label", "La_Isapre", "", 2940, 4980, 1950, 255, "Nom Isapre", kF, false, kIzq},
    {"label", "La_ufIsapre", "", 4320, 4980, 1515, 255, "", kF, false, kDer},
    {"label", "Label1_9", "", 2940, 5220, kAnchoCapDesc, 255, "Imponible Previsional:", kF, true, kIzq},
    {"label", "Tx_BImp", "", 4920, 5220, 915, 255, "", kF, true, kDer},
    // Social security.
    {"frame", "Frame1_1", "", 6000, 2520, 2175, 2895, "", kF, false, kIzq},
    {"label", "La_AFP1", "Frame1_1", 120, 180, kAnchoCapMarco, 255, "AFP 10%:", kF, false, kIzq},
    {"label", "La_AFP10", "Frame1_1", 1260, 180, 795, 255, "", kF, false, kDer},
    {"label", "La_AFP2", "Frame1_1", 120, 420, kAnchoCapMarco, 255, "Com. AFP:", kF, false, kIzq},
    {"label", "La_ComAFP", "Frame1_1", 1260, 420, 795, 255, "", kF, false, kDer},
    {"label", "La_AFP3", "Frame1_1", 120, 660, kAnchoCapMarco, 255, "Total AFP:", kF, true, kIzq},
    {"label", "La_TotAFP", "Frame1_1", 1140, 660, 915, 255, "", kF, true, kDer},
    {"label", "La_Salud1", "Frame1_1", 120, 960, kAnchoCapMarco, 255, "Salud 7%:", kF, false, kIzq},
    {"label", "Tx_Isap7", "Frame1_1", 1260, 960, 795, 255, "", kF, false, kDer},
    {"label", "La_Salud2", "Frame1_1", 120, 1200, kAnchoCapMarco, 255, "Adic. Salud", kF, false, kIzq},
    {"label", "Tx_AdicIsap", "Frame1_1", 1260, 1200, 795, 255, "", kF, false, kDer},
    {"label", "La_Salud3", "Frame1_1", 120, 1440, kAnchoCapMarco, 255, "Total Salud:", kF, true, kIzq},
    {"label", "La_TotIsap", "Frame1_1", 1140, 1440, 915, 255, "", kF, true, kDer},
    {"label", "La_APV", "Frame1_1", 120, 1740, 950, 255, "APV:", kF, false, kIzq},
    {"label", "Tx_APV", "Frame1_1", 1080, 1740, 975, 255, "", kF, false, kDer},
    {"label", "La_Cesan", "Frame1_1", 120, 1980, kAnchoCapMarco, 255, "Seg. Ces. 0.6%:", kF, false, kIzq},
    {"label", "Lb_SegCes", "Frame1_1", 1260, 1980, 795, 255, "", kF, false, kDer},
    {"label", "Label1_22", "Frame1_1", 120, 2220, kAnchoCapMarco, 255, "Ley. Sociales", kF, true, kIzq},
    {"label", "Tx_LSoc", "Frame1_1", 1260, 2220, 795, 255, "", kF, true, kDer},
    {"label", "La_SegAcc", "Frame1_1", 120, 2520, 1250, 255, "Seg. Acc. 0.6%:", kF, false, kIzq},
    {"label", "Lb_SegAcc", "Frame1_1", 1380, 2520, 675, 255, "", kF, false, kDer},
    // Days.
    {"frame", "Frame1_0", "", 8340, 2520, 2415, 1515, "", kF, false, kIzq},
    {"label", "Label1_25", "Frame1_0", 120, 180, 2175, 255, "Días no trabajados", kF, false, kIzq},
    {"label", "Label1_1", "Frame1_0", 240, 420, 1000, 255, "sin licencia:", kF, false, kIzq},
    {"label", "La_DiasNoTrab", "Frame1_0", 1260, 420, 735, 255, "", kF, false, kDer},
    {"label", "Label1_0", "Frame1_0", 240, 660, 1000, 255, "con licencia:", kF, false, kIzq},
    {"label", "La_DiasLic", "Frame1_0", 1260, 660, 735, 255, "", kF, false, kDer},
    {"label", "Label1_17", "Frame1_0", 240, 900, 1000, 255, "vacaciones:", kF, false, kIzq},
    {"label", "La_DiasVac", "Frame1_0", 1260, 900, 735, 255, "", kF, false, kDer},
    {"label", "La_DiasTrabL", "Frame1_0", 120, 1140, 1360, 255, "Días trabajados:", kF, false, kIzq},
    {"label", "La_DiasTrab", "Frame1_0", 1500, 1140, 495, 255, "", kF, false, kDer},
    // Totals.
    {"frame", "Frame1_2", "", 8340, 4080, 2415, 1155, "", kF, false, kIzq},
    {"label", "Label1_24", "Frame1_2", 120, 240, 1180, 255, "Total Haberes:", kF, false, kIzq},
    {"label", "La_THab", "Frame1_2", 1320, 240, 975, 255, "", kF, false, kDer},
    {"label", "Label1_23", "Frame1_2", 120, 480, 1180, 255, "Total Desctos.:", kF, false, kIzq},
    {"label", "La_TDesc", "Frame1_2", 1320, 480, 975, 255, "", kF, false, kDer},
    {"label", "Label1_31", "Frame1_2", 120, 840, 1240, 255, "Total Liquido:", kF, true, kIzq},
    {"label", "Tx_TLiq", "Frame1_2", 1380, 840, 915, 255, "", 9, true, kDer},
    // Footer.
    {"label", "La_Hoy", "", 180, 5940, 1635, 255, "d-mmm-yyyy", kF, false, kIzq},
    {"line", "Line1_9", "", 7620, 5940, 10740, 5940, "", kF, false, kIzq},
    {"label", "La_EFirma", "", 7620, 6000, 3135, 255, "sra. mmmmmmm", kF, false, kCentro},
    {"label", "Lb_Recibi", "", 180, 6240, 10575, 495, "Recibí conforme, la cantidad de ", kF, false, kIzq},
};

// A name missing from the design throws logic_error. Inside ArmaUna, that error reaches the outer
// catch and becomes the build's motivo.
PrtFormCtl& C(PrtFormDesc& f, const char* name) {
    PrtFormCtl* c = CtlLiquid(f, name);
    if (!c) throw std::logic_error(std::string("FrmLiquid sin control ") + name);
    return *c;
}

void Texto(PrtFormDesc& f, const char* name, const std::string& texto) { C(f, name).text = texto; }
void Ver(PrtFormDesc& f, const char* name, bool visible) { C(f, name).visible = visible; }
// Format takes a VB-style pattern such as "#,##0".
void Monto(PrtFormDesc& f, const char* name, double valor, const char* patron) {
    C(f, name).text = Format(valor, patron);
}

// Sums of fields are formed in int64_t, by casting the first operand, before this converts them
// for Format.
double D(int64_t v) { return static_cast<double>(v); }

// "F: 2, M: 1" of the dependants of the family allowance.
std::string Cargas(const RegLiquidacion& l) {
    // NCargasFam 2, NCargasInv 0 and NCargasMat 1 give "F: 2, M: 1"; with no dependants at all the
    // text is "".
    std::string t;
    auto add = [&t](const char* k, int32_t n) {
        if (n == 0) return;
        if (!t.empty()) t += ", ";
        t += std::string(k) + std::to_string(n);
    };
    add("F: ", l.NCargasFam);
    add("I: ", l.NCargasInv);
    add("M: ", l.NCargasMat);
    return t;
}

// The loan caption: "Préstamo 3/ 12:" when the month has exactly one loan.
std::string CaptionPrestamo(const PayrollContext& ctx, const RegLiquidacion& l) {
    // With the option off, no query is run.
    if (ctx.opciones.CuotasPrestLiq == 0) return "Préstamo:";
    // Only rows with a non-zero amount count as the month's loans.
    Consulta q("SELECT NCuotas, CuotaActual FROM Prestamos WHERE AnoMes=? AND idEmpl=? AND Monto<>0 AND idEmpresa=?",
               {DbValue(l.AnoMes), DbValue(l.idEmpl), DbValue(ctx.empresa.idEmpresa)});
    if (q.Eof()) return "Préstamo:";
    std::string cuota = std::to_string(q.Lng("CuotaActual"));
    const int32_t n = q.Lng("NCuotas");
    // CuotaActual 3 with NCuotas 12 gives "3/ 12"; with NCuotas 0 the text is just "3".
    if (n > 0) cuota += "/ " + std::to_string(n);
    q.MoveNext();
    // A second row means more than one loan that month; a single instalment number cannot describe
    // them, so the plain caption is used.
    if (!q.Eof()) return "Préstamo:";
    return "Préstamo " + cuota + ":";
}

// The employee's SIS rate: the month's SIS when the employee pays it.
double TasaSISEmpl(const RegLiquidacion& l) { return l.CotSISEmpl != 0 ? l.ComSIS : 0; }

void Encabezado(PrtFormDesc& f, const PayrollContext& ctx, const RegLiquidacion& l) {
    const EmpConfigRecord& o = ctx.opciones;
    Texto(f, "La_TxBono", "Bono " + TrimBlanks(ctx.gMesEmpr.TxBono) + ":");
    // A non-zero FechaLiq option leaves the date off the page.
    Texto(f, "La_Hoy", o.FechaLiq != 0 ? std::string() : FmtFechaTexto(l.Fecha, 0));
    Texto(f, "La_ERut", "RUT: " + FmtRut(l.RUT));
    Texto(f, "La_ENom", l.Nombre);
    const std::string cc = TrimBlanks(l.CCosto);
    const std::string desc = TrimBlanks(l.Descrip);
    // Gives "C. Costo: <code> - <description>", or just the code when there is no description;
    // with no centre the label is blank.
    Texto(f, "La_CCosto", cc.empty() ? std::string() : "C. Costo: " + cc + (desc.empty() ? "" : " - " + desc));
    // Shown as "<month name> <day>, <year>" only with option FechaIngr 1 and a date set; otherwise
    // both caption and value are blanked.
    if (o.FechaIngr == 1 && l.FIngreso > 0) {
        Texto(f, "La_EFIngr_1", QelEnv.MesNombre[static_cast<size_t>(MonthVb(l.FIngreso))] + " " +
                                    std::to_string(DayVb(l.FIngreso)) + ", " + std::to_string(YearVb(l.FIngreso)));
    } else {
        Texto(f, "La_EFIngr_0", "");
        Texto(f, "La_EFIngr_1", "");
    }
    Texto(f, "La_ECargo", l.Cargo);
    Texto(f, "La_EFirma", ProperCase(l.Nombre));
    Texto(f, "La_AnoMes", l.Titulo);
    // Shown net of the days not deducted: 5 not worked with 2 not deducted shows "3".
    Texto(f, "La_DiasNoTrab", Sgl(l.DiasNoTrab - l.DiasNoDescontados));
    // Calendar days, then business days ("15/ 10"); the tooltip set in DisenoLiquid explains the
    // pair.
    Texto(f, "La_DiasVac", Sgl(l.DiasVacac) + "/ " + Sgl(l.DiasVacacHab));
    // Worked days appear only when one of the three worked-day options is on; otherwise caption
    // and value are both blanked.
    if (o.DiasTrabS != 0 || o.DiasTrab30 != 0 || o.DiasTrabLibro != 0) {
        Texto(f, "La_DiasTrab", Sgl(l.DiasTrabLiq));
    } else {
        Texto(f, "La_DiasTrabL", "");
        Texto(f, "La_DiasTrab", "");
    }
    // Leave days as counted, then those the company pays of the leave.
    std::string lic = Sgl(l.DiasLic);
    // The paid part is capped by the total: DiasLic 10, DiasLicenc 4 and DiasLicTotal 3 show "10 -
    // 3".
    if (l.DiasLicTotal > 0 && l.DiasLicenc > 0) lic += " - " + Sgl(MinVal(l.DiasLicenc, l.DiasLicTotal));
    Texto(f, "La_DiasLic", lic);
}

void Haberes(PrtFormDesc& f, const PayrollContext& ctx, const RegLiquidacion& l) {
    const bool cero = ctx.opciones.CeroLiq != 0;
    Monto(f, "Tx_SBase", l.SueldoBase, "#,##0");
    // Both lateness and days-not-worked discounts go into the one line.
    Monto(f, "La_NoTrab", D(static_cast<int64_t>(l.DescAtraso) + l.ValNoTrab), "#,###");
    const int64_t extras = static_cast<int64_t>(l.HorasExt100) + l.HorasExt + l.OtrasHrsExt;
    if (extras != 0) {
        Monto(f, "La_HorasExt", D(extras), "#,###");
        const std::string h50 = Sgl(l.nHorasExt);
        // nHorasExt 4 and nHorasExt100 2 give "(4+2)"; with no 50 % hours, only "(2)" is shown.
        Texto(f, "La_DetHEx", "(" + (h50 != "0" ? h50 + "+" : std::string()) + Sgl(l.nHorasExt100) + ")");
    } else {
        Texto(f, "La_HorasExt", "");
        Texto(f, "La_DetHEx", "");
        // Under CEROLIQ, the caption goes too, so the whole overtime row vanishes.
        if (cero) Texto(f, "La_LaHorasExt", "");
    }
    Monto(f, "La_Bono", l.Bono, "#,###");
    Monto(f, "La_Comision", l.Comision, "#,###");
    Monto(f, "Tx_Gratif", l.Gratif, "#,###");
    // The value labels are always filled; only the captions follow CEROLIQ, shown when the amount
    // is non-zero or the option is off.
    Ver(f, "La_LaGratif", l.Gratif != 0 || !cero);
    Ver(f, "La_TxBono", l.Bono != 0 || !cero);
    Ver(f, "La_LaComision", l.Comision != 0 || !cero);
    Monto(f, "Tx_BTrib", l.TotTribut, "#,##0");
    Monto(f, "La_AsigFam", l.AsigFamiliar, "#,###");
    // The dependants text appears only when the employee has an allowance tranche.
    Texto(f, "La_NAsig", l.TramoAsigFam != 0 ? Cargas(l) : std::string());
    Monto(f, "La_Colac", l.Colac, "#,###");
    Monto(f, "La_Moviliz", l.Moviliz, "#,###");
    Monto(f, "Tx_Notrib", l.TotNoTribut, "#,##0");
}

void Descuentos(PrtFormDesc& f, const PayrollContext& ctx, const RegLiquidacion& l) {
    const bool cero = ctx.opciones.CeroLiq != 0;
    Monto(f, "Tx_Trib", l.BImponImpUnic, "#,##0");
    // One line for the second account, the 3 % withholding or the zone
    // rebate, the first that applies.
    if (l.AFPCuenta2 >= 1) {
        // Amounts below 1 do not count as applying, so a fraction falls through to the next case.
        Monto(f, "Tx_DescZona", l.AFPCuenta2, "#,###");
        Texto(f, "La_LaDescZona", "Cuenta 2");
        Ver(f, "La_LaDescZona", true);
    } else if (l.Retenc3P >= 1) {
        Monto(f, "Tx_DescZona", l.Retenc3P, "#,###");
        Texto(f, "La_LaDescZona", "Retención 3%");
        Ver(f, "La_LaDescZona", true);
    } else {
        Monto(f, "Tx_DescZona", l.RebZona, "#,###");
        Texto(f, "La_LaDescZona", "Descuento por Zona:");
        // The second account and the 3 % caption always show when chosen; the zone caption hides
        // only under CEROLIQ with no rebate.
        Ver(f, "La_LaDescZona", l.RebZona != 0 || !cero);
    }
    const double desctos = SumDescuentosMes(ctx, l);
    Monto(f, "tx_Desctos", desctos, "#,###");
    // Unlike the CEROLIQ rows, this caption and value hide whenever the sum is zero.
    Ver(f, "tx_Desctos", desctos != 0);
    Ver(f, "la_Desctos", desctos != 0);
    // A higher voluntary withholding goes with the tax, marked.
    if (l.MayorRet < 1)
        Monto(f, "Tx_Impto", l.Impto, "#,##0");
    else
        Texto(f, "Tx_Impto", Format(D(static_cast<int64_t>(l.Impto) + l.MayorRet), "#,##0") + "*");
    Monto(f, "tx_Prestamos", l.Prestamo, "#,###");
    // The caption needs a query, so each fill reads the Prestamos table again.
    Texto(f, "La_Prestamos", CaptionPrestamo(ctx, l));
    Monto(f, "La_Anticip", l.Anticipo, "#,###");
    // The tax and the higher withholding shown above are part of this total: 20.000 other, 5.000
    // higher withholding, 0 withheld and 30.000 tax give 55.000.
    Monto(f, "Tx_DescVarios",
          D(static_cast<int64_t>(l.TotOtrosDesc) + l.MayorRet + l.Retenc3P + l.Impto), "#,##0");
    Monto(f, "Tx_BImp", l.ImponPrev, "#,##0");
}

void Ahorro(PrtFormDesc& f, const RegLiquidacion& l) {
    // Only a single individual plan, with no collective one, gets its own name and unit; the unit
    // depends on TipoAPV: 1 a percentage, 2 pesos, 3 UF.
    if (l.nAPV == 1 && l.nAPVC == 0 && !l.ListaAPV.empty()) {
        const ApvEntry& e = l.ListaAPV[0];
        Monto(f, "Tx_APV", e.ValorAPVPs, "#,###");
        Texto(f, "La_NameAPV", "APVI " + e.APV);
        switch (e.TipoAPV) {
            case 1: Texto(f, "La_PorcAPV", Format(e.ValorAPV, "#,##0.00%")); break;
            case 2: Texto(f, "La_PorcAPV", "$" + Format(e.ValorAPV, "#,##0")); break;
            case 3: Texto(f, "La_PorcAPV", Format(e.ValorAPV, "#,##0.00") + " UF"); break;
            default: Texto(f, "La_PorcAPV", ""); break;  // a unit the plan cannot have: no value shown
        }
    } else if (l.APV > 0) {
        Monto(f, "Tx_APV", l.APV, "#,###");
        Texto(f, "La_PorcAPV", "");
        std::string t = l.nAPVC > 0 ? "APVC" : "";
        if (l.nAPV > 0) t += (t.empty() ? "" : " y ") + std::to_string(l.nAPV) + " APVs";
        Texto(f, "La_NameAPV", t);
    }
}

void Prevision(PrtFormDesc& f, const RegLiquidacion& l) {
    // Everything is made visible first, so a form filled before does not keep hidden what this
    // payslip shows.
    for (const char* n : {"La_AFP10", "La_ComAFP", "La_AFP1", "La_AFP2", "La_AFP3", "La_APV", "Tx_APV", "La_NameAPV",
                          "La_PorcAPV"})
        Ver(f, n, true);
    // Under the old regime, the AFP amounts and APV rows are hidden; PorcRegAnt 0.2 gives the
    // caption "Com. 20%:".
    if (l.Regimen != 0) {
        Texto(f, "La_AFP1", "Regimen Antiguo:");
        Ver(f, "La_AFP10", false);
        Texto(f, "La_AFP2", "Com. " + Sgl(l.PorcRegAnt * 100) + "%:");
        Ver(f, "La_ComAFP", false);
        Texto(f, "La_AFP3", "Total");
        Texto(f, "La_AFP", "");
        Texto(f, "La_cAFP", "");
        Ver(f, "La_APV", false);
        Ver(f, "Tx_APV", false);
        Texto(f, "La_NameAPV", "");
        Texto(f, "La_PorcAPV", "");
    } else {
        // The additional contribution changes the caption and is added to the 10 % amount.
        Texto(f, "La_AFP1", l.CotAdicAfp > 0 ? "AFP 11%:" : "AFP 10%:");
        Monto(f, "La_AFP10", D(static_cast<int64_t>(l.CotAFP10) + l.CotAdicAfp), "#,###");
        Texto(f, "La_AFP2", "Com. AFP:");
        Monto(f, "La_ComAFP", D(static_cast<int64_t>(l.ComisAFPPs) + l.CotSISEmpl), "#,###");
        Texto(f, "La_AFP3", "Total AFP:");
        // " + SIS" and the SIS rate are added only when the employee pays SIS (TasaSISEmpl).
        Texto(f, "La_AFP", "AFP " + l.AFPNombre + (TasaSISEmpl(l) > 0 ? " + SIS" : ""));
        Texto(f, "La_cAFP", Format(l.ComisAFP + TasaSISEmpl(l), "0.00%"));
        Ahorro(f, l);
    }
    // The AFP total is set under both regimes.
    Monto(f, "La_TotAFP", l.AFP, "#,###");

    static const char* const kSalud[] = {"La_Isapre", "La_ufIsapre", "La_Salud1", "La_Salud2",
                                         "La_Salud3", "Tx_Isap7",    "Tx_AdicIsap", "La_TotIsap"};
    // With no insurer (idIsapre below 1), every health row is hidden; 1 is shown as FONASA,
    // anything above as an isapre.
    for (const char* n : kSalud) Ver(f, n, l.idIsapre >= 1);
    Texto(f, "La_Salud1", "Salud " + Format(0.07, "0%"));
    if (l.idIsapre == 1) {
        Texto(f, "La_Isapre", "FONASA");
        Texto(f, "La_ufIsapre", "7%");
    } else if (l.idIsapre > 1) {
        Texto(f, "La_Isapre", "Isapre " + l.IsapreNombre);
        // A plan of 100 or more is in pesos, below it in UF.
        std::string plan = l.IsapreUF >= 100 ? "$" + Format(l.IsapreUF, "#,##0")
                           : l.IsapreUF > 0  ? "UF " + Format(l.IsapreUF, "#,##0.000")
                                             : std::string("7%");
        // The GES charge is appended to the plan, in UF when TValGes is 3 and in pesos otherwise.
        if (l.ValGesPs > 0)
            plan += l.TValGes == 3 ? " + UF " + Format(l.ValGes, "#,##0.00") : " + $" + Format(l.ValGes, "#,##0");
        Texto(f, "La_ufIsapre", plan);
    }
    Monto(f, "Tx_Isap7", l.Salud7, "#,###");
    Monto(f, "Tx_AdicIsap", l.AdicIsapre, "#,###");
    Monto(f, "La_TotIsap", l.Isapre, "#,###");

    Texto(f, "La_Cesan", "Cesantía " + Format(l.TasaSegCesTrab, "0.0%"));
    // Both caption and amount follow bSegCes; the amount is still written below.
    Ver(f, "La_Cesan", l.bSegCes);
    Ver(f, "Lb_SegCes", l.bSegCes);
    // This runs after Ahorro, so an APV row it filled is still hidden when the amount is zero.
    if (l.APV == 0) {
        Ver(f, "Tx_APV", false);
        Ver(f, "La_APV", false);
        Texto(f, "La_NameAPV", "");
        Texto(f, "La_PorcAPV", "");
    }
    Monto(f, "Lb_SegCes", l.SegCes, "#,##0");
    // The tooltip shows the base the unemployment insurance was computed on.
    C(f, "Lb_SegCes").toolTip = "Impon. Seg. Ces.: " + Format(l.ImponSegCesEmpl, "#,##0");
    // Social laws add the re-liquidation differences of AFP and health to the month's social
    // security.
    Monto(f, "Tx_LSoc", D(static_cast<int64_t>(l.RelAfp) + l.TotPrevision + l.RelSalud), "#,##0");
}

void Totales(PrtFormDesc& f, const PayrollContext& ctx, const RegLiquidacion& l) {
    // The accident insurance rows appear only for a charge of at least 1, captioned with the
    // company's rate of the month.
    const bool acc = l.SegAccEmpl >= 1;
    Ver(f, "La_SegAcc", acc);
    Ver(f, "Lb_SegAcc", acc);
    if (acc) {
        Texto(f, "La_SegAcc", "Seg. Acc: " + Format(ctx.gMesEmpr.PorcSeguro, "0.00%"));
        Monto(f, "Lb_SegAcc", l.SegAccEmpl, "#,##0");
    }
    Monto(f, "La_THab", l.TotalHaberes, "#,##0");
    Monto(f, "La_TDesc", l.TotDescuentos, "#,##0");
    Monto(f, "Tx_TLiq", l.Liquido, "#,##0");
    // The receipt text is built from the net amount.
    Texto(f, "Lb_Recibi", TextoRecibiLiq(ctx, l.Liquido));
}

}  // namespace

// Linear search by exact name; the first match wins, and nullptr means the design has no such
// control.
PrtFormCtl* CtlLiquid(PrtFormDesc& form, const std::string& name) {
    for (PrtFormCtl& c : form.controls)
        if (c.name == name) return &c;
    return nullptr;
}

const PrtFormCtl* CtlLiquid(const PrtFormDesc& form, const std::string& name) {
    for (const PrtFormCtl& c : form.controls)
        if (c.name == name) return &c;
    return nullptr;
}

// The design is built once and copied for each payslip (ArmaUna assigns it to r.form), so filling
// one never changes the next.
PrtFormDesc DisenoLiquid() {
    PrtFormDesc f;
    // Laid out as a window on show: hidden lines are not printed.
    f.visible = true;
    f.width = kAnchoLiquid;
    for (const DefCtl& d : kDiseno) {
        PrtFormCtl c;
        c.kind = d.kind;
        c.name = d.name;
        if (*d.cont) {
            // A container is the index of an earlier control with that name; the loop goes on, so
            // the last match wins, and a name not found leaves the default.
            for (std::size_t i = 0; i < f.controls.size(); ++i)
                if (f.controls[i].name == d.cont) c.container = static_cast<int32_t>(i);
        }
        c.fontName = "Arial";
        c.fontSize = d.size;
        c.fontBold = d.bold;
        c.alignment = d.align;
        c.text = d.text;
        // From the two ends comes the bounding box: Line1_9, from (7620, 5940) to (10740, 5940),
        // gets left 7620, top 5940, width 3120 and height 0.
        if (c.kind == "line") {
            c.x1 = d.left;
            c.y1 = d.top;
            c.x2 = d.width;
            c.y2 = d.height;
            c.left = std::min(d.left, d.width);
            c.top = std::min(d.top, d.height);
            c.width = std::abs(d.width - d.left);
            c.height = std::abs(d.height - d.top);
        } else {
            c.left = d.left;
            c.top = d.top;
            c.width = d.width;
            c.height = d.height;
        }
        if (c.kind == "frame") c.borderStyle = 1;
        // One line each, as on the screen; only the receipt text wraps.
        c.autoSize = c.kind == "label" && c.name != "Lb_Recibi";
        f.controls.push_back(std::move(c));
    }
    // Both logos stay off the page until the header shows one.
    for (const char* n : {"Im_Logo", "Im_LogoD"}) {
        C(f, n).visible = false;
        C(f, n).tag = "h";
    }
    C(f, "La_DiasVac").toolTip = "días/ hábiles";
    return f;
}

void EncabezadoLiquid(PrtFormDesc& f, const PayrollContext& ctx, const PagePicturePtr& logo) {
    const EmpresaActualRecord& e = ctx.empresa;
    Texto(f, "Lb_Empresa_0", e.RazonSoc);
    Texto(f, "Lb_Empresa_1", e.Direccion);
    const std::string comuna = TrimBlanks(e.Comuna), ciudad = TrimBlanks(e.Ciudad);
    // With both parts the line reads "<comuna>, <ciudad>"; with one, just that one; with neither,
    // "".
    Texto(f, "Lb_Empresa_2", !comuna.empty() && !ciudad.empty() ? comuna + ", " + ciudad : comuna + ciudad);
    Texto(f, "Lb_Empresa_3", "RUT: " + FmtRut(e.Rut));
    const int16_t tipo = ctx.opciones.TipoEncab;
    // A TipoEncab outside 1 to 3, or a missing, empty or zero-sized picture, keeps the text header
    // and leaves both logos hidden.
    if (tipo < 1 || tipo > 3 || !logo || logo->Empty() || logo->width <= 0 || logo->height <= 0) return;

    // The picture fitted into its box, keeping its proportions.
    const double escala = std::min(static_cast<double>(kAnchoLogoLiquid) / logo->width,
                                   static_cast<double>(kAltoLogoLiquid) / logo->height);
    // The smaller ratio makes both sides fit: in a box 2000 twips wide and 1000 tall, a 4000 by
    // 1000 picture scales by 0.5 to 2000 by 500.
    const double ancho = std::nearbyint(logo->width * escala);
    const double alto = std::nearbyint(logo->height * escala);
    // Type 2 uses the right-hand logo; types 1 and 3 use the left one.
    PrtFormCtl& im = C(f, tipo == 2 ? "Im_LogoD" : "Im_Logo");
    im.picture = logo;
    im.width = ancho;
    im.height = alto;
    im.visible = true;
    // Printed and drawn alike, whatever the layout.
    im.tag.clear();
    // The right edge of the page's content (the frames, the receipt text).
    constexpr double kBordeDer = 10755;
    // Type 1: the logo takes the place of the company lines and their rule. Type 2: the logo goes
    // flush with the right edge, beside the text. Type 3: the logo stays left and the company
    // lines move right.
    if (tipo == 1) {
        for (const char* n : {"Lb_Empresa_0", "Lb_Empresa_1", "Lb_Empresa_2", "Lb_Empresa_3", "Line1_0"})
            Ver(f, n, false);
    } else if (tipo == 2) {
        // The logo's right edge meets kBordeDer, so its left edge moves with its fitted width.
        im.left = kBordeDer - ancho;
    } else {
        for (const char* n : {"Lb_Empresa_0", "Lb_Empresa_1", "Lb_Empresa_2", "Lb_Empresa_3"}) {
            PrtFormCtl& l = C(f, n);
            // Each line is right-aligned 400 twips inside the form's width.
            l.left = kAnchoLiquid - l.width - 400;
            l.alignment = kDer;
            l.visible = true;
        }
        Ver(f, "Line1_0", false);
    }
}

// Each group's amount is rounded to whole pesos: TipoValor 3 is in UF and is converted at the
// month's UF value (1.5 UF at 36.000 gives 54.000); 2 is taken as it is. Any other type is left
// out.
double SumDescuentosMes(const PayrollContext& ctx, const RegLiquidacion& l) {
    double suma = 0;
    for (Consulta q("SELECT TipoValor, Sum(Monto) as Valor FROM Descuentos WHERE idEmpresa=? And idEmpl=? And AnoMes=?"
                    " GROUP BY TipoValor",
                    {DbValue(ctx.empresa.idEmpresa), DbValue(l.idEmpl), DbValue(l.AnoMes)});
         !q.Eof(); q.MoveNext()) {
        const int32_t tipo = q.Lng("TipoValor");
        if (tipo == 3) suma += Redondea(q.Dbl("Valor") * l.ValorUF, 0);
        else if (tipo == 2) suma += Redondea(q.Dbl("Valor"), 0);
    }
    return suma;
}

// The company header is not filled here; EncabezadoLiquid does it on its own.
void LlenaLiquid(PrtFormDesc& f, const PayrollContext& ctx, const RegLiquidacion& l) {
    Encabezado(f, ctx, l);
    Haberes(f, ctx, l);
    Descuentos(f, ctx, l);
    Prevision(f, l);
    Totales(f, ctx, l);
}

namespace {

// One build in one transaction.  A question met in it (cajas) not answered
// yet rolls it back instead of storing it.
LiqReducida ArmaUna(PayrollContext& ctx, const RegLiquidacion& clave, const PrtFormDesc& diseno,
                    const std::string& origen, CajasDiferidas& cajas) {
    // Only the key fields are taken from clave; GetLiquidacion fills the rest.
    LiqReducida r;
    r.liq.idEmpl = clave.idEmpl;
    r.liq.AnoMes = clave.AnoMes;
    r.liq.bGrabar = clave.bGrabar;
    r.liq.Nombre = clave.Nombre;
    // No pending amount of the adjustment-bonus search enters the payslip.
    r.liq.BonoAjuste = 0;
    try {
        // What computing a past month removes and the result it stores go
        // together, or neither does.
        DbTransaction trans(DbSession.Db);
        // Any return before Commit leaves the transaction uncommitted. Here ok stays false and
        // motivo empty, since the engine has already told the user why.
        if (!GetLiquidacion(ctx, r.liq, origen, r.desdeResumen)) return r;  // the engine has told why
        r.form = diseno;
        LlenaLiquid(r.form, ctx, r.liq);
        // Only a freshly computed payslip asked to be stored is stored; one read from the summary
        // is not written again.
        const bool graba = !r.desdeResumen && r.liq.bGrabar;
        if (graba && !GrabaResumen(ctx, r.liq, FilaResumen::Busca, false, nullptr, &r.noGrabada)) {
            // Refused at a statement: the build is taken back whole (a
            // pass that met a new question goes again anyway).
            r.liq.Grabada = false;
            // When a new question came up, this pass counts as unfinished (ok false, no message);
            // otherwise a refusal with a message is ok, so the batch can list it as not stored.
            if (cajas.HayNuevas()) r.noGrabada.clear();
            r.ok = !r.noGrabada.empty();
            return r;
        }
        // A new question with no failure also returns before Commit, with ok false, so the build
        // is rolled back and run again.
        if (cajas.HayNuevas()) return r;
        try {
            trans.Commit();
        } catch (const std::exception& e) {
            // A build that stored nothing has no uncertain store to report, so its commit failure
            // goes to the outer catch and becomes motivo.
            if (!graba) throw;
            // The store with the rest of the build: refused at the commit,
            // nothing of it stays; sent and never answered, nobody knows
            // whether it stayed, and nothing may say it did not.  Either
            // way the payslip is not known to be the month's stored one.
            r.liq.Grabada = false;
            r.noGrabada = MensajeLiqNoGrabada(clave.AnoMes, r.liq.Nombre, e);
            r.ok = true;
            return r;
        }
        // grabada is set only when this pass stored the payslip and the engine marked it Grabada.
        r.grabada = graba && r.liq.Grabada;
    } catch (const std::exception& e) {
        // Any error in the build, including a control missing from the design, ends as the message
        // in motivo, with ok false.
        r.motivo = MensajeFallaGrabacion(e, "No se pudo armar la liquidación de " + FmtAnoMes(clave.AnoMes, 2) +
                                                (clave.Nombre.empty() ? std::string() : " de " + clave.Nombre) +
                                                ":\r\n" + e.what());
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace

LiqReducida ArmaLiquid(PayrollContext& ctx, const RegLiquidacion& clave, const PrtFormDesc& diseno,
                       const std::string& origen) {
    // No box waits on the clerk while the build's writes are held (another
    // clerk's save would wait on them): the engine's questions are asked
    // once the build is rolled back, and it goes again with the answers;
    // its notices are shown once it is over.
    CajasDiferidas cajas(nullptr);
    LiqReducida r;
    // The pass's bool is not used and the lambda returns false; r keeps the result of the last
    // pass Corre ran.
    cajas.Corre([&](bool) {
        r = ArmaUna(ctx, clave, diseno, origen, cajas);
        return false;
    });
    return r;
}

void ImprimeLiquid(const PrtFormDesc& form, PageSurface& prt, int32_t top, int32_t left, bool doble) {
    // The first copy is drawn at the given top and left.
    PrtFormCtls(form, prt, false, top, left);
    if (!doble) return;
    // The cut line falls 0.8 of top below where printing stopped, and the second copy starts one
    // top below that: with top 500 and CurrentY 6800, the cut is at 7200 and the copy at 7700.
    const double corte = std::nearbyint(prt.CurrentY() + 0.8 * top);
    prt.SetDrawWidth(1);
    prt.SetDrawStyle(0);
    prt.Line(0, corte, prt.ScaleWidth(), corte);
    PrtFormCtls(form, prt, false, static_cast<int32_t>(std::nearbyint(corte + top)), left);
}

}  // namespace qsr
