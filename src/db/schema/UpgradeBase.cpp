// The start-up upgrade of a combined file (see UpgradeBase.h).
#include "db/schema/UpgradeBase.h"

#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "db/schema/UpgradeEmpr.h"
#include "db/schema/UpgradeGen.h"

namespace qsr {

namespace {

LegacyLadder& Ladder() {
    static LegacyLadder ladder;
    return ladder;
}

UpgradeResult NoLegacyLadder(const DbRef& db, int16_t version) {
    WriteLog("CorrigeBase: VersionBD=" + std::to_string(version) + ", sin actualización para bases combinadas antiguas");
    MsgLog("Esta base de datos es de una versión antigua del programa (estructura " + std::to_string(version) +
               ") que esta versión aún no puede actualizar:\r\n" + db->Name() +
               "\r\n\r\nLa base de datos no se utilizará para no dañar la información.",
           vbExclamation);
    UpgradeResult r;
    r.status = UpgradeStatus::NotSupported;
    r.oldVersion = r.version = version;
    return r;
}

}  // namespace

void SetLegacyLadder(LegacyLadder ladder) { Ladder() = std::move(ladder); }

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
        if (!Ladder()) return NoLegacyLadder(db, version);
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
