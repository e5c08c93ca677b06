// Savings, voluntary-affiliate, Caja-credit and re-liquidation loaders.
#include "payroll/CargaAhorros.h"

#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"

namespace qsr {
namespace {

using calc::FiltroMes;
using calc::Suma;
using calc::Txt;

// A row whose kind the month's rules do not know: it is left out rather
// than taken as pesos of an unknown meaning, and the rows after it still
// count.
void LogTipoDesconocido(const std::string& rutina, const RegLiquidacion& liq, int32_t id, int32_t tipo) {
    WriteLog(rutina + ": tipo de valor " + Txt(tipo) + " desconocido en la fila " + Txt(id) + " de " + liq.Nombre +
             " (" + Txt(liq.AnoMes) + "); no se considera.");
}

// The peso value of an amount of a savings kind (1 fraction of base, 2
// pesos halves to even, 3 UF).  False after MontoPorFactor's message.
bool ValorAhorro(const std::string& concepto, int32_t tipo, double valor, double base, double uf,
                 const std::string& nombre, int32_t& pesos) {
    switch (tipo) {
        case kValorFraccion: return MontoPorFactor(concepto, valor, base, pesos, nombre);
        case kValorPesos: pesos = PesosLng(valor, concepto); return true;
        case kValorUF: return MontoPorFactor(concepto, valor, uf, pesos, nombre);
        default: return true;
    }
}

bool SinCotizacionAFP(const RegLiquidacion& liq) {
    return liq.Patronal && !(liq.idAFP >= 1 && liq.AFP > 0);
}

}  // namespace

bool LoadAPV(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    const std::string empl = Txt(liq.idEmpl);
    const std::string mes = Txt(liq.AnoMes);

    // Individual savings and agreed deposits (idEmpl is unique in the file).
    for (Consulta q("SELECT NombresAPV.APV, APVEmp.idAPVEmp, APVEmp.TipoAPV, APVEmp.ValorAPV, APVEmp.idRegimen, "
                    "APVEmp.ValorAPVPs, NombresAPV.CodPrevired, TipoDepConv, ValorDepConv, ValorDepConvPs"
                    " FROM APVEmp LEFT JOIN NombresAPV ON APVEmp.idAPV=NombresAPV.idAPV"
                    " WHERE APVEmp.AnoMes=" +
                    mes + " And APVEmp.idEmpl = " + empl + " AND (APVEmp.TipoAPV > 0 Or TipoDepConv > 0 )" +
                    " ORDER BY idAPVEmp");
         !q.Eof(); q.MoveNext()) {
        ApvEntry& e = NuevaEntrada(liq.ListaAPV, liq.nAPV);
        e.idAPVEmp = q.Lng("idAPVEmp");
        e.APV = q.Txt("APV");
        e.TipoAPV = q.Lng("TipoAPV");
        e.ValorAPV = q.Dbl("ValorAPV");
        e.idRegimen = q.Lng("idRegimen");
        e.CodPrevired = q.Txt("CodPrevired");
        e.TipoDepConv = q.Lng("TipoDepConv");
        e.ValorDepConv = q.Dbl("ValorDepConv");
        if (!bCalc) {
            e.ValorAPVPs = q.Lng("ValorAPVPs");
            e.ValorDepConvPs = q.Lng("ValorDepConvPs");
        }
        if (liq.BaseAPV <= 0) WriteLog("LoadAPV: Valor inválido BaseAPV=" + StrDbl(liq.BaseAPV));
    }
    if (liq.nAPV > 0 && SinCotizacionAFP(liq)) {
        liq.nAPV = 0;
        Informa({TipoAviso::Advertencia, "No se puede aplicar el APVI porque tiene sueldo patronal y no cotiza AFP."});
        return false;
    }

    // Collective savings.
    for (Consulta q("SELECT  IdAPVCEmp, NombresAPV.APV, APVCEmp.TipoAPV, APVCEmp.ValorEmpleado, APVCEmp.ValorEmpresa, "
                    "APVCEmp.idRegimen, ValorPsEmpleado, ValorPsEmpresa"
                    " FROM APVCEmp LEFT JOIN NombresAPV ON APVCEmp.idAPV=NombresAPV.idAPV"
                    " WHERE APVCEmp.AnoMes=" +
                    mes + " And APVCEmp.idEmpl = " + empl + " AND APVCEmp.TipoAPV > 0 ORDER BY idAPVCEmp");
         !q.Eof(); q.MoveNext()) {
        ApvcEntry& e = NuevaEntrada(liq.ListaAPVC, liq.nAPVC);
        e.IdAPVCEmp = q.Lng("IdAPVCEmp");
        e.APV = "APVC " + q.Txt("APV");
        e.TipoAPV = q.Lng("TipoAPV");
        e.ValorEmpleado = q.Dbl("ValorEmpleado");
        e.ValorEmpresa = q.Dbl("ValorEmpresa");
        e.idRegimen = q.Lng("idRegimen");
        if (!bCalc) {
            e.ValorPsEmpleado = q.Lng("ValorPsEmpleado");
            e.ValorPsEmpresa = q.Lng("ValorPsEmpresa");
        }
    }
    if (liq.nAPVC > 0 && SinCotizacionAFP(liq)) {
        liq.nAPVC = 0;
        Informa({TipoAviso::Advertencia, "No se puede aplicar el APVC porque tiene sueldo patronal y no cotiza AFP."});
        return false;
    }

    liq.APVCEmpl = 0;
    liq.APVCRegB = 0;
    liq.APVCEmpr = 0;
    for (int32_t i = 0; i < liq.nAPVC; ++i) {
        ApvcEntry& e = liq.ListaAPVC[static_cast<size_t>(i)];
        if (bCalc) {
            bool conocido = true;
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
            EjecutaSql("UPDATE APVCEmp SET ValorPsEmpleado=" + Txt(e.ValorPsEmpleado) + ", ValorPsEmpresa=" +
                       Txt(e.ValorPsEmpresa) + FiltroMes(ctx, liq) + " AND idAPVCEmp=" + Txt(e.IdAPVCEmp));
            if (!conocido) continue;
        }
        liq.APVCEmpl += e.ValorPsEmpleado;
        if (e.idRegimen != 1) liq.APVCRegB += e.ValorPsEmpleado;
        liq.APVCEmpr += e.ValorPsEmpresa;
    }

    liq.BaseAPV = static_cast<double>(liq.TotTribut) + liq.BonoImpNoTrib - liq.BonoTribNoImp + liq.ReliqFijo;

    liq.APV = 0;
    liq.APVRegB = 0;
    liq.DepConv = 0;
    for (int32_t i = 0; i < liq.nAPV; ++i) {
        ApvEntry& e = liq.ListaAPV[static_cast<size_t>(i)];
        if (bCalc) {
            if (!ValorAhorro(e.TipoAPV == kValorUF ? "APVI" : "APV", e.TipoAPV, e.ValorAPV,
                             liq.BaseAPV, liq.ValorUF, liq.Nombre, e.ValorAPVPs))
                return false;
            if (!ValorAhorro("Dep. Conv.", e.TipoDepConv, e.ValorDepConv, liq.BaseAPV, liq.ValorUF, liq.Nombre,
                             e.ValorDepConvPs))
                return false;
            EjecutaSql("UPDATE APVEmp SET ValorAPVPs=" + Txt(e.ValorAPVPs) + ", ValorDepConvPs=" +
                       Txt(e.ValorDepConvPs) + FiltroMes(ctx, liq) + " AND idAPVEmp=" + Txt(e.idAPVEmp));
        }
        Suma(liq.APV, e.ValorAPVPs, "APV");
        if (e.idRegimen != 1) Suma(liq.APVRegB, e.ValorAPVPs, "APV");
        Suma(liq.DepConv, e.ValorDepConvPs, "depósito convenido");
    }

    if (bCalc) {
        // Agreed deposits of the year so far, each month in UF of its month,
        // for the yearly limit.
        if (liq.AnoMes % 100 > 1) {
            const double dconv = LeeNumero("SELECT Sum(APVEmp.ValorDepConvPs / UF.ValorUF) as DConv"
                                           " FROM APVEmp INNER JOIN UF ON APVEmp.AnoMes=UF.AnoMes"
                                           " WHERE APVEmp.idEmpresa=" +
                                               Txt(ctx.empresa.idEmpresa) + " AND APVEmp.idEmpl=" + empl +
                                               " AND APVEmp.AnoMes >= " + Txt(liq.AnoMes / 100 * 100 + 1) +
                                               " AND APVEmp.AnoMes < " + mes,
                                           "DConv");
            liq.DConv = Redondea(dconv, 2);
        }
        // The employer pays the agreed deposit: it is an earning of the
        // month and a deduction paid into the worker's account.
        Suma(liq.TotNoTribut, liq.DepConv, "haberes no tributables");
    }
    return true;
}

bool LoadCta2(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    for (Consulta q("SELECT idCuenta2Emp, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps FROM Cuenta2Emp WHERE AnoMes=" +
                    Txt(liq.AnoMes) + " And idEmpl = " + Txt(liq.idEmpl) + " AND TipoCuenta2 > 0");
         !q.Eof(); q.MoveNext()) {
        Cuenta2Entry& e = NuevaEntrada(liq.ListaCuenta2, liq.nCuenta2);
        e.idCuenta2Emp = q.Lng("idCuenta2Emp");
        e.TipoCuenta2 = q.Lng("TipoCuenta2");
        e.ValorCuenta2 = q.Dbl("ValorCuenta2");
        if (!bCalc) e.ValorCuenta2Ps = q.Lng("ValorCuenta2Ps");
    }

    liq.AFPCuenta2 = 0;
    for (int32_t i = 0; i < liq.nCuenta2; ++i) {
        Cuenta2Entry& e = liq.ListaCuenta2[static_cast<size_t>(i)];
        if (bCalc) {
            bool conocido = true;
            if (e.TipoCuenta2 == kValorFraccion && liq.BaseAPV <= 0)
                WriteLog("LoadCta2: Valor inválido BaseAPV=" + StrDbl(liq.BaseAPV));
            if (e.TipoCuenta2 >= kValorFraccion && e.TipoCuenta2 <= kValorUF) {
                if (!ValorAhorro("Cuenta 2", e.TipoCuenta2, e.ValorCuenta2, liq.BaseAPV, liq.ValorUF, liq.Nombre,
                                 e.ValorCuenta2Ps))
                    return false;
            } else {
                LogTipoDesconocido("LoadCta2", liq, e.idCuenta2Emp, e.TipoCuenta2);
                e.ValorCuenta2Ps = 0;
                conocido = false;
            }
            EjecutaSql("UPDATE Cuenta2Emp SET ValorCuenta2Ps=" + Txt(e.ValorCuenta2Ps) + FiltroMes(ctx, liq) +
                       " AND idCuenta2Emp=" + Txt(e.idCuenta2Emp));
            if (!conocido) continue;
        }
        Suma(liq.AFPCuenta2, e.ValorCuenta2Ps, "cuenta 2");
    }
    return true;
}

bool LoadAfilVol(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    liq.TipoAfVol = 0;
    Consulta q("SELECT TipoAfVol, ValorCapVol, ValorAhorroVol, UltimaCotizacion, AFP.CodPrevired, AFP.AFP"
               " FROM AfiliadoVoluntario INNER JOIN AFP ON AfiliadoVoluntario.IdAFP = AFP.IdAFP"
               " WHERE AnoMes=" +
               Txt(liq.AnoMes) + " And idEmpresa = " + Txt(ctx.empresa.idEmpresa) + " And idEmpl = " +
               Txt(liq.idEmpl) + " AND TipoAfVol > 0");
    if (q.Eof()) return true;
    liq.AfVolAFP = q.Txt("AFP");
    liq.AfVolCodAFP = q.Txt("CodPrevired");
    liq.TipoAfVol = q.Lng("TipoAfVol");
    liq.ValorCapVol = q.Dbl("ValorCapVol");
    liq.ValorAhorroVol = q.Dbl("ValorAhorroVol");
    liq.AfVolUltCoti = q.Lng("UltimaCotizacion");
    q.Cierra();
    if (!bCalc) return true;

    switch (liq.TipoAfVol) {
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
        default:
            LogTipoDesconocido("LoadAfilVol", liq, 0, liq.TipoAfVol);
            return true;
    }
}

bool LoadCredCaja(PayrollContext& ctx, RegLiquidacion& liq, bool bCalc) {
    for (Consulta q("SELECT IdCredCaja, Caja, TipoValor, ValorCuota, CodPrevired, TipoDesc, ValorCuotaPS, NCuotas, "
                    "CuotaActual FROM CredCaja INNER JOIN Cajas ON CredCaja.IdCaja = Cajas.IdCaja WHERE AnoMes=" +
                    Txt(liq.AnoMes) + " And idEmpresa = " + Txt(ctx.empresa.idEmpresa) + " And idEmpl = " +
                    Txt(liq.idEmpl) + " AND TipoValor > 0 And (CuotaActual <= NCuotas Or NCuotas=0)");
         !q.Eof(); q.MoveNext()) {
        CredCajaEntry& e = NuevaCredCaja(liq);
        e.IdCredCaja = q.Lng("IdCredCaja");
        e.Caja = "CredCaja " + q.Txt("Caja");
        e.TipoDesc = q.Lng("TipoDesc");
        e.TipoValor = q.Lng("TipoValor");
        e.ValorCuota = q.Dbl("ValorCuota");
        e.NCuotas = q.Lng("NCuotas");
        e.CuotaActual = q.Lng("CuotaActual");
        if (!bCalc) e.ValorCuotaPS = q.Lng("ValorCuotaPS");
    }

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
            EjecutaSql("UPDATE CredCaja SET ValorCuotaPS=" + Txt(e.ValorCuotaPS) + FiltroMes(ctx, liq) +
                       " AND idCredCaja=" + Txt(e.IdCredCaja));
            if (!conocido) continue;
        }
        Suma(liq.CredCCAFValor, e.ValorCuotaPS, "créditos CCAF");
    }
    return true;
}

