/*
 * Builds the advanced cost-centre tables and the two Empresas columns from their catalogue
 * definitions, in a way that can be run again. MakeTable creates a missing table whole; on a table
 * already there it adds only the fields and indexes not yet present. Every change goes through
 * Attempt, which counts the engine's "already exists" errors as success and shows any other
 * failure as a warning. Results are combined with AND, so one failure never stops the remaining
 * changes.
 */
#include "db/schema/TablasCCostosAdv.h"

#include <exception>
#include <string>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"

namespace qsr {
namespace {

// The engine's error number for an index that already exists.
enum : int32_t { kDaoIndexExists = 3284 };

void Warn(int32_t number, const std::string& text, const std::string& label) {
    MsgLog("Error " + std::to_string(number) + ", " + text + "\n" + label, vbExclamation);
}

// Runs one schema change; "already there" is success, anything else a warning.
template <class F>
bool Attempt(const std::string& label, F&& change) {
    try {
        change();
        return true;
    } catch (const QsrError& e) {
        const int32_t n = e.Number();
        if (n == kDaoTableExists || n == kDaoFieldExists || n == kDaoIndexExists || n == kDaoPrimaryExists) {
            return true;
        }
        Warn(n, e.what(), label);
    } catch (const std::exception& e) {
        Warn(kErrInternal, e.what(), label);
    }
    return false;
}

bool MakeTable(const DbRef& db, const char* name) {
    const TableDef* def = FindTableDef(name);
    if (!def) {
        Warn(kErrInternal, "no definition", name);
        return false;
    }
    if (!TableExists(db, def->name)) {
        return Attempt(def->name, [&] { CreateTable(db, *def); });
    }
    bool ok = true;
    for (const FieldDef& f : def->fields) {
        if (FieldExists(db, def->name, f.name)) continue;
        // Attempt is evaluated before "&& ok", so every missing field is still tried after a
        // failure; reversing the operands would short-circuit and skip the rest.
        ok = Attempt(def->name + "." + f.name, [&] { AddField(db, def->name, f); }) && ok;
    }
    for (const IndexDef& ix : def->indexes) {
        if (IndexExists(db, def->name, ix.name)) continue;
        ok = Attempt(def->name + "." + ix.name, [&] { CreateIndex(db, def->name, ix); }) && ok;
    }
    return ok;
}

}  // namespace

bool CreaTablasCCostosAdv(const DbRef& db) {
    // Both tables are made before the results are combined, so EmplCCostosAdv is still attempted
    // when CCostosAdv fails.
    const bool tree = MakeTable(db, "CCostosAdv");
    const bool shares = MakeTable(db, "EmplCCostosAdv");
    return tree && shares;
}

bool CreaColsCCostosAdv(const DbRef& db) {
    const TableDef* def = FindTableDef("Empresas");
    bool ok = true;
    // Each column's definition is looked up by exact name in the Empresas catalogue entry; a
    // missing definition, or no Empresas entry at all, is warned and counted as failure, and the
    // other column still goes on.
    for (const char* name : {"NivMaxCCostosAdv", "VerNCCostosPorEmpl"}) {
        const std::string label = std::string("Empresas.") + name;
        const FieldDef* field = nullptr;
        if (def) {
            for (const FieldDef& f : def->fields) {
                if (f.name == name) field = &f;
            }
        }
        if (!field) {
            Warn(kErrInternal, "no definition", label);
            ok = false;
            continue;
        }
        if (FieldExists(db, "Empresas", name)) continue;
        ok = Attempt(label, [&] { AddField(db, "Empresas", *field); }) && ok;
    }
    return ok;
}

}  // namespace qsr
