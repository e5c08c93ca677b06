// Day counts read from the month's tables: leave, days off, the salary row,
// holidays and vacation taken.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/DiasMes.h"
#include "payroll/DiasTrab.h"
#include "payroll/Vacaciones.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

class DiasDb : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        ctx.opciones.DiasMes31 = ctx.opciones.DiasMes31Lic = ctx.opciones.DiasMesFin = false;
    }
    void Sueldo(int32_t mes, double diasNoTrab, double diasMensuales = 30, int32_t diasLicenc = 0) {
        Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, DiasNoTrab, DiasMensuales, DiasLicenc, DiasSemana) "
             "VALUES (" + std::to_string(mes) + ", 5, 1, " + std::to_string(diasNoTrab) + ", " +
             std::to_string(diasMensuales) + ", " + std::to_string(diasLicenc) + ", 5)");
    }
    void Licencia(int32_t mes, int32_t inicio, double dias, bool parcial = false) {
        Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Parcial) VALUES (5, " +
             std::to_string(mes) + ", " + std::to_string(inicio) + ", " + std::to_string(dias) + ", 1, " +
             (parcial ? "-1" : "0") + ")");
    }
    void Libre(int32_t mes, int32_t tipo, int32_t inicio, double dias, double habiles) {
        Exec("INSERT INTO DiasLibres (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Tipo, nHabiles) VALUES (5, " +
             std::to_string(mes) + ", " + std::to_string(inicio) + ", " + std::to_string(dias) + ", 1, " +
             std::to_string(tipo) + ", " + std::to_string(habiles) + ")");
    }
    RegLiquidacion Mensual(int32_t mes) {
        RegLiquidacion r;
        r.idEmpl = 5;
        r.AnoMes = mes;
        r.TSueldo = 1;
        r.FIngreso = Dia(2015, 1, 1);
        r.Nombre = "Sr. Juan Perez";
        return r;
    }
};

}  // namespace

TEST_F(DiasDb, MonthRowsBecomeTheDayCount) {
    Sueldo(202404, 1);
    Licencia(202404, 2, 4, true);  // partial: counts 2
    Libre(202404, 4, 10, 2, 2);     // unpaid permit
    Libre(202404, 6, 15, 1, 1);     // absence
    Libre(202404, 5, 16, 1, 1);     // paid permit: not counted
    Libre(202404, 1, 22, 5, 5);     // vacation
    RegLiquidacion r = Mensual(202404);
    ASSERT_TRUE(CalcDiasTrab(ctx, r, true));
    EXPECT_FLOAT_EQ(r.DiasLic, 2);
    EXPECT_FLOAT_EQ(r.DiasNoTrab, 4);
    EXPECT_FLOAT_EQ(r.DiasVacac, 5);
    EXPECT_FLOAT_EQ(r.DiasVacacHab, 5);
    EXPECT_FLOAT_EQ(r.DiasPago, 24);   // 30 - 2 - 4
    EXPECT_FLOAT_EQ(r.DiasTrab, 24);
    EXPECT_FLOAT_EQ(r.DiasTrabLiq, 19);  // less the vacation
    EXPECT_FLOAT_EQ(r.DiasSemana, 5);
    EXPECT_FLOAT_EQ(r.HorasSem, 45);     // not entered: 45
}

TEST_F(DiasDb, LeaveInsideAReductionOfWorkingTimeIsLeftToTheLaw21227Amounts) {
    Sueldo(202010, 0);
    Licencia(202010, 3, 2);
    Licencia(202010, 12, 4);
    Libre(202010, 4, 15, 1, 1);
    RegLiquidacion r = Mensual(202010);
    r.TipoMov21227 = 15;
    r.DiaDesde21227 = 10;
    r.Hasta21227 = 20;
    ASSERT_TRUE(CalcDiasTrab(ctx, r, true));
    EXPECT_FLOAT_EQ(r.DiasLic, 2);
    // The permit inside the movement is not counted; the movement's 11 days are.
    EXPECT_FLOAT_EQ(r.DiasNoTrab, 11);

    RegLiquidacion s = Mensual(202010);
    s.TipoMov21227 = 14;
    s.DiaDesde21227 = 10;
    s.Hasta21227 = 20;
    EXPECT_FALSE(CalcDiasTrab(ctx, s, true));
    EXPECT_NE(Sink().Last().find("dentro de una Suspensión"), std::string::npos);
}

