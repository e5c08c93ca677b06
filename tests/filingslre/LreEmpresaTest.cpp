// The book of a company of 25 employees in April 2024, computed and stored
// by the payroll engine and then given the cases the book must declare:
// coded and unclassified bonuses, an owner's salary, a tax split, a
// termination with indemnities, days over the month, vacation days, unions
// of two companies, deduction lines coded and not, overtime at other
// factors, a 7-digit RUT and three employees on the private roll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LreDatosPrueba.h"
#include "common/Msg.h"
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreColumnas.h"
#include "filings/lre/LreConsultas.h"
#include "filings/lre/LreFilas.h"
#include "payroll/LeeLiquidacion.h"
#include "support/TestSupport.h"
#include "grid/GridModel.h"

namespace qsr::test {
namespace {

using namespace lre;

constexpr const char* kMsgBonos = "Hay bonos no clasificados para el LRE, se usa una de las columnas para declararlos.";
constexpr const char* kMsgDescuentos =
    "Hay descuentos no clasificados para el LRE, se usa una de las columnas para declararlos.";
constexpr const char* kMsgRolPrivado =
    "Hay empleados que están clasificados como Rol Privado que no serán incluidos en el archivo.";

std::string Rut(int32_t id) {
    static const char* const kRuts[] = {
        "15000001-7", "15000002-5", "15000003-3", "15000004-1", "15000005-K", "15000006-8", "15000007-6",
        "15000008-4", "15000009-2", "15000010-6", "15000011-4", "15000012-2", "15000013-0", "15000014-9",
        "15000015-7", "15000016-5", "15000017-3", "15000018-1", "15000019-K", "15000020-3", "15000021-1",
        "15000022-K", "15000023-8", "15000024-6"};
    // The last one has a 7-digit RUT: it heads the book.
    return id == 25 ? "9876543-3" : kRuts[id - 1];
}

class LreEmpresaTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        Empresa(ctx, 76543212);
        ctx.usuario.RolPrivado = true;
        for (int32_t id = 1; id <= 25; ++id) Empleado(id, Rut(id), "EMPLEADO " + std::to_string(id));
        // Deduction lines the payslip computes: alimony coded 3186 and an
        // unclassified one.
        Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, TipoValor, CodLRE) VALUES "
             "(1, 15, ?, 'Pensión alimentos', 800, 2, 3186), (1, 15, ?, 'Casino', 150, 2, 0)",
             {DbValue(kMes), DbValue(kMes)});
        // Individual voluntary savings of 600 under regime B.
        Exec("INSERT INTO APVEmp (AnoMes, idEmpl, idAPV, TipoAPV, ValorAPV, idEmpresa, FormaPago, idRegimen) "
             "SELECT ?, 20, Min(idAPV), 2, 600, 1, 1, 2 FROM NombresAPV",
             {DbValue(kMes)});
        for (int32_t id = 1; id <= 25; ++id) Calcula(ctx, id);
        ASSERT_EQ(Num("SELECT APV as N FROM Resumen WHERE idEmpl=20"), 600);
        ASSERT_EQ(Num("SELECT OtrosDesc as N FROM Resumen WHERE idEmpl=15"), 950);

        // The cases, stored as the month holds them.
        Exec("UPDATE Empleados SET Patronal=1 WHERE idEmpl=2");
        Exec("UPDATE EmplHist SET Patronal=1 WHERE idEmpl=2");
        Exec("UPDATE Resumen SET SueldoBase=900, ValNoTrab=100, DescAtraso=0 WHERE idEmpl=2");
        // 880.500 of remunerations is in the second bracket: 4 % less
        // 0,54 UTM = 35.220 - 35.100 = 120.
        Bono(3, 2417, 3, 20000);
        Exec("UPDATE Resumen SET BImponImpUnic=900500, Impto=150 WHERE idEmpl=3");
        Bono(4, 2306, 2, 3000);
        Bono(4, 2311, 2, 4000);
        Bono(5, 0, 1, 500);
        for (int32_t id = 6; id <= 9; ++id) Bono(id, 0, 1, 1000);
        Exec("UPDATE Empleados SET FTermino=? WHERE idEmpl=10", {DbValue(Dia(2024, 4, 15))});
        Exec("INSERT INTO MovPersonal (IdMovPersonal, IdEmpl, AnoMes, TipoMov, Desde, Hasta, IdEmpresa) VALUES "
             "(40, 10, ?, 2, ?, ?, 1)",
             {DbValue(kMes), DbValue(Dia(2024, 4, 15)), DbValue(Dia(2024, 4, 15))});
        Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, CodArtic, AnoMes, IndFeriado, IndAnos, "
             "IndAviso) VALUES (1, 10, 40, 4, ?, 100, 200, 300)",
             {DbValue(kMes)});
        Exec("UPDATE Resumen SET AsigFamiliar=20, TotalHaberes=800, TotDescuentos=150 WHERE idEmpl=11");
        Exec("UPDATE Resumen SET DiasTrab=31 WHERE idEmpl=12");
        Exec("INSERT INTO DiasLibres (idEmpl, AnoMes, DiaInicio, nDias, idEmpresa, Tipo, nHabiles) VALUES "
             "(13, ?, 8, 17, 1, 1, 12.5)",
             {DbValue(kMes)});
        // Union 3 of another company comes first in its table.
        Exec("INSERT INTO Sindicatos (idEmpresa, RutSind, CodSind, Sindicato) VALUES (2, 70111222, 3, 'Otro'), "
             "(1, 65123456, 3, 'Propio')");
        Exec("UPDATE Empleados SET CodSind=3 WHERE idEmpl=14");
        Exec("UPDATE EmplHist SET CodSind=3 WHERE idEmpl=14");
        Exec("UPDATE Resumen SET HorasExt=1000, HorasExt100=200, OtrasHrsExt=30 WHERE idEmpl=16");
        Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl IN (17, 18, 19)");

        FillLreCols(cols);
        InitLreGrid(grid, cols);
        grid.SetHeight(3000);
        Sink().Clear();
    }
    void TearDown() override { CierraBase(); }

    void Bono(int32_t id, int32_t codigo, int32_t clase, double monto) {
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Valor, Imponible, TipoValor, CodLRE) "
             "VALUES (1, ?, ?, 'Bono', ?, ?, ?, 2, ?)",
             {DbValue(id), DbValue(kMes), DbValue(monto), DbValue(monto), DbValue(clase), DbValue(codigo)});
    }

    // The book's row of the employee with that RUT, -1 when absent.
    int32_t FilaDe(const std::string& rut) const {
        for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0) == rut) return r;
        return -1;
    }
    std::string Celda(int32_t id, int32_t c) const {
        const int32_t r = FilaDe(Rut(id));
        EXPECT_GE(r, 0) << "no está " << Rut(id);
        return r < 0 ? "<sin fila>" : grid.TextMatrix(r, c);
    }
    // How often the run has that notice for the window to show; the run
    // itself shows nothing.
    static int Mostrados(const ResultadoLre& r, const std::string& texto) {
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        int n = 0;
        for (const Aviso& a : r.avisos) n += a.texto == texto ? 1 : 0;
        return n;
    }

    TempDir dir_;
    PayrollContext ctx;
    LreColumnas cols;
    GridModel grid;
};

