// Monthly income-tax brackets rebuilt from the UTM, the tax of an amount,
// the family-allowance brackets from the web or the minimum-income
// estimate, and the month indicators they read.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/Indicadores.h"
#include "payroll/TablasLegales.h"
#include "payroll/TramosImpuesto.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

// One stored tax bracket: its lower and upper limits in pesos, its rate as a fraction, and the
// amount subtracted after applying the rate.
struct FilaImpto {
    double desde, hasta, factor, rebajar;
};

class Impuestos : public BaseDatosLiq {
protected:
    // Reads back every row that UpdImpuestos wrote for the month, sorted by lower limit so that
    // index i is bracket i. An empty vector means the month has no brackets.
    std::vector<FilaImpto> Filas(int32_t mes) {
        std::vector<FilaImpto> v;
        Consulta q("SELECT Desde, Hasta, Factor, Rebajar FROM Impuestos WHERE AnoMes=" + std::to_string(mes) +
                   " ORDER BY Desde");
        for (; !q.Eof(); q.MoveNext()) v.push_back({q.Dbl("Desde"), q.Dbl("Hasta"), q.Dbl("Factor"), q.Dbl("Rebajar")});
        return v;
    }
};

}  // namespace

// Each limit is the UTM times the limit in UTM, for example 13.5 × 66,000 = 891,000. Each lower
// limit is the previous upper limit plus one cent. Each rebate is the rebate in UTM times the UTM,
// for example 0.54 × 66,000 = 35,640.
TEST_F(Impuestos, BracketsOfAMonthAreTheTaxTableAtItsUtm) {
    // Second-category tax at a UTM of 66,000: limits 13.5, 30, 50, 70, 90,
    // 120 and 310 UTM; rates 0, 4, 8, 13.5, 23, 30.4, 35 and 40 %; rebates
    // 0.54, 1.74, 4.49, 11.14, 17.8, 23.32 and 38.82 UTM.
    const FilaImpto esperado[] = {
        {0, 891000, 0, 0},
        {891000.01, 1980000, 0.04, 35640},
        {1980000.01, 3300000, 0.08, 114840},
        {3300000.01, 4620000, 0.135, 296340},
        {4620000.01, 5940000, 0.23, 735240},
        {5940000.01, 7920000, 0.304, 1174800},
        {7920000.01, 20460000, 0.35, 1539120},
        {20460000.01, 6600000000, 0.4, 2562120},
    };
    UpdImpuestos(202401, 66000);
    const auto filas = Filas(202401);
    // ASSERT rather than EXPECT, because the loop below indexes all eight rows.
    ASSERT_EQ(filas.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // The limits carry cents such as .01, so they are compared with a tolerance instead of
        // exactly.
        EXPECT_NEAR(filas[i].desde, esperado[i].desde, 1e-6) << i;
        EXPECT_NEAR(filas[i].hasta, esperado[i].hasta, 1e-6) << i;
        EXPECT_DOUBLE_EQ(filas[i].factor, esperado[i].factor) << i;
        EXPECT_NEAR(filas[i].rebajar, esperado[i].rebajar, 1e-6) << i;
    }

    // Tax = base × rate − rebate in the base's bracket, in whole pesos. For 1,000,000: 1,000,000 ×
    // 0.04 = 40,000, minus 35,640 gives 4,360.
    struct Caso {
        double base;
        int32_t impuesto;
    } casos[] = {
        {891000, 0},
        {891000.4, 0},         // rounded to whole pesos before the lookup
        {891001, 0},           // 35,640.04 - 35,640
        {1000000, 4360},       // 40,000 - 35,640
        {2500000, 85160},      // 200,000 - 114,840
        {25000000, 7437880},   // 10,000,000 - 2,562,120
    };
    for (const auto& c : casos) EXPECT_EQ(BuscaTramoImpto(c.base, 202401), c.impuesto) << c.base;
    // A base that falls inside a bracket shows no message.
    EXPECT_TRUE(Sink().shown.empty());
}

// At a UTM of 50,000 there are seven rows. The top one starts at 120 UTM (6,000,000.01), ends at
// 100,000 UTM (5,000,000,000), taxes 35 % and rebates 23.32 × 50,000 = 1,166,000.
TEST_F(Impuestos, YearsWithTheThirtyFivePercentTopBracket) {
    UpdImpuestos(201912, 50000);
    const auto filas = Filas(201912);
    ASSERT_EQ(filas.size(), 7u);
    EXPECT_NEAR(filas[6].desde, 6000000.01, 1e-6);
    EXPECT_NEAR(filas[6].hasta, 5000000000.0, 1e-3);
    EXPECT_DOUBLE_EQ(filas[6].factor, 0.35);
    EXPECT_NEAR(filas[6].rebajar, 1166000, 1e-6);
}

