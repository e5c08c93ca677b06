// The institution annexes on months worked by hand.
//
// IPS, March 2024, three employees in the book (and one kept out of it):
//   ALFA  FONASA, 1.000.000 taxable, health 70.000, accident 9.300 of which
//         SANNA 300, two dependants bracket B with 20.000, one retroactive
//         dependant with 10.000
//   BETA  former scheme and FONASA, 500.000, pension 94.250, health 35.000,
//         accident 4.650 of which SANNA 150
//   GAMA  Banmédica, 800.000, accident 7.440 of which SANNA 240
// Without mutual nor Caja: ISL = (9.000 + 4.500 + 7.200) + (300 + 150 + 240)
// = 21.390; balance = 105.000 + 94.250 + 20.700 - 20.000 - 10.000 + 690
// = 190.640.  With mutual and Caja only the FONASA employees are listed and
// the balance is 105.000 + 94.250 = 199.250.
#include <gtest/gtest.h>

#include "db/DbSession.h"
#include "payroll/MesEmpr.h"
#include "reports/AnexosInstituciones.h"
#include "reports/FixtureReportes.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

class AnexosTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        // Each test starts as a user without the private-roll view, so the listings hold only the
        // employees the test adds and no flag set by an earlier test carries over.
        Payroll().usuario.RolPrivado = false;
        // Catalogue ids are looked up by name rather than hard-coded. The queries alias the column
        // as N, which Num reads.
        banmedica_ = Id("SELECT idIsapre as N FROM Isapres WHERE Isapre='Banmédica'");
        caja_ = Id("SELECT idCaja as N FROM Cajas WHERE Caja='Los Andes'");
        mutual_ = Id("SELECT idMutual as N FROM Mutual WHERE Mutual='Mutual de Seguridad'");
        // Messages are cleared before each test, so assertions on Sink().Last() and
        // Sink().shown.size() see only what this test produced.
        Sink().Clear();
    }
    void TearDown() override {
        Sink().Clear();
        ReportesTest::TearDown();
    }
    // Narrows Num's numeric result to the int32 ids the report functions take.
    int32_t Id(const std::string& sql) { return static_cast<int32_t>(Num(sql)); }

    // Replaces the company's parameter row for one month: the delete before the insert keeps one
    // row even when a test calls this twice for the same month. An id of 0 means no mutual or no
    // Caja. Rates are fractions, so 0.0093 is shown as 0,93 %.
    void Parametros(int32_t anoMes, int32_t idMutual, double porcSeguro, int32_t idCaja, double porcCaja) {
        Exec("DELETE FROM AnoMesEmpr WHERE idEmpresa=" + E() + " AND AnoMes=" + std::to_string(anoMes));
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, idZona) VALUES (" + E() +
             ", " + std::to_string(anoMes) + ", " + std::to_string(idMutual) + ", " + N(porcSeguro) + ", " +
             std::to_string(idCaja) + ", " + N(porcCaja) + ", 0)");
    }
    // An employee with salary row, month result and (idIsapre > 0) health plan.
    int32_t Alta(const char* paterno, int32_t rut, const ResumenPrueba& r, int32_t idIsapre, bool noLibro = false,
                 int32_t anoMes = kMes) {
        // With noLibro true, the employee exists but is kept out of the book; DELTA in the INP
        // fixture relies on this.
        const int32_t id = Empleado({paterno, "UNO", "ANA", rut, false, noLibro});
        Sueldo(id, anoMes, 0);
        Resumen(id, anoMes, r);
        // With idIsapre 0 no health-plan row is written. ZETA in the Caja test depends on this to
        // be left out as having no health plan.
        if (idIsapre > 0)
            Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idIsapre, idEmpresa) VALUES (" + std::to_string(anoMes) + ", " +
                 std::to_string(id) + ", " + std::to_string(idIsapre) + ", " + E() + ")");
        // The history row carries the regime from the ResumenPrueba. It starts with Patronal 0,
        // which the Caja test later sets to -1 for its employer-paid employee.
        Exec("INSERT INTO EmplHist (idEmpresa, AnoMes, idEmpl, idAFP, Regimen, Patronal, idAFPSegCes) VALUES (" + E() +
             ", " + std::to_string(anoMes) + ", " + std::to_string(id) + ", 0, " + std::to_string(r.regimen) +
             ", 0, 0)");
        return id;
    }
    // Writes raw SQL assignments into the month result, for columns that ResumenPrueba does not
    // carry, such as SegAccSanna, CCAF or AsigFamiliar.
    void Pon(int32_t idEmpl, const std::string& asignaciones, int32_t anoMes = kMes) {
        Exec("UPDATE Resumen SET " + asignaciones + " WHERE idEmpl=" + std::to_string(idEmpl) +
             " AND AnoMes=" + std::to_string(anoMes));
    }
    // Sets only the taxable pay, health contribution and accident amount; every other field keeps
    // ResumenPrueba's default.
    static ResumenPrueba Monto(double impon, double salud, double segAcc) {
        ResumenPrueba r;
        r.imponPrev = impon;
        r.isapre = salud;
        r.segAcc = segAcc;
        return r;
    }
    // Reads a whole row as displayed text, so comparisons also check the formatting, such as
    // "1.000.000", and the empty cells.
    static std::vector<std::string> Fila(const GridModel& g, int32_t f) {
        std::vector<std::string> v;
        for (int32_t c = 0; c < g.Cols(); ++c) v.push_back(g.TextMatrix(f, c));
        return v;
    }

    // The month key is year * 100 + month: 202403 is March 2024.
    static constexpr int32_t kMes = 202403;
    int32_t banmedica_ = 0, caja_ = 0, mutual_ = 0;
    // grid_ is the detail, tot_ the TOTAL row, tot1_ the second totals row ("TOTAL CAJA …" or
    // "MUTUAL …"), and gr21227_ the "Ley 21.227" row.
    GridModel grid_, tot_, tot1_, gr21227_;
};

