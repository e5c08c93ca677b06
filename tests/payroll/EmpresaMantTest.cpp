// The next month's legal values, the export zip, re-keying a company file,
// the salary key check, holidays and certificate numbers.
#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EmpresaFixture.h"
#include "common/Env.h"
#include "db/DbSession.h"
#include "payroll/EmpresaMant.h"
#include "payroll/TramosImpuesto.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

// ---- PrepMesSiguiente ----

class PrepMesTest : public EmpresaTest {
protected:
    void SetUp() override {
        EmpresaTest::SetUp();
        Abre(DbLayout::Combined);
        idModelo = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Modelo'"));
        idHabitat = static_cast<int32_t>(Num("SELECT idAFP as N FROM AFP WHERE AFP='Habitat'"));
        Exec("DELETE FROM ComisAFP");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idModelo) +
             ", 202403, 0.0058, 0.0058, 0.0149)");
        Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idHabitat) +
             ", 202403, 0.0127, 0.0127, 0.0149)");
    }
    // Services answering these values and counting the calls.
    void Servicios(double uf, double utm, double imm, double imm18, std::vector<TasaAFPPrevired> tasas = {}) {
        ServiciosEmpresaRecord& s = ServiciosEmpresa();
        s.GetWsParam = [=, this](const std::string& tipo, int32_t, int32_t) {
            ++llamadas;
            return tipo == "UF" ? uf : utm;
        };
        s.Previred_RentasMin = [=, this](int32_t, double& i, double& i18) {
            ++llamadas;
            i = imm;
            i18 = imm18;
            return imm > 0;
        };
        s.Previred_TasasAFP = [=](int32_t, std::vector<TasaAFPPrevired>& t) {
            t = tasas;
            return !tasas.empty();
        };
    }
    double Uf(const std::string& col) { return Num("SELECT " + col + " as N FROM UF WHERE AnoMes=202404"); }
    double Comis(int32_t idAfp, const std::string& col) {
        return Num("SELECT " + col + " as N FROM ComisAFP WHERE AnoMes=202404 AND IdAFP=" + std::to_string(idAfp));
    }

    int32_t idModelo = 0;
    int32_t idHabitat = 0;
    int llamadas = 0;
};

TEST_F(PrepMesTest, SinFilaTraeLosValoresYCopiaLasTasas) {
    Servicios(37092.45, 65182, 500000, 372989,
              {{"MODELO", 0.1069, 0.0141}, {"Habitat", 0.1130, 0.0149}, {"", 0.2, 0.2}, {"Capital", 0.1144, 0.0149}});
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_NEAR(Uf("ValorUF"), 37092.45, 1e-6);
    EXPECT_EQ(Uf("ValorUTM"), 65182);
    EXPECT_EQ(Uf("IMM"), 500000);
    EXPECT_EQ(Uf("IMM18"), 372989);
    EXPECT_EQ(Uf("LastDia"), Dia(2024, 4, 30));
    // The UTM is new: the month's tax brackets are made.
    EXPECT_GT(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202404"), 0);
    // Copied from March and refreshed from Previred (names in any case);
    // the list ends at the first empty name.
    EXPECT_NEAR(Comis(idModelo, "Comision"), 0.0069, 1e-6);
    EXPECT_NEAR(Comis(idModelo, "ComSIS"), 0.0141, 1e-6);
    EXPECT_NEAR(Comis(idModelo, "ComPens"), 0.0058, 1e-6);
    EXPECT_NEAR(Comis(idHabitat, "Comision"), 0.0130, 1e-6);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202404"), 2);
}

TEST_F(PrepMesTest, ValoresFueraDeRangoNoSeGuardan) {
    // A UF read without its thousands, a UTM with an extra thousand, an
    // under-18 income above the adult one, and an impossible fund rate.
    Servicios(37.09, 65182000, 500000, 600000, {{"Modelo", 0.58, 0.0149}, {"Habitat", 0.1150, 0.0160}});
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM UF WHERE AnoMes=202404"), 0);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Impuestos WHERE AnoMes=202404"), 0);
    EXPECT_NEAR(Comis(idModelo, "Comision"), 0.0058, 1e-6);
    EXPECT_NEAR(Comis(idHabitat, "Comision"), 0.0150, 1e-6);
    EXPECT_NEAR(Comis(idHabitat, "ComSIS"), 0.0160, 1e-6);
}