TEST_F(Impuestos, UtmFromTheMonthValuesAndAMissingUtmKeepsTheBrackets) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (202402, 37000, 65000, 460000)");
    // A UTM of −2 takes the month's ValorUTM from the UF table. At 65,000 the first bracket ends
    // at 13.5 × 65,000 = 877,500, so the second starts at 877,500.01.
    UpdImpuestos(202402, -2);
    ASSERT_EQ(Filas(202402).size(), 8u);
    EXPECT_NEAR(Filas(202402)[1].desde, 877500.01, 1e-6);

    // No UTM for the month: told, and the brackets already there stay.
    UpdImpuestos(202401, 66000);
    // The UF table has no row for 202401, so −2 finds no UTM: the message is shown and the eight
    // rows written at 66,000 are left in place.
    UpdImpuestos(202401, -2);
    EXPECT_EQ(Sink().Last(), "No se ha ingresado la UTM del mes.");
    EXPECT_EQ(Filas(202401).size(), 8u);
    // A UTM of 0 also leaves the stored rows alone, and the tax stays at the 66,000 result of
    // 4,360.
    UpdImpuestos(202401, 0);
    EXPECT_EQ(Filas(202401).size(), 8u);
    EXPECT_EQ(BuscaTramoImpto(1000000, 202401), 4360);
}

TEST_F(Impuestos, AmountWithoutABracketRefusesTheMonth) {
    // With no bracket rows for the month the lookup returns −1. The warning shows the amount with
    // dot thousands and the period as a short month and year.
    EXPECT_EQ(BuscaTramoImpto(1000000, 202403), -1);
    EXPECT_EQ(Sink().Last(), "Advertencia\r\nNo se puede calcular liquidación, porque falta el rango de impuesto "
                             "para un monto $1.000.000 del período Mar 2024");
}

// The cap is 87.8 UF × the month's UF × 0.07: 87.8 × 37,000 = 3,248,600, and 7 % of that is
// 227,402.
TEST_F(Impuestos, HealthCapNeedsTheMonthsUf) {
    // 7 % of 87.8 UF at 37,000: 227,402.
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (202501, 37000, 67000)");
    EXPECT_EQ(TopeSalud7(ctx, 202501), 227402);
    EXPECT_EQ(TopeSalud7(ctx, 202502), 0);  // no UF: no cap, never negative
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (202502, 38000, 67000)");
    EXPECT_EQ(TopeSalud7(ctx, 202502), 233548);  // 87.8 * 38,000 * 0.07
}

// The second argument shifts the month read: 202012 shifted by +1 reads 202101, and 202101 shifted
// by −1 reads 202012.
TEST_F(Impuestos, MonthIndicatorsShiftedAndMissing) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202012, 29070.33, 51029, 326500, 243561)");
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (202101, 29067.15, 51298, 326500.5, 243561.5)");
    EXPECT_DOUBLE_EQ(GetValorUF(202012, 1), 29067.15);
    EXPECT_DOUBLE_EQ(GetValorUTM(202101, -1), 51029);
    // GetIMM rounds halves to even, so 326,500.5 becomes 326,500. With the third argument true it
    // reads IMM18, where 243,561.5 becomes 243,562.
    EXPECT_EQ(GetIMM(202101), 326500);      // halves to even
    EXPECT_EQ(GetIMM(202101, 0, true), 243562);
    // A month with no UF row gives −1 from all three readers, without showing any message.
    EXPECT_EQ(GetValorUF(202003), -1);
    EXPECT_EQ(GetValorUTM(202003), -1);
    EXPECT_EQ(GetIMM(202003), -1);
    EXPECT_TRUE(Sink().shown.empty());
}

