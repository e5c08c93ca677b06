// The shorthand both halves of the catalogue write their tables in: Jet
// column types, column and index builders.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/SchemaDefs.h"

namespace qsr::catalogue {

// The file the company tables live in.
inline constexpr DbFileKind kCompany = DbFileKind::Company;

inline constexpr JetType kBool = JetType::Boolean;
inline constexpr JetType kByte = JetType::Byte;
inline constexpr JetType kInt = JetType::Integer;
inline constexpr JetType kLong = JetType::Long;
inline constexpr JetType kSingle = JetType::Single;
inline constexpr JetType kDouble = JetType::Double;
inline constexpr JetType kMemo = JetType::Memo;

// An auto-increment Long row id.
inline FieldDef Auto(const char* name) { return FieldDef{name, kLong, 0, true, false, ""}; }
// A column of a non-text type, with the default the step set (if any).
inline FieldDef Col(const char* name, JetType type, const char* defaultValue = "") {
    return FieldDef{name, type, 0, false, false, defaultValue};
}
// A Text(size) column, with the default the step set (if any).
inline FieldDef Txt(const char* name, int32_t size, const char* defaultValue = "") {
    return FieldDef{name, JetType::Text, size, false, false, defaultValue};
}
// The same column, NOT NULL.
inline FieldDef Req(FieldDef field) {
    field.notNull = true;
    return field;
}

// A primary index (Jet makes every primary index unique as well).
inline IndexDef Pk(const char* name, std::vector<std::string> fields) {
    return IndexDef{name, std::move(fields), true, true};
}
inline IndexDef Unique(const char* name, std::vector<std::string> fields) {
    return IndexDef{name, std::move(fields), false, true};
}
inline IndexDef Plain(const char* name, std::vector<std::string> fields) {
    return IndexDef{name, std::move(fields), false, false};
}

// The company tables kept in CatalogueCompanyRegistros.cpp, in the
// catalogue's order after the monthly entry tables.
void AddOrganisationTables(std::vector<TableDef>& t);
void AddHumanResourcesTables(std::vector<TableDef>& t);

}  // namespace qsr::catalogue
