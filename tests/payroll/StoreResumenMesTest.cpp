// The month-result read model: what the writer stores is what reports read,
// column by column, and a user sees only the rows he may see.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "StoreEmpresaPrueba.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/CalcMes.h"
#include "payroll/GrabaResumen.h"
#include "payroll/SqlLiq.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/ResumenMes.h"

using namespace qsr;
using qsr::test::EmpresaPrueba;

namespace {

class ResumenMesTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        ctx.empresa.AnoMes = 202404;
        Mes(202404);
        Mes(202405);
        Empleado(1, "PEREZ SOTO JUAN");
        Empleado(2, "ROJAS DIAZ ANA");
        Sueldo(1, 202404, 1000000);
        Sueldo(2, 202404, 750000);
    }
    RegLiquidacion Calcula(int32_t idEmpl) {
        RegLiquidacion liq;
        liq.idEmpl = idEmpl;
        liq.AnoMes = 202404;
        EXPECT_TRUE(CalcYGrabaLiq(ctx, liq, "Emitir"));
        return liq;
    }
};

// What the writer stores for a field, as the reader must give it back: a
// single-precision field as the decimal it was typed as, a double held for
// a single-precision column as its 15-digit decimal.
double Escrito(double v) { return v; }
double EscritoSgl(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::stod(std::string(buf, r.ptr));
}
double EscritoSgl(double v) { return std::stod(StrDbl(v)); }

}  // namespace

TEST_F(ResumenMesTest, EveryStoredColumnReadsBackAsItsField) {
    const RegLiquidacion liq = Calcula(1);
    const std::vector<ResumenMes> filas = LeeResumenes(ctx, DbSession.Db, 202404);
    ASSERT_EQ(filas.size(), 1u);
    const ResumenMes& m = filas[0];
    EXPECT_EQ(m.idEmpresa, ctx.empresa.idEmpresa);
    EXPECT_EQ(m.idEmpl, 1);
    EXPECT_EQ(m.AnoMes, 202404);
    // A computed month is not all zeros: the comparison below means something.
    EXPECT_EQ(m.Liquido, 818200);
    EXPECT_EQ(m.AFP, 105800);

    int comparadas = 0;
    const auto num = [&](const char* col, double leido, double esperado) {
        ++comparadas;
        EXPECT_NEAR(leido, esperado, 1e-6) << col;
    };
#define QSR_COMPARA_Num(col, campo) num(#col, static_cast<double>(m.col), Escrito(static_cast<double>(liq.campo)));
#define QSR_COMPARA_Sgl(col, campo) num(#col, static_cast<double>(m.col), EscritoSgl(liq.campo));
#define QSR_COMPARA_Dias30(col, campo) num(#col, m.col, EscritoSgl(std::min(liq.campo, 30.0f)));
#define QSR_COMPARA_Flag(col, campo) num(#col, m.col ? 1 : 0, liq.campo ? 1 : 0);
#define QSR_COMPARA_Codigo(col, campo) \
    ++comparadas;                      \
    EXPECT_EQ(m.col, TrimBlanks(liq.campo)) << #col;
#define QSR_COMPARA(col, campo, tipo) QSR_COMPARA_##tipo(col, campo)
    QSR_COLUMNAS_RESUMEN(QSR_COMPARA)
    EXPECT_GT(comparadas, 80);
}

