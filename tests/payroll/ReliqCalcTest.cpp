// Re-liquidations: 200.000 for February and March 2024 paid in April, worked
// by hand; the data of a covered month changed afterwards; a recomputation
// that fails and the refusals.
//
// Each covered month (base 1.000.000, UTM 65.000) carries 100.000 of
// contributory pay and Redondea(200.000 / 65.000 / 2, 2) = 1,54 UTM of
// taxable pay (100.100 pesos):
//   AFP 10,58 % of 1.100.000 = 116.380 (+10.580), Fonasa 77.000 (+7.000),
//   unemployment 6.600 (+600) and 26.400 (+2.400), SIS 16.390 (+1.490),
//   accident 0,93 % = 10.230 (+930);
//   tax base 1.000.000 - 116.380 - 6.600 + 100.100 - 77.000 = 900.120, tax
//   4 % less 0,54 UTM = 36.004,8 - 35.100 = 905 (none without the amount);
//   905 / 65.000 = 0,01 UTM, paid as 650.
// Totals of the two months: tax 1.300, AFP 21.160, health 14.000,
// unemployment 1.200 (employer 4.800), SIS 2.980, accident 1.860; balance
// 200.000 - 1.300 - 21.160 - 14.000 - 1.200 = 162.340.
// April: earnings 1.000.000 + 200.000 non-taxable, deductions 181.800 +
// 1.300 + 21.160 + 14.000 + 1.200 = 219.460, net 980.540.
#include <gtest/gtest.h>

#include "StoreEmpresaPrueba.h"
#include "common/Env.h"
#include "payroll/CalcMes.h"
#include "payroll/DelLiq.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/Reliquidacion.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

// Fixture: one employee with salaries for February, March and April 2024, stored payslips for
// February and March only, and one re-liquidation row of 200,000 covering those two months and
// paid in April, with ImpTrib 1.
class ReliqTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        // QelEnv is global, so the executable date is saved here and restored in TearDown. The
        // fixed value 45400 is what the tests expect to find stored in FVersion.
        versionAnterior_ = QelEnv.AppExeDate;
        QelEnv.AppExeDate = 45400;
        ctx.empresa.AnoMes = 202404;
        Empleado(1);
        for (int32_t m : {202402, 202403, 202404}) {
            Mes(m);
            Sueldo(1, m);
        }
        // April gets no payslip here, so each test decides when the payment month, and with it the
        // re-liquidation, is computed.
        for (int32_t m : {202402, 202403}) {
            RegLiquidacion liq = Liq(m);
            EXPECT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
        }
        Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib, "
             "Descrip) VALUES (1, 1, 202404, 202402, 202403, 200000, 1, 'Reajuste')");
        // The fixture inserts the only Reliquidacion row, so reading it without a WHERE yields its
        // generated IdReliq.
        idReliq = static_cast<int32_t>(Num("SELECT IdReliq as N FROM Reliquidacion"));
        // Clears the messages left by setup, so tests that expect no box shown see only their own.
        Sink().Clear();
    }
    void TearDown() override {
        QelEnv.AppExeDate = versionAnterior_;
        EmpresaPrueba::TearDown();
    }
    // Only the key is set; CalcYGrabaLiq and CalcReliquidacion are handed just this.
    static RegLiquidacion Liq(int32_t anoMes) {
        RegLiquidacion liq;
        liq.idEmpl = 1;
        liq.AnoMes = anoMes;
        return liq;
    }
    // Rel reads a column of this re-liquidation's row; Det reads a column of one covered month's
    // detail row.
    double Rel(const std::string& col) { return Col("Reliquidacion", col, "IdReliq=" + std::to_string(idReliq)); }
    double Det(const std::string& col, int32_t mes) {
        return Col("DetReliq", col, "idReliq=" + std::to_string(idReliq) + " And AnoMes=" + std::to_string(mes));
    }
    // Only the tax and the balance vary between tests, because changing February's salary moves
    // only the tax. The rest are the header's per-month differences times two, e.g. AFP 2 x 10,580
    // = 21,160. UTMsMes 1.54 and FijoMes 100,000 are each month's share of the 200,000.
    void EsperaTotales(double impuesto, double saldo) {
        EXPECT_EQ(Rel("DifImpuesto"), impuesto);
        EXPECT_EQ(Rel("DifAFP"), 21160);
        EXPECT_EQ(Rel("DifIsapre"), 14000);
        EXPECT_EQ(Rel("DifCCAF"), 0);
        EXPECT_EQ(Rel("DifSegCesEmpl"), 1200);
        EXPECT_EQ(Rel("DifSegCesEmpr"), 4800);
        EXPECT_EQ(Rel("DifSISEmpr"), 2980);
        EXPECT_EQ(Rel("DifSegAcc"), 1860);
        EXPECT_EQ(Rel("DifRetenc3P"), 0);
        EXPECT_EQ(Rel("Saldo"), saldo);
        EXPECT_EQ(Rel("UTMsMes"), 1.54);
        EXPECT_EQ(Rel("FijoMes"), 100000);
    }
    int32_t idReliq = 0;
    int32_t versionAnterior_ = 0;
};

}  // namespace

