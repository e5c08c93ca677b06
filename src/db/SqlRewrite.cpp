// Rewrites of the program's Jet-flavoured SQL shared by the engines.
#include "db/SqlRewrite.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "db/DbText.h"

namespace qsr {

// Letters, digits, '_' and '$' count as word characters.
bool SqlWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

size_t QuotedEnd(const std::string& sql, size_t i) {
    const char q = sql[i];
    const size_t n = sql.size();
    size_t j = i + 1;
    while (j < n && !(sql[j] == q && (j + 1 >= n || sql[j + 1] != q))) j += sql[j] == q ? 2 : 1;
    // An unclosed quote runs to the end, and n comes back.
    return std::min(j + 1, n);
}

std::string FirstWord(const std::string& sql) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string w;
    // Only letters are collected, so the result is empty when the first non-space character is not
    // a letter.
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return w;
}

std::string DeleteStar(const std::string& sql) {
    if (FirstWord(sql) != "DELETE") return sql;
    size_t i = sql.find_first_not_of(" \t\r\n");
    // The first non-blank is the D of DELETE, which FirstWord matched, so i lands just past the
    // keyword.
    i += 6;
    size_t k = sql.find_first_not_of(" \t\r\n", i);
    if (k == std::string::npos || sql[k] != '*') return sql;
    const size_t after = sql.find_first_not_of(" \t\r\n", k + 1);
    if (after == std::string::npos || FirstWord(sql.substr(after)) != "FROM") return sql;
    // "DELETE * FROM t" becomes "DELETE" + " " + "FROM t".
    return sql.substr(0, i) + " " + sql.substr(after);
}

// Only an INTO at the top level, before the first top-level FROM, is one.
std::string MakeTableQuery(const std::string& sql) {
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (FirstWord(sql) != "SELECT") return sql;
    int depth = 0;
    for (size_t k = i; k < n; ++k) {
        const char c = sql[k];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            ++k;
            while (k < n && sql[k] != close) ++k;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && SqlWordChar(c) && (k == 0 || !SqlWordChar(sql[k - 1]))) {
            size_t e = k;
            while (e < n && SqlWordChar(sql[e])) ++e;
            const std::string_view w(sql.data() + k, e - k);
            if (EqualNoCase(w, "FROM")) return sql;
            if (EqualNoCase(w, "INTO")) {
                // The table name: the next word (or quoted name).
                size_t s = e;
                while (s < n && std::isspace(static_cast<unsigned char>(sql[s]))) ++s;
                size_t t = s;
                if (t < n && (sql[t] == '"' || sql[t] == '[' || sql[t] == '`')) {
                    const char close = sql[t] == '[' ? ']' : sql[t];
                    t = sql.find(close, t + 1);
                    t = t == std::string::npos ? n : t + 1;
                } else {
                    while (t < n && (SqlWordChar(sql[t]) || sql[t] == '.')) ++t;
                }
                // An INTO with no name after it leaves the text unchanged.
                if (t == s) return sql;
                // For "SELECT a INTO T FROM x" this gives "CREATE TABLE T AS SELECT a " followed
                // by " FROM x", with two spaces before FROM.
                return "CREATE TABLE " + sql.substr(s, t - s) + " AS " + sql.substr(i, k - i) + sql.substr(t);
            }
            // This skips the rest of a word that is neither FROM nor INTO.
            k = e - 1;
        }
    }
    return sql;
}

}  // namespace qsr
