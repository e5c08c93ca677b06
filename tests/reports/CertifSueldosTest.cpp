// The yearly salary certificate of one employee (or of every code of a
// RUT), with figures worked by hand: contributions = health up to 7 % of
// the pension cap + pension + unemployment insurance + regime-2 savings up
// to 50 UF; updated amounts = amount x the month's factor, to the peso.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/DbSession.h"
#include "reports/CertifSueldos.h"
#include "reports/FixtureReportes.h"

namespace qsr::test {
namespace {

class CertifSueldosTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        // UF 29.000 in January, 30.000 from February (March has none);
        // factors 1,02 in January, 1,01 in February, 0 in April.
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202012 AND 202112");
        for (int32_t m = 1; m <= 12; ++m) {
            if (m == 3) continue;
            const std::string f = m == 1 ? "1.02" : m == 2 ? "1.01" : m == 4 ? "0" : "1";
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202100 + m) + ", " +
                 (m == 1 ? "29000" : "30000") + ", " + f + ")");
        }
    }
    int32_t Emp(const char* pat, const std::string& rut, const std::string& codigo) {
        const int32_t id = Empleado({pat, "SOTO", "ANA", 1});
        Exec("UPDATE Empleados SET Rut='" + rut + "', Codigo='" + codigo + "', TipoTrab=0 WHERE idEmpl=" +
             std::to_string(id));
        return id;
    }
    void Mes(int32_t id, int32_t anoMes, const ResumenPrueba& r = ResumenPrueba{}, int32_t horas = 45) {
        Sueldo(id, anoMes, 0);
        Exec("UPDATE Sueldos SET HorasSem=" + std::to_string(horas) + ", MayorRet=0 WHERE idEmpl=" +
             std::to_string(id) + " AND AnoMes=" + std::to_string(anoMes));
        Resumen(id, anoMes, r);
    }
    ResultadoCertif Carga(int32_t idEmpl, bool porRut, const std::string& rut = "") {
        SelCertif s;
        s.ano = 2021;
        s.idEmplLista = idEmpl;
        s.rutTecleado = rut;
        s.rutEditado = !rut.empty();
        s.porRut = porRut;
        IniGridCertif(grid, gridTot);
        return LoadCertif(Payroll(), DbSession.Db, s, grid, gridTot, avisados);
    }
    std::string C(int32_t mes, int32_t col) const { return grid.TextMatrix(kCsFilasFijas + mes - 1, col); }
    uint32_t Color(int32_t mes, int32_t col) {
        grid.SetRow(kCsFilasFijas + mes - 1);
        grid.SetCol(col);
        return grid.CellBackColor();
    }
    GridModel grid, gridTot;
    std::array<bool, 13> avisados{};
};

// January: health 200.000 above 7 % of 81,7 UF x 29.000 = 2.369.300 x 7 %
// = 165.851 -> 165.851 + 110.000 + 6.000 = 281.851, yellow.  February,
// regime 1: 60 UF at January's UF = 1.740.000, 7 % = 121.800 < 130.000 ->
// 121.800 + 110.000 + 6.000 = 237.800, yellow (at February's own UF the cap
// would be 126.000).  May: 70.000 under the cap, not yellow.
TEST_F(CertifSueldosTest, SaludTopadaEnAmarilloYRegimenUnoConLaUFAnterior) {
    const int32_t a = Emp("ARAYA", "11111111", " ");
    ResumenPrueba ene;
    ene.isapre = 200'000;
    Mes(a, 202101, ene);
    ResumenPrueba feb;
    feb.isapre = 130'000;
    feb.regimen = 1;
    Mes(a, 202102, feb);
    Mes(a, 202105);
    const ResultadoCertif r = Carga(a, false);
    EXPECT_EQ(r.idEmplCert, a);
    EXPECT_EQ(C(1, 2), "281.851");
    EXPECT_EQ(Color(1, 2), kCsColorTope);
    EXPECT_EQ(C(2, 2), "237.800");
    EXPECT_EQ(Color(2, 2), kCsColorTope);
    EXPECT_EQ(C(5, 2), "186.000");
    EXPECT_NE(Color(5, 2), kCsColorTope);
    // Gross, base, tax and their updates; the factor shown with three decimals.
    EXPECT_EQ(C(1, 1), "1.000.000");
    EXPECT_EQ(C(1, 3), "814.000");
    EXPECT_EQ(C(1, kCsFactor), "1,020");
    EXPECT_EQ(C(1, 10), "830.280");
    EXPECT_EQ(C(2, 11), "10.100");
    EXPECT_EQ(C(1, kCsJornada), "C");
    EXPECT_EQ(gridTot.TextMatrix(0, 0), "Totales");
    EXPECT_EQ(gridTot.TextMatrix(0, 2), "705.651");  // 281.851 + 237.800 + 186.000
    EXPECT_EQ(gridTot.TextMatrix(0, kCsFactor), "");
}

