// The calculation's loaders of bonuses, savings, account 2 and Caja credits:
// valuing each kind, the bases they feed, the write-back of the month's
// pesos, refusals, and rows of a kind no rule knows.
#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "payroll/CargaAhorros.h"
#include "payroll/CargaBonos.h"
#include "payroll/LecturasMes.h"
#include "payroll/PayrollContext.h"

using namespace qsr;
using namespace qsr::test;

namespace {

class CalcCargas : public MesMarzo2024 {
protected:
    void SetUp() override {
        MesMarzo2024::SetUp();
        id = NuevoEmpleado({});
        s = std::to_string(id);
        liq.idEmpl = id;
        liq.AnoMes = kMes;
        liq.Nombre = "Sr. Perez Soto Juan";
        liq.ValorUF = 37093.52;
        liq.ValorUFAnt = 37093.52;
        liq.SueldoBase = 500000;
        liq.TSueldo = 1;
        liq.DiasPactados = 30;
        liq.DiasTrab = 30;
        liq.DiasPago = 30;
    }
    // A bonus line: kind, amount, class, weekly-rest, gratification and
    // overtime flags, proration, book code and adjustment mark.
    void Bono(int tipo, const std::string& monto, int clase = 1, int sc = 0, int gr = 0, int hx = 0, int prop = 0,
              const std::string& lre = "0", const std::string& inverso = "NULL") {
        Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
             "HExtra, Proporc, CodLRE, bInverso) VALUES (1, 202403, " + s + ", 'b', " + monto + ", " +
             std::to_string(clase) + ", " + std::to_string(tipo) + ", " + std::to_string(-sc) + ", " +
             std::to_string(-gr) + ", " + std::to_string(-hx) + ", " + std::to_string(prop) + ", " + lre + ", " +
             inverso + ")");
    }
    int32_t id = 0;
    std::string s;
    RegLiquidacion liq;
};

TEST_F(CalcCargas, BonusKindsAreValuedAndWrittenBack) {
    Bono(4, "1");          // all of the base salary
    Bono(2, "1000.5");     // halves go to the even peso
    Bono(2, "1001.5");
    Bono(1, "700");        // a "percentage" line is pesos
    Bono(0, "300");
    Bono(3, "2");          // 2 UF at the cap's UF: 74.187,04
    ASSERT_TRUE(LeeBonosLiq(ctx, liq, true, false));
    EXPECT_EQ(liq.Bono, 500000 + 1000 + 1002 + 700 + 300 + 74187);
    EXPECT_EQ(Num("SELECT Sum(Valor) as N FROM Bonos"), liq.Bono);
    EXPECT_EQ(Num("SELECT Valor as N FROM Bonos WHERE TipoValor=3"), 74187);
}

TEST_F(CalcCargas, BonusRefusals) {
    struct Caso {
        int tipo;
        const char* monto;
        bool acepta;
        const char* mensaje;
    };
    const Caso casos[] = {
        {4, "1.0001", false, ": el porcentaje del bono no puede ser más de 100%."},
        {4, "-0.01", false, ": el porcentaje del bono no puede ser más de 100%."},
        {2, "1073741824", true, ""},
        {2, "1073741825", false, "Bono con valor demasiado grande ($1.073.741.825), corrija y vuelva a calcular."},
    };
    for (const Caso& c : casos) {
        Exec("DELETE FROM Bonos");
        Sink().Clear();
        RegLiquidacion r = liq;
        Bono(c.tipo, c.monto);
        EXPECT_EQ(LeeBonosLiq(ctx, r, true, false), c.acepta) << c.monto;
        if (!c.acepta) {
            EXPECT_TRUE(Mostrado(c.mensaje)) << c.monto << ": " << Sink().Last();
        }
    }
}

