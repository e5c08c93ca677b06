// SQL dialect helpers and literal builders.
#include "db/SqlBuilders.h"

#include <cctype>
#include <cmath>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/TextFold.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/DbText.h"

namespace qsr {

namespace {

// Returned by the literal builders below for a blank text and for a time or date that cannot be
// read; SqlStr and SqlIntList return a bare "NULL" instead.
const char kNullLiteral[] = " NULL ";

// Letters, digits, '_' and '$' run together into one name token; the cast keeps std::isalnum
// defined for bytes above 127.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// The tokens of a join clause: names (plain, "quoted" or [bracketed]) and
// single punctuation characters; literals are kept whole.
std::vector<std::string> Tokens(const std::string& s) {
    // Example: "Cargos c INNER JOIN [Emp Data] e ON c.Id = e.Id" gives Cargos, c, INNER, JOIN,
    // [Emp Data], e, ON, c, ., Id, =, e, ., Id.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (IsWordChar(c)) {
            size_t j = i;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            out.push_back(s.substr(i, j - i));
            i = j;
        } else if (c == '"' || c == '[' || c == '\'') {
            const char close = c == '[' ? ']' : c;
            size_t j = s.find(close, i + 1);
            // A quote or bracket with no closing mate takes the rest of the text as one token.
            j = j == std::string::npos ? s.size() : j + 1;
            out.push_back(s.substr(i, j - i));
            i = j;
        } else {
            out.push_back(std::string(1, c));
            ++i;
        }
    }
    return out;
}

std::string Unquote(const std::string& name) {
    // Only the first and last characters are dropped, and only for "..." or [...], so "[Emp Data]"
    // becomes Emp Data while a '...' literal stays as it is.
    if (name.size() >= 2 && (name[0] == '"' || name[0] == '[')) return name.substr(1, name.size() - 2);
    return name;
}

// Case is ignored after unquoting, so c matches C and [Cargos] matches Cargos.
bool SameName(const std::string& a, const std::string& b) { return EqualNoCase(Unquote(a), Unquote(b)); }

// Words that may stand before a table name in a join clause without being that name's table.
bool IsJoinKeyword(const std::string& t) {
    static const char* const kWords[] = {"JOIN", "ON", "AND", "OR", "INNER", "LEFT", "RIGHT", "OUTER",
                                         "CROSS", "FULL", "NOT", "AS"};
    for (const char* w : kWords)
        if (EqualNoCase(t, w)) return true;
    return false;
}

// The table whose name or alias in the join clause is target.
std::string TargetTable(const std::string& joinClause, const std::string& target) {
    const std::vector<std::string> tok = Tokens(joinClause);
    for (size_t i = 0; i < tok.size(); ++i) {
        // The first occurrence of target that is not part of a column reference decides; later
        // occurrences are not looked at.
        if (!SameName(tok[i], target)) continue;
        if (i + 1 < tok.size() && tok[i + 1] == ".") continue;  // a column reference
        if (i > 0 && tok[i - 1] == ".") continue;
        // "Cargos AS c" with target c gives Cargos.
        if (i >= 2 && UpperAscii(tok[i - 1]) == "AS") return tok[i - 2];
        // "Cargos c INNER JOIN Emp e" with target c gives Cargos; with target Emp the token before
        // it is JOIN, a keyword, so Emp itself is returned by the next line.
        if (i >= 1 && !IsJoinKeyword(tok[i - 1]) && (IsWordChar(tok[i - 1][0]) || tok[i - 1][0] == '"' ||
                                                     tok[i - 1][0] == '['))
            return tok[i - 1];
        return tok[i];
    }
    // A target that is never found is taken as the table's own name.
    return target;
}

// Splits at commas outside brackets and literals.
std::vector<std::string> SplitTopLevel(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    // depth counts parentheses and quote holds the open ' or " character, so separators inside
    // either stay in the current part.
    int depth = 0;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == sep && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            // The separator itself is not kept in any part.
            continue;
        }
        cur += c;
    }
    // The last part is always added, so an empty text gives one empty part.
    parts.push_back(cur);
    return parts;
}

// "c.Comision = x, c.Sis = y" -> (Comision, x), (Sis, y): the engines name
// the updated columns without their table.
std::vector<std::pair<std::string, std::string>> Assignments(const std::string& setList) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& part : SplitTopLevel(setList, ',')) {
        const size_t eq = part.find('=');
        // A part with no '=' is taken whole as the name, with NULL as its value.
        std::string name = TrimBlanks(part.substr(0, eq == std::string::npos ? part.size() : eq));
        const size_t dot = name.rfind('.');
        // Everything after the last dot is kept: "c.Comision" becomes Comision.
        if (dot != std::string::npos) name = name.substr(dot + 1);
        out.push_back({name, eq == std::string::npos ? std::string("NULL") : TrimBlanks(part.substr(eq + 1))});
    }
    return out;
}

