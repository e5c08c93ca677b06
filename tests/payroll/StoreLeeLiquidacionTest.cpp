// The stored-payslip loader: a past month reloaded gives the record its
// calculation gave, field by field for what the reload restores, and the
// reload writes nothing; the retrieval of the payslip windows chooses
// between reloading and computing; older month results are completed for
// the record only.
#include <gtest/gtest.h>

#include <string>

#include "StoreEmpresaPrueba.h"
#include "payroll/CalcMes.h"
#include "payroll/DelLiq.h"
#include "payroll/LeeLiquidacion.h"
#include "payroll/RegLiquidacion.h"
#include "support/db/WriteFaults.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

class LeeLiquidacionTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ctx.empresa.AnoMes = 202404;
        Mes(202404);
        Empleado(1);
        Sueldo(1, 202404, 1200000);
        // A month with something of everything the payslip shows: an Isapre
        // plan in UF, overtime, taxable and non-taxable bonuses, an advance
        // and a loan instalment.
        const int32_t idIsapre = static_cast<int32_t>(Num("SELECT idIsapre as N FROM Isapres WHERE CodPrevired='01'"));
        Exec("UPDATE IsapreEmp SET idIsapre=" + std::to_string(idIsapre) + ", ValorUF=3.5");
        Exec("UPDATE Sueldos SET HorasExt=10");
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
             "(1, 1, 202404, 'Producción', 50000, 1, 2)");
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES "
             "(1, 1, 202404, 'Viático', 20000, 2, 2)");
        Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', "
             "100000)");
        Exec("INSERT INTO Prestamos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, NCuotas, CuotaActual, TipoValor) "
             "VALUES (1, 1, 202404, 'Préstamo', 30000, 6, 2, 2)");
    }
    static RegLiquidacion Liq() {
        RegLiquidacion liq;
        liq.idEmpl = 1;
        liq.AnoMes = 202404;
        return liq;
    }
    int64_t Cambios() { return test::WriteCount(DbSession.Db); }
};

#define CAMPO(f) {#f, &RegLiquidacion::f}

}  // namespace

