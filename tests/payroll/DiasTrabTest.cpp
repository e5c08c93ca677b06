// The day count of an employee-month on rows already read: contract dates,
// the 31-day and February options, medical leave and the employer-paid
// days, daily pay and the checks that refuse a month.
#include <gtest/gtest.h>

#include <functional>

#include "common/Clock.h"
#include "payroll/DiasTrab.h"
#include "payroll/PayrollContext.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// Same conversion as in the calendar test: a civil date to the int32_t day number used by FIngreso
// and FTermino.
int32_t DiaDiasTrab(int y, int m, int d) {
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}

// A monthly employee of 30 agreed days with a salary row and no other rows.
DatosDiasMes SueldoMensual(double diasNoTrab = 0) {
    // haySueldo marks the salary row as present; diasMensuales 30 is what every monthly case
    // expects back in DiasPactados.
    DatosDiasMes d;
    d.haySueldo = true;
    d.sueldoDiasNoTrab = diasNoTrab;
    d.diasMensuales = 30;
    return d;
}

// All five month-length options off, so each case turns on only the one it exercises.
EmpConfigRecord SinOpciones() {
    EmpConfigRecord op;
    op.DiasMesFin = op.DiasMes31 = op.DiasMes31Lic = false;
    op.DiasMesFeb = op.DiasMesFeb2 = false;
    return op;
}

// Hired in 2015, so no tested month has days outside the contract unless a case sets FIngreso or
// FTermino; TSueldo is 1 here and 2 in the daily-pay test.
RegLiquidacion Mensual(int32_t anoMes) {
    RegLiquidacion r;
    r.AnoMes = anoMes;
    r.TSueldo = 1;
    r.FIngreso = DiaDiasTrab(2015, 1, 1);
    r.Nombre = "Sr. Juan Perez";
    return r;
}

// Builds a Libres entry of the given type with the days in both day fields and 0 in the last; the
// cases use types 1, 4, 5 and 6 as their descriptions name them.
DatosDiasMes::Libres Libre(int32_t tipo, double dias) {
    return {tipo, dias, dias, 0};
}

}  // namespace

