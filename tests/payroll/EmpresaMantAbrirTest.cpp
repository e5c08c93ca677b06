// Opening a company: working month, older months closed, range of months,
// warnings about the month, the only company, and the recent list.
#include "EmpresaFixture.h"
#include "RelevoEmpresa.h"
#include "app/EmpresaRecientes.h"
#include "common/Ini.h"
#include "payroll/EmpresaMantAbrir.h"
#include "support/db/WriteFaults.h"

namespace qsr::test {
namespace {

// Each test gets the combined layout and company 76123456 created with working month 201801, then
// an empty AnoMesEmpr, so only the month rows it writes exist.
class AbrirTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        id = Nueva(76123456, "Comercial Andes", 201801);
        Exec("DELETE FROM AnoMesEmpr");
    }
    // Adds a month row for the company: Cierre 1 for closed, 0 for open.
    void Mes(int32_t anoMes, bool cerrado) {
        Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (" + std::to_string(id) + ", " +
             std::to_string(anoMes) + ", " + (cerrado ? "1" : "0") + ")");
    }
    // Counts closed month rows of every company; there is only the one here.
    int32_t Cerrados() {
        return static_cast<int32_t>(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE Cierre=1"));
    }
    int32_t id = 0;
};

// Twelve open months: loading works in the oldest, 202301, closes none, and the range covers
// 202301–202312.
TEST_F(AbrirTest, DoceMesesAbiertosTrabajaEnElMasAntiguo) {
    for (int32_t m = 202301; m <= 202312; ++m) Mes(m, false);
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202301);
    EXPECT_EQ(Payroll().empresa.AnoMes, 202301);
    EXPECT_EQ(Cerrados(), 0);
    EXPECT_EQ(EmpresaActual.MinAnoMes, 202301);
    EXPECT_EQ(EmpresaActual.MaxAnoMes, 202312);
}

TEST_F(AbrirTest, MesesAbiertosAntiguosQuedanCerrados) {
    // Open: the latest month, the month just before its twelve, and one years earlier.
    Mes(201905, false);
    Mes(202212, false);
    for (int32_t m = 202301; m <= 202311; ++m) Mes(m, true);
    Mes(202312, false);
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202312);
    // Only 202312 stays open, so loading closed the older open months 201905 and 202212.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM AnoMesEmpr WHERE Cierre=0"), 1);
}

TEST_F(AbrirTest, SinMesAbiertoUsaElMayorDeSuMesYElUltimo) {
    for (int32_t m = 202301; m <= 202303; ++m) Mes(m, true);
    // With no open month, the company's AnoMes is used when it is later than the last month row
    // (202305 over 202303), otherwise the last row, 202303; nothing is reopened.
    Exec("UPDATE Empresas SET AnoMes=202305");
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202305);
    Exec("UPDATE Empresas SET AnoMes=202201");
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.AnoMes, 202303);
    EXPECT_EQ(Cerrados(), 3);
}

TEST_F(AbrirTest, SinFilasDeMesYConLiquidacionesAnteriores) {
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    // No month rows: the working month is the company's own 201801 and the range is 0 to 0.
    EXPECT_EQ(EmpresaActual.AnoMes, 201801);
    EXPECT_EQ(EmpresaActual.MinAnoMes, 0);
    EXPECT_EQ(EmpresaActual.MaxAnoMes, 0);

    Mes(202302, false);
    Mes(202303, false);
    // A summary row of 202211 pulls MinAnoMes below the first month row, 202302.
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes) VALUES (" + std::to_string(id) + ", 1, 202211)");
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    EXPECT_EQ(EmpresaActual.MinAnoMes, 202211);
    EXPECT_EQ(EmpresaActual.MaxAnoMes, 202303);
    EXPECT_EQ(EmpresaActual.Rut, 76123456);
    EXPECT_EQ(EmpresaActual.RazonSoc, "Comercial Andes");
}

TEST_F(AbrirTest, EmpresaInexistente) {
    // An unknown id is refused and leaves no company open.
    EXPECT_FALSE(CargaDatosEmpresa(Payroll(), 999));
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_EQ(Sink().Last(), "No se encontró información para la empresa seleccionada.");
}

