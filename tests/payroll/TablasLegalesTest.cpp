// Built-in legal tables: taxable caps by month, the income-tax table of each
// period, SANNA and Caja rates and the SIS-rate notice.
#include <gtest/gtest.h>

#include "payroll/PayrollContext.h"
#include "payroll/TablasLegales.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

TEST(TablasLegales, PensionAndUnemploymentCapsByMonth) {
    // Caps published by the Superintendencia de Pensiones for each period.
    struct Case {
        int32_t mes;
        double afp;
        double afc;
    } cases[] = {
        {200506, 60.0, 90.0},   {201001, 64.7, 97.1},   {201812, 78.3, 117.5},
        {201901, 79.3, 119.0},  {201902, 79.2, 118.9},  {201912, 79.2, 118.9},
        {202001, 80.2, 120.3},  {202002, 80.2, 120.4},  {202012, 80.2, 120.4},
        {202101, 81.7, 122.7},  {202102, 81.6, 122.6},
        // 2022 and 2023 kept the 2021 caps.
        {202201, 81.6, 122.6},  {202312, 81.6, 122.6},
        {202401, 84.3, 126.6},  {202412, 84.3, 126.6},
        {202501, 87.8, 131.9},  {202512, 87.8, 131.9},
        {202601, 90.0, 135.2},  {209912, 90.0, 135.2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TopeImpAFP(c.mes, 0), c.afp) << c.mes;
        EXPECT_DOUBLE_EQ(TopeImpAFC(c.mes), c.afc) << c.mes;
    }
}

TEST(TablasLegales, OldRegimeOneHasItsFixedCap) {
    EXPECT_DOUBLE_EQ(TopeImpAFP(200506, 1), 60.0);
    EXPECT_DOUBLE_EQ(TopeImpAFP(202306, 1), 60.0);
    EXPECT_DOUBLE_EQ(TopeImpAFP(202306, 2), 81.6);
}

