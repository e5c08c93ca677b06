// A worker exempt from the single tax (Easter Island) through the yearly
// reports: the payslips store a tax base of 0, and the year's pay summary,
// the salary certificate and the DJ 1887 line all declare the income as
// exempt, for what the base would have been, and none of it as taxable.
//
// Worked by hand, 2023, UF 36.000 every month: the pension cap is 81,6 UF
// = 2.937.600 and 7 % of it 205.632.  Factors 1,02, 1,01 and 1.
//   January:  1.000.000 - 110.000 AFP - 6.000 unemployment - 70.000 health
//             = 814.000; updated 830.280.
//   February: 1.200.000 - 132.000 - 7.200 - 84.000 = 976.800; updated
//             986.568.
//   March:    3.000.000 - 330.000 - 18.000 - 205.632 (health 250.000 over
//             the cap) = 2.446.368; updated the same.
//   Exempt income 4.237.168, updated 4.263.216; taxable 0.
// The certificate product's yearly file carries the same months: taxable
// 0, non-taxable 0, exempt 814.000, 976.800 and 2.446.368; legal
// contributions 110.000 + 6.000 + 70.000 = 186.000, 132.000 + 7.200 +
// 84.000 = 223.200 and 330.000 + 18.000 + 205.632 = 553.632; employer
// contributions 9.000 accident + 24.000 unemployment + 15.000 SIS = 48.000.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/Archivos.h"
#include "db/DbSession.h"
#include "exchange/CertificadoNR.h"
#include "payroll/BaseExenta.h"
#include "reports/CertifSueldos.h"
#include "reports/FixtureReportes.h"
#include "reports/RentasActualizadas.h"
#include "reports/ResumenSueldos.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

class ExentoAnualTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202212 AND 202312");
        Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (202212, 36000, 1)");
        for (int32_t m = 1; m <= 12; ++m) {
            const std::string f = m == 1 ? "1.02" : m == 2 ? "1.01" : "1";
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(202300 + m) + ", 36000, " +
                 f + ")");
        }
        id_ = Empleado({"PAKARATI", "TUKI", "ANA", 1});
        Exec("UPDATE Empleados SET Rut='11111111', Codigo=' ', TipoTrab=0, SinImpto=-1 WHERE idEmpl=" + Id());
        Mes(202301, 1'000'000, 110'000, 6'000, 70'000);
        Mes(202302, 1'200'000, 132'000, 7'200, 84'000);
        Mes(202303, 3'000'000, 330'000, 18'000, 250'000);
    }
    std::string Id() const { return std::to_string(id_); }
    // An exempt month as the calculation stores it: tax and base 0.
    void Mes(int32_t anoMes, double tributable, double afp, double segCes, double salud) {
        Sueldo(id_, anoMes, 0, tributable);
        Exec("UPDATE Sueldos SET HorasSem=45, MayorRet=0 WHERE idEmpl=" + Id() + " AND AnoMes=" +
             std::to_string(anoMes));
        ResumenPrueba r;
        r.base = r.tributable = r.imponPrev = tributable;
        r.afp = afp;
        r.segCes = segCes;
        r.isapre = salud;
        r.impto = 0;
        r.baseImpto = 0;
        Resumen(id_, anoMes, r);
        Exec("INSERT INTO EmplHist (idEmpresa, idEmpl, AnoMes, SinImpto) VALUES (" + E() + ", " + Id() + ", " +
             std::to_string(anoMes) + ", -1)");
    }
    // The worker's 2023 in the yearly pay summary, the certificate and the
    // updated incomes.
    void ResumenAnual(GridModel& grid, GridModel& tot) {
        IniGridResumenSueldos(grid, tot);
        LoadResumenSueldos(Payroll(), DbSession.Db, id_, 2023, grid, tot);
    }
    void Certificado(GridModel& grid, GridModel& tot) { CertificadoDelAno(id_, 2023, grid, tot); }
    static ResultadoRentasAct RentasDelAno() {
        SelRentasAct sel;
        sel.ano = 2023;
        return LoadRentasAct(Payroll(), DbSession.Db, sel);
    }
    int32_t id_ = 0;
};

TEST_F(ExentoAnualTest, BaseQueHabriaTenidoCadaMes) {
    EXPECT_EQ(BaseImptoExenta(idEmp_, id_, 202301), 814'000);
    EXPECT_EQ(BaseImptoExenta(idEmp_, id_, 202302), 976'800);
    EXPECT_EQ(BaseImptoExenta(idEmp_, id_, 202303), 2'446'368);
    EXPECT_EQ(BaseImptoExenta(idEmp_, id_, 202304), 0);  // not stored
}

TEST_F(ExentoAnualTest, ResumenCertificadoYDJ1887DeclaranLoMismoComoExento) {
    // The yearly pay summary: "Renta Total Exenta" and nothing taxable.
    {
        GridModel grid, tot;
        ResumenAnual(grid, tot);
        EXPECT_EQ(grid.TextMatrix(kRsFilasFijas + 0, 8), "814.000");
        EXPECT_EQ(grid.TextMatrix(kRsFilasFijas + 2, 8), "2.446.368");
        EXPECT_EQ(tot.TextMatrix(0, 8), "4.237.168");
        EXPECT_EQ(tot.TextMatrix(0, 6), "0");
        EXPECT_EQ(tot.TextMatrix(0, 7), "0");
    }
    // The certificate: the exempt columns, shown, and 0 gross, taxable and
    // non-taxable.
    {
        GridModel grid, tot;
        Certificado(grid, tot);
        EXPECT_EQ(grid.TextMatrix(kCsFilasFijas + 1, 6), "976.800");
        EXPECT_EQ(grid.TextMatrix(kCsFilasFijas + 1, 13), "986.568");
        EXPECT_EQ(tot.TextMatrix(0, 6), "4.237.168");
        EXPECT_EQ(tot.TextMatrix(0, 13), "4.263.216");
        EXPECT_GT(grid.ColWidth(6), 0);
        for (int32_t c : {1, 3, 7, 10, 14}) EXPECT_EQ(tot.TextMatrix(0, c), "0") << "column " << c;
    }
    // The updated incomes and the DJ 1887 line: the exempt field after the
    // non-taxable income, 0 net taxable income.
    {
        const ResultadoRentasAct res = RentasDelAno();
        ASSERT_EQ(res.filas.size(), 1u);
        const FilaRentaAct& f = res.filas[0];
        EXPECT_DOUBLE_EQ(f.monto[kRaExenta], 4'237'168);
        EXPECT_DOUBLE_EQ(f.monto[kRaExentaAct], 4'263'216);
        EXPECT_DOUBLE_EQ(f.monto[kRaNetaAnual], 0);
        EXPECT_DOUBLE_EQ(f.monto[kRaNetaAct], 0);
        EXPECT_EQ(f.marca[1], "C");
        EXPECT_EQ(f.marca[3], "C");
        TempDir dir;
        const std::string ruta = (dir / "dj.csv").string();
        ASSERT_TRUE(GenFileDJ1887(Payroll(), res, ruta).escrito);
        const std::string linea = ReadFileBytes(ruta);
        // RUT; DV; net; tax; greater withholding; non-taxable; exempt; zone; 3 %.
        EXPECT_EQ(linea.substr(0, linea.find(";C;")), "11111111;1;0;0;0;0;4263216;0;0");
    }
}

// The yearly file for the certificate product declares each exempt month
// as the certificate, the summary and the DJ 1887 file do: the exempt
// income once, in its own column, and nothing as taxable or non-taxable.
TEST_F(ExentoAnualTest, ArchivoDelProductoDeCertificadosDeclaraLoMismoComoExento) {
    TempDir dir;
    const ResultadoCert r = GenCsv1887(Payroll(), dir.Path().string(), 2023, false);
    ASSERT_EQ(r.resultado, 0) << r.aviso;
    // Each line without its name: month; RUT; taxable; non-taxable; exempt;
    // pension base; legal contributions; tax; greater withholding; zone;
    // employer contributions; 3 %; user datum; certificate; hours; branch.
    std::vector<std::string> lineas;
    std::istringstream in(ReadFileBytes(dir.Path() / "RUTS" / "76543210" / "ImpRemu" / r.nombre));
    for (std::string l; std::getline(in, l);) {
        ASSERT_FALSE(l.empty());
        ASSERT_EQ(l.back(), '\r');
        l.pop_back();
        const size_t a = l.find(';', l.find(';') + 1), b = l.find(';', a + 1);
        lineas.push_back(l.substr(0, a) + l.substr(b));
    }
    EXPECT_EQ(lineas, (std::vector<std::string>{"1;11111111-1;0;0;814000;1000000;186000;0;0;0;48000;0;;0;C;",
                                                "2;11111111-1;0;0;976800;1200000;223200;0;0;0;48000;0;;0;C;",
                                                "3;11111111-1;0;0;2446368;3000000;553632;0;0;0;48000;0;;0;C;"}));

    // The same exempt total as the certificate, the summary and the DJ 1887
    // file (before the update by the factors, which the product applies).
    GridModel cert, certTot, resumen, resumenTot;
    Certificado(cert, certTot);
    ResumenAnual(resumen, resumenTot);
    const ResultadoRentasAct rentas = RentasDelAno();
    ASSERT_EQ(rentas.filas.size(), 1u);
    EXPECT_EQ(certTot.TextMatrix(0, 6), "4.237.168");
    EXPECT_EQ(resumenTot.TextMatrix(0, 8), "4.237.168");
    EXPECT_DOUBLE_EQ(rentas.filas[0].monto[kRaExenta], 814'000 + 976'800 + 2'446'368);
}

}  // namespace
}  // namespace qsr::test
