// The database as a file: the size warning at its limit, the format probe,
// backup names, and compactions that succeed, are declined or fail without
// ever leaving the user without the original file.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "AppFixture.h"
#include "app/DbCompact.h"
#include "app/FallaArchivo.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/Ini.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class DbCompactTest : public AppTest {};

TEST_F(DbCompactTest, SizeWarningNamesTheLimitOnceItIsPassed) {
    OpenCommon();
    const std::string text =
        "ATENCIÓN\r\n\r\nEl tamaño de la base de datos supera los 2 MBytes,\r\nes necesario que utilice la opción "
        "para compactarla.";
    // Growing the file past its pages is harmless to the database.
    std::filesystem::resize_file(ComPath(), 2048 * 1024);
    ChkDbSize(DbSession.Db, 2048);
    EXPECT_TRUE(Sink().shown.empty());
    std::filesystem::resize_file(ComPath(), 2048 * 1024 + 1);
    ChkDbSize(DbSession.Db, 2048);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), text);
    EXPECT_EQ(Sink().shown[0].style, 48);
}

TEST_F(DbCompactTest, FileFormatOfDatabaseFiles) {
    OpenCommon();
    EXPECT_EQ(AccessFileFormat(ComPath()), 3);
    EXPECT_EQ(AccessFileFormat((dir_ / "falta.mdb").string()), -1);
    std::string jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    WriteFileBytes(dir_ / "jet3.mdb", jet);
    EXPECT_EQ(AccessFileFormat((dir_ / "jet3.mdb").string()), 8);
    jet[0x14] = 1;
    WriteFileBytes(dir_ / "jet4.mdb", jet);
    EXPECT_EQ(AccessFileFormat((dir_ / "jet4.mdb").string()), 10);
    WriteFileBytes(dir_ / "texto.txt", "hola");
    EXPECT_EQ(AccessFileFormat((dir_ / "texto.txt").string()), 0);
}

TEST_F(DbCompactTest, BackupNamesAndLastCompaction) {
    const std::string db = (dir_ / "QsRemu.db").string();
    EXPECT_EQ(CompactBackupName(db), db + "_01");
    WriteFileBytes(db + "_01", "x");
    EXPECT_EQ(CompactBackupName(db), db + "_02");
    for (int n = 2; n <= 99; ++n) WriteFileBytes(db + (n < 10 ? "_0" : "_") + std::to_string(n), "x");
    EXPECT_EQ(CompactBackupName(db), "");

    EXPECT_EQ(LastCompactCaption(), "Nunca compactada");
    WriteIni(CfgFile, "DataBase", "Compact", "1000");
    EXPECT_EQ(LastCompactCaption(), "Nunca compactada");
    WriteIni(CfgFile, "DataBase", "Compact", "45356");
    EXPECT_EQ(LastCompactCaption(), "Última compactación: " + FmtFechaTexto(45356, 0));
}

TEST_F(DbCompactTest, CompactionKeepsTheOriginalAsNumberedBackup) {
    OpenCommon();
    const int32_t users = Int("SELECT count(*) FROM Usuarios");
    DbSession.Db->Execute("DELETE FROM Comunas");  // room to reclaim
    const std::string before = ReadFileBytes(ComPath());

    Sink().answers.push_back(vbYes);
    CompactOutcome out = CompactDb(DbSession.Db);
    EXPECT_EQ(out.code, 0);
    EXPECT_TRUE(out.done);
    EXPECT_FALSE(DbSession.Db);  // closed: the caller opens it again
    EXPECT_EQ(out.backup, ComPath() + "_01");
    EXPECT_TRUE(ReadFileBytes(out.backup) == before);
    EXPECT_LT(out.kbAfter, out.kbBefore);
    EXPECT_EQ(ReadIni(CfgFile, "DataBase", "Compact", ""), std::to_string(FechaDb));
    ASSERT_TRUE(OpenComDb());
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios"), users);
    EXPECT_EQ(Text("PRAGMA integrity_check"), "ok");
    // The backup is a file of its own, not a second name of the new one.
    EXPECT_FALSE(std::filesystem::equivalent(out.backup, ComPath()));

    // The next one takes the next number; a declined one changes nothing.
    Sink().answers.push_back(vbYes);
    EXPECT_EQ(CompactDb(DbSession.Db).backup, ComPath() + "_02");
    ASSERT_TRUE(OpenComDb());
    Sink().answers.push_back(vbNo);
    out = CompactDb(DbSession.Db);
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(DbSession.Db && DbSession.Db->IsOpen());
    EXPECT_FALSE(std::filesystem::exists(ComPath() + "_03"));
}

