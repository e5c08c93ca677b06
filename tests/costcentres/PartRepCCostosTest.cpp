// The monthly shares (check, save as one plan, copy of the previous month)
// and the two reports, with figures worked by hand from the fixture rows.
#include <gtest/gtest.h>

#include "costcentres/FixtureCCostos.h"
#include "costcentres/PartCCostos.h"
#include "costcentres/RepCCostos.h"

namespace qsr::test {
namespace {

// Sets the maximum level to 2 and creates three level-1 centres, each with level-2 children. Only
// NORTE has two children, n1_ and n2_, which lets the reports split a parent's share across them.
class PartCCostosTest : public CCostosTest {
protected:
    void SetUp() override {
        CCostosTest::SetUp();
        NivelMaximo(2);
        norte_ = Centro("0100", 1, 0, "NORTE");
        n1_ = Centro("0101", 2, norte_, "NORTE UNO", "N1");
        n2_ = Centro("0102", 2, norte_, "NORTE DOS", "N2");
        sur_ = Centro("0200", 1, 0, "SUR");
        s1_ = Centro("0201", 2, sur_, "SUR UNO", "S1");
        tres_ = Centro("0300", 1, 0, "TERCERO");
        t1_ = Centro("0301", 2, tres_, "TERCERO UNO", "T1");
    }
    // Builds a pair with a percentage for centre cc. By default its state is 'I' and its stored
    // key is 0, the same as the pairs a copy of the previous month yields.
    static ParCCosto Par(int32_t cc, double pje, char estado = 'I', int32_t clave = 0) {
        ParCCosto p;
        p.idCCosto = cc;
        p.porcentaje = pje;
        p.conPorcentaje = true;
        p.estado = estado;
        p.idEmplCCosto = clave;
        return p;
    }
    // Plans the month from the rows and the replacement queue, passing 4, then saves the plan.
    // After a save the company's VerNCCostosPorEmpl reads 4.
    ResultadoGrabacion Graba(int32_t anoMes, const std::vector<FilaPartCCosto>& filas,
                             const ColaReemplazo& cola = {}) {
        return GrabaPlan(Payroll(), PlanParticipaciones(Payroll(), anoMes, filas, cola, 4));
    }
    int32_t Filas(int32_t anoMes, int32_t idEmpl) {
        return Int("SELECT Count(*) FROM EmplCCostosAdv WHERE AnoMes=" + std::to_string(anoMes) +
                   " AND IdEmpl=" + std::to_string(idEmpl));
    }
    int32_t norte_ = 0, n1_ = 0, n2_ = 0, sur_ = 0, s1_ = 0, tres_ = 0, t1_ = 0;
};

// ValidaParticipaciones returns -1 when every row totals 100 and 0 otherwise, naming the row from
// 1. An excess comes with an "ADVERTENCIA" prefix but is still refused; 33.33+33.33+33.34 passes.
TEST_F(PartCCostosTest, TotalsMustBeOneHundred) {
    const struct {
        std::vector<double> pjes;
        const char* mensaje;
    } casos[] = {
        {{60, 40}, ""},
        {{60, 30}, "En el registro 1 el porcentaje es inferior a 100%"},
        {{60, 50}, "ADVERTENCIA: En el registro 1 el porcentaje excede el 100%"},
        {{33.33, 33.33, 33.34}, ""},
        // In single precision these add up to 99,9999924: shown as 100,00.
        {{10.34, 82.92, 6.74}, ""},
        {{10.34, 82.92, 6.73}, "En el registro 1 el porcentaje es inferior a 100%"},
    };
    for (const auto& c : casos) {
        FilaPartCCosto f;
        f.idEmpl = 1;
        f.estado = 'U';
        const int32_t ccs[] = {n1_, n2_, s1_};
        for (size_t i = 0; i < c.pjes.size(); ++i) f.pares.push_back(Par(ccs[i], c.pjes[i]));
        std::string m;
        EXPECT_EQ(ValidaParticipaciones({f}, m), c.mensaje[0] ? 0 : -1) << c.mensaje;
        EXPECT_EQ(m, c.mensaje);
    }
}

TEST_F(PartCCostosTest, SaveWritesTheMonthShownInOneTransaction) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    FilaPartCCosto f;
    f.idEmpl = ana;
    f.estado = 'U';
    f.pares = {Par(n1_, 60), Par(s1_, 40)};
    ResultadoGrabacion r = Graba(202403, {f});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Filas(202403, ana), 2);
    EXPECT_EQ(Int("SELECT VerNCCostosPorEmpl FROM Empresas WHERE IdEmpresa=" + E()), 4);