// Computing April computes the pending re-liquidation as a side effect, and shows no box.
TEST_F(ReliqTest, TwoPastMonthsPaidInALaterMonth) {
    RegLiquidacion abril = Liq(202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, abril, "Emitir"));
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();

    EsperaTotales(1300, 162340);
    EXPECT_EQ(Rel("Fecha"), ctx.FechaDb);
    EXPECT_EQ(Rel("FVersion"), 45400);

    // One detail row per covered month, two in all.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
    for (int32_t m : {202402, 202403}) {
        struct Caso {
            const char* col;
            double valor;
        } casos[] = {{"TotTrib", 1100100}, {"ImponPrev", 1100000}, {"Afp", 116380},      {"Salud", 77000},
                     {"ImptoCert", 905},   {"Impto", 650},         {"SisEmpr", 16390},   {"SisEmpl", 0},
                     {"SegCesEmpr", 26400}, {"SegCesEmpl", 6600},  {"BaseImpto", 900120}, {"SegAcc", 10230},
                     {"CCAF", 0},          {"Retenc3P", 0},        {"idEmpl", 1},        {"idEmpresa", 1}};
        // TotTrib 1,100,100 = 1,000,000 + 100,100 (1.54 UTM). ImptoCert 905 is the tax difference
        // in pesos, while Impto stores 650 = 0.01 UTM x 65,000 plus the month's tax without the
        // amount, which is 0 here.
        for (const Caso& c : casos) EXPECT_EQ(Det(c.col, m), c.valor) << c.col << " " << m;
    }

    // The payment month pays the amount and deducts the differences.
    EXPECT_EQ(abril.nReliq, 1);
    EXPECT_EQ(abril.RelMonto, 200000);
    const std::string w = "idEmpl=1 And AnoMes=202404";
    EXPECT_EQ(Col("Resumen", "RelAfp", w), 21160);
    EXPECT_EQ(Col("Resumen", "RelSalud", w), 14000);
    EXPECT_EQ(Col("Resumen", "RelImpto", w), 1300);
    EXPECT_EQ(Col("Resumen", "TotNoTribut", w), 200000);
    EXPECT_EQ(Col("Resumen", "TotalHaberes", w), 1200000);
    // 181,800 are April's own deductions; adding the differences 1,300 + 21,160 + 14,000 + 1,200
    // gives 219,460, and 1,200,000 - 219,460 = 980,540 net.
    EXPECT_EQ(Col("Resumen", "TotDescuentos", w), 219460);
    EXPECT_EQ(Col("Resumen", "Liquido", w), 980540);
    EXPECT_NE(abril.Notas.find("Hay 1 reliquidaciones que afectan este cálculo."), std::string::npos);

    // The covered months' stored payslips are not touched.
    EXPECT_EQ(Col("Resumen", "Liquido", "idEmpl=1 And AnoMes=202402"), 818200);
}

