// The month's run reads its employees' input rows a block at a time: each
// employee still gets exactly what the database holds when it is computed.
// Figures are the test company's (base 1.000.000: AFP 105.800, Fonasa
// 70.000, unemployment 6.000, no tax, net 818.200).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "StoreEmpresaPrueba.h"
#include "payroll/CalcMes.h"
#include "payroll/LecturasMes.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;
using qsr::test::Sink;

namespace {

class LecturasMesTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        Mes(202404);
        ctx.empresa.AnoMes = 202404;
    }
    void Empleados(int32_t n) {
        for (int32_t id = 1; id <= n; ++id) {
            Empleado(id);
            Sueldo(id, 202404);
        }
    }
    double Resumen(int32_t id, const std::string& col) {
        return Col("Resumen", col, "AnoMes=202404 And idEmpl=" + std::to_string(id));
    }
    void Bono(int32_t id, double monto) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES (1, " +
             std::to_string(id) + ", 202404, 'Producción', " + std::to_string(monto) + ", 1, 2)");
    }
    ResultadoCalcMes Corre(const std::vector<int32_t>& ids) { return CalcMesLiq(ctx, 202404, ids, "Emitir"); }
};

}  // namespace

TEST_F(LecturasMesTest, AMovementEditedBetweenRunsIsSeenByTheNext) {
    Empleados(3);
    Bono(2, 50000);
    ASSERT_EQ(Corre({1, 2, 3}).grabadas, 3);
    EXPECT_EQ(Resumen(2, "Bono"), 50000);
    EXPECT_EQ(Resumen(1, "Bono"), 0);

    Exec("UPDATE Bonos SET Monto=80000 WHERE idEmpl=2");
    Bono(3, 10000);
    ASSERT_EQ(Corre({1, 2, 3}).grabadas, 3);
    EXPECT_EQ(Resumen(2, "Bono"), 80000);
    EXPECT_EQ(Resumen(3, "Bono"), 10000);
    // The run's reading is gone with the run.
    EXPECT_EQ(ctx.lecturas, nullptr);
}

TEST_F(LecturasMesTest, TheNegativeNetCarryOverIsReadAfterItIsRemoved) {
    // An advance of 900.000 against a net of 818.200: 81.800 carried over.
    Empleados(2);
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    for (int vez = 0; vez < 2; ++vez) {
        Sink().answers = {vbYes};
        ASSERT_EQ(Corre({1, 2}).grabadas, 2);
        // Each run removes the bonus it made before and books it again once;
        // the run's own reading of the bonuses must not count the old one.
        EXPECT_EQ(Resumen(1, "Anticipo"), 900000) << vez;
        EXPECT_EQ(Resumen(1, "TotalHaberes"), 1081800) << vez;
        EXPECT_EQ(Resumen(1, "Liquido"), 0) << vez;
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE idEmpl=1"), 1) << vez;
        EXPECT_EQ(Resumen(2, "TotalHaberes"), 1000000) << vez;
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos WHERE idEmpl=1 And AnoMes=202405"), 1) << vez;
    }
    // Not wanted any more: the pair the run knows of is removed.
    Sink().answers = {vbNo};
    ASSERT_EQ(Corre({1, 2}).grabadas, 2);
    EXPECT_EQ(Resumen(1, "TotalHaberes"), 1000000);
    EXPECT_EQ(Resumen(1, "Liquido"), -81800);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Prestamos"), 0);
}

