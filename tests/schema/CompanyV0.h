// The company tables as a file at company structure version 0 holds them
// (the structure step 1 of the company ladder expects), worked backwards from
// the catalogue: without the tables, columns and indexes the company steps
// make, with the column types and indexes those steps replace.  Used to
// bring a file up step by step and compare it with one made new.
#pragma once

#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/SchemaDefs.h"

namespace qsr::test {

// The company tables of version 0 (AnoMesEmpr included, as a company file
// of its own holds it).
std::vector<TableDef> CompanyTablesV0();
// Saved queries a version-0 company file already holds.
std::vector<ViewDef> CompanyViewsV0();
// Makes them in db (one transaction).
void CreateCompanyV0(const DbRef& db);
// A company file of the separate layout at version 0: ParamEmp with its
// version row at 0 and the tables above.
void NewCompanyFileV0(const std::string& path);

}  // namespace qsr::test
