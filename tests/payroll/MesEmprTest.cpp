// Company-month parameters: the cache, the joined names, the extreme zone
// and the family-allowance brackets.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "payroll/MesEmpr.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;
using qsr::test::Sink;

namespace {

// Fixture that, before each test, reads the ids of one mutual, one compensation fund and one covid
// insurer by their Previred codes. Fila uses these ids, and the tests compare what LoadMesEmpr
// reports against them. The base SetUp runs first because the queries need its database.
class MesEmprTest : public BaseDatosLiq {
protected:
    void SetUp() override {
        BaseDatosLiq::SetUp();
        // Each id is read from the seeded institution tables, not hard-coded, so the tests follow
        // whatever ids those rows were given.
        idMutual = static_cast<int32_t>(Num("SELECT idMutual as N FROM Mutual WHERE CodPrevired='02'"));
        idCaja = static_cast<int32_t>(Num("SELECT idCaja as N FROM Cajas WHERE CodPrevired='01'"));
        idCovid = static_cast<int32_t>(Num("SELECT idCiaCovid as N FROM CiasCovid WHERE CodPrevired=111"));
    }
    // Inserts one AnoMesEmpr row for a company and month, with fixed rates and the fixture's
    // institution ids. Each of extra and valores must start with a comma and match the other, e.g.
    // ", AsigFamPorTramo" with ",1".
    void Fila(int32_t emp, int32_t mes, const std::string& extra = "", const std::string& valores = "") {
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, TxBono, RangoSIS, "
             "idCiaCovid, PrimaCovid" + extra + ") VALUES (" + std::to_string(emp) + "," + std::to_string(mes) + "," +
             std::to_string(idMutual) + ",0.0093," + std::to_string(idCaja) + ",0.006,'Producción',2," +
             std::to_string(idCovid) + ",4300" + valores + ")");
    }
    // Only brackets 1 and 2 are inserted, and bracket 2 starts at 515879, where bracket 1 ends.
    // Brackets 3 and 4 stay absent, so their loaded amounts should be 0.
    void Brackets(int32_t mes) {
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (" + std::to_string(mes) +
             ",1,20328,0,515879)");
        Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (" + std::to_string(mes) +
             ",2,12475,515879,753697)");
    }
    // These stay zero until SetUp reads them.
    int32_t idMutual = 0, idCaja = 0, idCovid = 0;
};

}  // namespace

TEST_F(MesEmprTest, LoadsTheRowAndItsInstitutionsOnce) {
    Fila(1, 202402);
    // The test works on the context's own record, so the cache checks below concern what the
    // context keeps.
    MesEmpr& m = ctx.gMesEmpr;
    ASSERT_TRUE(LoadMesEmpr(ctx, 202402, m));
    EXPECT_EQ(m.idEmpresa, 1);
    EXPECT_EQ(m.AnoMes, 202402);
    // February 2024 is a leap month, hence 29 days.
    EXPECT_EQ(m.NDiasMes, 29);
    EXPECT_EQ(m.idMutual, idMutual);
    EXPECT_EQ(m.Mutual, "Mutual de Seguridad");
    EXPECT_EQ(m.CodMutual, "02");
    // Rates come as the stored decimal, with no trip through single precision.
    EXPECT_EQ(m.PorcSeguro, 0.0093);
    EXPECT_EQ(m.CCAF, "Los Andes");
    EXPECT_EQ(m.CodCCAF, "01");
    EXPECT_EQ(m.TxBono, "Producción");
    EXPECT_EQ(m.RangoSIS, 2);
    EXPECT_EQ(m.CiaCovid, "Consorcio Seguros");
    EXPECT_EQ(m.CodCiaCovid, 111);
    EXPECT_EQ(m.PrimaCovid, 4300);
    EXPECT_TRUE(Sink().shown.empty());

    // The same company-month again costs nothing, even with the row gone.
    Exec("DELETE FROM AnoMesEmpr");
    // This returns true from the kept record with no query, because the deleted row would
    // otherwise make it fail.
    EXPECT_TRUE(LoadMesEmpr(ctx, 202402, m));
    EXPECT_TRUE(Sink().shown.empty());
    // Forcing a reload reads again: now there is no row.
    ctx.CambioEmpresa();
    EXPECT_FALSE(LoadMesEmpr(ctx, 202402, m));
    EXPECT_EQ(m.AnoMes, 202402);
    // This failed reload keeps the asked month but marks the company as -1.
    EXPECT_EQ(m.idEmpresa, -1);
}