TEST(DiasTrab, MonthlyPayAndContractDates) {
    // Expected results: pago is DiasPago and DiasTrabLib, trab DiasTrab, noTrab DiasNoTrab,
    // trabLiq DiasTrabLiq, fuera DiasFueraContrato, ajusteFeb DiasAjusteFeb, notas the exact Notas
    // text. Hired 10 April leaves days 1–9 out, so fuera and noTrab are 9 and pay is 30 − 9 = 21;
    // hired 10 May, DiasMesFin pays the 22 days 10–31, otherwise 30 − 9 = 21.
    struct Case {
        const char* que;
        int32_t mes;
        std::function<void(RegLiquidacion&, DatosDiasMes&, EmpConfigRecord&)> prepara;
        float pago, trab, noTrab, trabLiq;
        int32_t fuera;
        int32_t ajusteFeb;
        const char* notas;
    } cases[] = {
        {"whole 30-day month", 202404, [](auto&, auto&, auto&) {}, 30, 30, 0, 30, 0, 0, ""},
        {"whole February", 202302, [](auto&, auto&, auto&) {}, 30, 28, 0, 30, 0, 0, ""},
        {"whole 31-day month", 202405, [](auto&, auto&, auto&) {}, 30, 30, 0, 30, 0, 0, ""},
        {"hired on the 10th of April", 202404,
         [](RegLiquidacion& r, auto&, auto&) { r.FIngreso = DiaDiasTrab(2024, 4, 10); }, 21, 21, 9, 21, 9, 0, ""},
        // In a 31-day month the days worked are paid: 22 of them, and 22 is
        // what every document shows as days worked.
        {"hired on the 10th of May, days worked paid", 202405,
         [](RegLiquidacion& r, auto&, EmpConfigRecord& o) { r.FIngreso = DiaDiasTrab(2024, 5, 10); o.DiasMesFin = true; },
         22, 22, 9, 22, 9, 0, ""},
        {"hired on the 10th of May, days not worked deducted", 202405,
         [](RegLiquidacion& r, auto&, auto&) { r.FIngreso = DiaDiasTrab(2024, 5, 10); }, 21, 21, 9, 21, 9, 0, ""},
        {"terminated on the 20th of April", 202404,
         [](RegLiquidacion& r, auto&, auto&) { r.FTermino = DiaDiasTrab(2024, 4, 20); }, 20, 20, 10, 20, 10, 0, ""},
        {"terminated on 28 February", 202302,
         [](RegLiquidacion& r, auto&, auto&) { r.FTermino = DiaDiasTrab(2023, 2, 28); }, 30, 28, 0, 30, 0, 0,
         "Término de contrato al final de febrero.\r\n"},
        {"terminated on 28 February with 3 absences", 202302,
         [](RegLiquidacion& r, DatosDiasMes& d, auto&) { r.FTermino = DiaDiasTrab(2023, 2, 28); d.sueldoDiasNoTrab = 3; },
         27, 25, 3, 27, 0, 0, "Término de contrato al final de febrero.\r\n"},
        {"... with the February option: nothing more off", 202302,
         [](RegLiquidacion& r, DatosDiasMes& d, EmpConfigRecord& o) {
             // Terminated 28 February with 3 absences: pay 30 − 3 = 27 and worked 28 − 3 = 25;
             // DiasMesFeb takes nothing further when the contract ends in February.
             r.FTermino = DiaDiasTrab(2023, 2, 28); d.sueldoDiasNoTrab = 3; o.DiasMesFeb = true; },
         27, 25, 3, 27, 0, 0, "Término de contrato al final de febrero.\r\n"},
        {"... with the second February option: 2 days off", 202302,
         [](RegLiquidacion& r, DatosDiasMes& d, EmpConfigRecord& o) {
             // DiasMesFeb2 also takes the 30 − 28 = 2 February days off the pay, 27 − 2 = 25,
             // recorded in DiasAjusteFeb.
             r.FTermino = DiaDiasTrab(2023, 2, 28); d.sueldoDiasNoTrab = 3; o.DiasMesFeb2 = true; },
         25, 25, 3, 27, 0, 2, "Término de contrato al final de febrero.\r\n"},
        {"3 absences in February with the February option", 202302,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.sueldoDiasNoTrab = 3; o.DiasMesFeb = true; },
         25, 25, 3, 27, 0, 2, ""},
        {"3 absences in leap February with the February option", 202402,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.sueldoDiasNoTrab = 3; o.DiasMesFeb = true; },
         26, 26, 3, 27, 0, 1, ""},
        {"5 days of unpaid permit in May, days worked paid", 202405,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.libres.push_back(Libre(4, 5)); o.DiasMes31 = true; },
         26, 26, 5, 26, 0, 0, ""},
        {"5 days of unpaid permit in May, days not worked deducted", 202405,
         [](auto&, DatosDiasMes& d, auto&) { d.libres.push_back(Libre(4, 5)); }, 25, 25, 5, 25, 0, 0, ""},
        {"the 31-day rule starts in January 2017", 201612,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.libres.push_back(Libre(6, 5)); o.DiasMes31 = true; },
         25, 25, 5, 25, 0, 0, ""},
        {"paid permit and vacation are not days not worked", 202404,
         [](auto&, DatosDiasMes& d, auto&) { d.libres.push_back(Libre(5, 2)); d.libres.push_back(Libre(1, 10)); },
         30, 30, 0, 20, 0, 0, ""},
        {"days shown as the payroll book counts them", 202404,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.libres.push_back(Libre(1, 10)); o.DiasTrabLibro = 1; },
         30, 30, 0, 30, 0, 0, ""},
        {"real days shown", 202405,
         [](auto&, DatosDiasMes& d, EmpConfigRecord& o) { d.libres.push_back(Libre(4, 5)); o.DiasTrabS = 1; },
         25, 25, 5, 26, 0, 0, ""},
    };
    // Each case starts from a fresh record, salary data and options, so nothing set by one case
    // leaks into the next.
    for (const auto& c : cases) {
        RegLiquidacion r = Mensual(c.mes);
        DatosDiasMes d = SueldoMensual();
        EmpConfigRecord op = SinOpciones();
        c.prepara(r, d, op);
        Sink().Clear();
        // Every row here must be accepted; the refusing inputs have their own tests below.
        EXPECT_TRUE(CalcDiasTrabDatos(op, r, d, true)) << c.que;
        EXPECT_FLOAT_EQ(r.DiasPago, c.pago) << c.que;
        EXPECT_FLOAT_EQ(r.DiasTrab, c.trab) << c.que;
        EXPECT_FLOAT_EQ(r.DiasNoTrab, c.noTrab) << c.que;
        // DiasTrabLiq drops vacation (type 1) but not paid permit (type 5): 30 − 10 = 20 in that
        // row; with DiasTrabLibro it stays 30, and with DiasTrabS in May it is 31 − 5 = 26.
        EXPECT_FLOAT_EQ(r.DiasTrabLiq, c.trabLiq) << c.que;
        // DiasTrabLib equals DiasPago in every row of this table.
        EXPECT_FLOAT_EQ(r.DiasTrabLib, c.pago) << c.que;
        EXPECT_EQ(r.DiasFueraContrato, c.fuera) << c.que;
        // DiasAjusteFeb is 30 − 28 = 2, or 30 − 29 = 1 in leap 2024, where a February option takes
        // effect: with DiasMesFeb and 3 absences pay goes 30 − 3 − 2 = 25, and in 2024 30 − 3 − 1
        // = 26.
        EXPECT_EQ(r.DiasAjusteFeb, c.ajusteFeb) << c.que;
        EXPECT_EQ(r.DiasPactados, 30) << c.que;
        EXPECT_EQ(r.Notas, c.notas) << c.que;
        EXPECT_TRUE(Sink().shown.empty()) << c.que;
    }
}

