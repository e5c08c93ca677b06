// The schema API: tables, fields and indexes made from the definitions of
// db/SchemaDefs.h, in the engine's own terms, with what the engine cannot
// hold (DAO type, declared size, primary flag, index names that are unique
// per table only) kept in a catalogue in the file.  New files, the upgrade
// ladders and structure checks change the structure only through here.
//
// Texts are declared with the Spanish collation ES, so "=" and ORDER BY on
// them ignore case and accents.  Auto-increment keys are
// INTEGER PRIMARY KEY AUTOINCREMENT: numbers are never reused.
//
// Failures throw DbException with the DAO numbers the ladders test: 3010
// table exists, 3191 field exists, 3284 index exists, 3283 primary index
// exists, 3265 no such table, field or index.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/SchemaDefs.h"

namespace qsr {

enum : int32_t {
    kDaoPrimaryExists = 3283,
};

// Names of the catalogue tables.
inline constexpr const char* kCatalogFields = "QsrCatCampos";
inline constexpr const char* kCatalogIndexes = "QsrCatIndices";

// Whether a table or view of that name is reachable (any attached file).
bool TableExists(const DbRef& db, const std::string& table);
bool FieldExists(const DbRef& db, const std::string& table, const std::string& field);
bool IndexExists(const DbRef& db, const std::string& table, const std::string& index);

// Creates the table with its fields and indexes (3010 when it exists).
void CreateTable(const DbRef& db, const TableDef& def);
// Creates the tables of a file being made, as CreateTable does one after
// another (3010, and none made, when one of them exists), in one
// transaction: every table and index first, their catalogue rows after.
void CreateTables(const DbRef& db, const std::vector<const TableDef*>& defs);
// Adds a field at the end, or at position (0-based) when given; an
// auto-increment field or a position rebuilds the table.  Rows already
// there hold NULL, also when the field has a default (which only rows
// written later get); the auto-increment field numbers them, and a required
// field with a default gives them that default.
void AddField(const DbRef& db, const std::string& table, const FieldDef& field, int position = -1);
// Removes a field (the table is rebuilt; indexes on it go with it).
void DropField(const DbRef& db, const std::string& table, const std::string& field);
void CreateIndex(const DbRef& db, const std::string& table, const IndexDef& index);
void DropIndex(const DbRef& db, const std::string& table, const std::string& index);
void DropTable(const DbRef& db, const std::string& table);
// Renames a table (its catalogue rows follow it).
void RenameTable(const DbRef& db, const std::string& table, const std::string& newName);
// Reads a table back as a definition (catalogue first, the engine's own
// description for anything it lacks).  False when there is no such table.
bool ReadTableDef(const DbRef& db, const std::string& table, TableDef& def);

// The engine's SQL name of a table's index (index names are per table in
// the definitions, per file in the engine).
std::string EngineIndexName(const std::string& table, const std::string& index);
// The column declaration the schema API writes for a field (embedded engine).
std::string ColumnDeclaration(const FieldDef& field);

// A watcher told before AddField, DropField, RebuildTable, DropTable,
// RenameTable or AlterField change a table's columns, and by code that
// changes them by a statement of its own: the upgrade ladder puts in place
// first the columns it keeps pending for that table.  One at a time;
// installing one returns the one before (empty: none).
using ColumnsWatcher = std::function<void(const DbRef& db, const std::string& table)>;
ColumnsWatcher WatchColumnChanges(ColumnsWatcher watcher);
void ColumnsChanging(const DbRef& db, const std::string& table);

// Rebuilds a table with a changed column list, keeping its rows, column
// order, indexes and auto-increment counter.  Each entry names the column's
// new declaration and the expression over the old table that fills it
// (empty: NULL).  Used for the changes the engine cannot make in place.
struct RebuildColumn {
    FieldDef field;
    std::string declaration;  // full column declaration; empty: ColumnDeclaration(field)
    std::string source;       // expression over the old row; empty: NULL
};
// The table's columns as they are (declaration as the engine holds it,
// source = the column itself), to be edited and passed to RebuildTable.
// False when there is no such table.
bool CurrentColumns(const DbRef& db, const std::string& table, std::vector<RebuildColumn>& columns);
// failedAt receives the stage that failed when it throws; with copyMsg the
// copy of the rows runs through ExecSql (log line and message on failure).
enum class RebuildStage : int8_t { None, Prepare, Copy, Swap, Finish };
void RebuildTable(const DbRef& db, const std::string& table, const std::vector<RebuildColumn>& columns,
                  RebuildStage* failedAt = nullptr, bool copyMsg = false);

}  // namespace qsr