TEST_F(DiasDb, DaysWorkedForTheBook) {
    EXPECT_EQ(GetDiasTrab(ctx, 202404, 5), 0);  // no salary row
    Sueldo(202404, 4);
    EXPECT_EQ(GetDiasTrab(ctx, 202404, 5), 26);
    EXPECT_EQ(ctx.gLiq.idEmpl, 0);  // the shared record is not touched
}

TEST_F(DiasDb, CalendarReadsHolidaysAndKeepsAbsencesCounted) {
    // April 2024: a holiday on Wednesday the 10th, an absence without
    // permission on the 15th (stays a working day) and an unpaid permit on
    // the 16th; one day not worked in the salary row.
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 4, 10)) + ")");
    Sueldo(202404, 1);
    Libre(202404, 6, 15, 1, 1);
    Libre(202404, 4, 16, 1, 1);
    RegLiquidacion r = Mensual(202404);
    r.DiasSemana = 5;
    int32_t sab = 0, dom = 0;
    EXPECT_DOUBLE_EQ(ContarDiasMes(ctx, r, sab, dom), 19);  // 22 - 1 holiday - 1 permit - 1
    EXPECT_EQ(sab, 4);
    EXPECT_EQ(dom, 5);
}

TEST_F(DiasDb, WorkingDaysBetweenTwoDates) {
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 4, 10)) + ")");
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 4, 13)) + ")");
    EXPECT_EQ(ContarDiasHabiles(Dia(2024, 4, 6), Dia(2024, 4, 7)), 0);   // Saturday and Sunday
    EXPECT_EQ(ContarDiasHabiles(Dia(2024, 4, 8), Dia(2024, 4, 14)), 4);  // a week with a Wednesday holiday
    EXPECT_EQ(ContarDiasHabiles(Dia(2024, 4, 1), Dia(2024, 4, 30)), 21);
    EXPECT_EQ(ContarDiasHabiles(Dia(2024, 4, 9), Dia(2024, 4, 8)), 0);
}

TEST_F(DiasDb, VacationTakenInAPeriod) {
    Libre(202403, 1, 25, 5, 4.5);
    Libre(202404, 1, 8, 5, 5);
    Libre(202404, 1, 11, 3, 3);
    Libre(202404, 4, 2, 2, 2);  // not vacation
    Libre(202405, 1, 20, 2, 2);
    EXPECT_DOUBLE_EQ(SumDiasLibres(ctx, 5, Dia(2024, 3, 25), 0), 14.5);
    // The vacation of 25 March began before the 28th: another span's.
    EXPECT_DOUBLE_EQ(SumDiasLibres(ctx, 5, Dia(2024, 3, 28), 0), 10);
    EXPECT_DOUBLE_EQ(SumDiasLibres(ctx, 5, Dia(2024, 4, 1), Dia(2024, 4, 10)), 5);
    EXPECT_DOUBLE_EQ(SumDiasLibres(ctx, 5, Dia(2024, 4, 1), Dia(2024, 4, 11)), 8);
    EXPECT_DOUBLE_EQ(SumDiasLibres(ctx, 6, Dia(2024, 4, 1), 0), 0);
}

