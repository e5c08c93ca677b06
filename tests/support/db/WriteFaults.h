// Faults and watches a test puts on the database behind the program, the
// same on either engine: a table that refuses a kind of write (a trigger
// that raises, as a full table or a broken disk would refuse it half-way
// through a save), and a count of the rows written (to see that a reader
// writes nothing).  On the server they are made from a connection of their
// own, in the server's own language, and are visible to the session's
// connection at once.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr::test {

// The table refuses every row of the kind of write ("INSERT", "UPDATE" or
// "DELETE") with an error whose text is message, until DropRefusal with the
// same name.  With a condition, only the rows it holds for: an expression
// over the row's NEW or OLD values that both engines read alike
// ("NEW.idEmpl=3"), so one row of a save can fail after others went in.
void RefuseWrites(const DbRef& db, const std::string& name, const std::string& table, const std::string& op,
                  const std::string& when = "", const std::string& message = "bloqueado");
void DropRefusal(const DbRef& db, const std::string& name, const std::string& table);

// A check the database makes only at the commit: every statement of a
// transaction that writes a row of that kind into the table (with a
// condition, as above, one it holds for) goes through, and its COMMIT is
// refused; nothing of the transaction stays.  The embedded engine refuses
// it as a broken deferred reference (foreign keys are enforced until
// DropCommitRefusal), the server as a deferred check that raises message.
// Made and dropped outside a transaction.
void RefuseCommit(const DbRef& db, const std::string& name, const std::string& table, const std::string& op,
                  const std::string& when = "", const std::string& message = "bloqueado");
void DropCommitRefusal(const DbRef& db, const std::string& name, const std::string& table);

// Rows inserted, changed or deleted through the database since it was
// opened (the embedded engine's own count), or since the first WriteCount
// on the server, which puts a counting trigger on every table it has then.
// Only differences mean something.
int64_t WriteCount(const DbRef& db);

}  // namespace qsr::test
