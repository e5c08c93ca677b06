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

bool UpdCodDTTabla(const DbRef& db, const std::string& table) {
    bool ok = true;
    for (const InstitutionSeed& row : ReferenceRows(table)) {
        if (row.codDT <= 0 || !row.codPrevired || !*row.codPrevired) continue;
        if (ExecSql(db, "UPDATE " + table + " SET CodDT=? WHERE CodPrevired=? AND (CodDT IS NULL OR CodDT=0)",
                    DbParams{DbValue(row.codDT), DbValue(row.codPrevired)}, false) < 0)
            ok = false;
    }
    return ok;
}

bool UpdCodigosDT(const DbRef& db) {
    const double stored = Val(ReadIni(CfgFile, "Config", "UpdDT", ""));
    const double current = QelEnv.AppExeDate;
    if (!(Redondea(current, 6) > Redondea(stored, 6) && current > 1000)) return true;
    bool ok = true;
    for (const char* table : {"AFP", "Cajas", "ExCajasReg", "Isapres", "Mutual"}) ok = UpdCodDTTabla(db, table) && ok;
    // A code left out (its write failed) is written at the next opening:
    // the refresh counts as done only once every code went in.
    if (!ok) {
        WriteLog("UpdCodigosDT: no se pudieron actualizar todos los códigos de la DT; se intentará de nuevo la "
                 "próxima vez.");
        return false;
    }
    WriteIni(CfgFile, "Config", "UpdDT", StrDbl(current));
    WriteLog("UpdCodigosDT: se actualizan código de la DT.");
    return true;
}

}  // namespace qsr
