// The start-up sequence driven with hooks in place of the windows: a first
// start on an empty data folder, the trace of a started program, a cancelled
// login, a second copy refused before it touches anything, and a database of
// a newer program.  On the server engine the configuration file names a
// fresh database of the test server, as an office's does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppState.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "common/Archivos.h"
#include "common/CarpetasSalida.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "db/schema/NewDatabase.h"
#include "support/TestSupport.h"
#include "support/pg/TestServer.h"

namespace qsr::test {
namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedEnv_ = QelEnv;
        savedCfg_ = CfgFile;
        savedIni_ = IniFile;
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        savedXdg_ = xdg ? xdg : "";
        hadXdg_ = xdg != nullptr;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        if (OnServer()) {
            server_ = std::make_unique<ServerDb>();
            WriteIni((dir_ / "QsRemu.cfg").string(), "DataBase", "Conexion", server_->Connect());
        }
    }

    void TearDown() override {
        CloseObj(DbSession.Db);
        DbSession.DataDir.clear();
        ReleaseInstanceLock();
        NivelDebug = 0;
        SesionUsuario = SesionUsuarioRecord{};
        EmprSeparadas = false;
        SetCmdLine(std::vector<std::string>{});
        if (hadXdg_) ::setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        QelEnv = savedEnv_;
        SetWorkDir(savedEnv_.WorkDir);
        CfgFile = savedCfg_;
        IniFile = savedIni_;
        ActivaRecuerdoCarpetas(false);
        DbSession.Dialect = kDialectSqlite;
        server_.reset();
    }

    std::vector<std::string> Args(bool dbg) const {
        std::vector<std::string> args{"--dir=" + (dir_ / "Datos").string()};
        if (dbg) args.push_back("--dbg");
        return args;
    }

    // The trace and log lines of the run, text field only.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        const std::string log = ReadFileBytes(dir_ / "Log" / LogFilePath(Now()).filename());
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find("\r\n", start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            size_t tab = 0;
            for (int i = 0; i < 4 && tab != std::string::npos; ++i) tab = line.find('\t', tab + (i ? 1 : 0));
            texts.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
            start = end + 2;
        }
        return texts;
    }

    static bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
        size_t at = 0;
        for (const std::string& t : texts)
            if (at < wanted.size() && t.rfind(wanted[at], 0) == 0) ++at;
        return at == wanted.size();
    }

    TempDir dir_;
    std::unique_ptr<ServerDb> server_;
    QelEnvRecord savedEnv_;
    std::string savedCfg_, savedIni_, savedXdg_;
    bool hadXdg_ = false;
};

