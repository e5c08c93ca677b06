// The company ladder stopped at every commit event: each stop leaves a
// company file that passes the engine's check at some version between the
// start and the end, and running the ladder again brings it to the same
// file as an uninterrupted run.  The common ladder stopped by a full disk
// at sizes between its start and its end: the next run with room brings the
// file up with every institution's directorate code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Corte.h"
#include "app/EmpDb.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/schema/NewDatabase.h"
#include "db/schema/SeedData.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeLegacy.h"
#include "support/TestSupport.h"
#include "../schema/CompanyV0.h"
#include "../schema/OldFiles.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

const char kRut[] = "76123456-7";
constexpr int16_t kEmpresa = 7;
constexpr int kDesde = 74;  // the stops are made from here to the end

// A data folder with a common file naming company 7 and that company's own
// file, brought to version `desde` from version 0 with a few rows.
void Prepara(const fs::path& base) {
    fs::create_directories(base / "Datos" / "Empresas");
    NewCommonDatabase((base / "Datos" / "QsRemu.db").string(), DbLayout::Separate, "x");
    DbRef comun = OpenDatabase((base / "Datos" / "QsRemu.db").string());
    comun->Execute("INSERT INTO Empresas (IdEmpresa, Rut, RazonSoc) VALUES (?, ?, 'Empresa de prueba')",
                   {DbValue(static_cast<int>(kEmpresa)), DbValue(kRut)});
    comun->Close();
    const std::string path = (base / "Datos" / kEmpresasFolder / EmpFileName(kRut, kEmpresa)).string();
    NewCompanyFileV0(path);
    DbRef db = OpenDatabase(path);
    db->Execute("INSERT INTO Empleados (idEmpresa, Rut, Nombres) VALUES (7, '11111111-1', 'Ana')");
    db->Execute("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, Liquido) VALUES (7, 202401, 1, 500000)");
    db->Execute("INSERT INTO Sueldos (idEmpresa, AnoMes, idEmpl, SueldoBase) VALUES (7, 202401, 1, 600000)");
    UpgradeSteps antes;
    for (const UpgradeStep& s : CompanyUpgradeSteps())
        if (s.first < kDesde) antes.push_back(s);
    CorrigeBaseEmpr(db, kEmpresa, true, antes);
    db->Close();
}

std::string ArchivoLadderCorte(const fs::path& base) {
    return (base / "Datos" / kEmpresasFolder / EmpFileName(kRut, kEmpresa)).string();
}

int Ladder(const fs::path& base) {
    DbRef db = OpenDatabase(ArchivoLadderCorte(base));
    const UpgradeResult r = CorrigeBaseEmpr(db, kEmpresa, true);
    db->Close();
    return r.Ok() ? 0 : 1;
}

int16_t Version(const fs::path& base) {
    DbRef db = OpenDatabase(ArchivoLadderCorte(base));
    const int16_t v = ReadStructureVersion(db, "ParamEmp", "VERBDEMP");
    db->Close();
    return v;
}

TEST(LadderCorte, EveryStopLeavesAWholeFileThatTheNextRunFinishes) {
    TempDir dir;
    const fs::path plantilla = dir / "plantilla";
    Prepara(plantilla);
    ASSERT_EQ(Version(plantilla), kDesde);
    auto copia = [&](const std::string& nombre) {
        const fs::path d = dir / nombre;
        fs::copy(plantilla, d, fs::copy_options::recursive);
        return d;
    };
    std::string problema;
    const fs::path entero = copia("entero");
    const Salida s = EnHijo([&] { return Ladder(entero); }, 0);
    ASSERT_EQ(s.codigo, 0);
    ASSERT_GT(s.eventos, 10);
    EXPECT_EQ(Version(entero), 120);
    const std::string despues = Huella((entero / "Datos").string(), problema);
    ASSERT_EQ(problema, "");

    int enMedio = 0;
    for (long k = 1; k <= s.eventos; ++k) {
        const std::string caso = "corte en el evento " + std::to_string(k) + " de " + std::to_string(s.eventos);
        const fs::path d = copia("corte" + std::to_string(k));
        const Salida c = EnHijo([&] { return Ladder(d); }, k);
        EXPECT_TRUE(c.matado) << caso;
        Huella((d / "Datos").string(), problema);
        EXPECT_EQ(problema, "") << caso;
        const int16_t v = Version(d);
        EXPECT_GE(v, kDesde) << caso;
        EXPECT_LE(v, 120) << caso;
        enMedio += v > kDesde && v < 120 ? 1 : 0;
        EXPECT_EQ(Ladder(d), 0) << caso;
        EXPECT_EQ(Version(d), 120) << caso;
        // The same rows and structure as the uninterrupted run (the version
        // row's time of update aside).
        DbRef db = OpenDatabase(ArchivoLadderCorte(d));
        DbRef ref = OpenDatabase(ArchivoLadderCorte(entero));
        db->Execute("UPDATE ParamEmp SET Valor = NULL WHERE Tipo = 'VERBDEMP'");
        ref->Execute("UPDATE ParamEmp SET Valor = NULL WHERE Tipo = 'VERBDEMP'");
        db->Close();
        ref->Close();
        EXPECT_EQ(Huella((d / "Datos").string(), problema), Huella((entero / "Datos").string(), problema)) << caso;
        fs::remove_all(d);
    }
    EXPECT_GT(enMedio, 0);
}

