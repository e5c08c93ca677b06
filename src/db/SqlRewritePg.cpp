// The program's SQL, written for the embedded engine, in the server's
// forms (see PgStatementText): the statement's marks, names, types and
// functions, the files' place of NULLs in a sort, a compound's sort by
// computed names, and the names as the statement spells them.
#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/DbEngine.h"
#include "db/DbText.h"
#include "db/SqlRewrite.h"

namespace qsr {

namespace {

const char kSource[] = "PostgreSQL";

// The embedded engine's names of column types that the server does not
// know by these names; the rest are server domains (InstallServerObjects).
std::string ServerTypeWord(const std::string& upper) {
    if (upper == "BIT") return "yesno";
    if (upper == "AUTOINCREMENT") return "";
    return std::string();
}

// The embedded engine's schema names: its file "main" is the server's
// "public", its "temp" the session's own temporary schema.
std::string SchemaOrName(const std::string& lower, bool qualifier) {
    if (qualifier && lower == "main") return "public";
    if (qualifier && lower == "temp") return "pg_temp";
    return QuoteIdent(lower);
}

// Just past the "--" comment that starts at i: its line's end.
size_t CommentEnd(const std::string& sql, size_t i) {
    const size_t j = sql.find('\n', i);
    return j == std::string::npos ? sql.size() : j;
}

// The server sorts NULL after every value in ascending order; the data
// files (and the program's listings, written for them) put it first, and
// last when descending.  Each item of an ORDER BY that does not say where
// its NULLs go gets the files' rule, so a list shows in the same order on
// both engines.
std::string NullsOrderedAsOnFiles(const std::string& sql) {
    struct Lista {
        int depth;
        bool desc = false, nulls = false, content = false;
    };
    std::vector<Lista> listas;
    std::string out;
    out.reserve(sql.size() + 32);
    int depth = 0;
    std::string lastWord;
    const auto cierra = [&]() {
        Lista& l = listas.back();
        if (l.content && !l.nulls) {
            while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
            out += l.desc ? " NULLS LAST" : " NULLS FIRST";
        }
        l.desc = l.nulls = l.content = false;
    };
    const auto abierta = [&]() { return !listas.empty() && listas.back().depth == depth; };
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t j = QuotedEnd(sql, i);
            if (abierta()) listas.back().content = true;
            out.append(sql, i, j - i);
            i = j;
            lastWord.clear();
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t j = CommentEnd(sql, i);
            out.append(sql, i, j - i);
            i = j;
        } else if (SqlWordChar(c)) {
            size_t j = i;
            while (j < n && SqlWordChar(sql[j])) ++j;
            const std::string upper = UpperAscii(sql.substr(i, j - i));
            if (abierta()) {
                if (upper == "LIMIT" || upper == "OFFSET" || upper == "FETCH" || upper == "FOR" ||
                    upper == "UNION" || upper == "EXCEPT" || upper == "INTERSECT") {
                    cierra();
                    out += ' ';
                    listas.pop_back();
                } else if (upper == "DESC") {
                    listas.back().desc = true;
                } else if (upper == "NULLS") {
                    listas.back().nulls = true;
                } else if (upper != "ASC") {
                    listas.back().content = true;
                }
            }
            out.append(sql, i, j - i);
            if (upper == "BY" && lastWord == "ORDER") listas.push_back(Lista{depth});
            lastWord = upper;
            i = j;
        } else {
            if (c == '(') {
                if (abierta()) listas.back().content = true;
                ++depth;
            } else if (c == ')') {
                if (abierta()) {
                    cierra();
                    listas.pop_back();
                }
                --depth;
            } else if (c == ',' && abierta()) {
                cierra();
            } else if (!std::isspace(static_cast<unsigned char>(c)) && abierta()) {
                listas.back().content = true;
            }
            out += c;
            ++i;
            if (!std::isspace(static_cast<unsigned char>(c))) lastWord.clear();
        }
    }
    while (!listas.empty()) {
        cierra();
        listas.pop_back();
    }
    return out;
}

