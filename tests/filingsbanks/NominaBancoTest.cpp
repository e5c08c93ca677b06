// The bank payroll list read from a fixture month: who is listed in plain
// and bank mode, the bank cells of a bank without code and of an unknown
// account type, the cost centre of advances taken from the month's salary
// row, the private roll, the cell texts with and without "Sin formato" and
// the ruled rows of the print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filings/banks/NominaBanco.h"
#include "filingsbanks/NominaDatosPrueba.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

using namespace bancos;

class NominaBancoTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        ctx_.empresa = EmpresaActualRecord{};
        ctx_.usuario = SesionUsuarioRecord{};
        ctx_.usuario.RolPrivado = true;
        Empresa(ctx_);
        Empleado({1, "ALVAREZ", "12345678-5", kBancoA, 1, "123-456", "ana@x.cl", false, false, "12"});
        Empleado({2, "BRAVO", "15000001-7"});
        Empleado({3, "CASTRO", "10000013-K", kBancoB, 1, "777", "c@x.cl"});
        Empleado({4, "DIAZ", "9876543-3", kBancoA, 1, "1"});
        Empleado({5, "ESPINOZA", "8000000-6", kBancoA, 1, "2", "", true});
        Empleado({6, "FUENTES", "7000000-8", kBancoA, 2, "3", "", false, true});
        Empleado({7, "GOMEZ", "6000000-K", kBancoC, 3, "999-1"});
        Resultado(1, 500000, 1);
        Resultado(2, 300000, 2);
        Resultado(3, 400000, 0);
        Resultado(4, 0, 1);       // nothing to pay
        Resultado(5, 100, 1);     // outside the payroll book
        Resultado(6, 200000, 1);  // private roll
        Resultado(7, 250000, 2);
        Sink().Clear();
    }
    void TearDown() override { CierraBase(); }

    std::vector<std::string> Apellidos(const Nomina& n) {
        std::vector<std::string> r;
        for (const FilaNomina& f : n.filas) r.push_back(f.nombre.substr(0, f.nombre.find(' ')));
        return r;
    }
    Nomina Carga(int16_t tipo, bool banco, int32_t idCCosto = -1, int32_t idBanco = -1) {
        return LoadNomina(ctx_, FiltroNomina{kMes, tipo, idCCosto, idBanco, banco});
    }

    TempDir dir_;
    PayrollContext ctx_;
};

using V = std::vector<std::string>;

TEST_F(NominaBancoTest, QuienesEntranEnLaLista) {
    struct Caso {
        bool banco;
        bool rolPrivado;
        int32_t idCCosto;
        int32_t idBanco;
        V esperados;
        int64_t total;
    };
    const Caso casos[] = {
        {false, true, -1, -1, V{"Alvarez", "Bravo", "Castro", "Fuentes", "Gomez"}, 1650000},
        {false, false, -1, -1, V{"Alvarez", "Bravo", "Castro", "Gomez"}, 1450000},
        // Bank mode: Bravo has no bank.
        {true, true, -1, -1, V{"Alvarez", "Castro", "Fuentes", "Gomez"}, 1350000},
        {true, true, -1, kBancoA, V{"Alvarez", "Fuentes"}, 700000},
        {false, true, 2, -1, V{"Bravo", "Gomez"}, 550000},
        {false, true, -2, -1, V{"Castro"}, 400000},
    };
    for (const Caso& c : casos) {
        ctx_.usuario.RolPrivado = c.rolPrivado;
        const Nomina n = Carga(kNominaSueldos, c.banco, c.idCCosto, c.idBanco);
        EXPECT_EQ(Apellidos(n), c.esperados) << c.banco << c.rolPrivado << c.idCCosto << c.idBanco;
        EXPECT_EQ(n.total, c.total);
    }
}

TEST_F(NominaBancoTest, CeldasEnModoBanco) {
    const Nomina n = Carga(kNominaSueldos, true);
    ASSERT_EQ(n.filas.size(), 4u);
    using A = std::array<std::string, kNominaCols>;
    // Formatted, then "Sin formato".
    EXPECT_EQ(CeldasNomina(n.filas[0], true, false, 0),
              (A{"Alvarez Perez, Ana (12)", "12.345.678-5", "500.000", "Banco Alfa", "001", "Cta. Corriente", "123-456",
                 "ana@x.cl", "1", "1", ""}));
    EXPECT_EQ(CeldasNomina(n.filas[0], true, true, 0),
              (A{"Alvarez Perez, Ana (12)", "12345678-5", "500000", "Banco Alfa", "001", "Cta. Corriente", "123456",
                 "ana@x.cl", "1", "1", ""}));
    // A bank without code: empty bank cells, the e-mail kept.
    EXPECT_EQ(CeldasNomina(n.filas[1], true, false, 1),
              (A{"Castro Perez, Ana", "10.000.013-K", "400.000", "", "", "", "", "c@x.cl", "3", "", ""}));
    // Account type 3: no type cells, the account still shown.
    EXPECT_EQ(CeldasNomina(n.filas[3], true, false, 3),
              (A{"Gomez Perez, Ana", "6.000.000-K", "250.000", "Banco Gama", "014", "", "999-1", "", "7", "", ""}));
    // Plain mode: no bank cells, and every row ruled.
    EXPECT_EQ(CeldasNomina(n.filas[0], false, false, 0),
              (A{"Alvarez Perez, Ana (12)", "12.345.678-5", "500.000", "", "", "", "", "", "1", "", "L"}));
}

TEST_F(NominaBancoTest, LineasCadaCincoFilasEnModoBanco) {
    const Nomina n = Carga(kNominaSueldos, true);
    std::vector<int> conLinea;
    for (int i = 0; i < 16; ++i)
        if (CeldasNomina(n.filas[0], true, false, i)[10] == "L") conLinea.push_back(i + 1);
    EXPECT_EQ(conLinea, (std::vector<int>{5, 10, 15}));
}

TEST_F(NominaBancoTest, AnticiposPorElCentroDeCostoDelSueldo) {
    Anticipo(1, 100000);
    Anticipo(1, 50000);
    Anticipo(1, -10);   // not counted
    Anticipo(2, 80000);
    Anticipo(3, 60000);  // no salary row this month
    Sueldo(1, 1);
    Sueldo(2, 2);
    struct Caso {
        int32_t idCCosto;
        V esperados;
        int64_t total;
    };
    const Caso casos[] = {
        {-1, V{"Alvarez", "Bravo", "Castro"}, 290000},
        {1, V{"Alvarez"}, 150000},
        {2, V{"Bravo"}, 80000},
        {-2, V{"Castro"}, 60000},
    };
    for (const Caso& c : casos) {
        const Nomina n = Carga(kNominaAnticipos, false, c.idCCosto);
        EXPECT_EQ(Apellidos(n), c.esperados) << c.idCCosto;
        EXPECT_EQ(n.total, c.total) << c.idCCosto;
    }
}

TEST_F(NominaBancoTest, TotalEnSesentaYCuatroBits) {
    // Two net pays of 1.500 million: the sum passes 2^31 - 1.
    Empleado({8, "HERRERA", "5000000-1"});
    Empleado({9, "IBANEZ", "11111111-1"});
    Resultado(8, 1500000000, 1);
    Resultado(9, 1500000000, 1);
    const Nomina n = Carga(kNominaSueldos, false);
    EXPECT_EQ(n.total, int64_t{3000000000} + 1650000);
}

}  // namespace
}  // namespace qsr::test
