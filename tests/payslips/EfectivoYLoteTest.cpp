// The cash breakdown of net amounts, the payslip PDF's path and the checks
// of a batch's employee list.
#include <gtest/gtest.h>

#include "payroll/BaseDatosLiq.h"
#include "payroll/RegLiquidacion.h"
#include "payslips/Efectivo.h"
#include "payslips/LiqLote.h"

namespace qsr::test {
namespace {

// 38.763 = 20.000 + 10.000 + 5.000 + 2.000 + 1.000 + 500 + 2 x 100 + 50
// + 10 + 3 x 1: counts 1,1,1,1,1,1,2,1,1,0,3.
TEST(Efectivo, DivisionEnBilletesYMonedas) {
    CantEfectivo c{};
    SumaEfectivo(c, 38763);
    EXPECT_EQ(c, (CantEfectivo{1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 3}));
    EXPECT_EQ(TotalEfectivo(c), 38763);
    const auto filas = FilasEfectivo(c);
    ASSERT_EQ(filas.size(), 12u);
    EXPECT_EQ(filas[0], (std::array<std::string, 4>{"1", "$ 20.000", "$ 20.000", ""}));
    EXPECT_EQ(filas[6], (std::array<std::string, 4>{"2", "$ 100", "$ 200", ""}));
    EXPECT_EQ(filas[9], (std::array<std::string, 4>{"", "$ 5", "", ""}));
    EXPECT_EQ(filas[10], (std::array<std::string, 4>{"3", "$ 1", "$ 3", ""}));
    EXPECT_EQ(filas[11], (std::array<std::string, 4>{"", "Total: ", "$ 38.763", "L"}));

    // Amounts of 0 or less add nothing; counts add up over amounts.
    CantEfectivo z{};
    SumaEfectivo(z, 0);
    SumaEfectivo(z, -5000);
    EXPECT_EQ(z, CantEfectivo{});
    EXPECT_EQ(FilasEfectivo(z)[11][2], "$ ");
    EXPECT_EQ(FilasEfectivo(z)[3], (std::array<std::string, 4>{"", "$ 2.000", "", ""}));
    SumaEfectivo(z, 40000);
    SumaEfectivo(z, 25005);
    EXPECT_EQ(z, (CantEfectivo{3, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}));
    // Counts past the 16-bit range and a total past the 32-bit one.
    CantEfectivo g{};
    for (int i = 0; i < 120000; ++i) SumaEfectivo(g, 20000);
    EXPECT_EQ(g[0], 120000);
    EXPECT_EQ(TotalEfectivo(g), 2'400'000'000LL);
    EXPECT_EQ(FilasEfectivo(g)[11][2], "$ 2.400.000.000");
}

TEST(LiqPdf, RutaDelArchivo) {
    PayrollContext ctx;
    ctx.empresa.DirLiquidaciones = "/datos/Liquidaciones/76543210";
    RegLiquidacion l;
    l.AnoMes = 202501;
    l.RUT = 12345678;
    l.ApPaterno = "O'Higgins/Riquelme";
    l.Nombres = "Bernardo: José?";
    l.CCosto = "VENTAS";
    EXPECT_EQ(LiqPdfPath(ctx, l, false), "/datos/Liquidaciones/76543210/202501_12345678 O'HigginsRiquelme Bernardo José.pdf");
    EXPECT_EQ(LiqPdfPath(ctx, l, true), "/datos/Liquidaciones/76543210/202501_Rel_12345678 O'HigginsRiquelme Bernardo José.pdf");
    ctx.opciones.CcLiq = true;
    EXPECT_EQ(CarpetaLiqPdf(ctx, l), "/datos/Liquidaciones/76543210/VENTAS");
    // A cost centre that would climb out of the folder, or leaves nothing.
    for (const char* cc : {"..", ".", " ... ", "", "/", "\\..\\"}) {
        l.CCosto = cc;
        EXPECT_EQ(CarpetaLiqPdf(ctx, l), "/datos/Liquidaciones/76543210") << cc;
    }
    l.CCosto = "../../etc";
    EXPECT_EQ(CarpetaLiqPdf(ctx, l), "/datos/Liquidaciones/76543210/....etc");
    l.CCosto = "A.B";
    EXPECT_EQ(CarpetaCCosto(l.CCosto), "A.B");
}

TEST(LiqLote, ListaDeIds) {
    EXPECT_EQ(IdsLote("12,7,15"), (std::vector<int32_t>{12, 7, 15}));
    EXPECT_EQ(IdsLote(" 12 , 7,abc,-3,0,15,,3 OR 1=1,99999999999"), (std::vector<int32_t>{12, 7, 15}));
    EXPECT_TRUE(IdsLote("").empty());
}

class LotePermisos : public BaseDatosLiq {};

// A private-roll employee needs the privilege; a user limited to cost
// centres sees only employees whose month lies in one of them; an employee
// of another company is never issued.
TEST_F(LotePermisos, EmpleadosQueElUsuarioPuedeEmitir) {
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Nombres, ApPaterno, Activo, RolPrivado) VALUES "
         "(1, '1-9', 'Uno', 'A', 1, 0), (1, '2-7', 'Dos', 'B', 1, 1), (2, '3-5', 'Tres', 'C', 1, 0)");
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes, SueldoBase, idCCosto) VALUES (1, 1, 202501, 1, 4), "
         "(1, 2, 202501, 1, 5)");
    ctx.usuario.RolPrivado = true;
    EXPECT_TRUE(LiqPermitida(ctx, 1, 202501));
    EXPECT_TRUE(LiqPermitida(ctx, 2, 202501));
    EXPECT_FALSE(LiqPermitida(ctx, 3, 202501));
    EXPECT_FALSE(LiqPermitida(ctx, 99, 202501));
    ctx.usuario.RolPrivado = false;
    EXPECT_FALSE(LiqPermitida(ctx, 2, 202501));
    ctx.usuario.RolPrivado = true;
    ctx.usuario.CCostos = "5";
    EXPECT_FALSE(LiqPermitida(ctx, 1, 202501));
    EXPECT_TRUE(LiqPermitida(ctx, 2, 202501));
    EXPECT_FALSE(LiqPermitida(ctx, 2, 202412));  // no salary row that month
    ctx.usuario.CCostos = "4,5";
    EXPECT_TRUE(LiqPermitida(ctx, 1, 202501));
}

}  // namespace
}  // namespace qsr::test
