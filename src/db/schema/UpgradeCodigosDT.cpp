// The labour-directorate code refresh (see UpgradeCodigosDT.h).
#include "db/schema/UpgradeCodigosDT.h"

#include <span>
#include <vector>

#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Numbers.h"
#include "db/DbSession.h"
#include "db/schema/SeedData.h"

namespace qsr {

namespace {

// The reference rows of one institution table: Previred code and
// directorate code.  Former pension schemes have no reference rows.
std::vector<InstitutionSeed> ReferenceRows(const std::string& table) {
    std::vector<InstitutionSeed> rows;
    if (table == "AFP") {
        for (const AfpSeed& a : SeedAfp()) rows.push_back(a.inst);
    } else if (table == "Cajas") {
        rows.assign(SeedCajas().begin(), SeedCajas().end());
    } else if (table == "Isapres") {
        rows.assign(SeedIsapres().begin(), SeedIsapres().end());
    } else if (table == "Mutual") {
        rows.assign(SeedMutuales().begin(), SeedMutuales().end());
    }
    return rows;
}

}  // namespace

void UpdCodDTTabla(const DbRef& db, const std::string& table) {
    for (const InstitutionSeed& row : ReferenceRows(table)) {
        if (row.codDT <= 0 || !row.codPrevired || !*row.codPrevired) continue;
        ExecSql(db,
                "UPDATE " + table + " SET CodDT=? WHERE CodPrevired=? AND (CodDT IS NULL OR CodDT=0)",
                DbParams{DbValue(row.codDT), DbValue(row.codPrevired)}, false);
    }
}

void UpdCodigosDT(const DbRef& db) {
    const double stored = Val(ReadIni(CfgFile, "Config", "UpdDT", ""));
    const double current = QelEnv.AppExeDate;
    if (!(Redondea(current, 6) > Redondea(stored, 6) && current > 1000)) return;
    for (const char* table : {"AFP", "Cajas", "ExCajasReg", "Isapres", "Mutual"}) UpdCodDTTabla(db, table);
    WriteIni(CfgFile, "Config", "UpdDT", StrDbl(current));
    WriteLog("UpdCodigosDT: se actualizan código de la DT.");
}

}  // namespace qsr