// The row identity used to match the joined rows back to the table: the system column ctid on the
// server, rowid on the embedded engine.
const char* RowKey(int16_t dialect) { return dialect == kDialectServer ? "ctid" : "rowid"; }

}  // namespace

int16_t CheckDialect(int16_t dialect) {
    // Only 3 and larger are refused; 0 passes unchanged, so the builders that accept 0 swap in the
    // session's dialect before calling this.
    if (dialect == kDialectMySql || dialect > kDialectMySql)
        throw QsrError(kErrInternal, "El dialecto SQL " + std::to_string(dialect) +
                                         " no está soportado: sólo SQLite (1) y PostgreSQL (2).");
    return dialect;
}

std::string GetDate(const DbRef& db) {
    // Epoch seconds become days plus 25569, the day count SqlToday uses: noon on 1970-01-02 gives
    // 1.5 + 25569 = 25570.5.
    if (CheckDialect(DbDialect(db)) == kDialectServer) return "(EXTRACT(EPOCH FROM LOCALTIMESTAMP) / 86400.0 + 25569)";
    return "Now()";
}

std::string SqlToday(const DbRef& db) {
    // Subtracting two dates gives whole days on the server; Int(Now()) drops the time fraction on
    // the embedded engine.
    if (CheckDialect(DbDialect(db)) == kDialectServer) return "(CURRENT_DATE - DATE '1899-12-30')";
    return "Int(Now())";
}

std::string SqlLike(const DbRef& db, const std::string& search, const std::string& field, int16_t flags) {
    const int16_t dialect = CheckDialect(DbDialect(db));
    const std::string lead = (flags & 1) ? "%" : "";
    const std::string trail = (flags & 2) ? "%" : "";
    const std::string joiner = (flags & 8) ? "OR " : "AND ";
    const std::string op = " LIKE '";
    const std::string text = TrimBlanks(search);
    std::vector<std::string> words;
    size_t from = 0;
    for (;;) {
        const size_t cut = text.find(' ', from);
        // Each blank cuts a word, so a double blank yields an empty word, whose term is only the
        // wildcards.
        words.push_back(TrimBlanks(text.substr(from, cut == std::string::npos ? std::string::npos : cut - from)));
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    std::string terms;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word;
        bool escaped = false;
        for (char c : words[i]) {
            if (c == '\'') {
                word += "''";
            } else if (c == '%' || c == '_' || c == '\\') {
                word += '\\';
                word += c;
                escaped = true;
            } else {
                word += c;
            }
        }
        if (dialect == kDialectServer)
            // The server's Spanish collation folds case and accents but takes
            // no LIKE: both sides are folded as the embedded engine's LIKE
            // folds them, and compared byte for byte.
            terms += "qsr_fold(" + field + ") COLLATE \"C\" LIKE '" + lead + FoldEs(word) + trail + "'";
        else
            terms += field + op + lead + word + trail + "'";
        if (escaped) terms += " ESCAPE '\\'";
        if (i + 1 < words.size()) terms += " " + joiner;
    }
    // The parentheses let callers join the result with AND even when the words are joined with OR.
    return "( " + terms + " )";
}

std::string UpdateJoinSql(int16_t dialect, const std::string& target, const std::string& setList,
                          const std::string& joinClause, const std::string& whereClause) {
    CheckDialect(dialect);
    // The joined rows are read first, each with the row key of the updated
    // table and the new values worked out where the join's names are
    // known; the updated table then takes them row by row.
    const std::string table = TargetTable(joinClause, target);
    const std::string key = RowKey(dialect);
    std::string where = TrimBlanks(whereClause);
    // A leading WHERE keyword is removed in any case, so whereClause may be given with or without
    // it; "WHERE" alone leaves no condition.
    if (UpperAscii(where.substr(0, 6)) == "WHERE " || UpperAscii(where) == "WHERE") where = TrimBlanks(where.substr(5));
    std::string set, values;
    int n = 0;
    for (const auto& [name, value] : Assignments(setList)) {
        // Numbered names (qsr_c1, qsr_c2, …) keep each new value apart from the join's own
        // columns.
        const std::string col = "qsr_c" + std::to_string(++n);
        set += (set.empty() ? "" : ", ") + name + " = qsr_q." + col;
        values += ", " + value + " AS " + col;
    }
    // Example (SQLite): target c, set "c.Comision = e.Tasa", join "Cargos c INNER JOIN Emp e ON
    // c.Id = e.Id" give UPDATE Cargos AS qsr_upd SET Comision = qsr_q.qsr_c1 FROM (SELECT c.rowid
    // AS qsr_key, e.Tasa AS qsr_c1 FROM Cargos c INNER JOIN Emp e ON c.Id = e.Id) AS qsr_q WHERE
    // qsr_upd.rowid = qsr_q.qsr_key.
    std::string sql = "UPDATE " + table + " AS qsr_upd SET " + set + " FROM (SELECT " + target + "." + key +
                      " AS qsr_key" + values + " FROM " + joinClause;
    if (!where.empty()) sql += " WHERE " + where;
    sql += ") AS qsr_q WHERE qsr_upd." + key + " = qsr_q.qsr_key";
    return sql;
}

