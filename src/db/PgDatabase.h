// The server engine: a PostgreSQL database reached through libpq.  Only the
// engine layer includes this header; everything else sees the Database class.
#pragma once

#include <string>

#include "db/DbEngine.h"
#include "db/SqlRewrite.h"  // PgStatementText, the server text of a statement

namespace qsr {

// Opens a connection with the libpq keywords of options.connect
// ("host=... port=... dbname=... user=... password=..."); on the first
// connection to a database the server objects the program's SQL needs
// (collations, functions, type names) are made there.  Throws DbException.
DbRef OpenPgDatabase(const DbOpenOptions& options);

// The DAO error of a server error (its SQLSTATE and message): its number,
// and the program's words alone for the clerk; the server's message (in
// its own language, with the statement's context) is not in it, and goes
// to the log (the engine writes it there as it tells the error).
DbError PgError(const std::string& sqlState, const std::string& message);

// The connect text, in either of libpq's forms, as keyword=value pairs with
// any password taken out, fit for a log line or a message; a text libpq
// cannot read is not shown at all.
std::string PgConnectForLog(const std::string& connect);

}  // namespace qsr
