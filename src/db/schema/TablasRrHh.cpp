// The human-resources tables of a company file (see TablasRrHh.h).
#include "db/schema/TablasRrHh.h"

#include <exception>
#include <string>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"
#include "db/schema/Catalogue.h"

namespace qsr {

namespace {

// The eight register tables, shared by both routines so that the tables and their indexes cover
// the same list.
const char* const kTablas[] = {"RH_AdicEmpl",       "RH_AntecedConducir",  "RH_AccidenteTrabajo",
                               "RH_ExamenMutual",   "RH_NivelEstudios",    "RH_HistorialEmpresa",
                               "RH_Capacitacion",   "RH_GrupoFamiliar"};

// A "field exists" error is always silent, so a rerun shows nothing; when shown is false every
// failure is silent.
void AddChecked(const DbRef& db, const std::string& table, const FieldDef& f, bool shown) {
    try {
        AddField(db, table, f);
    } catch (const QsrError& e) {
        if (e.Number() != kDaoFieldExists && shown)
            MsgLog("Error " + std::to_string(e.Number()) + ", " + e.what() + "\n" + table + "." + f.name,
                   vbExclamation);
    } catch (const std::exception& e) {
        if (shown) MsgLog(std::string("Error, ") + e.what() + "\n" + table + "." + f.name, vbExclamation);
    }
}

}  // namespace

void CreaTablasRrHh(const DbRef& db) {
    for (const char* name : kTablas) {
        const TableDef* full = FindTableDef(name);
        // A table without a catalogue entry, or already present, is skipped whole: no missing
        // columns are added to an existing one.
        if (!full || TableExists(db, name)) continue;
        // The indexes are cleared on a copy, leaving the catalogue entry intact for
        // CreaIndicesRrHh to make them later.
        TableDef def = *full;
        def.indexes.clear();
        try {
            CreateTable(db, def);
        } catch (const std::exception& e) {
            WriteLog(std::string("CreaTablasRrHh: ") + name + ": " + e.what());
        }
    }
    AddChecked(db, "Bonos", FieldDef{"bInverso", JetType::Boolean}, true);
    AddChecked(db, "Sueldos", FieldDef{"LiquidoEsp", JetType::Long}, false);
    AddChecked(db, "Sueldos", FieldDef{"LiquidoObt", JetType::Long}, true);
}

void CreaIndicesRrHh(const DbRef& db) {
    for (const char* name : kTablas) {
        const TableDef* full = FindTableDef(name);
        if (!full) continue;
        for (const IndexDef& idx : full->indexes) {
            // Every index is attempted whether or not it exists; any error, including one for an
            // index already there, is only logged and the loop goes on.
            try {
                CreateIndex(db, name, idx);
            } catch (const std::exception& e) {
                WriteLog(std::string("CreaIndicesRrHh: ") + name + "." + idx.name + ": " + e.what());
            }
        }
    }
}

}  // namespace qsr
