// Savings, voluntary-affiliate, Caja-credit and re-liquidation loaders.
#include "payroll/CargaAhorros.h"

#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/LecturasMes.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

using calc::kClaveMes;
using calc::Suma;
using calc::Txt;

// A row whose kind the month's rules do not know: it is left out rather
// than taken as pesos of an unknown meaning, and the rows after it still
// count.
void LogTipoDesconocido(const std::string& rutina, const RegLiquidacion& liq, int32_t id, int32_t tipo) {
    // The message names the routine, the unknown kind, the row id, the employee's name and the
    // month, so the row can be found and corrected.
    WriteLog(rutina + ": tipo de valor " + Txt(tipo) + " desconocido en la fila " + Txt(id) + " de " + liq.Nombre +
             " (" + Txt(liq.AnoMes) + "); no se considera.");
}

// The peso value of an amount of a savings kind (1 fraction of base, 2
// pesos halves to even, 3 UF).  False after MontoPorFactor's message.
bool ValorAhorro(const std::string& concepto, int32_t tipo, double valor, double base, double uf,
                 const std::string& nombre, int32_t& pesos) {
    // A fraction is multiplied against base and UF amounts against the UF value, both by
    // MontoPorFactor; pesos are converted by PesosLng. Any other kind, 0 included, leaves pesos as
    // it was and still returns true, with no log from here.
    switch (tipo) {
        case kValorFraccion: return MontoPorFactor(concepto, valor, base, pesos, nombre);
        case kValorPesos: pesos = PesosLng(valor, concepto); return true;
        case kValorUF: return MontoPorFactor(concepto, valor, uf, pesos, nombre);
        default: return true;
    }
}

// True for a worker with an employer salary who pays no pension fund: no fund id of 1 or more, or
// a fund contribution that is not positive. Example: Patronal with idAFP 3 and AFP 0 gives true.
bool SinCotizacionAFP(const RegLiquidacion& liq) {
    return liq.Patronal && !(liq.idAFP >= 1 && liq.AFP > 0);
}

}  // namespace

