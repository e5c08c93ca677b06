// System initialisation, once at start-up after the common database is open
// and current and before the login: the working folders, the process-wide
// defaults, and the start-up initialisers of the other subsystems in their
// fixed order.  The vocabularies are constant data (Vocabularios.h); the
// initialisers of subsystems above this layer are handed in as hooks, and
// one that is not given is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qsr {

// The program sets every hook whose data are read or built at start-up
// (qsremu/IniciosPrograma.h).  Four stay unset there because their tables
// are constant data, ready before any caller reads them: the contribution
// record's defaults and titles (filings/PreviredRecord.h), the
// human-resources lists (hr/ListasRrHh.h) and the journal-entry line names
// (reports/AsientoContable.h).
struct InitSistemaHooks {
    std::function<void()> GetExtInfoDefault;  // shell commands for ".htm" and ".pdf"
    std::function<void()> InitCamposDoc;      // document merge fields
    std::function<void()> LoadCfgIni;         // [Config] of the user settings file
    std::function<void()> LoadCfgCheque;      // grid printer and cheque layout
    std::function<void()> PrtEncabEmpresa;    // report header lines (no company yet)
    std::function<void()> InitPrevDefaults;   // contribution-record defaults
    std::function<void()> InitPrevTitulos;    // contribution-record titles
    std::function<void()> InitAndesTitulos;   // Caja Los Andes titles
    std::function<void()> IniListasRrHh;      // human-resources value lists
    std::function<void()> IniCCostosAdv;      // advanced cost-centre defaults
    std::function<void()> IniNombresAsiento;  // journal-entry line names
};

// The working folders, in the order they are made: under the work folder,
// then the data folder and its company folder.
std::vector<std::string> WorkingFolders();

// Sets the defaults (no user logged in, the superuser's name, RUT
// validation on, logos and import folders), makes the working folders
// (existing ones, and ones that cannot be made, are passed over) and runs
// the hooks, with the trace points "SisIni ...".
void InitSistema(const InitSistemaHooks& hooks = {});

}  // namespace qsr