TEST_F(StartupTest, FirstStartOnAnEmptyFolder) {
    const StartupResult r = Main(Args(true), {});
    EXPECT_EQ(r, StartupResult::Initialised);
    EXPECT_EQ(QelEnv.WorkDir, dir_.Path().string());
    EXPECT_EQ(CfgFile, (dir_ / "QsRemu.cfg").string());
    for (const char* folder : {"Datos/Empresas", "Log", "Logos", "Import", "Declarac", "DTrabajo", "Previred",
                               "CajaLosAndes", "CajaLaAraucana", "Liquidaciones"})
        EXPECT_TRUE(std::filesystem::is_directory(dir_ / folder)) << folder;
    ASSERT_TRUE(DbSession.Db);
    EXPECT_EQ(DbSession.Db->Query("SELECT Codigo FROM Param WHERE Tipo='VERSIONBD'").values.at(0).Lng(), 146);
    EXPECT_EQ(EmprSeparadas, !OnServer());  // a server database holds every company
    EXPECT_EQ(SesionUsuario.idUsuario, -1);
    EXPECT_EQ(UsuarioAdmin, "gerentex");

    const std::vector<std::string> log = LogTexts();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("pid:"), std::string::npos);  // the start line comes first
    EXPECT_TRUE(InOrder(log, {"Main: 63", "Main: 69", "Main: 269", "DB Version: ", "Main: 369", "Main: 373",
                              "5844: CorrigeBaseGen: VersionBD=146", "CorrigeBaseGen: oVersion=146, Version=146",
                              "Main: 385", "Cfg=" + CfgFile, "Main: 387", "Main: 394", "SisIni 1393",
                              "SisIni 1533", "Main: 399", "Main: 402"}));
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(StartupTest, HooksRunInOrderAndWithoutTraceOnlyLoggedLinesAppear) {
    std::vector<std::string> calls;
    auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    StartupHooks hooks;
    hooks.sistema.InitCamposDoc = record("InitCamposDoc");
    hooks.sistema.IniNombresAsiento = record("IniNombresAsiento");
    hooks.InitFecha = record("InitFecha");
    hooks.ShowSplash = record("ShowSplash");
    hooks.RunLogin = [&] {
        calls.push_back("RunLogin");
        SesionUsuario.Nombre = "pepe";
        LoginResult = kLoginOk;
    };
    hooks.LoadMailAccount = record("LoadMailAccount");
    hooks.LoadMainWindow = record("LoadMainWindow");
    hooks.ShowMainWindow = record("ShowMainWindow");
    hooks.CloseSplash = record("CloseSplash");

    EXPECT_EQ(Main(Args(false), hooks), StartupResult::Running);
    EXPECT_EQ(calls, (std::vector<std::string>{"InitFecha", "InitCamposDoc", "IniNombresAsiento", "ShowSplash",
                                               "RunLogin", "LoadMailAccount", "LoadMainWindow", "ShowMainWindow",
                                               "CloseSplash"}));
    const std::vector<std::string> log = LogTexts();
    EXPECT_TRUE(InOrder(log, {"DB Version: ", "CorrigeBaseGen: oVersion=146"}));
    for (const std::string& t : log) EXPECT_EQ(t.rfind("Main: ", 0), std::string::npos) << t;
    // Who logged in is recorded whatever the trace level.
    EXPECT_TRUE(InOrder(log, {"CorrigeBaseGen: oVersion=146", "*** Login pepe ***"}));

    // Traced, the login line carries the user's name.
    CloseObj(DbSession.Db);
    ReleaseInstanceLock();
    ASSERT_EQ(Main(Args(true), hooks), StartupResult::Running);
    EXPECT_TRUE(InOrder(LogTexts(), {"Main: 406", "Main: 414", "*** Login pepe ***", "Main: 429", "Main: 421",
                                     "Main: 425", "Main: 431"}));
}

TEST_F(StartupTest, CancelledLoginClosesTheDatabase) {
    StartupHooks hooks;
    hooks.RunLogin = [] {};  // the window closes without a user
    EXPECT_EQ(Main(Args(true), hooks), StartupResult::LoginCancelled);
    EXPECT_FALSE(DbSession.Db);
    const std::vector<std::string> log = LogTexts();
    EXPECT_TRUE(InOrder(log, {"Main: 402", "Main: 406"}));
    for (const std::string& t : log) EXPECT_EQ(t.find("*** Login"), std::string::npos);
}

TEST_F(StartupTest, SecondCopyIsRefusedBeforeTouchingAnything) {
    const std::string lock = (dir_ / kInstanceLockName).string();
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(Main(Args(true), {}), StartupResult::AlreadyRunning);
    ::close(fd);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), kMsgYaActiva);
    EXPECT_EQ(Sink().shown[0].style, 64);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Log"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Datos"));
    EXPECT_FALSE(DbSession.Db);
    EXPECT_EQ(ExitCode(StartupResult::AlreadyRunning), 2);
}

// The log names employees and the configuration file may hold the first
// superuser's password: both are made readable by their owner only, like
// the databases, whatever the process's file mask allows.
TEST_F(StartupTest, LogAndConfigurationFilesAreOwnerOnly) {
    const mode_t mask = ::umask(022);
    ASSERT_EQ(Main(Args(true), {}), StartupResult::Initialised);
    WriteIni(CfgFile, "Config", "ClaveInicial", "primera");
    ::umask(mask);
    std::vector<std::filesystem::path> files{dir_ / "Log" / LogFilePath(Now()).filename(), CfgFile};
    if (!OnServer()) files.push_back(dir_ / "Datos" / "QsRemu.db");
    for (const std::filesystem::path& file : files) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

// A common database that is empty (0 bytes) is a damaged file, not a new
// one: the start ends with the same one message as for any damaged file,
// and the file is left as it was for the clerk to restore.
TEST_F(StartupTest, EmptyOrDamagedCommonDatabaseEndsTheStart) {
    const std::string path = (dir_ / "Datos" / "QsRemu.db").string();
    for (const std::string& content : {std::string(), std::string(4096, 'x')}) {
        SCOPED_TRACE(content.size());
        std::filesystem::create_directories(dir_ / "Datos");
        WriteFileBytes(path, content);
        Sink().Clear();
        EXPECT_EQ(Main(Args(false), {}), StartupResult::NoDatabase);
        ReleaseInstanceLock();
        EXPECT_FALSE(DbSession.Db);
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last().rfind("El archivo de datos está dañado y no se puede abrir:\r\n" + path + "\r\n", 0),
                  0u)
            << Sink().Last();
        EXPECT_EQ(Sink().shown[0].style, 16);
        EXPECT_TRUE(ReadFileBytes(path) == content);
        EXPECT_NE(ExitCode(StartupResult::NoDatabase), 0);
    }
}

