// The payslip record: one employee-month held at once, inputs, intermediate
// values and results.  Every engine operation takes a record by reference and
// fills or reads its own group of fields; nothing in the engine hands a
// payslip around any other way.
//
// Who fills what:
//   idEmpl, AnoMes ........ the caller, before anything else; nothing in the
//                           engine changes them.
//   bGrabar ............... the caller that means to store the payslip.
//   Grabada ............... the month-result writer, when it touched a row.
//   VigenteLista .......... the issue and certificate windows.
//   employee identity ..... LeeEmpleado (Empleado.h); the month snapshot
//                           LeeEmplHist (CargaMes.h) overwrites the pension,
//                           contract and tax settings for past months.
//   TieneSIS .............. SetTieneSIS (Empleado.h).
//   month values .......... LeeValMes (CargaMes.h).
//   day counts ............ CalcDiasTrab (DiasTrab.h).
//   Law 21.227 movement ... LoadMovLey21227 (Ley21227.h).
//   day factors ........... CalcFactorDias (ReglasLiq.h).
//   Sunday hours .......... LeeHorasDomingo (CargaMes.h).
//   everything else ....... the calculation, or the stored-payslip loader
//                           from the month result row.
//
// Types: amounts are whole pesos in 32-bit integers; rates are fractions
// (0.006 is 0.6 %); dates are whole day numbers (1899-12-30 is 0); months are
// yyyymm.  Codes and counts that the stored data keeps in bytes or 16-bit
// integers are held here in 32-bit integers so that an out-of-range value
// can never wrap silently.  Day counts that are single precision in the
// stored data stay float, because day sums are compared after rounding to
// single precision.  Rates, UF and peso values and the hours that are priced
// (overtime, hours not worked) are double even where the stored column is
// single: 0.03f is 0.0299999993, so a rate held as float turns the exact half
// of 3 % x 650.050 = 19.501,5 into 19.501 instead of 19.502.
//
// The record is a plain value: copying it (a window taking its own copy of
// the shared record) copies the lists and texts too, and computing into the
// copy leaves the original untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// One individual voluntary-savings line (with its agreed deposit).
struct ApvEntry {
    int32_t idAPVEmp = 0;        // row of the month's savings table
    std::string APV;             // institution name
    int32_t idRegimen = 0;       // tax regime (1 = A, "no rebaja")
    int32_t TipoAPV = 0;         // unit of ValorAPV
    double ValorAPV = 0;
    int32_t ValorAPVPs = 0;      // pesos
    std::string CodPrevired;     // institution code for Previred
    int32_t TipoDepConv = 0;     // unit of ValorDepConv
    double ValorDepConv = 0;
    int32_t ValorDepConvPs = 0;  // pesos

    bool operator==(const ApvEntry&) const = default;
};

// One collective voluntary-savings line.
struct ApvcEntry {
    int32_t IdAPVCEmp = 0;
    std::string APV;
    int32_t idRegimen = 0;
    int32_t TipoAPV = 0;         // unit of both values
    double ValorEmpleado = 0;
    int32_t ValorPsEmpleado = 0;
    double ValorEmpresa = 0;
    int32_t ValorPsEmpresa = 0;

    bool operator==(const ApvcEntry&) const = default;
};

// One AFP account-2 savings line.
struct Cuenta2Entry {
    int32_t idCuenta2Emp = 0;
    int32_t TipoCuenta2 = 0;     // unit of ValorCuenta2
    double ValorCuenta2 = 0;
    int32_t ValorCuenta2Ps = 0;

    bool operator==(const Cuenta2Entry&) const = default;
};

// One Caja credit instalment.
struct CredCajaEntry {
    int32_t IdCredCaja = 0;
    std::string Caja;
    int32_t TipoDesc = 0;
    int32_t TipoValor = 0;       // unit of ValorCuota
    double ValorCuota = 0;
    int32_t ValorCuotaPS = 0;
    int32_t CuotaActual = 0;
    int32_t NCuotas = 0;

