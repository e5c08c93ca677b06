// Rewrites of the program's Jet-flavoured SQL that every engine applies
// before it runs a statement, and those that bring it to the server's
// forms (SqlRewritePg.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace qsr {

// A character of a name or keyword written without quotes.
bool SqlWordChar(char c);
// Just past the quoted text or name that starts at i (its quote doubled
// inside it stands for itself), or the end of an unclosed one.
size_t QuotedEnd(const std::string& sql, size_t i);
// First keyword of a statement, upper case.
std::string FirstWord(const std::string& sql);
// Jet's "DELETE * FROM t" as "DELETE FROM t".
std::string DeleteStar(const std::string& sql);
// Jet's make-table query "SELECT cols INTO T FROM ..." as
// "CREATE TABLE T AS SELECT cols FROM ...".
std::string MakeTableQuery(const std::string& sql);

// ---- The server's forms ----------------------------------------------------

// The server text of a statement written for the embedded engine: "?"
// marks numbered "$1", "$2"...; [names] and "names" as the server folds
// unquoted names (lower case); the embedded engine's column types and
// AUTOINCREMENT in table definitions; Int(, Now( and like( as the
// program's server functions.  marks receives the number of marks.
std::string PgStatementText(const std::string& sql, int* marks = nullptr);

// The names of a statement as the program wrote them, by their lower-case
// form: the server folds every unquoted name, so a result column named
// "totalhaber" was written "TotalHaber" somewhere in the text.  A name
// written after AS (a column's alias) is preferred to any other spelling.
struct Spelling {
    std::string text;
    bool alias = false;
};
std::unordered_map<std::string, Spelling> StatementSpellings(const std::string& sql);

}  // namespace qsr