TEST_F(DbCompactTest, FailedCompactionLeavesTheFileInPlace) {
    OpenCommon();
    const std::string before = ReadFileBytes(ComPath());
    // The compacted copy cannot be written where it goes.
    std::filesystem::create_directories(ComPath() + ".compactando/ocupado");
    Sink().answers.push_back(vbYes);
    const CompactOutcome out = CompactDb(DbSession.Db);
    EXPECT_NE(out.code, 0);
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(ReadFileBytes(ComPath()) == before);
    EXPECT_FALSE(std::filesystem::exists(ComPath() + "_01"));
    EXPECT_GE(Sink().shown.size(), 2u);  // the question, then the failure

    // All backup names taken: refused with the database still open.
    std::filesystem::remove_all(ComPath() + ".compactando");
    ASSERT_TRUE(OpenComDb());
    for (int n = 1; n <= 99; ++n) WriteFileBytes(ComPath() + (n < 10 ? "_0" : "_") + std::to_string(n), "x");
    Sink().Clear();
    Sink().answers.push_back(vbYes);
    EXPECT_FALSE(CompactDb(DbSession.Db).done);
    EXPECT_TRUE(DbSession.Db && DbSession.Db->IsOpen());
    EXPECT_EQ(Sink().Last(), "Elimine alguno de los respaldos de la base y vuelva a intentarlo.");
}

