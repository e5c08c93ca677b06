// The income of a month exempt from the single tax (Law 20.809: residents
// of Easter Island).  The payslip of such a month stores a tax base of 0,
// and stored months and files rely on it; the yearly reports declare the
// month's income as exempt income instead, and this is the amount: what
// the tax base would have been, worked from the stored month the way the
// tax step works it.
#pragma once

#include <cstdint>

namespace qsr {

// The stored figures of a month that its tax base is worked from.
struct MesBaseImpto {
    int32_t anoMes = 0;
    int32_t regimen = 0;         // 1: the old fund's cap at the previous month's UF
    bool patronal = false;       // an employer's own salary: the savings cap is 10 % of the pension cap
    bool reduccion21227 = false; // a Law 21.227 reduction of working hours
    double totTribut = 0;
    double afp = 0;
    double segCes = 0;
    double cotTPesado = 0;
    double rebBImptoEx = 0;      // the foreign technician's allowance (salary row)
    double salud = 0;            // the health contribution (Resumen.Isapre)
    double cotAfp21227 = 0;
    double cotSCesTrab21227 = 0;
    double cotSalud21227 = 0;
    double ahorroRegB = 0;       // voluntary savings of regime B, individual and collective
};

// The tax base of the month: the taxable pay less the pension,
// unemployment and heavy-work contributions and the allowance, the health
// contribution up to 7 % of the month's pension cap, and the regime-B
// savings up to their cap; never below 0.  UF of the month and of the one
// before (GetValorUF); a missing UF caps at 0.
int64_t BaseImptoDeMes(const MesBaseImpto& m);

// The same for the stored month of an employee of the open company: reads
// the month result, the salary row, the snapshot, the Law 21.227 movement
// and the regime-B savings.  0 when the month is not stored.
int64_t BaseImptoExenta(int32_t idEmpresa, int32_t idEmpl, int32_t anoMes);

// The exempt income every yearly report and file declares for an exempt
// month: the tax base stored with the month (or with its re-liquidation)
// when it is above 0, else what the base would have been (BaseImptoExenta).
double RentaExentaMes(double baseGuardada, int32_t idEmpresa, int32_t idEmpl, int32_t anoMes);

}  // namespace qsr