TEST_F(CalcCargas, BonusClassesBasesAndBookCodes) {
    liq.Bono = 15000;  // the salary row's bonus, already loaded
    Bono(2, "1000", 2);
    Bono(2, "2000", 3);
    Bono(2, "4000", 4);
    Bono(2, "10000", 1, 1, 1, 1);                // counts for every base
    Bono(2, "20000", 1, 1, 0, 0, 0, "2104");     // itself weekly-rest pay
    Bono(2, "40000", 1, 0, 1, 0, 0, "2203");     // zone gratification
    Bono(2, "80000", 1, 0, 0, 1, 0, "2102");     // overtime surcharge
    Bono(2, "99999", 1, 0, 0, 0, 0, "0", "1");   // the stored adjustment bonus
    Exec("INSERT INTO TiposBono (idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, Proporc) VALUES "
         "(1, 'T1', 'Turno', 4, -1, 0, 0, 0)");
    Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) SELECT 1, " + s +
         ", 202403, idTBono, 2, 5000 FROM TiposBono");
    ASSERT_TRUE(LeeBonosLiq(ctx, liq, true, true));
    EXPECT_EQ(liq.Bono, 15000 + 10000 + 20000 + 40000 + 80000);
    EXPECT_EQ(liq.BonoNoImp, 1000);
    EXPECT_EQ(liq.BonoTribNoImp, 2000);
    EXPECT_EQ(liq.BonoImpNoTrib, 4000 + 5000);
    EXPECT_EQ(liq.BonosSemCorr, 10000 + 5000);
    EXPECT_EQ(liq.BonosGratif, 15000 + 10000);
    EXPECT_EQ(liq.BonosHExtra, 10000);
    EXPECT_EQ(Num("SELECT Valor as N FROM BonosAdm"), 5000);

    // Outside the adjustment search the stored adjustment bonus is an
    // ordinary line.
    RegLiquidacion r = liq;
    r.Bono = 0;
    r.BonoNoImp = r.BonoTribNoImp = r.BonoImpNoTrib = r.BonosSemCorr = r.BonosHExtra = 0;
    ASSERT_TRUE(LeeBonosLiq(ctx, r, false, false));
    EXPECT_EQ(r.Bono, 10000 + 20000 + 40000 + 80000 + 99999);
}

TEST_F(CalcCargas, BonusProrationDailyPayAndLaw20281) {
    Bono(2, "30000", 1, 0, 0, 0, 1);  // prorated by the days paid
    liq.DiasPago = 20;
    ASSERT_TRUE(LeeBonosLiq(ctx, liq, false, false));
    EXPECT_EQ(liq.Bono, 20000);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE Valor IS NOT NULL"), 0);  // nothing written

    // Daily pay: a weekly-rest line is a daily amount; proration mode 2 is not.
    Exec("DELETE FROM Bonos");
    Bono(2, "1000", 1, 1);
    Bono(2, "5000", 1, 0, 0, 0, 2);
    RegLiquidacion d = liq;
    d.TSueldo = 2;
    d.DiasTrab = 22;
    d.Bono = 0;
    d.BonosSemCorr = 0;
    d.AjusteLey20281 = 30000;
    ASSERT_TRUE(LeeBonosLiq(ctx, d, false, false));
    EXPECT_EQ(d.Bono, 22000 + 5000);
    // The Law 20.281 top-up absorbs the taxable bonuses up to its amount.
    EXPECT_EQ(d.BonoRebLey20281, 27000);
}