// A compaction stopped part-way: the next opening of the data file finishes
// or undoes it by itself, never leaves the folder without the file, and says
// what it did.
TEST_F(DbCompactTest, OpeningFinishesOrUndoesAStoppedCompaction) {
    namespace fs = std::filesystem;
    enum class Copia { Buena, Danada };
    struct Caso {
        const char* que;
        bool archivoApartado;      // the file already renamed to its backup
        Copia copia;
        bool respaldoEsElArchivo;  // the backup still a second link of the file
        const char* aviso;         // what the clerk is told
        bool quedaRespaldo;
    };
    const Caso casos[] = {
        {"between the two renames", true, Copia::Buena, false,
         "Se terminó ahora: la copia compactada, revisada, es la base de datos", true},
        {"between the renames, the copy unusable", true, Copia::Danada, false,
         "La copia compactada no se pudo usar, así que se devolvió el archivo anterior", false},
        {"before the copy took the file's place", false, Copia::Danada, true,
         "La base de datos quedó como estaba, sin compactar", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        for (const std::string& p : {ComPath(), ComPath() + "_01", ComPath() + ".compactando"}) fs::remove(p);
        OpenCommon();
        for (const char* rut : {"76123456", "5126663", "11111111"}) AddCompany(rut);
        const int32_t empresas = Int("SELECT count(*) FROM Empresas");
        CloseObj(DbSession.Db);
        const std::string copia = ComPath() + ".compactando";
        if (c.copia == Copia::Buena) {
            CompactDatabase(ComPath(), copia);
        } else {
            WriteFileBytes(copia, "SQLite format 3");  // cut short
        }
        if (c.archivoApartado) fs::rename(ComPath(), ComPath() + "_01");
        if (c.respaldoEsElArchivo) fs::create_hard_link(ComPath(), ComPath() + "_01");
        // A copy stopped while the engine wrote it has its journal beside it.
        if (!c.archivoApartado) WriteFileBytes(copia + "-journal", std::string(512, '\x01'));
        Sink().Clear();

        ASSERT_TRUE(OpenComDb()) << Sink().Last();
        EXPECT_EQ(Int("SELECT count(*) FROM Empresas"), empresas);
        EXPECT_EQ(Text("PRAGMA integrity_check"), "ok");
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_NE(Sink().Last().find(c.aviso), std::string::npos) << Sink().Last();
        EXPECT_NE(Sink().Last().find(ComPath()), std::string::npos) << Sink().Last();
        EXPECT_FALSE(fs::exists(copia));
        EXPECT_FALSE(fs::exists(copia + "-journal"));
        EXPECT_EQ(fs::exists(ComPath() + "_01"), c.quedaRespaldo);
        if (c.quedaRespaldo) {
            EXPECT_NE(Sink().Last().find(ComPath() + "_01"), std::string::npos) << Sink().Last();
            DbRef respaldo = OpenDatabase(ComPath() + "_01");
            EXPECT_EQ(respaldo->Query("SELECT count(*) FROM Empresas").values.at(0).Lng(), empresas);
            respaldo->Close();
        }
        EXPECT_NE(ReadFileBytes(LogFilePath(Now())).find("TerminaCompactacion: "), std::string::npos);
        CloseObj(DbSession.Db);
    }
    // Nothing left over: nothing said.
    Sink().Clear();
    ASSERT_TRUE(OpenComDb());
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    CloseObj(DbSession.Db);
    // A journal whose copy an earlier start removed goes too, silently.
    WriteFileBytes(ComPath() + ".compactando-journal", std::string(512, '\x01'));
    ASSERT_TRUE(OpenComDb());
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_FALSE(fs::exists(ComPath() + ".compactando-journal"));
}

// The backup the damaged-file box names, from the files named as the
// program names its copies.
class RespaldoNombradoTest : public DbCompactTest {
protected:
    void SetUp() override {
        DbCompactTest::SetUp();
        OpenCommon();
        CloseObj(DbSession.Db);
        sano_ = ReadFileBytes(ComPath());
    }

    // What the box of a damaged data file proposes: the backup's name, or
    // nothing when it says that there is none.
    std::optional<std::string> Nombrado() {
        const std::string caja = TextoFallaArchivo(FallaArchivo::Danado, ComPath());
        const std::string antes = "El respaldo más reciente que el programa guardó junto a él es\r\n    ";
        const size_t en = caja.find(antes);
        if (en == std::string::npos) {
            EXPECT_NE(caja.find("No hay junto a él respaldos del programa"), std::string::npos) << caja;
            return std::nullopt;
        }
        const size_t desde = en + antes.size();
        return caja.substr(desde, caja.find_first_of(" \r", desde) - desde);
    }

    std::string Respaldo(int n) const { return ComPath() + "_0" + std::to_string(n); }

    // A sound copy of the common file whose data were last written `dias`
    // days from now (negative: in the past).
    void Sano(int n, int dias) const {
        WriteFileBytes(Respaldo(n), sano_);
        Fecha(n, dias);
    }
    void Fecha(int n, int dias) const {
        std::filesystem::last_write_time(
            Respaldo(n), std::filesystem::file_time_type::clock::now() + std::chrono::hours(24) * dias);
    }

    std::string sano_;
};

TEST_F(RespaldoNombradoTest, OnlyASoundDataFileOfTheUsersOwnIsNamed) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "otra");
    const fs::path otra = dir_ / "otra" / "QsRemu.db";
    WriteFileBytes(otra, sano_);
    const fs::path empresa = dir_ / "otra" / "76123456_1.db";
    NewCompanyDatabase(empresa.string());
    const struct {
        const char* que;
        std::function<void()> prepara;
        const char* nombrado;  // nullptr: the box says there is none
    } casos[] = {
        {"a sound copy", [&] { Sano(1, -2); }, "QsRemu.db_01"},
        {"a link to another folder's data file", [&] { fs::create_symlink(otra, Respaldo(1)); }, nullptr},
        {"a link to a system file", [&] { fs::create_symlink("/etc/passwd", Respaldo(1)); }, nullptr},
        {"a link, newer, beside a sound copy",
         [&] {
             Sano(2, -2);
             fs::create_symlink(otra, Respaldo(1));
         },
         "QsRemu.db_02"},
        {"a text file", [&] { WriteFileBytes(Respaldo(1), "respaldo"); }, nullptr},
        {"another program's engine file",
         [&] {
             DbOpenOptions opt;
             opt.create = true;
             const DbRef ajena = OpenDatabase(Respaldo(1), opt);
             ajena->Execute("CREATE TABLE Notas (Tipo TEXT)", {});
             ajena->Execute("INSERT INTO Notas VALUES ('VERSIONBD')", {});
             ajena->Close();
         },
         nullptr},
        {"a company's file beside the common file", [&] { fs::copy_file(empresa, Respaldo(1)); }, nullptr},
        {"a copy with a journal beside it, a write that did not end",
         [&] {
             Sano(1, -2);
             WriteFileBytes(Respaldo(1) + "-journal", std::string(512, '\x01'));
         },
         nullptr},
        {"a damaged copy dated years ahead beside an older sound one",
         [&] {
             Sano(1, -2);
             std::string bytes = sano_;
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 2 * 4096, bytes.end(), '\x7f');
             WriteFileBytes(Respaldo(2), bytes);
             Fecha(2, 5 * 365);
         },
         "QsRemu.db_01"},
        {"a sound copy dated years ahead beside an older one",
         [&] {
             Sano(1, 5 * 365);
             Sano(2, -2);
         },
         "QsRemu.db_02"},
        {"the newest by its data, not by its number",
         [&] {
             Sano(2, -30);
             Sano(1, -2);
             Sano(3, -10);
         },
         "QsRemu.db_01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (int n = 1; n <= 3; ++n) {
            fs::remove(Respaldo(n));
            fs::remove(Respaldo(n) + "-journal");
        }
        c.prepara();
        const std::optional<std::string> nombrado = Nombrado();
        if (c.nombrado) {
            EXPECT_EQ(nombrado.value_or("(ninguno)"), c.nombrado);
        } else {
            EXPECT_FALSE(nombrado) << *nombrado;
        }
    }
    // Looking made nothing beside the files it read.
    for (int n = 1; n <= 3; ++n)
        for (const char* junto : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(Respaldo(n) + junto));
}

