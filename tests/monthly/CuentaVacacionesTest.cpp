// The vacation account worked by hand from the law (Labour Code, art. 67:
// fifteen working days a year; art. 68: one more day for every three years
// past ten, at most ten of them with earlier employers), the vacation
// certificate's period and balances, and the report of days not worked.
#include "monthly/CuentaVacaciones.h"

#include <vector>

#include "monthly/MensualFixture.h"
#include "common/VbFormat.h"
#include "monthly/RepNoTrab.h"
#include "payroll/Antiguedad.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/Vacaciones.h"

namespace qsr::test {
namespace {

class CuentaVacacionesTest : public MensualTest {
protected:
    // The account's columns at their defaults, then those of extra
    // (", Col=value..."), which may set any of them again.
    void Empleado(int32_t id, int32_t ingreso, const std::string& extra = "") {
        const std::string donde = " WHERE idEmpl=" + std::to_string(id);
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(ingreso) +
             ", FRecVacac=0, AnosPrevios=0, MesesPrevios=0, VacaUsadas=0, AjVacaProg=0, BaseVacaAnual=15, FTermino=0" +
             donde);
        if (!extra.empty()) Exec("UPDATE Empleados SET " + extra.substr(extra.find(',') + 1) + donde);
    }
    void Vacaciones(int32_t id, int32_t anoMes, int32_t dia, double nDias, double nHabiles, int32_t tipo = 1) {
        Exec("INSERT INTO DiasLibres (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, nHabiles, nHoras, Tipo, Ano, "
             "IdMovPersonal) VALUES (" +
             Emp() + ", " + std::to_string(id) + ", " + std::to_string(anoMes) + ", " + std::to_string(dia) + ", " +
             std::to_string(nDias) + ", " + std::to_string(nHabiles) + ", 0, " + std::to_string(tipo) + ", " +
             std::to_string(anoMes / 100) + ", 0)");
    }
    static std::string Campo(const TablaCamposDoc& t, const std::string& tag) {
        for (const CampoDoc& c : t.Filas)
            if (c.Tag == tag) return c.Valor;
        return "?";
    }
};

// Hired 15 March 2010, account at 15 June 2024: 171 whole months (14 years
// and 3 months), 14.25 years x 15 = 213.75 days earned; 14 completed years
// give the 13th and 14th years' progressive day, (13-10)/3 = (14-10)/3 = 1,
// so 2 days, 1 of them the last year's.  200.5 working days taken leave
// 2 + 213.75 - 200.5 = 15.25.
TEST_F(CuentaVacacionesTest, CuentaDeEjemploTrabajadaAMano) {
    Empleado(juan, Dia(2010, 3, 15));
    TiempoServido servicio;
    ASSERT_TRUE(CalcServicio(Dia(2010, 3, 15), Dia(2024, 6, 14), servicio));
    EXPECT_DOUBLE_EQ(servicio.AnosParaFeriado(), 14.25);
    EXPECT_EQ(servicio.meses, 171);
    Vacaciones(juan, 201103, 1, 200.5, 150);
    Vacaciones(juan, 202406, 3, 70, 50.5);
    Vacaciones(juan, 202406, 16, 5, 5);  // after the date: not yet taken
    Vacaciones(juan, 202001, 6, 10, 8, 4);  // a permit is no vacation
    const CuentaVac c = CuentaVacaciones(Payroll(), juan, Dia(2024, 6, 15));
    ASSERT_TRUE(c.existe);
    EXPECT_DOUBLE_EQ(c.devengados, 213.75);
    EXPECT_EQ(c.progresivos, 2);
    EXPECT_EQ(c.progUltAno, 1);
    EXPECT_DOUBLE_EQ(c.tomados, 200.5);
    EXPECT_DOUBLE_EQ(c.saldo, 15.25);
    EXPECT_DOUBLE_EQ(SaldoVacaciones(Payroll(), juan, Dia(2024, 6, 15)), 15.25);
    EXPECT_DOUBLE_EQ(SaldoVacaciones(Payroll(), 0, Dia(2024, 6, 15)), 0);
    // At the 30th the anchor stays the 15th: 15 more days are half a month.
    EXPECT_NEAR(CuentaVacaciones(Payroll(), juan, Dia(2024, 6, 30)).devengados, 15 * 171.5 / 12, 0.006);
}

// Years of service counted with earlier employers (at most 120 months):
// each year i from the 13th adds (i - 10) / 3 whole days.
TEST_F(CuentaVacacionesTest, TablaDeDiasProgresivos) {
    struct Caso {
        int32_t anosPrevios, anosEmpresa, progresivos, ultimo;
    };
    for (const Caso& k : {Caso{10, 2, 0, 0}, Caso{10, 3, 1, 1}, Caso{10, 5, 3, 1}, Caso{10, 6, 5, 2},
                          Caso{12, 3, 1, 1}}) {
        int32_t prog = -1, ultimo = -1;
        CalcDiasVacaciones(Dia(2010, 1, 1), k.anosPrevios, 0, Dia(2010 + k.anosEmpresa, 1, 1), 0, 15, prog, &ultimo);
        EXPECT_EQ(prog, k.progresivos) << k.anosPrevios << "+" << k.anosEmpresa;
        EXPECT_EQ(ultimo, k.ultimo) << k.anosPrevios << "+" << k.anosEmpresa;
    }
}

TEST_F(CuentaVacacionesTest, TerminoBaseYUsadosAntes) {
    // Terminated 31 December 2023: the earning stops there, and so do the
    // days taken (a vacation entered after the last day is not deducted).
    Empleado(juan, Dia(2020, 1, 1), ", FTermino=" + std::to_string(Dia(2023, 12, 31)) + ", VacaUsadas=4, BaseVacaAnual=20");
    Vacaciones(juan, 202312, 4, 2, 2);
    Vacaciones(juan, 202402, 5, 3, 3);
    const CuentaVac c = CuentaVacaciones(Payroll(), juan, Dia(2024, 3, 31));
    EXPECT_TRUE(c.finiquitado);
    EXPECT_EQ(c.fecha, Dia(2023, 12, 31));
    EXPECT_EQ(c.base, 20);
    EXPECT_DOUBLE_EQ(c.tomados, 2);
    EXPECT_DOUBLE_EQ(c.usados, 6);
    // 47 months and 30 days: (47 + 1) / 12 = 4 years at 20 days.
    EXPECT_DOUBLE_EQ(c.devengados, 80);
    EXPECT_DOUBLE_EQ(c.saldo, 74);
    const PanelVacaciones p = TextosCuenta(c);
    EXPECT_EQ(p.info.rfind("Base de 20 días de vacaciones anuales.", 0), 0u) << p.info;
    EXPECT_NE(p.info.find("4 días usados antes de 1 Ene 2020"), std::string::npos) << p.info;
    EXPECT_EQ(p.usadoDev, "6/ 80");
    EXPECT_EQ(p.saldo, "74,00");
    EXPECT_EQ(p.hasta, "total hasta 31 Dic 2023.");
    // Less than a month since the start earns nothing.
    Empleado(ana, Dia(2024, 5, 10));
    EXPECT_DOUBLE_EQ(CuentaVacaciones(Payroll(), ana, Dia(2024, 5, 31)).devengados, 0);
    // No hire date, no account.
    Exec("UPDATE Empleados SET FIngreso=0 WHERE idEmpl=" + std::to_string(ana));
    EXPECT_FALSE(CuentaVacaciones(Payroll(), ana, Dia(2024, 5, 31)).existe);
}

// A vacation from 20 May (a 31-day month) of 12 days continues on 1 June
// with 5 more: one period of 17 days to 5 June, the day after it 6 June.
TEST_F(CuentaVacacionesTest, CertificadoUneElMesSiguiente) {
    Empleado(juan, Dia(2010, 3, 15));
    Vacaciones(juan, 202405, 20, 12, 8);
    Vacaciones(juan, 202406, 1, 5, 5);
    PeriodoVacaciones p{juan, 202405, 20, 12, 8, "2024"};
    EXPECT_EQ(DiaSiguientePeriodo(Payroll(), p), Dia(2024, 6, 6));
    const CertVacaciones c = CalculaCertVacaciones(Payroll(), p, Dia(2024, 6, 30));
    EXPECT_EQ(c.inicio, Dia(2024, 5, 20));
    EXPECT_EQ(c.fin, Dia(2024, 6, 5));
    EXPECT_EQ(c.diasCalendario, 17);
    EXPECT_EQ(c.diasHabiles, 13);
    EXPECT_DOUBLE_EQ(c.saldoAnterior, SaldoVacaciones(Payroll(), juan, Dia(2024, 5, 19)));

    // Without the next month's row, or with one from the 2nd, it ends on the 31st.
    Exec("UPDATE DiasLibres SET DiaInicio=2 WHERE AnoMes=202406");
    EXPECT_EQ(CalculaCertVacaciones(Payroll(), p, Dia(2024, 6, 30)).fin, Dia(2024, 5, 31));
    EXPECT_EQ(DiaSiguientePeriodo(Payroll(), p), Dia(2024, 6, 1));

    TablaCamposDoc t;
    InitCamposDoc(t);
    CertVacaciones v;
    v.inicio = Dia(2024, 5, 20);
    v.fin = Dia(2024, 6, 5);
    v.diasCalendario = 17;
    v.diasHabiles = 10;
    v.diasInhabiles = 7;
    v.saldoAnterior = 15.25;
    v.saldoFecha = 7.5;
    SetCamposVacaciones(v, "2024", t);
    const auto campo = [&t](const std::string& tag) {
        for (const CampoDoc& c : t.Filas)
            if (c.Tag == tag) return c.Valor;
        return std::string("?");
    };
    EXPECT_EQ(campo("<saldosimple>"), "5,25");
    EXPECT_EQ(campo("<saldoantvacaciones>"), "15,25");
    EXPECT_EQ(campo("<saldodiasvacaciones>"), "7,50");
    EXPECT_EQ(campo("<ndiasferiados>"), "7");
    EXPECT_EQ(campo("<periodovacaciones>"), "20 may 2024 al 05 jun 2024");
    EXPECT_EQ(campo("<fechasaldo>"), "05 jun 2024");
    EXPECT_EQ(campo("<anovacaciones>"), "2024");
    EXPECT_EQ(campo("<fecha>"), "");  // every other field emptied
}

// Hired 31 October 2023, 3 working days taken from 8 April 2024, last day
// 30 April 2024.  April lacks the 31st, so the 6th month of service ends
// on the 30th: 6 x 1,25 = 7,50 earned, 4,50 left, what the termination
// pays.  Before the vacation (to 7 April, not counted): 5 months to
// 30 March and the 7 days from 31 March, (5 + 7/30) x 1,25 = 6,54.
TEST_F(CuentaVacacionesTest, CertificadoDeQuienIngresoUnTreintaYUno) {
    Empleado(juan, Dia(2023, 10, 31), ", FTermino=" + std::to_string(Dia(2024, 4, 30)));
    Vacaciones(juan, 202404, 8, 3, 3);
    const CertVacaciones c = CalculaCertVacaciones(Payroll(), PeriodoVacaciones{juan, 202404, 8, 3, 3, "2024"},
                                                   Dia(2024, 4, 30));
    EXPECT_DOUBLE_EQ(c.saldoAnterior, 6.54);
    EXPECT_DOUBLE_EQ(c.saldoFecha, 4.50);
    RegLiquidacion liq;
    liq.idEmpl = juan;
    liq.FIngreso = Dia(2023, 10, 31);
    liq.FTermino = Dia(2024, 4, 30);
    liq.BaseVacaAnual = 15;
    VacaProp prop;
    ASSERT_FALSE(CalcVacaProp(Payroll(), liq, prop));
    EXPECT_NEAR(prop.Saldo, 4.50, 1e-4);
}

// The certificate tells its balance at the date it was counted to.  Hired
// 31 Oct 2023, 3 working days taken 22-24 Apr 2024.  Counted to the day
// after (25 Apr): 5 months to 30 Mar and the 25 days from 31 Mar to 24 Apr,
// (5 + 25/30) x 1,25 = 7,29, less 3: 4,29, left when the vacation ends on
// 24 Apr.  Counted to the working month's last day (30 Apr): 5 months and
// the 30 days to 29 Apr, 6 x 1,25 = 7,50, less 3: 4,50 at 30 Apr.
TEST_F(CuentaVacacionesTest, FechaDelSaldoSegunLaRespuesta) {
    Empleado(juan, Dia(2023, 10, 31));
    Vacaciones(juan, 202404, 22, 3, 3);
    const PeriodoVacaciones p{juan, 202404, 22, 3, 3, "2024"};
    ASSERT_EQ(DiaSiguientePeriodo(Payroll(), p), Dia(2024, 4, 25));
    const struct {
        const char* respuesta;
        int32_t fechaSaldo;
        const char* saldo;
        const char* fecha;
    } casos[] = {{"Sí", Dia(2024, 4, 25), "4,29", "24 abr 2024"}, {"No", Dia(2024, 4, 30), "4,50", "30 abr 2024"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        const CertVacaciones c = CalculaCertVacaciones(Payroll(), p, k.fechaSaldo);
        TablaCamposDoc t;
        InitCamposDoc(t);
        SetCamposVacaciones(c, p.anoVac, t);
        EXPECT_EQ(Campo(t, "<periodovacaciones>"), "22 abr 2024 al 24 abr 2024");
        EXPECT_EQ(Campo(t, "<saldodiasvacaciones>"), k.saldo);
        EXPECT_EQ(Campo(t, "<fechasaldo>"), k.fecha);
    }
}

// The days taken are counted over the span the days are earned in, from
// the start of accrual to the last day (Labour Code, arts. 67 and 73, 15
// days a year, 1,25 a month, each day of a month begun 1,25/30).  Asked at
// 31 May 2024, after every last day:
//  - hired 1 Mar 2023, last day 15 Mar 2024, 3 days entered for 20-22 Mar
//    2024: 12 months and 15 days earn 15,625 -> 15,63; the vacation after
//    the last day is none of this service's: 15,63 on the account, the
//    certificate and the termination.  Before that vacation (to 19 Mar) the
//    same 15,63.
//  - hired 1 Mar 2022, vacation counted from 1 Mar 2023, last day 29 Feb
//    2024, 10 days in Jan 2023 and 5 in Oct 2023: the account earns 15 from
//    1 Mar 2023 and the 10 of January went against the earlier year: 10
//    left.  Before the October vacation (to 15 Oct 2023): 7 months and 14
//    days, (7 + 14/30) x 1,25 = 9,33, nothing taken since 1 Mar 2023.  The
//    termination counts from the hire (a later recognition is not its
//    start): 2 years, 30 earned, 15 taken, 15 owed.
//  - hired 1 Mar 2023, vacation recognised from 1 Mar 2022, last day 29 Feb
//    2024, 5 days in Oct 2022 and 2 in Nov 2023: 30 earned from 1 Mar 2022,
//    7 taken since, 23 left, on the account as on the termination.  Before
//    the November vacation (to 5 Nov 2023): 20 months and 4 days,
//    (20 + 4/30) x 1,25 = 25,17, less the 5 of October 2022: 20,17.
//  - hired 1 Mar 2022, vacation counted from 15 Mar 2023, last day 14 Mar
//    2024, 3 days from 6 Mar 2023: that vacation began before the account's
//    start, in its month: the account earns 15 and owes 15.  The termination
//    counts from the hire: 24 months and 14 days, (24 + 14/30) x 1,25 =
//    30,58, less the 3: 27,58.
TEST_F(CuentaVacacionesTest, DiasTomadosEnElTramoDeLosDevengados) {
    struct Vac {
        int32_t anoMes, dia;
        double dias, habiles;
    };
    const struct Caso {
        const char* que;
        int32_t ingreso, recVacac, termino;
        std::vector<Vac> vacaciones;
        double devengados, tomados, saldo;
        Vac certificado;  // the certificate's vacation
        int32_t fechaSaldo;
        double saldoAnterior;
        const char* saldoCertificado;  // "<saldodiasvacaciones>"
        float finiquito;               // what the termination owes
    } casos[] = {
        {"vacaciones después del último día", Dia(2023, 3, 1), 0, Dia(2024, 3, 15), {{202403, 20, 3, 3}}, 15.63, 0,
         15.63, {202403, 20, 3, 3}, Dia(2024, 3, 23), 15.63, "15,63", 15.63f},
        {"vacaciones antes del reconocimiento", Dia(2022, 3, 1), Dia(2023, 3, 1), Dia(2024, 2, 29),
         {{202301, 9, 14, 10}, {202310, 16, 5, 5}}, 15, 5, 10, {202310, 16, 5, 5}, Dia(2024, 2, 29), 9.33,
         "10,00", 15},
        {"vacaciones en el servicio reconocido", Dia(2023, 3, 1), Dia(2022, 3, 1), Dia(2024, 2, 29),
         {{202210, 17, 5, 5}, {202311, 6, 2, 2}}, 30, 7, 23, {202311, 6, 2, 2}, Dia(2024, 2, 29), 20.17,
         "23,00", 23},
        {"vacaciones del mes del reconocimiento, antes de su día", Dia(2022, 3, 1), Dia(2023, 3, 15),
         Dia(2024, 3, 14), {{202303, 6, 3, 3}}, 15, 0, 15, {202303, 6, 3, 3}, Dia(2024, 3, 31), 0,
         "15,00", 27.58f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        Exec("DELETE FROM DiasLibres");
        Empleado(juan, k.ingreso,
                 ", FRecVacac=" + std::to_string(k.recVacac) + ", FTermino=" + std::to_string(k.termino));
        for (const Vac& v : k.vacaciones) Vacaciones(juan, v.anoMes, v.dia, v.dias, v.habiles);

        const CuentaVac c = CuentaVacaciones(Payroll(), juan, Dia(2024, 5, 31));
        EXPECT_DOUBLE_EQ(c.devengados, k.devengados);
        EXPECT_DOUBLE_EQ(c.tomados, k.tomados);
        EXPECT_NEAR(c.saldo, k.saldo, 1e-9);

        const Vac& v = k.certificado;
        const PeriodoVacaciones p{juan, v.anoMes, v.dia, v.dias, v.habiles, std::to_string(v.anoMes / 100)};
        const CertVacaciones cert = CalculaCertVacaciones(Payroll(), p, k.fechaSaldo);
        EXPECT_NEAR(cert.saldoAnterior, k.saldoAnterior, 1e-9);
        EXPECT_NEAR(cert.saldoFecha, k.saldo, 1e-9);
        TablaCamposDoc t;
        InitCamposDoc(t);
        SetCamposVacaciones(cert, p.anoVac, t);
        EXPECT_EQ(Campo(t, "<saldodiasvacaciones>"), k.saldoCertificado);

        RegLiquidacion liq;
        liq.idEmpl = juan;
        liq.FIngreso = k.ingreso;
        liq.FRecVacac = k.recVacac;
        liq.FTermino = k.termino;
        liq.BaseVacaAnual = 15;
        VacaProp prop;
        ASSERT_FALSE(CalcVacaProp(Payroll(), liq, prop));
        EXPECT_NEAR(prop.Saldo, k.finiquito, 1e-4);
    }
    // The panel names where the days taken are counted from.
    Exec("UPDATE Empleados SET VacaUsadas=1 WHERE idEmpl=" + std::to_string(juan));
    const std::string info = TextosCuenta(CuentaVacaciones(Payroll(), juan, Dia(2024, 5, 31))).info;
    EXPECT_NE(info.find("0 días usados después de 15 Mar 2023"), std::string::npos) << info;
}

// A vacation row that runs past the last day worked counts only its
// working days up to that day (Labour Code, art. 73: the days the contract
// did not reach are owed), in the account cut there, its certificate and
// the termination.  Hired 1 Mar 2023, 1,25 working days a month, each day
// of a month begun 1,25/30; holidays on Good Friday 29 Mar and Tuesday 21
// May 2024.  The termination lays the whole days owed from the day after
// the last, over weekends and holidays, plus the fraction.
//  - last day Wednesday 13 Mar 2024: 12 months and 13 days earn
//    15 + 1,25 x 13/30 = 15,5417 -> 15,54.  Of 11-15 Mar (5 working days)
//    11, 12 and 13 Mar were taken: 3, and 12,54 owed: 12 days from
//    Thursday 14 Mar (14, 15, 18-22, 25-28 Mar, 1 Apr), 19 calendar days,
//    plus 0,54: 19,54.
//  - last day Wednesday 22 May 2024: 14 months and 22 days earn
//    1,25 x (14 + 22/30) = 18,4167 -> 18,42.  Of 20-24 May (4 working
//    days, the 21st a holiday) 20 and 22 May were taken: 2, and 16,42
//    owed: 16 days from Thursday 23 May (23, 24, 27-31 May, 3-7 and 10-13
//    Jun), 22 calendar days, plus 0,42: 22,42.
//  - a vacation of 11-13 Mar, inside the service: 3 taken, as stored.
//  - half a day on the last day, 13 Mar: 0,5 taken, as stored, 15,04 owed:
//    15 days from 14 Mar to 4 Apr, 22 calendar days, plus 0,04: 22,04.
//  - still employed (the contract ends 31 Mar), the account at 13 Mar runs
//    inside the vacation of 11-15 Mar and counts it whole: 5 taken on
//    15 + 1,25 x 12/30 = 15,50 earned to 12 Mar, 10,50.
TEST_F(CuentaVacacionesTest, UnaVacacionQuePasaDelUltimoDiaCuentaSusDiasHastaEl) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2024, 3, 1)) + " AND " +
         std::to_string(Dia(2024, 6, 30)));
    for (int32_t f : {Dia(2024, 3, 29), Dia(2024, 5, 21)})
        Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(f) + ")");
    const struct Caso {
        const char* que;
        int32_t termino, fecha;  // the account's date
        int32_t anoMes, dia;
        double dias, habiles;
        double devengados, tomados, saldo;
        const char* usadoDev;  // the panel's "Usado/ Devengado:"
        float diasCorridos;    // the termination's calendar days, < 0 none
    } casos[] = {
        {"pasa del último día", Dia(2024, 3, 13), Dia(2024, 5, 31), 202403, 11, 5, 5, 15.54, 3, 12.54, "3/ 15,54",
         19.54f},
        {"pasa del último día sobre un feriado", Dia(2024, 5, 22), Dia(2024, 5, 31), 202405, 20, 5, 4, 18.42, 2, 16.42,
         "2/ 18,42", 22.42f},
        {"dentro del servicio", Dia(2024, 3, 13), Dia(2024, 5, 31), 202403, 11, 3, 3, 15.54, 3, 12.54, "3/ 15,54",
         19.54f},
        {"medio día el último día", Dia(2024, 3, 13), Dia(2024, 5, 31), 202403, 13, 0.5, 0.5, 15.54, 0.5, 15.04,
         "0,5/ 15,54", 22.04f},
        {"cuenta vigente dentro de la vacación", Dia(2024, 3, 31), Dia(2024, 3, 13), 202403, 11, 5, 5, 15.5, 5, 10.5,
         "5/ 15,5", -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        Exec("DELETE FROM DiasLibres");
        Empleado(juan, Dia(2023, 3, 1), ", FTermino=" + std::to_string(k.termino));
        Vacaciones(juan, k.anoMes, k.dia, k.dias, k.habiles);

        const CuentaVac c = CuentaVacaciones(Payroll(), juan, k.fecha);
        EXPECT_DOUBLE_EQ(c.devengados, k.devengados);
        EXPECT_DOUBLE_EQ(c.tomados, k.tomados);
        EXPECT_NEAR(c.saldo, k.saldo, 1e-9);
        EXPECT_EQ(TextosCuenta(c).usadoDev, k.usadoDev);

        // The certificate of that vacation, its balance counted to the
        // account's date.
        const PeriodoVacaciones p{juan, k.anoMes, k.dia, k.dias, k.habiles, "2024"};
        const CertVacaciones cert = CalculaCertVacaciones(Payroll(), p, k.fecha);
        EXPECT_NEAR(cert.saldoFecha, k.saldo, 1e-9);
        TablaCamposDoc t;
        InitCamposDoc(t);
        SetCamposVacaciones(cert, p.anoVac, t);
        EXPECT_EQ(Campo(t, "<saldodiasvacaciones>"), Format(k.saldo, "#,##0.00"));

        if (k.diasCorridos < 0) continue;
        RegLiquidacion liq;
        liq.idEmpl = juan;
        liq.FIngreso = Dia(2023, 3, 1);
        liq.FTermino = k.termino;
        liq.BaseVacaAnual = 15;
        VacaProp prop;
        ASSERT_FALSE(CalcVacaProp(Payroll(), liq, prop));
        EXPECT_NEAR(prop.DiasTomados, k.tomados, 1e-4);
        EXPECT_NEAR(prop.Saldo, k.saldo, 1e-4);
        EXPECT_NEAR(prop.DiasCorridos, k.diasCorridos, 1e-4);
    }
}

