// The bonus rules without a window: classes and LRE codes, amounts as
// shown and stored, months to run, the copy from generated bonus types and
// the months a changed type makes stale.
#include "monthly/Bonos.h"

#include "monthly/MensualFixture.h"
#include "payroll/SqlLiq.h"

namespace qsr::test {
namespace {

class BonosTest : public MensualTest {};

TEST_F(BonosTest, ClasesYCodigosLre) {
    EXPECT_EQ(ClaseDeLRE(2104), 1);
    EXPECT_EQ(ClaseDeLRE(2201), 4);
    EXPECT_EQ(ClaseDeLRE(2301), 2);
    EXPECT_EQ(ClaseDeLRE(2401), 3);
    EXPECT_EQ(ClaseDeLRE(0), 1);
    EXPECT_EQ(ClaseDeLRE(-1), 1);
    EXPECT_TRUE(ClaseConcuerdaLRE(2104, 1));
    EXPECT_FALSE(ClaseConcuerdaLRE(2104, 3));
    EXPECT_TRUE(ClaseConcuerdaLRE(-1, 3));
    EXPECT_EQ(NombreClaseBono(4), "Imp. y no Trib.");
    EXPECT_EQ(NombreLargoClaseBono(2), "No Tributable ni Imponible");
    EXPECT_EQ(NombreClaseBono(7), "");
}

TEST_F(BonosTest, MontosYCuotas) {
    EXPECT_DOUBLE_EQ(MontoBonoGrabado(4, "12,5"), 0.125);
    EXPECT_DOUBLE_EQ(MontoBonoGrabado(2, "150"), 150);
    EXPECT_EQ(FmtMontoBono(4, 0.125), "12,50");
    EXPECT_EQ(FmtMontoBono(2, 1234.6), "1.235");
    EXPECT_EQ(FmtMontoBono(3, 2.5), "2,50");
    EXPECT_EQ(CuotaCopiada(3), std::optional<int32_t>(2));
    EXPECT_EQ(CuotaCopiada(0), std::optional<int32_t>(0));
    EXPECT_EQ(CuotaCopiada(std::nullopt), std::nullopt);
}

TEST_F(BonosTest, CambiaCalculoSoloPorLoQueElCalculoLee) {
    AtributosTipoBono a{1, 0, 1, 0, 0, 2111};
    AtributosTipoBono b = a;
    EXPECT_FALSE(CambiaCalculo(a, b));
    for (int32_t AtributosTipoBono::*campo : {&AtributosTipoBono::ImponTrib, &AtributosTipoBono::SemCorrida,
                                              &AtributosTipoBono::Gratif, &AtributosTipoBono::HExtra,
                                              &AtributosTipoBono::Proporc, &AtributosTipoBono::CodLRE}) {
        b = a;
        b.*campo += 1;
        EXPECT_TRUE(CambiaCalculo(a, b));
    }
}

// A bonus line copies into the centralised bonuses through the type the
// upgrade generated from it: same attributes, description "line id".
TEST_F(BonosTest, LineaQueCoincideConSuTipoGenerado) {
    const int32_t t = TipoBono("BP", "x");
    Exec("UPDATE TiposBono SET Descrip='Bono Producción " + std::to_string(t) + "' WHERE idTBono=" +
         std::to_string(t));
    Bono(juan, kAbril, "Bono Producción", 40000, "3");
    Bono(ana, kAbril, "Bono Cambiado", 1000);
    FiltroBonos f;
    f.anoMes = kAbril;
    f.copia = true;
    f.primerDia = Dia(2024, 5, 1);
    DbParams p;
    Consulta q(SqlBonosAdm(Payroll(), f, true, p), p);
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Lng("idEmpl"), juan);
    EXPECT_EQ(q.Lng("idTBono"), t);
    EXPECT_EQ(q.Lng("Cuota"), 3);
    q.MoveNext();
    EXPECT_TRUE(q.Eof());
}

TEST_F(BonosTest, MesesAbiertosDeUnTipo) {
    const int32_t t = TipoBono("BP", "Producción");
    MesEmpresa(kAbril, "", false, true);  // closed
    BonoAdm(juan, kAbril, t, 1000);
    BonoAdm(juan, kMes, t, 1000);
    BonoAdm(ana, 202406, t, 1000);  // no company-month row yet: open
    const std::vector<MesEmpleado> v = MesesAbiertosTipoBono(EmpresaActual.idEmpresa, t);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].anoMes, kMes);
    EXPECT_EQ(v[0].idEmpl, juan);
    EXPECT_EQ(v[1].anoMes, 202406);
    EXPECT_EQ(UltimoMesTipoBono(EmpresaActual.idEmpresa, t), 202406);
    EXPECT_EQ(UltimoMesTipoBono(EmpresaActual.idEmpresa, t + 1), 0);
}

}  // namespace
}  // namespace qsr::test
