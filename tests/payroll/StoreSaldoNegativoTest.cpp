// The negative-net carry-over pair: booked once however often the month is
// computed, updated in place, removed when no longer wanted, and next month's
// stored payslip invalidated only when the loan really changed.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/LiquidoNegativo.h"
#include "payroll/RegLiquidacion.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

// Each test starts from a December 2023 result of employee 7 and checks the Prestamos, Bonos and
// Resumen rows that TraspasaSaldoNeg leaves behind, and the boxes the Sink collected.
class SaldoNegativoTest : public BaseDatosLiq {
protected:
    // Only SubLiquido varies between calls. The other totals are fixed so that the added amounts
    // can be traced, as in 500000 + 20000 = 520000.
    RegLiquidacion Liq(int32_t subLiquido) {
        RegLiquidacion liq;
        liq.idEmpl = 7;
        liq.AnoMes = 202312;
        liq.TotalHaberes = 500000;
        liq.TotNoTribut = 40000;
        liq.SubLiquido = subLiquido;
        return liq;
    }
    // A stored January 2024 payslip (Liquido 99). This is the row that a changed carry-over must
    // delete.
    void ResumenEnero() { Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (1, 202401, 7, 99)"); }
    // Counts only the booked January loan: one installment, the first, TipoValor 2 and the fixed
    // description. A row that differs in any of these is not counted.
    double NPrest() {
        return Num("SELECT Count(*) as N FROM Prestamos WHERE idEmpl=7 And AnoMes=202401 And NCuotas=1 And "
                   "CuotaActual=1 And TipoValor=2 And Descrip='(Descuento por saldo negativo en mes anterior.)'");
    }
    // Counts only the booked December bonus. A row with a Cuota, or with another Imponible or
    // TipoValor, is not counted.
    double NBono() {
        return Num("SELECT Count(*) as N FROM Bonos WHERE idEmpl=7 And AnoMes=202312 And Imponible=2 And TipoValor=2 "
                   "And Cuota IS NULL And Descrip='(Bono por saldo negativo.)'");
    }
    double NResumenEnero() { return Num("SELECT Count(*) as N FROM Resumen WHERE AnoMes=202401 And idEmpl=7"); }
};

}  // namespace

TEST_F(SaldoNegativoTest, BookingLeavesTheMonthAtZeroAndInvalidatesNextMonth) {
    ResumenEnero();
    RegLiquidacion liq = Liq(-20000);
    // A net of -20000 books 20000 as both the loan and the bonus. TotalHaberes rises to 520000 and
    // TotNoTribut to 60000, which leaves SubLiquido at 0.
    TraspasaSaldoNeg(ctx, liq, true);

    EXPECT_EQ(NPrest(), 1);
    EXPECT_EQ(NBono(), 1);
    EXPECT_EQ(Num("SELECT Monto as N FROM Prestamos"), 20000);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos"), 20000);
    EXPECT_EQ(Num("SELECT Monto as N FROM Bonos"), 20000);
    EXPECT_EQ(Num("SELECT Valor as N FROM Bonos"), 20000);
    EXPECT_EQ(liq.TotalHaberes, 520000);
    EXPECT_EQ(liq.TotNoTribut, 60000);
    EXPECT_EQ(liq.SubLiquido, 0);

    // January deducted nothing yet: its stored payslip no longer holds.
    EXPECT_EQ(NResumenEnero(), 0);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Se eliminó la liquidación de Ene 2024 porque cambió el monto de la diferencia.");
}

TEST_F(SaldoNegativoTest, RepeatedCalculationsNeverMultiplyTheLoan) {
    RegLiquidacion liq = Liq(-20000);
    TraspasaSaldoNeg(ctx, liq, true);
    // No stored January payslip: nothing deleted, nothing said.
    EXPECT_TRUE(Sink().shown.empty());

    ResumenEnero();
    // Three recalculations with the same month and amount must find the one booked pair and keep
    // it.
    for (int i = 0; i < 3; ++i) {
        liq = Liq(-20000);
        TraspasaSaldoNeg(ctx, liq, true);
        EXPECT_EQ(liq.SubLiquido, 0);
    }
    EXPECT_EQ(NPrest(), 1);
    EXPECT_EQ(NBono(), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 1);
    // The same amount again changes nothing in January.
    EXPECT_EQ(NResumenEnero(), 1);
    EXPECT_TRUE(Sink().shown.empty());

    // Another amount rewrites both rows and invalidates January.
    liq = Liq(-35000);
    // Changing the amount to 35000 updates the same two rows in place. It also deletes January and
    // shows one box.
    TraspasaSaldoNeg(ctx, liq, true);
    EXPECT_EQ(NPrest(), 1);
    EXPECT_EQ(NBono(), 1);
    EXPECT_EQ(Num("SELECT Valor as N FROM Prestamos"), 35000);
    EXPECT_EQ(Num("SELECT Valor as N FROM Bonos"), 35000);
    EXPECT_EQ(NResumenEnero(), 0);
    EXPECT_EQ(Sink().shown.size(), 1u);
}

TEST_F(SaldoNegativoTest, RemovalTakesOnlyThePairAway) {
    RegLiquidacion liq = Liq(-20000);
    TraspasaSaldoNeg(ctx, liq, true);
    // Manual rows that look alike but differ in one recognised value.
    Exec("INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, NCuotas, CuotaActual, Monto, Valor) "
         "VALUES (1, 202401, 7, '(Descuento por saldo negativo en mes anterior.)', 2, 3, 1, 5000, 5000)");
    Exec("INSERT INTO Prestamos (idEmpresa, AnoMes, idEmpl, Descrip, TipoValor, NCuotas, CuotaActual, Monto, Valor) "
         "VALUES (1, 202401, 7, 'Préstamo', 2, 1, 1, 5000, 5000)");
    Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Imponible, TipoValor, Monto, Valor) "
         "VALUES (1, 202312, 7, '(Bono por saldo negativo.)', 1, 2, 5000, 5000)");
    Exec("INSERT INTO Bonos (idEmpresa, AnoMes, idEmpl, Descrip, Imponible, TipoValor, Monto, Valor, Cuota) "
         "VALUES (1, 202312, 7, '(Bono por saldo negativo.)', 2, 2, 5000, 5000, 1)");
    ResumenEnero();
    // The Sink is cleared so that only boxes raised by the removal would be counted.
    Sink().Clear();

    liq = Liq(15000);
    // A positive net with false asks for removal. Only the booked pair goes, SubLiquido and
    // TotalHaberes stay as given, and January is neither deleted nor announced.
    TraspasaSaldoNeg(ctx, liq, false);
    EXPECT_EQ(NPrest(), 0);
    EXPECT_EQ(NBono(), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 2);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos"), 2);
    EXPECT_EQ(liq.SubLiquido, 15000);
    EXPECT_EQ(liq.TotalHaberes, 500000);
    EXPECT_EQ(NResumenEnero(), 1);
    EXPECT_TRUE(Sink().shown.empty());
}