// Half days on the certificate: the working days as stored, the days off
// that fall inside the period, and a half day's period that one day.
// Hired 9 Feb 2023, 1,25 working days a month, each day of a month begun
// 1,25/30; the balance after counted to the day after the period.
//  - 2,5 working days over Monday to Wednesday 10-12 Jul 2023, no holiday:
//    before it (to 9 Jul) 5 months, 6,25, less 2,5: 3,75.  To 13 Jul, 5
//    months and 4 days: 6,25 + 1,25 x 4/30 = 6,4167 -> 6,42, less 2,5:
//    3,92, told at 12 Jul.
//  - half a day on Monday 5 Jun 2023: before it (to 4 Jun) 3 months and
//    26 days, 1,25 x (3 + 26/30) = 4,8333 -> 4,83, less 0,5: 4,33.  To 6
//    Jun, 3 months and 28 days, 4,9167 -> 4,92, less 0,5: 4,42, told at 5
//    Jun.
//  - 29-30 Apr 2024 and its continuation 1-3 May, the 1st a holiday: 5
//    calendar days, 4 working days and 1 day off; hired 13 Sep 2023, before
//    it (to 28 Apr) 7 months and 15 days, 9,375 -> 9,38, less 4: 5,38.  To
//    4 May, 7 months and 21 days, 1,25 x 7,7 = 9,625 -> 9,63, less 4: 5,63.
TEST_F(CuentaVacacionesTest, CertificadoConMediosDias) {
    Exec("DELETE FROM Festivos WHERE Fecha BETWEEN " + std::to_string(Dia(2023, 6, 1)) + " AND " +
         std::to_string(Dia(2024, 5, 31)));
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 5, 1)) + ")");
    struct Fila {
        int32_t anoMes, dia;
        double dias, habiles;
    };
    const struct Caso {
        int32_t ingreso;
        std::vector<Fila> filas;  // the first is the certificate's
        int32_t fechaSaldo;
        const char *periodo, *dias, *habiles, *feriados, *saldoAnt, *saldoSimple, *saldo, *fecha;
    } casos[] = {
        {Dia(2023, 2, 9), {{202307, 10, 3, 2.5}}, Dia(2023, 7, 13), "10 jul 2023 al 12 jul 2023", "3", "2,5", "0",
         "6,25", "3,75", "3,92", "12 jul 2023"},
        {Dia(2023, 2, 9), {{202306, 5, 0.5, 0.5}}, Dia(2023, 6, 6), "05 jun 2023 al 05 jun 2023", "0,5", "0,5", "0",
         "4,83", "4,33", "4,42", "05 jun 2023"},
        {Dia(2023, 9, 13), {{202404, 29, 2, 2}, {202405, 1, 3, 2}}, Dia(2024, 5, 4), "29 abr 2024 al 03 may 2024",
         "5", "4", "1", "9,38", "5,38", "5,63", "03 may 2024"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.periodo);
        Exec("DELETE FROM DiasLibres");
        Empleado(juan, k.ingreso);
        for (const Fila& f : k.filas) Vacaciones(juan, f.anoMes, f.dia, f.dias, f.habiles);
        const Fila& f = k.filas.front();
        const PeriodoVacaciones p{juan, f.anoMes, f.dia, f.dias, f.habiles, "2023"};
        // "Sí" counts the balance to the day after the period.
        EXPECT_EQ(DiaSiguientePeriodo(Payroll(), p), k.fechaSaldo);
        TablaCamposDoc t;
        InitCamposDoc(t);
        SetCamposVacaciones(CalculaCertVacaciones(Payroll(), p, k.fechaSaldo), p.anoVac, t);
        EXPECT_EQ(Campo(t, "<periodovacaciones>"), k.periodo);
        EXPECT_EQ(Campo(t, "<ndiasvacaciones>"), k.dias);
        EXPECT_EQ(Campo(t, "<ndiashabiles>"), k.habiles);
        EXPECT_EQ(Campo(t, "<ndiasferiados>"), k.feriados);
        EXPECT_EQ(Campo(t, "<saldoantvacaciones>"), k.saldoAnt);
        EXPECT_EQ(Campo(t, "<saldosimple>"), k.saldoSimple);
        EXPECT_EQ(Campo(t, "<saldodiasvacaciones>"), k.saldo);
        EXPECT_EQ(Campo(t, "<fechasaldo>"), k.fecha);
    }
}