TEST_F(ReliqTest, ChangedDataOfACoveredMonthIsComputedAgain) {
    RegLiquidacion abril = Liq(202404);
    ASSERT_TRUE(CalcYGrabaLiq(ctx, abril, "Emitir"));

    // February's salary becomes 1.100.000: without the amount its tax is
    // 0,04 x 900.020 - 35.100 = 901, with it 0,04 x 981.940 - 35.100 = 4.178;
    // 3.277 / 65.000 = 0,05 UTM = 3.250.  Tax 650 + 3.250 = 3.900, balance
    // 200.000 - 3.900 - 21.160 - 14.000 - 1.200 = 159.740.
    Exec("UPDATE Sueldos SET SueldoBase=1100000 WHERE AnoMes=202402");
    // Deleting February's payslip through its salary also removes February's detail row, leaving
    // only March's.
    DelLiqEmpl(ctx, "Sueldos", 1, 1, 202402, "Sr. PEREZ SOTO JUAN", {.avisa = true, .pideRecalculo = true});
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 1);

    // A fresh record, so nothing computed in the first run carries into the second.
    abril = Liq(202404);
    Sink().Clear();
    ASSERT_TRUE(CalcYGrabaLiq(ctx, abril, "Emitir"));
    // February has no stored payslip now: the warning says whose it is.
    ASSERT_FALSE(Sink().shown.empty());
    EXPECT_EQ(Sink().shown.front().text,
              "Atención\r\nLa reliquidación de Sr. PEREZ SOTO JUAN:  abarca meses que no tienen liquidación.");
    EsperaTotales(3900, 159740);
    // ImponPrev 1,200,000 = the new salary 1,100,000 + 100,000. Impto 901 + 3,250 is the tax
    // without the amount plus the difference rounded to 0.05 UTM, which confirms the layout traced
    // at the first test.
    EXPECT_EQ(Det("ImponPrev", 202402), 1200000);
    EXPECT_EQ(Det("BaseImpto", 202402), 981940);
    EXPECT_EQ(Det("ImptoCert", 202402), 4178);
    EXPECT_EQ(Det("Impto", 202402), 901 + 3250);
    EXPECT_EQ(Det("Impto", 202403), 650);
    // 3,250 from February plus March's unchanged 650.
    EXPECT_EQ(Col("Resumen", "RelImpto", "idEmpl=1 And AnoMes=202404"), 3900);
}

// Runs the re-liquidation directly. The fourth argument set to false leaves an already calculated
// row as it is (Afp stays 1), while true forces it to be computed again.
TEST_F(ReliqTest, FailedRecomputationStoresNoDifferences) {
    ASSERT_TRUE(CalcReliquidacion(ctx, idReliq, 1, false, "Juan"));
    EsperaTotales(1300, 162340);

    // A calculated row is not computed again unless forced.
    Exec("UPDATE DetReliq SET Afp=1");
    EXPECT_TRUE(CalcReliquidacion(ctx, idReliq, 1, false, "Juan"));
    EXPECT_EQ(Det("Afp", 202402), 1);
    // Puts the real value back, so the forced runs below can show that they leave it untouched.
    Exec("UPDATE DetReliq SET Afp=116380");

    // March cannot be computed any more: the earlier run stays whole.
    Exec("DELETE FROM UF WHERE AnoMes=202403");
    Sink().Clear();
    // With March's UF row gone, the forced run fails: both detail rows and all totals keep the
    // earlier run's values, so nothing is written when any covered month fails.
    EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 1, true, "Juan"));
    EXPECT_FALSE(Sink().shown.empty());
    EsperaTotales(1300, 162340);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
    EXPECT_EQ(Det("Afp", 202402), 116380);

    // Nor is anything changed without the payment month's UTM.
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202403, 37000, 65000, 460000, 343000)");
    // The differences become UTM in the payment month (650 = 0.01 x 65,000), so April's UTM set to
    // 0 is refused with a named message and no row changes.
    Exec("UPDATE UF SET ValorUTM=0 WHERE AnoMes=202404");
    Sink().Clear();
    EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 1, true, "Juan"));
    EXPECT_EQ(Sink().Last(), "Juan: Para reliquidar falta ingresar el valor de la UTM de Abr 2024\r\nActualice la UTM y "
                             "vuelva a calcular.");
    EsperaTotales(1300, 162340);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
}