bool SumDifReliq(PayrollContext& ctx, RegLiquidacion& liq) {
    Consulta q("SELECT Sum(Monto) as RMonto, Sum(DifImpuesto) as Impto, Sum(DifAfp) as Afp, Sum(DifIsapre) as Salud, "
               "Sum(DifSegCesEmpl) as SegCesEmpl, Sum(DifRetenc3P) as Retenc3P, Count(*) as N"
               ", Sum(DifSisEmpr) as SIS, Sum(DifSegAcc) as SegAcc, Sum(DifCCAF) as CCAF, Sum(DifSegCesEmpr) as "
               "SegCesEmpr FROM Reliquidacion WHERE idEmpresa=" +
               Txt(ctx.empresa.idEmpresa) + " And AnoMes=" + Txt(liq.AnoMes) + " AND idEmpl=" + Txt(liq.idEmpl));
    if (q.Eof()) return true;
    liq.nReliq = q.Lng("N");
    liq.RelMonto = q.Lng("RMonto");
    liq.RelImpto = q.Lng("Impto");
    liq.RelAfp = q.Lng("Afp");
    liq.RelSIS = q.Lng("SIS");
    liq.RelSalud = q.Lng("Salud");
    liq.RelSegCesEmpl = q.Lng("SegCesEmpl");
    liq.RelSegCesEmpr = q.Lng("SegCesEmpr");
    liq.RelSegAcc = q.Lng("SegAcc");
    liq.RelCCAF = q.Lng("CCAF");
    liq.RelRetenc3P = q.Lng("Retenc3P");
    return true;
}

}  // namespace qsr
