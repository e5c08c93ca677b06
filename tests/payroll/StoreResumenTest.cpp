// The month-result writer: one row per key overwritten in place, the values
// that are renamed, capped or coded on the way, and a failed write that
// leaves the stored result and its snapshot as they were.
#include <gtest/gtest.h>

#include <cmath>

#include "BaseDatosLiq.h"
#include "common/Env.h"
#include "payroll/GrabaResumen.h"
#include "payroll/RegLiquidacion.h"
#include "support/db/WriteFaults.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::RefuseWrites;
using qsr::test::Sink;

namespace {

class StoreResumenTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        versionAnterior_ = QelEnv.AppExeDate;
        QelEnv.AppExeDate = 45300;
    }
    void TearDown() override {
        QelEnv.AppExeDate = versionAnterior_;
        BaseDatosLiq::TearDown();
    }
    static RegLiquidacion Liq() {
        RegLiquidacion liq;
        liq.idEmpl = 12;
        liq.AnoMes = 202403;
        liq.bGrabar = true;
        liq.Nombre = "Sr. JUAN PEREZ";
        liq.SueldoBase = 650000;
        liq.Fecha = 45380;
        liq.TotTribut = 812500;
        liq.ImponPrev = 812500;
        liq.ImponSegCes = 1;
        liq.ImponSegCesGrabar = 812500;
        liq.BonoNoImp = 15000;
        liq.TotalHaberes = 890000;
        liq.Liquido = 640000;
        liq.DiasTrab = 2.3f;
        liq.DiasTrabLib = 31;
        liq.DiasTrabLiq = 30;
        liq.TipoPlazo = 2;
        liq.Pensionado = true;
        liq.Vigente = true;
        liq.idAFP = 5;
        // A rate one binary step off its decimal, as a computed one may be.
        liq.PorcRegAnt = std::nextafter(0.1855, 1.0);
        liq.RebZona = 1234.5;
        liq.ImponAcc21227 = 321;
        liq.RelRetenc3P = 77;
        return liq;
    }
    double Col(const std::string& tabla, const std::string& col) {
        return Num("SELECT " + col + " as N FROM " + tabla + " WHERE idEmpresa=1 And idEmpl=12 And AnoMes=202403");
    }
    std::string Txt(const std::string& sql) {
        Consulta q(sql);
        return q.Eof() ? "<none>" : q.Txt("T");
    }
    // The store's one box, shown once its transaction is taken back (the
    // tests' sink fails one shown inside it): the refusal's cause in the
    // program's words, no statement.
    static void FallaDichaUnaVez() {
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string& m = Sink().Last();
        EXPECT_EQ(m.rfind("No se pudo grabar la liquidación de Marzo 2024 de Sr. Juan Perez; no se guardó ningún "
                          "cambio.\r\n\r\n",
                          0),
                  0u)
            << m;
        const bool servidor = DbSession.Db->Dialect() != kDialectSqlite;
        EXPECT_NE(m.find(servidor ? "Error del servidor de base de datos" : "Los cambios violan una restricción de la tabla. (bloqueado)."), std::string::npos) << m;
        EXPECT_EQ(m.find("INTO"), std::string::npos) << m;
        EXPECT_EQ(m.find("UPDATE"), std::string::npos) << m;
    }
    int32_t versionAnterior_ = 0;
};

}  // namespace

TEST_F(StoreResumenTest, StoresEachKeyOnceAndOverwritesInPlace) {
    RegLiquidacion liq = Liq();
    ASSERT_TRUE(GrabaResumen(ctx, liq));
    EXPECT_TRUE(liq.Grabada);
    EXPECT_TRUE(Sink().shown.empty());

    // A column the writer does not list keeps what it holds.
    Exec("UPDATE Resumen SET Aux=9");
    liq.Liquido = 655000;
    liq.idAFP = 8;
    ASSERT_TRUE(GrabaResumen(ctx, liq));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 1);
    EXPECT_EQ(Col("Resumen", "Liquido"), 655000);
    EXPECT_EQ(Col("Resumen", "idAFP"), 8);
    EXPECT_EQ(Col("EmplHist", "idAFP"), 8);
    EXPECT_EQ(Col("Resumen", "Aux"), 9);
}

