// The stored-payslip loader.
#include "payroll/LeeLiquidacion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/Antiguedad.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcSemanaCorrida.h"
#include "payroll/CargaAhorros.h"
#include "payroll/CargaBonos.h"
#include "payroll/CargaMes.h"
#include "payroll/DiasTrab.h"
#include "payroll/Empleado.h"
#include "payroll/Ley21227.h"
#include "payroll/MesEmpr.h"
#include "payroll/Montos.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ResumenMes.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr {
namespace {

// Month results stored before this build date counted the family allowance
// in the non-taxable total and in the total earnings.
constexpr int32_t kVersionSinAsigFam = 44119;

// The month's salary row with the rates of the month's AFP (the snapshot's,
// when there is one), the health plan, the cost centre and the names.
bool LeeSueldo(PayrollContext& ctx, RegLiquidacion& liq) {
    // Only a TipoPlazo of 1 looks up the day the contract became indefinite. A day past 30 counts
    // as 30, so a change on the 31st gives DiasAntesIndef 30. When the lookup fails,
    // DiasAntesIndef keeps its earlier value.
    int32_t diaIndefinido = 0;
    if (liq.TipoPlazo == 1 && LeeDiaPasoIndefinido(ctx, liq, diaIndefinido))
        liq.DiasAntesIndef = std::min(diaIndefinido, 30);
    LeeExCajaReg(liq);

    // The salary row's columns, then the AFP the rates are of: the
    // snapshot's when there is one, else the salary row's.
#define QSR_COLUMNAS(X)                                                                                           \
    X(s.ImpSegCes, ImpSegCes) X(s.ImpSIS, ImpSIS) X(s.Gratific, Gratific) X(s.Colac, Colac) X(s.Moviliz, Moviliz) \
    X(ComisAFP.Comision, ComisAFP) X(ComisAFP.ComPens, ComPens) X(ComisAFP.ComSIS, ComSIS)                        \
    X(s.Comision, SComision) X(IsapreEmp.ValorUF, IsapreUf) X(IsapreEmp.Valor, ValGes)                            \
    X(IsapreEmp.TipoValor, TValGes) X(AFP.AFP, AFP) X(IsapreEmp.idIsapre, idIsapre)                               \
    X(IsapreEmp.idIsapreEmp, idIsapreEmp) X(Isapres.Isapre, Isapre) X(s.DiasNoTrab, DiasNoTrab) X(s.Bono, Bono)   \
    X(s.HorasExt, HorasExt) X(s.HorasExt100, HorasExt100) X(s.DiasLicenc, DiasLicenc) X(s.MinAtrasos, MinAtrasos) \
    X(s.MayorRet, MayorRet) X(s.SueldoBase, SueldoBase) X(s.OtrasHrsExt, OtrasHrsExt) X(s.idCCosto, idCCosto)     \
    X(s.DiasMensuales, DiasMensuales) X(s.HorasSem, HorasSem) X(s.DiasSemana, DiasSemana)                         \
    X(CCostos.CCosto, CCosto) X(CCostos.Descrip, Descrip) X(s.AsigFamiliar, AsigFamiliar)                         \
    X(s.NCargasFam, NCargasFam) X(s.NCargasMat, NCargasMat) X(s.NCargasInv, NCargasInv)                           \
    X(s.TramoAsigFam, TramoAsigFam) X(s.idZona, idZona) X(s.TSueldo, TSueldo) X(s.PTPesado, PTPesado)             \
    X(s.AdicAFP, AdicAFP) X(s.SegCovid, SegCovid) X(s.AFP_FCS, AFP_FCS) X(IsapreEmp.AdicSalud, AdicSalud)         \
    X(IsapreEmp.monAdicSalud, monAdicSalud) X(s.nOtrasHrsExt, nOtrasHrsExt) X(Retenc3P, Retenc3P)
    // Col and the select text are both expanded from the one QSR_COLUMNAS list, so a column is
    // added, removed or moved only there and the positions stay in step with the query. idAFP
    // comes after every listed column, which is where both queries append h.idAFP or s.idAFP.
    struct Col {
        enum : int { QSR_COLUMNAS(QSR_COL_POS) idAFP };
    };
    // Built once, on the first call. The + 2 drops the first two characters of the expanded column
    // text before it is put after SELECT.
    static const std::string kColumnas = std::string("SELECT ") + (QSR_COLUMNAS(QSR_COL_SELECT) + 2);
#undef QSR_COLUMNAS
    // Both queries share this tail. The health row, insurer and cost centre are left joins, so a
    // missing one leaves null columns rather than no row. The three placeholders take idEmpl,
    // AnoMes and idEmpresa in that order.
    static const std::string kResto =
        " LEFT JOIN IsapreEmp ON s.idEmpresa = IsapreEmp.idEmpresa AND s.AnoMes = IsapreEmp.AnoMes AND s.idEmpl = "
        "IsapreEmp.idEmpl)"
        " LEFT JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre)"
        " LEFT JOIN CCostos ON s.idEmpresa=CCostos.idEmpresa AND s.idCCosto=CCostos.idCCosto"
        " WHERE s.idEmpl=? AND s.AnoMes=? AND s.idEmpresa=?";
    // With a snapshot, Sueldos is inner-joined with the month's EmplHist row and the AFP rates
    // follow the snapshot's idAFP. A month whose EmplHist row is missing then returns no row at
    // all.
    static const PreparedSql kConHist(kColumnas +
                                      ", h.idAFP FROM (((( (Sueldos s INNER JOIN EmplHist h ON s.idEmpresa=h.idEmpresa And "
                                      "s.idEmpl=h.idEmpl And s.AnoMes=h.AnoMes)"
                                      " LEFT JOIN ComisAFP ON h.AnoMes = ComisAFP.AnoMes AND h.idAFP = ComisAFP.idAFP)"
                                      " LEFT JOIN AFP ON h.idAFP = AFP.idAFP)" +
                                      kResto);
    // Without a snapshot the AFP rates follow the salary row's own idAFP.
    static const PreparedSql kSinHist(kColumnas +
                                      ", s.idAFP FROM (((( Sueldos s"
                                      " LEFT JOIN ComisAFP ON s.AnoMes = ComisAFP.AnoMes AND s.idAFP = ComisAFP.idAFP)"
                                      " LEFT JOIN AFP ON s.idAFP = AFP.idAFP)" +
                                      kResto);
    // TieneEmplHist is set by LeeEmplHist, which LeeLiquidacion calls before this, so the choice
    // of query depends on that order.
    Consulta q(liq.TieneEmplHist ? kConHist : kSinHist,
               {DbValue(liq.idEmpl), DbValue(liq.AnoMes), DbValue(ctx.empresa.idEmpresa)});
    const std::string mes = FmtAnoMes(liq.AnoMes, 0);
    // Only a missing salary row, or with the snapshot query a missing EmplHist row, empties the
    // result. Rates missing in the left-joined tables come through as null columns and are handled
    // below.
    if (q.Eof()) {
        Informa({TipoAviso::Advertencia, "¡ADVERTENCIA!\r\nNo se puede cargar liquidación de " + mes + " para " + liq.Nombre +
                   "\r\nporque faltan valores en el detalle de Sueldos o Comisión AFP para el período " + mes});
        return false;
    }
    // The month's health row, when there is one, names the insurer.
    if (!q.IsNull(Col::idIsapreEmp)) liq.idIsapre = q.Lng(Col::idIsapre);
    liq.idCCosto = q.Lng(Col::idCCosto);
    liq.CCosto = q.Txt(Col::CCosto);
    liq.Descrip = q.Txt(Col::Descrip);
    liq.IsapreNombre = q.Txt(Col::Isapre);
    liq.IsapreUF = q.Dbl(Col::IsapreUf);
    liq.AdicSalud = q.Dbl(Col::AdicSalud);
    liq.monAdicSalud = q.Lng(Col::monAdicSalud);
    liq.ValGes = q.Dbl(Col::ValGes);
    liq.TValGes = q.Lng(Col::TValGes);
    // The unemployment-insurance base is read only when OptSegCes has the insurance; otherwise
    // ImpSegCes keeps its earlier value.
    if (TieneSegCes(liq.OptSegCes)) liq.ImpSegCes = q.Lng(Col::ImpSegCes);
    liq.NCargasFam = q.Lng(Col::NCargasFam);
    liq.NCargasMat = q.Lng(Col::NCargasMat);
    liq.NCargasInv = q.Lng(Col::NCargasInv);
    liq.TramoAsigFam = q.Lng(Col::TramoAsigFam);
    liq.MayorRet = q.Lng(Col::MayorRet);
    liq.DiasMensuales = static_cast<float>(q.Dbl(Col::DiasMensuales));
    liq.HorasSem = static_cast<float>(q.Dbl(Col::HorasSem));
    liq.MinAtrasos = q.Lng(Col::MinAtrasos);
    // A TSueldo of 0 is read as 1. With TSueldo 2 the SueldoBase column holds a daily wage and
    // goes to SueldoDiario. The SueldoBase set otherwise is replaced later by the stored one in
    // LeeResumen.
    const int32_t tSueldo = q.Lng(Col::TSueldo);
    liq.TSueldo = tSueldo == 0 ? 1 : tSueldo;
    if (liq.TSueldo == 2)
        liq.SueldoDiario = PesosLng(q.Dbl(Col::SueldoBase), "sueldo diario");
    else
        liq.SueldoBase = q.Dbl(Col::SueldoBase);
    liq.Bono = q.Lng(Col::Bono);
    liq.Comision = PesosLng(q.Dbl(Col::SComision), "comisión");
    liq.DiasSemana = static_cast<float>(q.Dbl(Col::DiasSemana));
    liq.PTPesado = q.Dbl(Col::PTPesado);
    liq.nHorasExt = q.Dbl(Col::HorasExt);
    liq.nHorasExt100 = q.Dbl(Col::HorasExt100);
    liq.OtrasHrsExt = PesosLng(q.Dbl(Col::OtrasHrsExt), "otras horas extra");
    liq.nOtrasHrsExt = static_cast<float>(q.Dbl(Col::nOtrasHrsExt));
    liq.AdicAFP = q.Flag(Col::AdicAFP);
    liq.SegCovid = q.Flag(Col::SegCovid);
    liq.AFP_FCS = q.Flag(Col::AFP_FCS);
    liq.bRetenc3P = q.Flag(Col::Retenc3P);

    // The pension rates of the month; a missing rate only warns.
    if (liq.Regimen == 0) {
        // An idAFP of -2 (the value Ley21227Calc calls kSinAfp) gets no warning for a missing
        // rate. The rates are still read and rounded to six decimals.
        const bool conAFP = q.Lng(Col::idAFP) != -2;
        // Pensioners take the pensioner commission column and leave AFPNombre and ComSIS as they
        // were. Everyone else takes the fund's own commission, name and SIS rate through TasaSIS.
        if (liq.Pensionado) {
            if (q.IsNull(Col::ComPens) && conAFP)
                Informa({TipoAviso::Advertencia, "¡ADVERTENCIA! falta comisión AFP para Pensionados en el período " + mes});
            liq.ComisAFP = Redondea(q.Dbl(Col::ComPens), 6);
        } else {
            if (q.IsNull(Col::ComisAFP) && conAFP)
                Informa({TipoAviso::Advertencia, "¡ADVERTENCIA! falta comisión AFP " + q.Txt(Col::AFP) + " en el período " + mes});
            liq.ComisAFP = Redondea(q.Dbl(Col::ComisAFP), 6);
            liq.AFPNombre = q.Txt(Col::AFP);
            liq.ComSIS = TasaSIS(liq, q.Dbl(Col::ComSIS));
        }
    }
    return true;
}

// The stored amounts of the month result; false without a row.
bool LeeResumen(PayrollContext& ctx, RegLiquidacion& liq) {
    // Only the employee's own rows are asked for, with segunUsuario off, and of the rows returned
    // only the first is used.
    FiltroResumen filtro;
    filtro.idEmpl = liq.idEmpl;
    filtro.segunUsuario = false;
    const std::vector<ResumenMes> filas = LeeResumenes(ctx, DbSession.Db, liq.AnoMes, filtro);
    if (filas.empty()) return false;
    const ResumenMes& m = filas.front();

    // This replaces the date of today that LeeLiquidacion set, so the payslip shows the date it
    // was stored with.
    liq.Fecha = m.Fecha;
    liq.FVersion = m.FVersion;
    liq.SueldoBase = m.SueldoBase;
    liq.Gratif = m.Gratif;
    liq.TotTribut = m.TotTribut;
    liq.TotNoTribut = m.TotNoTribut;
    liq.ImponPrev = m.ImponPrev;
    liq.AFP = m.AFP;
    liq.CotAdicAfp = m.CotAdicAfp;
    liq.Isapre = m.Isapre;
    liq.AdicIsapre = m.AdicIsapre;
    liq.BImponImpUnic = m.BImponImpUnic;
    liq.Impto = m.Impto;
    liq.Liquido = m.Liquido;
    liq.TotalHaberes = m.TotalHaberes;
    liq.TotDescuentos = m.TotDescuentos;
    liq.DiasTrab = m.DiasTrab;
    liq.SubLiquido = m.SubLiquido;
    // A stored value of 0 or less keeps the DiasTrabLiq the record already holds.
    if (m.DiasTrabLiq > 0) liq.DiasTrabLiq = m.DiasTrabLiq;
    liq.AsigFamiliar = m.AsigFamiliar;
    liq.CargasRetro = m.CargasRetro;
    // Example: with FVersion below the threshold, AsigFamiliar 20000 and CargasRetro 5000, a
    // stored TotNoTribut of 50000 becomes 25000 and TotalHaberes also drops by 25000. Both totals
    // then leave the allowance out, as newer results do.
    liq.LiqAntigua = liq.FVersion < kVersionSinAsigFam;
    if (liq.LiqAntigua) {
        const double asig = static_cast<double>(liq.AsigFamiliar) + liq.CargasRetro;
        liq.TotNoTribut = PesosLng(liq.TotNoTribut - asig, "total no tributable");
        liq.TotalHaberes = PesosLng(liq.TotalHaberes - asig, "total haberes");
    }
    liq.HorasExt = m.HorasExt;
    liq.Anticipo = m.Anticipo;
    liq.APV = m.APV;
    liq.SegCes = m.SegCes;
    liq.SegCesEmpl = m.SegCesEmpl;
    liq.SegAcc = m.SegAcc;
    liq.SegAccEmpl = m.SegAccEmpl;
    // SegAccPat is true whenever the employee's share of the accident insurance is not zero.
    liq.SegAccPat = liq.SegAccEmpl != 0;
    liq.Comision = m.Comision;
    liq.HorasExt100 = m.HorasExt100;
    liq.Prestamo = m.Prestamo;
    liq.DiasNoTrab = m.DiasNoTrab;
    liq.DiasLic = m.DiasLic;
    liq.OtrasHrsExt = m.OtrasHrsExt;
    liq.OtrosDesc = m.OtrosDesc;
    liq.BonoNoImp = m.BononoImp;
    liq.ValNoTrab = m.ValNoTrab;
    liq.DescAtraso = m.DescAtraso;
    liq.idCCosto = m.idCCosto;
    liq.RebZona = m.RebZona;
    liq.ImponSegCes = m.ImponSegCes;
    // ImponSegCesGrabar starts as the stored base.
    liq.ImponSegCesGrabar = liq.ImponSegCes;
    liq.CotSISEmpl = m.CotSISEmpl;
    liq.CotSISEmpr = m.CotSISEmpr;
    liq.APVCEmpr = m.APVCEmpr;
    liq.AFPCuenta2 = m.AFPCuenta2;
    // An empty code is stored as one blank.
    liq.AfVolCodAFP = TrimBlanks(m.AfVolCodAFP);
    liq.AfVolCap = m.AfVolCap;
    liq.AfVolAhorro = m.AfVolAhorro;
    liq.AfVolUltCoti = m.AfVolUltCoti;
    liq.Moviliz = m.Moviliz;
    liq.Colac = m.Colac;
    liq.CCAF = m.CCAF;
    liq.DiasTrabReal = m.DiasTrabReal;
    liq.ValSemCorr = m.ValSemCorr;
    liq.ImponSegCesEmpl = m.ImponSegCesEmpl;
    liq.CotTPesado = m.CotTPesado;
    liq.ImponSIS = m.ImponSIS;
    // Results stored before the SIS base was kept: the unemployment base
    // within the pension cap.
    if (liq.TieneSIS && liq.ImponSIS == 0) liq.ImponSIS = std::min(liq.ImponSegCes, liq.TopeImpPs);
    liq.BonoDomingo = m.BonoDomingo;
    liq.BonoDomingoEx = m.BonoDomingoEx;
    liq.DiasTrabLib = m.DiasTrabLib;

    // Short months: leave and days not worked that fill the month leave no
    // day worked, and the month is completed to 30.
    const int32_t diasMes = ctx.gMesEmpr.NDiasMes;
    const double sinTrabajo = static_cast<double>(liq.DiasLic) + liq.DiasNoTrab;
    if (diasMes < 30) {
        if (sinTrabajo >= diasMes) {
            liq.DiasTrab = 0;
            liq.DiasAjusteFeb = 30 - diasMes;
        } else if (sinTrabajo > 0 && ctx.opciones.DiasMesFeb) {
            liq.DiasAjusteFeb = 30 - diasMes;
        }
    }
    // Called after DiasTrab and DiasAjusteFeb are settled; FactorSinLic, read just below, is used
    // after this call.
    CalcFactorDias(ctx, liq);

    // Health plan amounts in pesos, prorated by the days without leave.  A
    // refused product leaves 0 and the load goes on.
    liq.ValGesPs = PesosPlanSalud(liq, "GES", liq.ValGes, liq.TValGes);
    liq.ValGesPs = PesosLng(liq.ValGesPs * liq.FactorSinLic, "GES");
    // The additional health amount is worked out only when IsapreUF is 0; otherwise AdicSaludPs
    // keeps its earlier value.
    if (liq.IsapreUF == 0) {
        liq.AdicSaludPs = PesosPlanSalud(liq, "Adicional Salud", liq.AdicSalud, liq.monAdicSalud);
        liq.AdicSaludPs = PesosLng(liq.AdicSaludPs * liq.FactorSinLic, "Adicional Salud");
    }

    liq.MontoCovid = m.MontoCovid;
    liq.IndemTE = m.IndemTE;
    liq.Retenc3P = m.Retenc3P;

    // DiaDesde21227 is above 0 only when LoadMovLey21227 found a movement with days in the month.
    if (liq.DiaDesde21227 > 0) {
        liq.ImponAfp21227 = m.ImponAfp21227;
        liq.ImponSC21227 = m.ImponSC21227;
        liq.CotAfp21227 = m.CotAfp21227;
        liq.CotSis21227 = m.CotSis21227;
        liq.CotSalud21227 = m.CotSalud21227;
        liq.CotAcc21227 = m.CotAcc21227;
        liq.CotSCesTrab21227 = m.CotSCesTrab21227;
        liq.CotSCesEmpr21227 = m.CotSCesEmpr21227;
        liq.CotCCAF21227 = m.CotCCAF21227;
        // An agreed income counts as entered only above 10 pesos (TienePactado21227). Without one,
        // the larger of the stored agreed income and the stored unemployment base is shown: stored
        // 0 and ImponSC21227 500000 give 500000.
        if (!liq.TienePactado21227)
            liq.ImponPactado21227 = std::max(m.ImponPactado21227, liq.ImponSC21227);
        liq.PlanPs21227 = PesosLng(static_cast<double>(liq.PlanUF21227) * liq.ValorUF, "plan de salud");
        // Only a reduction of working time has this 7%: an ImponAfp21227 of 400000 gives 28000.
        if (liq.TipoMov21227 == kMovReduccion21227) liq.Salud7Red21227 = PesosLng(liq.ImponAfp21227 * 0.07, "salud 7%");
    }
    return true;
}

}  // namespace

