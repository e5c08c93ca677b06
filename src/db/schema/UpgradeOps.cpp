// The operations of the ladder steps (see UpgradeOps.h).
#include "db/schema/UpgradeOps.h"

#include <exception>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "db/SchemaApi.h"
#include "db/SchemaChanges.h"
#include "db/schema/Catalogue.h"

namespace qsr::upgrade {

namespace {

// Every failure is logged first. Silent stops there. Count returns without a warning when the step
// is not counting; when it is counting, it marks the run failed and then warns. Report warns
// without touching run.ok.
void Fail(UpgradeRun& run, OnFail onFail, int32_t number, const std::string& text, const std::string& label) {
    WriteLog("Actualización: error " + std::to_string(number) + ", " + text + " (" + label + ")");
    if (onFail == OnFail::Silent) return;
    if (onFail == OnFail::Count) {
        // An operation that does not count in this step only logs.
        if (!run.counting) return;
        run.ok = false;
    }
    MsgLog("Error " + std::to_string(number) + ", " + text + "\n" + label, vbExclamation);
}

// A QsrError gives its own number, and any other exception maps to kErrInternal, so every failure
// has a number that callers can compare with the known codes.
int32_t ErrorOf(const std::exception& e) {
    if (const auto* q = dynamic_cast<const QsrError*>(&e)) return q->Number();
    return kErrInternal;
}

}  // namespace

FieldDef Fld(const char* name, JetType type, int32_t size, const char* defaultValue) {
    return FieldDef{name, type, size, false, false, defaultValue};
}

FieldDef AutoFld(const char* name) { return FieldDef{name, JetType::Long, 0, true, false, ""}; }

IndexDef Idx(const char* name, std::vector<std::string> fields, bool unique, bool primary) {
    // A primary index is always stored as unique, whatever the unique argument says.
    return IndexDef{name, std::move(fields), primary, unique || primary};
}

int32_t AddCol(UpgradeRun& run, const std::string& table, const FieldDef& field, OnFail onFail, int position,
               const std::string& label) {
    try {
        run.AddFieldPlaced(table, field, position);
        return 0;
    } catch (const std::exception& e) {
        const int32_t n = ErrorOf(e);
        // An existing column returns kDaoFieldExists with no log and no warning, so callers must
        // treat that one nonzero result as success.
        if (n == kDaoFieldExists) return n;
        Fail(run, onFail, n, e.what(), label.empty() ? table + "." + field.name : label);
        return n;
    }
}

bool NewTable(UpgradeRun& run, const TableDef& def, OnFail onFail) {
    // An existing table returns false before any creation is tried. A "table exists" error raised
    // by the creation itself is passed over in the same way.
    if (TableExists(run.db, def.name)) return false;
    try {
        CreateTable(run.db, def);
        return true;
    } catch (const std::exception& e) {
        const int32_t n = ErrorOf(e);
        if (n != kDaoTableExists) Fail(run, onFail, n, e.what(), " Tabla " + def.name);
        return false;
    }
}

int32_t NewIndex(UpgradeRun& run, const std::string& table, const IndexDef& index, OnFail onFail) {
    try {
        if (IndexExists(run.db, table, index.name)) return 0;
        CreateIndex(run.db, table, index);
        return 0;
    } catch (const std::exception& e) {
        const int32_t n = ErrorOf(e);
        if (n == kDaoIndexExists) return 0;
        // An index failure never fails the step: Count is lowered to Report, so the warning still
        // shows but run.ok stays as it was.
        Fail(run, onFail == OnFail::Count ? OnFail::Report : onFail, n, e.what(), table + "." + index.name);
        return n;
    }
}

void DropIdx(UpgradeRun& run, const std::string& table, const std::string& index) {
    try {
        // An error from either the check or the drop is only logged. It shows no warning and
        // leaves run.ok alone.
        if (IndexExists(run.db, table, index)) DropIndex(run.db, table, index);
    } catch (const std::exception& e) {
        WriteLog("Actualización: " + std::string(e.what()) + " (" + table + "." + index + ")");
    }
}

void CatalogueQuery(UpgradeRun& run, const std::string& name, bool replace) {
    // Linear search of the catalogue by name; a name that is not there does nothing.
    for (const ViewDef& v : SavedQueries()) {
        if (v.name != name) continue;
        // With replace false, an object of that name that already exists is left as it is.
        if (!replace && TableExists(run.db, name)) return;
        run.DefineQuery(v.name, v.sql);
        return;
    }
}

std::vector<int32_t> CompanyKeys(UpgradeRun& run) {
    std::vector<int32_t> keys;
    // A recordset that fails to open gives an empty list, so ForEachCompany then calls fn for no
    // company.
    RecordsetPtr rs = OpenRs(run.db, "SELECT idEmpresa FROM Empresas ORDER BY idEmpresa", true);
    if (!rs) return keys;
    while (!rs->Eof()) {
        keys.push_back(GetField(rs->Fields("idEmpresa")).Lng());
        rs->MoveNext();
    }
    CloseRs(rs);
    return keys;
}

}  // namespace qsr::upgrade
