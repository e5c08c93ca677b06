// Second stage of the payslip calculation: the month's salary row (with the
// month's health plan and the cost centre), the checks of the pension and
// health data, the base salary in pesos, the family allowance, the day
// factors and the value of the days not worked, the bonuses and the
// weekly-rest pay, and overtime and lateness valued by the hourly value.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/CalcComunInterno.h"
#include "payroll/CalcEtapasInterno.h"
#include "payroll/CalcSemanaCorrida.h"
#include "payroll/CargaAhorros.h"
#include "payroll/CargaBonos.h"
#include "payroll/CargaMes.h"
#include "payroll/DiasTrab.h"
#include "payroll/Empleado.h"
#include "payroll/LecturasMes.h"
#include "payroll/Ley21227.h"
#include "payroll/ReglasLiq.h"
#include "payroll/SqlLiq.h"
#include "payroll/TablasLegales.h"

namespace qsr::calc {
namespace {

// Fewer days than this (leave, days paid and Law 21.227 days) prorate the
// family allowance.
constexpr double kDiasAsigFamCompleta = 25;

// One salary row of the employee's month as read by LeeFilaSueldo, with the columns of the joined
// health plan and cost centre; EtapaSueldo copies these fields into the payslip record.
struct FilaSueldo {
    double sueldoBase = 0;
    int32_t impSegCes = 0;
    int32_t impSIS = 0;
    int32_t gratific = 0;
    int32_t colac = 0;
    int32_t moviliz = 0;
    double sComision = 0;
    double isapreUf = 0;
    double valGes = 0;
    int32_t tValGes = 0;
    // Set from whether the joined idIsapre is null, since the health plan row comes from a LEFT
    // JOIN.
    bool sinIsapre = true;       // no IsapreEmp row of the month
    std::string isapre;
    int32_t bono = 0;
    double horasExt = 0;
    double horasExt100 = 0;
    int32_t mayorRet = 0;
    double otrasHrsExt = 0;
    double nOtrasHrsExt = 0;
    int32_t minAtrasos = 0;
    int32_t idCCosto = 0;
    std::string cCosto;
    std::string descrip;
    double asigFamiliar = 0;
    int32_t nCargasFam = 0;
    int32_t nCargasMat = 0;
    int32_t nCargasInv = 0;
    int32_t tramoAsigFam = 0;
    int32_t idZona = 0;
    int32_t tSueldo = 0;
    double ptPesado = 0;
    int32_t rebBImptoEx = 0;
    bool adicAfp = false;
    int32_t segCovid = 0;
    bool afpFcs = false;
    double adicSalud = 0;
    int32_t monAdicSalud = 0;
    bool retenc3P = false;
    // The row's day entries, for the day count.
    DatosDiasMes dias;
};

// The salary row's columns, with the month's health plan and the cost
// centre, in the order of the SELECT.
#define QSR_COLUMNAS_SUELDO(X)                                                                                  \
    X(s.SueldoBase, SueldoBase) X(s.ImpSegCes, ImpSegCes) X(s.ImpSIS, ImpSIS) X(s.Gratific, Gratific)           \
    X(s.Colac, Colac) X(s.Moviliz, Moviliz) X(s.Comision, SComision) X(IsapreEmp.ValorUF, IsapreUf)             \
    X(IsapreEmp.Valor, ValGes) X(IsapreEmp.TipoValor, TValGes) X(IsapreEmp.idIsapre, idIsapre)                  \
    X(Isapres.Isapre, Isapre) X(s.DiasNoTrab, DiasNoTrab) X(s.Bono, Bono) X(s.HorasExt, HorasExt)               \
    X(s.HorasExt100, HorasExt100) X(s.DiasLicenc, DiasLicenc) X(s.MinAtrasos, MinAtrasos)                       \
    X(s.MayorRet, MayorRet) X(s.OtrasHrsExt, OtrasHrsExt) X(s.idCCosto, idCCosto) X(CCostos.CCosto, CCosto)     \
    X(CCostos.Descrip, Descrip) X(s.DiasMensuales, DiasMensuales) X(s.DiasSemana, DiasSemana)                   \
    X(s.HorasSem, HorasSem) X(s.AsigFamiliar, AsigFamiliar) X(s.NCargasFam, NCargasFam)                         \
    X(s.NCargasMat, NCargasMat) X(s.NCargasInv, NCargasInv) X(s.TramoAsigFam, TramoAsigFam) X(s.idZona, idZona) \
    X(s.TSueldo, TSueldo) X(s.PTPesado, PTPesado) X(s.RebBImptoEx, RebBImptoEx) X(s.AdicAfp, AdicAfp)           \
    X(s.SegCovid, SegCovid) X(s.AFP_FCS, AFP_FCS) X(IsapreEmp.AdicSalud, AdicSalud)                             \
    X(IsapreEmp.monAdicSalud, monAdicSalud) X(s.nOtrasHrsExt, nOtrasHrsExt) X(s.Retenc3P, Retenc3P)

// Reads the salary row of liq's employee and month; returns false when there is none, and f is
// then left as it was.
bool LeeFilaSueldo(const PayrollContext& ctx, const RegLiquidacion& liq, FilaSueldo& f) {
    // The enum gives each column its position in the SELECT, from the same list as the SELECT, so
    // the reads below cannot go out of step with it.
    struct Col {
        enum : int { QSR_COLUMNAS_SUELDO(QSR_COL_POS) };
    };
    // Static, so the read is defined only once for every call.
    static const LecturaEmpl kFila(DefLectura{
        .tabla = "Sueldos",
        .columnas = QSR_COLUMNAS_SUELDO(QSR_COL_SELECT) + 2,
        .desde = "((Sueldos s"
                 " LEFT JOIN IsapreEmp ON s.idEmpresa = IsapreEmp.idEmpresa AND s.AnoMes = IsapreEmp.AnoMes AND s.idEmpl "
                 "= IsapreEmp.idEmpl)"
                 " LEFT JOIN Isapres ON IsapreEmp.idIsapre = Isapres.idIsapre)"
                 " LEFT JOIN CCostos ON s.idEmpresa=CCostos.idEmpresa AND s.idCCosto=CCostos.idCCosto",
        .clave = "s."});
    Consulta q;
    AbreLectura(q, ctx, kFila, liq.idEmpl, liq.AnoMes);
    if (q.Eof()) return false;
    f.sueldoBase = q.Dbl(Col::SueldoBase);
    f.impSegCes = q.Lng(Col::ImpSegCes);
    f.impSIS = q.Lng(Col::ImpSIS);
    f.gratific = q.Lng(Col::Gratific);
    f.colac = q.Lng(Col::Colac);
    f.moviliz = q.Lng(Col::Moviliz);
    f.sComision = q.Dbl(Col::SComision);
    f.isapreUf = q.Dbl(Col::IsapreUf);
    f.valGes = q.Dbl(Col::ValGes);
    f.tValGes = q.Lng(Col::TValGes);
    // A null idIsapre means the month has no IsapreEmp row; the plan's name read below is then
    // empty or whatever Txt gives for null.
    f.sinIsapre = q.IsNull(Col::idIsapre);
    f.isapre = q.Txt(Col::Isapre);
    f.bono = q.Lng(Col::Bono);
    f.horasExt = q.Dbl(Col::HorasExt);
    f.horasExt100 = q.Dbl(Col::HorasExt100);
    f.mayorRet = q.Lng(Col::MayorRet);
    f.otrasHrsExt = q.Dbl(Col::OtrasHrsExt);
    f.nOtrasHrsExt = q.Dbl(Col::nOtrasHrsExt);
    f.minAtrasos = q.Lng(Col::MinAtrasos);
    f.idCCosto = q.Lng(Col::idCCosto);
    f.cCosto = q.Txt(Col::CCosto);
    f.descrip = q.Txt(Col::Descrip);
    f.asigFamiliar = q.Dbl(Col::AsigFamiliar);
    f.nCargasFam = q.Lng(Col::NCargasFam);
    f.nCargasMat = q.Lng(Col::NCargasMat);
    f.nCargasInv = q.Lng(Col::NCargasInv);
    f.tramoAsigFam = q.Lng(Col::TramoAsigFam);
    f.idZona = q.Lng(Col::idZona);
    f.tSueldo = q.Lng(Col::TSueldo);
    f.ptPesado = q.Dbl(Col::PTPesado);
    f.rebBImptoEx = q.Lng(Col::RebBImptoEx);
    f.adicAfp = q.Flag(Col::AdicAfp);
    f.segCovid = q.Lng(Col::SegCovid);
    f.afpFcs = q.Flag(Col::AFP_FCS);
    f.adicSalud = q.Dbl(Col::AdicSalud);
    f.monAdicSalud = q.Lng(Col::monAdicSalud);
    f.retenc3P = q.Flag(Col::Retenc3P);
    // Tells the day count that a salary row was read.
    f.dias.haySueldo = true;
    f.dias.sueldoDiasNoTrab = q.Dbl(Col::DiasNoTrab);
    f.dias.minAtrasos = f.minAtrasos;
    f.dias.diasLicenc = q.Lng(Col::DiasLicenc);
    f.dias.diasMensuales = q.Dbl(Col::DiasMensuales);
    f.dias.diasSemana = q.Dbl(Col::DiasSemana);
    f.dias.horasSem = q.Dbl(Col::HorasSem);
    return true;
}

#undef QSR_COLUMNAS_SUELDO

// The warning on a base entered in the salary row of a month without leave.
void AvisoImponibleIngresado(const Calculo& c, const std::string& concepto) {
    // Uses c.Avisa, so whether the warning shows depends on the Calculo.
    c.Avisa("Se encontró un '" + concepto + "' para el período " + FmtAnoMes(c.liq.AnoMes, 0) + " de '" +
            c.liq.Nombre +
            "', y este empleado no tiene días de licencia.\r\nVerifique que corresponda o déjelo en blanco para que el "
            "sistema lo calcule.");
}

// Whole part rounded down, as the minimum-income checks compare.
double Ent(double v) {
    // Used so that both sides of the minimum-income checks drop their cents before they are
    // compared.
    return std::floor(v);
}

}  // namespace

// Fills the payslip record from the salary row in this order: checks, base salary, allowances, day
// factors, bonuses and weekly-rest pay, and last the values based on the hourly rate. A false
// return stops the stage; a missing health plan only sets c.resultado and the stage goes on.
bool EtapaSueldo(Calculo& c) {
    PayrollContext& ctx = c.ctx;
    RegLiquidacion& liq = c.liq;
    const EmpConfigRecord& op = ctx.opciones;
    // The month as messages name it, written only for one.
    const auto mes = [&liq] { return FmtAnoMes(liq.AnoMes, 0); };

    FilaSueldo f;
    // Without the salary row the payslip cannot be calculated.
    if (!LeeFilaSueldo(ctx, liq, f)) {
        c.Avisa("¡ADVERTENCIA!\r\nNo se puede calcular liquidación de " + mes() + " para " + liq.Nombre +
                "\r\nporque faltan valores en el detalle de Sueldos o Comisión AFP para el período " + mes());
        return false;
    }

    if (liq.Regimen == 0) {
        if (liq.Pensionado && liq.idAFP == -2) {
            // Pensioned workers with this AFP id take the pensioners' commission of the
            // calculation.
            liq.ComisAFP = c.comPens;
        } else if (liq.TieneSIS && liq.ComSIS == 0 && liq.idAFP == -2) {
            // Without an AFP the SIS goes by the highest rate of the month.
            liq.ComSIS =
                TasaSIS(liq, LeeNumero("SELECT Max(ComSis) as CSisM FROM ComisAFP WHERE AnoMes=" + Txt(liq.AnoMes),
                                       "CSisM"));
        }
        liq.AFP_FCS = f.afpFcs;
        // The AFP reduction is refused unless the Law 21.227 movement is a suspension; the flag is
        // cleared and the stage stops.
        if (liq.AFP_FCS && !EsSuspension21227(liq.TipoMov21227)) {
            Informa({TipoAviso::Advertencia, "No puede rebajar el 10% de AFP si no está con Suspensión."});
            liq.AFP_FCS = false;
            return false;
        }
    }
    // A Covid-19 insurance entry needs the company's insurer for the month; without one the stage
    // stops.
    if (f.segCovid > 0) {
        if (ctx.gMesEmpr.idCiaCovid == 0) {
            Informa({TipoAviso::Advertencia, "No se ha seleccionado la compañía para el Seguro Covid-19."});
            return false;
        }
        liq.SegCovid = true;
    }
    // Kept when already set, or taken from the row from 202109 on; always false for a legal-only
    // calculation.
    liq.bRetenc3P = !c.bSoloLegal && (liq.bRetenc3P || (f.retenc3P && liq.AnoMes > 202108));
    // Only a warning: the stage goes on, but the calculation's result is marked as failed.
    if (f.sinIsapre && liq.Nacional < 2) {
        c.Avisa("¡ADVERTENCIA!\r\nFalta ingresar la cotización de la ISAPRE/Fonasa para '" + liq.Nombre +
                "' en el período " + mes() + "\r\nDebe hacerlo en Empleados >> Imposiciones de Salud.");
        c.resultado = false;
    }
    // A missing SIS commission for an employee with an AFP stops the stage.
    if (liq.ComSIS <= 0 && liq.TieneSIS && liq.idAFP > 0) {
        c.Avisa("¡ADVERTENCIA!\r\nFalta ingresar la comisión SIS para el período " + mes());
        return false;
    }
    // A zero salary type is taken as monthly pay (1).
    liq.TSueldo = f.tSueldo == 0 ? 1 : f.tSueldo;

    // The day count must run before the leave days (DiasLicTotal, DiasLic) and the days paid are
    // read below.
    if (!CalcDiasTrab(ctx, liq, true, f.dias)) return false;

    // The AFP add-on applies only in a month without leave.
    if (liq.Regimen == 0 && liq.idAFP >= 1 && liq.DiasLicTotal == 0) liq.AdicAFP = f.adicAfp;
    liq.idCCosto = f.idCCosto;
    liq.CCosto = f.cCosto;
    liq.Descrip = f.descrip;
    liq.IsapreNombre = f.isapre;

    if (liq.Vigente) {
        liq.SueldoBase = f.sueldoBase;
        const double v = f.sueldoBase;
        // For monthly pay the base is a code or an amount: rounded to -1 it becomes the minimum
        // income (IMM), to -2 the pension contribution cap in UF times the UF value, and a base
        // that SueldoEnUF accepts is converted from UF. For example -1.2 rounds to -1.
        if (liq.TSueldo == 1) {
            const double cod = Redondea(v, 0);
            if (cod == -1) {
                liq.SueldoBase = liq.IMM;
            } else if (cod == -2) {
                liq.SueldoBase = RedondeaPesos(TopeImpAFP(liq.AnoMes, 0) * liq.ValorUF);
            } else if (SueldoEnUF(liq.TSueldo, v)) {
                liq.SueldoBase = RedondeaPesos(liq.ValorUF * v);
            }
        } else if (liq.TSueldo == 2 && SueldoEnUF(liq.TSueldo, v)) {
            liq.SueldoBase = RedondeaPesos(liq.ValorUF * v);
        }
    }

    liq.Bono = f.bono;
    if (c.Ordinario() && liq.Bono > 0 && op.PrtLiq != 0)
        Informa({TipoAviso::Informacion, "El bono que aparece, sólo se puede modificar o eliminar usando el formato reducido."});

    // A base entered by hand is kept as the reference and flagged; in a month without leave the
    // user is warned, since it is normally left for the system to calculate.
    if (liq.bSegCes) {
        liq.ImpSegCesSueldo = f.impSegCes;
        liq.ImpSegCesRef = liq.ImpSegCesSueldo;
        liq.bImpSegCes = liq.ImpSegCesRef > 0;
        if (liq.DiasLic == 0 && liq.ImpSegCesRef > 0) AvisoImponibleIngresado(c, "Imponible Seg. Cesan.");
    }
    if (liq.TieneSIS) {
        liq.ImpSISSueldo = f.impSIS;
        liq.ImponSIS = liq.ImpSISSueldo;
        liq.bImpSIS = liq.ImponSIS > 0;
        if (liq.DiasLic == 0 && liq.ImponSIS > 0 && !c.bSoloLegal) AvisoImponibleIngresado(c, "Imponible SIS");
    }
    // The base is capped at TopeImpPs, whether or not the employee has SIS.
    liq.ImponSanna = std::min(f.impSIS, liq.TopeImpPs);

    // Daily pay: the stored base is the daily amount, so the monthly base becomes days paid ×
    // daily pay, e.g. 22 × 20000 = 440000.
    if (liq.TSueldo == 2) {
        liq.SueldoDiario = PesosLng(liq.SueldoBase, "sueldo diario");
        // The attendance as the day count read it (a day count without it
        // has stopped the stage already).
        liq.DiasTrab = static_cast<float>(f.dias.asistDiasTrab);
        liq.DiasFest = f.dias.asistDiasFest;
        liq.SueldoBase = static_cast<double>(liq.DiasPago) * liq.SueldoDiario;
        liq.DiasTrabReal = liq.DiasTrab;
    }

    liq.Comision = PesosLng(f.sComision, "comisión");
    liq.MayorRet = f.mayorRet;
    liq.Gratif = f.gratific;
    liq.idZona = f.idZona;
    if (ExtNoCotiza(liq.Nacional)) liq.RebBImptoEx = std::min(f.rebBImptoEx, liq.TopeImpPs);

    // Warns only before 202002, and allows 1 peso above the rounded cap.
    if (liq.TSueldo == 1 && liq.Patronal && liq.AnoMes < 202002) {
        const double tope = TopeImpAFP(liq.AnoMes, liq.Regimen);
        if (liq.SueldoBase > Redondea(tope * liq.ValorUF, 0) + 1)
            c.Avisa("El sueldo patronal de " + ProperCase(liq.Nombre) + " supera el tope imponible de " +
                    Format(tope, "#,##0.00") + " UF.");
    }

    // -1 asks for the legal gratification: always on an indefinite contract,
    // on a fixed-term one of 30 days or more, or when the company says so.
    if (liq.Gratif < 0) {
        // Only -1 can ask for the legal gratification; it is granted when TipoPlazo is not 0, when
        // the company always grants it, when the end date is not after the start date, or when the
        // contract spans 30 days or more. From the 1st to the 30th of a month counts 30 days, so
        // it is granted. Any other negative code gives 0.
        liq.GratifLegal = (liq.Gratif == -1 && (liq.TipoPlazo != 0 || op.SiempreGratif ||
                                                 liq.FTermino <= liq.FIngreso ||
                                                 static_cast<int64_t>(liq.FTermino) - liq.FIngreso + 1 >= 30))
                              ? 1
                              : 0;
        // The code is cleared so it is never paid as an amount.
        liq.Gratif = 0;
    }

    if (liq.Vigente) {
        liq.Colac = f.colac;
        liq.Moviliz = f.moviliz;
    }
    liq.nHorasExt = f.horasExt;
    liq.nHorasExt100 = f.horasExt100;
    liq.nOtrasHrsExt = static_cast<float>(f.nOtrasHrsExt);
    liq.OtrasHrsExt = PesosLng(f.otrasHrsExt, "otras horas extra");
    liq.MinAtrasos = f.minAtrasos;

    // The minimum income is that of the month's legal week, in proportion
    // to the hours of a part-time contract.
    const double semanaLegal = JornadaMaxima(liq.AnoMes);
    // Daily pay is left out. Full-time: the minimum's value for a 7-hour share of a legal-week
    // day, plus a 100-peso margin, is set against the same value of the salary. With IMM 500000
    // and a 45-hour week that is 2592 + 100 = 2692; a salary of 480000 over 30 days and 45 hours
    // gives 2488, so the user is warned. Part-time compares the minimum in proportion to the
    // weekly hours.
    if (liq.TSueldo != 2 && liq.Vigente && liq.SueldoBase < liq.IMM) {
        if (!JornadaParcial(liq.HorasSem, liq.AnoMes)) {
            if (Ent(liq.IMM / 30 * (7.0 / semanaLegal)) + 100 >
                Ent(7 / static_cast<double>(liq.HorasSem) * liq.SueldoBase / liq.DiasPactados))
                c.Avisa("El sueldo base de " + liq.Nombre + " en " + mes() +
                        " es menor que el IMM, verifique que esté correcto.");
        } else if (Ent(liq.IMM / semanaLegal * liq.HorasSem) > Ent(liq.SueldoBase)) {
            c.Avisa("El sueldo base de " + liq.Nombre + " es menor que el IMM (Jornada Parcial), verifique que esté "
                    "correcto.");
        }
    }

    // Kept to 6 decimals of UF.
    liq.IsapreUF = Redondea(f.isapreUf, 6);
    liq.TValGes = f.tValGes;
    liq.ValGes = f.valGes;
    // A plan value beyond what can be paid is refused with its message; the
    // calculation goes on without it.
    liq.ValGesPs = PesosPlanSalud(liq, "GES", liq.ValGes, liq.TValGes);
    liq.AdicSalud = f.adicSalud;
    liq.monAdicSalud = f.monAdicSalud;
    liq.AdicSaludPs = PesosPlanSalud(liq, "Adicional Salud", liq.AdicSalud, liq.monAdicSalud);

    if (liq.Regimen != 0) liq.AFPNombre.clear();

    if (liq.Vigente) {
        // By bracket: the bracket's amount times the dependants, prorated when under 25 days.
        if (ctx.gMesEmpr.AsigFamPorTramo) {
            liq.NCargasFam = f.nCargasFam;
            liq.NCargasMat = f.nCargasMat;
            liq.NCargasInv = f.nCargasInv;
            // A bracket outside 0 to 4 becomes 0, so the index of MontoTramo stays in that range.
            liq.TramoAsigFam = (f.tramoAsigFam >= 0 && f.tramoAsigFam <= 4) ? f.tramoAsigFam : 0;
            // A disabled dependant counts twice.
            const double cargas = static_cast<double>(liq.NCargasFam) + liq.NCargasMat + 2.0 * liq.NCargasInv;
            liq.AsigFamiliar = RedondeaLng(
                cargas * ctx.gMesEmpr.MontoTramo[static_cast<size_t>(liq.TramoAsigFam)], "asignación familiar");
            // The days counted are leave + days paid + Law 21.227 days; with 20 of them an
            // allowance of 50000 becomes 20 × 50000 / 30 = 33333.
            const double dias = static_cast<double>(liq.DiasLic) + liq.DiasPago + liq.Dias21227;
            if (dias < kDiasAsigFamCompleta) {
                if (liq.TSueldo == 1)
                    liq.AsigFamiliar = RedondeaLng(dias * liq.AsigFamiliar / 30, "asignación familiar");
                else if (liq.TSueldo == 2)
                    liq.AsigFamiliar =
                        RedondeaLng((static_cast<double>(liq.DiasTrab) + liq.DiasLic + liq.Dias21227) *
                                        liq.AsigFamiliar / 30,
                                    "asignación familiar");
                AddNota(liq, "Se proporciona la Asignación Familiar porque trabajó menos de 25 días.");
            }
            if (EsSuspension21227(liq.TipoMov21227) && c.Ordinario() && !c.bSoloLegal &&
                liq.AsigFamiliar > 0)
                Informa({TipoAviso::Advertencia, "Según el Dictamen 1745-2020 del 22 de mayo de 2020 de la SUSESO, en caso de Suspensión por la "
                       "Ley 21227 el pago de la Asignación Familiar lo hace directamente el IPS o la CCAF, según "
                       "corresponda. Verifique qué ocurre en el caso de una Suspensión Parcial."});
        } else {
            liq.AsigFamiliar = RedondeaLng(f.asigFamiliar, "asignación familiar");
        }
    }
    // Employers registered as patronal get no family allowance fund.
    liq.idCajaLiq = liq.Patronal ? 0 : ctx.gMesEmpr.idCCAF;
    liq.PTPesado = f.ptPesado;

    // Law 20.281: salaries of contracts from before 21 July 2008 are lifted
    // to the minimum of their weekly hours; the top-up is offset against
    // the taxable bonuses.
    if (op.Ley20281 != 0 && liq.TSueldo == 1 && liq.Vigente && liq.FIngreso < DateSerialVb(2008, 7, 21)) {
        // The minimum is in proportion to a 45-hour week; the top-up is kept in AjusteLey20281,
        // which CalcSemanaCorrida takes off the bonuses before it averages them.
        const double minimo = Redondea(liq.HorasSem * kMinimoLey20281 / 45, 0);
        if (liq.SueldoBase < minimo) {
            liq.AjusteLey20281 = PesosLng(minimo - liq.SueldoBase, "ajuste Ley 20.281");
            liq.SueldoBase = minimo;
        } else if (liq.SueldoBase < liq.IMM) {
            c.Avisa("Atención\r\n\r\nEl sueldo base de " + liq.Nombre +
                    " es menor que el Ingreso Mínimo Mensual.");
        }
    }

    if (liq.Vigente) {
        {
            // The company is asked as well so that the key's index finds the row.
            static const LecturaEmpl kCargas(
                DefLectura{.tabla = "CargasRetroactivas", .columnas = "Monto", .desde = "CargasRetroactivas"});
            Consulta q;
            AbreLectura(q, ctx, kCargas, liq.idEmpl, liq.AnoMes);
            // Only the first matching row is used.
            if (!q.Eof()) liq.CargasRetro = PesosLng(q.Dbl(0), "cargas retroactivas");
        }
        if (!LoadAfilVol(ctx, liq, true)) return false;
        if (!c.bSoloLegal && !LoadCredCaja(ctx, liq, true)) return false;
    }

    CalcFactorDias(ctx, liq);
    // The share of the agreed days that is paid, e.g. 27 / 30 = 0.9.
    liq.FactorDiasPago = static_cast<double>(liq.DiasPago) / liq.DiasPactados;
    // Meal and transport days: the days paid, less the vacation days when the company's option is
    // set, plus the days of a Law 21.227 reduction, kept between 0 and 1 of the agreed days.
    double diasColMov = liq.DiasPago;
    if (op.DescVacMovCol != 0) diasColMov -= liq.DiasVacac;
    if (liq.TipoMov21227 == kMovReduccion21227) diasColMov += liq.Dias21227;
    liq.FactorColMov = std::clamp(diasColMov / liq.DiasPactados, 0.0, 1.0);
    // Monthly pay loses the unpaid share, e.g. (1 - 0.9) × 600000 = 60000; daily pay loses each
    // unworked day's pay.
    if (liq.TSueldo == 1)
        liq.ValNoTrab = RedondeaLng((1 - liq.FactorDiasPago) * liq.SueldoBase, "días no trabajados");
    else
        liq.ValNoTrab = RedondeaLng(static_cast<double>(liq.DiasNoTrab) * liq.SueldoDiario, "días no trabajados");

    // The bonuses must be read first because the weekly-rest pay averages BonosSemCorr; its
    // questions and warnings are shown only in an ordinary calculation.
    if (!c.bNoBonos) {
        if (!LeeBonosLiq(ctx, liq, true, c.bSoloLegal)) return false;
        CalcSemanaCorrida(ctx, liq, !c.Ordinario());
    }

    // The hourly value is reset each time, so it stays 0 and overtime and lateness come to zero
    // when the guards below fail.
    c.valorHora = 0;
    // Daily pay: (overtime bonuses and weekly-rest pay per day paid + daily pay) × days a week /
    // weekly hours.
    if (liq.TSueldo == 2 && liq.DiasTrab > 0 && liq.HorasSem > 0 && liq.DiasPago > 0) {
        c.valorHora = Redondea((liq.BonosHExtra / static_cast<double>(liq.DiasPago) + liq.SueldoDiario +
                                liq.ValSemCorr / static_cast<double>(liq.DiasPago)) *
                                   liq.DiasSemana / liq.HorasSem,
                               2);
    } else if (liq.TSueldo != 2 && liq.HorasSem > 0 && liq.DiasPactados > 0) {
        // Monthly pay: (overtime bonuses + base) / 30 × 7 / weekly hours; with 450000 and 45 hours
        // that is 15000 × 7 / 45 = 2333.33.
        c.valorHora = Redondea((liq.BonosHExtra + liq.SueldoBase) / 30 * (7 / static_cast<double>(liq.HorasSem)), 2);
    }
    LeeHorasDomingo(ctx, liq, c.valorHora);

    // Ordinary overtime is paid at 1.5 times the hourly value and the 100% hours at twice it; 10
    // hours at 2333.33 give 35000.
    liq.HorasExt = RedondeaLng(liq.nHorasExt * c.valorHora * 1.5, "horas extra");
    liq.HorasExt100 = RedondeaLng(liq.nHorasExt100 * c.valorHora * 2, "horas extra al 100%");
    // Per minute of lateness: 30 minutes at 2333.33 an hour give 1167.
    liq.DescAtraso = RedondeaLng(c.valorHora / 60 * liq.MinAtrasos, "atrasos");
    // The hours not worked are added to the value of the days not worked.
    Suma(liq.ValNoTrab, Redondea(liq.HorasNoTrab * c.valorHora, 0), "horas no trabajadas");
    return true;
}

}  // namespace qsr::calc