    // False reads the month's stored rows. The name is built from the upper-case fields as "Araya
    // Soto, Ana".
    std::vector<FilaPartCCosto> leidas = CargaParticipaciones(Payroll(), 202403, false);
    ASSERT_EQ(leidas.size(), 1u);
    ASSERT_EQ(leidas[0].pares.size(), 2u);
    EXPECT_DOUBLE_EQ(leidas[0].Total(), 100.0);
    EXPECT_EQ(leidas[0].nombre, "Araya Soto, Ana");

    // The first pair deleted, the second pointing at a row that no longer
    // exists: nothing of the month changes.
    FilaPartCCosto mala = leidas[0];
    mala.estado = 'U';
    mala.pares[0].estado = 'D';
    mala.pares[1].estado = 'U';
    // Key 999999 has no row, so the update of the second pair fails, and the delete of the first
    // is undone with it: both rows remain.
    mala.pares[1].idEmplCCosto = 999999;
    r = Graba(202403, {mala});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Filas(202403, ana), 2);

    // A cleared stored pair is deleted even when the row now holds another
    // employee; the other pair moves with the row.
    const int32_t beto = Empleado({"BRAVO", "DIAZ", "BETO", 22222222});
    FilaPartCCosto cambio = leidas[0];
    cambio.idEmpl = beto;
    cambio.estado = 'U';
    // The first pair has centre 0 and state 'D', so Ana's stored row for n1_ is deleted rather
    // than saved with centre 0. The second pair's row moves to Beto at 100.
    cambio.pares[0].idCCosto = 0;
    cambio.pares[0].estado = 'D';
    cambio.pares[1].estado = 'U';
    cambio.pares[1].porcentaje = 100;
    r = Graba(202403, {cambio});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Filas(202403, ana), 0);
    EXPECT_EQ(Filas(202403, beto), 1);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE IdCCostoAdv=0"), 0);
}

TEST_F(PartCCostosTest, CopyOfThePreviousMonthSkipsInactiveEmployees) {
    const int32_t ana = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
    const int32_t ido = Empleado({"ZUNIGA", "PAZ", "IDO", 33333333});
    Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + std::to_string(ido));
    Parte(ana, 202402, n1_, 70);
    Parte(ana, 202402, s1_, 30);
    Parte(ido, 202402, n1_, 100);
    const int32_t vieja = Parte(ana, 202403, t1_, 100);  // replaced by the copy
    // Ido is inactive, so only Ana's two February rows count, not Ido's one.
    EXPECT_EQ(CuentaMesAnterior(Payroll(), 202403), 2);

    // True builds the month from the previous one. Only Ana's row comes back, marked 'U', with
    // every pair new ('I', key 0).
    std::vector<FilaPartCCosto> copia = CargaParticipaciones(Payroll(), 202403, true);
    ASSERT_EQ(copia.size(), 1u);
    EXPECT_EQ(copia[0].idEmpl, ana);
    EXPECT_EQ(copia[0].estado, 'U');
    for (const ParCCosto& p : copia[0].pares) {
        EXPECT_EQ(p.estado, 'I');
        EXPECT_EQ(p.idEmplCCosto, 0);
    }
    ColaReemplazo cola;
    // Queuing Ana makes the save delete her existing March row before the copied pairs are
    // written; February keeps its two rows.
    cola.Agrega(ana);
    const ResultadoGrabacion r = Graba(202403, copia, cola);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Filas(202403, ana), 2);
    EXPECT_EQ(Int("SELECT Count(*) FROM EmplCCostosAdv WHERE IdEmplCCostoAdv=" + std::to_string(vieja)), 0);
    EXPECT_EQ(Filas(202403, ido), 0);
    EXPECT_EQ(Filas(202402, ana), 2);
}

