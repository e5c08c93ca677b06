// The month-by-month view of one re-liquidation, worked by hand on the
// fixture company (FixtureReliq.h): 200.000 for February and March 2024
// paid in April, kind 1.  Each month carries 100.000 of contributory pay and
// Redondea(200.000 / 65.000 / 2, 2) = 1,54 UTM = 100.100 of taxable pay:
//   AFP 10,58 % of 1.100.000 = 116.380 (+10.580), Fonasa 77.000 (+7.000),
//   unemployment 6.600 (+600) and 26.400 (+2.400), SIS 16.390 (+1.490),
//   accident 10.230 (+930);
//   tax base 1.000.000 - 116.380 - 6.600 + 100.100 - 77.000 = 900.120, tax
//   4 % less 0,54 UTM = 36.004,8 - 35.100 = 905 (none without the amount);
//   905 / 65.000 = 0,01 UTM, paid as 650.
// Totals: tax 1.810 new, 0,02 UTM = 1.300, AFP 21.160, health 14.000,
// unemployment 1.200; balance 200.000 - 1.300 - 21.160 - 14.000 - 1.200 =
// 162.340, the balance the calculation stores too.
#include <gtest/gtest.h>

#include "FixtureReliq.h"
#include "payroll/Reliquidacion.h"
#include "reliq/Reliquidar.h"
#include "support/db/OtroMientrasCaja.h"