// The ORDER BY of a UNION (EXCEPT, INTERSECT) may only name the result's
// columns on the server, while the program's listings sort a computed name
// in Spanish order with COLLATE, as the data files take it.  Such a
// statement sorts the compound's rows from a derived table, where the
// ORDER BY may say anything; the rows, their order and the values' marks
// stay as written.
std::string CompoundSortedFromDerivedTable(const std::string& sql) {
    if (FirstWord(sql) != "SELECT") return sql;
    bool compound = false, collate = false;
    size_t orderAt = std::string::npos;
    int depth = 0;
    std::string lastWord;
    size_t lastWordAt = 0;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            i = QuotedEnd(sql, i);
            lastWord.clear();
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = CommentEnd(sql, i);
        } else if (SqlWordChar(c)) {
            size_t j = i;
            while (j < n && SqlWordChar(sql[j])) ++j;
            const std::string upper = UpperAscii(sql.substr(i, j - i));
            if (depth == 0) {
                if (upper == "UNION" || upper == "EXCEPT" || upper == "INTERSECT") {
                    compound = true;
                    collate = false;
                    orderAt = std::string::npos;
                } else if (upper == "BY" && lastWord == "ORDER" && compound) {
                    orderAt = lastWordAt;
                } else if (upper == "COLLATE" && orderAt != std::string::npos) {
                    collate = true;
                }
            }
            lastWord = upper;
            lastWordAt = i;
            i = j;
        } else {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (!std::isspace(static_cast<unsigned char>(c))) lastWord.clear();
            ++i;
        }
    }
    if (!collate) return sql;
    std::string rows = sql.substr(0, orderAt);
    while (!rows.empty() && std::isspace(static_cast<unsigned char>(rows.back()))) rows.pop_back();
    return "SELECT * FROM (" + rows + ") AS qsr_compound " + sql.substr(orderAt);
}

}  // namespace

std::unordered_map<std::string, Spelling> StatementSpellings(const std::string& sql) {
    std::unordered_map<std::string, Spelling> out;
    auto nameChar = [](char c) { return SqlWordChar(c) || static_cast<unsigned char>(c) >= 0x80; };
    auto keep = [&](std::string name, bool alias) {
        if (name.empty()) return;
        Spelling& s = out[LowerAscii(name)];
        if (s.text.empty() || (alias && !s.alias)) s = Spelling{std::move(name), alias};
    };
    bool afterAs = false;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'') {
            // A text value: its words are no names.
            i = QuotedEnd(sql, i);
            afterAs = false;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = CommentEnd(sql, i);
        } else if (c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            const size_t end = sql.find(close, i + 1);
            const size_t stop = end == std::string::npos ? n : end;
            keep(sql.substr(i + 1, stop - i - 1), afterAs);
            afterAs = false;
            i = std::min(stop + 1, n);
        } else if (nameChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && nameChar(sql[j])) ++j;
            std::string word = sql.substr(i, j - i);
            const bool as = EqualNoCase(word, "AS");
            if (!as) keep(std::move(word), afterAs);
            afterAs = as;
            i = j;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) afterAs = false;
            ++i;
        }
    }
    return out;
}