TEST_F(MesEmprTest, MissingMonthLeavesTheRecordAndTellsWhatToDo) {
    Fila(1, 202312);
    MesEmpr m;
    ASSERT_TRUE(LoadMesEmpr(ctx, 202312, m));
    EXPECT_EQ(m.NDiasMes, 31);
    // January 2023 has no row. The message names the month as "Ene 2023" and tells the user how to
    // fill it.
    EXPECT_FALSE(LoadMesEmpr(ctx, 202301, m));
    EXPECT_EQ(Sink().Last(), "No se encontró información para la empresa seleccionada en el mes Ene 2023\r\n"
                             "Debe completarla usando el menú Empresas >> Parámetros mensuales y luego debe usar el "
                             "botón Copiar mes anterior de esta ventana.");
    // Here the failure leaves December's values in the record.
    EXPECT_EQ(m.AnoMes, 202312);
    EXPECT_EQ(m.idEmpresa, 1);
    // Another company's month is another row.
    ctx.empresa.idEmpresa = 2;
    EXPECT_FALSE(LoadMesEmpr(ctx, 202312, m));
}

TEST_F(MesEmprTest, WithoutMutualTheCodeIsDoubleZero) {
    Fila(1, 202403);
    // Seguro=0 stands for no mutual, which is read as id 0, code "00" and an empty name.
    Exec("UPDATE AnoMesEmpr SET Seguro=0");
    MesEmpr m;
    ASSERT_TRUE(LoadMesEmpr(ctx, 202403, m));
    EXPECT_EQ(m.idMutual, 0);
    EXPECT_EQ(m.CodMutual, "00");
    EXPECT_TRUE(m.Mutual.empty());
}

// ParamZonas holds values for zone 3 only in 202404. Every row stores FactorZona 0.3 and TopeZona
// 100000. Zone 0 gives 0 and 0. Zone 3 with ParamZonas takes 0.4 and 250000 from that table. Zone
// 3 without them keeps 0.3 and 100000 and warns. Zone -1 gives 0 and asks for a zone.
TEST_F(MesEmprTest, ExtremeZone) {
    Exec("INSERT INTO ParamZonas (IdZona, Porc, Tope, AnoMes) VALUES (3, 0.4, 250000, 202404)");
    struct Caso {
        int32_t zona, mes;
        double factor;
        double tope;
        const char* mensaje;
    } casos[] = {
        {0, 202403, 0, 0, ""},
        {3, 202404, 0.4, 250000, ""},
        {3, 202405, 0.3, 100000, "Faltan los valores de Zona Extrema para Mayo 2024"},
        {-1, 202406, 0, 0,
         "Debe seleccionar la Zona Extrema que le corresponde a la empresa.\r\nEsto se hace en el menú Empresa >> "
         "Parámetros mensuales"},
    };
    // Each case uses its own month, so its inserted row does not clash with earlier ones, and a
    // fresh record is loaded.
    for (const auto& c : casos) {
        // For example, zone 3 builds ",3,0.3,100000".
        std::string valores = ",";
        valores += std::to_string(c.zona);
        valores += ",0.3,100000";
        Fila(1, c.mes, ", idZona, FactorZona, TopeZona", valores);
        MesEmpr m;
        // The sink is cleared so Last reports this load alone, and "" is expected when nothing was
        // shown.
        Sink().Clear();
        ASSERT_TRUE(LoadMesEmpr(ctx, c.mes, m)) << c.zona;
        EXPECT_EQ(m.FactorZona, c.factor) << c.zona;
        EXPECT_DOUBLE_EQ(m.TopeZona, c.tope) << c.zona;
        EXPECT_EQ(Sink().Last(), c.mensaje) << c.zona;
    }
}