TEST_F(LreEmpresaTest, TheNamedCellsOfTheMonth) {
    std::vector<int32_t> avance;
    const ResultadoLre r = CalcLreRows(ctx, grid, kMes, [&](int32_t n) { avance.push_back(n); });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 25);
    EXPECT_EQ(avance, (std::vector<int32_t>{8, 18, 25}));

    // A 7-digit RUT before the 8-digit ones, then by RUT.
    EXPECT_EQ(grid.TextMatrix(2, 0), "9876543-3");
    EXPECT_EQ(grid.TextMatrix(3, 0), "15000001-7");
    EXPECT_EQ(grid.TextMatrix(26, 0), "15000024-6");
    EXPECT_GE(grid.Rows(), 27);
    EXPECT_EQ(grid.TopRow(), 2);

    EXPECT_EQ(Celda(1, 40), "1000000");
    EXPECT_EQ(Celda(1, 11), "34");
    EXPECT_EQ(Celda(1, 13), "102");
    EXPECT_EQ(Celda(1, 16), "1");
    EXPECT_EQ(Celda(1, 5), "13101");
    // Owner's salary.
    EXPECT_EQ(Celda(2, 64), "800");
    EXPECT_EQ(Celda(2, 40), "0");
    // Tax split: t = 120 of Impto 150.
    EXPECT_EQ(Celda(3, 87), "20000");
    EXPECT_EQ(Celda(3, 99), "120");
    EXPECT_EQ(Celda(3, 100), "30");
    EXPECT_EQ(Celda(3, 138), "120");
    EXPECT_EQ(Celda(3, 139), "30");
    EXPECT_EQ(Celda(3, 145), "20000");
    EXPECT_EQ(Celda(1, 139), "");
    // Coded 2306 in its column; 74 is the family allowance of the payslip.
    EXPECT_EQ(Celda(4, 75), "3000");
    EXPECT_EQ(Celda(4, 74), "0");
    // The unclassified class-1 bonus of 500; five such employees, three
    // messages.
    EXPECT_EQ(Celda(5, 52), "500");
    EXPECT_EQ(Mostrados(r, kMsgBonos), 3);
    // Termination in the month with indemnities of 100, 200 and 300.
    EXPECT_EQ(Celda(10, 2), "15/04/2024");
    EXPECT_EQ(Celda(10, 3), "4");
    EXPECT_EQ(Celda(10, 146), "600");
    EXPECT_EQ(Celda(10, 145), "0");
    EXPECT_EQ(Celda(10, 144), "600");
    EXPECT_EQ(Celda(1, 2), "");
    // Net of 800 + 20 - 150.
    EXPECT_EQ(Celda(11, 143), "670");
    EXPECT_EQ(Celda(12, 31), "30");
    EXPECT_EQ(Celda(13, 33), "13");
    EXPECT_EQ(Celda(1, 33), "0");
    // The open company's union 3, not the other company's.
    EXPECT_EQ(Celda(14, 23), "65123456-5");
    EXPECT_EQ(Celda(14, 21), "");
    // Each deduction line once: 800 alimony, 150 other deductions, nothing
    // more in column 119.
    EXPECT_EQ(Celda(15, 123), "800");
    EXPECT_EQ(Celda(15, 122), "150");
    EXPECT_EQ(Celda(15, 119), "0");
    EXPECT_EQ(Mostrados(r, kMsgDescuentos), 1);
    EXPECT_EQ(Celda(16, 41), "1230");
    // The savings once, not once per load.
    EXPECT_EQ(Celda(20, 36), "1");
    EXPECT_EQ(Celda(20, 95), "0");
    EXPECT_EQ(Celda(20, 96), "600");
    EXPECT_EQ(Celda(1, 36), "0");
    // The private roll, seen by a user with the right, without a message.
    EXPECT_EQ(Celda(17, 40), "1000000");
    EXPECT_EQ(Mostrados(r, kMsgRolPrivado), 0);
    EXPECT_EQ(r.avisos.size(), 4u);
    for (const Aviso& a : r.avisos) EXPECT_EQ(a.tipo, TipoAviso::Informacion) << a.texto;

    // The distribution itself puts 2311 in column 74, before 2306's 75.
    RegLiquidacion liq;
    liq.idEmpl = 4;
    liq.AnoMes = kMes;
    ASSERT_TRUE(LeeLiquidacion(ctx, liq, true));
    EmpleadoLre empl;
    empl.idEmpl = 4;
    FilaLre f;
    AvisosLre avisos;
    DistribuyeBonos(f, LeeCodigosLre(grid), empl, LeeConsultasLre(ctx, kMes, empl, liq), avisos);
    EXPECT_EQ(f.Celda(74), "4000");
    EXPECT_EQ(f.Celda(75), "3000");
}