TEST_F(AbrirTest, LimpiaEmpresaOlvidaLaEmpresaAbierta) {
    Mes(202303, false);
    ASSERT_TRUE(CargaDatosEmpresa(Payroll(), id));
    // ValidaRut is set to 0 first so the check below shows LimpiaEmpresa puts it back to 1.
    EmpConfig.ValidaRut = 0;
    LimpiaEmpresa();
    EXPECT_EQ(EmpresaActual.idEmpresa, 0);
    EXPECT_EQ(EmpresaActual.Rut, 0);
    EXPECT_EQ(EmpresaActual.AnoMes, 0);
    EXPECT_EQ(EmpresaActual.RazonSoc, "");
    EXPECT_EQ(EmpConfig.ValidaRut, 1);
    EXPECT_EQ(Payroll().empresa.idEmpresa, 0);
    EXPECT_EQ(Payroll().empresa.AnoMes, 0);
}

TEST(AvisoMesTrabajoTest, SegunLaDistanciaAlMesActual) {
    // On 15 March 2024, February and March give no warning, April is later than the current month,
    // and January, two months back, is too old; December 2023 seen on 31 January 2024 is one month
    // back and passes.
    const double hoy = DaysFromCivil(2024, 3, 15);
    EXPECT_EQ(AvisoMesTrabajo(202402, hoy), "");
    EXPECT_EQ(AvisoMesTrabajo(202403, hoy), "");
    EXPECT_EQ(AvisoMesTrabajo(202404, hoy), "El año-mes de esta empresa, Abr 2024, es posterior al mes actual.");
    EXPECT_EQ(AvisoMesTrabajo(202401, hoy),
              "ATENCIÓN\r\n\r\nEl año-mes de esta empresa, Ene 2024, es muy antiguo,\r\n"
              "recuerde realizar el proceso 'Cierre de Mes' al finalizar cada mes.");
    EXPECT_EQ(AvisoMesTrabajo(202312, DaysFromCivil(2024, 1, 31)), "");
}

TEST_F(AbrirTest, ListaReciente) {
    std::vector<int32_t> ids{id};
    for (int i = 1; i <= 5; ++i) ids.push_back(Nueva(1000000 + i, "Empresa " + std::to_string(i), 202401));

    ListaRecientes& l = LastOpenList();
    l.Limpia();
    // Six companies are saved in order through Graba with 2 as its first argument, each call
    // returning true.
    for (int32_t e : ids) EXPECT_TRUE(l.Graba(2, e, "Empresa " + std::to_string(e)));
    // The last five, most recent first.
    for (int i = 0; i < ListaRecientes::kMax; ++i) EXPECT_EQ(l.Entrada(i).id, ids[5 - static_cast<size_t>(i)]);
    // Entry 0 is stored under LastOpen as the id, a bar and the name.
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "0", ""), std::to_string(ids[5]) + "|Empresa " + std::to_string(ids[5]));
    // The caption numbers entries from 1 and puts two spaces before the name.
    EXPECT_EQ(l.Caption(0), "&1  Empresa " + std::to_string(ids[5]));

    // The head opened again from the list changes nothing; "Abrir..." rewrites.
    WriteIni(IniFile, "LastOpen", "0", std::string("marca"));
    EXPECT_FALSE(l.Graba(3, ids[5], "x"));
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "0", ""), "marca");
    EXPECT_TRUE(l.Graba(2, ids[5], "Empresa " + std::to_string(ids[5])));
    // An older entry moves to the head.
    EXPECT_TRUE(l.Graba(3, ids[3], "Tres"));
    EXPECT_EQ(l.Entrada(0).id, ids[3]);
    EXPECT_EQ(l.Entrada(1).id, ids[5]);
    EXPECT_EQ(l.Entrada(2).id, ids[4]);
    EXPECT_EQ(l.Entrada(3).id, ids[2]);

    // Reading back skips companies that no longer exist.
    Exec("DELETE FROM Empresas WHERE idEmpresa=" + std::to_string(ids[5]));
    // Carga rereads the stored list against the database, so ids[5], now deleted, is skipped.
    l.Carga();
    EXPECT_EQ(l.Entrada(0).id, ids[3]);
    EXPECT_EQ(l.Entrada(0).nombre, "Empresa 3");  // the current name, not the stored one
    EXPECT_EQ(l.Entrada(1).id, ids[4]);
    // Once the deleted company is skipped, the list no longer fills slot 4.
    EXPECT_FALSE(l.Llena(4));
    // Removing entry 1 empties its ini key and leaves slot 1 unfilled.
    l.Quita(1);
    EXPECT_EQ(ReadIni(IniFile, "LastOpen", "1", "?"), "");
    EXPECT_FALSE(l.Llena(1));
}