TEST(DiasTrab, MedicalLeaveAndTheDaysTheEmployerPays) {
    // Inputs are nLic leaves totalling diasLic days with diasLicenc employer-paid days, plus the
    // DiasMes31Lic option. Two leaves of 6 with 3 employer days pay 30 − 12 + 3 = 21. A single
    // 12-day leave loses its 3 days, pays 18 and clears DiasLicenc.
    struct Case {
        const char* que;
        int32_t mes, nLic;
        double diasLic;
        int32_t diasLicenc;
        bool lic31;
        float lic, pago, sinLic;
        int32_t diasLicencDespues;
        const char* notas;
    } cases[] = {
        // One leave of more than 10 days is deducted whole.
        {"one leave of 12 days, 3 paid by the employer", 202404, 1, 12, 3, false, 12, 18, 18, 0,
         "No se pagan los primeros 3 días de licencia porque son más de 10 en una sola licencia. \r\n"},
        {"two leaves of 6 days, 3 paid by the employer", 202404, 2, 12, 3, false, 12, 21, 21, 3, ""},
        {"one leave of 5 days, 3 paid by the employer", 202404, 1, 5, 3, false, 5, 28, 28, 3, ""},
        {"a partial leave of 4 days counts 2", 202404, 1, 2, 0, false, 2, 28, 28, 0, ""},
        {"5 days of leave in May, days worked paid", 202405, 1, 5, 0, true, 5, 26, 26, 0, ""},
        {"5 days of leave in May, days not worked deducted", 202405, 1, 5, 0, false, 5, 25, 25, 0, ""},
    };
    for (const auto& c : cases) {
        RegLiquidacion r = Mensual(c.mes);
        DatosDiasMes d = SueldoMensual();
        d.nLic = c.nLic;
        d.diasLic = c.diasLic;
        d.diasLicenc = c.diasLicenc;
        EmpConfigRecord op = SinOpciones();
        op.DiasMes31Lic = c.lic31;
        EXPECT_TRUE(CalcDiasTrabDatos(op, r, d, true)) << c.que;
        EXPECT_FLOAT_EQ(r.DiasLic, c.lic) << c.que;
        EXPECT_FLOAT_EQ(r.DiasPago, c.pago) << c.que;
        EXPECT_FLOAT_EQ(r.DiasSinLic, c.sinLic) << c.que;
        // Employer-paid days change the pay, never DiasTrab, which is 30 less the leave days in
        // every row.
        EXPECT_FLOAT_EQ(r.DiasTrab, 30 - c.lic) << c.que;
        EXPECT_EQ(r.DiasLicenc, c.diasLicencDespues) << c.que;
        EXPECT_EQ(r.Notas, c.notas) << c.que;
    }
}

// diasMensuales 20 with a 25-day leave: DiasLicTotal keeps 25 while DiasLic is capped at 20, so
// pay is 20 − 20 = 0, with one message.
TEST(DiasTrab, LeaveAboveThePartMonthAgreedDaysIsCapped) {
    RegLiquidacion r = Mensual(202404);
    DatosDiasMes d = SueldoMensual();
    d.diasMensuales = 20;
    d.nLic = 1;
    d.diasLic = 25;
    Sink().Clear();
    EXPECT_TRUE(CalcDiasTrabDatos(SinOpciones(), r, d, true));
    EXPECT_FLOAT_EQ(r.DiasLicTotal, 25);
    EXPECT_FLOAT_EQ(r.DiasLic, 20);
    EXPECT_FLOAT_EQ(r.DiasPago, 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("Se ajusta la cantidad de días de licencia a 20 días."), std::string::npos);
}

// 20 leave + 10 vacation + 5.5 not worked = 35.5 exceeds April's 30, so the call returns false,
// yet DiasPago and DiasTrab are still set: 30 − 20 − 5.5 = 4.5, vacation not subtracted.
TEST(DiasTrab, DaysBeyondTheMonthRefuseButAreStillCounted) {
    RegLiquidacion r = Mensual(202404);
    DatosDiasMes d = SueldoMensual(5.5);
    d.nLic = 1;
    d.diasLic = 20;
    d.libres.push_back(Libre(1, 10));
    Sink().Clear();
    EXPECT_FALSE(CalcDiasTrabDatos(SinOpciones(), r, d, true));
    ASSERT_EQ(Sink().shown.size(), 1u);
    // The message prints decimals with a comma and ends with the employee's name.
    EXPECT_EQ(Sink().Last(),
              "Atención:\r\nLa cantidad de días: Licencias (20) + Vacaciones (10) + No Trabajados (5,5) = 35,5\r\n"
              "supera la cantidad de días del mes (30).\r\nSr. Juan Perez");
    EXPECT_FLOAT_EQ(r.DiasPago, 4.5);
    EXPECT_FLOAT_EQ(r.DiasTrab, 4.5);
}