// The list is a union of the periods and the medical leaves; the vacation
// working days add up from the days used before the system.
TEST_F(CuentaVacacionesTest, ReporteUneDiasYLicencias) {
    Vacaciones(juan, 202403, 4, 5, 5);
    Vacaciones(juan, 202404, 10, 2, 2, 5);
    Vacaciones(juan, 202305, 2, 3, 3);
    Exec("UPDATE DiasLibres SET Ano=2023 WHERE AnoMes=202305");
    Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias, IdMovPersonal) VALUES (" + Emp() +
         ", " + std::to_string(juan) + ", 202403, 20, 3, 0)");
    GridModel g;
    IniGridNoTrab(g);
    FiltroNoTrab f;
    f.idEmpl = juan;
    f.ano = 2024;
    EXPECT_DOUBLE_EQ(LlenaNoTrab(Payroll(), f, 2, g), 7);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, kNtDesde), "4 Mar 2024");
    EXPECT_EQ(g.TextMatrix(1, kNtHasta), "8 Mar 2024");
    EXPECT_EQ(g.TextMatrix(1, kNtTipo), "Vacaciones");
    EXPECT_EQ(g.TextMatrix(1, kNtAno), "2024");
    EXPECT_EQ(g.TextMatrix(2, kNtTipo), "Licencia médica");
    EXPECT_EQ(g.TextMatrix(2, kNtHabiles), "0");
    EXPECT_EQ(g.TextMatrix(3, kNtTipo), "Permiso con sueldo");

    f.tipo = kNoTrabLicencias;
    LlenaNoTrab(Payroll(), f, 0, g);
    EXPECT_EQ(g.Rows(), 2);
    // Vacations charged to 2023, all calendar years: the vacation and the leave.
    f.tipo = kNoTrabTodos;
    f.ano = -1;
    f.anoVac = 2023;
    EXPECT_DOUBLE_EQ(LlenaNoTrab(Payroll(), f, 0, g), 3);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, kNtDesde), "2 May 2023");
    EXPECT_EQ(g.TextMatrix(2, kNtTipo), "Licencia médica");
}

}  // namespace
}  // namespace qsr::test