    bool operator==(const CredCajaEntry&) const = default;
};

// Entries of the savings and account-2 lists after a reset; a month with
// more lines grows its list, so no line of the month is ever left out.
inline constexpr int kDetalleLiqInicial = 11;
// Entries of the Caja credit list after a reset, and how many a full list
// grows by (the savings lists grow the same way).
inline constexpr int kCredCajaInicial = 10;
inline constexpr int kCredCajaCrece = 5;

struct RegLiquidacion {
    // ---- key and dates ----
    int32_t idEmpl = 0;
    int32_t AnoMes = 0;
    int32_t AnoMesAnt = 0;
    bool LiqLeida = false;       // the stored-payslip loader read the employee
    int32_t FechaRef = 0;        // database date when computed; first day of the month when reloaded
    bool TieneEmplHist = false;  // a month snapshot was found and read
    int32_t Fecha = 0;           // date of the calculation (stored as Resumen.Fecha)
    int32_t FVersion = 0;        // build date of the program that computed it
    int32_t FIngreso = 0;
    float AnosServ = 0;          // calendar months of service / 12
    int32_t FRecVacac = 0;
    std::string Cargo;
    int32_t FTermino = 0;        // 0 = none
    int32_t TipoPlazo = 1;       // contract term code, 1 = indefinite
    bool Vigente = false;        // the month lies within the contract
    int32_t AnosPrevios = 0;
    int32_t MesesPrevios = 0;
    int32_t AjVacaProg = 0;
    int32_t VacaUsadas = 0;
    int32_t BaseVacaAnual = 0;
    int32_t VigenteLista = 0;    // issue list: 0 = not active
    bool Patronal = false;
    bool SegAccPat = false;
    int32_t SegAccEmpl = 0;
    int32_t SegAcc = 0;
    int32_t SegAccSanna = 0;
    bool Pensionado = false;
    bool EdadPension = false;    // of pension age on the month's last day: men 65, women 60
    bool ColMovFija = false;
    std::string Titulo;
    bool bGrabar = false;        // the caller means to store the payslip
    bool Grabada = false;        // the month-result writer touched a row

    // ---- identity ----
    std::string Nombre;          // Sr, a blank and the full name
    std::string Nombres;
    std::string ApPaterno;
    std::string ApMaterno;
    int32_t RUT = 0;             // number without check digit
    double FNacim = 0;
    int32_t Edad = 0;            // whole years on the month's last day
    int32_t Nacional = 0;        // nationality code (Empleado.h)
    int32_t Sexo = 0;            // 0 male, 1 female
    std::string email;

    // ---- salary and earnings ----
    int32_t TSueldo = 1;         // 1 monthly, 2 daily
    double SueldoBase = 0;
    int32_t SueldoDiario = 0;
    int32_t AjusteLey20281 = 0;
    int32_t BonoRebLey20281 = 0;
    int32_t BonosGratif = 0;
    int32_t BaseGratif = 0;
    int32_t Gratif = 0;
    int32_t GratifLegal = 0;
    double TopeGratif = 0;
    double ReliqUTM = 0;         // kept by the reset of a re-liquidation
    double ReliqFijo = 0;        // kept by the reset of a re-liquidation
    int32_t ReliqImpTrib = 0;
    int32_t Bono = 0;
    int32_t BonoNoImp = 0;
    int32_t BonoTribNoImp = 0;
    int32_t BonoImpNoTrib = 0;
    int32_t BonoAjuste = 0;      // set by the adjustment-bonus search; kept by the reset
    int32_t BonosSemCorr = 0;
    int32_t ValSemCorr = 0;
    int32_t BonosHExtra = 0;
    int32_t BonoDomingo = 0;
    int32_t BonoDomingoEx = 0;
    float HorasDom = 0;
    float HrsExtraDom = 0;
    int32_t Colac = 0;
    int32_t Moviliz = 0;
    int32_t Anticipo = 0;
    int32_t Prestamo = 0;
    int32_t Comision = 0;

