// The start-up sequence (see Startup.h).  The trace points keep their
// numbers ("Main: 63" ...) so that a trace can be read against older ones.
#include "app/Startup.h"

#include <ctime>
#include <filesystem>

#include "app/AppState.h"
#include "app/ComDb.h"
#include "app/HelpLocal.h"
#include "app/InstanceLock.h"
#include "app/Sobrantes.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/UpgradeBase.h"
#include "db/schema/UpgradeGen.h"

namespace qsr {

namespace fs = std::filesystem;

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// The folder of the running program file, known before the library's
// environment is read (the data folder option may name it as "%App%").
std::string ProgramFolder() { return ExecutableFile().parent_path().string(); }

// Product code: it goes into the owner password of payslip PDFs; a setting,
// with the program's own code when it is not set.
constexpr const char* kCodProductoDefault = "QSREMU1";

}  // namespace

std::string StartupWorkFolder(const std::string& programDir) {
    const std::string data = DataDirOption(programDir);
    if (!data.empty()) return fs::path(StripTrailingSeparator(data)).parent_path().string();
    if (!QelEnv.WorkDir.empty()) return QelEnv.WorkDir;
    return DefaultWorkDir();
}

StartupResult Main(const std::vector<std::string>& args, const StartupHooks& hooks) {
    // What an interrupted run left is told from this copy's own files by age.
    const std::time_t inicio = std::time(nullptr);
    SetCmdLine(args);

    // 1. One copy per work folder; nothing is written before this test.
    const std::string work = StartupWorkFolder(ProgramFolder());
    if (!AcquireInstanceLock(work)) {
        MsgLog(kMsgYaActiva, vbInformation);
        return StartupResult::AlreadyRunning;
    }
    SetWorkDir(work);

    // 2. The library.
    InstallLogContext();
    InitQel();
    InitRandom();
    if (!ChkRegional(true)) return StartupResult::RegionalMismatch;

    // 3. Trace level.
    NivelDebug = DebugLevel();
    DbgLog("Main: 63");

    // 4. Settings files.
    DbgLog("Main: 69");
    InitIniPaths();

    // 5. Help.
    HelpFile = QelEnv.AppDir + "/QsRemu.chm";
    CopyHelpLocal("QsRemu.chm");

    // 6 to 9.
    NRDir = QelEnv.AppDir + "/..";
    Run(hooks.InitFecha);
    CodProducto = ReadIni(CfgFile, "Config", "CodProducto", kCodProductoDefault);
    SetAppTitle("QsRemu");
    DbSession.Dialect = kDialectSqlite;

    // 10. The common database.
    DbgLog("Main: 269");
    if (!OpenComDb()) return StartupResult::NoDatabase;

    // 11. Layout.
    DbgLog("Main: 369");
    LoadEmpSep();

    // 12. Structure.  A failed step is retried at the next start; a file the
    // ladders refuse is closed and the program ends.
    DbgLog("Main: 373");
    const UpgradeResult upgrade = EmprSeparadas ? CorrigeBaseGen(DbSession.Db) : CorrigeBase(DbSession.Db);
    if (!upgrade.Ok() && upgrade.status != UpgradeStatus::StepFailed) {
        CloseObj(DbSession.Db);
        return StartupResult::UpgradeRefused;
    }

    // 13, 14. Configuration trace and the system initialisation.
    DbgLog("Main: 385");
    DbgLog("Cfg=" + CfgFile);
    DbgLog("Main: 387");
    DbgLog("Main: 394");
    InitSistema(hooks.sistema);
    LimpiaSobrantesAlIniciar(inicio);

    // 15 to 17. Splash and login.
    DbgLog("Main: 399");
    Run(hooks.ShowSplash);
    DbgLog("Main: 402");
    if (!hooks.RunLogin) return StartupResult::Initialised;
    LoginResult = kLoginNone;
    hooks.RunLogin();
    DbgLog("Main: 406");
    if (LoginResult != kLoginOk) {
        CloseObj(DbSession.Db);
        return StartupResult::LoginCancelled;
    }

    // 18 to 23. Mail account and main window.
    DbgLog("Main: 414");
    Run(hooks.LoadMailAccount);
    // Who worked with the program, whatever the trace level.
    WriteLog("*** Login " + SesionUsuario.Nombre + " ***");
    DbgLog("Main: 429");
    Run(hooks.LoadMainWindow);
    DbgLog("Main: 421");
    Run(hooks.ShowMainWindow);
    DbgLog("Main: 425");
    DoEvents();
    Run(hooks.CloseSplash);
    DbgLog("Main: 431");
    return StartupResult::Running;
}

int ExitCode(StartupResult result) {
    switch (result) {
        case StartupResult::Running:
        case StartupResult::Initialised:
        case StartupResult::LoginCancelled:
            return 0;
        case StartupResult::AlreadyRunning:
            return 2;
        default:
            return 1;
    }
}

}  // namespace qsr