TEST_F(PrepMesTest, FilaCompletaNoSeTocaYSoloFaltanLasAFPQueNoEstan) {
    Exec("INSERT INTO UF (AnoMes, LastDia, ValorUF, ValorUTM, IMM, IMM18) VALUES (202404, 1, 37000, 65000, 460000, "
         "343000)");
    Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + std::to_string(idModelo) +
         ", 202404, 0.0099, 0.0099, 0.0199)");
    Servicios(1, 1, 1, 1);
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(Uf("LastDia"), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ComisAFP WHERE AnoMes=202404"), 2);
    EXPECT_NEAR(Comis(idModelo, "Comision"), 0.0099, 1e-6);
    EXPECT_NEAR(Comis(idHabitat, "Comision"), 0.0127, 1e-6);
}

TEST_F(PrepMesTest, SoloLoQueFaltaYSinServiciosNadaSeInserta) {
    // No services at all: nothing to insert.
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM UF WHERE AnoMes=202404"), 0);
    // A stored under-18 income stays when the UTM arrives later.
    Exec("INSERT INTO UF (AnoMes, ValorUF, IMM, IMM18) VALUES (202404, 37000, 460000, 343000)");
    Servicios(0, 65000, 0, 0);
    PrepMesSiguiente(Payroll(), 202404);
    EXPECT_EQ(Uf("ValorUTM"), 65000);
    EXPECT_EQ(Uf("IMM18"), 343000);
    EXPECT_EQ(Uf("ValorUF"), 37000);
}

// What the month could not get is listed, one line each; what it already
// holds, or got, is not.
TEST_F(PrepMesTest, LoQueNoSeObtuvoSeLista) {
    const std::vector<std::string> todo = {
        "No se pudo obtener el valor de la UF de Abr 2024.",
        "No se pudo obtener el valor de la UTM de Abr 2024.",
        "No se pudieron obtener los ingresos mínimos (IMM) de Abr 2024.",
        "No se pudieron obtener las tasas de las AFP de Abr 2024; se copiaron las del mes anterior.",
        "No se pudieron obtener los tramos de asignación familiar de Abr 2024.",
    };
    // No service installed.
    EXPECT_EQ(PrepMesSiguiente(Payroll(), 202404), todo);
    Exec("DELETE FROM ComisAFP WHERE AnoMes=202404");

    // Services that fail, and one whose value is out of range.
    Servicios(-7777, 65182000, 0, 0);
    EXPECT_EQ(PrepMesSiguiente(Payroll(), 202404), todo);
    Exec("DELETE FROM ComisAFP WHERE AnoMes=202404");

    // Everything obtained.
    struct Tramos : FuenteTramosAF {
        bool Previred_AsigFam(int32_t, TramosAF& t, const std::string&, bool) override {
            t = EstimaTramosAsigFam(500000);
            return true;
        }
        bool Suseso_AsigFam(int32_t, TramosAF&, const std::string&, bool) override { return false; }
    } tramos;
    Payroll().fuenteTramosAF = &tramos;
    Servicios(37092.45, 65182, 500000, 372989, {{"Modelo", 0.1069, 0.0141}});
    EXPECT_TRUE(PrepMesSiguiente(Payroll(), 202404).empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202404"), 4);
    Payroll().fuenteTramosAF = nullptr;

    // Nothing obtained now, but the month holds it all: nothing is missing.
    ServiciosEmpresa() = ServiciosEmpresaRecord{};
    EXPECT_TRUE(PrepMesSiguiente(Payroll(), 202404).empty());
    EXPECT_EQ(Num("SELECT Count(*) as N FROM TramosAsigFam WHERE AnoMes=202404"), 4);
    EXPECT_NEAR(Uf("ValorUF"), 37092.45, 1e-6);
}

// ---- GenZip ----

class ZipTest : public EmpresaLayoutTest {
protected:
    std::vector<std::string> Lista(const std::string& zip) {
        const std::string out = (dir_ / "lista.txt").string();
        EXPECT_EQ(std::system(("zipinfo -1 '" + zip + "' > '" + out + "'").c_str()), 0);
        std::vector<std::string> nombres;
        std::istringstream in(ReadFileBytes(out));
        for (std::string l; std::getline(in, l);) nombres.push_back(l);
        return nombres;
    }
};

TEST_P(ZipTest, CopiaConsistenteSoloDeLaEmpresa) {
    Abre(GetParam());
    Exec("UPDATE Usuarios SET Clave='pbkdf2-sha256$1$c2FsdA==$aGFzaA=='");
    const int32_t a = Nueva(76123456, "Exportada", 202401);
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo) VALUES (" + std::to_string(a) + ", '111', ' ')");
    VuelveComun();
    const int32_t b = Nueva(5126663, "Ajena", 202401);
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo) VALUES (" + std::to_string(b) + ", '222', ' ')");
    VuelveComun();
    Exec("INSERT INTO Email (IdUser, eFrom) VALUES (1, 'a@b.cl')");
    if (GetParam() == DbLayout::Separate) {
        CloseObj(DbSession.Db);
        DbSession.Db = OpenDatabase(EmpPath(76123456, a));
    }

    const std::string archivo = GetParam() == DbLayout::Separate ? EmpFileName("76123456", a) : kComDbName;
    const std::string zip = (dir_ / "elegido.zip").string();
    ASSERT_EQ(GenZip(archivo, zip, a), zip) << Sink().Last();
    EXPECT_EQ(std::system(("unzip -tq '" + zip + "' > /dev/null").c_str()), 0);
    std::vector<std::string> esperado{"QsRemu.db"};
    if (GetParam() == DbLayout::Separate) esperado.push_back("Empresas/" + archivo);
    EXPECT_EQ(Lista(zip), esperado);
    EXPECT_EQ(fs::status(zip).permissions() & fs::perms::others_read, fs::perms::none);

    const fs::path sale = dir_ / "sale";
    fs::create_directories(sale);
    ASSERT_EQ(std::system(("unzip -q '" + zip + "' -d '" + sale.string() + "'").c_str()), 0);
    DbRef comun = OpenDatabase((sale / "QsRemu.db").string());
    auto cuenta = [](const DbRef& db, const std::string& sql) { return db->Query(sql).values.at(0).Lng(); };
    EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM Empresas"), 1);
    EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM Empresas WHERE idEmpresa=" + std::to_string(a)), 1);
    EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM Usuarios WHERE Clave IS NOT NULL"), 0);
    EXPECT_GT(cuenta(comun, "SELECT Count(*) FROM Usuarios"), 0);
    EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM Email"), 0);
    EXPECT_GT(cuenta(comun, "SELECT Count(*) FROM AFP"), 0);
    if (GetParam() == DbLayout::Combined) {
        EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM Empleados"), 1);
        EXPECT_EQ(cuenta(comun, "SELECT Count(*) FROM AnoMesEmpr WHERE idEmpresa=" + std::to_string(b)), 0);
    } else {
        DbRef emp = OpenDatabase((sale / "Empresas" / archivo).string());
        EXPECT_EQ(cuenta(emp, "SELECT Count(*) FROM Empleados"), 1);
        EXPECT_EQ(cuenta(emp, "SELECT Count(*) FROM AnoMesEmpr"), 1);
    }
    // The live file keeps everything.
    VuelveComun();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas"), 2);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Usuarios WHERE Clave IS NOT NULL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ZipTest, ::testing::Values(DbLayout::Combined, DbLayout::Separate), NombreLayout);

