// The adjustment-bonus search: the rounds of the worked examples on a
// stand-in calculation, the target of the "Bono" kind, and a search on the
// real calculation that leaves nothing behind and whose stored bonus the
// ordinary calculation then pays to the expected net.
#include "monthly/BonoAjuste.h"

#include <deque>

#include "payroll/CalcLiquidacion.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/StoreEmpresaPrueba.h"

namespace qsr::test {
namespace {

// A calculation that answers the given net pays in turn and records the
// trial bonuses it was handed.
struct Guion {
    std::deque<int32_t> liquidos;
    std::vector<int32_t> bonos;
    int32_t diasPactados = 30;
    float diasPago = 30;
    CalculoLiq Calculo() {
        return [this](RegLiquidacion& liq) {
            bonos.push_back(liq.BonoAjuste);
            if (liquidos.empty()) return false;
            liq.Liquido = liquidos.front();
            liquidos.pop_front();
            liq.DiasPactados = diasPactados;
            liq.DiasPago = diasPago;
            return true;
        };
    }
};

TEST(BonoAjuste, RondasDelEjemploTrabajado) {
    RegLiquidacion liq;
    // Already at or above the target without a bonus: one round, bonus 0.
    for (int32_t primero : {500'050, 520'000}) {
        Guion g{{primero}};
        EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, g.Calculo()), 1);
        EXPECT_EQ(liq.BonoAjuste, 0);
    }
    // 400.000 first: 120.000; then 495.000: 120.000 + (5.000 + 100) x 1,2 =
    // 126.120; then 500.600, 600 above: 126.120 - 600 x 0,8 = 125.640; then
    // 500.099 is within the tolerance.
    Guion g{{400'000, 495'000, 500'600, 500'099}};
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, g.Calculo()), 4);
    EXPECT_EQ(g.bonos, (std::vector<int32_t>{0, 120'000, 126'120, 125'640}));
    EXPECT_EQ(liq.Liquido, 500'099);
    // Exactly 100 above is not within a tolerance of 100.
    Guion h{{400'000, 500'100, 500'000}};
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, h.Calculo()), 3);
}

TEST(BonoAjuste, SinAlcanzarLaDiferenciaSeAvisa) {
    Sink().Clear();
    RegLiquidacion liq;
    liq.Nombre = "Sr. Juan Pérez";
    Guion g;
    for (int i = 0; i < 22; ++i) g.liquidos.push_back(400'000);
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 10, false, g.Calculo()), 0);
    EXPECT_EQ(g.bonos.size(), 21u);  // the first computation and 20 rounds
    EXPECT_EQ(Sink().Last(), "Para 'Sr. Juan Pérez' la Diferencia Máxima de $10 es muy pequeña, no se logra "
                             "alcanzar.\r\nPruebe aumentando la diferencia.");
    // A first computation that fails ends without that message.
    Sink().Clear();
    Guion nada;
    EXPECT_EQ(BuscaBonoAjuste(liq, kAjusteSueldo, 500'000, 100, false, nada.Calculo()), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

// "Bono" raises the net pay as computed by the amount; with half the month
// paid, half the amount unless the days not worked are left aside.
TEST(BonoAjuste, ObjetivoDelTipoBono) {
    RegLiquidacion liq;
    liq.Liquido = 300'000;
    liq.DiasPactados = 30;
    liq.DiasPago = 15;
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteBono, 20'000, false), 310'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteBono, 20'000, true), 320'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteSueldo, 500'000, false), 250'000);
    EXPECT_EQ(ObjetivoAjuste(liq, kAjusteSueldo, 500'000, true), 500'000);
}

class BonoAjusteCalculoTest : public EmpresaPrueba {};

// Base 1.000.000 nets 818.200 (see the fixture).  The search for 900.000
// rolls every trial back; the stored bonus is paid by the ordinary
// calculation, which then reaches the expected net pay.
TEST_F(BonoAjusteCalculoTest, BuscaGrabaYElCalculoLoPaga) {
    Mes(202405);
    Empleado(1);
    Sueldo(1, 202405);
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
         "HExtra, Proporc, bInverso, CodLRE) VALUES (1, 1, 202405, 'Bono previo', 0, 1, 2, 0, 0, 0, 0, 0, 2111)");
    RegLiquidacion liq;
    InitLiq(liq, 0);
    liq.idEmpl = 1;
    liq.AnoMes = 202405;
    const int32_t rondas = BuscaBonoAjuste(liq, kAjusteSueldo, 900'000, 100, false, CalculoAjuste(ctx, false, false));
    ASSERT_GT(rondas, 1) << Sink().Last();
    EXPECT_GE(liq.Liquido, 900'000);
    EXPECT_LT(liq.Liquido, 900'100);
    EXPECT_GT(liq.BonoAjuste, 0);
    // Nothing of the trials stayed: the bonus line's peso value is still empty.
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE Valor IS NOT NULL"), 0);

    FilaBonoAjuste f;
    f.idEmpl = 1;
    f.nombre = "Perez Soto Juan";
    f.tipo = kAjusteSueldo;
    f.esperado = 900'000;
    f.obtenido = std::to_string(liq.Liquido);
    f.bono = liq.BonoAjuste;
    const ResultadoBonoAjuste r =
        GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {f});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Num("SELECT LiquidoEsp as N FROM Sueldos WHERE idEmpl=1"), 900'000);
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE bInverso=1 AND CodLRE=2111 AND Imponible=1"), liq.BonoAjuste);

    RegLiquidacion pago;
    InitLiq(pago, 0);
    pago.idEmpl = 1;
    pago.AnoMes = 202405;
    ASSERT_TRUE(CalcLiquidacion(ctx, pago));
    EXPECT_GE(pago.Liquido, 900'000);
    EXPECT_LT(pago.Liquido, 900'100);

    // Clearing the expected pay removes the adjustment line.
    f.esperado = 0;
    f.bonoCargado = f.bono;
    f.bono = 0;
    ASSERT_TRUE(GrabaBonosAjuste(ctx, 202405, "Cálculo Bono ajuste", "Bono ajuste", 100, false, false, {f}).ok);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Bonos WHERE bInverso<>0"), 0);
    EXPECT_EQ(Num("SELECT count(*) as N FROM Sueldos WHERE LiquidoEsp IS NULL"), 1);
}

}  // namespace
}  // namespace qsr::test
