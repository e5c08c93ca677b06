// The stages of the payslip calculation and the working state of one run.
// Internal to the payroll engine: CalcLiquidacion runs the stages in their
// fixed order; nothing else calls them.
//
// Each stage returns false to stop the run (the payslip is not stored); a
// stage that only marks the run as failed while letting it go on (so the
// payslip can still be shown) clears `resultado` and returns true.
#pragma once

#include <cstdint>
#include <string>

#include "common/Msg.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"

namespace qsr::calc {

struct Calculo {
    Calculo(PayrollContext& c, RegLiquidacion& l, int32_t reliq, bool soloLegal, bool noSegCes, bool noBonos)
        : ctx(c), liq(l), idReliq(reliq), bSoloLegal(soloLegal), bNoSegCes(noSegCes), bNoBonos(noBonos) {}

    PayrollContext& ctx;
    RegLiquidacion& liq;
    int32_t idReliq = 0;       // 0 an ordinary month; else the re-liquidation being computed
    bool bSoloLegal = false;   // legal amounts only (no savings, loans, credits, additional health)
    bool bNoSegCes = false;    // the worker's unemployment insurance is not computed
    bool bNoBonos = false;     // neither bonus lines nor weekly-rest pay

    bool resultado = true;
    // Ending of the warnings on missing or doubtful data: CR LF and
    // "(reliquidación)" when a past month is recomputed for a re-liquidation.
    std::string sRel;
    double valorHora = 0;      // hourly value of overtime, lateness and hours not worked
    double comPens = 0;        // pensioners' commission of the employee's AFP

    bool Ordinario() const { return idReliq == 0; }
    // A warning that ends with the re-liquidation mark.
    void Avisa(const std::string& texto) const { Informa({TipoAviso::Advertencia, texto + sRel}); }
};

// Month, employee, contract, insurer, AFP rates, caps and opening notes.
bool EtapaInicio(Calculo& c);
// Salary row, base pay, family allowance, day factors, bonuses and weekly-rest
// pay, hourly value and overtime.
bool EtapaSueldo(Calculo& c);
// Re-liquidations that touch the month.
bool EtapaReliquidaciones(Calculo& c);
// Meal and transport allowances, gratification, taxable totals, pension base.
bool EtapaHaberes(Calculo& c);
// Unemployment-insurance and SIS bases, with the reference month of leave.
bool EtapaBasesLicencia(Calculo& c);
// Health, Caja, COVID insurance and heavy-work contributions.
bool EtapaSalud(Calculo& c);
// Unemployment insurance, household-worker indemnity, voluntary savings and
// the Law 21.227 amounts.
bool EtapaSegCes(Calculo& c);
// Income tax and the 3 % loan withholding.
bool EtapaImpuesto(Calculo& c);
// Advances, loans, other deductions, legal limits, total of deductions.
bool EtapaDescuentos(Calculo& c);
// Accident insurance, young-worker subsidy check, net pay and negative net.
bool EtapaLiquido(Calculo& c);

}  // namespace qsr::calc
