// Days worked and not worked of an employee-month: medical leave, vacation,
// permits and absences, the contract dates, the Law 21.227 movement and the
// salary row's day entries become the day quantities of the payslip record
// (days to pay, days without leave, days worked for the payslip and for the
// payroll book).  The company's day options decide the 31-day-month and
// February rules.
//
// The count is split in two: CalcDiasTrab reads the month's rows and hands
// them, as DatosDiasMes, to CalcDiasTrabDatos, which does the counting and
// shows the warnings.
#pragma once

#include <cstdint>
#include <vector>

namespace qsr {

struct EmpConfigRecord;
struct PayrollContext;
struct RegLiquidacion;

// The month's rows the day count needs.
struct DatosDiasMes {
    // Medical leave counted for the month (partial leave counts half).
    int32_t nLic = 0;
    double diasLic = 0;
    // Leave days starting inside a Law 21.227 suspension.
    double diasLicEnSuspension = 0;
    // Days off grouped by type: N (days), nHab (working days), nHora (hours).
    struct Libres {
        int32_t tipo = 0;
        double dias = 0;
        double habiles = 0;
        double horas = 0;
    };
    std::vector<Libres> libres;
    // The month's salary row.
    bool haySueldo = false;
    double sueldoDiasNoTrab = 0;
    int32_t minAtrasos = 0;
    int32_t diasLicenc = 0;
    double diasMensuales = 0;
    double diasSemana = 0;
    double horasSem = 0;
    // The daily attendance (daily pay only).
    bool hayAsistencia = false;
    double asistDiasTrab = 0;
    int32_t asistDiasFest = 0;
};

// Reads the month's leave, days off, salary row and (daily pay) attendance
// and counts the days.  False when leave starts inside a Law 21.227
// suspension or the movement ends before it starts (counting stops), when
// leave, vacation and days not worked exceed the month, or when a daily-paid
// employee has no attendance row (counting completes).  bMsg shows the
// warnings of the count and caps the leave at the agreed days.
bool CalcDiasTrab(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg);
// The same for a caller that has read the month's salary row already: datos
// comes with haySueldo and the salary row's fields set; the other rows are
// read into it.
bool CalcDiasTrab(PayrollContext& ctx, RegLiquidacion& liq, bool bMsg, DatosDiasMes& datos);

// The counting itself on rows already read.
bool CalcDiasTrabDatos(const EmpConfigRecord& opciones, RegLiquidacion& liq, const DatosDiasMes& datos,
                       bool bMsg);

// Days worked of an employee-month for the payroll book and the files that
// need only that: the count on a blank record, rounded (halves to even); 0
// when the count fails.
int32_t GetDiasTrab(PayrollContext& ctx, int32_t anoMes, int32_t idEmpl);

}  // namespace qsr