TEST_F(DiasDb, ProportionalVacationOfATermination) {
    // Hired 1 March 2023, terminated Friday 28 June 2024, both days worked:
    // 1 year to 29 February 2024, 3 months to 31 May and the 28 days of
    // June: 15 * (28 / 30 + 15) / 12 = 19.9167 -> 19.92 days earned; 5
    // taken; 14.92 left.  Laid from Saturday 29 June: 15 working days with
    // the weekends (6 days) and no holidays, up to Friday 19 July: 21 days,
    // plus the fraction -0.08.
    Libre(202404, 1, 8, 5, 5);
    RegLiquidacion r = Mensual(202406);
    r.FIngreso = Dia(2023, 3, 1);
    r.FTermino = Dia(2024, 6, 28);
    VacaProp p;
    ASSERT_FALSE(CalcVacaProp(ctx, r, p));
    EXPECT_EQ(p.FDesde, r.FIngreso);
    EXPECT_FLOAT_EQ(p.DiasGanados, 19.92f);
    EXPECT_EQ(p.DiasProgresivos, 0);
    EXPECT_FLOAT_EQ(p.DiasTomados, 5);
    EXPECT_FLOAT_EQ(p.Saldo, 14.92f);
    EXPECT_EQ(p.SaldoDias, 15);
    EXPECT_EQ(p.DiasInhabiles, 6);
    EXPECT_EQ(p.DiasFestivos, 0);
    EXPECT_NEAR(p.DiasCorridos, 21 - 0.08, 1e-4);
    EXPECT_EQ(p.Tope, 0);

    // A holiday on a weekday in the way moves the end one day on.
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 7, 16)) + ")");
    ASSERT_FALSE(CalcVacaProp(ctx, r, p));
    EXPECT_EQ(p.DiasFestivos, 1);
    EXPECT_EQ(p.DiasInhabiles, 8);
    EXPECT_NEAR(p.DiasCorridos, 24 - 0.08, 1e-4);

    RegLiquidacion sinFin = Mensual(202406);
    EXPECT_TRUE(CalcVacaProp(ctx, sinFin, p));
}

// The vacation of a termination counts the service to the last day, that
// day worked (Labour Code art. 73: 1,25 working days a month of service,
// 1,25/30 a day of a month not completed), and pays the days
// owed as the calendar days from the day after, weekends and holidays
// inside them.  Last day Sunday 30 June 2024, nothing taken, 16 July 2024
// a holiday (Tuesday):
//  - hired 1 July 2023: a year completed, 15 working days.  From Monday 1
//    July: 1-5 (5), 8-12 (10), 15 (11), 16 the holiday, 17-19 (14), 22
//    (15): 22 calendar days, 6 of them Saturdays and Sundays.
//  - hired 15 January 2024: 5 months to 14 June and the 16 days from 15 to
//    30 June: 1,25 x 5 + 1,25 x 16/30 = 6,25 + 0,6667 = 6,9167 -> 6,92
//    working days; 7 laid from 1 July: 1-5 (5), 8-9 (7), 9 calendar days
//    (Saturday 6 and Sunday 7 inside), less the 0,08 not owed: 8,92.
//  - the same with 7,5 days already taken: 0,58 overdrawn, nothing to pay
//    (no fraction of a day either).
TEST_F(DiasDb, ProportionalVacationCountsTheLastDay) {
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 7, 16)) + ")");
    const struct {
        int32_t ingreso;
        double tomados;
        float ganados;
        float saldo;
        int32_t saldoDias;
        int32_t inhabiles;
        int32_t festivos;
        double corridos;
    } casos[] = {
        {Dia(2023, 7, 1), 0, 15, 15, 15, 6, 1, 22},
        {Dia(2024, 1, 15), 0, 6.92f, 6.92f, 7, 2, 0, 8.92},
        {Dia(2024, 1, 15), 7.5, 6.92f, -0.58f, -1, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ingreso);
        Exec("DELETE FROM DiasLibres");
        if (c.tomados > 0) Libre(202404, 1, 8, 8, c.tomados);
        RegLiquidacion r = Mensual(202406);
        r.FIngreso = c.ingreso;
        r.FTermino = Dia(2024, 6, 30);
        VacaProp p;
        ASSERT_FALSE(CalcVacaProp(ctx, r, p));
        EXPECT_FLOAT_EQ(p.DiasGanados, c.ganados);
        EXPECT_FLOAT_EQ(p.Saldo, c.saldo);
        EXPECT_EQ(p.SaldoDias, c.saldoDias);
        EXPECT_EQ(p.DiasInhabiles, c.inhabiles);
        EXPECT_EQ(p.DiasFestivos, c.festivos);
        EXPECT_NEAR(p.DiasCorridos, c.corridos, 1e-4);
    }
}

