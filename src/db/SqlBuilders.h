// SQL dialect helpers and literal builders: the one place where SQL text
// takes the form of the engine at hand (1 embedded SQLite, 2 server
// PostgreSQL; 3 is refused with a message), and where typed texts become
// literals with the NULL rule of the program: a blank text gives " NULL "
// (blanks on both sides) so it can stand between commas and operators.
//
// Values that come from users, files or the network reach SQL only through
// these builders (which escape quotes and wildcards and write numbers with
// ".") or through bound parameters.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"

namespace qsr {

// ---- Builders that look at a connection ----
// Current date and time as an SQL expression giving a day number with the
// time as fraction.
std::string GetDate(const DbRef& db);
// Today's day number as an SQL expression.
std::string SqlToday(const DbRef& db);
// Word search: "( field LIKE '%w1%' AND field LIKE '%w2%' )".  flags: 1
// wildcard before each word, 2 after it, 8 join with OR.  Words are cut at
// single blanks; quotes and wildcards in them are escaped.
std::string SqlLike(const DbRef& db, const std::string& search, const std::string& field, int16_t flags);
// An UPDATE over a join: target is the updated table or its alias in the
// join clause; the SET list may qualify columns with it.  Runs through
// ExecSql and returns its result.
int32_t UpdateJoin(const DbRef& db, const std::string& target, const std::string& setList,
                   const std::string& joinClause, const std::string& whereClause, bool bMsg);
// A DELETE of the table's rows that the rest (a WHERE clause, or joins and
// a WHERE clause, starting with a blank) selects.  Runs through ExecSql.
int32_t DeleteJoin(const DbRef& db, const std::string& table, const std::string& rest, bool bMsg);
// The statement texts UpdateJoin and DeleteJoin run.
std::string UpdateJoinSql(int16_t dialect, const std::string& target, const std::string& setList,
                          const std::string& joinClause, const std::string& whereClause);
std::string DeleteJoinSql(int16_t dialect, const std::string& table, const std::string& rest);
// The database's current date and time (the program's clock for the
// embedded engine, the server's for a server).
double DbNow(const DbRef& db);
// The database file (embedded) or the server's name.
std::string DbSource(const DbRef& db);
std::string DbServer(const DbRef& db);
// Engine and version ("SQLite 3.40.1"); never the connect text.
std::string DbVersion(const DbRef& db);

// ---- Builders that take a dialect (0: the session's) ----
std::string SqlIIf(int16_t dialect, const std::string& cond, const std::string& ifTrue,
                   const std::string& ifFalse);
// Text concatenation of two to six expressions (empty ones after the second
// are left out); NULL parts count as empty texts.
std::string SqlConcat(int16_t dialect, const std::string& a, const std::string& b,
                      const std::string& c = "", const std::string& d = "", const std::string& e = "",
                      const std::string& f = "");
// The largest whole number not above the expression.
std::string SqlInt(const std::string& expr, int16_t dialect = 0);
// The first n characters of a text expression (Left(expr, n) in the
// program's SQL texts).
std::string SqlLeft(const std::string& expr, int32_t n, int16_t dialect = 0);
// The expression without blanks at either end; dialect 0 is replaced by the
// session's in the caller's variable.
std::string SqlTrim(const std::string& expr, int16_t& dialect);

// ---- Literal builders (typed text -> literal; " NULL " for a blank text) ----
// A typed number (regional format) as a "." literal.
std::string SqlNum(const std::string& text);
// A typed number divided by divisor; 0 when the text is not a number.
std::string SqlNumDiv(const std::string& text, int16_t divisor);
// The number at the start of the text, always with "." as decimal point.
std::string SqlVal(const std::string& text);
// "1" for a text starting with S or s, else "0".
std::string SqlSiNo(const std::string& text);
// The RUT number without check digit; "0" for an invalid RUT.
std::string SqlRut(const std::string& text);
// A typed time as hours * 100 + minutes.
std::string SqlHHMM(const std::string& text);
// A typed date (day-month-year) as a whole day number; " NULL " when it is
// not a date above day 1000.
std::string SqlDate(const std::string& text);
// A text literal: "'" + SqlText(text) + "'"; "NULL" for the empty text.
std::string SqlStr(const std::string& text);
// A list of whole numbers ("1, 2,3") rebuilt from the numbers it holds
// ("1,2,3"); what is not a whole number is left out.  "NULL" when none is
// left, so that "IN (NULL)" matches nothing.
std::string SqlIntList(const std::string& list);

// Refuses dialects this program cannot write (3, MySQL) with QsrError.
int16_t CheckDialect(int16_t dialect);

}  // namespace qsr