// A common file of the oldest structure at the first common step, holding
// a pension fund and a health insurer known by their Previred codes, and
// the reference code each must get.
struct InstitucionCodigo {
    const char* tabla;
    InstitutionSeed fila;
};

std::vector<InstitucionCodigo> PreparaComun(const fs::path& archivo) {
    std::vector<InstitucionCodigo> v;
    for (const AfpSeed& a : SeedAfp())
        if (v.empty() && a.inst.codDT > 0 && a.inst.codPrevired) v.push_back({"AFP", a.inst});
    for (const InstitutionSeed& i : SeedIsapres())
        if (v.size() == 1 && i.codDT > 0 && i.codPrevired) v.push_back({"Isapres", i});
    DbRef db = MakeOldestFile(archivo.string(), -1);
    EXPECT_EQ(CorrigeBaseLegacy(db).status, UpgradeStatus::Ok);
    db->Execute("INSERT INTO AFP (AFP, CodPrevired) VALUES ('Fondo de prueba', ?)", {DbValue(v.at(0).fila.codPrevired)});
    db->Execute("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Salud de prueba', ?)",
                {DbValue(v.at(1).fila.codPrevired)});
    db->Close();
    return v;
}

TEST(LadderCorte, ACommonLadderStoppedByAFullDiskGetsTheDirectorateCodesAtTheNextRun) {
    TempDir dir;
    const fs::path plantilla = dir / "plantilla";
    fs::create_directories(plantilla);
    const std::vector<InstitucionCodigo> codigos = PreparaComun(plantilla / "QsRemu.db");
    // Run in a child: the settings file of its own folder, and the limit.
    const auto corre = [](const fs::path& d, long long limite) {
        CfgFile = (d / "QsRemu.cfg").string();
        DbRef db = OpenDatabase((d / "QsRemu.db").string());
        if (limite > 0) LimitaArchivos(limite);
        const UpgradeResult r = CorrigeBaseGen(db);
        db->Close();
        return r.Ok() ? 0 : 1;
    };
    const auto copia = [&](const std::string& nombre) {
        const fs::path d = dir / nombre;
        fs::copy(plantilla, d, fs::copy_options::recursive);
        return d;
    };
    const long long antes = static_cast<long long>(fs::file_size(plantilla / "QsRemu.db"));
    const fs::path entero = copia("entero");
    ASSERT_EQ(EnHijo([&] { return corre(entero, 0); }, 0).codigo, 0);
    const long long despues = static_cast<long long>(fs::file_size(entero / "QsRemu.db"));
    ASSERT_GT(despues, antes);

    constexpr int kTamanos = 16;
    int detenidas = 0;
    for (int k = 0; k < kTamanos; ++k) {
        const long long limite = antes + (despues - antes) * k / kTamanos;
        const std::string caso = "límite " + std::to_string(limite) + " bytes";
        const fs::path d = copia("lleno" + std::to_string(k));
        const Salida lleno = EnHijo([&] { return corre(d, limite); }, 0);
        EXPECT_FALSE(lleno.matado) << caso;
        detenidas += lleno.codigo != 0 ? 1 : 0;
        EXPECT_EQ(EnHijo([&] { return corre(d, 0); }, 0).codigo, 0) << caso;
        DbRef db = OpenDatabase((d / "QsRemu.db").string());
        EXPECT_EQ(ReadStructureVersion(db, "Param", "VERSIONBD"), 146) << caso;
        for (const InstitucionCodigo& c : codigos) {
            const DbResult q = db->Query(std::string("SELECT CodDT FROM ") + c.tabla + " WHERE CodPrevired=?",
                                         {DbValue(c.fila.codPrevired)});
            ASSERT_EQ(q.rows, 1u) << caso;
            EXPECT_EQ(q.values.at(0).IsNull() ? 0 : q.values.at(0).Lng(), c.fila.codDT) << caso << ", " << c.tabla;
        }
        db->Close();
        fs::remove_all(d);
    }
    // The disk was full for most of the sizes tried.
    EXPECT_GT(detenidas, kTamanos / 2);
}

}  // namespace
}  // namespace qsr::test