TEST_F(AbrirTest, TramosDeEnero2013UnaVezPorInstalacion) {
    // The January 2013 UF and UTM row must exist. Only 201301 triggers the rebuild, which sets
    // 201301Upd in the config file, and a second call returns false once it is set.
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (201301, 22840, 40085)");
    EXPECT_FALSE(UpdImpuestos2013(201302));
    EXPECT_TRUE(UpdImpuestos2013(201301));
    EXPECT_GT(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=201301"), 0);
    EXPECT_EQ(ReadIni(CfgFile, "Impto", "201301Upd", ""), "1");
    EXPECT_FALSE(UpdImpuestos2013(201301));
}

// Brackets that could not be written are not marked as rebuilt: the next
// opening tries again, and then marks them.
TEST_F(AbrirTest, TramosDeEnero2013QueNoSeGrabanSeIntentanOtraVez) {
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (201301, 22840, 40085)");
    // Makes every INSERT into Impuestos fail until DropRefusal lifts the refusal named
    // NoMasTramos.
    RefuseWrites(DbSession.Db, "NoMasTramos", "Impuestos", "INSERT");
    Sink().Clear();
    EXPECT_FALSE(UpdImpuestos2013(201301));
    // One box, once the brackets are rolled back, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar los tramos del impuesto de enero de 2013;", 0), 0u)
        << Sink().Last();
    // A blank line separates the message from the database's cause.
    EXPECT_NE(Sink().Last().find("\r\n\r\n"), std::string::npos) << Sink().Last();
    EXPECT_EQ(ReadIni(CfgFile, "Impto", "201301Upd", ""), "");
    DropRefusal(DbSession.Db, "NoMasTramos", "Impuestos");
    EXPECT_TRUE(UpdImpuestos2013(201301));
    EXPECT_GT(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=201301"), 0);
    EXPECT_EQ(ReadIni(CfgFile, "Impto", "201301Upd", ""), "1");
}

// On the server, the brackets' COMMIT without its answer: the notice of
// that outcome alone, nothing marked, so the next opening rebuilds them
// (a rebuild replaces the month's brackets whole).
TEST_F(AbrirTest, OnServerTramosDeEnero2013SinRespuestaSeIntentanOtraVez) {
    if (!OnServer()) GTEST_SKIP() << "a commit whose answer never came is a server's";
    Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM) VALUES (201301, 22840, 40085)");
    {
        SesionPorRelevo sesion(server_->Connect());
        Sink().Clear();
        // The relay is armed before the call; Cortes() then reports the one cut that left the
        // commit unanswered.
        sesion.Relevo()->Arma();
        EXPECT_FALSE(UpdImpuestos2013(201301));
        EXPECT_EQ(sesion.Relevo()->Cortes(), 1);
    }
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_NE(Sink().Last().find(kNoSeSabeSiQuedoGrabado), std::string::npos) << Sink().Last();
    EXPECT_EQ(ReadIni(CfgFile, "Impto", "201301Upd", ""), "");
    const double tramos = Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=201301");
    // The brackets did land though unmarked; rebuilding replaces them, so the count is the same
    // afterwards.
    EXPECT_GT(tramos, 0);
    EXPECT_TRUE(UpdImpuestos2013(201301));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=201301"), tramos);
    EXPECT_EQ(ReadIni(CfgFile, "Impto", "201301Upd", ""), "1");
}

}  // namespace
}  // namespace qsr::test