// With TSueldo 2 the days come from attendance: DiasTrab and DiasPago take asistDiasTrab 20,
// DiasFest takes 4, and DiasTrabLiq subtracts the 3 vacation days, 20 − 3 = 17.
TEST(DiasTrab, DailyPayTakesTheAttendance) {
    RegLiquidacion r = Mensual(202404);
    r.TSueldo = 2;
    DatosDiasMes d = SueldoMensual();
    d.hayAsistencia = true;
    d.asistDiasTrab = 20;
    d.asistDiasFest = 4;
    d.libres.push_back(Libre(1, 3));
    EXPECT_TRUE(CalcDiasTrabDatos(SinOpciones(), r, d, true));
    EXPECT_FLOAT_EQ(r.DiasTrab, 20);
    EXPECT_EQ(r.DiasFest, 4);
    EXPECT_FLOAT_EQ(r.DiasPago, 20);
    EXPECT_FLOAT_EQ(r.DiasTrabLiq, 17);

    RegLiquidacion sin = Mensual(202404);
    sin.TSueldo = 2;
    Sink().Clear();
    // The same daily-pay record without attendance data is refused, with a message pointing to the
    // attendance menu.
    EXPECT_FALSE(CalcDiasTrabDatos(SinOpciones(), sin, SueldoMensual(), true));
    EXPECT_EQ(Sink().Last(), "No se ha ingresado la asistencia diaria de Sr. Juan Perez\r\n"
                             "Esto debe hacerlo en el menú Empleados >> Asistencia Sueldos Diarios.");
}

TEST(DiasTrab, Law21227Movements) {
    // A suspension from the 11th to the 20th of April: its 10 days are days
    // not worked.
    RegLiquidacion r = Mensual(202404);
    // Movement type 13 from day 11 to 20 counts 20 − 11 + 1 = 10 days in Dias21227, all not
    // worked, leaving 30 − 10 = 20 paid.
    r.TipoMov21227 = 13;
    r.DiaDesde21227 = 11;
    r.Hasta21227 = 20;
    EXPECT_TRUE(CalcDiasTrabDatos(SinOpciones(), r, SueldoMensual(), true));
    EXPECT_EQ(r.Dias21227, 10);
    EXPECT_FLOAT_EQ(r.DiasNoTrab, 10);
    EXPECT_FLOAT_EQ(r.DiasPago, 20);

    // Leave starting inside the suspension stops the count.
    RegLiquidacion s = r;
    // s copies r, movement included; adding 3 leave days inside the suspension makes the call
    // refuse, here with false as the last argument.
    DatosDiasMes d = SueldoMensual();
    d.diasLicEnSuspension = 3;
    Sink().Clear();
    EXPECT_FALSE(CalcDiasTrabDatos(SinOpciones(), s, d, false));
    // rfind from position 0 checks that the message starts with the given text.
    EXPECT_EQ(Sink().Last().rfind("No se puede poner licencias dentro de una Suspensión.", 0), 0u);

    // A movement ending before it starts is refused, never counted.
    RegLiquidacion m = Mensual(202404);
    m.TipoMov21227 = 15;
    m.DiaDesde21227 = 20;
    m.Hasta21227 = 5;
    Sink().Clear();
    EXPECT_FALSE(CalcDiasTrabDatos(SinOpciones(), m, SueldoMensual(), true));
    EXPECT_NE(Sink().Last().find("antes del día en que comienza"), std::string::npos);
}

// TSueldo 0 with empty data is accepted and counts 0 book days; with a salary row and 4 days not
// worked it counts 30 − 4 = 26.
TEST(DiasTrab, BlankRecordWithoutSalaryRowCountsNothing) {
    RegLiquidacion r;
    r.TSueldo = 0;
    r.AnoMes = 202404;
    EXPECT_TRUE(CalcDiasTrabDatos(SinOpciones(), r, DatosDiasMes{}, true));
    EXPECT_FLOAT_EQ(r.DiasTrabLib, 0);
    DatosDiasMes d = SueldoMensual(4);
    RegLiquidacion s;
    s.TSueldo = 0;
    s.AnoMes = 202404;
    EXPECT_TRUE(CalcDiasTrabDatos(SinOpciones(), s, d, true));
    EXPECT_FLOAT_EQ(s.DiasTrabLib, 26);
}