// Unknown or zero codes index 0 in both LRE tables. TBonoLRE returns 0 for any code it does not
// classify.
TEST(Lre, CodeTables) {
    EXPECT_EQ(IdxHaberLRE(2110), 1);
    EXPECT_EQ(IdxHaberLRE(2303), 46);
    EXPECT_EQ(IdxHaberLRE(9999), 0);
    EXPECT_EQ(IdxHaberLRE(0), 0);
    EXPECT_EQ(IdxDescLRE(3186), 21);
    EXPECT_EQ(IdxDescLRE(3110), 2);
    EXPECT_STREQ(LreHaberes[9].Nombre, "Bonos u otras remun. Fijas mensuales ");
    EXPECT_EQ(TBonoLRE(2111), 1);
    EXPECT_EQ(TBonoLRE(2202), 4);
    EXPECT_EQ(TBonoLRE(2301), 2);
    EXPECT_EQ(TBonoLRE(2417), 3);
    // Clearing first makes the next check cover only the negative code, which returns 0 silently.
    // The unclassified positive code 3110 also returns 0, but reports itself.
    Sink().Clear();
    EXPECT_EQ(TBonoLRE(-5), 0);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(TBonoLRE(3110), 0);
    EXPECT_EQ(Sink().Last(), "TBonoLRE: Revisar CodLRE=3110");
}

// ---- family-allowance brackets ----

namespace {

// A web source whose two lookups answer from these fields. Each call increments llamadas and
// zeroes t, then copies the prepared data only when its flag is set and returns that flag.
// MotivoFalla returns motivo as the failure reason.
class FuentePrueba : public FuenteTramosAF {
public:
    bool previred = false, suseso = false;
    TramosAF datosPrevired{}, datosSuseso{};
    int llamadas = 0;
    bool Previred_AsigFam(int32_t, TramosAF& t, const std::string&, bool) override {
        ++llamadas;
        // Zeroing t first means a failed lookup never hands back data left over from an earlier
        // call.
        t = TramosAF{};
        if (previred) t = datosPrevired;
        return previred;
    }
    bool Suseso_AsigFam(int32_t, TramosAF& t, const std::string&, bool) override {
        ++llamadas;
        t = TramosAF{};
        if (suseso) t = datosSuseso;
        return suseso;
    }
    std::string motivo;
    std::string MotivoFalla() const override { return motivo; }
};

// The brackets published for 2024 (SUSESO).
TramosAF Publicados2024() {
    // Brackets 1 to 4 sit at indices 1 to 4, and index 0 stays zeroed. Each range starts where the
    // previous one ends, and the amounts fall as income rises.
    TramosAF t{};
    t[1] = {1, 21243, 0, 539328};
    t[2] = {2, 13036, 539328, 787746};
    t[3] = {3, 4119, 787746, 1228614};
    t[4] = {4, 0, 1228614, 999999999};
    return t;
}

// Installs the test source on ctx before each test. Estado gives the highest Estado stored for a
// month's brackets and Cuenta gives their row count.
class AsigFam : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        ctx.fuenteTramosAF = &fuente;
    }
    int32_t Estado(int32_t mes) { return static_cast<int32_t>(Num("SELECT Max(Estado) as N FROM TramosAsigFam WHERE AnoMes=" + std::to_string(mes))); }
    int32_t Cuenta(int32_t mes) { return static_cast<int32_t>(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=" + std::to_string(mes))); }
    FuentePrueba fuente;
};

}  // namespace

TEST_F(AsigFam, BracketsFromPreviredThenSuseso) {
    fuente.previred = true;
    fuente.datosPrevired = Publicados2024();
    UpdTramosAsigFam(ctx, 202407, true);
    EXPECT_EQ(Cuenta(202407), 4);
    EXPECT_EQ(Estado(202407), 1);
    EXPECT_EQ(GetMontoTramoAF(2, 202407), 13036);
    EXPECT_EQ(Sink().Last(), "Los Tramos de Asignación Familiar de Jul 2024 se actualizaron según los datos en "
                             "www.previred.com.");

    // Previred answers nonsense (amounts growing with income): SUSESO is used.
    fuente.datosPrevired[3].Monto = 50000;
    fuente.suseso = true;
    fuente.datosSuseso = Publicados2024();
    UpdTramosAsigFam(ctx, 202408, false);
    EXPECT_EQ(Estado(202408), 2);
    EXPECT_EQ(Cuenta(202408), 4);
}

// Once a month's brackets are stored, a failing source or no source at all leaves them as they
// are. With the last argument false, nothing is shown either.
TEST_F(AsigFam, WithoutTheWebAndWithoutAskingNothingChanges) {
    fuente.previred = true;
    fuente.datosPrevired = Publicados2024();
    UpdTramosAsigFam(ctx, 202407, false);
    fuente.previred = false;
    Sink().Clear();
    UpdTramosAsigFam(ctx, 202407, false);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Estado(202407), 1);
    EXPECT_EQ(Cuenta(202407), 4);
    ctx.fuenteTramosAF = nullptr;  // no web service installed at all
    UpdTramosAsigFam(ctx, 202407, false);
    EXPECT_EQ(Cuenta(202407), 4);
}