// Reads the month's individual and collective savings rows into liq. With bCalc, each row's pesos
// are worked out from its kind, stored back and totalled. Without bCalc, the stored pesos are
// taken as they are. Returns false when a conversion fails or when savings meet an employer salary
// without fund contributions.
bool LoadAPV(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    // These three are the key parameters of every UPDATE below, passed after the SET values and
    // before the row id, in the order company, employee, month.
    const DbValue emp(ctx.empresa.idEmpresa), empl(liq.idEmpl), mes(liq.AnoMes);

    // Individual savings and agreed deposits (idEmpl is unique in the file;
    // the company is asked as well so that the key's index finds the rows).
    static const LecturaEmpl kApv(DefLectura{
        .tabla = "APVEmp",
        .columnas = "NombresAPV.APV, APVEmp.idAPVEmp, APVEmp.TipoAPV, APVEmp.ValorAPV, APVEmp.idRegimen, "
                    "APVEmp.ValorAPVPs, NombresAPV.CodPrevired, TipoDepConv, ValorDepConv, ValorDepConvPs",
        .desde = "APVEmp LEFT JOIN NombresAPV ON APVEmp.idAPV=NombresAPV.idAPV",
        .clave = "APVEmp.",
        .filtro = " AND (APVEmp.TipoAPV > 0 Or TipoDepConv > 0 )",
        .orden = "idAPVEmp"});
    Consulta q;
    // Each row is appended through NuevaEntrada, which also advances nAPV. The column numbers
    // follow the order of .columnas: 0 is the plan name, 1 the row id, 5 and 9 the stored pesos.
    for (AbreLectura(q, ctx, kApv, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext()) {
        ApvEntry& e = NuevaEntrada(liq.ListaAPV, liq.nAPV);
        e.idAPVEmp = q.Lng(1);
        e.APV = q.Txt(0);
        e.TipoAPV = q.Lng(2);
        e.ValorAPV = q.Dbl(3);
        e.idRegimen = q.Lng(4);
        e.CodPrevired = q.Txt(6);
        e.TipoDepConv = q.Lng(7);
        e.ValorDepConv = q.Dbl(8);
        // Stored pesos are read only when not recalculating; with bCalc they are worked out again
        // below from BaseAPV or the UF.
        if (!bCalc) {
            e.ValorAPVPs = q.Lng(5);
            e.ValorDepConvPs = q.Lng(9);
        }
        if (liq.BaseAPV <= 0) WriteLog("LoadAPV: Valor inválido BaseAPV=" + StrDbl(liq.BaseAPV));
    }
    // Every individual row is dropped, and the routine stops before the collective rows are read,
    // so the month carries no savings at all.
    if (liq.nAPV > 0 && SinCotizacionAFP(liq)) {
        liq.nAPV = 0;
        Informa({TipoAviso::Advertencia, "No se puede aplicar el APVI porque tiene sueldo patronal y no cotiza AFP."});
        return false;
    }

    // Collective savings.
    static const LecturaEmpl kApvc(DefLectura{
        .tabla = "APVCEmp",
        .columnas = "IdAPVCEmp, NombresAPV.APV, APVCEmp.TipoAPV, APVCEmp.ValorEmpleado, APVCEmp.ValorEmpresa, "
                    "APVCEmp.idRegimen, ValorPsEmpleado, ValorPsEmpresa",
        .desde = "APVCEmp LEFT JOIN NombresAPV ON APVCEmp.idAPV=NombresAPV.idAPV",
        .clave = "APVCEmp.",
        .filtro = " AND APVCEmp.TipoAPV > 0",
        .orden = "idAPVCEmp"});
    for (AbreLectura(q, ctx, kApvc, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext()) {
        ApvcEntry& e = NuevaEntrada(liq.ListaAPVC, liq.nAPVC);
        e.IdAPVCEmp = q.Lng(0);
        e.APV = "APVC " + q.Txt(1);
        e.TipoAPV = q.Lng(2);
        e.ValorEmpleado = q.Dbl(3);
        e.ValorEmpresa = q.Dbl(4);
        e.idRegimen = q.Lng(5);
        if (!bCalc) {
            e.ValorPsEmpleado = q.Lng(6);
            e.ValorPsEmpresa = q.Lng(7);
        }
    }
    // The collective rows are dropped by the same rule. nAPV is already 0 or the routine would
    // have stopped above.
    if (liq.nAPVC > 0 && SinCotizacionAFP(liq)) {
        liq.nAPVC = 0;
        Informa({TipoAviso::Advertencia, "No se puede aplicar el APVC porque tiene sueldo patronal y no cotiza AFP."});
        return false;
    }

    // The totals are rebuilt from the list. APVCRegB takes only employee amounts whose regime is
    // not 1; the employer's part is never split by regime.
    liq.APVCEmpl = 0;
    liq.APVCRegB = 0;
    liq.APVCEmpr = 0;
    for (int32_t i = 0; i < liq.nAPVC; ++i) {
        ApvcEntry& e = liq.ListaAPVC[static_cast<size_t>(i)];
        if (bCalc) {
            bool conocido = true;
            // Collective savings accept only pesos or UF. A fraction-of-base kind falls to the
            // unknown branch and counts as 0.
            if (e.TipoAPV == kValorPesos) {
                e.ValorPsEmpleado = RedondeaLng(e.ValorEmpleado, "APVC empleado");
                e.ValorPsEmpresa = RedondeaLng(e.ValorEmpresa, "APVC empresa");
            } else if (e.TipoAPV == kValorUF) {
                if (!MontoPorFactor("APVC empleado", e.ValorEmpleado, liq.ValorUF, e.ValorPsEmpleado, liq.Nombre))
                    return false;
                if (!MontoPorFactor("APVC empresa", e.ValorEmpresa, liq.ValorUF, e.ValorPsEmpresa, liq.Nombre))
                    return false;
            } else {
                LogTipoDesconocido("LoadAPV", liq, e.IdAPVCEmp, e.TipoAPV);
                e.ValorPsEmpleado = 0;
                e.ValorPsEmpresa = 0;
                conocido = false;
            }
            static const PreparedSql kValorApvc("UPDATE APVCEmp SET ValorPsEmpleado=?, ValorPsEmpresa=?" +
                                                kClaveMes + " AND idAPVCEmp=?");
            // The row is written back even for an unknown kind, so the table holds 0 and not a
            // figure from an earlier calculation.
            EjecutaSql(kValorApvc,
                       {DbValue(e.ValorPsEmpleado), DbValue(e.ValorPsEmpresa), emp, empl, mes, DbValue(e.IdAPVCEmp)});
            if (!conocido) continue;
        }
        liq.APVCEmpl += e.ValorPsEmpleado;
        if (e.idRegimen != 1) liq.APVCRegB += e.ValorPsEmpleado;
        liq.APVCEmpr += e.ValorPsEmpresa;
    }

    // The base is computed only after the collective savings and before the individual ones,
    // because fraction kinds of individual savings multiply it. Example: TotTribut 800,000 plus
    // BonoImpNoTrib 50,000, less BonoTribNoImp 20,000, plus ReliqFijo 0, gives 830,000. LoadCta2
    // reads this field for its own fraction kinds.
    liq.BaseAPV = static_cast<double>(liq.TotTribut) + liq.BonoImpNoTrib - liq.BonoTribNoImp + liq.ReliqFijo;

    liq.APV = 0;
    liq.APVRegB = 0;
    liq.DepConv = 0;
    for (int32_t i = 0; i < liq.nAPV; ++i) {
        ApvEntry& e = liq.ListaAPV[static_cast<size_t>(i)];
        if (bCalc) {
            // The concept string is only the label in MontoPorFactor's messages: "APVI" for UF
            // amounts, "APV" otherwise.
            if (!ValorAhorro(e.TipoAPV == kValorUF ? "APVI" : "APV", e.TipoAPV, e.ValorAPV,
                             liq.BaseAPV, liq.ValorUF, liq.Nombre, e.ValorAPVPs))
                return false;
            if (!ValorAhorro("Dep. Conv.", e.TipoDepConv, e.ValorDepConv, liq.BaseAPV, liq.ValorUF, liq.Nombre,
                             e.ValorDepConvPs))
                return false;
            static const PreparedSql kValorApv("UPDATE APVEmp SET ValorAPVPs=?, ValorDepConvPs=?" + kClaveMes +
                                              " AND idAPVEmp=?");
            EjecutaSql(kValorApv, {DbValue(e.ValorAPVPs), DbValue(e.ValorDepConvPs), emp, empl, mes, DbValue(e.idAPVEmp)});
        }
        Suma(liq.APV, e.ValorAPVPs, "APV");
        // Regime-B totals take every row whose regime is not 1.
        if (e.idRegimen != 1) Suma(liq.APVRegB, e.ValorAPVPs, "APV");
        Suma(liq.DepConv, e.ValorDepConvPs, "depósito convenido");
    }

    if (bCalc) {
        // Agreed deposits of the year so far, each month in UF of its month,
        // for the yearly limit.
        if (liq.AnoMes % 100 > 1) {
            static const LecturaEmpl kDepositos(DefLectura{
                .tabla = "APVEmp",
                .columnas = "Sum(APVEmp.ValorDepConvPs / UF.ValorUF) as DConv",
                .desde = "APVEmp INNER JOIN UF ON APVEmp.AnoMes=UF.AnoMes",
                .clave = "APVEmp.",
                .agregado = true,
                .delAno = true});
            Consulta q;
            AbreLectura(q, ctx, kDepositos, liq.idEmpl, liq.AnoMes);
            // Each month's pesos are divided by that month's UF before summing. The result is
            // rounded to 2 decimals, and no row counts as 0.
            liq.DConv = Redondea(q.Eof() ? 0 : q.Dbl(0), 2);
        }
        // The employer pays the agreed deposit: it is an earning of the
        // month and a deduction paid into the worker's account.
        Suma(liq.TotNoTribut, liq.DepConv, "haberes no tributables");
    }
    return true;
}

bool LoadCta2(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    const DbValue emp(ctx.empresa.idEmpresa), empl(liq.idEmpl), mes(liq.AnoMes);
    // The company is asked as well so that the key's index finds the rows.
    static const LecturaEmpl kCuenta2(DefLectura{.tabla = "Cuenta2Emp",
                                                 .columnas = "idCuenta2Emp, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps",
                                                 .desde = "Cuenta2Emp",
                                                 .filtro = " AND TipoCuenta2 > 0"});
    Consulta q;
    for (AbreLectura(q, ctx, kCuenta2, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext()) {
        Cuenta2Entry& e = NuevaEntrada(liq.ListaCuenta2, liq.nCuenta2);
        e.idCuenta2Emp = q.Lng(0);
        e.TipoCuenta2 = q.Lng(1);
        e.ValorCuenta2 = q.Dbl(2);
        if (!bCalc) e.ValorCuenta2Ps = q.Lng(3);
    }

    // Only the total is reset here; the list grows through NuevaEntrada from whatever nCuenta2
    // held on entry.
    liq.AFPCuenta2 = 0;
    for (int32_t i = 0; i < liq.nCuenta2; ++i) {
        Cuenta2Entry& e = liq.ListaCuenta2[static_cast<size_t>(i)];
        if (bCalc) {
            bool conocido = true;
            // A fraction of a non-positive base is logged but still converted, giving whatever
            // MontoPorFactor makes of it.
            if (e.TipoCuenta2 == kValorFraccion && liq.BaseAPV <= 0)
                WriteLog("LoadCta2: Valor inválido BaseAPV=" + StrDbl(liq.BaseAPV));
            // The range test takes kinds 1 to 3 as fraction, pesos and UF, in that numeric order.
            if (e.TipoCuenta2 >= kValorFraccion && e.TipoCuenta2 <= kValorUF) {
                if (!ValorAhorro("Cuenta 2", e.TipoCuenta2, e.ValorCuenta2, liq.BaseAPV, liq.ValorUF, liq.Nombre,
                                 e.ValorCuenta2Ps))
                    return false;
            } else {
                LogTipoDesconocido("LoadCta2", liq, e.idCuenta2Emp, e.TipoCuenta2);
                e.ValorCuenta2Ps = 0;
                conocido = false;
            }
            static const PreparedSql kValor("UPDATE Cuenta2Emp SET ValorCuenta2Ps=?" + kClaveMes + " AND idCuenta2Emp=?");
            EjecutaSql(kValor, {DbValue(e.ValorCuenta2Ps), emp, empl, mes, DbValue(e.idCuenta2Emp)});
            if (!conocido) continue;
        }
        Suma(liq.AFPCuenta2, e.ValorCuenta2Ps, "cuenta 2");
    }
    return true;
}

bool LoadAfilVol(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    // Reset first, so an employee without a voluntary-affiliate row reads as none.
    liq.TipoAfVol = 0;
    static const LecturaEmpl kAfiliado(
        DefLectura{.tabla = "AfiliadoVoluntario",
                   .columnas = "TipoAfVol, ValorCapVol, ValorAhorroVol, UltimaCotizacion, AFP.CodPrevired, AFP.AFP",
                   .desde = "AfiliadoVoluntario INNER JOIN AFP ON AfiliadoVoluntario.IdAFP = AFP.IdAFP",
                   .clave = "AfiliadoVoluntario.",
                   .filtro = " AND TipoAfVol > 0"});
    Consulta q;
    // Only the first row is used. The query is closed before any conversion.
    AbreLectura(q, ctx, kAfiliado, liq.idEmpl, liq.AnoMes);
    if (q.Eof()) return true;
    liq.AfVolAFP = q.Txt(5);
    liq.AfVolCodAFP = q.Txt(4);
    liq.TipoAfVol = q.Lng(0);
    liq.ValorCapVol = q.Dbl(1);
    liq.ValorAhorroVol = q.Dbl(2);
    liq.AfVolUltCoti = q.Lng(3);
    q.Cierra();
    if (!bCalc) return true;

    switch (liq.TipoAfVol) {
        // Here fractions apply to SueldoBase, not to BaseAPV. With && the savings amount is not
        // worked out once the capitalisation amount fails.
        case kValorFraccion:
            return MontoPorFactor("capitalización afiliado voluntario", liq.ValorCapVol, liq.SueldoBase, liq.AfVolCap,
                                  liq.Nombre) &&
                   MontoPorFactor("ahorro afiliado voluntario", liq.ValorAhorroVol, liq.SueldoBase, liq.AfVolAhorro,
                                  liq.Nombre);
        case kValorPesos:
            liq.AfVolCap = PesosLng(liq.ValorCapVol, "capitalización afiliado voluntario");
            liq.AfVolAhorro = PesosLng(liq.ValorAhorroVol, "ahorro afiliado voluntario");
            return true;
        case kValorUF:
            return MontoPorFactor("Capitalización Afiliado Voluntario", liq.ValorCapVol, liq.ValorUF, liq.AfVolCap,
                                  liq.Nombre) &&
                   MontoPorFactor("ahorro afiliado voluntario", liq.ValorAhorroVol, liq.ValorUF, liq.AfVolAhorro,
                                  liq.Nombre);
        // An unknown kind keeps AfVolCap and AfVolAhorro as they were and does not stop the
        // payslip.
        default:
            LogTipoDesconocido("LoadAfilVol", liq, 0, liq.TipoAfVol);
            return true;
    }
}

bool LoadCredCaja(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    const DbValue emp(ctx.empresa.idEmpresa), empl(liq.idEmpl), mes(liq.AnoMes);
    // The filter keeps credits that still have an instalment due, or that have no instalment count
    // (0). Example: NCuotas 12 with CuotaActual 13 is left out; CuotaActual 12 is kept.
    static const LecturaEmpl kCreditos(DefLectura{
        .tabla = "CredCaja",
        .columnas = "IdCredCaja, Caja, TipoValor, ValorCuota, CodPrevired, TipoDesc, ValorCuotaPS, NCuotas, CuotaActual",
        .desde = "CredCaja INNER JOIN Cajas ON CredCaja.IdCaja = Cajas.IdCaja",
        .clave = "CredCaja.",
        .filtro = " AND TipoValor > 0 And (CuotaActual <= NCuotas Or NCuotas=0)"});
    Consulta q;
    for (AbreLectura(q, ctx, kCreditos, liq.idEmpl, liq.AnoMes); !q.Eof(); q.MoveNext()) {
        // NuevaCredCaja appends to ListaCredCaja and advances nCredCaja.
        CredCajaEntry& e = NuevaCredCaja(liq);
        e.IdCredCaja = q.Lng(0);
        e.Caja = "CredCaja " + q.Txt(1);
        e.TipoDesc = q.Lng(5);
        e.TipoValor = q.Lng(2);
        e.ValorCuota = q.Dbl(3);
        e.NCuotas = q.Lng(7);
        e.CuotaActual = q.Lng(8);
        if (!bCalc) e.ValorCuotaPS = q.Lng(6);
    }

    // CredCCAFValor is added to and is not reset in this routine, so it accumulates onto whatever
    // it holds on entry.
    for (int32_t i = 0; i < liq.nCredCaja; ++i) {
        CredCajaEntry& e = liq.ListaCredCaja[static_cast<size_t>(i)];
        if (bCalc) {
            bool conocido = true;
            if (e.TipoValor == kValorPesos) {
                e.ValorCuotaPS = RedondeaLng(e.ValorCuota, "crédito CCAF");
            } else if (e.TipoValor == kValorUF) {
                if (!MontoPorFactor("crédito CCAF", e.ValorCuota, liq.ValorUF, e.ValorCuotaPS, liq.Nombre))
                    return false;
            } else {
                LogTipoDesconocido("LoadCredCaja", liq, e.IdCredCaja, e.TipoValor);
                e.ValorCuotaPS = 0;
                conocido = false;
            }
            static const PreparedSql kValor("UPDATE CredCaja SET ValorCuotaPS=?" + kClaveMes + " AND idCredCaja=?");
            EjecutaSql(kValor, {DbValue(e.ValorCuotaPS), emp, empl, mes, DbValue(e.IdCredCaja)});
            if (!conocido) continue;
        }
        Suma(liq.CredCCAFValor, e.ValorCuotaPS, "créditos CCAF");
    }
    return true;
}

bool SumDifReliq(PayrollContext& ctx, RegLiquidacion& liq) {
// One list drives both the enum of column positions and the SELECT text, so adding or moving a
// column in it keeps the Col indices and the query in step. In the list as shown, N sits at
// position 6.
#define QSR_COLUMNAS(X)                                                                                       \
    X(Sum(Monto), RMonto) X(Sum(DifImpuesto), Impto) X(Sum(DifAfp), Afp) X(Sum(DifIsapre), Salud)              \
    X(Sum(DifSegCesEmpl), SegCesEmpl) X(Sum(DifRetenc3P), Retenc3P) X(Count(*), N) X(Sum(DifSisEmpr), SIS)     \
    X(Sum(DifSegAcc), SegAcc) X(Sum(DifCCAF), CCAF) X(Sum(DifSegCesEmpr), SegCesEmpr)
    struct Col {
        enum : int { QSR_COLUMNAS(QSR_COL_POS) };
    };
    // The "+ 2" moves the pointer two characters into the joined string literal, dropping its
    // first two characters. The statement is prepared once, on the first call.
    static const PreparedSql kSumas(std::string("SELECT ") + (QSR_COLUMNAS(QSR_COL_SELECT) + 2) +
                                    " FROM Reliquidacion WHERE idEmpresa=? And AnoMes=? AND idEmpl=?");
#undef QSR_COLUMNAS
    Consulta q(kSumas, {DbValue(ctx.empresa.idEmpresa), DbValue(liq.AnoMes), DbValue(liq.idEmpl)});
    // An aggregate without GROUP BY still returns one row when no re-liquidation exists, with the
    // count at 0. Eof is therefore only a guard.
    if (q.Eof()) return true;
    liq.nReliq = q.Lng(Col::N);
    liq.RelMonto = q.Lng(Col::RMonto);
    liq.RelImpto = q.Lng(Col::Impto);
    liq.RelAfp = q.Lng(Col::Afp);
    liq.RelSIS = q.Lng(Col::SIS);
    liq.RelSalud = q.Lng(Col::Salud);
    liq.RelSegCesEmpl = q.Lng(Col::SegCesEmpl);
    liq.RelSegCesEmpr = q.Lng(Col::SegCesEmpr);
    liq.RelSegAcc = q.Lng(Col::SegAcc);
    liq.RelCCAF = q.Lng(Col::CCAF);
    liq.RelRetenc3P = q.Lng(Col::Retenc3P);
    return true;
}

}  // namespace qsr