TEST_F(EmpresaTest, ZipSinDestinoVaALaCarpetaTemporalYUnFalloSeInforma) {
    EXPECT_EQ(NombreZipExport("76123456_3.db", Dia(2024, 1, 31)), "76123456_3_240131.zip");
    EXPECT_EQ(NombreZipExport("QsRemu.db", Dia(2024, 1, 31)), "QsRemu_240131.zip");

    Abre(DbLayout::Combined);
    const std::string temp = QelEnv.TempDir;
    QelEnv.TempDir = (dir_ / "tmp").string();
    fs::create_directories(QelEnv.TempDir);
    SetClockForTests(Dia(2024, 1, 31) + 0.5);
    const std::string zip = GenZip(kComDbName, "", 0);
    EXPECT_EQ(zip, QelEnv.TempDir + "/QsRemu_240131.zip");
    EXPECT_TRUE(fs::exists(zip));

    // A folder that does not exist: reported, no file.
    Sink().Clear();
    EXPECT_EQ(GenZip(kComDbName, (dir_ / "no" / "existe.zip").string(), 0), "");
    EXPECT_EQ(Sink().Last().rfind("Error ", 0), 0u) << Sink().Last();
    QelEnv.TempDir = temp;
}

// ---- CambiaIdEmpresa, RepairSueldosPK ----

