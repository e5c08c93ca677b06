// The working-day type the yearly reports declare (the salary certificate's
// "Tipo Jornada" and the DJ 1887 month markers): part time is at most two
// thirds of the month's legal week, 30 of 45 hours until April 2024 and
// 29,33 of 44 from May 2024 (Law 21.561).  A 30-hour contract is part time
// ("P") in March 2024 and full time ("C") in November 2024.
#include <gtest/gtest.h>

#include <string>

#include "db/DbSession.h"
#include "reports/CertifSueldos.h"
#include "reports/FixtureReportes.h"
#include "reports/RentasActualizadas.h"

namespace qsr::test {
namespace {

class JornadaAnualTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        Exec("DELETE FROM UF WHERE AnoMes BETWEEN 202312 AND 202412");
        for (int32_t m = 202312; m <= 202412; m = m % 100 == 12 ? m + 89 : m + 1)
            Exec("INSERT INTO UF (AnoMes, ValorUF, FactorAct) VALUES (" + std::to_string(m) + ", 37000, 1)");
        id_ = Empleado({"ROJAS", "SOTO", "ANA", 1});
        Exec("UPDATE Empleados SET Rut='11111111', Codigo=' ', TipoTrab=0, SinImpto=0 WHERE idEmpl=" +
             std::to_string(id_));
        for (int32_t mes : {202403, 202411}) {
            Sueldo(id_, mes, 0);
            Exec("UPDATE Sueldos SET HorasSem=30, MayorRet=0 WHERE idEmpl=" + std::to_string(id_) +
                 " AND AnoMes=" + std::to_string(mes));
            Resumen(id_, mes, ResumenPrueba{});
        }
    }
    int32_t id_ = 0;
};

TEST_F(JornadaAnualTest, TreintaHorasParcialEnMarzoCompletaEnNoviembre) {
    GridModel grid, tot;
    CertificadoDelAno(id_, 2024, grid, tot);
    EXPECT_EQ(grid.TextMatrix(kCsFilasFijas + 2, kCsJornada), "P");
    EXPECT_EQ(grid.TextMatrix(kCsFilasFijas + 10, kCsJornada), "C");

    SelRentasAct sel;
    sel.ano = 2024;
    const ResultadoRentasAct res = LoadRentasAct(Payroll(), DbSession.Db, sel);
    ASSERT_EQ(res.filas.size(), 1u);
    EXPECT_EQ(res.filas[0].marca[3], "P");
    EXPECT_EQ(res.filas[0].marca[11], "C");
}

}  // namespace
}  // namespace qsr::test
