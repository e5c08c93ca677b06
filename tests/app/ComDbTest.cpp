// The data folder and the common database: the Dir option, creating the
// database on an empty folder, a folder that cannot hold it, and the
// separate-companies row.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/FallaArchivo.h"
#include "common/CajasDiferidas.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "support/db/DanoArchivo.h"
#include "support/db/FinPorDano.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

TEST(DataDirOption, ReadsTheDirOption) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string app = "/opt/qsremu";
    const Case cases[] = {
        {{}, ""},
        {{"/Dir"}, ""},
        {{"--dir=%APP%/Data2"}, "/opt/qsremu/Data2/"},
        {{"/Dir=%app%/../Compartido"}, "/opt/Compartido/"},
        {{"/Dir=/srv/Remuneraciones"}, "/srv/Remuneraciones/"},
        {{"/Dir=/srv/Remuneraciones/"}, "/srv/Remuneraciones/"},
        {{"/Dir=/srv/Mis", "Datos", "--dbg"}, "/srv/Mis Datos/"},
    };
    for (const Case& c : cases) {
        SetCmdLine(c.args);
        EXPECT_EQ(DataDirOption(app), c.expected) << (c.args.empty() ? "" : c.args[0]);
    }
    SetCmdLine(std::vector<std::string>{});
}