TEST_F(EmpresaTest, CambiaIdEmpresaEnTodasLasTablasLocales) {
    Abre(DbLayout::Separate);
    const int32_t a = Nueva(76123456, "Tomada", 202401);
    const std::string viejo = "77";
    Exec("INSERT INTO Empleados (idEmpresa, Rut, Codigo) VALUES (" + viejo + ", '111', ' ')");
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (" + viejo + ", 1, 202401)");
    Exec("INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo, Valor) VALUES (0, 'RUTEMP', " + viejo + ", 'x')");
    Exec("INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo, Valor) VALUES (" + viejo + ", 'OTRO', 1, 'y')");
    ASSERT_TRUE(CambiaIdEmpresa(77, a));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empleados WHERE idEmpresa=" + std::to_string(a)), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Sueldos WHERE idEmpresa=" + std::to_string(a)), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ParamEmp WHERE Tipo='RUTEMP' AND Codigo=" + std::to_string(a)), 1);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM ParamEmp WHERE idEmpresa=77"), 1);  // only the RUTEMP row moves
    EXPECT_EQ(Sink().Last().rfind("Se actualizaron ", 0), 0u);
    // The common tables reached through the link are not touched.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Empresas WHERE idEmpresa=" + std::to_string(a)), 1);

    EXPECT_EQ(RepairSueldosPK(Payroll()), 0);
}

// The unique index on the employee-month keeps salary keys apart; a file
// that has lost it is checked row by row, and its shared keys counted.
TEST_F(EmpresaTest, SueldosSinIndiceUnicoSeRevisan) {
    Abre(DbLayout::Combined);
    Payroll().empresa.idEmpresa = 1;
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (1, 1, 202401)");
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (1, 2, 202401)");
    EXPECT_EQ(RepairSueldosPK(Payroll()), 0);

    // Without the index: two rows of one employee-month are found.
    std::string indice;
    for (const Database::IndexInfo& i : DbSession.Db->TableIndexes("Sueldos", ""))
        if (i.unique && i.fields.size() == 3 && strcasecmp(i.fields[0].c_str(), "idEmpresa") == 0 &&
            strcasecmp(i.fields[1].c_str(), "AnoMes") == 0 && strcasecmp(i.fields[2].c_str(), "idEmpl") == 0)
            indice = i.name;
    ASSERT_FALSE(indice.empty());
    Exec("DROP INDEX \"" + indice + "\"");
    Exec("INSERT INTO Sueldos (idEmpresa, idEmpl, AnoMes) VALUES (1, 1, 202401)");
    EXPECT_EQ(RepairSueldosPK(Payroll()), 2);
}

// ---- UpdFestivos ----

TEST_F(EmpresaTest, FestivosUnaVezPorAnoYSoloDelAno) {
    Abre(DbLayout::Combined);
    ResetFestivosCargados();
    int pedidos = 0;
    ServiciosEmpresa().GetFeriados = [&](std::vector<int32_t>& f, int32_t ano, int32_t, bool) {
        ++pedidos;
        f = {Dia(ano, 1, 1), Dia(ano, 5, 1), Dia(ano + 1, 1, 1), Dia(ano, 9, 18)};
        return static_cast<int32_t>(f.size());
    };
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2024, 6, 20)) + ")");
    Exec("INSERT INTO Festivos (Fecha) VALUES (" + std::to_string(Dia(2023, 6, 20)) + ")");
    int32_t max = 0;
    EXPECT_EQ(UpdFestivos(2024, max, false), 4);
    EXPECT_EQ(max, Dia(2024, 9, 18));
    EXPECT_EQ(Num("SELECT Count(*) as N FROM Festivos"), 4);  // three of 2024 and the one of 2023
    EXPECT_EQ(UpdFestivos(2024, max, false), 0);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(UpdFestivos(2024, max, true), 4);
    EXPECT_EQ(pedidos, 2);
    ResetFestivosCargados();
}

// ---- GenNumCert ----

TEST_F(EmpresaTest, NumerosDeCertificado) {
    Abre(DbLayout::Combined);
    Payroll().empresa.idEmpresa = 1;
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 5, 2023, 15)");
    Exec("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (1, 2023, 40)");
    EXPECT_EQ(GenNumCert(Payroll(), 5, 2023, true), 15);
    EXPECT_EQ(GenNumCert(Payroll(), 6, 2023, false), -1);
    EXPECT_EQ(GenNumCert(Payroll(), 6, 2023, true), 41);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=2023"), 41);
    // A number already given by hand is passed over.
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 9, 2023, 42)");
    EXPECT_EQ(GenNumCert(Payroll(), 7, 2023, true), 43);
    // A new year starts its counter.
    EXPECT_EQ(GenNumCert(Payroll(), 7, 2024, true), 1);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE Ano=2024"), 1);
    EXPECT_EQ(GenNumCert(Payroll(), 0, 2024, true), -1);
    EXPECT_TRUE(Sink().shown.empty());
}

