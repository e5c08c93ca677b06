// The start-up sequence: from the command line to the main window.  In a
// fixed order it refuses a second copy of the program, prepares the library,
// fixes the folders and settings files, opens (or creates) the common
// database, brings it to the program's structure, initialises the
// process-wide state, lets a user log in and shows the main window.
//
// The windows are handed in as hooks by the program (tests drive the
// sequence with their own); without a login window the sequence stops once
// everything before the login is ready.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/InitSistema.h"

namespace qsr {

struct StartupHooks {
    InitSistemaHooks sistema;            // initialisers of the other subsystems
    std::function<void()> InitFecha;     // today's date for the date boxes
    std::function<void()> ShowSplash;    // the splash window, modeless
    std::function<void()> RunLogin;      // the login window, modal; it sets LoginResult
    std::function<void()> LoadMailAccount;  // the logged-in user's mail account
    std::function<void()> LoadMainWindow;
    std::function<void()> ShowMainWindow;
    std::function<void()> CloseSplash;
};

enum class StartupResult : int8_t {
    Running,          // the main window drives the program now
    Initialised,      // ready up to the login, but no login window was given
    AlreadyRunning,   // another copy runs with the same work folder
    RegionalMismatch, // number and currency separators disagree
    NoDatabase,       // the common database could not be created, written or opened
    UpgradeRefused,   // the database cannot be brought to this program's structure
    LoginCancelled,   // nobody logged in; the database is closed
};

// The message shown when another copy of the program is running.
inline constexpr const char* kMsgYaActiva =
    "La aplicación ya está activa. Presione Alt+Tab hasta que aparezca la ventana de la aplicación.";

// Runs the start-up with the program's arguments (without the program
// name).  Every early end has shown its own message; the caller then ends
// the process with ExitCode.
StartupResult Main(const std::vector<std::string>& args, const StartupHooks& hooks);

// The process exit code of a start-up that ended early (0 for a cancelled
// login and for Running/Initialised).
int ExitCode(StartupResult result);

// The work folder a run uses: the parent of the data folder that Dir names,
// else the one already set, else $XDG_DATA_HOME/QsRemu.
std::string StartupWorkFolder(const std::string& programDir);

}  // namespace qsr