TEST_F(LreEmpresaTest, PrivateRollWithoutTheRight) {
    ctx.usuario.RolPrivado = false;
    const ResultadoLre r = CalcLreRows(ctx, grid, kMes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 22);
    for (int32_t id : {17, 18, 19}) EXPECT_EQ(FilaDe(Rut(id)), -1) << id;
    EXPECT_EQ(Mostrados(r, kMsgRolPrivado), 1);
    // Rows below the employees are empty padding.
    for (int32_t row = 24; row < grid.Rows(); ++row)
        for (int32_t c = 0; c < grid.Cols(); ++c) ASSERT_EQ(grid.TextMatrix(row, c), "") << row << "," << c;
}

TEST_F(LreEmpresaTest, AUserLimitedToCostCentresSeesTheirsAlone) {
    Exec("UPDATE Resumen SET idCCosto=5 WHERE idEmpl IN (1, 2)");
    Exec("UPDATE Resumen SET idCCosto=6 WHERE idEmpl=3");
    ctx.usuario.CCostos = "5, 6";
    ResultadoLre r = CalcLreRows(ctx, grid, kMes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), Rut(1));
    EXPECT_EQ(Mostrados(r, "Hay empleados de centros de costo no asignados al usuario que no serán incluidos en el archivo."), 1);
    ctx.usuario.CCostos.clear();
    r = CalcLreRows(ctx, grid, kMes);
    EXPECT_EQ(r.filas, 25);
}