// The year's numbers of a whole list given at once are those GenNumCert
// gives one after another: the stored one kept, the next free one within
// ten of the counter (numbers given by hand passed over), an employee listed
// twice numbered once, the counter moved to the last.
TEST_F(EmpresaTest, NumerosDeCertificadoDelAnoDeUnaVez) {
    Abre(DbLayout::Combined);
    Payroll().empresa.idEmpresa = 1;
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 5, 2023, 15)");
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 8, 2023, 0)");
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, 9, 2023, 42)");
    Exec("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (1, 2023, 40)");
    // Another company's numbers of the year are its own.
    Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (2, 6, 2023, 41)");
    NumerosCertificado n = GenNumCerts(Payroll(), {5, 6, 0, 7, 6, 8}, 2023);
    EXPECT_EQ(n.numeros, (std::vector<int32_t>{15, 41, -1, 43, 41, 44}));
    EXPECT_EQ(n.nuevos, (std::vector<int32_t>{41, 43, 44}));
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE IdEmpresa=1 AND Ano=2023"), 44);
    EXPECT_EQ(Num("SELECT NumCertif as N FROM CertifEmpl WHERE IdEmpresa=1 AND IdEmpl=8 AND Ano=2023"), 44);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE IdEmpresa=1 AND Ano=2023"), 5);
    // Asked again, the same numbers and nothing new.
    n = GenNumCerts(Payroll(), {7, 6}, 2023);
    EXPECT_EQ(n.numeros, (std::vector<int32_t>{43, 41}));
    EXPECT_TRUE(n.nuevos.empty());

    // A new year starts its counter; ten numbers taken after the counter
    // leave the rest without one, the counter where it was.
    n = GenNumCerts(Payroll(), {3}, 2024);
    EXPECT_EQ(n.numeros, std::vector<int32_t>{1});
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE IdEmpresa=1 AND Ano=2024"), 1);
    for (int k = 2; k <= 11; ++k)
        Exec("INSERT INTO CertifEmpl (IdEmpresa, IdEmpl, Ano, NumCertif) VALUES (1, " + std::to_string(100 + k) +
             ", 2024, " + std::to_string(k) + ")");
    n = GenNumCerts(Payroll(), {4, 5}, 2024);
    EXPECT_EQ(n.numeros, (std::vector<int32_t>{-1, -1}));
    EXPECT_TRUE(n.nuevos.empty());
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE IdEmpresa=1 AND Ano=2024"), 1);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

// A number another clerk takes while the year's are being written: the
// writing is taken back whole and the numbers are given one by one, past
// the other clerk's.
TEST_F(EmpresaTest, NumeroTomadoPorOtroMientrasSeGrabanLosDelAno) {
    if (!OnServer()) GTEST_SKIP() << "on a file the other clerk waits until the writing ends";
    Abre(DbLayout::Combined);
    Payroll().empresa.idEmpresa = 1;
    Exec("INSERT INTO EmpresaAno (IdEmpresa, Ano, NumCertif) VALUES (1, 2023, 40)");
    const DbRef otra = OtraSesion();
    bool tomado = false;
    int32_t delOtro = 0;
    SetSqlTrace([&](const std::string& sql) {
        if (tomado || sql.find("INSERT INTO CertifEmpl") == std::string::npos) return;
        tomado = true;
        ComoOtro(otra, [&] { delOtro = GenNumCert(Payroll(), 99, 2023, true); });
    });
    NumerosCertificado n;
    {
        DbTransaction t(DbSession.Db);
        n = GenNumCerts(Payroll(), {6, 7}, 2023);
        t.Commit();
    }
    SetSqlTrace({});
    otra->Close();
    ASSERT_TRUE(tomado);
    EXPECT_EQ(delOtro, 41);
    EXPECT_EQ(n.numeros, (std::vector<int32_t>{42, 43}));
    EXPECT_EQ(n.nuevos, (std::vector<int32_t>{42, 43}));
    EXPECT_EQ(Num("SELECT NumCertif as N FROM EmpresaAno WHERE IdEmpresa=1 AND Ano=2023"), 43);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM CertifEmpl WHERE IdEmpresa=1 AND Ano=2023"), 3);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