std::string DeleteJoinSql(int16_t dialect, const std::string& table, const std::string& rest) {
    CheckDialect(dialect);
    // A join is seen only when " JOIN " lies within the first 13 characters of rest, as in " INNER
    // JOIN " or " LEFT JOIN ".
    const bool join = UpperAscii(rest.substr(0, 13)).find(" JOIN ") != std::string::npos;
    if (!join) return "DELETE FROM " + table + " " + rest;
    // The rows of the table that the join selects.
    const std::vector<std::string> tok = Tokens(table);
    // "Cargos c" gives the name Cargos and the qualifier c; a single-word table is both, giving
    // DELETE FROM Cargos WHERE rowid IN (SELECT c.rowid FROM Cargos c INNER JOIN … ).
    const std::string name = tok.empty() ? table : tok.front();
    const std::string qualifier = tok.empty() ? table : tok.back();
    const std::string key = RowKey(dialect);
    return "DELETE FROM " + name + " WHERE " + key + " IN (SELECT " + qualifier + "." + key + " FROM " + table +
           " " + rest + ")";
}

int32_t UpdateJoin(const DbRef& db, const std::string& target, const std::string& setList,
                   const std::string& joinClause, const std::string& whereClause, bool bMsg) {
    // The dialect is checked while the text is built, so a refused dialect throws before anything
    // is executed.
    return ExecSql(db, UpdateJoinSql(DbDialect(db), target, setList, joinClause, whereClause), bMsg, 0);
}

int32_t DeleteJoin(const DbRef& db, const std::string& table, const std::string& rest, bool bMsg) {
    return ExecSql(db, DeleteJoinSql(DbDialect(db), table, rest), bMsg, 0);
}

double DbNow(const DbRef& db) {
    // Without a connection the program's own clock is the answer.
    if (!db) return Now();
    double result = 0;
    if (DbDialect(db) == kDialectServer) {
        RecordsetPtr rs = OpenRs(db, "SELECT " + GetDate(db), false);
        if (rs && !rs->Eof()) result = GetField(rs->Fields(0)).Dbl();
        CloseRs(rs);
    } else {
        // The embedded file lives on this computer's clock.
        result = Now();
    }
    // A server read that gave no row or a value of 0 or less falls back to the program's clock.
    return result > 0 ? result : Now();
}

std::string DbServer(const DbRef& db) {
    // Connection keys are tried in the order Server, Data Source, host; the first that is not
    // empty is returned.
    std::string s = DbConnValue(db, "Server");
    if (s.empty()) s = DbConnValue(db, "Data Source");
    if (s.empty()) s = DbConnValue(db, "host");
    return s;
}

std::string DbSource(const DbRef& db) {
    if (!db) return std::string();
    // For the embedded engine the connection's own name is the file; other dialects look at the
    // connection text.
    return DbDialect(db) == kDialectSqlite ? db->Name() : DbServer(db);
}

std::string DbVersion(const DbRef& db) {
    if (!db) return std::string();
    if (CheckDialect(DbDialect(db)) == kDialectServer) {
        // An empty text when the server's version() query returns no row.
        RecordsetPtr rs = OpenRs(db, "SELECT version()", true);
        std::string v;
        if (rs && !rs->Eof()) v = GetField(rs->Fields(0)).Str();
        CloseRs(rs);
        return v;
    }
    return db->EngineVersion();
}

std::string SqlIIf(int16_t dialect, const std::string& cond, const std::string& ifTrue, const std::string& ifFalse) {
    // The server gets the standard CASE form.
    if (CheckDialect(dialect) == kDialectSqlite) return " IIF( " + cond + " , " + ifTrue + " , " + ifFalse + " ) ";
    return " CASE WHEN " + cond + " THEN " + ifTrue + " ELSE " + ifFalse + " END ";
}