TEST_F(PartCCostosTest, ShortNameLookupIsBoundAndLastLevelOnly) {
    int32_t id = 0;
    std::string d;
    // "n1" finds the centre named "N1", so the lookup ignores case.
    EXPECT_TRUE(BuscaCCostoPorNombre(Payroll(), "n1", id, d));
    EXPECT_EQ(id, n1_);
    EXPECT_EQ(d, "NORTE UNO");
    Exec("UPDATE CCostosAdv SET Nombre='NO' WHERE IdCCostoAdv=" + std::to_string(norte_));
    // Level-1 centres are never matched, even with an exact name.
    EXPECT_FALSE(BuscaCCostoPorNombre(Payroll(), "NO", id, d));  // level 1
    EXPECT_FALSE(BuscaCCostoPorNombre(Payroll(), "X' OR '1'='1", id, d));
    // Neither a miss nor the quote in the name shows any message.
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// Ana: base 1.000.000, earnings 1.200.000 (50.000 not taxable), net 950.000,
// employer 24.000 + 0 + 15.000 + 9.000 = 48.000; 70 % under NORTE, 30 %
// under SUR.  Carla: base and earnings 500.000, net 400.000, 90 % under SUR.
// Pedro (private roll): 2.000.000 earned, 1.600.000 net, all under NORTE.
// Diego has shares under TERCERO but no result: TERCERO has no row.
class RepCCostosTest : public PartCCostosTest {
protected:
    // Pedro's fifth field puts him on the private roll. Diego gets shares under t1_ but no Resumen
    // row, so TERCERO never appears in the report.
    void SetUp() override {
        PartCCostosTest::SetUp();
        ana_ = Empleado({"ARAYA", "SOTO", "ANA", 11111111});
        carla_ = Empleado({"CASTRO", "ROJAS", "CARLA", 33333333});
        pedro_ = Empleado({"PRIETO", "LUNA", "PEDRO", 55555555, true});
        diego_ = Empleado({"DIAZ", "MORA", "DIEGO", 44444444});
        Res(ana_, 1'000'000, 1'200'000, 950'000, 24'000, 15'000, 9'000, 50'000);
        Res(carla_, 500'000, 500'000, 400'000, 0, 0, 0, 0);
        Res(pedro_, 2'000'000, 2'000'000, 1'600'000, 0, 0, 0, 0);
        Parte(ana_, 202403, n1_, 50);
        Parte(ana_, 202403, n2_, 20);
        Parte(ana_, 202403, s1_, 30);
        Parte(carla_, 202403, s1_, 90);
        Parte(pedro_, 202403, n1_, 100);
        Parte(diego_, 202403, t1_, 100);
    }
    // Writes one Resumen row for 202403. APVCEmpr, ValNoTrab and DescAtraso are 0, and the three
    // employer amounts add up to the 48.000 of the class comment.
    void Res(int32_t id, double base, double haberes, double liquido, double segCes, double sis, double segAcc,
             double noTrib) {
        Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, SueldoBase, TotalHaberes, Liquido, SegCesEmpl, "
             "APVCEmpr, CotSisEmpr, SegAcc, ValNoTrab, DescAtraso, TotNoTribut) VALUES (" +
             E() + ", " + std::to_string(id) + ", 202403, " + N(base) + ", " + N(haberes) + ", " + N(liquido) + ", " +
             N(segCes) + ", 0, " + N(sis) + ", " + N(segAcc) + ", 0, 0, " + N(noTrib) + ")");
    }
    int32_t ana_ = 0, carla_ = 0, pedro_ = 0, diego_ = 0;
};

TEST_F(RepCCostosTest, LevelOneSplitWithoutThePrivateRoll) {
    Payroll().usuario.RolPrivado = false;
    const std::vector<FilaRepCCosto> filas = GeneraRepCCostos(Payroll(), 202403, 1);
    ASSERT_EQ(filas.size(), 2u);
    // Columns for NORTE at 70 % of Ana: base 700.000, and variable 0,7×150.000 = 105.000. Earnings
    // are 840.000 and deductions 0,7×(1.200.000−950.000) = 175.000. Net is 665.000, and cost is
    // 0,7×(1.200.000+48.000) = 873.600. For SUR, cost is 0,3×1.248.000 + 0,9×500.000 = 824.400.
    EXPECT_EQ(filas[0].descripcion, "NORTE");
    // NORTE: 70 % of Ana.
    EXPECT_EQ(MontosRepCCosto(filas[0]),
              (std::vector<double>{700'000, 105'000, 840'000, 175'000, 665'000, 873'600}));
    // SUR: 30 % of Ana and 90 % of Carla.  Variable: 0,3 x (1.200.000 -
    // 1.000.000 - 50.000) = 45.000; Carla's is 0.
    EXPECT_EQ(MontosRepCCosto(filas[1]),
              (std::vector<double>{750'000, 45'000, 810'000, 165'000, 645'000, 824'400}));
    // The totals are the column sums of the NORTE and SUR rows.
    EXPECT_EQ(TotalesRepCCosto(filas),
              (std::vector<double>{1'450'000, 150'000, 1'650'000, 340'000, 1'310'000, 1'698'000}));
    // Work tables named tmp_ are gone from both the main and the temporary schema once the report
    // returns.
    EXPECT_EQ(Int("SELECT Count(*) FROM sqlite_master WHERE name LIKE 'tmp_%'"), 0);
    EXPECT_EQ(Int("SELECT Count(*) FROM sqlite_temp_master WHERE name LIKE 'tmp_%'"), 0);

    // With the right Pedro's whole pay goes to NORTE.
    Payroll().usuario.RolPrivado = true;
    const std::vector<FilaRepCCosto> todos = GeneraRepCCostos(Payroll(), 202403, 1);
    ASSERT_EQ(todos.size(), 2u);
    // Pedro's 2.000.000 base goes on top of Ana's 700.000, and his 1.600.000 net on top of
    // 665.000.
    EXPECT_EQ(MontosRepCCosto(todos[0])[0], 2'700'000);
    EXPECT_EQ(MontosRepCCosto(todos[0])[4], 2'265'000);
}

TEST_F(RepCCostosTest, LastLevelAndOneCentre) {
    Payroll().usuario.RolPrivado = false;
    const std::vector<FilaRepCCosto> filas = GeneraRepCCostos(Payroll(), 202403, 2);
    // Rows follow the description order: code order would put NORTE UNO (0101) first. NORTE DOS is
    // 20 % of Ana's base and NORTE UNO is 50 %, since Pedro is left out.
    ASSERT_EQ(filas.size(), 3u);  // NORTE DOS, NORTE UNO, SUR UNO
    EXPECT_EQ(filas[0].descripcion, "NORTE DOS");
    EXPECT_EQ(MontosRepCCosto(filas[0])[0], 200'000);
    EXPECT_EQ(MontosRepCCosto(filas[1])[0], 500'000);
    // Asking for s1_ alone gives one row, and its totals equal its own amounts.
    const std::vector<FilaRepCCosto> una = GeneraRepCCostos(Payroll(), 202403, 2, s1_);
    ASSERT_EQ(una.size(), 1u);
    EXPECT_EQ(TotalesRepCCosto(una), MontosRepCCosto(una[0]));
}

TEST_F(RepCCostosTest, TotalsAddTheRoundedValues) {
    FilaRepCCosto f;
    f.sueldoBase = 0.4;
    // Each 0,4 is rounded to 0 before the sum, so the total is 0 and not 1,2 rounded.
    EXPECT_EQ(TotalesRepCCosto({f, f, f})[0], 0);
}

TEST_F(RepCCostosTest, EmployeesByCentreHideThePrivateRoll) {
    Payroll().usuario.RolPrivado = false;
    // Rows come from the shares, not from Resumen, so Diego is listed without a result. Ana's rows
    // come first, NORTE DOS before NORTE UNO.
    std::vector<FilaEmplCCosto> filas = LeeEmplCCostos(Payroll(), 202403);
    ASSERT_EQ(filas.size(), 5u);  // Ana 3, Carla 1, Diego 1; not Pedro
    for (const FilaEmplCCosto& f : filas) EXPECT_NE(f.rut, 55555555);
    EXPECT_EQ(filas[0].rut, 11111111);
    EXPECT_EQ(filas[0].ccosto, "NORTE DOS");
    EXPECT_FLOAT_EQ(static_cast<float>(filas[0].porcentaje), 20.0f);
    Payroll().usuario.RolPrivado = true;
    // With the right, Pedro's one share is added.
    EXPECT_EQ(LeeEmplCCostos(Payroll(), 202403).size(), 6u);
}

}  // namespace
}  // namespace qsr::test