TEST_F(StoreResumenTest, ValuesTakeTheirStoredForm) {
    RegLiquidacion liq = Liq();
    ASSERT_TRUE(GrabaResumen(ctx, liq));

    EXPECT_EQ(Col("Resumen", "SueldoBase"), 650000);
    EXPECT_EQ(Col("Resumen", "Fecha"), 45380);
    EXPECT_EQ(Col("Resumen", "BononoImp"), 15000);
    EXPECT_EQ(Col("Resumen", "ImponSegCes"), 812500);
    EXPECT_EQ(Col("Resumen", "ContrIndef"), 2);
    EXPECT_EQ(Col("Resumen", "Pensionado"), 1);
    EXPECT_EQ(Col("Resumen", "RebZona"), 1234.5);
    EXPECT_EQ(Col("Resumen", "ImponAcc21227"), 321);
    EXPECT_EQ(Col("Resumen", "RelRetenc3P"), 77);
    // Day counts are stored as typed, not as their binary float; rates as
    // their decimal.
    EXPECT_EQ(Col("Resumen", "DiasTrab"), 2.3);
    EXPECT_EQ(Col("Resumen", "PorcRegAnt"), 0.1855);
    // The payroll book counts at most 30 days.
    EXPECT_EQ(Col("Resumen", "DiasTrabLib"), 30);
    EXPECT_EQ(Col("Resumen", "DiasTrabLiq"), 30);
    // An empty voluntary-affiliate code is one blank.
    EXPECT_EQ(Txt("SELECT AfVolCodAFP as T FROM Resumen"), " ");
    EXPECT_EQ(Col("Resumen", "FVersion"), 45300);

    EXPECT_EQ(Col("EmplHist", "TipoPlazo"), 2);
    EXPECT_EQ(Col("EmplHist", "Pensionado"), 1);
    EXPECT_EQ(Col("EmplHist", "Finiquit"), 0);
    EXPECT_EQ(Col("EmplHist", "PorcRegAnt"), 0.1855);
    EXPECT_EQ(Col("EmplHist", "FVersion"), 45300);

    // A contract that does not reach the month is a settled one.
    liq.Vigente = false;
    liq.AfVolCodAFP = " 05 ";
    ASSERT_TRUE(GrabaResumen(ctx, liq));
    EXPECT_EQ(Col("EmplHist", "Finiquit"), 1);
    EXPECT_EQ(Txt("SELECT AfVolCodAFP as T FROM Resumen"), "05");
}

TEST_F(StoreResumenTest, NetPayOfZeroOrLessIsWarnedAboutOnlyWhenStored) {
    RegLiquidacion liq = Liq();
    liq.Liquido = 0;
    liq.bGrabar = false;
    EXPECT_FALSE(GrabaResumen(ctx, liq));
    EXPECT_FALSE(liq.Grabada);
    EXPECT_TRUE(Sink().shown.empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 0);

    liq.bGrabar = true;
    liq.Liquido = -5000;
    EXPECT_TRUE(GrabaResumen(ctx, liq));
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), "Atención\r\nEl monto líquido de Sr. Juan Perez es menor o igual a cero.");
    EXPECT_EQ(Col("Resumen", "Liquido"), -5000);
}

TEST_F(StoreResumenTest, FailedResultRowWritesNoSnapshot) {
    RefuseWrites(DbSession.Db, "NoResumen", "Resumen", "INSERT");
    RegLiquidacion liq = Liq();
    EXPECT_FALSE(GrabaResumen(ctx, liq));
    EXPECT_FALSE(liq.Grabada);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Resumen"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM EmplHist"), 0);
    FallaDichaUnaVez();
}

TEST_F(StoreResumenTest, FailedSnapshotKeepsTheEarlierResult) {
    RegLiquidacion liq = Liq();
    ASSERT_TRUE(GrabaResumen(ctx, liq));
    RefuseWrites(DbSession.Db, "NoHist", "EmplHist", "UPDATE");
    liq.Liquido = 700000;
    liq.idAFP = 9;
    liq.Grabada = false;
    EXPECT_FALSE(GrabaResumen(ctx, liq));
    EXPECT_FALSE(liq.Grabada);
    EXPECT_EQ(Col("Resumen", "Liquido"), 640000);
    EXPECT_EQ(Col("Resumen", "idAFP"), 5);
    EXPECT_EQ(Col("EmplHist", "idAFP"), 5);
    FallaDichaUnaVez();
}
