// The company-data ladder engine: version rows, step 0, the run of the steps
// and the end of the run with its newer-version guard (see UpgradeEmpr.h).
#include "db/schema/UpgradeEmpr.h"

#include <exception>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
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

// The step with its operations and its version row in one transaction: a
// counted failure (or one the step did not expect) rolls it all back, so the
// file stays whole at the step's own version and the next run retries it.
UpgradeStep InTransaction(const UpgradeStep& step) {
    UpgradeStep wrapped = step;
    wrapped.next = 0;
    wrapped.run = [inner = step.run, next = step.next, first = step.first](UpgradeRun& run) {
        const int16_t at = run.version;
        std::string why;
        try {
            DbTransaction tx(run.db);
            if (inner) inner(run);
            if (run.ok && next > 0) run.SetVersion(next);
            if (run.ok) {
                tx.Commit();
                return;
            }
        } catch (const std::exception& e) {
            why = e.what();
        }
        run.ok = false;
        run.version = at;
        WriteLog("CorrigeBaseEmpr: paso " + std::to_string(first) + " no completado, la base de datos sigue en la versión " +
                 std::to_string(at) + (why.empty() ? "" : ": " + why));
        // A counted failure has shown its own message (the column it could
        // not add); one the step did not expect is shown here.
        if (!why.empty())
            MsgLog("La actualización de la base de datos de la empresa se detuvo en el paso " + std::to_string(first) +
                       ":\r\n" + why +
                       "\r\n\r\nLa base de datos quedó como estaba antes de ese paso; se intentará de nuevo la "
                       "próxima vez.",
                   vbExclamation);
    };
    return wrapped;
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
    for (UpgradeStep& step : all) step = InTransaction(step);
    {
        // A step that rewrites a large table inside its transaction keeps
        // the pages it changes for its inner savepoints; kept in memory they
        // never go through the engine's spill to a temporary file, which
        // fails with "disk full" at that size.
        const DbResult store = db->Query("PRAGMA temp_store", {});
        const std::string before = store.rows ? store.values.at(0).Str() : std::string("0");
        const bool upgrading = run.version < kLastVerBdEmp;
        if (upgrading) db->Execute("PRAGMA temp_store = MEMORY", {});
        RunUpgradeSteps(run, all);
        if (upgrading) db->Execute("PRAGMA temp_store = " + std::to_string(std::stoi(before)), {});
    }

    if (run.ok && run.version == kLastVerBdEmp) {
        try {
            if (EnsureCompanyIndexes(db)) WriteLog("CorrigeBaseEmpr: índices de meses por empleado creados");
        } catch (const std::exception& e) {
            // Only reading is slower without them: the file stays usable.
            WriteLog(std::string("CorrigeBaseEmpr: índices de meses por empleado: ") + e.what());
        }
    }

    if (run.version != run.oldVersion) {
        DbgLog("6061: CorrigeBaseEmpr: VersionBDEmp: " + std::to_string(run.oldVersion) + " >> " +
               std::to_string(run.version) + ", Separadas=" + BoolText(separadas));
    }
    WriteLog(EndLine(run.oldVersion, run.version));
    return run.Finished(kLastVerBdEmp);
}

}  // namespace qsr