bool LeeLiquidacion(PayrollContext& ctx, RegLiquidacion& liq, bool bCompleto) {
    // 1. Reset and the month's dates.
    InitLiq(liq, 0);
    // AnoMes is yyyymm: 202105 gives ano 2021 and mes 5.
    const int ano = liq.AnoMes / 100, mes = liq.AnoMes % 100;
    // The date of today is replaced by the stored one when LeeResumen reads the month result.
    liq.Fecha = static_cast<int32_t>(std::floor(Today()));
    liq.AnoMesAnt = AnoMesAdd(liq.AnoMes, -1);
    liq.DiasCalMes = DiasDelMes(liq.AnoMes);
    // FechaRef is the first day of the month.
    liq.FechaRef = static_cast<int32_t>(DateSerialVb(ano, mes, 1));
    liq.Titulo = "Liquidación de Sueldo del mes de " + FmtAnoMes(liq.AnoMes, 1);
    liq.DiasPactados = 30;

    // 2. The employee.
    if (!LeeEmpleado(ctx, liq)) return false;
    liq.LiqLeida = true;
    // Day 0 of the next month is the last day of this one, so the age is the one at the month's
    // end. For mes 12, month 13 rolls into the next year.
    liq.Edad = CalcAnos(static_cast<int32_t>(liq.FNacim), static_cast<double>(DateSerialVb(ano, mes + 1, 0)));

    // 3. The month's movement, snapshot and flags.
    LoadMovLey21227(ctx, liq);
    LeeEmplHist(ctx, liq);
    SetTieneSIS(liq);

    // The short-month rule and the SIS setting go by the payslip's own month.
    if (!LoadMesEmpr(ctx, liq.AnoMes, ctx.gMesEmpr)) return false;

    // 4. Month values; 5. caps.
    if (!LeeValMes(ctx, liq)) return false;
    liq.TopeAFPUF = TopeImpAFP(liq.AnoMes, liq.Regimen);
    liq.TopeAFCUF = TopeImpAFC(liq.AnoMes);
    // The pension cap in pesos uses ValorUF under Regimen 0 and ValorUFAnt otherwise. Example: a
    // cap of 80 UF with ValorUF 30000 gives 2400000.
    liq.TopeImpPs = PesosLng(liq.TopeAFPUF * (liq.Regimen == 0 ? liq.ValorUF : liq.ValorUFAnt), "tope imponible");
    liq.TopeAFPPs = PesosLng(liq.TopeAFPUF * liq.ValorUFAnt, "tope imponible AFP");
    liq.TopeAFCPs = PesosLng(liq.TopeAFCUF * liq.ValorUF, "tope imponible seguro de cesantía");
    // Kept as a double: an IMMGeneral of 400000 gives 400000 × 4.75 / 12 = 158333.33.
    liq.TopeGratif = liq.IMMGeneral * 4.75 / 12;

    // 6. The salary row.
    if (bCompleto && !LeeSueldo(ctx, liq)) return false;

    // 7. Law 20.281 floor of the base salary.
    if (liq.TSueldo == 1 && ctx.opciones.Ley20281 != 0) {
        const int32_t minimo = PesosLng(Redondea(liq.HorasSem * kMinimoLey20281 / 45, 0), "ajuste Ley 20.281");
        if (liq.FIngreso <= DateSerialVb(2008, 7, 21) && liq.SueldoBase < minimo) {
            liq.AjusteLey20281 = PesosLng(minimo - liq.SueldoBase, "ajuste Ley 20.281");
            // This SueldoBase is replaced by the stored one in LeeResumen; AjusteLey20281 stays.
            liq.SueldoBase = minimo;
        }
    }

    // 8. Days: the day count reads the month's leave and days off itself.
    LeeHorasDomingo(ctx, liq, 1.0);
    CalcDiasTrab(ctx, liq, true);

    // 9, 10. The stored amounts.
    if (!LeeResumen(ctx, liq)) return false;

    // 11. The split of the pension contribution from the stored base.
    if (!ChkMas100Trab(ctx, liq)) return false;

    // 12. Bonus lines, the adjustment bonus included; nothing written.  The
    // loader adds the non-taxable lines to what the record holds, which is
    // already their stored total: the payslip shows the stored one, once.
    const int32_t bonoNoImp = liq.BonoNoImp;
    LeeBonosLiq(ctx, liq, false, false);
    liq.BonoNoImp = bonoNoImp;

    // 13, 14. What results stored by earlier versions lack is worked out for
    // the record only: reloading never changes a stored payslip.
    if (liq.BonosSemCorr > 0 && liq.ValSemCorr == 0) CalcSemanaCorrida(ctx, liq, true);
    // Example: TotTribut 1000000 and BonoTribNoImp 100000 give 900000. That base is then capped at
    // the AFC cap in pesos, here taken with ValorUFAnt.
    if (liq.ImponSegCesEmpl == 0) {
        liq.ImponSegCesEmpl = PesosLng(static_cast<double>(liq.TotTribut) - liq.BonoTribNoImp, "imponible cesantía");
        const double tope = TopeImpAFC(liq.AnoMes) * liq.ValorUFAnt;
        if (liq.ImponSegCesEmpl > tope) liq.ImponSegCesEmpl = RedondeaLng(tope, "imponible cesantía");
    }

    // 15. Savings and credits as the calculation stored them in pesos; the
    // voluntary affiliate's amounts are worked out from their kind.
    if (liq.Vigente) {
        LoadAPV(ctx, liq, false);
        LoadCta2(ctx, liq, false);
        LoadCredCaja(ctx, liq, false);
        LoadAfilVol(ctx, liq, true);
    }

    // 16, 17.
    SumDifReliq(ctx, liq);
    SetTasasSegCes(liq);

    // 18. Health and deduction subtotals.
    liq.Salud7 = PesosLng(static_cast<double>(liq.Isapre) - liq.AdicIsapre, "salud");
    // This is 7% of the pension cap in pesos, always taken with ValorUF, minus Salud7. Example: 80
    // UF at 30000 gives 168000, less 70000 is 98000.
    liq.DifTope7 = PesosLng(Redondea(TopeImpAFP(liq.AnoMes, liq.Regimen) * liq.ValorUF * 0.07, 0) - liq.Salud7,
                            "tope salud");
    liq.TotOtrosDesc = PesosLng(static_cast<double>(liq.Prestamo) + liq.Anticipo + liq.OtrosDesc + liq.AFPCuenta2 +
                                    liq.AfVolAhorro + liq.AfVolCap + liq.CredCCAFValor,
                                "otros descuentos");
    // Under a reduction of working time, the worker's movement contributions (AFP, health,
    // unemployment) are counted with the month's own.
    double legales = static_cast<double>(liq.APVCEmpl) + liq.AFP + liq.Isapre + liq.SegCes + liq.APV + liq.CotTPesado;
    if (liq.TipoMov21227 == kMovReduccion21227)
        legales += static_cast<double>(liq.CotAfp21227) + liq.CotSalud21227 + liq.CotSCesTrab21227;
    liq.TotPrevision = PesosLng(legales, "total previsión");

    // 19. Totals of older results.
    if (liq.TotalHaberes == 0)
        liq.TotalHaberes = PesosLng(static_cast<double>(liq.TotNoTribut) + liq.TotTribut + liq.BonoImpNoTrib,
                                    "total haberes");
    // A stored deductions total is kept as it is. Only 0 is rebuilt, from tax, pension, other
    // deductions, MayorRet, SegAccEmpl and the Rel amounts.
    if (liq.TotDescuentos != 0) return true;
    liq.TotDescuentos =
        PesosLng(static_cast<double>(liq.Impto) + liq.RelImpto + liq.TotPrevision + liq.TotOtrosDesc + liq.MayorRet +
                     liq.RelSalud + liq.RelAfp + liq.RelSegCesEmpl + liq.SegAccEmpl,
                 "total descuentos");
    return true;
}

}  // namespace qsr
