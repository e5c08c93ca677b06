// The driver of the old combined-file ladder (see UpgradeLegacy.h).
#include "db/schema/UpgradeLegacy.h"

#include <limits>
#include <string>

#include "common/Log.h"
#include "db/schema/UpgradeBase.h"

namespace qsr {

namespace {

// The legacy steps write the version number only; the row keeps its Valor.
constexpr int16_t kNeverUpd = std::numeric_limits<int16_t>::max();

}  // namespace

UpgradeResult CorrigeBaseLegacy(const DbRef& db) {
    UpgradeRun run(db, "Param", "VERSIONBD", 0, kNeverUpd);
    if (!run.ReadVersion("Versión B.D.")) return run.Result(UpgradeStatus::Error);
    DbgLog("42: CorrigeBase: VersionBD=" + std::to_string(run.version));
    RunUpgradeSteps(run, LegacyUpgradeSteps());
    const int16_t own = run.version;

    UpgradeRun run2(db, "Param", "VERSIONBD", 0, kNeverUpd);
    if (!run2.ReadVersion("Versión B.D.")) return run2.Result(UpgradeStatus::Error);
    if (run.ok) RunUpgradeSteps(run2, LegacyUpgradeSteps2());
    DbgLog("1847: CorrigeBase: VersionBD=" + std::to_string(own));

    UpgradeResult r = run2.Result();
    r.oldVersion = run.oldVersion;
    if (!run.ok || !run2.ok) {
        r.status = UpgradeStatus::StepFailed;
        return r;
    }
    if (run2.version >= kFirstCommonStep) return r;
    // A version between the two parts (40 to 99) is one no step knows.
    r = run2.Finished(kFirstCommonStep);
    r.oldVersion = run.oldVersion;
    return r;
}

}  // namespace qsr
