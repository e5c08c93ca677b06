// The start-up upgrade of a combined file (see UpgradeBase.h).
#include "db/schema/UpgradeBase.h"

#include <string>

#include "db/DbSession.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeGen.h"
#include "db/schema/UpgradeLegacy.h"

namespace qsr {

namespace {

LegacyLadder& Ladder() {
    static LegacyLadder ladder = CorrigeBaseLegacy;
    return ladder;
}

}  // namespace

void SetLegacyLadder(LegacyLadder ladder) { Ladder() = ladder ? std::move(ladder) : LegacyLadder(CorrigeBaseLegacy); }

UpgradeResult CorrigeBase(const DbRef& db) {
    UpgradeResult result;
    RecordsetPtr rs = OpenRs(db, "SELECT Codigo FROM Param WHERE Tipo='FROMSQL'", true);
    if (!rs) {
        result.status = UpgradeStatus::Error;
        return result;
    }
    const bool fromSql = !rs->Eof();
    CloseRs(rs);
    if (fromSql) return result;

    const int16_t stored = ReadStructureVersion(db, "Param", "VERSIONBD");
    if (stored == -2) {
        result.status = UpgradeStatus::Error;
        return result;
    }
    const int16_t version = stored < 0 ? 0 : stored;
    // The company data of a newer program refuse the whole file before the
    // common ladder could change anything in it.
    if (ReadStructureVersion(db, "Param", "VERBDEMP") > kLastVerBdEmp) return CorrigeBaseEmpr(db, 0, false);
    if (version < kFirstCommonStep) {
        result = Ladder()(db);
        if (!result.Ok()) return result;
    }

    result = CorrigeBaseGen(db);
    // A failed step leaves the common structure usable and is retried at the
    // next start; a refused file goes no further.
    if (!result.Ok() && result.status != UpgradeStatus::StepFailed) return result;
    const UpgradeResult company = CorrigeBaseEmpr(db, 0, false);
    return result.Ok() ? company : result;
}

}  // namespace qsr