// The run reads the year's deposits for a block of employees at once: each
// gets only its own months of this year before the month, and one without
// deposits none.
TEST_F(CalcCargas, YearToDateDepositsOfTheRunsBlock) {
    const int32_t otro = NuevoEmpleado({});
    const std::string o = std::to_string(otro);
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202312, 35000, 63000, 460000), "
         "(202401, 36000, 64000, 460000), (202402, 36500, 64500, 460000)");
    Exec("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idRegimen, TipoDepConv, "
         "ValorDepConv, ValorDepConvPs) VALUES "
         "(1, 202312, " + s + ", 1, 0, 0, 2, 2, 0, 350000), (1, 202401, " + s + ", 1, 0, 0, 2, 2, 0, 360000), "
         "(1, 202402, " + s + ", 1, 0, 0, 2, 2, 0, 730000), (2, 202402, " + o + ", 1, 0, 0, 2, 2, 0, 730000)");
    LecturasMes lecturas(1, kMes, {otro, id});
    ctx.lecturas = &lecturas;
    struct Caso {
        int32_t idEmpl;
        double dconv;
    } casos[] = {{otro, 0}, {id, 30}};
    for (size_t i = 0; i < 2; ++i) {
        lecturas.Empleado(i);
        RegLiquidacion l = liq;
        l.idEmpl = casos[i].idEmpl;
        ASSERT_TRUE(LoadAPV(ctx, l, true));
        EXPECT_EQ(l.DConv, casos[i].dconv) << casos[i].idEmpl;
    }
    ctx.lecturas = nullptr;
}

TEST_F(CalcCargas, SavingsKindsDepositsAndYearToDate) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202401, 36000, 64000, 460000), "
         "(202402, 36500, 64500, 460000)");
    Exec("INSERT INTO APVEmp (idEmpresa, AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idRegimen, TipoDepConv, "
         "ValorDepConv, ValorDepConvPs) VALUES "
         "(1, 202401, " + s + ", 1, 0, 0, 2, 2, 0, 360000), (1, 202402, " + s + ", 1, 0, 0, 2, 2, 0, 730000), "
         "(1, 202403, " + s + ", 1, 2, 1000.5, 1, 0, 0, 0), (1, 202403, " + s + ", 1, 1, 0.1, 2, 2, 50000, 0)");
    Exec("INSERT INTO APVCEmp (IdEmpresa, AnoMes, IdEmpl, IdAPV, TipoAPV, ValorEmpleado, ValorEmpresa, "
         "ValorPsEmpleado, ValorPsEmpresa, idRegimen) VALUES "
         "(1, 202403, " + s + ", 1, 1, 0.5, 0.5, 777, 777, 2), (1, 202403, " + s + ", 2, 2, 1000.5, 2000, 0, 0, 2)");
    liq.TotTribut = 800000;
    liq.AFP = 84640;
    ASSERT_TRUE(LoadAPV(ctx, liq, true));
    // Individual: 1000,5 pesos -> 1.000 (halves to even), regime A; 10 % of
    // the base 800.000 = 80.000, regime B, with a deposit of 50.000.
    EXPECT_EQ(liq.nAPV, 2);
    EXPECT_EQ(liq.APV, 81000);
    EXPECT_EQ(liq.APVRegB, 80000);
    EXPECT_EQ(liq.DepConv, 50000);
    EXPECT_EQ(liq.TotNoTribut, 50000);
    // Earlier deposits: 360.000 / 36.000 + 730.000 / 36.500 = 10 + 20 UF.
    EXPECT_EQ(liq.DConv, 30);
    // Collective: the fraction row has no rule and is left out (its pesos
    // written back as 0); the next row still counts: 1000,5 -> 1.001.
    EXPECT_EQ(liq.nAPVC, 2);
    EXPECT_EQ(liq.APVCEmpl, 1001);
    EXPECT_EQ(liq.APVCEmpr, 2000);
    EXPECT_EQ(liq.APVCRegB, 1001);
    EXPECT_EQ(Num("SELECT ValorPsEmpleado as N FROM APVCEmp WHERE TipoAPV=1"), 0);
    EXPECT_EQ(Num("SELECT ValorPsEmpleado as N FROM APVCEmp WHERE TipoAPV=2"), 1001);
    EXPECT_EQ(Num("SELECT Sum(ValorAPVPs) as N FROM APVEmp WHERE AnoMes=202403"), 81000);

    // Stored: the pesos as the rows hold them, nothing written.
    RegLiquidacion g;
    g.idEmpl = id;
    g.AnoMes = kMes;
    Exec("UPDATE APVEmp SET ValorAPVPs=5 WHERE AnoMes=202403 And TipoAPV=2");
    ASSERT_TRUE(LoadAPV(ctx, g, false));
    EXPECT_EQ(g.APV, 5 + 80000);
    EXPECT_EQ(g.TotNoTribut, 0);
    EXPECT_EQ(Num("SELECT ValorAPVPs as N FROM APVEmp WHERE AnoMes=202403 And TipoAPV=2"), 5);
}

