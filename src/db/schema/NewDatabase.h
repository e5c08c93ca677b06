// New database files at the current structure, made from the schema
// catalogue in place of the empty template files: the common database (in
// either layout) and the file of one company of the separate layout, each
// with its version rows so that no upgrade step runs on it.
#pragma once

#include <functional>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

enum class DbLayout : int8_t {
    Combined = 0,  // the common file holds the company data as well
    Separate = 1,  // one file per company
};

// Creates the common database file: the common tables (and, combined, every
// company table), the saved queries that belong in it, the reference rows,
// the built-in superuser with the stored form of his initial password
// (superUserClave, as the login keeps passwords), and the rows VERSIONBD,
// VERSION, EMPSEP (1 for the separate layout) and, combined, VERBDEMP.
// Everything is written in one transaction.  Never writes over an existing
// file; throws QsrError (58 when the file exists, a DbException otherwise)
// and leaves no file behind when the creation fails.
void NewCommonDatabase(const std::string& path, DbLayout layout, const std::string& superUserClave);

// Makes the same structure, combined layout, in the empty database of a
// server that db is connected to (one transaction).  Throws as above.
void NewServerDatabase(const DbRef& db, const std::string& superUserClave);

// Creates the file of one company of the separate layout: the company
// tables, ParamEmp with the rows VERBDEMP and VERSION, an empty local
// AnoMesEmpr and the company's saved queries.  The common tables are reached
// through the attached common file; the saved queries over them are made at
// each opening by CreateAttachedQueries.  Same failure rules as above.
void NewCompanyDatabase(const std::string& path);
// The same with the company's own first rows, written by llena in the same
// transaction.  temporal: the file has a temporary name and its maker syncs
// it to disk before putting it in place, so its creation does not wait for
// the disk (a crash leaves only the temporary file, never a part of one in
// place).  Such a file starts as a copy of the empty company file the
// program made the first time (kept in memory while it runs), and the
// company's rows are written into it in one transaction.
void NewCompanyDatabase(const std::string& path, const std::function<void(const DbRef&)>& llena, bool temporal);

// Makes the saved queries of a company file that read the attached common
// file (temporary views, gone when the connection closes).  The company
// opening calls it once the common file is attached.  False when one of them
// could not be made (the database layer has logged why).
bool CreateAttachedQueries(const DbRef& db);

}  // namespace qsr