// January and December, each gross 1.000.000, contributions 70.000 +
// 110.000 + 6.000 = 186.000, base 814.000 and tax 10.000: the totals line
// adds both months, December's factor 1 and January's 1,02 in the updated
// columns (830.280 + 814.000, 10.200 + 10.000).
TEST_F(CertifSueldosTest, LosTotalesIncluyenDiciembre) {
    const int32_t a = Emp("ARAYA", "11111111", " ");
    Mes(a, 202101);
    Mes(a, 202112);
    Carga(a, false);
    EXPECT_EQ(C(12, 1), "1.000.000");
    EXPECT_EQ(C(12, kCsFactor), "1,000");
    const struct {
        int32_t col;
        const char* total;
    } casos[] = {{1, "2.000.000"}, {2, "372.000"}, {3, "1.628.000"}, {4, "20.000"},
                 {10, "1.644.280"}, {11, "20.200"}};
    for (const auto& c : casos) EXPECT_EQ(gridTot.TextMatrix(0, c.col), c.total) << c.col;
}

// Exempt (by the month's snapshot): gross 0, base "0", updated base 0 and
// the base 814.000 added to the non-taxable income; a payslip after
// 15 October 2020 adds the family allowance 20.000, an older one not.
TEST_F(CertifSueldosTest, ExentoYAsignacionFamiliarSegunVersion) {
    const int32_t a = Emp("ARAYA", "11111111", " ");
    ResumenPrueba ene;
    ene.asigFam = 20'000;
    ene.noTributable = 5'000;
    ene.fVersion = 44119;
    Mes(a, 202101, ene, 30);
    ResumenPrueba feb = ene;
    feb.fVersion = 44120;
    Mes(a, 202102, feb, 30);
    Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, SinImpto) VALUES (" + E() + ", " + std::to_string(a) +
         ", 202102, -1)");
    Carga(a, false);
    EXPECT_EQ(C(1, 1), "1.000.000");
    EXPECT_EQ(C(1, 7), "5.000");
    EXPECT_EQ(C(1, kCsJornada), "P");
    EXPECT_EQ(C(2, 1), "0");
    EXPECT_EQ(C(2, 3), "0");
    EXPECT_EQ(C(2, 10), "0");
    // The exempt month's base is exempt income, not non-taxable income.
    EXPECT_EQ(C(2, 6), "814.000");
    EXPECT_EQ(C(2, 13), "822.140");  // x 1,01
    EXPECT_EQ(C(2, 7), "25.000");    // 5.000 + 20.000
    EXPECT_EQ(C(2, 14), "25.250");
}

// "Por Rut" gathers both codes of the RUT under the lower one; a month that
// both codes have stops the reading there.
TEST_F(CertifSueldosTest, PorRutJuntaLosCodigosYSeDetieneEnElMesRepetido) {
    const int32_t a = Emp("ARAYA", "11111111", "1");
    const int32_t b = Emp("ARAYA", "11111111", "2");
    Mes(a, 202101);
    Mes(b, 202102);
    ResultadoCertif r = Carga(b, true);
    EXPECT_EQ(r.idEmplCert, a);
    EXPECT_EQ(C(1, 1), "1.000.000");
    EXPECT_EQ(C(2, 1), "1.000.000");
    EXPECT_EQ(gridTot.TextMatrix(0, 1), "2.000.000");
    r = Carga(b, false);
    EXPECT_EQ(C(1, 1), "");
    EXPECT_EQ(r.idEmplCert, b);

    Mes(b, 202105);
    Mes(a, 202105);
    Mes(a, 202106);
    Sink().Clear();
    r = Carga(a, true);
    EXPECT_TRUE(r.detenido);
    EXPECT_EQ(Sink().Last().rfind("El RUT 11.111.111-1 tiene dos o más sueldos en ", 0), 0u) << Sink().Last();
    EXPECT_EQ(C(5, 1), "1.000.000");
    EXPECT_EQ(C(6, 1), "");
}

