// The embedded engine: database files opened with SQLite.  Only the engine
// layer includes this header; everything else sees the Database class.
#pragma once

#include <string>

#include "db/DbEngine.h"

struct sqlite3;

namespace qsr {

DbRef OpenSqliteDatabase(const std::string& path, const DbOpenOptions& options);
void CompactSqliteDatabase(const std::string& source, const std::string& destination);

// The file name as an SQLite URI opened in mode ("ro", "rw"), so that
// opening or attaching a missing file fails instead of creating it.
std::string FileUri(const std::string& path, const char* mode);

// Registers the Spanish collation "ES", the folding LIKE and the scalar
// functions that the program's SQL texts use (Left, Right, Mid, InStr, Int,
// Len, Val, Nz, LCase, UCase, Year, Month, Day, Now, Concat) on a connection.
void RegisterSqliteFunctions(sqlite3* db);

// The DAO error number and description of an SQLite result code and message.
// A fault of the data file (damaged, locked, unreadable, full) is described
// in the program's words alone, and the engine's message goes to the log.
DbError SqliteError(int extendedCode, const std::string& message);

}  // namespace qsr