    // ---- days ----
    int32_t DiasPactados = 0;    // agreed days per month
    int32_t DiasCalMes = 0;      // calendar days of the month
    float DiasNoTrab = 0;
    // Days of DiasNoTrab the pay does not deduct: 1 in a 31-day month whose
    // 31-day rule leaves one day of absence out, else 0.  Every document
    // shows DiasNoTrab less these as the days not worked.
    float DiasNoDescontados = 0;
    double HorasNoTrab = 0;
    int32_t DiasAjusteFeb = 0;
    float DiasTrab = 0;
    float DiasTrabReal = 0;
    float DiasTrabLib = 0;
    float DiasTrabLiq = 0;
    bool IngresoTerminoMes = false;
    int32_t DiasFueraContrato = 0;
    int32_t DiasFest = 0;
    float DiasPago = 0;
    float DiasSinLic = 0;
    float DiasLic = 0;
    float DiasLicTotal = 0;
    float DiasVacac = 0;
    float DiasVacacHab = 0;
    int32_t DiasLicenc = 0;      // leave days the employer pays
    double FactorDiasPago = 0;
    double FactorColMov = 0;
    double FactorDiasTrab = 0;
    double FactorSinLic = 0;

    // ---- bases and contributions ----
    double PTPesado = 0;
    int32_t CotTPesado = 0;
    int32_t TotNoTribut = 0;
    int32_t TotTribut = 0;
    int32_t ImponTotal = 0;
    int32_t ImpSegCesRef = 0;
    int32_t ImponPrev = 0;
    bool bSegCes = false;
    int32_t OptSegCes = 0;
    int32_t ImpSegCesSueldo = 0;
    bool bImpSegCes = false;
    int32_t ImpSegCes = 0;
    int32_t ImponSegCesEmpl = 0;
    int32_t ImponSegCes = 0;
    int32_t ImponSegCesGrabar = 0;  // the unemployment base the month result stores
    double TasaSegCesTrab = 0;
    double TasaSegCesEmpr = 0;
    int32_t SegCes = 0;
    int32_t SegCesEmpl = 0;
    int32_t idAFPSegCes = 0;
    int32_t TotOtrosDesc = 0;
    int32_t ImponSanna = 0;
    int32_t Impto = 0;
    int32_t MayorRet = 0;
    std::string IsapreNombre;
    double IsapreUF = 0;
    int32_t ValGesPs = 0;
    double ValGes = 0;
    int32_t TValGes = 0;
    int32_t AdicSaludPs = 0;
    double AdicSalud = 0;
    int32_t monAdicSalud = 0;
    int32_t Salud7 = 0;
    int32_t AdicIsapre = 0;
    int32_t Isapre = 0;
    int32_t DifTope7 = 0;
    int32_t AdicRebajado = 0;
    int32_t Regimen = 0;         // 0 AFP, any other an old-regime fund
    int32_t idIsapre = 0;
    std::string AFPNombre;
    double ComisAFP = 0;
    int32_t CotAFP10 = 0;
    bool AdicAFP = false;
    int32_t CotAdicAfp = 0;
    int32_t ComisAFPPs = 0;
    int32_t AFP = 0;
    int32_t idAFP = -1;          // -2 = no AFP
    bool AFP_FCS = false;
    bool TieneSIS = false;
    bool bImpSIS = false;
    int32_t ImpSISSueldo = 0;
    int32_t ImponSIS = 0;
    double ComSIS = 0;
    int32_t CotSISEmpl = 0;
    int32_t CotSISEmpr = 0;
    int32_t IdExCajaReg = 0;     // -2 = the public service ("S.S.S.")
    std::string ExCajaReg;
    double PorcRegAnt = 0;
    int32_t DiasAntesIndef = 0;