// March has no UF: the reading stops with the message; April's factor 0 is
// told once per window.
TEST_F(CertifSueldosTest, FaltaLaUFYFactorCeroUnaVez) {
    const int32_t a = Emp("ARAYA", "11111111", " ");
    Mes(a, 202104);
    Sink().Clear();
    ResultadoCertif r = Carga(a, false);
    EXPECT_TRUE(r.factorCero);
    EXPECT_EQ(C(4, kCsFactor), "1,000");
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("El factor para Abril 2021 es cero, se asumirá uno.", 0), 0u) << Sink().Last();
    Sink().Clear();
    Carga(a, false);
    EXPECT_TRUE(Sink().shown.empty());

    Mes(a, 202103);
    r = Carga(a, false);
    EXPECT_TRUE(r.detenido);
    EXPECT_NE(Sink().Last().find("Falta la UF de "), std::string::npos);
    EXPECT_EQ(C(4, 1), "") << "the reading ended at March";
}

// The typed RUT and "Por Rut" see only what the user may see.
TEST_F(CertifSueldosTest, RutTecleadoRespetaElRolPrivado) {
    const int32_t a = Emp("ARAYA", "11111111", "1");
    const int32_t b = Emp("ARAYA", "11111111", "2");
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + std::to_string(a));
    Mes(a, 202101);
    Mes(b, 202102);
    Payroll().usuario.RolPrivado = false;
    ResultadoCertif r = Carga(-1, true, "11.111.111-1");
    EXPECT_EQ(r.idEmpl, b);
    EXPECT_EQ(r.idEmplCert, b);
    EXPECT_EQ(C(1, 1), "");
    EXPECT_EQ(C(2, 1), "1.000.000");

    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=" + std::to_string(b));
    Sink().Clear();
    r = Carga(-1, true, "11.111.111-1");
    EXPECT_EQ(r.estado, EstadoCertif::RutNoEncontrado);
    EXPECT_EQ(Sink().Last(), "RUT no encontrado.");
    r = Carga(-1, true, "11.111.111-2");
    EXPECT_EQ(r.estado, EstadoCertif::RutInvalido);
}

// Without "Sin Datos" the optional pairs without data are hidden (here
// the exempt pair too), a pair with data stays; the totals follow.
TEST_F(CertifSueldosTest, SinDatosOcultaLasColumnasVacias) {
    const int32_t a = Emp("ARAYA", "11111111", " ");
    Mes(a, 202101);
    Exec("UPDATE Sueldos SET MayorRet=5000 WHERE idEmpl=" + std::to_string(a));
    SelCertif s;
    s.ano = 2021;
    s.idEmplLista = a;
    s.porRut = false;
    s.sinDatos = false;
    IniGridCertif(grid, gridTot);
    const ResultadoCertif r = LoadCertif(Payroll(), DbSession.Db, s, grid, gridTot, avisados);
    EXPECT_TRUE(r.colConDatos[5]);
    struct Caso {
        int32_t col;
        bool visible;
    };
    for (const Caso c : {Caso{5, true}, Caso{12, true}, Caso{6, false}, Caso{13, false}, Caso{8, false},
                         Caso{15, false}, Caso{16, false}, Caso{7, true}}) {
        EXPECT_EQ(grid.ColWidth(c.col) > 0, c.visible) << c.col;
        EXPECT_EQ(grid.TextMatrix(0, c.col).empty(), !c.visible) << c.col;
    }
    EXPECT_EQ(gridTot.TextMatrix(0, 5), "5.000");
    EXPECT_EQ(gridTot.TextMatrix(0, 12), "5.100");

    // With "Sin Datos" again every column is back.
    s.sinDatos = true;
    LoadCertif(Payroll(), DbSession.Db, s, grid, gridTot, avisados);
    EXPECT_GT(grid.ColWidth(16), 0);
    EXPECT_EQ(grid.TextMatrix(0, 6), "Renta");
}

TEST(CertifTextoTest, TratoYFirma) {
    EXPECT_NE(EncabezadoCertif("Los Aromos", "Sra.", "Ana Soto", 11111111, "2021")
                  .find("certifica que a la Sra. Ana Soto RUT N° 11.111.111-1, en su calidad"),
              std::string::npos);
    EXPECT_NE(EncabezadoCertif("Los Aromos", "", "Juan Pérez", 11111111, "2021").find("certifica que al  Juan Pérez"),
              std::string::npos);
    EXPECT_NE(EncabezadoCertif("L", "Don", "X", 6, "2021").find("que al Don X RUT N° 6-K,"), std::string::npos);
    EXPECT_NE(PieCertif("Pedro Rojas", 12345678).find(std::string(180, ' ') + "RUT: 12.345.678-5"), std::string::npos);
    EXPECT_NE(PieCertif("Pedro Rojas", 0).find("Nombre, RUT y Firma del Empleador, Habilitado o"), std::string::npos);
    EXPECT_NE(PieCertif("", 12345678).find("Pagador o del Representante Legal en su caso"), std::string::npos);
}

}  // namespace
}  // namespace qsr::test
