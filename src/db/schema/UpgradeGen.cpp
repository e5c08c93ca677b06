// The common-database ladder engine (see UpgradeGen.h).
#include "db/schema/UpgradeGen.h"

#include <string>

#include "common/Log.h"
#include "db/DbSession.h"
#include "db/SchemaChanges.h"
#include "db/schema/UpgradeCodigosDT.h"

namespace qsr {

namespace {

const char kVerKey[] = "VERSIONBD";
// From this version on the version row carries the time of the last step.
constexpr int16_t kUpdFrom = 125;

const char kNewerText[] =
    "¡ATENCIÓN!\r\n\r\nDebe bajar la última actualización de esta aplicación, la versión de la base de "
    "datos es superior a la que soporta este programa.\r\nSi no lo hace puede dañar la información.";

std::string EndLine(int16_t oldVersion, int16_t version) {
    return "CorrigeBaseGen: oVersion=" + std::to_string(oldVersion) + ", Version=" + std::to_string(version) +
           ", Last=" + std::to_string(kLastVersionBd);
}

}  // namespace

UpgradeResult CorrigeBaseGen(const DbRef& db) { return CorrigeBaseGen(db, CommonUpgradeSteps()); }

UpgradeResult CorrigeBaseGen(const DbRef& db, const UpgradeSteps& steps) {
    UpgradeRun run(db, "Param", kVerKey, 0, kUpdFrom);
    if (!run.ReadVersion("Versión B.D.")) return run.Result(UpgradeStatus::Error);
    DbgLog("5844: CorrigeBaseGen: VersionBD=" + std::to_string(run.version));

    // A file written by a newer program is refused before anything in it
    // changes: no step, no code refresh, no program-version row.
    if (run.version > kLastVersionBd) {
        WriteLog(EndLine(run.version, run.version));
        ReportNewerFile(kNewerText);
        return run.Result(UpgradeStatus::Newer);
    }

    RunUpgradeSteps(run, steps);
    UpdCodigosDT(db);
    WriteLog(EndLine(run.oldVersion, run.version));
    WriteProgramVersion(db, "Param", "idEmpresa=-1 AND Tipo='VERSION'");
    return run.Finished(kLastVersionBd);
}

}  // namespace qsr