    // ---- savings, affiliate, Caja credits ----
    std::vector<ApvEntry> ListaAPV = std::vector<ApvEntry>(kDetalleLiqInicial);
    int32_t nAPV = 0;
    int32_t APV = 0;
    int32_t APVRegB = 0;
    int32_t DepConv = 0;
    double DConv = 0;
    std::vector<ApvcEntry> ListaAPVC = std::vector<ApvcEntry>(kDetalleLiqInicial);
    int32_t nAPVC = 0;
    double APVCEmpl = 0;
    double APVCRegB = 0;
    double APVCEmpr = 0;
    double BaseAPV = 0;
    std::vector<Cuenta2Entry> ListaCuenta2 = std::vector<Cuenta2Entry>(kDetalleLiqInicial);
    int32_t nCuenta2 = 0;
    int32_t AFPCuenta2 = 0;
    std::string AfVolAFP;
    std::string AfVolCodAFP;
    int32_t TipoAfVol = 0;
    double ValorCapVol = 0;
    double ValorAhorroVol = 0;
    int32_t AfVolCap = 0;
    int32_t AfVolAhorro = 0;
    int32_t AfVolUltCoti = 0;
    std::vector<CredCajaEntry> ListaCredCaja = std::vector<CredCajaEntry>(kCredCajaInicial);
    int32_t nCredCaja = 0;
    int32_t CredCCAFValor = 0;
    int32_t CargasRetro = 0;
    int32_t idCajaLiq = 0;
    int32_t CCAF = 0;
    bool SegCovid = false;
    int32_t MontoCovid = 0;
    bool bRetenc3P = false;
    int32_t Retenc3P = 0;

    // ---- tax and totals ----
    int32_t TotPrevision = 0;
    int32_t BImponImpUnic = 0;
    bool SinImpto = false;
    int32_t CodSind = 0;
    double TasaIndemTE = 0;
    int32_t IndemTE = 0;
    int32_t TotalHaberes = 0;
    int32_t TotDescuentos = 0;
    int32_t SubLiquido = 0;
    bool LiqAntigua = false;
    int32_t Liquido = 0;

    // ---- contract hours, overtime, salary-row details ----
    float DiasMensuales = 0;
    float DiasSemana = 0;
    float HorasSem = 0;
    double nHorasExt = 0;
    double nHorasExt100 = 0;
    int32_t HorasExt = 0;
    int32_t HorasExt100 = 0;
    int32_t OtrasHrsExt = 0;
    float nOtrasHrsExt = 0;
    int32_t ValNoTrab = 0;
    int32_t MinAtrasos = 0;
    int32_t DescAtraso = 0;
    int32_t AsigFamiliar = 0;
    int32_t NCargasFam = 0;
    int32_t NCargasMat = 0;
    int32_t NCargasInv = 0;
    int32_t TramoAsigFam = 0;
    int32_t idZona = 0;
    double RebZona = 0;
    int32_t RebBImptoEx = 0;
    int32_t OtrosDesc = 0;
    int32_t idCCosto = 0;
    std::string CCosto;
    std::string Descrip;

    // ---- month values and caps ----
    double ValorUTM = 0;
    double ValorUF = 0;
    double ValorUFAnt = 0;       // UF of the cap: the previous month's for regime 1
    double IMM = 0;              // minimum income that applies to the employee
    double IMMGeneral = 0;       // general minimum income of the month
    double TopeAFPUF = 0;
    double TopeAFCUF = 0;
    int32_t TopeImpPs = 0;
    int32_t TopeAFPPs = 0;
    int32_t TopeAFCPs = 0;
    double FactorDias = 0;       // multiplier of the caps; 1 after the day count
    int32_t SaludDeducible = 0;

    // ---- re-liquidation differences paid in the month ----
    int32_t nReliq = 0;
    int32_t RelMonto = 0;
    int32_t RelImpto = 0;
    int32_t RelAfp = 0;
    int32_t RelSIS = 0;
    int32_t RelSalud = 0;
    int32_t RelSegCesEmpl = 0;
    int32_t RelSegCesEmpr = 0;
    int32_t RelSegAcc = 0;
    int32_t RelCCAF = 0;
    int32_t RelRetenc3P = 0;