// The database is left as it was: the file byte for byte, the server's
// rows of the structure's versions.
TEST_F(StartupTest, DatabaseOfANewerProgramEndsTheStart) {
    std::filesystem::create_directories(dir_ / "Datos");
    const std::string path = (dir_ / "Datos" / "QsRemu.db").string();
    DbOpenOptions opt;
    if (server_) {
        opt.connect = server_->Connect();
        NewServerDatabase(OpenDatabase("", opt), "x");
    } else {
        NewCommonDatabase(path, DbLayout::Separate, "x");
    }
    const char versiones[] = "SELECT Tipo, Codigo, Valor FROM Param WHERE Tipo IN ('VERSIONBD', 'VERBDEMP') ORDER BY Tipo";
    DbResult rowsBefore;
    {
        DbRef db = OpenDatabase(path, opt);
        db->Execute("UPDATE Param SET Codigo=147 WHERE Tipo='VERSIONBD'");
        rowsBefore = db->Query(versiones);
        db->Close();
    }
    const std::string before = ReadFileBytes(path);
    EXPECT_EQ(Main(Args(false), {}), StartupResult::UpgradeRefused);
    EXPECT_FALSE(DbSession.Db);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().shown[0].style, 16);
    if (server_) {
        DbRef db = OpenDatabase(path, opt);
        const DbResult rowsAfter = db->Query(versiones);
        db->Close();
        EXPECT_EQ(rowsAfter.rows, rowsBefore.rows);
        EXPECT_TRUE(rowsAfter.values == rowsBefore.values);
    } else {
        EXPECT_TRUE(ReadFileBytes(path) == before);
    }
    EXPECT_NE(ExitCode(StartupResult::UpgradeRefused), 0);
}

// What an interrupted run leaves (files half written under the program's
// temporary names, a company file being made, an engine super-journal whose
// transaction is over) is cleared at the next start; the user's own files,
// a super-journal a journal still needs, and whatever is newer than the
// running copy stay.
TEST_F(StartupTest, LeftoversOfAnInterruptedRunAreClearedAtStart) {
    ASSERT_EQ(Main(Args(false), {}), StartupResult::Initialised);
    CloseObj(DbSession.Db);
    ReleaseInstanceLock();
    const std::filesystem::path emp = dir_ / "Datos" / "Empresas";
    const std::string vivo = (emp / "77654321_2.db-journal").string();
    const std::vector<std::filesystem::path> sobrantes = {
        dir_ / "Previred" / "Previred_202404.txt.~4242.tmp",
        dir_ / "Liquidaciones" / "76123456" / "Liq_11111111.pdf.~4243.tmp",
        dir_ / "DTrabajo" / "LRE_DT" / "2024-05" / "76123456K_202405.csv.~4244.tmp",
        emp / "76123456_3.db.creando",
        emp / "76123456_3.db.creando-journal",
        emp / "76123456_1.db-mj1A2B3C9D4",
    };
    const std::vector<std::filesystem::path> quedan = {
        dir_ / "Previred" / "Previred_202404.txt",
        dir_ / "Previred" / "notas.txt.tmp",
        dir_ / "Previred" / "copia.~x.tmp",
        dir_ / "Previred" / "notas-mj123",          // no database of the program's
        emp / "76123456_4.db-mj1C2D3E9F0",          // lists no journals: not the engine's
        emp / "77654321_2.db-mj5E6F7A8B9",  // its journal is still there
        vivo,
    };
    const auto hora = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : sobrantes) {
        std::filesystem::create_directories(f.parent_path());
        WriteFileBytes(f, f.filename().string().find("-mj") != std::string::npos
                              ? (emp / "76123456_1.db-journal").string() + std::string(1, '\0')
                              : std::string("x"));
        std::filesystem::last_write_time(f, hora);
    }
    for (const auto& f : quedan) {
        WriteFileBytes(f, f.filename().string().find(".db-mj5") != std::string::npos ? vivo + std::string(1, '\0')
                                                                                      : std::string("x"));
        std::filesystem::last_write_time(f, hora);
    }
    // A temporary file newer than the copy that starts: another copy's, at work.
    const std::filesystem::path reciente = dir_ / "Previred" / "Previred_202405.txt.~4245.tmp";
    WriteFileBytes(reciente, "x");
    std::filesystem::last_write_time(reciente, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));

    ASSERT_EQ(Main(Args(false), {}), StartupResult::Initialised);
    for (const auto& f : sobrantes) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : quedan) EXPECT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::exists(reciente));
}

