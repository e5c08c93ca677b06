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
#include "common/Fechas.h"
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
    EXPECT_EQ(r.lineasMes, std::vector<std::string>{"1802\t2023\t2"});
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
    EXPECT_TRUE(r.lineasMes.empty());
    EXPECT_TRUE(std::filesystem::exists(r.carpeta + "/" + r.nombre));
    EXPECT_EQ(Lee(r), "");
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

// The annual salary file.  2023: UF 35.000 and UTM 62.000 every month, the
// pension cap 81,6 UF, so the health cap (7 %) is 81,6 x 35.000 x 0,07 =
// 199.920 pesos; 50 UF of deductible savings are 1.750.000.  The name is
// the program's display name: an employee without a code ends in a blank.
class Certificado1887Test : public CertificadoNRTest {
protected:
    void SetUp() override {
        CertificadoNRTest::SetUp();
        for (int32_t m = 202212; m <= 202312; m = (m % 100 == 12 ? m + 89 : m + 1)) UfUtm(m);
        Payroll().opciones.NoDescSisPat = false;
    }
    void UfUtm(int32_t anoMes) {
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (" + std::to_string(anoMes) + ", 35000, 62000)");
    }
    // The month's result and salary row of an employee.
    void Mes(int32_t idEmpl, int32_t anoMes, const std::string& cols, const std::string& vals, int32_t horas = 45) {
        Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl" + cols + ") VALUES (" + Emp() + ", " +
             std::to_string(anoMes) + ", " + Id(idEmpl) + vals + ")");
        Ficha(idEmpl, anoMes, 500000);
        Exec("UPDATE Sueldos SET HorasSem=" + std::to_string(horas) + " WHERE idEmpl=" + Id(idEmpl) +
             " AND AnoMes=" + std::to_string(anoMes));
    }
    static std::string Cp(const std::string& s) { return Utf8ToCp1252(s); }
};

TEST_F(Certificado1887Test, LinesWorkedByHand) {
    Exec("UPDATE Empleados SET ApPaterno='Ve;ra', Patronal=1 WHERE idEmpl=" + Id(ana));
    // Juan, January: SIS paid by the employer goes to Leyes Sociales; the
    // family allowance counts as non-taxable (payslip after 15-10-2020).
    Mes(juan, 202301,
        ", TotTribut, TotNoTribut, ImponPrev, AFP, SegCes, Isapre, Impto, SegAcc, SegCesEmpl, CotSisEmpr, "
        "AsigFamiliar, FVersion",
        ", 800000, 50000, 850000, 95000, 5100, 59500, 12345, 7990, 20400, 12665, 4000, 45000");
    // Ana, January: health above the cap is cut to 199.920; an employer
    // salary without the company option keeps its SIS out; 30 hours are
    // part time; the allowance of a payslip of 15-10-2020 is not added.
    Mes(ana, 202301,
        ", TotTribut, ImponPrev, AFP, Isapre, Impto, SegAcc, CotSisEmpr, AsigFamiliar, FVersion",
        ", 3000000, 3000000, 300000, 250000, 100000, 28000, 40000, 4000, 44119", 30);
    // Ana, February: 1.900.000 of regime-2 savings (the regime-1 row does
    // not count): 1.750.000 deductible in Cotiz Leg, 150.000 to Leyes
    // Sociales.  Allowance and retroactive loads of a later payslip add.
    Mes(ana, 202302, ", TotTribut, ImponPrev, AFP, Isapre, APV, AsigFamiliar, CargasRetro, FVersion",
        ", 1000000, 1000000, 110000, 70000, 2200000, 4000, 1000, 44120", 30);
    Exec("INSERT INTO APVEmp (idEmpresa, idEmpl, AnoMes, idAPV, ValorAPVPs, idRegimen) VALUES (" + Emp() + ", " +
         Id(ana) + ", 202302, 1, 1900000, 2), (" + Emp() + ", " + Id(ana) + ", 202302, 2, 300000, 1)");
    // Juan, February: nothing at all (whole month on leave): left out.
    Mes(juan, 202302, "", "");

    const ResultadoCert r = GenCsv1887(Payroll(), cert, 2023, true);
    ASSERT_EQ(r.resultado, 0) << r.aviso;
    EXPECT_EQ(r.nombre, "188723.csv");
    EXPECT_EQ(Lee(r), Cp("#Mes;RUT;Nombre;TotTrib;NoGravada;Renta Exenta;ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;"
                         "Leyes Sociales;Retenc 3%;Dato usuario;N° Certif;Horas;Sucursal\r\n"
                         "1;12345678-5;Pérez Soto, Juan ;800000;54000;0;850000;159600;12345;0;0;41055;0;;0;C;\r\n"
                         "1;9876543-3;Ve:ra Lagos, Ana ;3000000;0;0;3000000;499920;100000;0;0;28000;0;;0;P;\r\n"
                         "2;9876543-3;Ve:ra Lagos, Ana ;1000000;5000;0;1000000;1930000;0;0;0;150000;0;;0;P;\r\n"));
    EXPECT_EQ(r.lineasMes,
              (std::vector<std::string>{"Ene\t2", "Feb\t1", "---------\t1887\t2023", "No incluidos\t1"}));
    EXPECT_EQ(r.ruts, "Se generó el archivo " + r.carpeta + "/188723.csv\r\n");
    EXPECT_TRUE(r.info.empty());
}

