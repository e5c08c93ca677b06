// Small process-wide pieces: log lines carry the user and the company, and
// the help file in use is the program folder's or a sizeable local copy,
// refreshed when older.
#include <gtest/gtest.h>

#include <chrono>

#include "app/AppState.h"
#include "app/HelpLocal.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

TEST(AppState, LogLinesCarryTheUserAndTheOpenCompany) {
    // The log context must be installed before WriteLog, so that each line carries the session's
    // user name and the open company's id.
    InstallLogContext();
    SesionUsuario.Nombre = "ana";
    EmpresaActual.idEmpresa = 7;
    WriteLog("prueba de contexto");
    // Default records stand for no session: the expected line has an empty name field and company
    // 0.
    SesionUsuario = SesionUsuarioRecord{};
    EmpresaActual = EmpresaActualRecord{};
    WriteLog("prueba sin sesión");
    const std::string log = ReadFileBytes(LogFilePath(Now()));
    EXPECT_NE(log.find("\tana\t7\tprueba de contexto\r\n"), std::string::npos);
    EXPECT_NE(log.find("\t\t0\tprueba sin sesión\r\n"), std::string::npos);
}

TEST(HelpLocal, UsesASizeableLocalCopyAndRefreshesItWhenOlder) {
    TempDir dir;
    // The saved WinDir is put back at the end, so that later tests see the process-wide value.
    const std::string savedWinDir = QelEnv.WinDir;
    QelEnv.WinDir = (dir / "config").string();
    std::filesystem::create_directories(dir / "config" / "Velmorin");
    const std::string program = (dir / "QsRemu.chm").string();
    const std::string local = LocalHelpPath("QsRemu.chm");
    // The program folder's copy is 20000 bytes of 'n', so a refreshed local copy can be told apart
    // by its first byte.
    WriteFileBytes(program, std::string(20000, 'n'));
    const auto setAge = [](const std::string& path, int hoursAgo) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(hoursAgo));
    };

    struct Case {
        const char* name;
        size_t localSize;   // 0: no local copy
        int localHoursAgo;  // the program folder's copy is 5 hours old
        std::string used;
        bool refreshed;
    };
    // A 10000-byte local copy is passed over and a 15000-byte one is used. The copy 10 hours old
    // is older than the program's (5 hours) and is refreshed; the one 1 hour old is kept.
    const Case cases[] = {
        {"no local copy", 0, 0, program, false},
        {"small local copy", 10000, 10, program, false},
        {"older local copy", 15000, 10, local, true},
        {"newer local copy", 15000, 1, local, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the local copy each round keeps one case from leaking into the next.
        std::filesystem::remove(local);
        if (c.localSize) {
            WriteFileBytes(local, std::string(c.localSize, 'l'));
            setAge(local, c.localHoursAgo);
        }
        setAge(program, 5);
        // HelpFile is reset to the program's copy, so each case shows what CopyHelpLocal chose.
        HelpFile = program;
        CopyHelpLocal("QsRemu.chm");
        EXPECT_EQ(HelpFile, c.used);
        if (c.localSize) {
            // 'n' means the program's bytes were copied over the local copy; 'l' means the local
            // copy was left as it was.
            EXPECT_EQ(ReadFileBytes(local)[0], c.refreshed ? 'n' : 'l');
        }
    }
    QelEnv.WinDir = savedWinDir;
    HelpFile.clear();
}

}  // namespace
}  // namespace qsr::test