// A question met while the book's snapshot is open (here from the
// progress the window is told) waits for it to end: the clerk answers with
// nothing held, the book is read again with the answer, and its notices
// are those of the reading that stands, each once.
TEST_F(LreEmpresaTest, AQuestionWaitsForTheSnapshotToEnd) {
    Sink().answers = {vbYes};
    std::vector<bool> respuestas;
    std::vector<int32_t> avance;
    const ResultadoLre r = CalcLreRows(ctx, grid, kMes, [&](int32_t n) {
        avance.push_back(n);
        if (n == 8) respuestas.push_back(Confirma("¿Seguir con el libro?", true));
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 25);
    EXPECT_EQ(respuestas, (std::vector<bool>{false, true}));
    EXPECT_EQ(avance, (std::vector<int32_t>{8, 18, 8, 18, 25}));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].text, "¿Seguir con el libro?");
    Sink().Clear();
    EXPECT_EQ(Mostrados(r, kMsgBonos), 3);
    EXPECT_EQ(Celda(1, 40), "1000000");
}

TEST_F(LreEmpresaTest, AFailedQueryEndsTheRunWithoutRows) {
    ASSERT_TRUE(CalcLreRows(ctx, grid, kMes).ok);
    Exec("DROP TABLE Descuentos");
    Sink().Clear();
    const ResultadoLre r = CalcLreRows(ctx, grid, kMes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.filas, 0);
    EXPECT_EQ(r.error.rfind("No se pudo generar el LRE: ", 0), 0u) << r.error;
    for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row) EXPECT_EQ(grid.TextMatrix(row, 0), "") << row;
    EXPECT_TRUE(grid.Redraw());
}

TEST_F(LreEmpresaTest, AMonthWithoutResultsHasNoRows) {
    const ResultadoLre r = CalcLreRows(ctx, grid, 202405);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.filas, 0);
    EXPECT_GT(grid.Rows(), grid.FixedRows());
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
}

}  // namespace
}  // namespace qsr::test
