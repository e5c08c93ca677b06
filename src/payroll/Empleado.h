// The employee loader and the small rules on an employee's nationality,
// salary codes and disability and survivors' insurance (SIS).
//
// Nationality codes (Empleados.Nacional):
//   0 "Chilena", 16 "Chilena / no cotiza", 1 "Extranjera",
//   2 "Extranjera / no cotiza", 3 "Extranjera / no cotiza - SIS".
// A code is foreign when its low four bits are not all zero.
//
// Salary codes: a base salary of -1 stands for the month's minimum income and
// -2 for the pension taxable cap, in place of an amount.
#pragma once

#include <cstdint>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// Reads the employee row of the record's idEmpl in the open company into the
// record (names, dates, contract, pension and health settings, flags,
// vacation data) and works out AnosServ.  False when idEmpl is 0 or below
// (no query; Nombre and Nombres emptied, RUT 0) or the row is missing.
bool LeeEmpleado(PayrollContext& ctx, RegLiquidacion& liq);

// 2, 3 and 16: nationalities that may be exempt from health, pension and
// unemployment-insurance contributions.
bool NacNoCotiza(int32_t codigo);
// The low four bits are not all zero (1, 2, 3).
bool EsExtranjero(int32_t codigo);
// 2 and 3: foreign and exempt.
bool ExtNoCotiza(int32_t codigo);
// 3 or 16 without an AFP (idAFP below 1).
bool NacSinSIS(int32_t codigo, int32_t idAFP);
// The value rounded half away from zero is -1 or -2.
bool EsSueldoCod(double valor);
// A base salary below 3000 (monthly pay, tSueldo 1) or below 100 (daily pay,
// 2) is typed in UF; the salary codes are below both.
bool SueldoEnUF(int32_t tSueldo, double valor);

// ExCajaReg, the name of the employee's old-regime fund: "S.S.S." for
// IdExCajaReg -2 (the public service), the fund's row for a positive one;
// otherwise left as it is.
void LeeExCajaReg(RegLiquidacion& liq);

// Settles TieneSIS: not when the nationality has no SIS without an AFP,
// before 200907, in the old regime, from age 65, for pensioners and for the
// young-worker subsidy (which also leaves a note).  Needs Edad and the month
// snapshot already loaded.
void SetTieneSIS(RegLiquidacion& liq);
// The SIS rate to 6 decimals when the record has SIS, else 0.
double TasaSIS(const RegLiquidacion& liq, double tasa);

}  // namespace qsr
