// The database as a file: the size warning at its limit, the format probe,
// backup names, and compactions that succeed, are declined or fail without
// ever leaving the user without the original file.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>

#include "AppFixture.h"
#include "app/DbCompact.h"
#include "app/FallaArchivo.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Log.h"
#include "common/PuntoCritico.h"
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

// Where the file system has no second links, the backup is a copy: made new
// under its temporary name, owner-only, never written through a link or
// into a file already there, and never put over a name taken meanwhile.
class RespaldoCopiadoTest : public DbCompactTest {
protected:
    void SetUp() override {
        DbCompactTest::SetUp();
        SetNoHardLinksForTests(true);
        OpenCommon();
        fuera_ = (dir_ / "fuera.txt").string();
    }
    void TearDown() override {
        SetNoHardLinksForTests(false);
        SetOyentePuntoCritico(nullptr);
        DbCompactTest::TearDown();
    }

    std::string Copiando() const { return ComPath() + "_01.copiando"; }

    std::string fuera_;  // a file outside the program's names
};

TEST_F(RespaldoCopiadoTest, TheCopyIsMadeNewAndTheOwnersAlone) {
    namespace fs = std::filesystem;
    const struct {
        const char* que;
        std::function<void()> prepara;  // what lies under the copy's temporary name
    } casos[] = {
        {"nothing", [] {}},
        {"a link to a file outside",
         [&] {
             WriteFileBytes(fuera_, "ajeno");
             fs::create_symlink(fuera_, Copiando());
         }},
        {"a link to a file not there yet", [&] { fs::create_symlink(fuera_, Copiando()); }},
        {"a file left readable by all",
         [&] {
             WriteFileBytes(Copiando(), "resto");
             fs::permissions(Copiando(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (const std::string& p : {ComPath() + "_01", Copiando(), fuera_}) fs::remove(p);
        CloseObj(DbSession.Db);
        const std::string antes = ReadFileBytes(ComPath());
        c.prepara();
        const bool habiaFuera = fs::exists(fuera_);
        ASSERT_TRUE(OpenComDb());

        Sink().answers.push_back(vbYes);
        const CompactOutcome out = CompactDb(DbSession.Db);
        EXPECT_EQ(out.code, 0) << Sink().Last();
        ASSERT_TRUE(out.done);
        ASSERT_EQ(out.backup, ComPath() + "_01");
        struct stat st {};
        ASSERT_EQ(::lstat(out.backup.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_TRUE(ReadFileBytes(out.backup) == antes);
        EXPECT_EQ(fs::symlink_status(Copiando()).type(), fs::file_type::not_found);
        EXPECT_EQ(fs::exists(fuera_), habiaFuera);
        if (habiaFuera) {
            EXPECT_TRUE(ReadFileBytes(fuera_) == "ajeno");
        }
    }
}

namespace {
std::string gOcupa;  // the name a listener takes while the copy is made
void OcupaNombre(const char* punto) {
    if (std::string(punto) == "CompactDb: copia del respaldo hecha") WriteFileBytes(gOcupa, "de otro");
}
}  // namespace

TEST_F(RespaldoCopiadoTest, ANameTakenWhileCopyingIsNotReplaced) {
    namespace fs = std::filesystem;
    CloseObj(DbSession.Db);
    const std::string antes = ReadFileBytes(ComPath());
    ASSERT_TRUE(OpenComDb());
    gOcupa = ComPath() + "_01";
    SetOyentePuntoCritico(OcupaNombre);

    Sink().answers.push_back(vbYes);
    const CompactOutcome out = CompactDb(DbSession.Db);
    EXPECT_NE(out.code, 0);
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(ReadFileBytes(gOcupa) == "de otro");
    EXPECT_TRUE(ReadFileBytes(ComPath()) == antes);
    EXPECT_EQ(fs::symlink_status(Copiando()).type(), fs::file_type::not_found);
    EXPECT_EQ(fs::symlink_status(ComPath() + ".compactando").type(), fs::file_type::not_found);
    EXPECT_NE(Sink().Last().find("Problemas para compactar la base de datos."), std::string::npos) << Sink().Last();
}

// A backup number is free only when nothing at all is under its name: a
// link there, even one leading nowhere, is left as it is and the next number
// taken.
TEST_F(DbCompactTest, ALinkUnderABackupNameIsNeitherUsedNorFollowed) {
    namespace fs = std::filesystem;
    OpenCommon();
    const std::string fuera = (dir_ / "fuera.txt").string();
    const struct {
        const char* que;
        bool hayFuera;  // the link leads to a file
    } casos[] = {
        {"a link leading nowhere", false},
        {"a link to a file outside", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (const std::string& p : {ComPath() + "_01", ComPath() + "_02", fuera}) fs::remove(p);
        if (c.hayFuera) WriteFileBytes(fuera, "ajeno");
        fs::create_symlink(fuera, ComPath() + "_01");
        EXPECT_EQ(CompactBackupName(ComPath()), ComPath() + "_02");
        CloseObj(DbSession.Db);
        ASSERT_TRUE(OpenComDb());

        Sink().answers.push_back(vbYes);
        const CompactOutcome out = CompactDb(DbSession.Db);
        EXPECT_TRUE(out.done) << Sink().Last();
        EXPECT_EQ(out.backup, ComPath() + "_02");
        ASSERT_TRUE(fs::is_symlink(ComPath() + "_01"));
        EXPECT_EQ(fs::read_symlink(ComPath() + "_01"), fuera);
        EXPECT_EQ(fs::exists(fuera), c.hayFuera);
        if (c.hayFuera) {
            EXPECT_TRUE(ReadFileBytes(fuera) == "ajeno");
        }
    }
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

// A compaction stopped after the file was set aside, with other files under
// the backups' names: what the opening puts in the file's place, or names as
// the backup, is the file the compaction set aside, never a link, another
// user's file or an older backup that comes later in the numbering.
class CompactacionDetenidaTest : public DbCompactTest {
protected:
    enum class Copia { Buena, Danada, Enlace };
    struct Caso {
        const char* que;
        Copia copia;
        std::function<void()> junto;  // what else lies under the backups' names
        const char* aviso;            // what the clerk is told: kTerminada or kDevuelta
    };
    static constexpr const char* kTerminada = "Se terminó ahora: la copia compactada, revisada, es la base de datos";
    static constexpr const char* kDevuelta =
        "La copia compactada no se pudo usar, así que se devolvió el archivo anterior";

    void SetUp() override {
        DbCompactTest::SetUp();
        OpenCommon();
        AddCompany("76123456");
        CloseObj(DbSession.Db);
        viejo_ = ReadFileBytes(ComPath());
        ASSERT_TRUE(OpenComDb());
        for (const char* rut : {"5126663", "11111111"}) AddCompany(rut);
        empresas_ = Int("SELECT count(*) FROM Empresas");
        CloseObj(DbSession.Db);
        vivo_ = ReadFileBytes(ComPath());
        std::filesystem::create_directories(dir_ / "otra");
        otra_ = (dir_ / "otra" / "QsRemu.db").string();
        WriteFileBytes(otra_, viejo_);
    }

    std::string Respaldo(int n) const { return ComPath() + "_0" + std::to_string(n); }
    std::string CopiaCompactada() const { return ComPath() + ".compactando"; }

    // An older backup of the common file, its data last written `dias` days
    // from now (negative: in the past).
    void Viejo(int n, int dias) const {
        WriteFileBytes(Respaldo(n), viejo_);
        std::filesystem::last_write_time(
            Respaldo(n), std::filesystem::file_time_type::clock::now() + std::chrono::hours(24) * dias);
    }

    // Stages the compaction stopped between its two renames: the compacted
    // copy beside the folder, the file set aside under the first free
    // number, _01; then opens the common database as the program does and
    // checks that the file set aside is what was put back or named.
    void Comprueba(const Caso& c) {
        namespace fs = std::filesystem;
        SCOPED_TRACE(c.que);
        for (const std::string& p : {ComPath(), CopiaCompactada(), Respaldo(1), Respaldo(2), Respaldo(3)})
            fs::remove(p);
        WriteFileBytes(ComPath(), vivo_);
        switch (c.copia) {
        case Copia::Buena: CompactDatabase(ComPath(), CopiaCompactada()); break;
        case Copia::Danada: WriteFileBytes(CopiaCompactada(), "SQLite format 3"); break;
        case Copia::Enlace: fs::create_symlink(otra_, CopiaCompactada()); break;
        }
        fs::rename(ComPath(), Respaldo(1));
        if (c.junto) c.junto();
        bool habia[4] = {};
        for (int n = 2; n <= 3; ++n) habia[n] = fs::symlink_status(Respaldo(n)).type() != fs::file_type::not_found;
        Sink().Clear();

        ASSERT_TRUE(OpenComDb()) << Sink().Last();
        EXPECT_FALSE(fs::is_symlink(ComPath()));
        struct stat st {};
        ASSERT_EQ(::lstat(ComPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(Int("SELECT count(*) FROM Empresas"), empresas_);
        CloseObj(DbSession.Db);
        ASSERT_EQ(Sink().shown.size(), 1u);
        const std::string aviso = Sink().Last();
        EXPECT_NE(aviso.find(c.aviso), std::string::npos) << aviso;
        EXPECT_NE(aviso.find(Respaldo(1)), std::string::npos) << aviso;
        for (int n = 2; n <= 3; ++n) EXPECT_EQ(aviso.find(Respaldo(n)), std::string::npos) << aviso;
        // The file set aside stays as the backup of a copy that took its
        // place; one put back is gone.
        EXPECT_EQ(fs::exists(Respaldo(1)), c.aviso == kTerminada);
        EXPECT_EQ(fs::symlink_status(CopiaCompactada()).type(), fs::file_type::not_found);
        for (int n = 2; n <= 3; ++n)
            EXPECT_EQ(fs::symlink_status(Respaldo(n)).type() != fs::file_type::not_found, habia[n]) << n;
        EXPECT_TRUE(ReadFileBytes(otra_) == viejo_);
    }

    std::string viejo_;  // the common file with one company
    std::string vivo_;   // the same later, with three
    int32_t empresas_ = 0;
    std::string otra_;   // another folder's common file
};

TEST_F(CompactacionDetenidaTest, TheFileSetAsideIsWhatIsPutBackOrNamed) {
    namespace fs = std::filesystem;
    // The clerk deleted _01 once: the compaction took that number, below
    // two older backups.
    const auto antiguos = [this] {
        Viejo(2, -30);
        Viejo(3, -10);
    };
    const auto enlace = [this] { fs::create_symlink(otra_, Respaldo(2)); };
    const Caso casos[] = {
        {"a number freed below older backups, the copy sound", Copia::Buena, antiguos, kTerminada},
        {"a number freed below older backups, the copy unusable", Copia::Danada, antiguos, kDevuelta},
        {"a link to another folder's file as the newest backup, the copy sound", Copia::Buena, enlace, kTerminada},
        {"a link to another folder's file as the newest backup, the copy unusable", Copia::Danada, enlace,
         kDevuelta},
        {"the compacted copy a link to another folder's file", Copia::Enlace, nullptr, kDevuelta},
    };
    for (const Caso& c : casos) Comprueba(c);
}

TEST_F(CompactacionDetenidaTest, AnotherUsersFileIsNeverPutInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root, and the tests run as a user";
    const Caso casos[] = {
        {"another user's backup, newer, the copy unusable", Copia::Danada,
         [this] {
             Viejo(2, 0);
             ASSERT_EQ(::chown(Respaldo(2).c_str(), 54321, 54321), 0);
         },
         kDevuelta},
        {"another user's compacted copy", Copia::Buena,
         [this] { ASSERT_EQ(::chown(CopiaCompactada().c_str(), 54321, 54321), 0); }, kDevuelta},
    };
    for (const Caso& c : casos) Comprueba(c);
}

// Beside a data file in its place, what a stopped compaction left is
// removed, and only that: a link among it goes, never what it leads to.
TEST_F(CompactacionDetenidaTest, NoLinkIsFollowedIntoRemovingAFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* que;
        std::function<void()> prepara;
    } casos[] = {
        {"the data file a link to the name of a backup",
         [this] {
             fs::remove(ComPath());
             WriteFileBytes(Respaldo(1), vivo_);
             fs::create_symlink(fs::path(Respaldo(1)).filename(), ComPath());
         }},
        {"the compacted copy a link",
         [this] {
             fs::remove(CopiaCompactada());
             fs::create_symlink(otra_, CopiaCompactada());
         }},
        {"a backup's copy under way a link", [this] { fs::create_symlink(otra_, Respaldo(2) + ".copiando"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (const std::string& p :
             {ComPath(), CopiaCompactada(), Respaldo(1), Respaldo(2), Respaldo(2) + ".copiando"})
            fs::remove(p);
        WriteFileBytes(ComPath(), vivo_);
        WriteFileBytes(CopiaCompactada(), "SQLite format 3");
        c.prepara();

        TerminaCompactacion(ComPath());
        EXPECT_TRUE(ReadFileBytes(ComPath()) == vivo_);
        EXPECT_TRUE(ReadFileBytes(otra_) == viejo_);
        EXPECT_EQ(fs::symlink_status(CopiaCompactada()).type(), fs::file_type::not_found);
        EXPECT_EQ(fs::symlink_status(Respaldo(2) + ".copiando").type(), fs::file_type::not_found);
    }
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
    std::optional<std::string> Nombrado() { return Nombrado(ComPath()); }
    static std::optional<std::string> Nombrado(const std::string& danado) {
        const std::string caja = TextoFallaArchivo(FallaArchivo::Danado, danado);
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

// A company's file, damaged: what the box names is a sound file of that
// same company, never another company's file put under its backup's name
// (it would put that company's data in this one's place).
TEST_F(RespaldoNombradoTest, ACompanysBackupIsThatCompanysOwnFile) {
    namespace fs = std::filesystem;
    const fs::path carpeta = fs::path(DataDir()) / "Empresas";
    fs::create_directories(carpeta);
    const std::string danado = (carpeta / "76123456_1.db").string();
    WriteFileBytes(danado, std::string(4096, 'x'));
    // A company's file as its creation leaves it, with its first month.
    const auto archivo = [&](int32_t id, const std::string& mas = std::string()) {
        const std::string hecho = (carpeta / ("hecho_" + std::to_string(id) + ".db")).string();
        fs::remove(hecho);
        NewCompanyDatabase(
            hecho,
            [&](const DbRef& db) {
                db->Execute("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Cierre) VALUES (?, 202404, 0)", {DbValue(id)});
                if (!mas.empty()) db->Execute(mas, {});
            },
            false);
        std::string bytes = ReadFileBytes(hecho);
        fs::remove(hecho);
        return bytes;
    };
    const std::string propia = archivo(1);
    const std::string otra = archivo(2);
    const std::string marcadaDeOtra = archivo(1, "INSERT INTO ParamEmp (idEmpresa, Tipo, Codigo) VALUES (-1, 'RUTEMP', 2)");
    std::string sinEmpresa;
    {
        const std::string hecho = (carpeta / "vacio.db").string();
        NewCompanyDatabase(hecho);
        sinEmpresa = ReadFileBytes(hecho);
        fs::remove(hecho);
    }
    const auto respaldo = [&](int n, const std::string& bytes, int dias) {
        const std::string r = danado + "_0" + std::to_string(n);
        WriteFileBytes(r, bytes);
        fs::last_write_time(r, fs::file_time_type::clock::now() + std::chrono::hours(24) * dias);
    };
    const struct {
        const char* que;
        std::function<void()> prepara;
        const char* nombrado;  // nullptr: the box says there is none
    } casos[] = {
        {"the company's own sound file", [&] { respaldo(2, propia, -3); }, "76123456_1.db_02"},
        {"another company's sound file", [&] { respaldo(2, otra, -3); }, nullptr},
        {"another company's, newer, beside the company's own",
         [&] {
             respaldo(1, otra, -1);
             respaldo(2, propia, -3);
         },
         "76123456_1.db_02"},
        {"the company's months in a file marked as another company's", [&] { respaldo(1, marcadaDeOtra, -1); },
         nullptr},
        {"a company file that names no company", [&] { respaldo(1, sinEmpresa, -1); }, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        for (int n = 1; n <= 2; ++n) fs::remove(danado + "_0" + std::to_string(n));
        c.prepara();
        const std::optional<std::string> nombrado = Nombrado(danado);
        if (c.nombrado) {
            EXPECT_EQ(nombrado.value_or("(ninguno)"), c.nombrado);
        } else {
            EXPECT_FALSE(nombrado) << *nombrado;
        }
    }
    // A company file whose name carries no company key has no backup known
    // to be its own.
    const std::string sinClave = (carpeta / "empresa.db").string();
    WriteFileBytes(sinClave + "_01", propia);
    EXPECT_FALSE(Nombrado(sinClave));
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
