// The branch file for the certificate product (DJ 1802) over the entry
// tests' company (RUT 76.123.456): Juan and Ana on the payroll, the year
// 2023.  Each worker counts once, in the branch of most months, among
// equals the one of his latest month.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppState.h"
#include "exchange/CertificadoNR.h"
#include "exchange/ImportFixture.h"

namespace qsr::test {
namespace {

class CertificadoNRTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        EmpresaActual.Rut = 6123456;
        cert = (dir_ / "Cert").string();
        std::filesystem::create_directories(cert);
        sucA = Sucursal("Casa matriz", 5101, 1, "123-4", "P-77");
        sucB = Sucursal("Bodega", 13101, 2, "", "");
        sucSinComuna = Sucursal("Sin comuna", 99999, 3, "9", "9");
    }
    int32_t Sucursal(const std::string& nombre, int32_t comuna, int32_t tipo, const std::string& avaluo,
                     const std::string& patente) {
        Exec("INSERT INTO Sucursales (idEmpresa, Sucursal, CodComuna, Tipo, Vigente, RolAvaluo, RolPatente) VALUES (" +
             Emp() + ", '" + nombre + "', " + std::to_string(comuna) + ", " + std::to_string(tipo) + ", 1, '" +
             avaluo + "', '" + patente + "')");
        return static_cast<int32_t>(Num("SELECT max(idSucursal) as N FROM Sucursales"));
    }
    // Salary rows of the months desde..hasta of 2023 in a branch.
    void Meses(int32_t idEmpl, int32_t desde, int32_t hasta, int32_t idSuc, int32_t idCCosto = 0) {
        for (int32_t m = desde; m <= hasta; ++m) {
            Ficha(idEmpl, 202300 + m, 500000, ", idSucursal", ", " + std::to_string(idSuc));
            Exec("UPDATE Sueldos SET idCCosto=" + std::to_string(idCCosto) + " WHERE idEmpl=" + Id(idEmpl) +
                 " AND AnoMes=" + std::to_string(202300 + m));
        }
    }
    std::string Lee(const ResultadoCert& r) {
        std::ifstream f(r.carpeta + "/" + r.nombre, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    std::string cert;
    int32_t sucA = 0, sucB = 0, sucSinComuna = 0;
};

TEST_F(CertificadoNRTest, FolderAndNames) {
    EXPECT_EQ(Rut8(6123456), "06123456");
    EXPECT_EQ(Rut8(76123456), "76123456");
    EXPECT_EQ(Rut8(176123456), "76123456");
    EXPECT_EQ(CarpetaSalidaCert("/opt/Apps", 6123456), "/opt/Apps/RUTS/06123456/ImpRemu");
}

TEST_F(CertificadoNRTest, WorkerCountsInTheBranchOfMostMonthsThenLatest) {
    // Juan: 7 months in A, then 5 in B: A.  Ana: 6 in A, then 6 in B: B,
    // the branch of her latest month.  Rows outside 2023, without a branch
    // or in a branch whose commune is unknown do not count.
    Meses(juan, 1, 7, sucA);
    Meses(juan, 8, 12, sucB);
    Meses(ana, 1, 6, sucA);
    Meses(ana, 7, 12, sucB);
    Ficha(juan, 202201, 500000, ", idSucursal", ", " + Id(sucSinComuna));
    Ficha(ana, 202401, 500000, ", idSucursal", ", " + Id(sucSinComuna));

    const ResultadoCert r = GenCsv1802(Payroll(), cert, 2023, true);
    ASSERT_EQ(r.resultado, 0) << r.aviso;
    EXPECT_EQ(r.carpeta, cert + "/RUTS/06123456/ImpRemu");
    EXPECT_EQ(r.nombre, "180223.csv");
    EXPECT_EQ(Lee(r),
              "#Tipo;CodComuna;RolAvaluo;RolPatente;nTrabajadores\r\n"
              "1;05101;123-4;P-77;0000001\r\n"
              "2;13101;;;0000001\r\n");
    EXPECT_EQ(r.lineaMes, "1802\t2023\t2");
    EXPECT_TRUE(r.aviso.empty());

    // Ana's seventh month in A turns her back to A; without the header.
    Exec("UPDATE Sueldos SET idSucursal=" + Id(sucA) + " WHERE idEmpl=" + Id(ana) + " AND AnoMes=202307");
    const ResultadoCert r2 = GenCsv1802(Payroll(), cert, 2023, false);
    ASSERT_EQ(r2.resultado, 0);
    EXPECT_EQ(Lee(r2), "1;05101;123-4;P-77;0000002\r\n");
}

TEST_F(CertificadoNRTest, UnknownCommuneMovesTheWorkerToHisNextBranch) {
    // Juan has more months in the branch without a commune; he counts in A.
    Meses(juan, 1, 8, sucSinComuna);
    Meses(juan, 9, 12, sucA);
    Meses(ana, 1, 12, 0);
    const ResultadoCert r = GenCsv1802(Payroll(), cert, 2023, false);
    ASSERT_EQ(r.resultado, 0);
    EXPECT_EQ(Lee(r), "1;05101;123-4;P-77;0000001\r\n");
}

TEST_F(CertificadoNRTest, UserCostCentresLimitTheRows) {
    // Only cost centre 5 is allowed: Juan's months in A (centre 0) vanish,
    // and Ana counts in B, where her centre-5 rows are, though A has more.
    Meses(juan, 1, 12, sucA);
    Meses(ana, 1, 8, sucA);
    Meses(ana, 9, 12, sucB, 5);
    Payroll().usuario.CCostos = "5";
    const ResultadoCert r = GenCsv1802(Payroll(), cert, 2023, false);
    ASSERT_EQ(r.resultado, 0);
    EXPECT_EQ(Lee(r), "2;13101;;;0000001\r\n");
}

TEST_F(CertificadoNRTest, TwelveWorkersAndManyBranches) {
    // Twelve branches met in order by ascending employee: each one line, in
    // that order; then all twelve workers in one branch show 0000012.
    std::vector<int32_t> empl;
    std::vector<int32_t> suc;
    for (int i = 0; i < 12; ++i) {
        empl.push_back(Graba(Otro(20000000 + i, "N" + std::to_string(i), "Ap", "Am")));
        suc.push_back(Sucursal("S" + std::to_string(i), 5101, i % 3 + 1, std::to_string(i), ""));
    }
    for (int i = 0; i < 12; ++i) Meses(empl[i], 1, 1, suc[i]);
    ResultadoCert r = GenCsv1802(Payroll(), cert, 2023, false);
    ASSERT_EQ(r.resultado, 0);
    std::string esperado;
    for (int i = 0; i < 12; ++i)
        esperado += std::to_string(i % 3 + 1) + ";05101;" + std::to_string(i) + ";;0000001\r\n";
    EXPECT_EQ(Lee(r), esperado);

    Exec("UPDATE Sueldos SET idSucursal=" + Id(suc[4]) + " WHERE idEmpresa=" + Emp());
    r = GenCsv1802(Payroll(), cert, 2023, false);
    EXPECT_EQ(Lee(r), "2;05101;4;;0000012\r\n");
}

TEST_F(CertificadoNRTest, NoBranchRowsLeavesAnEmptyFile) {
    Meses(juan, 1, 12, 0);
    const ResultadoCert r = GenCsv1802(Payroll(), cert, 2023, true);
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(r.aviso, "No se encontraron registros de sueldos con sucursales para el año 2023");
    EXPECT_TRUE(r.lineaMes.empty());
    EXPECT_TRUE(std::filesystem::exists(r.carpeta + "/" + r.nombre));
    EXPECT_EQ(Lee(r), "");
}

}  // namespace
}  // namespace qsr::test