// A single-precision column holds the decimal the value stands for, stored
// as a real: a float field its shortest decimal, a double field its 15
// significant digits (a rate computed as 0,1 + 0,2 is 0,3).
TEST_F(ResumenMesTest, SinglePrecisionColumnsHoldTheDecimal) {
    RegLiquidacion liq = Calcula(1);
    liq.DiasTrab = 2.3f;                   // 2.2999999523... as a float
    liq.APVCEmpr = 0.1 + 0.2;              // 0.30000000000000004
    liq.APVCEmpl = 1.0 / 3;                // 0.333333333333333
    liq.PorcRegAnt = -1234.567890123456;   // -1234.56789012346
    liq.bGrabar = true;
    ASSERT_TRUE(GrabaResumen(ctx, liq));

    struct Caso {
        const char* tabla;
        const char* col;
        double guardado;
        bool soloArchivo = false;
    };
    // The collective-savings columns are declared Long: the embedded engine
    // keeps a decimal in them, the server's whole-number columns cannot
    // hold one.  The savings loader gives them whole pesos, so the two
    // engines store the same; the decimal here is the writer's test alone.
    for (const Caso& c : {Caso{"Resumen", "DiasTrab", 2.3}, Caso{"Resumen", "APVCEmpr", 0.3, true},
                          Caso{"Resumen", "APVCEmpl", 0.333333333333333, true},
                          Caso{"EmplHist", "PorcRegAnt", -1234.56789012346}}) {
        if (c.soloArchivo && DbSession.Db->Dialect() == kDialectServer) continue;
        // The value as the engine gives it back: a real, not a text that
        // reads as the number.
        const DbResult r = DbSession.Db->Query(std::string("SELECT ") + c.col + " FROM " + c.tabla +
                                               " WHERE idEmpresa=1 AND idEmpl=1 AND AnoMes=202404");
        ASSERT_EQ(r.rows, 1u) << c.col;
        const DbValue& v = r.values.at(0);
        EXPECT_EQ(v.kind(), DbValue::Kind::Real) << c.col;
        EXPECT_EQ(v.Dbl(), c.guardado) << c.col;
    }
}

TEST_F(ResumenMesTest, FiltersAndThePrivateRoll) {
    Calcula(1);
    Calcula(2);
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=2");

    ctx.usuario.RolPrivado = true;
    EXPECT_EQ(LeeResumenes(ctx, DbSession.Db, 202404).size(), 2u);

    ctx.usuario.RolPrivado = false;
    const std::vector<ResumenMes> publicas = LeeResumenes(ctx, DbSession.Db, 202404);
    ASSERT_EQ(publicas.size(), 1u);
    EXPECT_EQ(publicas[0].idEmpl, 1);

    // The calculation's own reads see every row.
    FiltroResumen todas;
    todas.segunUsuario = false;
    EXPECT_EQ(LeeResumenes(ctx, DbSession.Db, 202404, todas).size(), 2u);

    FiltroResumen una;
    una.idEmpl = 2;
    una.segunUsuario = false;
    ASSERT_EQ(LeeResumenes(ctx, DbSession.Db, 202404, una).size(), 1u);
    EXPECT_TRUE(LeeResumenes(ctx, DbSession.Db, 202405).empty());
}

// A reader of a figure or two gets the same rows, those figures as the
// whole reader gives them, and asks the database for nothing else (a bank
// list of thousands of employees reads two columns, not the hundred).
TEST_F(ResumenMesTest, OnlyTheNamedColumnsAreRead) {
    Calcula(1);
    Calcula(2);
    Exec("UPDATE Empleados SET RolPrivado=1 WHERE idEmpl=2");
    ctx.usuario.RolPrivado = false;
    const std::vector<ResumenMes> enteras = LeeResumenes(ctx, DbSession.Db, 202404);
    std::vector<std::string> consultas;
    SetSqlTrace([&consultas](const std::string& sql) { consultas.push_back(sql); });
    std::vector<ResumenMes> solo;
    RecorreResumenes(ctx, DbSession.Db, 202404, {"liquido", "idCCosto"}, {},
                     [&solo](const ResumenMes& m) { solo.push_back(m); });
    SetSqlTrace({});
    ASSERT_EQ(solo.size(), enteras.size());
    ASSERT_EQ(solo.size(), 1u);
    EXPECT_EQ(solo[0].idEmpl, 1);
    EXPECT_EQ(solo[0].Liquido, 818200);
    EXPECT_EQ(solo[0].idCCosto, enteras[0].idCCosto);
    EXPECT_EQ(enteras[0].AFP, 105800);
    EXPECT_EQ(solo[0].AFP, 0);
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas[0].find("r.AFP"), std::string::npos) << consultas[0];

    FiltroResumen una;
    una.idEmpl = 2;
    una.segunUsuario = false;
    std::vector<ResumenMes> privada;
    RecorreResumenes(ctx, DbSession.Db, 202404, {"Liquido"}, una,
                     [&privada](const ResumenMes& m) { privada.push_back(m); });
    ASSERT_EQ(privada.size(), 1u);
    EXPECT_EQ(privada[0].idEmpl, 2);
    EXPECT_GT(privada[0].Liquido, 0);
}