TEST_F(MesEmprTest, FamilyAllowanceBracketsWhenSomeoneHasDependants) {
    Fila(1, 202404, ", AsigFamPorTramo", ",1");
    Brackets(202404);
    MesEmpr m;
    // No salary row with dependants: nothing read, nothing said.
    ASSERT_TRUE(LoadMesEmpr(ctx, 202404, m));
    // With no dependants in Sueldos the brackets are not read, so amount 1 stays 0.
    EXPECT_EQ(m.MontoTramo[1], 0);
    EXPECT_TRUE(Sink().shown.empty());

    // An empty dependants column counts as none, not as an unknown total.
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, NCargasFam, NCargasMat) VALUES (202404, 5, 1, NULL, 1)");
    LoadTramosAsigFam(ctx, m);
    EXPECT_EQ(m.MontoTramo[1], 20328);
    EXPECT_EQ(m.RentaHasta[1], 515879);
    EXPECT_EQ(m.MontoTramo[2], 12475);
    EXPECT_EQ(m.RentaDesde[2], 515879);
    // Only two brackets exist, so the third reads 0.
    EXPECT_EQ(m.MontoTramo[3], 0);
}

TEST_F(MesEmprTest, BracketsOfAnotherMonthNeverStayAndBadNumbersAreReported) {
    Fila(1, 202404, ", AsigFamPorTramo", ",1");
    Fila(1, 202405, ", AsigFamPorTramo", ",1");
    Brackets(202404);
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202404,3,4000,753697,1175000)");
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202405,1,21000,0,530000)");
    Exec("INSERT INTO TramosAsigFam (AnoMes, NumTramo, Monto, RentaDesde, RentaHasta) VALUES (202405,7,9,9,9)");
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, NCargasFam) VALUES (202404, 5, 1, 2)");
    // In May the only dependant is an invalidity one (NCargasInv), which also triggers the read.
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, NCargasInv) VALUES (202405, 5, 1, 1)");
    MesEmpr m;
    ASSERT_TRUE(LoadMesEmpr(ctx, 202404, m));
    EXPECT_EQ(m.MontoTramo[3], 4000);
    // Loading May replaces April's brackets, so April's brackets 2 and 3 drop to 0. May's bracket
    // 7 is outside 1 to 4, so it is skipped and reported.
    ASSERT_TRUE(LoadMesEmpr(ctx, 202405, m));
    EXPECT_EQ(m.MontoTramo[1], 21000);
    EXPECT_EQ(m.MontoTramo[2], 0);
    EXPECT_EQ(m.MontoTramo[3], 0);
    EXPECT_EQ(Sink().Last(), "Los Tramos de Asignación Familiar de Mayo 2024 tienen un tramo número 7, que no existe "
                             "(los tramos van del 1 al 4); no se considera.");
}

TEST_F(MesEmprTest, MissingBracketsAreToldButTheMonthLoads) {
    Fila(1, 202406, ", AsigFamPorTramo", ",1");
    Exec("INSERT INTO Sueldos (AnoMes, idEmpl, idEmpresa, NCargasFam) VALUES (202406, 5, 1, 1)");
    MesEmpr m;
    // The load still succeeds when the month has no brackets, and only a notice is shown.
    EXPECT_TRUE(LoadMesEmpr(ctx, 202406, m));
    EXPECT_EQ(Sink().Last(), "Faltan los valores de Tramos de Asignación Familiar para Junio 2024");
}
