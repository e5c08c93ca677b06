// Year-picker range, value formats by unit, the export notices and the
// month-before test.
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "common/Clock.h"
#include "payroll/AyudasVentanas.h"
#include "support/TestSupport.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// Fixes the clock on 15 June 2024, so every year below is counted from 2024, and clears the open
// company after each test so that no range leaks between tests.
class AyudasVentanasTest : public ::testing::Test {
protected:
    void SetUp() override { SetClockForTests(DaysFromCivil(2024, 6, 15)); }
    void TearDown() override {
        SetClockForTests(std::nullopt);
        EmpresaActual = EmpresaActualRecord{};
    }
};

}  // namespace

TEST_F(AyudasVentanasTest, YearRangeWithAndWithoutACompany) {
    RangoAnos r = RangoCbAno(-1, 1);
    EXPECT_EQ(r.desde, 2014);  // the extra years count only with a company
    EXPECT_EQ(r.hasta, 2025);
    EXPECT_EQ(r.ano, 2024);

    // With a company, desde is ten years before its first year (2018) less the extra year: 2007,
    // or 2008 with no extra year; ano -1 takes the company's year, 2022.
    EmpresaActual.AnoMes = 202203;
    EmpresaActual.MinAnoMes = 201807;
    EmpresaActual.MaxAnoMes = 202204;
    r = RangoCbAno(-1, 1);
    EXPECT_EQ(r.desde, 2007);
    EXPECT_EQ(r.hasta, 2025);
    EXPECT_EQ(r.ano, 2022);
    r = RangoCbAno(2019, 0);
    EXPECT_EQ(r.desde, 2008);
    EXPECT_EQ(r.ano, 2019);
}

TEST_F(AyudasVentanasTest, ValuesByTheirUnit) {
    // tipo picks the unit; the expected texts use a decimal comma and a dot every three digits.
    struct Caso {
        int32_t tipo;
        double valor;
        int32_t dec;
        const char* texto;
    } casos[] = {
        {1, 0.035, 0, "3,50"},    // a fraction
        {1, 3.5, 0, "3,50"},      // already a percentage
        {1, -0.2, 0, "-20,00"},   // negative values are below 1 too
        {3, 1.5, 5, "1,50000"},
        {3, 1234.25, 2, "1.234,25"},
        {2, 1234567, 0, "1.234.567"},
        {4, 12.6, 0, "13"},       // "% SB" as a whole number
    };
    for (const Caso& c : casos) EXPECT_EQ(FmtValorTipo(c.tipo, c.valor, c.dec), c.texto) << c.tipo << " " << c.valor;
}

// Both notices share the opening in comun; the true one adds the CCAF limit, the false one lists
// Previred among the exports.
TEST_F(AyudasVentanasTest, ExportNotices) {
    const std::string comun =
        "ATENCIÓN\r\n\r\nEsta información no está incluida en la generación de Planillas y/o Anexos.\r\n\r\n";
    AvisoSoloExport(true);
    AvisoSoloExport(false);
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, comun +
                                        "Para incluir estos datos, debe utilizar la opción de exportar a Caja Los "
                                        "Andes o Caja La Araucana,\r\nPrevired no lo soporta si no tiene CCAF.");
    EXPECT_EQ(Sink().shown[1].text, comun +
                                        "Para incluir estos datos, debe utilizar la opción de exportar a Previred, "
                                        "Caja Los Andes o Caja La Araucana.");
    EXPECT_EQ(Sink().shown[1].style, 64);
}

// 31 March 2024 lies in a month before April 2024 but not before March itself, and a zero date
// never counts as before.
TEST_F(AyudasVentanasTest, DateInAMonthBefore) {
    const int32_t marzo = static_cast<int32_t>(DaysFromCivil(2024, 3, 31));
    EXPECT_TRUE(FechaAntesDeMes(marzo, 202404));
    EXPECT_FALSE(FechaAntesDeMes(marzo, 202403));
    EXPECT_FALSE(FechaAntesDeMes(0, 202404));
}
