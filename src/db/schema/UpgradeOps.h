// The operations the numbered steps of the ladders are written in, on top of
// those of UpgradeRun: columns with a label of their own, tables and indexes
// made through the schema API with the failure rule each step gives them,
// and the saved queries of the catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/SchemaDefs.h"
#include "db/schema/Upgrade.h"

namespace qsr::upgrade {

// Short names of the column types the steps write.
inline constexpr JetType kBool = JetType::Boolean;
inline constexpr JetType kByte = JetType::Byte;
inline constexpr JetType kInt = JetType::Integer;
inline constexpr JetType kLong = JetType::Long;
inline constexpr JetType kSingle = JetType::Single;
inline constexpr JetType kDouble = JetType::Double;
inline constexpr JetType kText = JetType::Text;

// A column as the steps name them (no default, not required).
FieldDef Fld(const char* name, JetType type, int32_t size = 0, const char* defaultValue = "");
// An auto-increment Long.
FieldDef AutoFld(const char* name);

// How a failure of an operation is treated.
enum class OnFail : int8_t {
    Silent,    // only the log
    Report,    // the log and a warning naming the object
    Count,     // the warning, and the step fails when it counts
};

// Adds a column; a column already there counts as added.  The warning reads
// "Error n, text" + LF + label (table.column when label is empty).  Returns
// the error number: 0 when added now, 3191 when it was there.
int32_t AddCol(UpgradeRun& run, const std::string& table, const FieldDef& field, OnFail onFail = OnFail::Count,
               int position = -1, const std::string& label = "");

// Creates the table when there is none of that name; a table that exists is
// left as it is and raises nothing.  A failure of the creation is treated
// as onFail says, labelled " Tabla " + name.  True when made now.
bool NewTable(UpgradeRun& run, const TableDef& def, OnFail onFail = OnFail::Silent);

// Makes an index.  One of that name already in place counts as made and
// raises nothing; other failures (a second primary key, duplicate values
// under a unique index, a missing table) follow onFail.  Returns 0 when
// made or already there, else the error number.
int32_t NewIndex(UpgradeRun& run, const std::string& table, const IndexDef& index, OnFail onFail = OnFail::Silent);
IndexDef Idx(const char* name, std::vector<std::string> fields, bool unique = false, bool primary = false);

// Drops an index; a missing one is passed over.
void DropIdx(UpgradeRun& run, const std::string& table, const std::string& index);

// The catalogue's saved query of that name, made again.
void CatalogueQuery(UpgradeRun& run, const std::string& name, bool replace = true);

// Runs fn for every company of Empresas, in key order.
template <typename Fn>
void ForEachCompany(UpgradeRun& run, Fn fn);
std::vector<int32_t> CompanyKeys(UpgradeRun& run);

}  // namespace qsr::upgrade

template <typename Fn>
void qsr::upgrade::ForEachCompany(UpgradeRun& run, Fn fn) {
    for (int32_t id : CompanyKeys(run)) fn(id);
}