class AnexoINPTest : public AnexosTest {
protected:
    void SetUp() override {
        AnexosTest::SetUp();
        // Insurer id 1 is the plan that the file header calls FONASA, so ALFA's 70.000 fills the
        // FONASA column.
        alfa_ = Alta("ALFA", 11111111, Monto(1'000'000, 70'000, 9'300), 1);
        Pon(alfa_, "SegAccSanna=300, ImponSanna=1000000, AsigFamiliar=20000");
        // One family dependant plus one maternal dependant gives the "2" in the dependants column,
        // and bracket 2 gives the letter "B".
        Exec("UPDATE Sueldos SET NCargasFam=1, NCargasMat=1, NCargasInv=0, TramoAsigFam=2 WHERE idEmpl=" +
             std::to_string(alfa_));
        // One retroactive dependant worth 10.000 fills the last two columns. It makes
        // r.retroactivas true and is subtracted from the balance.
        Exec("INSERT INTO CargasRetroactivas (IdEmpl, AnoMes, Monto, IdEmpresa, NumCargas) VALUES (" +
             std::to_string(alfa_) + ", 202403, 10000, " + E() + ", 1)");
        ResumenPrueba beta = Monto(500'000, 35'000, 4'650);
        // Regime 1 is the former scheme. It puts BETA's 94.250 in the pension column and adds it
        // to the balance.
        beta.regimen = 1;
        beta.afp = 94'250;
        beta_ = Alta("BETA", 22222222, beta, 1);
        Pon(beta_, "SegAccSanna=150, ImponSanna=500000");
        // GAMA's 64.000 goes to an Isapre, so the FONASA column stays empty and the FONASA total
        // is 70.000 + 35.000 = 105.000.
        gama_ = Alta("GAMA", 33333333, Monto(800'000, 64'000, 7'440), banmedica_);
        Pon(gama_, "SegAccSanna=240, ImponSanna=800000");
        // DELTA is kept out of the book, which is why only three rows are listed.
        Alta("DELTA", 44444444, Monto(900'000, 63'000, 8'370), 1, true);
        // The detail grid has two fixed rows, so the first employee is row 2.
        IniGridAnexoINP(grid_, tot_);
    }
    int32_t alfa_ = 0, beta_ = 0, gama_ = 0;
};

TEST_F(AnexoINPTest, WithoutMutualNorCajaEveryEmployeeCarriesAccidentAndAllowances) {
    Parametros(kMes, 0, 0, 0, 0);
    const auto r = LlenaAnexoINP(Payroll(), DbSession.Db, kMes, -1, grid_, tot_);
    ASSERT_EQ(r.filas, 3);
    // The accident column shows the amount without SANNA: 9.300 - 300 = 9.000. BETA gets 4.650 -
    // 150 = 4.500 and GAMA 7.440 - 240 = 7.200; SANNA has its own column.
    EXPECT_EQ(Fila(grid_, 2), (std::vector<std::string>{"Alfa Uno, Ana", "11.111.111-1", "30", "1.000.000",
                                                        "1.000.000", "", "70.000", "9.000", "300", "B", "2", "20.000",
                                                        "1", "10.000"}));
    EXPECT_EQ(Fila(grid_, 3), (std::vector<std::string>{"Beta Uno, Ana", "22.222.222-2", "30", "500.000", "500.000",
                                                        "94.250", "35.000", "4.500", "150", "", "", "", "", ""}));
    EXPECT_EQ(Fila(grid_, 4), (std::vector<std::string>{"Gama Uno, Ana", "33.333.333-3", "30", "800.000", "800.000",
                                                        "", "", "7.200", "240", "", "", "", "", ""}));
    // The count cell carries a trailing space ("3 "). Taxable pay is totalled only in column 3,
    // not column 4.
    EXPECT_EQ(Fila(tot_, 0), (std::vector<std::string>{"TOTAL", "3 ", "", "2.300.000", "", "94.250", "105.000",
                                                       "20.700", "690", "", "2", "20.000", "1", "10.000"}));
    // resumen holds taxable, pension, FONASA, ISL, allowances, retroactive and balance, in that
    // order. The ISL entry is 20.700 + 690 = 21.390.
    EXPECT_EQ(r.resumen, (std::array<std::string, 7>{"2.300.000", "94.250", "105.000", "21.390", "20.000", "10.000",
                                                     "190.640"}));
    EXPECT_TRUE(r.retroactivas);
}

TEST_F(AnexoINPTest, AMutualLimitsTheListingToFonasaAndACajaTakesTheAllowances) {
    // In the three cases, GAMA first has no allowance, so only the two FONASA employees are
    // listed. Then a 5.000 allowance brings GAMA into the listing while the allowance total stays
    // 20.000. Finally a Caja takes the allowances: GAMA drops out and nothing is subtracted,
    // 105.000 + 94.250 = 199.250.
    struct Caso {
        int32_t idCaja;
        double asigGama;  // GAMA's allowance
        int32_t filas;
        const char* isl;
        const char* asig;
        const char* saldo;
    };
    // Without a Caja: 105.000 + 94.250 - 20.000 - 10.000 = 169.250.
    for (const Caso& c : {Caso{0, 0, 2, "0", "20.000", "169.250"}, Caso{0, 5'000, 3, "0", "20.000", "169.250"},
                          Caso{1, 5'000, 2, "0", "0", "199.250"}}) {
        // Failures are labelled with the expected row count.
        SCOPED_TRACE(c.filas);
        // With a mutual the accident columns stay empty for everybody.
        Parametros(kMes, mutual_, 0.0093, c.idCaja ? caja_ : 0, c.idCaja ? 0.006 : 0);
        // The database keeps GAMA's allowance between iterations, so each case sets it again.
        Pon(gama_, "AsigFamiliar=" + N(c.asigGama));
        const auto r = LlenaAnexoINP(Payroll(), DbSession.Db, kMes, -1, grid_, tot_);
        EXPECT_EQ(r.filas, c.filas);
        // With a mutual the accident total is "0", not an empty cell.
        EXPECT_EQ(tot_.TextMatrix(0, kInpSegAcc), "0");
        EXPECT_EQ(r.resumen[3], c.isl);
        EXPECT_EQ(r.resumen[4], c.asig);
        EXPECT_EQ(r.resumen[6], c.saldo);
        EXPECT_EQ(grid_.TextMatrix(2, kInpSegAcc), "");
    }
}

// With a Caja at 0,6 % the Caja takes 6.000 of ALFA's 70.000 and 3.000 of
// BETA's 35.000: the FONASA column and its total carry 64.000 + 32.000 =
// 96.000, and the balance is 96.000 + 94.250 = 190.250.
TEST_F(AnexoINPTest, TheFonasaTotalLeavesTheCajaShareOut) {
    Parametros(kMes, mutual_, 0.0093, caja_, 0.006);
    // The CCAF amounts are written straight into the month results. They are subtracted from each
    // FONASA cell: 70.000 - 6.000 = 64.000.
    Pon(alfa_, "CCAF=6000");
    Pon(beta_, "CCAF=3000");
    const auto r = LlenaAnexoINP(Payroll(), DbSession.Db, kMes, -1, grid_, tot_);
    ASSERT_EQ(r.filas, 2);
    EXPECT_EQ(grid_.TextMatrix(2, kInpFonasa), "64.000");
    EXPECT_EQ(grid_.TextMatrix(3, kInpFonasa), "32.000");
    EXPECT_EQ(tot_.TextMatrix(0, kInpFonasa), "96.000");
    EXPECT_EQ(r.resumen[2], "96.000");
    EXPECT_EQ(r.resumen[6], "190.250");
}

TEST_F(AnexoINPTest, AMonthWithoutParametersListsNothingAndLeavesTheSharedParametersAlone) {
    Parametros(kMes, 0, 0, 0, 0);
    PayrollContext& ctx = Payroll();
    // The shared parameters are loaded for March. The test then checks that filling an
    // unparameterised month leaves them at March.
    ctx.gMesEmpr = MesEmpr{};
    ASSERT_TRUE(LoadMesEmpr(ctx, kMes, ctx.gMesEmpr));
    LlenaAnexoINP(ctx, DbSession.Db, kMes, -1, grid_, tot_);
    // Two fixed rows plus the three employees.
    ASSERT_EQ(grid_.Rows(), 5);
    // February has no parameter row, so the call reports conParametros false.
    const auto r = LlenaAnexoINP(ctx, DbSession.Db, 202402, -1, grid_, tot_);
    EXPECT_FALSE(r.conParametros);
    EXPECT_EQ(grid_.Rows(), 2);  // the old rows are gone
    // The count still reads "0 " with its trailing space after everything is emptied.
    EXPECT_EQ(tot_.TextMatrix(0, kInpRut), "0 ");
    EXPECT_EQ(r.resumen[6], "0");
    EXPECT_NE(Sink().Last().find("No se encontró información para la empresa seleccionada en el mes"),
              std::string::npos);
    // The shared month parameters were not overwritten by the failed month.
    EXPECT_EQ(ctx.gMesEmpr.AnoMes, kMes);
}

TEST_F(AnexosTest, AMonthWithoutParametersEmptiesTheCajaAndMutualListingsToo) {
    Parametros(kMes, mutual_, 0.0093, caja_, 0.006);
    Alta("ALFA", 11111111, Monto(1'000'000, 70'000, 9'300), 1);
    IniGridAnexoCaja(grid_, tot_, tot1_);
    LlenaAnexoCaja(Payroll(), DbSession.Db, kMes, grid_, tot_, tot1_);
    // With ALFA alone, the Caja grid holds its two fixed rows plus one employee.
    ASSERT_EQ(grid_.Rows(), 3);
    Sink().Clear();
    EXPECT_FALSE(LlenaAnexoCaja(Payroll(), DbSession.Db, 202402, grid_, tot_, tot1_).conCaja);
    EXPECT_EQ(grid_.Rows(), 2);
    EXPECT_EQ(tot1_.TextMatrix(0, 0), "TOTAL CAJA 0,00%");  // never the month before's rate
    // Only the missing-parameters message is shown, with no second message about the Caja.
    EXPECT_EQ(Sink().shown.size(), 1u);                        // the missing parameters' message only

    IniGridAnexoMutual(grid_, tot_, tot1_, gr21227_);
    LlenaAnexoMutual(Payroll(), DbSession.Db, kMes, false, grid_, tot_, tot1_, gr21227_);
    // The mutual grid has a single fixed row, so here ALFA is row 1.
    ASSERT_EQ(grid_.Rows(), 2);
    // The call asks for whole-month leaves too, yet February without parameters still empties the
    // grid to its fixed row.
    const auto r = LlenaAnexoMutual(Payroll(), DbSession.Db, 202402, true, grid_, tot_, tot1_, gr21227_);
    EXPECT_FALSE(r.conParametros);
    EXPECT_EQ(grid_.Rows(), 1);
    EXPECT_EQ(tot1_.TextMatrix(0, 0), "MUTUAL 0,00%");
    EXPECT_EQ(tot1_.TextMatrix(0, kMuImponible), "0");
}

TEST(TramoLetraTest, BracketsMapToLettersAndAnythingElseToNothing) {
    // Brackets 1 to 4 map to A to D. Zero, negatives and anything above 4 give the empty text.
    for (auto [tramo, letra] : std::vector<std::pair<int32_t, std::string>>{
             {0, ""}, {1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, ""}, {-1, ""}})
        EXPECT_EQ(TramoLetra(tramo), letra) << tramo;
}

// Caja, March 2024 at 0,6 %: two FONASA employees of 500.001 (each Caja
// amount Redondea(3.000,006) = 3.000), one Isapre, one former scheme in
// FONASA (column 4, 400.000 x 0,006 = 2.400); an employer-paid one and one
// without a health plan are left out.
TEST_F(AnexosTest, CajaPlacesPayByRegimeAndHealthAndRoundsEachCajaAmount) {
    Parametros(kMes, 0, 0, caja_, 0.006);
    const int32_t alfa = Alta("ALFA", 11111111, Monto(500'001, 35'000, 0), 1);
    // Two family dependants in bracket 1 show as "2" and "A" on ALFA's row.
    Exec("UPDATE Sueldos SET NCargasFam=2, NCargasMat=0, NCargasInv=0, TramoAsigFam=1 WHERE idEmpl=" +
         std::to_string(alfa));
    Pon(alfa, "AsigFamiliar=30000");
    Alta("BETA", 22222222, Monto(500'001, 35'000, 0), 1);
    const int32_t gama = Alta("GAMA", 33333333, Monto(800'000, 56'000, 0), banmedica_);
    Pon(gama, "AsigFamiliar=10000");  // no dependants: not shown, not added
    ResumenPrueba delta = Monto(400'000, 28'000, 0);
    delta.regimen = 1;
    Alta("DELTA", 44444444, delta, 1);
    // The employer-paid employee is left out of the Caja listing once Patronal is -1.
    const int32_t patronal = Alta("EPSILON", 55555555, Monto(700'000, 49'000, 0), 1);
    Exec("UPDATE EmplHist SET Patronal=-1 WHERE idEmpl=" + std::to_string(patronal));
    // Insurer 0 writes no health-plan row, so ZETA is left out.
    Alta("ZETA", 66666666, Monto(600'000, 42'000, 0), 0);

    IniGridAnexoCaja(grid_, tot_, tot1_);
    const auto r = LlenaAnexoCaja(Payroll(), DbSession.Db, kMes, grid_, tot_, tot1_);
    ASSERT_EQ(r.filas, 4);
    // Rows come in name order. A FONASA employee's pay goes in column 3, an Isapre member's in
    // column 2, and former-scheme pay in FONASA in column 4.
    EXPECT_EQ(Fila(grid_, 2), (std::vector<std::string>{"Alfa Uno, Ana", "11.111.111-1", "", "500.001", "", "A", "2",
                                                        "30.000"}));
    EXPECT_EQ(Fila(grid_, 4), (std::vector<std::string>{"Delta Uno, Ana", "44.444.444-4", "", "", "400.000", "", "",
                                                        ""}));
    EXPECT_EQ(Fila(grid_, 5), (std::vector<std::string>{"Gama Uno, Ana", "33.333.333-3", "800.000", "", "", "", "",
                                                        ""}));
    EXPECT_EQ(Fila(tot_, 0), (std::vector<std::string>{"TOTAL", "4 ", "800.000", "1.000.002", "400.000", "", "",
                                                       "30.000"}));
    // Each FONASA Caja amount is rounded on its own, giving 3.000 + 3.000 = 6.000. The Isapre
    // column has no Caja amount.
    EXPECT_EQ(Fila(tot1_, 0),
              (std::vector<std::string>{"TOTAL CAJA 0,60%", "", "", "6.000", "2.400", "", "", ""}));

    // Another month's rate, and a month without a Caja: its message and an
    // empty listing, never the rows of the month before.
    Parametros(202402, 0, 0, caja_, 0.00625);
    // February's rate of 0,00625 is labelled with three decimals, "0,625%".
    LlenaAnexoCaja(Payroll(), DbSession.Db, 202402, grid_, tot_, tot1_);
    EXPECT_EQ(tot1_.TextMatrix(0, 0), "TOTAL CAJA 0,625%");
    Parametros(202401, 0, 0, 0, 0);
    // March is filled first so the grid holds rows. The January call must then empty them rather
    // than keep them.
    LlenaAnexoCaja(Payroll(), DbSession.Db, kMes, grid_, tot_, tot1_);
    Sink().Clear();
    const auto sin = LlenaAnexoCaja(Payroll(), DbSession.Db, 202401, grid_, tot_, tot1_);
    EXPECT_FALSE(sin.conCaja);
    // The message must start with this text; rfind at position 0 tests the prefix.
    EXPECT_EQ(Sink().Last().rfind("No hay una CCAF para el mes ", 0), 0u);
    EXPECT_EQ(grid_.Rows(), 2);
    EXPECT_EQ(tot_.TextMatrix(0, kCjFonasa), "0");
    EXPECT_EQ(tot1_.TextMatrix(0, 0), "TOTAL CAJA 0,00%");
}

// Mutual, March 2024 at 0,93 %:
//   ALFA  1.000.000, accident 9.300, SANNA 300           mutual 9.000
//   BETA  independent 600.000, his own 5.580, SANNA 180, Law 21.227 1.000
//   GAMA  400.000, accident 3.720, SANNA 120, Law 21.227 500
//                                                        mutual 4.100
//   ZETA  100.000, accident 930, SANNA 30, on leave the whole month
//                                                        mutual 900
//   DELTA nothing, on leave the whole month (31 days); EPSILON 20 days.
TEST_F(AnexosTest, MutualSplitsIndependentsAndListsWholeMonthLeavesOnRequest) {
    // Only a mutual is set, with no Caja, for March.
    Parametros(kMes, mutual_, 0.0093, 0, 0);
    const int32_t alfa = Alta("ALFA", 11111111, Monto(1'000'000, 70'000, 9'300), 1);
    Pon(alfa, "SegAccSanna=300, ImponSanna=1000000");
    const int32_t beta = Alta("BETA", 22222222, Monto(600'000, 42'000, 0), 1);
    Pon(beta, "SegAccEmpl=5580, SegAccSanna=180, ImponSanna=600000, CotAcc21227=1000");
    // SegAccPat -1 marks BETA as independent. BETA's taxable pay moves to column 3 and the 5.580
    // BETA pays himself is totalled there.
    Exec("UPDATE Empleados SET SegAccPat=-1 WHERE idEmpl=" + std::to_string(beta));
    const int32_t gama = Alta("GAMA", 33333333, Monto(400'000, 28'000, 3'720), 1);
    Pon(gama, "SegAccSanna=120, ImponSanna=400000, CotAcc21227=500");
    const int32_t zeta = Alta("ZETA", 66666666, Monto(100'000, 7'000, 930), 1);
    Pon(zeta, "SegAccSanna=30, ImponSanna=100000");
    const int32_t delta = Alta("DELTA", 44444444, Monto(0, 0, 0), 1);
    const int32_t epsilon = Alta("EPSILON", 55555555, Monto(0, 0, 0), 1);
    // Thirty-one days from day 1 cover all of March; twenty days do not.
    for (auto [id, dias] : {std::pair{zeta, 31}, {delta, 31}, {epsilon, 20}})
        Exec("INSERT INTO Licencias (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa) VALUES (" + std::to_string(id) +
             ", 202403, 1, " + std::to_string(dias) + ", " + E() + ")");

    IniGridAnexoMutual(grid_, tot_, tot1_, gr21227_);
    auto r = LlenaAnexoMutual(Payroll(), DbSession.Db, kMes, false, grid_, tot_, tot1_, gr21227_);
    // DELTA and EPSILON have no amounts, so without leaves only ALFA, BETA, GAMA and ZETA are
    // listed.
    ASSERT_EQ(r.filas, 4);
    EXPECT_EQ(Fila(grid_, 1), (std::vector<std::string>{"Alfa Uno, Ana", "11.111.111-1", "1.000.000", "",
                                                        "1.000.000", "300", std::to_string(alfa)}));
    EXPECT_EQ(Fila(grid_, 2), (std::vector<std::string>{"Beta Uno, Ana", "22.222.222-2", "", "600.000", "600.000",
                                                        "180", std::to_string(beta)}));
    // Column 2 adds up the non-independent taxable pay: 1.000.000 + 400.000 + 100.000 = 1.500.000.
    EXPECT_EQ(Fila(tot_, 0), (std::vector<std::string>{"TOTAL", "4 ", "1.500.000", "600.000", "", "Sanna 0,03%", ""}));
    // The mutual total is 9.000 + 4.100 + 900 = 14.000. SANNA adds up to 300 + 180 + 120 + 30 =
    // 630.
    EXPECT_EQ(Fila(tot1_, 0), (std::vector<std::string>{"MUTUAL 0,93%", "", "14.000", "5.580", "", "630", ""}));
    // The Law 21.227 total is BETA's 1.000 plus GAMA's 500.
    EXPECT_EQ(Fila(gr21227_, 0), (std::vector<std::string>{"Ley 21.227 ", "", "1.500", "", "", "", ""}));

    r = LlenaAnexoMutual(Payroll(), DbSession.Db, kMes, true, grid_, tot_, tot1_, gr21227_);
    ASSERT_EQ(r.filas, 5);  // DELTA once, ZETA not twice, EPSILON not at all
    EXPECT_EQ(Fila(grid_, 5), (std::vector<std::string>{"Delta Uno, Ana", "44.444.444-4", "0", "", "", "", ""}));
    EXPECT_EQ(tot_.TextMatrix(0, kMuRut), "5 ");
    // Adding the leaves changes no mutual amount.
    EXPECT_EQ(tot1_.TextMatrix(0, kMuImponible), "14.000");

    // A month whose parameters name no mutual and nobody with an amount.
    Parametros(202402, 0, 0, 0, 0);
    r = LlenaAnexoMutual(Payroll(), DbSession.Db, 202402, false, grid_, tot_, tot1_, gr21227_);
    EXPECT_EQ(Fila(tot_, 0), (std::vector<std::string>{"TOTAL", "0 ", "0", "0", "", "", ""}));
    EXPECT_EQ(Fila(tot1_, 0), (std::vector<std::string>{"MUTUAL 0,00%", "", "0", "0", "", "", ""}));
    EXPECT_EQ(Fila(gr21227_, 0), (std::vector<std::string>{"Ley 21.227 ", "", "0", "", "", "", ""}));
}

TEST(TasaSannaAnexoTest, TheSannaLabelFollowsTheMonthsRate) {
    // The format uses a decimal comma and at least two decimals; a third appears only when it is
    // not zero.
    EXPECT_EQ(FmtPorcentaje(0.0003), "0,03%");
    EXPECT_EQ(FmtPorcentaje(0.006), "0,60%");
    EXPECT_EQ(FmtPorcentaje(0.00625), "0,625%");
}

// APV, March 2024: ALFA has two contracts (Habitat 50.000, Provida 30.000)
// and an agreed deposit of 20.000; BETA one (Habitat 40.000); GAMA a
// contract but no month result.
TEST_F(AnexosTest, ApvListsEachContractWithItsOwnDepositAndTheAgreedDepositOnce) {
    const int32_t habitat = Id("SELECT idAPV as N FROM NombresAPV WHERE APV='Habitat'");
    const int32_t provida = Id("SELECT idAPV as N FROM NombresAPV WHERE APV='Provida'");
    ResumenPrueba a;
    a.apv = 80'000;
    // ALFA's 80.000 in the month result equals the two contracts, 50.000 + 30.000.
    const int32_t alfa = Alta("ALFA", 11111111, a, 1);
    Pon(alfa, "DepConv=20000");
    ResumenPrueba b;
    b.apv = 40'000;
    const int32_t beta = Alta("BETA", 22222222, b, 1);
    // GAMA has a contract but no month result, which keeps GAMA out of the listing.
    const int32_t gama = Empleado({"GAMA", "UNO", "ANA", 33333333});
    auto contrato = [&](int32_t id, int32_t apv, int32_t valor) {
        // ValorAPVPs is the contract amount in pesos that the listing shows for each row.
        Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, idEmpresa, ValorAPVPs) VALUES (202403, " +
             std::to_string(id) + ", " + std::to_string(apv) + ", " + E() + ", " + std::to_string(valor) + ")");
    };
    contrato(alfa, habitat, 50'000);
    contrato(alfa, provida, 30'000);
    contrato(beta, habitat, 40'000);
    contrato(gama, habitat, 10'000);

    IniGridAnexoAPV(grid_, tot_);
    // -1 lists every institution. Rows are ordered by institution, then by name.
    auto r = LlenaAnexoAPV(Payroll(), DbSession.Db, kMes, -1, grid_, tot_);
    ASSERT_EQ(r.filas, 3);
    EXPECT_EQ(Fila(grid_, 1), (std::vector<std::string>{"Habitat", "Alfa Uno, Ana", "11.111.111-1", "50.000",
                                                        "20.000"}));
    // The agreed deposit appears once per employee, on ALFA's first listed row. Other rows show 0,
    // so the total counts 20.000 once.
    EXPECT_EQ(Fila(grid_, 2), (std::vector<std::string>{"Habitat", "Beta Uno, Ana", "22.222.222-2", "40.000", "0"}));
    EXPECT_EQ(Fila(grid_, 3), (std::vector<std::string>{"Provida", "Alfa Uno, Ana", "11.111.111-1", "30.000", "0"}));
    EXPECT_EQ(Fila(tot_, 0), (std::vector<std::string>{"", "TOTAL", "3 ", "120.000", "20.000"}));

    // Filtered to Provida, ALFA's only remaining row now carries the agreed deposit.
    r = LlenaAnexoAPV(Payroll(), DbSession.Db, kMes, provida, grid_, tot_);
    ASSERT_EQ(r.filas, 1);
    EXPECT_EQ(Fila(grid_, 1), (std::vector<std::string>{"Provida", "Alfa Uno, Ana", "11.111.111-1", "30.000",
                                                        "20.000"}));
}

}  // namespace
}  // namespace qsr::test