// Every folder the program writes in is cleared at start: the output
// folders under the work folder, and a folder the clerk chose, remembered
// in the settings when a file was written there (only that folder: its
// subfolders are the clerk's).  Only the program's temporary names go.
TEST_F(StartupTest, LeftoversInEveryOutputFolderAreClearedAtStart) {
    ASSERT_EQ(Main(Args(false), {}), StartupResult::Initialised);
    TempDir elegida;
    ASSERT_EQ(EscribeArchivoEntero((elegida / "F1887_76123456_2023.csv").string(), "x"), 0);
    EXPECT_EQ(CarpetasSalidaRecordadas(), std::vector<std::string>{elegida.Path().string()});
    // A file in one of the program's folders is not remembered.
    ASSERT_EQ(EscribeArchivoEntero((dir_ / "Previred" / "otro.txt").string(), "x"), 0);
    EXPECT_EQ(CarpetasSalidaRecordadas().size(), 1u);
    CloseObj(DbSession.Db);
    ReleaseInstanceLock();
    const std::vector<std::filesystem::path> sobrantes = {
        dir_ / "Nominas" / "202404" / "BChile_76123456_202404.txt.~4242.tmp",
        dir_ / "ContrMasiv" / "76123456_202404.csv.~4243.tmp",
        dir_ / "IngrMinGar" / "2024-04" / "76123456K_202404.csv.~4244.tmp",
        dir_ / "Certific" / "76123456" / "2024" / "cert.pdf.~4245.tmp",
        elegida / "F1887_76123456_2023.csv.~4246.tmp",
    };
    const std::vector<std::filesystem::path> quedan = {
        elegida / "F1887_76123456_2023.csv",
        elegida / "notas.txt.tmp",
        elegida / "sub" / "suyo.csv.~4247.tmp",
        dir_ / "Nominas" / "202404" / "BChile_76123456_202404.txt",
    };
    const auto hora = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& lista : {sobrantes, quedan})
        for (const auto& f : lista) {
            std::filesystem::create_directories(f.parent_path());
            if (!std::filesystem::exists(f)) WriteFileBytes(f, "x");
            std::filesystem::last_write_time(f, hora);
        }
    ASSERT_EQ(Main(Args(false), {}), StartupResult::Initialised);
    for (const auto& f : sobrantes) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : quedan) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// The remembered folders are kept to a fixed number: a new one takes the
// oldest one's place.
TEST(CarpetasSalida, TheOldestRememberedFolderMakesRoomForANewOne) {
    TempDir dir;
    const std::string ini = IniFile;
    IniFile = (dir / "QsRemu.ini").string();
    ActivaRecuerdoCarpetas(true);
    std::vector<std::string> esperadas;
    for (int i = 0; i <= kMaxCarpetasRecordadas; ++i) {
        const std::string c = (dir / ("c" + std::to_string(i))).string();
        RecuerdaCarpetaSalida(c);
        RecuerdaCarpetaSalida(c);
        if (i > 0) esperadas.push_back(c);
    }
    ActivaRecuerdoCarpetas(false);
    RecuerdaCarpetaSalida((dir / "inactivo").string());
    EXPECT_EQ(CarpetasSalidaRecordadas(), esperadas);
    IniFile = ini;
}

}  // namespace
}  // namespace qsr::test
