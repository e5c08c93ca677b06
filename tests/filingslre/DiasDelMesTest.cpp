// One count of days across the month's documents.  A fixed-term worker hired
// on 16 March 2024 (a 31-day month, the company's 31-day rule on, the
// calculation fixture of March 2024) at 600.000 a month is paid the days
// from 16 to 31 March counted on a 30-day month: 15 days before the contract
// less the one day the 31-day rule leaves out = 14 deducted, 600.000 / 30 x
// 14 = 280.000, and 16 days paid, 600.000 / 30 x 16 = 320.000.  The payslip
// (extended and reduced), the payroll book, the Previred file (field 13) and
// the electronic payroll book (1115) all show those days: 14 not worked, 16
// worked.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "db/DbSession.h"
#include "filings/GenPrevired.h"
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreColumnas.h"
#include "grid/GridModel.h"
#include "payroll/CalcFixture.h"
#include "payroll/CalcMes.h"
#include "payslips/LiqGrid.h"
#include "payslips/LiqReducida.h"
#include "platform/Cp1252.h"
#include "reports/LibroRemu.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

class DiasDelMes : public MesMarzo2024 {
protected:
    void SetUp() override {
        MesMarzo2024::SetUp();
        Exec("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc, AnoMes) VALUES (1, '76123456', 'Comercial Andes', "
             "202403)");
        ctx.empresa.Rut = 76123456;
        ctx.empresa.RazonSoc = "Comercial Andes";
        ctx.usuario.RolPrivado = true;
    }

    // The hire of 16 March, computed and stored as the month's run does.
    RegLiquidacion Ingreso16() {
        Empleado e;
        e.fIngreso = Dia(2024, 3, 16);
        e.indefinido = 0;
        e.idAFP = idHabitat;
        const int32_t id = NuevoEmpleado(e);
        Sueldo(id, 600000, 0);
        Salud(id, kFonasa, 0);
        // In the payroll book, hence in the files.
        Exec("UPDATE Empleados SET NoLibroRemu=0");
        RegLiquidacion liq;
        liq.idEmpl = id;
        liq.AnoMes = kMes;
        EXPECT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir")) << Sink().Last();
        return liq;
    }
};

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> c;
    std::string campo;
    std::istringstream in(linea);
    while (std::getline(in, campo, ';')) c.push_back(campo);
    return c;
}

TEST_F(DiasDelMes, TheSixteenthOfMarchHireShowsTheDaysItWasPaidOn) {
    const RegLiquidacion liq = Ingreso16();
    const std::string fila = " FROM Resumen WHERE AnoMes=202403 And idEmpl=" + std::to_string(liq.idEmpl);
    EXPECT_EQ(Num("SELECT ValNoTrab as N" + fila), 280000);
    EXPECT_EQ(Num("SELECT DiasTrab as N" + fila), 16);
    EXPECT_EQ(Num("SELECT DiasTrabLib as N" + fila), 16);

    // The extended payslip.
    bool visto = false;
    for (const LiqGridRow& r : FilasLiquidacion(ctx, liq, false)) {
        if (r.label.find("Días no Trabajados:") == std::string::npos) continue;
        visto = true;
        EXPECT_NE(r.label.find("sin licencia: 14 -"), std::string::npos) << r.label;
    }
    EXPECT_TRUE(visto);

    // The reduced payslip.
    PrtFormDesc f = DisenoLiquid();
    LlenaLiquid(f, ctx, liq);
    ASSERT_NE(CtlLiquid(f, "La_DiasNoTrab"), nullptr);
    EXPECT_EQ(CtlLiquid(f, "La_DiasNoTrab")->text, "14");

    // The payroll book.
    GridModel libro, tot;
    TitLibro tit;
    IniGridLibro(libro, tot, false, tit);
    SeleccionLibro sel;
    sel.ano = 2024;
    sel.mes = 3;
    LlenaLibro(ctx, DbSession.Db, sel, libro, tot);
    ASSERT_GT(libro.Rows(), 2);
    EXPECT_EQ(libro.TextMatrix(2, kLbDiasTrab), "16");

    // The Previred file: field 13.
    OpcionesPrevired op;
    op.anoMes = kMes;
    op.carpetaBase = dir_.Path().string();
    ListaObservaciones obs;
    const ResultadoArchivo r = GenFilePrevired(ctx, op, obs);
    ASSERT_TRUE(r.ok) << (obs.filas.empty() ? Sink().Last() : obs.filas[0].observacion);
    const std::string texto = Cp1252ToUtf8(ReadFileBytes(r.ruta));
    const std::vector<std::string> campos = Campos(texto.substr(0, texto.find("\r\n")));
    ASSERT_EQ(campos.size(), 105u);
    EXPECT_EQ(campos[12], "16");

    // The electronic payroll book: 1115.
    LreColumnas cols;
    FillLreCols(cols);
    GridModel lre;
    InitLreGrid(lre, cols);
    const ResultadoLre l = CalcLreRows(ctx, lre, kMes);
    ASSERT_TRUE(l.ok) << l.error;
    ASSERT_EQ(l.filas, 1);
    EXPECT_EQ(lre.TextMatrix(lre.FixedRows(), 31), "16");
}

}  // namespace
}  // namespace qsr::test
