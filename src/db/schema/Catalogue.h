// The structure of both databases at the current version: every table with
// its fields and indexes, every saved query, and the reference rows a new
// common database holds.  New files are created from it and the upgrade
// ladders and structure checks read it.
#pragma once

#include <string>
#include <vector>

#include "db/SchemaDefs.h"

namespace qsr {

// Current structure versions: the next ladder step each file would run.
inline constexpr int kVersionBdCommon = 146;   // Param 'VERSIONBD'
inline constexpr int kVersionBdCompany = 120;  // ParamEmp/Param 'VERBDEMP'

// Company tables (employees, monthly data, results, HR, cost centres, ...).
const std::vector<TableDef>& CompanyTables();
// Common tables (settings, companies, users, institutions, reference tables).
const std::vector<TableDef>& CommonTables();
// Saved queries of both files.
const std::vector<ViewDef>& SavedQueries();
// The table of the catalogue with this name (case-insensitive), or nullptr.
const TableDef* FindTableDef(const std::string& name);

}  // namespace qsr
