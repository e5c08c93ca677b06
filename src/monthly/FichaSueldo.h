// The monthly salary card without its window: one Sueldos row (one
// employee's contract terms and pay data of one month) as the card holds it,
// its loading (also as a copy of the previous month's card, with the rules
// of what a copy carries), its checks before a save (ValidSueldo) and its
// save in one transaction with the pending copy's replacement, the
// personnel movement of a worker whose contract ended before the month, the
// stale payslip and the monthly-days check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "payroll/FilasCargadas.h"
#include "payroll/MesEmpr.h"

namespace qsr {

struct PayrollContext;

// The row's columns; amounts in pesos (SueldoBase may be UF or the codes
// -1 and -2).  Empty optionals are stored as NULL.
struct FichaSueldo {
    int32_t idSueldos = 0;  // 0 while the employee has no row in the month
    int32_t idEmpl = 0;
    int32_t AnoMes = 0;
    int32_t TSueldo = 1;
    double SueldoBase = 0;
    std::optional<double> ImpSegCes;
    std::optional<double> Bono;
    std::optional<double> Comision;
    std::optional<double> Gratific;
    std::optional<double> Colac;
    std::optional<double> Moviliz;
    std::optional<double> ImpSIS;
    std::optional<double> MayorRet;
    double DiasNoTrab = 0;
    std::optional<double> AsigFamiliar;
    double HorasSem = 0;
    double DiasSemana = 0;
    double HorasExt = 0;
    double HorasExt100 = 0;
    double OtrasHrsExt = 0;
    double MinAtrasos = 0;
    double DiasLicenc = 0;
    int32_t idCCosto = -1;
    int32_t NCargasFam = 0;
    int32_t NCargasMat = 0;
    int32_t NCargasInv = 0;
    int32_t TramoAsigFam = 0;
    int32_t IdZona = 0;
    double DiasMensuales = 0;
    double PTPesado = 0;
    int32_t idSucursal = 0;
    double nOtrasHrsExt = 0;
    std::optional<double> RebBImptoEx;
    int32_t AdicAfp = 0;
    int32_t SegCovid = 0;
    int32_t AFP_FCS = 0;
    int32_t CodBonoLRE = -1;
    int32_t Retenc3P = 0;
};

// What loading a card found.
struct CargaFicha {
    bool existe = false;      // the month (or, copying, the previous month) has the row
    FichaSueldo ficha;        // copying: idSueldos 0, so the save inserts
    int32_t mesLeido = 0;     // the month whose row was read
    MesEmpr mes;              // the chosen month's company parameters
    bool tieneResumen = false;  // the chosen month has a stored payslip
    int32_t FTermino = 0;     // the employee's termination date (day number)
    bool rebLey18156 = false; // a foreigner who may enter the Law 18.156 rebate
    int32_t idAFP = 0;        // the employee's pension fund (0 or less: none)
    bool bonoRetenido = false;  // the copy left the bonus out (label not carried over)
    bool movidoATope = false;   // the copy moved a base at last month's cap to this month's
    std::vector<Aviso> avisos;  // to show in order
    // The month's stored cards of the employee as they were read, for the
    // save's check that nobody changed them since.
    FilasCargadas cargadas{"Sueldos", "idSueldos"};
};

// Reads the card of the employee and month; bCopia reads the previous
// month's card (active employees only) as a new card of this month.  A
// user without the private-roll right reads no private-roll employee.
CargaFicha LeeFichaSueldo(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes, bool bCopia);

// A label of the month's bonus column that is not carried to the next
// month ("Septiembre", "Navidad"), compared without regard to case.
bool BonoNoSeTraspasa(const std::string& etiqueta);

// The copy's base salary: a base equal to the previous month's pension cap
// in pesos becomes this month's cap; any other value stays.  Both UF values
// must be above 0.
double BaseCopiada(double base, int32_t mesAnterior, double ufAnterior, int32_t mes, double ufActual,
                   int32_t regimen, bool& movido);

// The employee's card of the previous month counts (active employees only).
int32_t CuentaFichaMesAnterior(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes);

// The statement of the card's employee list (columns Nombre, idEmpl, idAfp,
// IdExCajaReg, ConSegCes): the one employee the card was opened for; or,
// for the cost centre -1, the active employees (for a user restricted to
// some cost centres, those whose card of the month carries one of them);
// or the active employees whose card of the month or of the month before
// carries the cost centre (-2: none), one row per card, latest month first.
std::string SqlEmpleadosFicha(const PayrollContext& ctx, int32_t idEmplIni, int32_t idCCosto, int32_t anoMes);

// How a card is saved.
struct OpcionesGrabaFicha {
    std::string origen;        // the window's caption (DelLiqEmpl's log line)
    std::string nombre;        // the employee as the list shows it
    bool copiaPendiente = false;  // a copy replaces the stored card: delete it first
    int32_t FTermino = 0;      // termination date: before the month registers movement 12
    // The cards as the window loaded them (CargaFicha::cargadas): a card
    // another user changed or deleted since refuses the save; after a save
    // they hold what it stored.  nullptr: no check.
    FilasCargadas* cargadas = nullptr;
};
struct ResultadoFicha {
    bool ok = false;
    bool rechazada = false;    // no employee or a month before 200001: nothing written, no message
    bool diasExcedidos = false;  // the monthly days passed 30: rolled back
    bool filaCambiada = false;   // another user changed or deleted the card since it was loaded
    // The commit's answer never came: the card may be stored or not, and
    // error holds the words that say so (ConfirmacionIncierta.h).
    bool incierta = false;
    std::string error;
};
// Writes the card in one transaction (updates idSueldos after an insert).
// A card changed by another user since it was loaded writes nothing and
// gives the message naming the employee in error.
ResultadoFicha GrabaFichaSueldo(PayrollContext& ctx, FichaSueldo& f, const OpcionesGrabaFicha& o);

// ---- checks before a save ----
// The card's fields as typed, and what the check needs of the window.
struct CamposSueldo {
    int32_t idEmpl = 0;
    int32_t anoMesSel = 0;       // month of the loaded card, 0 when none
    bool buscarPendiente = false;  // "Buscar" is enabled: the choice is not loaded
    int32_t tSueldo = 1;
    std::string sueldoBase;
    std::string gratificacion;
    std::string diasMes;
    std::string horasSem;
    std::string diasSem;
    std::string horasExtra50;
    std::string horasExtra100;
    std::string diasNoTrab;
    std::string nCargasFam;
    std::string nCargasMat;
    std::string nCargasInv;
    int32_t tramo = -1;          // the bracket's key; -1 none selected
    bool asigFamPorTramo = false;
    bool segCovid = false;
    std::string nombreEmpl;
};
// The field the check leaves the focus on.
enum class CampoSueldo {
    Ninguno,
    SueldoBase,
    Gratificacion,
    DiasMes,
    HorasSem,
    DiasSem,
    HorasExtra50,
    DiasNoTrab,
    Tramo,
    NCargasMat,
    NCargasInv,
};
struct ResultadoValidSueldo {
    bool ok = false;
    CampoSueldo foco = CampoSueldo::Ninguno;
};
inline constexpr const char* kMsgSueldoNegativo =
    "El sueldo base no puede ser negativo.\r\nPara un sueldo mensual se acepta -1 (ingreso mínimo) o -2 (tope "
    "imponible AFP).";
// Whether a base salary is refused as negative: below zero only the monthly
// codes stand for an amount (-1 the minimum income, -2 the pension cap).
bool SueldoNegativoInvalido(int32_t tSueldo, double valor);
// The checks in their order; refusals, warnings and the two questions go
// through the message sink (Informa, Confirma).
ResultadoValidSueldo ValidSueldo(PayrollContext& ctx, const CamposSueldo& c);

}  // namespace qsr