// Each case first restores a valid row and then applies one change, so each message comes from
// that change alone. No detail row is ever stored.
TEST_F(ReliqTest, Refusals) {
    struct Caso {
        const char* cambio;
        const char* aviso;
    } casos[] = {
        {"Monto=0", "Reliquidación con monto Cero."},
        {"AnoMesInicio=202404, AnoMesTermino=202403",
         "Juan: \r\nOrden de meses no corresponde en la reliquidación (Abr 2024)."},
        {"AnoMesTermino=202405", "Juan: \r\nEl mes final no debe ser mayor que el mes de reliquidación (Abr 2024)."},
    };
    for (const Caso& c : casos) {
        Exec("UPDATE Reliquidacion SET Monto=200000, AnoMesInicio=202402, AnoMesTermino=202403");
        Exec("UPDATE Reliquidacion SET " + std::string(c.cambio));
        Sink().Clear();
        EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 1, true, "Juan")) << c.cambio;
        EXPECT_EQ(Sink().Last(), c.aviso);
        EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 0);
    }

    // Paid in a month without salary: asked first, No refuses.
    Exec("UPDATE Reliquidacion SET Monto=200000, AnoMesInicio=202402, AnoMesTermino=202403");
    // April's salary is removed and No is queued as the answer to the question that follows.
    Exec("DELETE FROM Sueldos WHERE AnoMes=202404");
    Sink().Clear();
    Sink().answers.push_back(vbNo);
    EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 1, false, "Juan"));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "Juan no tiene sueldo en este mes.\r\n¿Desea continuar?");
    // Yes/No question whose default button is the second, No.
    EXPECT_EQ(Sink().shown[0].style, vbYesNo | vbQuestion | vbDefaultButton2);

    // Another employee's row is not this one.
    EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 2, true, "Juan"));
}

TEST_F(ReliqTest, FonasaMonthsWithDifferentCajaRatesAreRefusedAndMarked) {
    // A successful first run, so the refusal below is seen to undo stored results.
    ASSERT_TRUE(CalcReliquidacion(ctx, idReliq, 1, false, "Juan"));
    const int32_t idCaja = static_cast<int32_t>(Num("SELECT idCaja as N FROM Cajas WHERE CodPrevired='01'"));
    Exec("UPDATE AnoMesEmpr SET idCaja=" + std::to_string(idCaja) + ", PorcCaja=0.006 WHERE AnoMes=202402");
    Exec("UPDATE AnoMesEmpr SET idCaja=" + std::to_string(idCaja) + ", PorcCaja=0.005 WHERE AnoMes=202403");
    // Called after each edit of AnoMesEmpr and before computing, so the run uses the edited caja
    // rates.
    ctx.CambioEmpresa();
    Sink().Clear();
    EXPECT_FALSE(CalcReliquidacion(ctx, idReliq, 1, true, "Juan"));
    EXPECT_EQ(Sink().Last(), "En la Reliquidación de Juan:  los meses tienen distinta distribución de cotización "
                             "Fonasa y CCAF, Previred no lo permite. Separe la reliquidación en dos o más, de modo que "
                             "cada reliquidación sólo tenga una distribución.");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 0);
    // The earlier run had stored DifIsapre 14,000; after the refusal both it and DifCCAF are NULL,
    // marking the row as not computed.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Reliquidacion WHERE DifIsapre IS NULL And DifCCAF IS NULL"), 1);

    // Rates equal to the fifth decimal are one distribution.
    Exec("UPDATE AnoMesEmpr SET PorcCaja=0.006000001 WHERE AnoMes=202403");
    ctx.CambioEmpresa();
    // The rates now differ by 1e-9, below the fifth decimal. The run computes with false because
    // the refusal removed the earlier detail rows.
    EXPECT_TRUE(CalcReliquidacion(ctx, idReliq, 1, false, "Juan"));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM DetReliq"), 2);
}
