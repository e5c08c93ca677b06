// QsRemu: the program.  Creates the application object, hands the window
// layer's services (message box, event pump, clipboard) to the library and
// runs the start-up sequence with the program's windows.
#include <QApplication>

#include <string>
#include <vector>

#include "app/ComDb.h"
#include "app/Startup.h"
#include "common/Env.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "ui/QtMsgSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qsr::InstallUiServices();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    qsr::StartupHooks hooks;
    const qsr::StartupResult result = qsr::Main(args, hooks);
    if (result == qsr::StartupResult::Running) return app.exec();
    if (result == qsr::StartupResult::Initialised) {
        // The login and main windows are not part of this build yet: the
        // start-up ends once the data are ready, and says so.
        qsr::MsgLog("QsRemu " + qsr::QelEnv.AppVersion + "\r\n\r\nLa base de datos está lista:\r\n" +
                        qsr::DbSession.DataDir + qsr::kComDbName +
                        "\r\n\r\nLas ventanas de trabajo aún no están disponibles en esta versión.",
                    qsr::vbInformation);
        qsr::CloseObj(qsr::DbSession.Db);
    }
    return qsr::ExitCode(result);
}
