// QsRemu: the program.  Creates the application object, hands the window
// layer's services (message box, event pump, clipboard) to the library,
// installs the internet services for the company operations and the engine
// and the shared services (holidays, mail account, file associations), and
// runs the start-up sequence with the modules' initialisers and the
// program's windows: the start window, the login and the main window, which
// then drives the program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EmpresaServicios.h"
#include "app/FallaArchivo.h"
#include "app/Startup.h"
#include "costcentres/ModCCostosAdv.h"
#include "db/DbSession.h"
#include "net/ServiciosRed.h"
#include "payroll/PayrollContext.h"
#include "payroll/RecalculoEscalera.h"
#include "platform/MemoriaProceso.h"
#include "qsremu/IniciosPrograma.h"
#include "qsremu/RegistroModulos.h"
#include "ui/Aplicacion.h"
#include "ui/QtMsgSink.h"

int main(int argc, char** argv) {
    qsr::ConservaMemoriaLiberada();
    qsr::Aplicacion app(argc, argv);
    qsr::InstallUiServices();
    qsr::CargaTraduccionesQt();
    qsr::InstalaServiciosRed();
    // Before any database is opened: the company ladder works stored months
    // out again through the payroll.
    qsr::InstalaRecalculoEscalera();
    qsr::RegistraModulos();

    // A damaged data file met while working ends the program once the clerk
    // has read its box: the call that met it never comes back, so no window
    // goes on to show an empty list as if there were no data.  The file is
    // closed first; the engine's journal undoes, at the next opening,
    // anything it held half-written.
    qsr::FijaFinPorArchivoDanado([] {
        try {
            qsr::CloseObj(qsr::DbSession.Db);
        } catch (...) {
        }
        std::fflush(nullptr);
        std::_Exit(qsr::ExitCode(qsr::StartupResult::NoDatabase));
    });

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    const qsr::StartupHooks hooks = qsr::IniciosPrograma();
    // The cost-centre layout of the open company, at every company opening.
    qsr::ServiciosEmpresa().LoadCfgCCostosAdv = [] { qsr::LoadCfgCCostosAdv(qsr::Payroll()); };
    const qsr::StartupResult result = qsr::Main(args, hooks);
    if (result == qsr::StartupResult::Running) return app.exec();
    return qsr::ExitCode(result);
}
