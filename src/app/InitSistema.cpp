// System initialisation (see InitSistema.h).
#include "app/InitSistema.h"

#include <filesystem>

#include "app/AppState.h"
#include "app/EmpConfig.h"
#include "common/CarpetasSalida.h"
#include "common/Env.h"
#include "common/Log.h"
#include "db/DbSession.h"
#include "db/schema/SeedData.h"

namespace qsr {

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

std::vector<std::string> WorkingFolders() {
    const std::string work = QelEnv.WorkDir;
    std::vector<std::string> folders;
    for (const char* name : {"Logos", "Datos/Empresas", "Log", "Import", "Declarac", "DTrabajo", "Previred",
                             "CajaLosAndes", "CajaLaAraucana", "Liquidaciones"}) {
        folders.push_back(work + "/" + name);
    }
    const std::string data = StripTrailingSeparator(DbSession.DataDir);
    if (!data.empty()) {
        folders.push_back(data);
        folders.push_back(data + "/Empresas");
    }
    return folders;
}

void InitSistema(const InitSistemaHooks& hooks) {
    SesionUsuario.idUsuario = -1;
    UsuarioAdmin = kSuperUserName;
    EmpConfig.ValidaRut = 1;
    LogosDir = QelEnv.WorkDir + "/Logos";
    ImportDir = QelEnv.WorkDir + "/Import";

    for (const std::string& folder : WorkingFolders()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);  // passed over silently when it cannot be made
    }
    // From here a file written outside the program's folders leaves its
    // folder in the settings, for the next start to clear.
    ActivaRecuerdoCarpetas(true);

    // The vocabularies are constant data; the trace points stay where the
    // lists used to be filled so that a trace reads the same.
    DbgLog("SisIni 1393");
    DbgLog("SisIni 1423");
    DbgLog("SisIni 1986");
    Run(hooks.GetExtInfoDefault);
    DbgLog("SisIni 1991");
    Run(hooks.InitCamposDoc);
    DbgLog("SisIni 1995");
    Run(hooks.LoadCfgIni);
    DbgLog("SisIni 1997");
    DbgLog("SisIni 1999");
    Run(hooks.LoadCfgCheque);
    DbgLog("SisIni 2001");
    Run(hooks.PrtEncabEmpresa);
    DbgLog("SisIni 2003");
    DbgLog("SisIni 1510");
    DbgLog("SisIni 1521");
    Run(hooks.InitPrevDefaults);
    Run(hooks.InitPrevTitulos);
    Run(hooks.InitAndesTitulos);
    Run(hooks.IniListasRrHh);
    Run(hooks.IniCCostosAdv);
    DbgLog("SisIni 1533");
    Run(hooks.IniNombresAsiento);
}

}  // namespace qsr
