// The operations the company-data steps are written in, over one run of the
// ladder: guarded and unguarded columns, quiet table and index changes
// through the schema API, statements, saved queries.  Tables a step creates
// take their columns from the catalogue, so that a file brought up step by
// step ends with the types, sizes and order of a file made new.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "db/SchemaDefs.h"
#include "db/schema/Upgrade.h"

namespace qsr::emprsteps {

FieldDef F(const char* name, JetType type, int32_t size = 0, const char* defaultValue = "");

// A column whose failure (other than "exists") stops the ladder, labelled
// table.column.
void Add(UpgradeRun& r, const char* table, const FieldDef& f, int position = -1);
// A column whose failure is passed over.
void AddU(UpgradeRun& r, const char* table, const FieldDef& f, int position = -1);
// A type or size change that keeps the data (nothing when already so).
void Alter(UpgradeRun& r, const char* table, const char* column, JetType type, int32_t size = 0);
// Several of one table, in one rebuild.
void Alter(UpgradeRun& r, const char* table, const std::vector<UpgradeRun::ColumnType>& changes);

// The table as the catalogue holds it, with only the named columns (in the
// catalogue's order) and no index.
TableDef Initial(const char* table, std::initializer_list<const char*> columns);
// The catalogue's table with all its columns and no index.
TableDef AllColumns(const char* table);
// Creates the table; one that exists (or cannot be made) is passed over and
// logged.  True when made in this call.
bool NewTable(UpgradeRun& r, const TableDef& def);
// Index changes, quiet: a failure is logged and passed over.
bool Index(UpgradeRun& r, const char* table, const IndexDef& index);
void DropIdx(UpgradeRun& r, const char* table, const char* index);
// A new primary index in place of the old one: made first, and when the
// table still holds another primary index, made again once the old one is
// gone, so that the table never ends without its key.
void ReplacePrimary(UpgradeRun& r, const char* table, const IndexDef& index, const char* old);

// A statement through ExecSql (bMsg: its failure shown).
int32_t Sql(UpgradeRun& r, const std::string& sql, bool bMsg);
// An UPDATE over a join, in the engine's own form.
int32_t UpdJoin(UpgradeRun& r, const std::string& target, const std::string& set, const std::string& join,
                const std::string& where, bool bMsg);
// Replaces a saved query (failures passed over).
void Query(UpgradeRun& r, const char* name, const std::string& sql);
// The catalogue's text of a saved query.
std::string FinalQuery(const char* name);

// The filter of a company's own file: " <word> <column>=<id>" when the run is
// for one company of the separate layout, else "".
std::string CompanyFilter(const UpgradeRun& r, const char* word, const char* column);

// The parts of the ladder, in order.
void StepsTo31(UpgradeSteps& s);
void StepsTo73(UpgradeSteps& s);
void StepsTo120(UpgradeSteps& s);

}  // namespace qsr::emprsteps