std::string SqlConcat(int16_t dialect, const std::string& a, const std::string& b, const std::string& c,
                      const std::string& d, const std::string& e, const std::string& f) {
    CheckDialect(dialect);
    // Both engines take Concat, which joins NULL parts as empty texts the
    // way the stored names need (an empty second surname is NULL).
    std::string s = "Concat( " + a + ", " + b;
    // The first two parts are always written; of the other four only those that are not empty.
    for (const std::string* p : {&c, &d, &e, &f})
        if (!p->empty()) s += ", " + *p;
    return s + " )";
}

std::string SqlInt(const std::string& expr, int16_t dialect) {
    // Dialect 0 is replaced by the session's before the check, so it never reaches CheckDialect.
    if (dialect == 0) dialect = DbSession.Dialect;
    if (CheckDialect(dialect) == kDialectSqlite) return "Int(" + expr + ")";
    return "Floor(" + expr + ")";
}

std::string SqlLeft(const std::string& expr, int32_t n, int16_t dialect) {
    if (dialect == 0) dialect = DbSession.Dialect;
    // substr counts from 1: n = 3 gives substr(expr, 1, 3), the first three characters.
    if (CheckDialect(dialect) == kDialectSqlite) return "substr(" + expr + ", 1, " + std::to_string(n) + ")";
    return "Left(" + expr + ", " + std::to_string(n) + ")";
}

std::string SqlTrim(const std::string& expr, int16_t& dialect) {
    if (dialect == 0) dialect = DbSession.Dialect;
    // The server trims each end with its own function.
    if (CheckDialect(dialect) == kDialectServer) return "LTrim(Rtrim(" + expr + "))";
    return "Trim(" + expr + ")";
}

std::string SqlNum(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    return TxtToSqlNum(text);
}

std::string SqlNumDiv(const std::string& text, int16_t divisor) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    // Only a text that is not blank reaches the division check; a blank text gives " NULL " even
    // with divisor 0.
    if (divisor == 0) throw QsrError(kErrDivByZero, "División por cero.");
    // Divides as a double: "150" with divisor 100 writes 1.5.
    return StrDbl(ValDbl(text) / divisor);
}

std::string SqlVal(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    return StrDbl(Val(text));
}

std::string SqlSiNo(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    // Any answer of SNtoBool other than 1 gives "0".
    return SNtoBool(text, 0) == 1 ? "1" : "0";
}

std::string SqlRut(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    return std::to_string(RutNum(TrimBlanks(text)));
}

std::string SqlHHMM(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    // A negative result marks a text that is not a time; otherwise t is a fraction of a day.
    const double t = ParseHora(TrimBlanks(text));
    if (t < 0) return kNullLiteral;
    const long minutes = std::lround(t * 1440.0);
    // 8:45 is 0.364583… of a day, 525 minutes after rounding, and comes out as 845; noon gives
    // 1200.
    return std::to_string((minutes / 60) * 100 + minutes % 60);
}

std::string SqlDate(const std::string& text) {
    if (TrimBlanks(text).empty()) return kNullLiteral;
    // The text is read day-month-year and rounded to the nearest whole day.
    const double d = std::nearbyint(ParseFecha(TrimBlanks(text), "dmy"));
    // The negated test also turns a NaN from an unreadable date into " NULL ".
    if (!(d > 1000)) return kNullLiteral;
    return std::to_string(static_cast<long long>(d));
}

std::string SqlStr(const std::string& text) {
    // Only the empty text gives NULL; a text of blanks is not empty and becomes a quoted literal.
    if (text.empty()) return "NULL";
    return "'" + SqlText(text, false, DbSession.Dialect) + "'";
}

std::string SqlIntList(const std::string& list) {
    std::string out;
    size_t i = 0;
    const size_t n = list.size();
    while (i < n) {
        // One item: up to the next comma.
        size_t end = list.find(',', i);
        if (end == std::string::npos) end = n;
        const std::string item = TrimBlanks(list.substr(i, end - i));
        i = end + 1;
        size_t k = 0;
        if (k < item.size() && (item[k] == '-' || item[k] == '+')) ++k;
        // One sign is allowed; an empty item or one with more than 18 characters after the sign is
        // skipped, so std::stoll cannot overflow.
        if (k >= item.size() || item.size() - k > 18) continue;
        bool digits = true;
        for (size_t j = k; j < item.size(); ++j) digits = digits && std::isdigit(static_cast<unsigned char>(item[j]));
        if (!digits) continue;
        if (!out.empty()) out += ",";
        // Rewriting through std::stoll normalizes each item: "1, x,+3,-04" gives "1,3,-4".
        out += std::to_string(std::stoll(item));
    }
    // A list with no whole number left, or an empty list, gives "NULL".
    return out.empty() ? "NULL" : out;
}

}  // namespace qsr