TEST_F(AsigFam, EstimateFromTheMinimumIncomeWhenTheUserAgrees) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (201807, 27158, 47729, 288000)");
    fuente.motivo = "Previred: no hay conexión a Internet; Suseso: no hay conexión a Internet";
    // Answers are consumed in order: this No declines the estimate, so no rows are written.
    Sink().answers.push_back(vbNo);
    UpdTramosAsigFam(ctx, 201807, true);
    EXPECT_EQ(Cuenta(201807), 0);
    // The question says what is missing, why, and what it is needed for.
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string& pregunta = Sink().shown[0].text;
    for (const char* parte : {"No se pudieron obtener los Tramos de Asignación Familiar de ",
                              " desde Previred ni desde Suseso (Previred: no hay conexión a Internet; Suseso: no hay "
                              "conexión a Internet), y sin ellos no se puede calcular la Asignación Familiar del mes.",
                              "¿Desea que el sistema calcule una estimación"})
        EXPECT_NE(pregunta.find(parte), std::string::npos) << parte << "\n" << pregunta;
    // The question includes MotivoFalla's text in parentheses and does not use the wording "No fue
    // posible".
    EXPECT_EQ(pregunta.find("No fue posible"), std::string::npos);
    fuente.motivo.clear();
    Sink().answers.push_back(vbYes);
    UpdTramosAsigFam(ctx, 201807, true);
    ASSERT_EQ(Cuenta(201807), 4);
    // Estado 0 marks brackets estimated from the IMM. The last upper limit is 1,000 × 288,000.
    EXPECT_EQ(Estado(201807), 0);
    struct Tramo {
        int32_t n, monto, desde, hasta;
    } esperado[] = {{1, 11887, 0, 302200}, {2, 7259, 302200, 441395}, {3, 2295, 441395, 688427}, {4, 0, 688427, 288000000}};
    for (const auto& e : esperado) {
        Consulta q("SELECT Monto, RentaDesde, RentaHasta FROM TramosAsigFam WHERE AnoMes=201807 AND NumTramo=" +
                   std::to_string(e.n));
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Lng("Monto"), e.monto) << e.n;
        EXPECT_EQ(q.Lng("RentaDesde"), e.desde) << e.n;
        EXPECT_EQ(q.Lng("RentaHasta"), e.hasta) << e.n;
    }
    EXPECT_NE(Sink().Last().find("se actualizaron usando el IMM"), std::string::npos);

    // The UF table has no row for 201808, so even after a Yes the estimate stops asking for the
    // IMM and stores nothing.
    Sink().answers.push_back(vbYes);
    UpdTramosAsigFam(ctx, 201808, true);
    EXPECT_EQ(Sink().Last(), "Falta ingresar el IMM de Ago 2018.");
    EXPECT_EQ(Cuenta(201808), 0);
}

// Wrong numbering, an inverted range, an implausible amount and an all-zero table are each
// rejected.
TEST(TramosAF, PlausibilityOfWebBrackets) {
    EXPECT_TRUE(TramosAFValidos(Publicados2024()));
    TramosAF t = Publicados2024();
    t[2].NumTramo = 3;
    EXPECT_FALSE(TramosAFValidos(t));
    t = Publicados2024();
    t[2].RentaHasta = 100;  // range inverted
    EXPECT_FALSE(TramosAFValidos(t));
    t = Publicados2024();
    t[1].Monto = 2000000;
    EXPECT_FALSE(TramosAFValidos(t));
    EXPECT_FALSE(TramosAFValidos(TramosAF{}));
}

TEST_F(AsigFam, BracketLookups) {
    fuente.previred = true;
    fuente.datosPrevired = Publicados2024();
    UpdTramosAsigFam(ctx, 202407, false);
    // The amount is 0 for a bracket outside 1 to 4 and for a month without brackets.
    EXPECT_EQ(GetMontoTramoAF(0, 202407), 0);
    EXPECT_EQ(GetMontoTramoAF(5, 202407), 0);
    EXPECT_EQ(GetMontoTramoAF(1, 202407), 21243);
    EXPECT_EQ(GetMontoTramoAF(1, 202406), 0);
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, TramoAsigFam) VALUES (202407, 9, 1, 2)");
    // The employee's bracket is read from their Sueldos row for the month. There is none for
    // 202406 or for id 0, so both give 0.
    EXPECT_EQ(GetTramoAsigFam(9, 202407), 2);
    EXPECT_EQ(GetTramoAsigFam(9, 202406), 0);
    EXPECT_EQ(GetTramoAsigFam(0, 202407), 0);
}
