// Combined files of the oldest structure the upgrade starts from, made for
// tests: the catalogue's tables less every table, column and index the
// ladders add, with the columns the ladders widen or retype back in their
// old form and the indexes the ladders replace in place.
#pragma once

#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/SchemaDefs.h"

namespace qsr::test {

// The tables of such a file.
std::vector<TableDef> OldestTables();

// Creates the file at path with those tables, Param holding VERSIONBD 0
// and, when verBdEmp >= 0, VERBDEMP at that version; returns it open.
DbRef MakeOldestFile(const std::string& path, int verBdEmp);

// One file's structure compared with another's: tables, columns (name, Jet
// type, size, order), indexes (columns, unique, primary) and saved queries.
// Each difference is one line.
std::vector<std::string> CompareStructure(const DbRef& got, const DbRef& want);

}  // namespace qsr::test
