// The amounts of a row of the book: the distribution of the month's coded
// bonus and deduction lines, the payslip's earnings and deductions with the
// split of the income tax, the employer's contributions and the totals
// (columns 40 to 146).  See LreFilas.h.
//
// Sums of the payslip's 32-bit amounts are taken in 64 bits, so that no
// total of a large payroll can wrap.
#include <cstdint>
#include <string>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "filings/lre/LreFilas.h"
#include "payroll/RegLiquidacion.h"

namespace qsr {

namespace {

// Columns of this part of the row.
enum : int32_t {
    kPrimerHaber = 40,
    kSueldo = 40,
    kSobresueldo = 41,
    kComisiones = 42,
    kSemanaCorrida = 43,
    kGratificacion = 45,
    kRecargoDomingo = 46,
    kBonosVariables = 52,      // fallback of class 1 and of the salary row's bonus
    kSueldoEmpresarial = 64,
    kOtrosNoRenta = 68,        // fallback of class 4
    kColacion = 69,
    kMovilizacion = 70,
    kAsigFamiliar = 74,
    kGastosTrabajo = 75,       // fallback of class 2
    kDepConvHaber = 79,
    kIndFeriado = 82,
    kIndFueroMaternal = 85,
    kIndTodoEvento = 86,
    kIndVoluntarias = 87,      // fallback of class 3
    kIndContractuales = 88,
    kUltimoHaber = 88,
    kPrimerDescuento = 89,
    kCotPrevisional = 89,
    kCotSalud = 90,
    kCotSaludVoluntaria = 91,
    kCotAFC = 92,
    kDepConvDescuento = 94,
    kAPVIA = 95,
    kAPVIB = 96,
    kAPVCA = 97,
    kAPVCB = 98,
    kImptoRemun = 99,
    kImptoIndem = 100,
    kMayorRetencion = 101,
    kImptoReliq = 102,
    kRetencion3P = 104,
    kRebajaZona = 105,
    kCreditoCCAF = 116,
    kOtrosAutorizados = 119,
    kCotTPesado = 120,
    kOtrosDescuentos = 122,    // fallback of every unclassified deduction
    kAnticipos = 125,
    kUltimoDescuento = 125,
    kAFCEmpleador = 126,
    kSegAccidentes = 127,
    kIndemTEEmpleador = 128,
    kTPesadoEmpleador = 129,
    kSIS = 130,
    kAPVCEmpleador = 131,
    kTotalHaberes = 132,
    kTotalImpTrib = 133,
    kTotalImpNoTrib = 134,
    kTotalNoImpNoTrib = 135,
    kTotalNoImpTrib = 136,
    kTotalDescuentos = 137,
    kTotalImptoRemun = 138,
    kTotalImptoIndem = 139,
    kTotalCotizaciones = 140,
    kTotalOtrosDescuentos = 141,
    kTotalAportes = 142,
    kTotalLiquido = 143,
    kTotalIndem = 144,
    kTotalIndemTrib = 145,
    kTotalIndemNoTrib = 146,
};

constexpr const char* kMsgBonos =
    "Hay bonos no clasificados para el LRE, se usa una de las columnas para declararlos.";
constexpr const char* kMsgDescuentos =
    "Hay descuentos no clasificados para el LRE, se usa una de las columnas para declararlos.";

// The earnings column that takes an unclassified bonus of a class; -1 for a
// class without one.
int32_t ColBonoSinCodigo(int32_t clase) {
    switch (clase) {
        case 1: return kBonosVariables;
        case 2: return kGastosTrabajo;
        case 3: return kIndVoluntarias;
        case 4: return kOtrosNoRenta;
        default: return -1;
    }
}

int32_t ColDescuentoSinCodigo(int32_t) { return kOtrosDescuentos; }

// Each line's amount to the first column of the block that carries its
// code; an unclassified line to its class's fallback column, with the
// run's message while it has room.  A code no column of the block carries
// places nothing.  Returns the amount placed.
template <class Fallback>
double Distribuye(FilaLre& fila, const CodigosLre& codigos, const std::vector<LineaLre>& lineas, int32_t desde,
                  int32_t hasta, Fallback fallback, const char* mensaje, int32_t& contador) {
    double puesto = 0;
    for (const LineaLre& l : lineas) {
        int32_t col = -1;
        if (l.codigo > 0) {
            for (int32_t c = desde; c <= hasta; ++c) {
                if (codigos[static_cast<size_t>(c)] == l.codigo) {
                    col = c;
                    break;
                }
            }
        } else {
            if (contador < kLreMaxAvisosSinCodigo) {
                Informa({TipoAviso::Informacion, mensaje});
                ++contador;
            }
            col = fallback(l.clase);
        }
        if (col < 0) continue;
        fila.Add(col, l.monto);
        puesto += l.monto;
    }
    return puesto;
}

}  // namespace

void DistribuyeBonos(FilaLre& fila, const CodigosLre& codigos, const EmpleadoLre& empl, const ConsultasLre& cons,
                     AvisosLre& avisos) {
    Distribuye(fila, codigos, cons.bonos, kPrimerHaber, kUltimoHaber, ColBonoSinCodigo, kMsgBonos, avisos.bonos);
    Distribuye(fila, codigos, cons.bonosAdm, kPrimerHaber, kUltimoHaber, ColBonoSinCodigo, kMsgBonos, avisos.bonos);
    // The salary row's bonus looks its code up from the first earnings
    // column to the last column of the book.
    if (empl.bono > 0) {
        int32_t c = FindLreCol(codigos, empl.codBonoLRE, kPrimerHaber);
        if (c == 0) c = kBonosVariables;
        fila.Add(c, empl.bono);
    }
}

double DistribuyeDescuentos(FilaLre& fila, const CodigosLre& codigos, const ConsultasLre& cons, AvisosLre& avisos) {
    return Distribuye(fila, codigos, cons.descuentos, kPrimerDescuento, kUltimoDescuento, ColDescuentoSinCodigo,
                      kMsgDescuentos, avisos.descuentos);
}

void PasoHaberes(FilaLre& fila, const RegLiquidacion& liq) {
    const int32_t sueldo = CLngVb(Redondea(liq.SueldoBase - liq.ValNoTrab - liq.DescAtraso, 0));
    if (liq.Patronal) {
        fila.SetNum(kSueldoEmpresarial, sueldo);
        fila.SetNum(kSueldo, 0);
    } else {
        fila.SetNum(kSueldo, sueldo);
    }
    fila.Add(kComisiones, liq.Comision);
    // Overtime at every factor, as the journal entry counts it.
    fila.Add(kSobresueldo, static_cast<int64_t>(liq.HorasExt) + liq.HorasExt100 + liq.OtrasHrsExt);
    fila.Add(kSemanaCorrida, liq.ValSemCorr);
    fila.Add(kGratificacion, liq.Gratif);
    fila.Add(kRecargoDomingo, static_cast<int64_t>(liq.BonoDomingo) + liq.BonoDomingoEx);
    // The class-4 total already holds the unclassified class-4 bonuses the
    // distribution put here.
    fila.SetNum(kOtrosNoRenta, liq.BonoImpNoTrib);
    fila.Add(kColacion, liq.Colac);
    fila.Add(kMovilizacion, liq.Moviliz);
    fila.SetNum(kAsigFamiliar, liq.AsigFamiliar);
    fila.Add(kDepConvHaber, liq.DepConv);
}

void PasoDescuentos(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, double declarados) {
    fila.SetNum(kCotPrevisional, static_cast<int64_t>(liq.CotAfp21227) + liq.AFP);
    fila.SetNum(kCotSalud, static_cast<int64_t>(liq.Isapre) - liq.AdicIsapre + liq.CotSalud21227);
    fila.SetNum(kCotSaludVoluntaria, liq.AdicIsapre);
    fila.SetNum(kCotAFC, static_cast<int64_t>(liq.SegCes) + liq.CotSCesTrab21227);
    fila.Add(kDepConvDescuento, liq.DepConv);
    fila.SetNum(kAPVIA, static_cast<int64_t>(liq.APV) - liq.APVRegB);
    fila.SetNum(kAPVIB, liq.APVRegB);
    fila.SetSgl(kAPVCA, static_cast<float>(liq.APVCEmpl - liq.APVCRegB));
    fila.SetSgl(kAPVCB, static_cast<float>(liq.APVCRegB));

    // The income tax split between remunerations and the taxable
    // indemnities declared in columns 87 and 88: the bracket tax of the base
    // without them is the tax on remunerations, the rest the tax on the
    // indemnities.  Without such indemnities, or without a bracket for the
    // base, the whole tax is on remunerations.
    const int32_t base = CLngVb(liq.BImponImpUnic - fila.Num(kIndVoluntarias) - fila.Num(kIndContractuales));
    int32_t t = -1;
    if (base > 0 && base < liq.BImponImpUnic && mes.buscaTramo) t = mes.buscaTramo(base, mes.anoMes);
    if (t >= 0) {
        fila.SetNum(kImptoRemun, t);
        fila.SetNum(kImptoIndem, static_cast<int64_t>(liq.Impto) - t);
    } else {
        fila.SetNum(kImptoRemun, liq.Impto);
    }

    fila.Add(kMayorRetencion, liq.MayorRet);
    fila.SetNum(kImptoReliq, liq.RelImpto);
    fila.Add(kCreditoCCAF, liq.CredCCAFValor);
    fila.SetNum(kCotTPesado, liq.CotTPesado);
    fila.Add(kAnticipos, static_cast<int64_t>(liq.Anticipo) + liq.Prestamo);
    // The month's deduction lines are already declared in their own columns
    // or among the other deductions: only what they did not place, with the
    // account-2 savings, is added here, so no amount is declared twice.
    fila.Add(kOtrosAutorizados, static_cast<double>(liq.OtrosDesc) + liq.AFPCuenta2 - declarados);
    fila.SetNum(kRetencion3P, liq.Retenc3P);
    fila.SetNum(kRebajaZona, Redondea(liq.RebZona, 0));
}

void PasoAportesEmpleador(FilaLre& fila, const RegLiquidacion& liq) {
    fila.SetNum(kAFCEmpleador, static_cast<int64_t>(liq.SegCesEmpl) + liq.CotSCesEmpr21227);
    fila.SetNum(kSegAccidentes, static_cast<int64_t>(liq.SegAcc) + liq.CotAcc21227);
    fila.SetNum(kIndemTEEmpleador, liq.IndemTE);
    fila.SetNum(kTPesadoEmpleador, liq.CotTPesado);
    fila.SetNum(kSIS, static_cast<int64_t>(liq.CotSISEmpr) + liq.CotSis21227);
    fila.SetSgl(kAPVCEmpleador, static_cast<float>(liq.APVCEmpr));
}

void PasoTotales(FilaLre& fila, const RegLiquidacion& liq) {
    const int64_t tribut = liq.TotTribut;
    fila.SetNum(kTotalHaberes, tribut + liq.BonoImpNoTrib + liq.TotNoTribut + liq.AsigFamiliar);
    fila.SetNum(kTotalImpTrib, tribut - liq.BonoTribNoImp);
    fila.SetNum(kTotalImpNoTrib, liq.BonoImpNoTrib);
    fila.SetNum(kTotalNoImpNoTrib, static_cast<int64_t>(liq.AsigFamiliar) + liq.TotNoTribut);
    fila.SetNum(kTotalNoImpTrib, liq.BonoTribNoImp);
    fila.SetNum(kTotalDescuentos, liq.TotDescuentos);
    fila.Set(kTotalImptoRemun, fila.Celda(kImptoRemun));
    fila.Set(kTotalImptoIndem, fila.Celda(kImptoIndem));
    // The worker's contributions: the Law 21.227 ones of columns 89, 90 and
    // 92 are not counted here.
    const double cotizaciones = static_cast<double>(liq.APVCEmpl) +
                                (static_cast<int64_t>(liq.Isapre) + liq.AFP + liq.SegCes + liq.APV) + liq.CotTPesado;
    const int32_t w = CLngVb(cotizaciones);
    fila.SetNum(kTotalCotizaciones, w);
    fila.SetNum(kTotalOtrosDescuentos,
                static_cast<double>(liq.TotDescuentos) - fila.Num(kImptoRemun) - fila.Num(kImptoIndem) - w);
    fila.SetNum(kTotalAportes, liq.APVCEmpr +
                                   static_cast<double>(static_cast<int64_t>(liq.SegAcc) + liq.SegCesEmpl +
                                                       liq.IndemTE + liq.CotTPesado + liq.CotSISEmpr) +
                                   liq.CotSCesEmpr21227 + liq.CotAcc21227 + liq.CotSis21227);
    fila.SetNum(kTotalLiquido, static_cast<int64_t>(liq.TotalHaberes) + liq.AsigFamiliar - liq.TotDescuentos);
    double noTrib = 0;
    for (int32_t c = kIndFeriado; c <= kIndTodoEvento; ++c) noTrib += fila.Num(c);
    fila.SetNum(kTotalIndemNoTrib, noTrib);
    fila.SetNum(kTotalIndemTrib, fila.Num(kIndVoluntarias) + fila.Num(kIndContractuales));
    fila.SetNum(kTotalIndem, fila.Num(kTotalIndemNoTrib) + fila.Num(kTotalIndemTrib));
}

void CalcFilaLre(FilaLre& fila, const RegLiquidacion& liq, const MesLre& mes, const EmpleadoLre& empl,
                 const ConsultasLre& cons, const CodigosLre& codigos, AvisosLre& avisos) {
    fila.Clear();
    PasoIdentificacion(fila, liq, mes, empl, cons, avisos);
    DistribuyeBonos(fila, codigos, empl, cons, avisos);
    const double declarados = DistribuyeDescuentos(fila, codigos, cons, avisos);
    PasoSindicato(fila, liq, cons, avisos);
    PasoAhorroVoluntario(fila, liq);
    PasoHaberes(fila, liq);
    PasoDescuentos(fila, liq, mes, declarados);
    PasoAportesEmpleador(fila, liq);
    PasoTotales(fila, liq);
}

}  // namespace qsr