namespace qsr::test {
namespace {

class ReliquidarTest : public FixtureReliq {
protected:
    void SetUp() override {
        FixtureReliq::SetUp();
        SetUpDetReliq(grid);
        tot.SetCols(kColsDetReliq);
        tot.SetRows(1);
        id = Reliq(kAraya, kAbril, kFebrero, kMarzo, 200000);
        ASSERT_TRUE(CalcReliquidacion(ctx(), id, kAraya, false, "Ana")) << Sink().Last();
        Sink().Clear();
    }
    ResultadoReliquidar Corre(int32_t monto = 200000, int32_t tipo = 1, int32_t desde = kFebrero,
                              int32_t hasta = kMarzo) {
        return Reliquidar(ctx(), id, kAraya, kAbril, desde, hasta, monto, tipo, grid, tot);
    }
    std::string Linea(int32_t r) {
        std::string s;
        for (int32_t c = 0; c < kColsDetReliq; ++c) s += grid.TextMatrix(r, c) + "|";
        return s;
    }
    GridModel grid;
    GridModel tot;
    int32_t id = 0;
};

TEST_F(ReliquidarTest, CadaMesSinYConSuParteYElSaldo) {
    const ResultadoReliquidar r = Corre();
    ASSERT_TRUE(r.hecho);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_EQ(r.utm, 65000);
    EXPECT_EQ(r.nMeses, 2);
    EXPECT_EQ(r.cuotaUTM, 1.54);
    EXPECT_EQ(r.cuotaPesos, 100000);
    EXPECT_EQ(r.rut, 11111111);
    EXPECT_EQ(r.saldo, 162340);
    EXPECT_EQ(Col("Reliquidacion", "Saldo", "IdReliq=" + std::to_string(id)), 162340);

    const std::string mes = "|818.200|900.120|0|905|905|0,01|650|105.800|116.380|10.580|70.000|77.000|7.000|"
                            "6.000|6.600|600|0|0|0|9.300|10.230|930|14.900|16.390|1.490|24.000|26.400|2.400|65.000||";
    EXPECT_EQ(Linea(2), "Feb 2024" + mes);
    EXPECT_EQ(Linea(3), "Mar 2024" + mes);
    EXPECT_TRUE(grid.TextMatrix(4, 0).empty());
    std::string t;
    for (int32_t c = 0; c < kColsDetReliq; ++c) t += tot.TextMatrix(0, c) + "|";
    EXPECT_EQ(t, "Totales  |||0|1.810||0,02|1.300|211.600|232.760|21.160|140.000|154.000|14.000|12.000|13.200|1.200|"
                 "0|0|0|18.600|20.460|1.860|29.800|32.780|2.980|48.000|52.800|4.800|||");
    // The view stores nothing.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
}

TEST_F(ReliquidarTest, SoloLosMesesGuardadosYUnMesSinUTMQuedaFuera) {
    // A period wider than the stored one shows the stored months alone.
    Corre(200000, 1, kEnero, kMarzo);
    EXPECT_EQ(grid.TextMatrix(2, 0), "Feb 2024");
    EXPECT_EQ(grid.TextMatrix(3, 0), "Mar 2024");

    // February's UTM at 0: told by name and left out, March still shown.
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202402");
    const ResultadoReliquidar r = Corre();
    ASSERT_TRUE(r.hecho);
    // Named for the window to tell, nothing shown by the run itself.
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_EQ(r.avisos[0].texto, "Falta ingresar el valor de la UTM de Feb 2024");
    EXPECT_EQ(grid.TextMatrix(2, 0), "Mar 2024");
    EXPECT_TRUE(grid.TextMatrix(3, 0).empty());
    EXPECT_EQ(tot.TextMatrix(0, kDrDifPesos), "650");
    EXPECT_EQ(r.saldo, 200000 - 650 - 10580 - 7000 - 600);

    // The payment month without UTM: told, and nothing shown changes.
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202404");
    const ResultadoReliquidar sinPago = Corre();
    EXPECT_FALSE(sinPago.hecho);
    ASSERT_EQ(sinPago.avisos.size(), 1u);
    EXPECT_EQ(sinPago.avisos[0].texto, "Falta ingresar el valor de la UTM de Abr 2024");
    EXPECT_EQ(grid.TextMatrix(2, 0), "Mar 2024");
    EXPECT_EQ(tot.TextMatrix(0, kDrDifPesos), "650");
}

// The engine's question (a month after the contract's end) waits for the
// clerk with nothing held: it is asked once the run, which writes back some
// values of the months it computes, is rolled back, and the run goes again
// with the answer.  While it is up another clerk, on a connection of his
// own, saves, and it goes through at once.  The month without UTM is left
// for the window to tell.
TEST_F(ReliquidarTest, LaPreguntaDelCalculoNoRetieneNada) {
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(Dia(2024, 1, 31)) + " WHERE idEmpl=1");
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202403");
    Sink().answers = {vbYes};
    ResultadoReliquidar r;
    {
        OtroMientrasCaja otro(DbSession.Db, "UPDATE Reliquidacion SET Saldo=Saldo WHERE IdReliq=?", {DbValue(id)});
        r = Corre();
        EXPECT_EQ(otro.Retenidas(), "");
        ASSERT_EQ(otro.cajas.size(), 1u);
        EXPECT_NE(otro.cajas[0].texto.find("tiene fecha de término en"), std::string::npos) << otro.cajas[0].texto;
    }
    ASSERT_TRUE(r.hecho);
    // With the answer, February is computed; March has no UTM.
    EXPECT_EQ(grid.TextMatrix(2, 0), "Feb 2024");
    EXPECT_TRUE(grid.TextMatrix(3, 0).empty());
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_EQ(r.avisos[0].texto, "Falta ingresar el valor de la UTM de Mar 2024");
}

TEST_F(ReliquidarTest, CuotasRedondeadasComoElCalculo) {
    // 250.001 over two months: each month receives Redondea(125.000,5) =
    // 125.001, and the heading says so.
    EXPECT_EQ(Corre(250001).cuotaPesos, 125001);

    // 1.000.000 over three months at a UTM of 50.000: 6,67 UTM and 333.333
    // a month, 20 UTM in all; the stored calculation takes the same shares.
    Exec("UPDATE UF SET ValorUTM=50000 WHERE AnoMes=202404");
    const int32_t otra = Reliq(kBravo, kAbril, kEnero, kMarzo, 1000000);
    ASSERT_TRUE(CalcReliquidacion(ctx(), otra, kBravo, false, "Bruno")) << Sink().Last();
    EXPECT_EQ(Col("Reliquidacion", "UTMsMes", "IdReliq=" + std::to_string(otra)), 6.67);
    EXPECT_EQ(Col("Reliquidacion", "FijoMes", "IdReliq=" + std::to_string(otra)), 333333);
    const ResultadoReliquidar r = Reliquidar(ctx(), otra, kBravo, kAbril, kEnero, kMarzo, 1000000, 1, grid, tot);
    EXPECT_EQ(r.nMeses, 3);
    EXPECT_EQ(r.cuotaUTM, 6.67);
    EXPECT_EQ(r.cuotaPesos, 333333);
    EXPECT_DOUBLE_EQ(r.montoUTM, 20);
    EXPECT_EQ(grid.TextMatrix(4, 0), "Mar 2024");
    // Kind 3 (taxable only) leaves the contributions alone; kind 4
    // (contributory only) raises them.
    Reliquidar(ctx(), otra, kBravo, kAbril, kEnero, kMarzo, 1000000, 3, grid, tot);
    EXPECT_EQ(grid.TextMatrix(2, kDrAfpOrig), grid.TextMatrix(2, kDrAfpNueva));
    EXPECT_NE(grid.TextMatrix(2, kDrImptoOrig), grid.TextMatrix(2, kDrImptoNuevo));
    Reliquidar(ctx(), otra, kBravo, kAbril, kEnero, kMarzo, 1000000, 4, grid, tot);
    EXPECT_NE(grid.TextMatrix(2, kDrAfpOrig), grid.TextMatrix(2, kDrAfpNueva));
}

TEST_F(ReliquidarTest, SinMesesGuardadosElSaldoEsElMonto) {
    // A row not stored yet has key 0 and no month detail.
    const ResultadoReliquidar r = Reliquidar(ctx(), 0, kAraya, kAbril, kFebrero, kMarzo, 200000, 1, grid, tot);
    ASSERT_TRUE(r.hecho);
    EXPECT_TRUE(grid.TextMatrix(2, 0).empty());
    EXPECT_EQ(tot.TextMatrix(0, kDrAfpOrig), "0");
    EXPECT_EQ(tot.TextMatrix(0, kDrDifUtm), "0,00");
    EXPECT_EQ(r.saldo, 200000);
    EXPECT_EQ(r.rut, 11111111);
}

}  // namespace
}  // namespace qsr::test