TEST_F(LeeLiquidacionTest, ReloadGivesTheComputedRecordAndWritesNothing) {
    RegLiquidacion calc = Liq();
    ASSERT_TRUE(CalcYGrabaLiq(ctx, calc, "Emitir"));
    ASSERT_GT(calc.AdicIsapre, 0);
    ASSERT_GT(calc.HorasExt, 0);

    // The month is now a past one.
    ctx.empresa.AnoMes = 202405;
    Sink().Clear();
    const double cambios = Cambios();
    RegLiquidacion leido = Liq();
    bool desdeResumen = false;
    ASSERT_TRUE(GetLiquidacion(ctx, leido, "Liquidación", desdeResumen));
    EXPECT_TRUE(desdeResumen);
    EXPECT_EQ(Cambios(), cambios);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_TRUE(leido.LiqLeida);

    const std::pair<const char*, int32_t RegLiquidacion::*> enteros[] = {
        CAMPO(Fecha),         CAMPO(Gratif),        CAMPO(TotTribut),     CAMPO(TotNoTribut),
        CAMPO(ImponPrev),     CAMPO(AFP),           CAMPO(CotAdicAfp),    CAMPO(Isapre),
        CAMPO(AdicIsapre),    CAMPO(BImponImpUnic), CAMPO(Impto),         CAMPO(Liquido),
        CAMPO(TotalHaberes),  CAMPO(TotDescuentos), CAMPO(SubLiquido),    CAMPO(AsigFamiliar),
        CAMPO(CargasRetro),   CAMPO(HorasExt),      CAMPO(HorasExt100),   CAMPO(OtrasHrsExt),
        CAMPO(Anticipo),      CAMPO(Prestamo),      CAMPO(OtrosDesc),     CAMPO(APV),
        CAMPO(SegCes),        CAMPO(SegCesEmpl),    CAMPO(SegAcc),        CAMPO(SegAccEmpl),
        CAMPO(Comision),      CAMPO(Bono),          CAMPO(BonoNoImp),     CAMPO(BonoTribNoImp),
        CAMPO(BonoImpNoTrib), CAMPO(ValNoTrab),     CAMPO(DescAtraso),    CAMPO(idCCosto),
        CAMPO(ImponSegCes),   CAMPO(ImponSegCesEmpl), CAMPO(ImponSIS),    CAMPO(CotSISEmpl),
        CAMPO(CotSISEmpr),    CAMPO(AFPCuenta2),    CAMPO(Moviliz),       CAMPO(Colac),
        CAMPO(CCAF),          CAMPO(ValSemCorr),    CAMPO(CotTPesado),    CAMPO(BonoDomingo),
        CAMPO(BonoDomingoEx), CAMPO(MontoCovid),    CAMPO(IndemTE),       CAMPO(Retenc3P),
        CAMPO(CotAFP10),      CAMPO(ComisAFPPs),    CAMPO(Salud7),        CAMPO(TotPrevision),
        CAMPO(TotOtrosDesc),  CAMPO(idIsapre),      CAMPO(idAFP),         CAMPO(TopeImpPs),
        CAMPO(TopeAFPPs),     CAMPO(TopeAFCPs),     CAMPO(TSueldo),       CAMPO(OptSegCes),
        CAMPO(TipoPlazo),     CAMPO(Edad),          CAMPO(RUT),           CAMPO(ImponSegCesGrabar),
    };
    for (const auto& [nombre, campo] : enteros) EXPECT_EQ(leido.*campo, calc.*campo) << nombre;

    const std::pair<const char*, float RegLiquidacion::*> dias[] = {
        CAMPO(DiasTrab), CAMPO(DiasNoTrab), CAMPO(DiasLic), CAMPO(DiasTrabReal), CAMPO(DiasTrabLib)};
    for (const auto& [nombre, campo] : dias) EXPECT_EQ(leido.*campo, calc.*campo) << nombre;

    const std::pair<const char*, double RegLiquidacion::*> reales[] = {
        CAMPO(SueldoBase), CAMPO(RebZona),        CAMPO(ComisAFP),     CAMPO(ComSIS),  CAMPO(ValorUF),
        CAMPO(ValorUTM),   CAMPO(FactorDiasTrab), CAMPO(FactorSinLic), CAMPO(TopeAFPUF),
        CAMPO(nHorasExt),  CAMPO(IsapreUF),       CAMPO(TasaSegCesTrab), CAMPO(TasaSegCesEmpr)};
    for (const auto& [nombre, campo] : reales) EXPECT_EQ(leido.*campo, calc.*campo) << nombre;

    const std::pair<const char*, std::string RegLiquidacion::*> textos[] = {
        CAMPO(Nombre), CAMPO(AFPNombre), CAMPO(IsapreNombre), CAMPO(CCosto), CAMPO(Titulo), CAMPO(AfVolCodAFP)};
    for (const auto& [nombre, campo] : textos) EXPECT_EQ(leido.*campo, calc.*campo) << nombre;
    EXPECT_EQ(leido.Vigente, calc.Vigente);
    EXPECT_EQ(leido.TieneSIS, calc.TieneSIS);
}

TEST_F(LeeLiquidacionTest, RetrievalChoosesBetweenReloadAndCalculation) {
    RegLiquidacion calc = Liq();
    ASSERT_TRUE(CalcYGrabaLiq(ctx, calc, "Emitir"));
    Exec("UPDATE Resumen SET Liquido=1");  // tells a reload from a calculation

    // The working month is always computed, and nothing is stored.
    RegLiquidacion liq = Liq();
    bool desdeResumen = true;
    Sink().Clear();
    ASSERT_TRUE(GetLiquidacion(ctx, liq, "Liquidación", desdeResumen));
    EXPECT_FALSE(desdeResumen);
    EXPECT_EQ(liq.Liquido, calc.Liquido);
    EXPECT_EQ(Num("SELECT Liquido as N FROM Resumen"), 1);

    // A past month with a result is reloaded.
    ctx.empresa.AnoMes = 202405;
    liq = Liq();
    ASSERT_TRUE(GetLiquidacion(ctx, liq, "Liquidación", desdeResumen));
    EXPECT_TRUE(desdeResumen);
    EXPECT_EQ(liq.Liquido, 1);

    // A past month without one is computed and left without a result.
    Exec("DELETE FROM Resumen");
    liq = Liq();
    ASSERT_TRUE(GetLiquidacion(ctx, liq, "Liquidación", desdeResumen));
    EXPECT_FALSE(desdeResumen);
    EXPECT_EQ(liq.Liquido, calc.Liquido);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
}