TEST_F(RespaldoNombradoTest, AnotherUsersFileIsNotNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root, and the tests run as a user";
    Sano(1, -1);
    ASSERT_EQ(::chown(Respaldo(1).c_str(), 54321, 54321), 0);
    EXPECT_FALSE(Nombrado());
    Sano(2, -3);
    EXPECT_EQ(Nombrado().value_or("(ninguno)"), "QsRemu.db_02");
}

// A server database has no file to compact, zip or copy: each command says
// so instead of asking, and the database stays open and untouched.
TEST_F(DbCompactTest, OnServerFileCommandsSayTheyDoNotApply) {
    ServerDb server;
    WriteIni(CfgFile, "DataBase", "Conexion", server.Connect());
    ASSERT_TRUE(OpenComDb());
    Sink().shown.clear();

    const CompactOutcome out = CompactDb(DbSession.Db);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.code, 0);
    ASSERT_TRUE(DbSession.Db);  // still open: nothing was closed or renamed
    EXPECT_EQ(Int("SELECT count(*) FROM Usuarios"), 1);
    ASSERT_EQ(Sink().shown.size(), 1u);  // no confirmation asked first
    EXPECT_EQ(Sink().Last(),
              "La base de datos está en un servidor PostgreSQL, que mantiene su propio almacenamiento: la "
              "compactación no se aplica a ella.");
    EXPECT_EQ(Sink().shown[0].style, vbInformation);
    EXPECT_EQ(ReadIni(CfgFile, "DataBase", "Compact", ""), "");

    for (const SoloArchivo que : {SoloArchivo::Exportar, SoloArchivo::Respaldo}) {
        EXPECT_TRUE(AvisoServidor(DbSession.Db, que));
        EXPECT_EQ(Sink().Last(), TextoNoAplicaServidor(que));
        EXPECT_NE(Sink().Last().find("pg_dump"), std::string::npos);
    }
    EXPECT_EQ(Sink().shown.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(ComPath()));
}

TEST_F(DbCompactTest, FileCommandsGoAheadOnAFile) {
    OpenCommon();
    for (const SoloArchivo que : {SoloArchivo::Compactar, SoloArchivo::Exportar, SoloArchivo::Respaldo})
        EXPECT_FALSE(AvisoServidor(DbSession.Db, que));
    EXPECT_TRUE(Sink().shown.empty());
}

}  // namespace
}  // namespace qsr::test
