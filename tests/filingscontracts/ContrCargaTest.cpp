// The bulk contract rows read from a fixture company hiring in March 2025:
// the range's ends, terminations, the contract-type and pension codes, the
// stored times and duties, the company's comuna as fallback and the
// private roll.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "filings/contracts/ContrCampos.h"
#include "filings/contracts/ContrCarga.h"
#include "filingscontracts/ContrDatosPrueba.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

using namespace contratos;

class ContrCargaTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbreBase((dir_ / "QsRemu.db").string());
        ctx_.empresa = EmpresaActualRecord{};
        ctx_.usuario = SesionUsuarioRecord{};
        Empresa(ctx_);
        Empleado({1, "ANA", "12.345.678-5", Dia(2025, 3, 31), 0, 0});
        Empleado({2, "BEATRIZ", "15000001-7", Dia(2025, 4, 1), 1});
        Empleado({3, "CARLOS", "10000013-K", Dia(2025, 3, 1), 1, 1, Dia(2025, 3, 20)});
        Empleado({4, "DANIEL", "9876543-3", Dia(2025, 3, 10), 2});
        Empleado({5, "EVA", "8000000-6", Dia(2025, 3, 15), 5, 1, 0, "Vendedora"});
        Empleado({6, "FELIPE", "7000000-8", Dia(2025, 3, 12), 0, 1, 0, "", true});
        Mes(1, 202504, 700000, 710000, 3, 1);  // a later month is not the first
        Mes(1, 202503, 600000, 650000, -1, 1);
        Mes(3, 202503, 400000, 420000, -2, 2);
        // Daniel has no results yet; his stored contract keeps an empty duty
        // text and a Monday from 08:30 to a time past the day.
        Exec("INSERT INTO ContrMasiv (idEmpresa, idEmpl, Funciones, LunIni, LunFin, MontoImpon) VALUES (1, 4, '', 830, "
             "2400, 555000)");
        Exec("INSERT INTO ContrMasiv (idEmpresa, idEmpl, CodDiscap, CodComuContr) VALUES (1, 5, 2, 2101)");
        Sink().Clear();
    }
    void TearDown() override { CierraBase(); }

    std::map<std::string, FilaContr> Carga(bool rolPrivado) {
        ctx_.usuario.RolPrivado = rolPrivado;
        std::map<std::string, FilaContr> m;
        orden_.clear();
        for (FilaContr& f : LoadContrMasiv(ctx_, Dia(2025, 3, 1), Dia(2025, 3, 31), CodDT2Empresa(ctx_))) {
            orden_.push_back(f[6]);
            m[f[6]] = std::move(f);
        }
        return m;
    }

    TempDir dir_;
    PayrollContext ctx_;
    std::vector<std::string> orden_;
};

TEST_F(ContrCargaTest, TheRangeIncludesBothEndsAndThePrivateRollNeedsThePrivilege) {
    Carga(false);
    EXPECT_EQ(orden_, (std::vector<std::string>{"ANA", "CARLOS", "DANIEL", "EVA"}));
    Carga(true);
    EXPECT_EQ(orden_, (std::vector<std::string>{"ANA", "CARLOS", "DANIEL", "EVA", "FELIPE"}));
}

TEST_F(ContrCargaTest, CellsComeFromTheEmployeeTheFirstMonthAndTheStoredContract) {
    auto m = Carga(false);
    struct Caso {
        const char* empl;
        int col;
        const char* valor;
    };
    const Caso casos[] = {
        {"ANA", 0, "12345678-5"},      {"ANA", 1, "1"},
        {"ANA", 3, "31/03/2025"},      {"ANA", 84, "31/03/2025"},
        {"ANA", 85, ""},               {"ANA", 7, "SOTO ROJAS"},
        {"ANA", 8, "2"},               {"ANA", 12, "2101"},
        {"ANA", 32, "600000"},         {"ANA", 33, "650000"},  // March, not April
        {"ANA", 52, "2"},              {"ANA", 56, "101"},
        {"ANA", 83, "2"},              {"ANA", 2, "13101"},    // no branch: the company's comuna
        {"ANA", kContrColEmpl, "1"},   {"ANA", kContrColClave, ""},
        {"CARLOS", 85, "20/03/2025"},  {"CARLOS", 83, "1"},
        {"CARLOS", 56, "104"},         {"CARLOS", 52, "4"},
        {"CARLOS", 8, "1"},
        {"DANIEL", 83, "3"},           {"DANIEL", 18, ""},     // stored empty duties stay empty
        {"DANIEL", 69, "08:30"},       {"DANIEL", 70, ""},     // 2400 is no time of day
        {"DANIEL", 32, ""},            {"DANIEL", 56, ""},
        {"DANIEL", 57, ""},            {"DANIEL", 33, "555000"},
        {"DANIEL", 2, "13101"},
        {"EVA", 83, "111"},            {"EVA", 18, "Vendedora"},  // no stored duties: the job title
        {"EVA", 16, "?"},              {"EVA", 2, "2101"},
        {"EVA", 17, ""},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(m.count(c.empl)) << c.empl;
        EXPECT_EQ(m[c.empl][c.col], c.valor) << c.empl << " col " << c.col;
    }
    EXPECT_FALSE(m["DANIEL"][kContrColClave].empty());
}

TEST_F(ContrCargaTest, TheBranchOfTheFirstMonthGivesTheSigningComuna) {
    Exec("INSERT INTO Sucursales (idSucursal, idEmpresa, CodSuc, Sucursal, idComuna) VALUES (7, 1, 'N', 'NORTE', 2)");
    Exec("INSERT INTO Sucursales (idSucursal, idEmpresa, CodSuc, Sucursal, idComuna) VALUES (8, 1, 'S', 'SUR', 3)");
    Exec("UPDATE Sueldos SET idSucursal=7 WHERE idEmpl=1");
    Exec("UPDATE Sueldos SET idSucursal=8 WHERE idEmpl=3");
    EXPECT_EQ(GetComunaSucursal(ctx_, 1, 202503, 13101), "2101");
    EXPECT_EQ(GetComunaSucursal(ctx_, 3, 202503, 13101), "");  // the branch's comuna has no code
    EXPECT_EQ(GetComunaSucursal(ctx_, 4, 202503, 13101), "13101");
    EXPECT_EQ(GetComunaSucursal(ctx_, 4, 202503, 0), "");
}

TEST(TipoContrDTTest, ContractKindsMapToTheDirectorateCodes) {
    EXPECT_EQ(TipoContrDT(0), 2);
    EXPECT_EQ(TipoContrDT(1), 1);
    EXPECT_EQ(TipoContrDT(2), 3);
    EXPECT_EQ(TipoContrDT(5), 111);
}

}  // namespace
}  // namespace qsr::test