TEST_F(LecturasMesTest, AnEmployeeMetAgainInTheRunIsReadFromTheDatabase) {
    Empleados(2);
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 1, 202404, 'Anticipo', 900000)");
    // Each calculation of employee 1 asks about the carry-over and warns of
    // its net pay of 0.
    Sink().answers = {vbYes, vbYes, vbYes, vbYes};
    const ResultadoCalcMes r = Corre({1, 2, 1});
    EXPECT_EQ(r.grabadas, 3);
    EXPECT_EQ(Resumen(1, "TotalHaberes"), 1081800);
    EXPECT_EQ(Resumen(1, "Liquido"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE idEmpl=1"), 1);
}

TEST_F(LecturasMesTest, EveryBlockOfALongRunIsRead) {
    // The second block starts at the run's position kBloque, whatever the
    // order of the list.
    const auto n = static_cast<int32_t>(LecturasMes::kBloque) + 2;
    Empleados(n);
    std::vector<int32_t> ids;
    for (int32_t id = n; id >= 1; --id) ids.push_back(id);
    Bono(1, 30000);
    Bono(2, 20000);
    Bono(n, 10000);
    ASSERT_EQ(Corre(ids).grabadas, n);
    EXPECT_EQ(Resumen(n, "Bono"), 10000);
    EXPECT_EQ(Resumen(2, "Bono"), 20000);
    EXPECT_EQ(Resumen(1, "Bono"), 30000);
    EXPECT_EQ(Resumen(3, "Bono"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen WHERE AnoMes=202404"), n);
}

TEST_F(LecturasMesTest, TheTaxBracketIsFoundInTheMonthsBrackets) {
    // Base 3.000.000: tax base 3.000.000 - 317.400 - 210.000 - 18.000 =
    // 2.454.600, between 30 and 50 UTM: 8 % less 1,74 UTM (113.100) = 83.268.
    // Base 1.000.000 stays below 13,5 UTM: no tax.
    Empleado(1);
    Sueldo(1, 202404, 3000000);
    Empleado(2);
    Sueldo(2, 202404);
    ASSERT_EQ(Corre({1, 2}).grabadas, 2);
    EXPECT_EQ(Resumen(1, "BImponImpUnic"), 2454600);
    EXPECT_EQ(Resumen(1, "Impto"), 83268);
    EXPECT_EQ(Resumen(2, "Impto"), 0);
}

// With more than a few months stored, each employee's month of bonuses is
// found by the employee's own key: the rows of other months are never
// counted, and the negative-net carry-over of another month is left alone.
TEST_F(LecturasMesTest, AYearOfMonthsReadsEachEmployeesOwnMonth) {
    for (int32_t mes : {202310, 202311, 202312, 202401, 202402, 202403}) Mes(mes);
    Empleados(2);
    Exec("INSERT INTO TiposBono (idTBono, idEmpresa, CodTBono, Descrip, ImponTrib, SemCorrida, Gratif, HExtra, "
         "Proporc, CodLRE) VALUES (7, 1, 'TURNO', 'Turno', 1, 0, 0, 0, 0, 0)");
    // Employee 1: 50.000 this month, 99.999 the month before; employee 2
    // only two months ago.
    for (const auto& [empl, mes, monto] : {std::tuple{1, 202404, 50000}, {1, 202403, 99999}, {2, 202402, 70000}})
        Exec("INSERT INTO BonosAdm (idEmpresa, idEmpl, AnoMes, idTBono, TipoValor, Monto) VALUES (1, " +
             std::to_string(empl) + ", " + std::to_string(mes) + ", 7, 2, " + std::to_string(monto) + ")");
    // Employee 2's carry-over bonus of March stays; April's is made by the run.
    Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor) VALUES (1, 2, 202403, "
         "'(Bono por saldo negativo.)', 12345, 2, 2)");
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Monto) VALUES (1, 2, 202404, 'Anticipo', 900000)");
    for (int vez = 0; vez < 2; ++vez) {
        Sink().answers = {vbYes};
        ASSERT_EQ(Corre({1, 2}).grabadas, 2) << vez;
        EXPECT_EQ(Resumen(1, "Bono"), 50000) << vez;
        EXPECT_EQ(Resumen(2, "Bono"), 0) << vez;
        // 818.200 net against a 900.000 advance: 81.800 carried over.
        EXPECT_EQ(Resumen(2, "TotalHaberes"), 1081800) << vez;
        EXPECT_EQ(Resumen(2, "Liquido"), 0) << vez;
        EXPECT_EQ(Num("SELECT Count(*) as N FROM Bonos WHERE idEmpl=2 And AnoMes=202404"), 1) << vez;
        EXPECT_EQ(Num("SELECT Monto as N FROM Bonos WHERE idEmpl=2 And AnoMes=202403"), 12345) << vez;
    }
}