TEST_F(CalcCargas, EmployerSalaryWithoutAfpRefusesSavings) {
    Exec("INSERT INTO APVCEmp (IdEmpresa, AnoMes, IdEmpl, IdAPV, TipoAPV, ValorEmpleado, ValorEmpresa, idRegimen) "
         "VALUES (1, 202403, " + s + ", 1, 2, 1000, 0, 2)");
    liq.Patronal = true;
    liq.idAFP = -2;
    EXPECT_FALSE(LoadAPV(ctx, liq, true));
    EXPECT_EQ(liq.nAPVC, 0);
    EXPECT_EQ(Sink().Last(), "No se puede aplicar el APVC porque tiene sueldo patronal y no cotiza AFP.");
}

TEST_F(CalcCargas, AccountTwoRowOfUnknownKindDoesNotStopTheRest) {
    Exec("INSERT INTO Cuenta2Emp (IdEmpresa, AnoMes, IdEmpl, IdAFP, TipoCuenta2, ValorCuenta2, ValorCuenta2Ps) VALUES "
         "(1, 202403, " + s + ", 1, 4, 9, 123), (1, 202403, " + s + ", 2, 3, 0.5, 0), (1, 202403, " + s +
         ", 3, 2, 10000, 0)");
    ASSERT_TRUE(LoadCta2(ctx, liq, true));
    EXPECT_EQ(liq.nCuenta2, 3);
    // 0,5 UF = 18.546,76 -> 18.547, and 10.000 pesos.
    EXPECT_EQ(liq.AFPCuenta2, 18547 + 10000);
    EXPECT_EQ(Num("SELECT ValorCuenta2Ps as N FROM Cuenta2Emp WHERE TipoCuenta2=4"), 0);
}

TEST_F(CalcCargas, CajaCreditsGrowTheListAndSkipUnknownKinds) {
    // Twelve running credits of 1.000, one of an unknown kind among them,
    // one finished and one open-ended.
    for (int i = 1; i <= 12; ++i)
        Exec("INSERT INTO CredCaja (IdEmpresa, AnoMes, IdEmpl, IdCaja, TipoValor, ValorCuota, NCuotas, CuotaActual) "
             "VALUES (1, 202403, " + s + ", 1, " + (i == 3 ? "1" : "2") + ", 1000, 12, 1)");
    Exec("INSERT INTO CredCaja (IdEmpresa, AnoMes, IdEmpl, IdCaja, TipoValor, ValorCuota, NCuotas, CuotaActual) VALUES "
         "(1, 202403, " + s + ", 1, 2, 500, 12, 13), (1, 202403, " + s + ", 1, 3, 0.1, 0, 40)");
    ASSERT_TRUE(LoadCredCaja(ctx, liq, true));
    EXPECT_EQ(liq.nCredCaja, 13);
    EXPECT_GE(liq.ListaCredCaja.size(), 13u);
    // 11 x 1.000 + 0,1 UF (3.709,35 -> 3.709); the unknown kind is left out.
    EXPECT_EQ(liq.CredCCAFValor, 11000 + 3709);
    EXPECT_EQ(liq.ListaCredCaja[0].Caja, "CredCaja Los Andes");
    EXPECT_EQ(Num("SELECT Sum(ValorCuotaPs) as N FROM CredCaja"), 11000 + 3709);
}

}  // namespace