std::string PgStatementText(const std::string& original, int* marks) {
    const std::string sql = DeleteStar(MakeTableQuery(original));
    const std::string first = FirstWord(sql);
    const bool ddl = first == "CREATE" || first == "ALTER";
    std::string out;
    out.reserve(sql.size() + 16);
    int mark = 0;
    std::string lastWord;  // the keyword just before, upper case
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'') {
            const size_t j = QuotedEnd(sql, i);
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '"' || c == '[' || c == '`') {
            // A quoted name: the server compares names as written inside
            // quotes, the program's texts as the embedded engine does
            // (without regard to case).  Folded like the unquoted ones.
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            std::string name;
            while (j < n && sql[j] != close) name += sql[j++];
            i = std::min(j + 1, n);
            const bool qualifier = i < n && sql[i] == '.';
            if (lastWord == "COLLATE") {
                out += QuoteIdent(name);  // a collation's name, as written
            } else if (qualifier && lastWord == "INDEX") {
                ++i;  // a new index lives in its table's schema: no qualifier
            } else {
                out += SchemaOrName(LowerAscii(name), qualifier);
            }
            lastWord.clear();
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t j = CommentEnd(sql, i);
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '?') {
            out += '$' + std::to_string(++mark);
            ++i;
        } else if (SqlWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && SqlWordChar(sql[j])) ++j;
            const std::string word = sql.substr(i, j - i);
            const std::string upper = UpperAscii(word);
            size_t k = j;
            while (k < n && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
            const bool call = k < n && sql[k] == '(';
            const bool qualified = i > 0 && sql[i - 1] == '.';
            if (ddl && !qualified && (upper == "BIT" || upper == "AUTOINCREMENT")) {
                out += ServerTypeWord(upper);
            } else if (ddl && !qualified && upper == "DOUBLE") {
                out += "double precision";
                // "DOUBLE PRECISION" written out already.
                size_t m = k;
                while (m < n && SqlWordChar(sql[m])) ++m;
                if (EqualNoCase(std::string_view(sql).substr(k, m - k), "PRECISION")) j = m;
            } else if (ddl && !qualified && upper == "VARBINARY") {
                out += "bytea";
                if (call) {
                    const size_t close = sql.find(')', k);
                    j = close == std::string::npos ? n : close + 1;
                }
            } else if (ddl && !qualified && upper == "PRIMARY" && UpperAscii(sql.substr(k, 3)) == "KEY") {
                // "PRIMARY KEY AUTOINCREMENT": a server identity.
                size_t m = k + 3;
                while (m < n && std::isspace(static_cast<unsigned char>(sql[m]))) ++m;
                size_t e = m;
                while (e < n && SqlWordChar(sql[e])) ++e;
                if (EqualNoCase(std::string_view(sql).substr(m, e - m), "AUTOINCREMENT")) {
                    out += "GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                    j = e;
                } else {
                    out += word;
                }
            } else if (ddl && !qualified && upper == "COLLATE") {
                // COLLATE BINARY is the server's byte order, "C".
                size_t e = k;
                while (e < n && SqlWordChar(sql[e])) ++e;
                if (EqualNoCase(std::string_view(sql).substr(k, e - k), "BINARY")) {
                    out += "COLLATE \"C\"";
                    j = e;
                } else {
                    out += word;
                }
            } else if (!call && upper == "ROWID") {
                // The embedded engine's row number; the server's row address
                // keeps the order rows were written in as long as they stay.
                out += "ctid";
            } else if (call && !qualified && (upper == "INT" || upper == "NOW" || upper == "LIKE")) {
                // Names the server keeps for itself: the program's functions
                // of these names are the qsr_ ones.
                out += "qsr_" + LowerAscii(word);
            } else if (!qualified && j < n && sql[j] == '.') {
                if (lastWord == "INDEX")
                    ++j;  // a new index lives in its table's schema: no qualifier
                else
                    out += SchemaOrName(LowerAscii(word), true);
            } else {
                out += word;
            }
            lastWord = upper;
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && (SqlWordChar(sql[j]) || sql[j] == '.')) ++j;
            out.append(sql, i, j - i);
            i = j;
        } else if (c == ';') {
            // One statement per call, as on the embedded engine.
            size_t j = i + 1;
            while (j < n && (std::isspace(static_cast<unsigned char>(sql[j])) || sql[j] == ';')) ++j;
            if (j < n)
                ThrowDbError(kDaoSyntax, "Error de sintaxis: hay texto después del final de la instrucción SQL.",
                             kSource);
            i = n;
        } else {
            out += c;
            ++i;
        }
    }
    if (marks) *marks = mark;
    return CompoundSortedFromDerivedTable(NullsOrderedAsOnFiles(out));
}

}  // namespace qsr