TEST_F(LeeLiquidacionTest, OlderResultsAreCompletedForTheRecordOnly) {
    RegLiquidacion calc = Liq();
    ASSERT_TRUE(CalcYGrabaLiq(ctx, calc, "Emitir"));
    ctx.empresa.AnoMes = 202405;

    // A result stored by a version that counted the family allowance in the
    // totals, without the worker's unemployment base, the SIS base and the
    // total of deductions.
    Exec("UPDATE Resumen SET FVersion=44118, AsigFamiliar=20000, CargasRetro=5000, TotNoTribut=150000, "
         "TotalHaberes=900000, ImponSegCesEmpl=0, ImponSIS=0, TotDescuentos=0");
    const double cambios = Cambios();
    RegLiquidacion liq = Liq();
    ASSERT_TRUE(LeeLiquidacion(ctx, liq, true));
    EXPECT_EQ(Cambios(), cambios);
    EXPECT_TRUE(liq.LiqAntigua);
    EXPECT_EQ(liq.TotNoTribut, 125000);
    EXPECT_EQ(liq.TotalHaberes, 875000);
    // Taxable pay less the class-3 bonuses, within the cap.
    EXPECT_EQ(liq.ImponSegCesEmpl, calc.TotTribut);
    EXPECT_EQ(liq.ImponSIS, std::min(calc.ImponSegCes, calc.TopeImpPs));
    EXPECT_EQ(liq.TotDescuentos, calc.TotDescuentos);
    EXPECT_EQ(Num("SELECT ImponSegCesEmpl as N FROM Resumen"), 0);

    // The same row from a later version is taken as stored.
    Exec("UPDATE Resumen SET FVersion=44119");
    liq = Liq();
    ASSERT_TRUE(LeeLiquidacion(ctx, liq, false));
    EXPECT_FALSE(liq.LiqAntigua);
    EXPECT_EQ(liq.TotNoTribut, 150000);
    EXPECT_EQ(liq.TotalHaberes, 900000);
    // Without the salary row the rates are not reloaded.
    EXPECT_EQ(liq.ComisAFP, 0);
    EXPECT_EQ(liq.AFP, 0);

    // No result: false, without a message.
    Exec("DELETE FROM Resumen");
    Sink().Clear();
    liq = Liq();
    EXPECT_FALSE(LeeLiquidacion(ctx, liq, true));
    EXPECT_TRUE(Sink().shown.empty());
}

// The month result does not keep the vacation days: the reload takes them
// from the month's days off, as the calculation did (5 days, 3 of them
// working days).
TEST_F(LeeLiquidacionTest, ReloadCountsTheMonthsVacationDays) {
    Exec("INSERT INTO DiasLibres (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Tipo, nHabiles) VALUES "
         "(1, 202404, 10, 5, 1, 1, 3)");
    RegLiquidacion calc = Liq();
    ASSERT_TRUE(CalcYGrabaLiq(ctx, calc, "Emitir"));
    ctx.empresa.AnoMes = 202405;
    RegLiquidacion leido = Liq();
    ASSERT_TRUE(LeeLiquidacion(ctx, leido, true));
    EXPECT_EQ(leido.DiasVacac, 5.0f);
    EXPECT_EQ(leido.DiasVacacHab, 3.0f);
    EXPECT_EQ(leido.DiasVacac, calc.DiasVacac);
    EXPECT_EQ(leido.DiasTrabReal, calc.DiasTrabReal);
}
