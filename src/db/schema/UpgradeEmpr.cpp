// The company-data ladder engine: version rows, step 0, the run of the steps
// and the end of the run with its newer-version guard (see UpgradeEmpr.h).
#include "db/schema/UpgradeEmpr.h"

#include <string>

#include "common/Log.h"
#include "db/DbSession.h"
#include "db/SchemaChanges.h"

namespace qsr {

namespace {

const char kVerKey[] = "VERBDEMP";
// From this version on the version row carries the time of the last step.
constexpr int16_t kUpdFrom = 59;

const char kNewerText[] =
    "¡ATENCIÓN!\r\n\r\nDebe bajar la última actualización de esta aplicación,\r\n"
    "la versión de la base de datos es superior a la que soporta este programa.\r\n"
    "Si no lo hace puede dañar la información.";

// Step 0 of the engine: the amount column of the health-plan rows.
void Step0(UpgradeRun& run) {
    FieldDef valor;
    valor.name = "Valor";
    valor.type = JetType::Long;
    run.AddColumn("IsapreEmp", valor);
}

std::string EndLine(int16_t oldVersion, int16_t version) {
    return "CorrigeBaseEmpr: oVersion=" + std::to_string(oldVersion) + ", Version=" + std::to_string(version) +
           ", Last=" + std::to_string(kLastVerBdEmp);
}

}  // namespace

UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas) {
    return CorrigeBaseEmpr(db, idEmpresa, separadas, CompanyUpgradeSteps());
}

UpgradeResult CorrigeBaseEmpr(const DbRef& db, int16_t idEmpresa, bool separadas, const UpgradeSteps& steps) {
    const std::string table = separadas ? "ParamEmp" : "Param";
    UpgradeRun run(db, table, kVerKey, idEmpresa, kUpdFrom);
    if (!run.ReadVersion("Versión B.D. Empr")) return run.Result(UpgradeStatus::Error);

    // A file written by a newer program is refused before anything in it
    // changes, the program-version row included.
    if (run.version > kLastVerBdEmp) {
        WriteLog(EndLine(run.version, run.version));
        ReportNewerFile(kNewerText);
        return run.Result(UpgradeStatus::Newer);
    }

    if (separadas) WriteProgramVersion(db, "ParamEmp", "Tipo='VERSION'");

    DbgLog("3590: CorrigeBaseEmpr: VersionBDEmp=" + std::to_string(run.version) + ", Separadas=" +
           BoolText(separadas));

    UpgradeSteps all;
    all.reserve(steps.size() + 1);
    all.push_back({0, 0, 1, Step0, true});
    all.insert(all.end(), steps.begin(), steps.end());
    RunUpgradeSteps(run, all);

    if (run.version != run.oldVersion) {
        DbgLog("6061: CorrigeBaseEmpr: VersionBDEmp: " + std::to_string(run.oldVersion) + " >> " +
               std::to_string(run.version) + ", Separadas=" + BoolText(separadas));
    }
    WriteLog(EndLine(run.oldVersion, run.version));
    return run.Finished(kLastVerBdEmp);
}

}  // namespace qsr
