// The company tables of a file (see EmpresaMantTablas.h).
#include "payroll/EmpresaMantTablas.h"

#include <set>

#include "common/TextFold.h"
#include "db/schema/Catalogue.h"

namespace qsr {

bool CompareNoCase(const std::string& a, const std::string& b) { return LCase(a) == LCase(b); }

namespace {

// True when the name matches, regardless of case, the local name of any of the file's links, so a
// table the file only reaches through another file is not taken as its own.
bool EsEnlace(const DbRef& db, const std::string& nombre) {
    for (const DbLink& l : db->Links())
        if (CompareNoCase(l.localName, nombre)) return true;
    return false;
}

}  // namespace

std::vector<TablaEmpresa> TablasEmpresa(const DbRef& db) {
    std::vector<TablaEmpresa> out;
    std::set<std::string> vistas;
    auto revisa = [&](const std::vector<TableDef>& defs) {
        for (const TableDef& def : defs) {
            // The names seen are kept lowercased, so a table listed in both catalogues is reported
            // once, at its first place, among the common tables.
            if (!vistas.insert(LCase(def.name)).second) continue;
            const Database::ObjectInfo info = db->FindObject(def.name);
            // Only real tables of the file's main schema count: views, temporary tables and linked
            // tables are passed over.
            if (info.type != "table" || info.schema == "temp" || EsEnlace(db, def.name)) continue;
            for (const Database::ColumnInfo& c : db->TableColumns(info.name, info.schema)) {
                if (CompareNoCase(c.name, "idEmpresa")) {
                    // The first column named idEmpresa in any case is kept with the table's own
                    // spelling, for the statements that later use it.
                    out.push_back({def.name, c.name});
                    break;
                }
            }
        }
    };
    revisa(CommonTables());
    revisa(CompanyTables());
    return out;
}

}  // namespace qsr
