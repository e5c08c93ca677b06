// Rewrites of the program's Jet-flavoured SQL that every engine applies
// before it runs a statement.
#pragma once

#include <string>

namespace qsr {

// First keyword of a statement, upper case.
std::string FirstWord(const std::string& sql);
// Jet's "DELETE * FROM t" as "DELETE FROM t".
std::string DeleteStar(const std::string& sql);
// Jet's make-table query "SELECT cols INTO T FROM ..." as
// "CREATE TABLE T AS SELECT cols FROM ...".
std::string MakeTableQuery(const std::string& sql);

}  // namespace qsr