TEST_F(AppTest, OpenComDbCreatesTheCommonDatabaseInAnEmptyFolder) {
    ASSERT_FALSE(std::filesystem::exists(DataDir()));
    WriteIni(CfgFile, "DataBase", "Clave", "s3creta");
    ASSERT_TRUE(OpenComDb());
    EXPECT_EQ(DbSession.DataDir, DataDir());
    ASSERT_TRUE(DbSession.Db);
    EXPECT_EQ(DbSession.Db->Name(), ComPath());
    EXPECT_EQ(Int("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'"), 146);
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios WHERE Nombre='gerentex'"), 1);
    EXPECT_EQ(FechaDb, static_cast<int32_t>(std::floor(Today())));
    struct stat st {};
    ASSERT_EQ(::stat(ComPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string log = ReadFileBytes(LogFilePath(Now()));
    EXPECT_NE(log.find("\tDB Version: SQLite"), std::string::npos);
    EXPECT_EQ(log.find("s3creta"), std::string::npos);

    LoadEmpSep();
    EXPECT_TRUE(EmprSeparadas);

    // Opening again finds the file and creates nothing.
    CloseObj(DbSession.Db);
    ASSERT_TRUE(OpenComDb());
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios"), 1);
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(AppTest, OpenComDbFailsWhereNoDatabaseCanBeMade) {
    WriteFileBytes(dir_ / "archivo", "no es una carpeta");
    SetCmdLine(std::vector<std::string>{"--dir=" + (dir_ / "archivo").string()});
    EXPECT_FALSE(OpenComDb());
    EXPECT_FALSE(DbSession.Db);
    EXPECT_FALSE(Sink().shown.empty());

    // A file that is not a database: the open fails with the path in the box.
    std::filesystem::create_directories(DataDir());
    WriteFileBytes(ComPath(), std::string(4096, 'x'));
    SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("\n" + ComPath() + "\r\n"), std::string::npos) << Sink().Last();
}

TEST_F(AppTest, LoadEmpSepReadsOrAddsTheLayoutRow) {
    OpenCommon(DbLayout::Separate);
    EXPECT_EQ(EmprSeparadas, !OnServer());  // a server database holds every company

    // Any other number asks for company files, but a server database has
    // none beside it.
    DbSession.Db->Execute("UPDATE Param SET Codigo=5 WHERE Tipo='EMPSEP'");
    LoadEmpSep();
    EXPECT_EQ(EmprSeparadas, !OnServer());

    DbSession.Db->Execute("DELETE FROM Param WHERE Tipo='EMPSEP'");
    LoadEmpSep();
    EXPECT_FALSE(EmprSeparadas);
    EXPECT_EQ(Int("SELECT Codigo FROM Param WHERE idEmpresa=-1 AND Tipo='EMPSEP'"), 0);
    EXPECT_EQ(Text("SELECT Valor FROM Param WHERE Tipo='EMPSEP'"), "Empr. Separadas");
}

// The common database gone from a folder that holds company files: a new
// empty one would show an empty company list while the companies are still
// on disk.  Refused, naming the expected file and what lies beside it; a
// first start (nothing there, or only an empty company folder) makes it.
TEST_F(AppTest, MissingCommonDatabaseBesideCompanyFilesIsRefused) {
    std::filesystem::create_directories(DataDir() + "Empresas");
    WriteFileBytes(DataDir() + "Empresas/76123456_1.db", "datos");
    WriteFileBytes(DataDir() + "Empresas/77654321_2.db", "datos");
    WriteFileBytes(DataDir() + "QsRemu.key", "k");
    SetCmdLine(std::vector<std::string>{"--dir=" + DataDir()});
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    EXPECT_FALSE(DbSession.Db);
    EXPECT_FALSE(std::filesystem::exists(ComPath()));
    ASSERT_EQ(Sink().shown.size(), 1u);
    const std::string& texto = Sink().Last();
    EXPECT_EQ(texto.rfind("No se encontró la base de datos común:\r\n" + ComPath() + "\r\n", 0), 0u) << texto;
    EXPECT_NE(texto.find("\r\n    Empresas/ (2 archivos)"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\r\n    QsRemu.key"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Recupere el archivo QsRemu.db desde un respaldo"), std::string::npos) << texto;

    // Only an empty company folder: the state of a first start.
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir() + "Empresas");
    Sink().Clear();
    EXPECT_TRUE(OpenComDb());
    EXPECT_TRUE(std::filesystem::exists(ComPath()));
    EXPECT_TRUE(Sink().shown.empty());
}

// A data file its owner made read-only is neither opened nor made writable.
TEST_F(AppTest, ReadOnlyCommonDatabaseIsRefusedAndKeptReadOnly) {
    ASSERT_TRUE(OpenComDb());
    CloseObj(DbSession.Db);
    ASSERT_EQ(::chmod(ComPath().c_str(), 0400), 0);
    Sink().Clear();
    EXPECT_FALSE(OpenComDb());
    EXPECT_FALSE(DbSession.Db);
    struct stat st {};
    ASSERT_EQ(::stat(ComPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("El archivo de datos es de sólo lectura:\r\n" + ComPath() + "\r\n", 0), 0u)
        << Sink().Last();
    // Made writable again by its owner, it opens; wider bits are narrowed to
    // the owner's, the owner's own are left as they are.
    ASSERT_EQ(::chmod(ComPath().c_str(), 0644), 0);
    Sink().Clear();
    EXPECT_TRUE(OpenComDb());
    ASSERT_EQ(::stat(ComPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A data file that cannot be used is told in one box of the program's
// words, with its path and what to do: for a damaged one, the newest
// backup beside it by name (the newest by its data, not by its number) and
// how to put it in its place; for one held by another program or not
// readable by the user, what stands in the way.  The engine's own text goes
// to the log only.
TEST_F(AppTest, DamagedDataFileIsToldInTheProgramsWords) {
    namespace fs = std::filesystem;
    enum class Dano { Vacio, NoEsBase, PaginasDanadas, Tomado, Ilegible };
    const struct {
        const char* que;
        Dano dano;
        bool respaldos;
        const char* caja;   // how the box begins, before the path
        const char* hacer;  // what it says to do
        const char* motor;  // the engine's text, in the log
    } casos[] = {
        {"empty", Dano::Vacio, true, "El archivo de datos está dañado y no se puede abrir:", "Cierre el programa.",
         "file is not a database"},
        {"not a database", Dano::NoEsBase, false, "El archivo de datos está dañado y no se puede abrir:",
         "No hay junto a él respaldos del programa", "file is not a database"},
        {"damaged pages", Dano::PaginasDanadas, true, "El archivo de datos está dañado y no se puede abrir:",
         "Cierre el programa.", "database disk image is malformed"},
        {"held by another program", Dano::Tomado, true,
         "El archivo de datos está tomado por otro programa y no se pudo abrir:", "Espere a que termine",
         "database is locked"},
        {"not readable", Dano::Ilegible, true, "No se puede leer el archivo de datos:", "chmod 600", ""},
    };
    // The backups are sound copies of a common file, as the program keeps
    // them: a file that is not one is never proposed.
    OpenCommon();
    CloseObj(DbSession.Db);
    const std::string copia = ReadFileBytes(ComPath());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (const std::string& p : {ComPath(), ComPath() + "_01", ComPath() + "_02"}) fs::remove(p);
        DbRef tomado;
        if (c.dano == Dano::PaginasDanadas || c.dano == Dano::Tomado || c.dano == Dano::Ilegible) {
            OpenCommon();
            for (int i = 0; i < 20; ++i) AddCompany(std::to_string(1000000 + i));
            CloseObj(DbSession.Db);
        }
        if (c.respaldos) {
            // _02 made first; _01 holds the newer data (a number freed and
            // taken again).
            std::filesystem::create_directories(DataDir());
            WriteFileBytes(ComPath() + "_02", copia);
            WriteFileBytes(ComPath() + "_01", copia);
            fs::last_write_time(ComPath() + "_02", fs::last_write_time(ComPath() + "_01") - std::chrono::hours(48));
        }
        if (c.dano == Dano::PaginasDanadas) {
            // A whole file whose first page (the header and the table list) is
            // sound and whose other pages are not.
            std::string bytes = ReadFileBytes(ComPath());
            const size_t pagina = 4096;
            ASSERT_GT(bytes.size(), 2 * pagina);
            std::fill(bytes.begin() + 2 * pagina, bytes.end(), '\x7f');
            WriteFileBytes(ComPath(), bytes);
        } else if (c.dano == Dano::Tomado) {
            DbOpenOptions opt;
            opt.exclusive = true;
            tomado = OpenDatabase(ComPath(), opt);
        } else if (c.dano == Dano::Ilegible) {
            ASSERT_EQ(::chmod(ComPath().c_str(), 0000), 0);
        } else {
            std::filesystem::create_directories(DataDir());
            WriteFileBytes(ComPath(), c.dano == Dano::Vacio ? std::string() : std::string(4096, 'x'));
        }
        const size_t logAntes = ReadFileBytes(LogFilePath(Now())).size();
        Sink().Clear();
        EXPECT_FALSE(OpenComDb());
        EXPECT_FALSE(DbSession.Db);
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string caja = Sink().Last();
        EXPECT_EQ(caja.rfind(std::string(c.caja) + "\r\n" + ComPath() + "\r\n", 0), 0u) << caja;
        EXPECT_NE(caja.find(c.hacer), std::string::npos) << caja;
        const bool danado = c.dano != Dano::Tomado && c.dano != Dano::Ilegible;
        if (danado && c.respaldos) {
            EXPECT_NE(caja.find("    QsRemu.db_01 (datos al "), std::string::npos) << caja;
            EXPECT_NE(caja.find("Copie QsRemu.db_01 con el nombre QsRemu.db"), std::string::npos) << caja;
            EXPECT_EQ(caja.find("QsRemu.db_02"), std::string::npos) << caja;
        }
        for (const char* ajeno : {"Error ", "(Source", "database", "malformed", "disk image", "locked", "sólo lectura"})
            EXPECT_EQ(caja.find(ajeno), std::string::npos) << ajeno << " en: " << caja;
        const std::string log = ReadFileBytes(LogFilePath(Now())).substr(logAntes);
        EXPECT_NE(log.find(c.motor), std::string::npos) << log;
        EXPECT_NE(log.find("AbreArchivoDatos: "), std::string::npos) << log;
        if (tomado) tomado->Close();
        ::chmod(ComPath().c_str(), 0600);
    }
}

// Damage met while working (the file opened, a table's pages damaged) is
// told once, in the same words, with the way back to the backup, and the
// program then ends: the list that asked for the rows never shows as empty.
// Inside a save, the transaction is given up before the box shows.
TEST_F(AppTest, DamageMetWhileWorkingIsToldOnceAndEndsTheProgram) {
    OpenCommon();
    for (int i = 0; i < 300; ++i) AddCompany(std::to_string(1000000 + i), std::string(200, 'e'));
    const int64_t raiz = DbSession.Db->Query("SELECT rootpage FROM sqlite_master WHERE name='Empresas'").values.at(0).Lng();
    const int64_t paginas = DbSession.Db->Query("PRAGMA page_count").values.at(0).Lng();
    const size_t pagina = static_cast<size_t>(DbSession.Db->Query("PRAGMA page_size").values.at(0).Lng());
    CloseObj(DbSession.Db);
    std::filesystem::copy_file(ComPath(), ComPath() + "_01");
    // The table's root page made garbage: the opening reads other tables only.
    std::string bytes = ReadFileBytes(ComPath());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(paginas) * pagina);
    std::fill(bytes.begin() + (raiz - 1) * pagina, bytes.begin() + raiz * pagina, '\x7f');
    WriteFileBytes(ComPath(), bytes);

    FinContado fin;
    for (const bool enGuardado : {false, true}) {
        SCOPED_TRACE(enGuardado ? "in a save" : "reading a list");
        ASSERT_TRUE(OpenComDb()) << Sink().Last();
        Sink().Clear();
        fin.Reinicia();
        if (enGuardado) {
            BeginTrans(DbSession.Db);
            EXPECT_EQ(ExecSql(DbSession.Db, "UPDATE Empresas SET RazonSoc='otra'", true), -1);
            EXPECT_EQ(DbSession.Db->TransLevel(), 0);
        } else {
            EXPECT_FALSE(OpenRs(DbSession.Db, "SELECT Rut, RazonSoc FROM Empresas ORDER BY Rut", true));
        }
        // What follows it is logged alone.
        EXPECT_FALSE(OpenRs(DbSession.Db, "SELECT count(*) FROM Empresas WHERE RazonSoc > ''", true));
        EXPECT_EQ(Sink().shown.size(), 1u);
        CompruebaCajaDeDano(
            fin, {.archivo = ComPath(), .perdido = enGuardado, .respaldo = "QsRemu.db_01", .tabla = "Empresas"});
        CloseObj(DbSession.Db);
    }
}

// Damage met past a read's first rows (on most pages of any real table) is
// told as damage met anywhere: once, at once even inside a run that holds
// its boxes back, before the program ends; nothing reaches the file after
// it; and the box says that something was not stored only when something
// was on its way.
TEST_F(AppTest, DamageMetPastTheFirstRowsIsToldAtOnceAndSaysWhatWasLost) {
    OpenCommon();
    DbSession.Db->BeginTrans();
    for (int i = 0; i < 600; ++i) AddCompany(std::to_string(1000000 + i), std::string(200, 'e'));
    DbSession.Db->CommitTrans();
    CloseObj(DbSession.Db);
    std::filesystem::copy_file(ComPath(), ComPath() + "_01");
    ASSERT_GT(DanaPaginaTardia(ComPath(), "Empresas"), 1);

    // The list of companies, walked until the damage stops it.
    const auto lista = [] {
        RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT Rut, RazonSoc FROM Empresas ORDER BY idEmpresa", true);
        ASSERT_TRUE(rs) << "its first rows are sound";
        int filas = 0;
        try {
            for (; !rs->Eof(); rs->MoveNext()) ++filas;
        } catch (const QsrError& e) {
            EXPECT_EQ(e.Number(), kDaoBadFormat);
        }
        EXPECT_GT(filas, 0);
        EXPECT_LT(filas, 600);
        CloseRs(rs);
    };
    const auto escribe = [] { return ExecSql(DbSession.Db, "UPDATE Empresas SET RazonSoc='otra' WHERE idEmpresa=1", true); };
    const struct {
        const char* que;
        std::function<void()> hace;
        bool perdido;  // something on its way was not stored
    } casos[] = {
        {"a list, nothing on its way", lista, false},
        {"a list after a write stored alone",
         [&] {
             EXPECT_EQ(escribe(), 1);
             lista();
         },
         false},
        {"a list read in a transaction that only reads",
         [&] {
             BeginTrans(DbSession.Db);
             lista();
             EXPECT_EQ(DbSession.Db->TransLevel(), 0);
         },
         false},
        {"a list read inside a save",
         [&] {
             BeginTrans(DbSession.Db);
             EXPECT_EQ(escribe(), 1);
             lista();
             EXPECT_EQ(DbSession.Db->TransLevel(), 0);
         },
         true},
        // A save checks the rows it is about to change before it writes any.
        {"a save whose first read meets it",
         [&] {
             DbTransaction tx(DbSession.Db);
             lista();
             EXPECT_EQ(DbSession.Db->TransLevel(), 0);
         },
         true},
        {"a report read in one transaction of its own",
         [&] {
             DbTransaction lectura(DbSession.Db, DbTransaction::Para::Leer);
             lista();
             EXPECT_EQ(DbSession.Db->TransLevel(), 0);
         },
         false},
        {"a run that holds its boxes back",
         [&] {
             CajasDiferidas cajas(nullptr);
             cajas.Corre([&](bool) {
                 try {
                     DbTransaction tx(DbSession.Db);
                     EXPECT_EQ(escribe(), 1);
                     Informa({TipoAviso::Advertencia, "un aviso de la corrida"});
                     lista();
                     tx.Commit();
                 } catch (const QsrError& e) {
                     EXPECT_EQ(e.Number(), kDaoBadFormat);
                 }
                 return true;
             });
         },
         true},
    };
    int fin = 0;
    size_t cajasAlFin = 0;
    FijaFinPorArchivoDanado([&] {
        ++fin;
        cajasAlFin = Sink().shown.size();
    });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(OpenComDb()) << Sink().Last();
        Sink().Clear();
        fin = 0;
        cajasAlFin = 0;
        c.hace();
        EXPECT_EQ(fin, 1);
        EXPECT_EQ(cajasAlFin, 1u) << "the box before the end, and no other";
        ASSERT_FALSE(Sink().shown.empty());
        const std::string caja = Sink().shown[0].text;
        EXPECT_EQ(caja.rfind("El archivo de datos está dañado:\r\n" + ComPath() + "\r\n", 0), 0u) << caja;
        EXPECT_EQ(caja.find("no se completó y no se grabó") != std::string::npos, c.perdido) << caja;
        EXPECT_NE(caja.find("El programa se cerrará"), std::string::npos) << caja;
        EXPECT_NE(caja.find("Copie QsRemu.db_01 con el nombre QsRemu.db"), std::string::npos) << caja;
        for (const char* ajeno : {"Error ", "(Source", "Empresas", "SELECT", "\t"})
            EXPECT_EQ(caja.find(ajeno), std::string::npos) << ajeno << " en: " << caja;
        size_t danos = 0;
        for (const auto& b : Sink().shown) danos += b.text.rfind("El archivo de datos está dañado", 0) == 0 ? 1 : 0;
        EXPECT_EQ(danos, 1u);

        // Had the program gone on, nothing would reach the file.
        const HuellaArchivo antes = Huella(ComPath());
        EXPECT_EQ(escribe(), -1);
        EXPECT_TRUE(Huella(ComPath()) == antes) << "the file changed after the damage was told";
        CloseObj(DbSession.Db);
    }
}

}  // namespace
}  // namespace qsr::test