    // ---- flags of the employee ----
    bool NoLibroRemu = false;
    bool SubTrabJoven = false;
    int32_t TipoTrab = 0;        // 1 or 2; anything else is read as 0

    // ---- Law 21.227 ----
    int32_t TipoMov21227 = 0;    // 13, 14 suspension; 15 reduced working time
    int32_t Desde21227 = 0;
    int32_t DiaDesde21227 = 0;   // 0 = no movement
    int32_t Hasta21227 = 0;
    int32_t Dias21227 = 0;
    double Reduc21227 = 0;
    int32_t DiasVacac21227 = 0;
    int32_t DiasVacacHab21227 = 0;
    int32_t ImponPactado21227 = 0;
    bool TienePactado21227 = false;
    double PRenta21227 = 0;
    double PlanUF21227 = 0;
    int32_t PlanPs21227 = 0;
    int32_t ImponAfp21227 = 0;
    int32_t ImponSCTrab21227 = 0;
    int32_t ImponSC21227 = 0;
    int32_t PagoAFC21227 = 0;
    int32_t ImponSis21227 = 0;
    int32_t ImponRefSC21227 = 0;
    int32_t ImponRefPrev21227 = 0;
    int32_t ImponAcc21227 = 0;
    int32_t CotAfp21227 = 0;
    int32_t CotSis21227 = 0;
    int32_t CotSalud21227 = 0;
    int32_t CotAcc21227 = 0;
    int32_t CotCCAF21227 = 0;
    int32_t Salud7Red21227 = 0;
    int32_t CotSCesTrab21227 = 0;
    int32_t CotSCesEmpr21227 = 0;
    int32_t SaludPlan = 0;
    float DiasLic21227 = 0;
    float DiasNT21227 = 0;
    int32_t ValNoTrab21227 = 0;

    int32_t TipoJorn = 0;
    int32_t TipoDiscap = 0;
    // Notes of the payslip: one line per note, each ending in CR LF, in the
    // order the operations ran.
    std::string Notas;

    // Field by field, the lists included (also their unused entries).
    bool operator==(const RegLiquidacion&) const = default;
};

// Resets the record before a calculation or a reload.  Everything becomes 0,
// false or empty, the detail lists hold no entries in use and are back to
// their first empty entries (eleven, ten for Caja credits); TipoPlazo and TSueldo become 1
// and idAFP -1.  Kept as they are: the key (idEmpl, AnoMes), AnoMesAnt,
// bGrabar, Grabada and BonoAjuste; the employee values that the employee
// loader always reads again (Cargo, RUT, FNacim, Nacional, Sexo, email,
// Regimen, PorcRegAnt, idAFPSegCes, AnosServ) with Edad, TieneEmplHist,
// Vigente and SubTrabJoven; the month values DiasCalMes, DiasSemana, ValorUF,
// ValorUFAnt and IMMGeneral.  With idReliq not 0 (a re-liquidation) ReliqUTM
// and ReliqFijo are kept as well.
void InitLiq(RegLiquidacion& liq, int32_t idReliq);

// Appends one note line (the text and CR LF) to Notas.
void AddNota(RegLiquidacion& liq, const std::string& text);

// The next free entry of a detail list: counts it in n and grows the list by
// five entries when it is full.  The entry comes back empty.
template <class T>
T& NuevaEntrada(std::vector<T>& lista, int32_t& n) {
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) >= lista.size()) lista.resize(static_cast<size_t>(n) + kCredCajaCrece);
    T& e = lista[static_cast<size_t>(n)];
    e = T{};
    ++n;
    return e;
}

// The next free Caja credit entry (NuevaEntrada on ListaCredCaja).
CredCajaEntry& NuevaCredCaja(RegLiquidacion& liq);

}  // namespace qsr