// The days of the month begun earn 1,25/30 each, whatever that month's
// length: 15 days a year are 1,25 a month and a month counts 30 days.
// Nothing taken, base 15:
//  - hired 1 April 2024, last day 21 May: a month (April) and 21 days of
//    May: 1,25 + 21 x 1,25/30 = 1,25 + 0,875 = 2,125 -> 2,13;
//  - hired 1 January 2024, last day 10 February: a month and 10 days of
//    February (29 days): 1,25 + 10 x 1,25/30 = 1,6667 -> 1,67;
//  - hired 1 February 2024, last day 10 March: a month and 10 days of March
//    (31 days): the same 1,67;
//  - hired 1 January 2023, last day 24 May 2024: 16 months to 30 April and
//    24 days of May: 16 x 1,25 + 24 x 1,25/30 = 20 + 1 = 21,00;
//  - hired 1 February 2023, last day 12 March 2024: 13 months to 29
//    February and 12 days of March: 13 x 1,25 + 12 x 1,25/30 = 16,25 + 0,5
//    = 16,75;
//  - hired 1 August 2022, last day 30 July 2023: 11 months to 30 June and
//    30 days of July: 13,75 + 30 x 1,25/30 = 15,00.
TEST_F(DiasDb, ProportionalVacationInThirtiethsOfAMonth) {
    const struct {
        int32_t ingreso, termino;
        float ganados;
    } casos[] = {
        {Dia(2024, 4, 1), Dia(2024, 5, 21), 2.13f},
        {Dia(2024, 1, 1), Dia(2024, 2, 10), 1.67f},
        {Dia(2024, 2, 1), Dia(2024, 3, 10), 1.67f},
        {Dia(2023, 1, 1), Dia(2024, 5, 24), 21},
        {Dia(2023, 2, 1), Dia(2024, 3, 12), 16.75f},
        {Dia(2022, 8, 1), Dia(2023, 7, 30), 15},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.termino);
        RegLiquidacion r = Mensual(202406);
        r.FIngreso = c.ingreso;
        r.FTermino = c.termino;
        VacaProp p;
        ASSERT_FALSE(CalcVacaProp(ctx, r, p));
        EXPECT_FLOAT_EQ(p.DiasGanados, c.ganados);
        EXPECT_FLOAT_EQ(p.Saldo, c.ganados);
    }
}

TEST_F(DiasDb, AccumulatedVacationCapOfContractsFromAugust1981) {
    // 30 years of unused vacation: far above 330 days.
    for (int32_t hired : {Dia(1981, 8, 13), Dia(1981, 8, 14)}) {
        RegLiquidacion r = Mensual(201108);
        r.FIngreso = hired;
        r.FTermino = Dia(2011, 8, 15);
        VacaProp p;
        ASSERT_FALSE(CalcVacaProp(ctx, r, p));
        EXPECT_GT(p.SaldoDias, 330);
        const bool tope = hired == Dia(1981, 8, 14);
        EXPECT_EQ(p.Tope, tope ? 330 : 0);
        const int32_t laborables = static_cast<int32_t>(p.DiasCorridos + 0.5) - p.DiasInhabiles - p.DiasFestivos;
        EXPECT_EQ(laborables, tope ? 330 : p.SaldoDias);
    }
}