TEST_F(Certificado1887Test, ColumnsByYear) {
    struct Caso {
        int32_t ano;
        const char* cabecera;
        const char* linea;
    };
    const Caso casos[] = {
        {2012, "#Mes;RUT;Nombre;TotTrib;NoGravada;ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;Leyes Sociales;"
               "Dato usuario;N° Certif;Horas;Sucursal",
         "3;12345678-5;Pérez Soto, Juan ;100;0;100;0;0;0;0;0;;0;C;"},
        {2013, "#Mes;RUT;Nombre;TotTrib;NoGravada;Renta Exenta;ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;"
               "Leyes Sociales;Dato usuario;N° Certif;Horas;Sucursal",
         "3;12345678-5;Pérez Soto, Juan ;100;0;0;100;0;0;0;0;0;;0;C;"},
        {2020, "#Mes;RUT;Nombre;TotTrib;NoGravada;Renta Exenta;ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;"
               "Leyes Sociales;Dato usuario;N° Certif;Horas;Sucursal",
         "3;12345678-5;Pérez Soto, Juan ;100;0;0;100;0;0;0;0;0;;0;C;"},
        {2021, "#Mes;RUT;Nombre;TotTrib;NoGravada;Renta Exenta;ImponPrev;Cotiz Leg;Impto;MayorRet;RebZona;"
               "Leyes Sociales;Retenc 3%;Dato usuario;N° Certif;Horas;Sucursal",
         "3;12345678-5;Pérez Soto, Juan ;100;0;0;100;0;0;0;0;0;7;;0;C;"},
    };
    for (const Caso& c : casos) {
        const int32_t mes = c.ano * 100 + 3;
        UfUtm(mes - 1);
        UfUtm(mes);
        Mes(juan, mes, ", TotTribut, ImponPrev, Retenc3P", ", 100, 100, 7");
        const ResultadoCert r = GenCsv1887(Payroll(), cert, c.ano, true);
        ASSERT_EQ(r.resultado, 0) << c.ano << r.aviso;
        EXPECT_EQ(Lee(r), Cp(std::string(c.cabecera) + "\r\n" + c.linea + "\r\n")) << c.ano;
    }
}

TEST_F(Certificado1887Test, ConvenedDepositsAboveTheCap) {
    // 900 UF x 35.000 = 31.500.000 exactly: not listed; 900,01 UF is.
    Mes(juan, 202305, ", TotTribut, DepConv", ", 100, 31500000");
    Mes(ana, 202305, ", TotTribut, DepConv", ", 100, 31500350");
    const ResultadoCert r = GenCsv1887(Payroll(), cert, 2023, false);
    ASSERT_EQ(r.resultado, 0) << r.aviso;
    EXPECT_EQ(r.ruts,
              "Los siguientes trabajadores tienen Depósitos Convenidos anuales que superan las 900 UF:\r\n"
              "- Vera Lagos, Ana, Rut: 9876543-3, Dep. Conv.: UF 900.-\r\n"
              "Los montos que superan las 900 UF deben ser incluidos en forma manual en la DDJJ 1887.\r\n"
              "Se generó el archivo " + r.carpeta + "/188723.csv\r\n");
    EXPECT_EQ(r.info,
              "Hay 1 trabajadores que tienen Depósitos Convenidos anuales que superan las 900 UF.\r\n"
              "Los montos exceden el tope deben ser incluidos en forma manual en el proceso de DDJJ 1887.");
}

TEST_F(Certificado1887Test, MonthWithoutUfWritesNoFile) {
    // A stale file of an earlier run stays as it was; nothing new is written.
    Mes(juan, 202301, ", TotTribut", ", 100");
    Mes(juan, 202402, ", TotTribut", ", 100");
    ASSERT_EQ(GenCsv1887(Payroll(), cert, 2023, false).resultado, 0);
    Mes(ana, 202301, ", TotTribut", ", 200");
    Exec("DELETE FROM UF WHERE AnoMes=202306");
    Mes(juan, 202306, ", TotTribut", ", 100");
    const ResultadoCert r = GenCsv1887(Payroll(), cert, 2023, false);
    EXPECT_EQ(r.resultado, -2);
    EXPECT_EQ(r.aviso, "Falta la UF  para el mes " + FmtAnoMes(202306, 0) + " y/o el anterior.");
    EXPECT_EQ(Lee(r), Cp("1;12345678-5;Pérez Soto, Juan ;100;0;0;0;0;0;0;0;0;0;;0;C;\r\n"));
}

TEST_F(Certificado1887Test, WhoIsLeftOut) {
    // Outside the payroll book never; private roll only with the right; no
    // rows at all: an empty file and the message.
    Mes(juan, 202301, ", TotTribut", ", 100");
    Mes(ana, 202301, ", TotTribut", ", 200");
    Exec("UPDATE Empleados SET NoLibroRemu=1 WHERE idEmpl=" + Id(juan));
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + Id(ana));
    ResultadoCert r = GenCsv1887(Payroll(), cert, 2023, false);
    ASSERT_EQ(r.resultado, 0);
    EXPECT_EQ(Lee(r), "1;9876543-3;Vera Lagos, Ana ;200;0;0;0;0;0;0;0;0;0;;0;C;\r\n");
    Payroll().usuario.RolPrivado = false;
    r = GenCsv1887(Payroll(), cert, 2023, false);
    EXPECT_EQ(r.resultado, -1);
    EXPECT_EQ(r.aviso, "No se encontraron registros de sueldos para el año 2023");
    EXPECT_EQ(Lee(r), "");
}

}  // namespace
}  // namespace qsr::test