TEST(TablasLegales, MonthBeforeTheTableHasNoCapAndNoBox) {
    Sink().Clear();
    EXPECT_EQ(TopeImpAFP(0, 0), 0);
    EXPECT_EQ(TopeImpAFC(189912), 0);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST(TablasLegales, TenPercentOfThePensionCap) {
    EXPECT_DOUBLE_EQ(TopeAFP10(202101), 8.17);
    EXPECT_DOUBLE_EQ(TopeAFP10(201901), 7.93);
    EXPECT_DOUBLE_EQ(TopeAFP10(202501), 8.78);
}

TEST(TablasLegales, IncomeTaxTableOfEachPeriod) {
    struct Bracket {
        double desde, hasta, factor, rebajar;
    };
    // Second-category tax (Ley de la Renta art. 43) in UTM: 2013-2016 and
    // from 2020 the top rate is 40 %; 2017-2019 it is 35 % from 120 UTM.
    const Bracket desde2020[] = {
        {0, 13.5, 0, 0},          {13.5, 30, 0.04, 0.54},   {30, 50, 0.08, 1.74},
        {50, 70, 0.135, 4.49},    {70, 90, 0.23, 11.14},    {90, 120, 0.304, 17.8},
        {120, 310, 0.35, 23.32},  {310, 100000, 0.4, 38.82},
    };
    TablaTramosImpto t{};
    ASSERT_EQ(TablaImpuesto(t, 202001), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(t[i + 1].Desde, desde2020[i].desde) << i;
        EXPECT_DOUBLE_EQ(t[i + 1].Hasta, desde2020[i].hasta) << i;
        EXPECT_DOUBLE_EQ(t[i + 1].Factor, desde2020[i].factor) << i;
        EXPECT_DOUBLE_EQ(t[i + 1].Rebajar, desde2020[i].rebajar) << i;
    }
    EXPECT_EQ(t[9].Hasta, -1);

    TablaTramosImpto c{};
    c[9].Hasta = 777;  // beyond the end row: untouched
    ASSERT_EQ(TablaImpuesto(c, 201912), 7);
    EXPECT_DOUBLE_EQ(c[7].Desde, 120);
    EXPECT_DOUBLE_EQ(c[7].Hasta, 100000);
    EXPECT_DOUBLE_EQ(c[7].Factor, 0.35);
    EXPECT_DOUBLE_EQ(c[7].Rebajar, 23.32);
    EXPECT_EQ(c[8].Hasta, -1);
    EXPECT_EQ(c[9].Hasta, 777);

    TablaTramosImpto b{};
    ASSERT_EQ(TablaImpuesto(b, 201301), 8);
    EXPECT_DOUBLE_EQ(b[8].Factor, 0.4);
    EXPECT_DOUBLE_EQ(b[8].Rebajar, 30.67);
    TablaTramosImpto a{};
    ASSERT_EQ(TablaImpuesto(a, 201212), 8);
    EXPECT_DOUBLE_EQ(a[2].Factor, 0.05);
    EXPECT_DOUBLE_EQ(a[8].Rebajar, 28.475);
}

TEST(TablasLegales, EveryTaxTableIsContinuousAtItsLimits) {
    // The rebates are what makes the tax the same on both sides of a limit.
    for (int32_t mes : {201001, 201501, 201801, 202401}) {
        TablaTramosImpto t{};
        const int n = TablaImpuesto(t, mes);
        for (int i = 1; i < n; ++i) {
            const double limite = t[i].Hasta;
            EXPECT_DOUBLE_EQ(t[i + 1].Desde, limite);
            EXPECT_NEAR(limite * t[i].Factor - t[i].Rebajar, limite * t[i + 1].Factor - t[i + 1].Rebajar, 1e-9)
                << mes << " bracket " << i;
        }
    }
}

TEST(TablasLegales, SannaAndCajaRatesByMonth) {
    EXPECT_EQ(TasaSanna(201712), 0);
    EXPECT_DOUBLE_EQ(TasaSanna(201801), 0.00015);
    EXPECT_DOUBLE_EQ(TasaSanna(201912), 0.0002);
    EXPECT_DOUBLE_EQ(TasaSanna(202001), 0.0003);
    EXPECT_DOUBLE_EQ(PorcCCAF(202011), 0.006);
    EXPECT_DOUBLE_EQ(PorcCCAF(202012), 0.031);
    EXPECT_DOUBLE_EQ(PorcCCAF(202201), 0.031);
    EXPECT_DOUBLE_EQ(PorcCCAF(202202), 0.0645);
}

// Law 21.561: the legal week is 45 hours until 25 April 2024, 44 from the
// 26th, 42 from 26 April 2026 and 40 from 26 April 2028; each April keeps
// the week of most of its days.  Part time is at most two thirds of it: 30
// of 45, 29,33 of 44, 28 of 42, 26,67 of 40.
TEST(TablasLegales, LegalWeekAndThePartTimeLine) {
    const std::pair<int32_t, int32_t> semanas[] = {{202403, 45}, {202404, 45}, {202405, 44}, {202411, 44},
                                                   {202604, 44}, {202605, 42}, {202804, 42}, {202805, 40},
                                                   {203001, 40}, {201001, 45}};
    for (const auto& [mes, horas] : semanas) EXPECT_EQ(JornadaMaxima(mes), horas) << mes;
    struct Caso {
        double horas;
        int32_t mes;
        bool parcial;
    };
    const Caso casos[] = {{30, 202403, true},    {30.5, 202403, false}, {30, 202404, true},
                          {30, 202411, false},   {29.33, 202411, true}, {29.34, 202411, false},
                          {28, 202605, true},    {28.5, 202605, false}, {26.66, 202805, true},
                          {26.67, 202805, false}, {45, 202403, false},  {20, 202411, true}};
    for (const Caso& c : casos) EXPECT_EQ(JornadaParcial(c.horas, c.mes), c.parcial) << c.horas << " " << c.mes;
    // The payslip's note names the line of its month, cut to hundredths so
    // that the week it names is part time (26,66 of 40, not 26,67).
    const std::pair<int32_t, const char*> lineas[] = {{202404, "30"}, {202405, "29,33"}, {202604, "29,33"},
                                                      {202605, "28"}, {202805, "26,66"}};
    for (const auto& [mes, linea] : lineas) EXPECT_EQ(LineaJornadaParcial(mes), linea) << mes;
}

TEST(TablasLegales, SisRateNoticeForEarly2021AtMostFiveTimes) {
    PayrollContext ctx;
    Sink().Clear();
    AvisoTasaSIS(ctx, 202104, 0.0199);
    AvisoTasaSIS(ctx, 202101, 0.023);
    EXPECT_TRUE(Sink().shown.empty());
    AvisoTasaSIS(ctx, 202101, 0.0199);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("cambió de 1.99% a 2.3%"), std::string::npos);
    for (int i = 0; i < 6; ++i) AvisoTasaSIS(ctx, 202102, 0.0199);
    EXPECT_EQ(Sink().shown.size(), 5u);
}
