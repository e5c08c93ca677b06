// PostgreSQL behind the Database class: connections through libpq,
// statements prepared once per connection (by their text, or by their
// StatementKey number) with "?" bound as "$n", results read with the DAO
// types of the columns they come from (a query's rows as its recordset
// moves, see Cursor), nestable transactions on
// savepoints, the schema read from the server's catalogue, and the mapping
// of the server's SQLSTATEs to the DAO numbers the program tests.
//
// The program's SQL is written for the embedded engine; the texts are
// brought to the server's forms here (PgStatementText), and the functions
// the embedded engine registers on each connection are server functions
// made with the schema (InstallServerObjects).
#include "db/PgDatabase.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Log.h"
#include "common/TextFold.h"
#include "db/DbCursorLeido.h"
#include "db/DbRowsRead.h"
#include "db/DbText.h"
#include "db/EsperaServidor.h"
#include "db/PgConexionInterno.h"
#include "db/SqlRewrite.h"

namespace qsr {

namespace {

const char kSource[] = "PostgreSQL";

// Type OIDs of the server's built-in types.
enum : Oid {
    kOidBool = 16,
    kOidBytea = 17,
    kOidInt8 = 20,
    kOidInt2 = 21,
    kOidInt4 = 23,
    kOidText = 25,
    kOidFloat4 = 700,
    kOidFloat8 = 701,
    kOidVarchar = 1043,
    kOidNumeric = 1700,
};

struct StateRule {
    const char* state;  // SQLSTATE, or its class (two characters)
    int32_t number;
    const char* text;
};

const char kLockText[] =
    "No se pudo actualizar; los datos están bloqueados por otro usuario del servidor PostgreSQL.";

const StateRule kStateRules[] = {
    {"23505", kDaoDuplicateKey,
     "Los cambios no se realizaron porque crearían valores duplicados en el índice o la clave principal."},
    {"23502", kDaoNullField, "El campo no puede contener un valor nulo."},
    {"23503", kDaoForeignKey, "No se puede agregar o cambiar el registro porque falta un registro relacionado."},
    {"23514", kDaoValidation, "Una regla de validación impide el cambio."},
    {"42P01", kDaoObjectNotFound, "No se encontró el objeto."},
    {"42704", kDaoObjectNotFound, "No se encontró el objeto."},
    {"42P07", kDaoTableExists, "La tabla ya existe."},
    {"42710", kDaoObjectExists, "El objeto ya existe."},
    {"42701", kDaoFieldExists, "No se puede definir el campo más de una vez."},
    {"42703", kDaoTooFewParameters, "Campo desconocido en la instrucción SQL."},
    {"42883", 3085, "Función no definida en la expresión."},
    {"42601", kDaoSyntax, "Error de sintaxis en la instrucción SQL."},
    {"42804", kDaoTypeMismatch, "No coinciden los tipos de datos en la expresión."},
    {"22P02", kDaoTypeMismatch, "No coinciden los tipos de datos en la expresión."},
    {"55P03", kDaoLocked, kLockText},
    {"40001", kDaoLocked, kLockText},
    {"40P01", kDaoLocked, kLockText},
    {"25006", kDaoReadOnly, "No se puede actualizar. La base de datos es de sólo lectura."},
    {"42501", kDaoReadOnly, "No tiene permiso para cambiar estos datos en el servidor."},
    {"53100", kDaoDiskFull, "Se agotaron los recursos del servidor (disco lleno)."},
    {"3D000", kDaoCantOpen, "No existe la base de datos en el servidor."},
    {"28", kDaoCantOpen, "El servidor rechazó el usuario o la contraseña."},
    {"08", kDaoDiskIo, "Se perdió la conexión con el servidor PostgreSQL."},
};

// A database call started from inside the hook of a wait for the server.
const char kEnEsperaText[] =
    "El programa espera la respuesta del servidor de datos; esta acción no se hizo. Vuelva a intentarla cuando "
    "termine la espera.";

bool IsLockState(const std::string& state) { return state == "55P03" || state == "40001" || state == "40P01"; }

}  // namespace

DbError PgError(const std::string& sqlState, const std::string& message) {
    std::string msg = message;
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    for (const StateRule& r : kStateRules) {
        const size_t n = std::strlen(r.state);
        if (sqlState.compare(0, n, r.state) != 0) continue;
        int32_t number = r.number;
        const char* text = r.text;
        // "relation ... already exists" is also the server's word for an index.
        if (number == kDaoTableExists && msg.find("index") != std::string::npos) {
            number = kDaoIndexExists;
            text = "El índice ya existe.";
        }
        return DbError{number, std::string(text) + " (" + msg + ")", kSource, 0};
    }
    return DbError{kDaoReserved, "Error del servidor de base de datos. (" + msg + ")", kSource, 0};
}

std::string PgConnectForLog(const std::string& connect) {
    // keyword = value pairs, values optionally in single quotes.
    std::string out;
    size_t i = 0;
    const size_t n = connect.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(connect[i]))) ++i;
        if (i >= n) break;
        size_t k = i;
        while (k < n && connect[k] != '=' && !std::isspace(static_cast<unsigned char>(connect[k]))) ++k;
        const std::string key = connect.substr(i, k - i);
        while (k < n && std::isspace(static_cast<unsigned char>(connect[k]))) ++k;
        if (k < n && connect[k] == '=') ++k;
        while (k < n && std::isspace(static_cast<unsigned char>(connect[k]))) ++k;
        std::string value;
        if (k < n && connect[k] == '\'') {
            ++k;
            while (k < n && connect[k] != '\'') {
                if (connect[k] == '\\' && k + 1 < n) ++k;
                value += connect[k++];
            }
            ++k;
        } else {
            while (k < n && !std::isspace(static_cast<unsigned char>(connect[k]))) value += connect[k++];
        }
        i = k;
        if (EqualNoCase(key, "password")) continue;
        if (!out.empty()) out += ' ';
        out += key + "=" + value;
    }
    return out;
}

namespace {

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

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

// Just past the quoted text or name that starts at i (its quote doubled
// inside it stands for itself), or the end of an unclosed one.
size_t QuotedEnd(const std::string& sql, size_t i) {
    const char q = sql[i];
    const size_t n = sql.size();
    size_t j = i + 1;
    while (j < n && !(sql[j] == q && (j + 1 >= n || sql[j + 1] != q))) j += sql[j] == q ? 2 : 1;
    return std::min(j + 1, n);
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
        } else if (WordChar(c)) {
            size_t j = i;
            while (j < n && WordChar(sql[j])) ++j;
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
        } else if (WordChar(c)) {
            size_t j = i;
            while (j < n && WordChar(sql[j])) ++j;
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

// The names of a statement as the program wrote them, by their lower-case
// form: the server folds every unquoted name, so a result column named
// "totalhaber" was written "TotalHaber" somewhere in the text.  A name
// written after AS (a column's alias) is preferred to any other spelling.
struct Spelling {
    std::string text;
    bool alias = false;
};

std::unordered_map<std::string, Spelling> StatementSpellings(const std::string& sql) {
    std::unordered_map<std::string, Spelling> out;
    auto nameChar = [](char c) { return WordChar(c) || static_cast<unsigned char>(c) >= 0x80; };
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

}  // namespace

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
            size_t j = i + 1;
            for (;;) {
                while (j < n && sql[j] != '\'') ++j;
                if (j + 1 < n && sql[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            j = std::min(j + 1, n);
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
        } else if (WordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < n && WordChar(sql[j])) ++j;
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
                while (m < n && WordChar(sql[m])) ++m;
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
                while (e < n && WordChar(sql[e])) ++e;
                if (EqualNoCase(std::string_view(sql).substr(m, e - m), "AUTOINCREMENT")) {
                    out += "GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                    j = e;
                } else {
                    out += word;
                }
            } else if (ddl && !qualified && upper == "COLLATE") {
                // COLLATE BINARY is the server's byte order, "C".
                size_t e = k;
                while (e < n && WordChar(sql[e])) ++e;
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
            while (j < n && (WordChar(sql[j]) || sql[j] == '.')) ++j;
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

namespace {

// The server objects the program's SQL uses: collations, the column types
// of the embedded engine as domains, and the functions the embedded engine
// registers on each of its connections.  Made once per database, in one
// transaction, the first time a connection finds them missing; the version
// row tells a later program that made them differently.
const char kServerObjectsVersion[] = "1";

std::string FoldTranslateArgs(std::string& from, std::string& to) {
    // The characters FoldEs changes one for one: ASCII capitals and the
    // letters of Latin-1 and Latin Extended-A.
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        from += static_cast<char>(c);
        to += static_cast<char>(c + 32);
    }
    for (char32_t c = 0xC0; c <= 0x17F; ++c) {
        std::string one;
        if (c < 0x800) {
            one += static_cast<char>(0xC0 | (c >> 6));
            one += static_cast<char>(0x80 | (c & 0x3F));
        }
        const std::string folded = FoldEs(one);
        if (folded == one || folded.empty()) continue;
        from += one;
        to += folded;
    }
    return from;
}

std::string SqlQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

std::vector<std::string> ServerObjectStatements() {
    std::string from, to;
    FoldTranslateArgs(from, to);
    // n or N followed by a combining tilde is ñ; other combining marks go.
    const std::string fold =
        "translate(regexp_replace(replace(replace($1 COLLATE \"C\", 'n' || chr(771), 'ñ'), 'N' || chr(771), 'ñ'), "
        "'[\u0300-\u036F]', '', 'g'), " +
        SqlQuoted(from) + ", " + SqlQuoted(to) + ")";
    const char* kDay0 = "DATE '1899-12-30'";
    std::vector<std::string> s = {
        "CREATE TABLE IF NOT EXISTS qsr_server (version text NOT NULL)",
        // Spanish order without regard to case or accents, ñ after n.
        "CREATE COLLATION IF NOT EXISTS es (provider = icu, locale = 'es-u-ks-level1', deterministic = false)",
        "CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)",
        // Column types of the embedded engine's table definitions.  Dates
        // are day numbers and single and currency values are kept as
        // doubles, as the embedded files keep them: the same figures on
        // both engines.
        "DO $$ BEGIN "
        "IF to_regtype('yesno') IS NULL THEN CREATE DOMAIN yesno AS smallint; END IF; "
        "IF to_regtype('byte') IS NULL THEN CREATE DOMAIN byte AS smallint; END IF; "
        "IF to_regtype('currency') IS NULL THEN CREATE DOMAIN currency AS double precision; END IF; "
        "IF to_regtype('single') IS NULL THEN CREATE DOMAIN single AS double precision; END IF; "
        "IF to_regtype('datetime') IS NULL THEN CREATE DOMAIN datetime AS double precision; END IF; "
        "IF to_regtype('longtext') IS NULL THEN CREATE DOMAIN longtext AS text; END IF; "
        "IF to_regtype('blob') IS NULL THEN CREATE DOMAIN blob AS bytea; END IF; "
        "IF to_regtype('guid') IS NULL THEN CREATE DOMAIN guid AS varchar(38); END IF; "
        "END $$",
        "CREATE OR REPLACE FUNCTION qsr_fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ "
        "SELECT " + fold + " $f$",
        // LIKE that folds as the embedded engine's: texts and pattern folded.
        "CREATE OR REPLACE FUNCTION qsr_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT (qsr_fold($2) COLLATE \"C\") LIKE (qsr_fold($1) COLLATE \"C\") $f$",
        // The LIKE operator on text columns (those of the Spanish collation
        // refuse the server's own): the same folding, for plain and NOT LIKE.
        "CREATE OR REPLACE FUNCTION qsr_like_op(varchar, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT (qsr_fold($1) COLLATE \"C\") LIKE (qsr_fold($2) COLLATE \"C\") $f$",
        "CREATE OR REPLACE FUNCTION qsr_notlike_op(varchar, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT NOT ((qsr_fold($1) COLLATE \"C\") LIKE (qsr_fold($2) COLLATE \"C\")) $f$",
        "DO $$ BEGIN "
        "IF to_regoperator('public.~~(varchar,text)') IS NULL THEN "
        "CREATE OPERATOR public.~~ (LEFTARG = varchar, RIGHTARG = text, FUNCTION = qsr_like_op); END IF; "
        "IF to_regoperator('public.!~~(varchar,text)') IS NULL THEN "
        "CREATE OPERATOR public.!~~ (LEFTARG = varchar, RIGHTARG = text, FUNCTION = qsr_notlike_op); END IF; "
        "END $$",
        "CREATE OR REPLACE FUNCTION mid(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT substr($1, floor($2)::int) $f$",
        "CREATE OR REPLACE FUNCTION mid(text, double precision, double precision) RETURNS text LANGUAGE sql "
        "IMMUTABLE STRICT AS $f$ SELECT substr($1, floor($2)::int, floor($3)::int) $f$",
        "CREATE OR REPLACE FUNCTION left(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT pg_catalog.left($1, floor($2)::int) $f$",
        "CREATE OR REPLACE FUNCTION right(text, double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT pg_catalog.right($1, floor($2)::int) $f$",
        "CREATE OR REPLACE FUNCTION instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT strpos(lower($1 COLLATE \"C\"), lower($2 COLLATE \"C\")) $f$",
        "CREATE OR REPLACE FUNCTION instr(double precision, text, text) RETURNS integer LANGUAGE sql "
        "IMMUTABLE STRICT AS $f$ SELECT CASE WHEN strpos(lower(substr($2, floor($1)::int) COLLATE \"C\"), "
        "lower($3 COLLATE \"C\")) = 0 THEN 0 ELSE strpos(lower(substr($2, floor($1)::int) COLLATE \"C\"), "
        "lower($3 COLLATE \"C\")) + floor($1)::int - 1 END $f$",
        "CREATE OR REPLACE FUNCTION len(text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT char_length($1) $f$",
        "CREATE OR REPLACE FUNCTION qsr_int(double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT floor($1)::bigint $f$",
        "CREATE OR REPLACE FUNCTION val(text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$ "
        "SELECT coalesce(nullif(substring(ltrim($1) from '^[-+]?[0-9]*\\.?[0-9]+'), '')::double precision, 0) $f$",
        "CREATE OR REPLACE FUNCTION val(double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$ "
        "SELECT coalesce($1, 0) $f$",
        "CREATE OR REPLACE FUNCTION nz(anycompatible, anycompatible) RETURNS anycompatible LANGUAGE sql "
        "IMMUTABLE AS $f$ SELECT coalesce($1, $2) $f$",
        "CREATE OR REPLACE FUNCTION nz(text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce($1, '') $f$",
        "CREATE OR REPLACE FUNCTION lcase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT lower($1) $f$",
        "CREATE OR REPLACE FUNCTION ucase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ "
        "SELECT upper($1) $f$",
        std::string("CREATE OR REPLACE FUNCTION year(double precision) RETURNS integer LANGUAGE sql IMMUTABLE "
                    "STRICT AS $f$ SELECT extract(year FROM ") + kDay0 + " + floor($1)::int)::int $f$",
        std::string("CREATE OR REPLACE FUNCTION month(double precision) RETURNS integer LANGUAGE sql IMMUTABLE "
                    "STRICT AS $f$ SELECT extract(month FROM ") + kDay0 + " + floor($1)::int)::int $f$",
        std::string("CREATE OR REPLACE FUNCTION day(double precision) RETURNS integer LANGUAGE sql IMMUTABLE "
                    "STRICT AS $f$ SELECT extract(day FROM ") + kDay0 + " + floor($1)::int)::int $f$",
        "CREATE OR REPLACE FUNCTION qsr_now() RETURNS double precision LANGUAGE sql STABLE AS $f$ "
        "SELECT extract(epoch FROM localtimestamp)::double precision / 86400.0 + 25569 $f$",
        "CREATE OR REPLACE FUNCTION iif(boolean, anycompatible, anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $f$",
        "CREATE OR REPLACE FUNCTION iif(double precision, anycompatible, anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN coalesce($1, 0) <> 0 THEN $2 ELSE $3 END $f$",
        "DELETE FROM qsr_server",
        std::string("INSERT INTO qsr_server (version) VALUES ('") + kServerObjectsVersion + "')",
    };
    return s;
}

// A result of libpq, cleared when it goes.
struct PgResult {
    PGresult* r = nullptr;
    explicit PgResult(PGresult* p = nullptr) : r(p) {}
    ~PgResult() { PQclear(r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept {
        if (this != &o) {
            PQclear(r);
            r = o.r;
            o.r = nullptr;
        }
        return *this;
    }
};

class PgDatabase final : public Database {
public:
    PgDatabase(PGconn* conn, std::string connect, bool readOnly)
        : conn_(conn), connect_(std::move(connect)), readOnly_(readOnly) {
        name_ = PQdb(conn_) ? PQdb(conn_) : "";
        esperaMs_ = PgEsperaMaxima(conn_);
        // Sent as the server takes it (PgEsperaRespuesta): a server that
        // stops reading never holds the window in a send.
        PQsetnonblocking(conn_, 1);
    }
    ~PgDatabase() override { Close(); }

    int16_t Dialect() const override { return kDialectServer; }
    const std::string& Name() const override { return name_; }
    const std::string& Connect() const override { return connect_; }
    std::string EngineVersion() override {
        const int v = conn_ ? PQserverVersion(conn_) : 0;
        return "PostgreSQL " + std::to_string(v / 10000) + "." + std::to_string(v % 10000);
    }
    bool IsOpen() const override { return conn_ != nullptr; }

    void Close() override {
        if (!conn_) return;
        // A recordset still reading keeps its rows.
        DrainStream();
        PQfinish(conn_);
        conn_ = nullptr;
        onItsWay_.reset();
        outcomes_.clear();
        transLevel_ = 0;
        lost_ = false;
        pending_.clear();
        cache_.clear();
        lru_.clear();
        kept_.clear();
    }

    int64_t Execute(const std::string& sql, const DbParams& params) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        // The embedded engine's settings of a connection mean nothing here.
        if (FirstWord(sql) == "PRAGMA") return 0;
        return Run(Acquire(0, sql, params), params, nullptr);
    }
    int64_t ExecutePrepared(const StatementKey& key, const DbParams& params) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        return Run(Acquire(key.id, key.sql, params), params, nullptr);
    }
    DbResult Query(const std::string& sql, const DbParams& params) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        DbResult result;
        Run(Acquire(0, sql, params), params, &result);
        return result;
    }
    DbResult QueryPrepared(const StatementKey& key, const DbParams& params) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        DbResult result;
        Run(Acquire(key.id, key.sql, params), params, &result);
        return result;
    }
    DbResult QueryFirst(const std::string& sql, const DbParams& params, std::unique_ptr<DbCursor>& rest) override {
        const Llamada llamada(*this);
        rest.reset();
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        return First(Acquire(0, sql, params), params, rest);
    }
    DbResult QueryPreparedFirst(const StatementKey& key, const DbParams& params,
                                std::unique_ptr<DbCursor>& rest) override {
        const Llamada llamada(*this);
        rest.reset();
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        return First(Acquire(key.id, key.sql, params), params, rest);
    }

    int64_t LastInsertId() override { return lastInsertId_; }

    void BeginTrans() override {
        const Llamada llamada(*this);
        CheckOpen();
        if (transLevel_ == 0) AseguraConexion();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        if (transLevel_ == 0)
            Command(readOnly_ ? "BEGIN READ ONLY" : "BEGIN");
        else
            pending_.push_back("SAVEPOINT qsr_t" + std::to_string(transLevel_));
        ++transLevel_;
    }

    void CommitTrans() override {
        const Llamada llamada(*this);
        if (transLevel_ == 0) NoTransaction();
        // A nested level's end waits, as its release does, for the next
        // statement; the transaction's, for the batch sent ahead.
        const PgVigilaEspera vigila(conn_, esperaMs_);
        if (transLevel_ == 1 && onItsWay_) Arrive();
        RefuseIfLost();
        if (transLevel_ == 1) {
            outcomes_.clear();
            // A refused commit (a deferred check, a serialisation failure)
            // leaves nothing written: the level is gone either way.
            transLevel_ = 0;
            // The commit takes every savepoint with it.
            pending_.clear();
            std::unordered_map<std::string, int64_t> written;
            written.swap(txnWritten_);
            Command("COMMIT");
            for (const auto& [table, rows] : written) Written(table, rows);
            return;
        }
        const std::string sp = "qsr_t" + std::to_string(transLevel_ - 1);
        if (!pending_.empty() && pending_.back() == "SAVEPOINT " + sp)
            pending_.pop_back();  // nothing ran inside it
        else
            pending_.push_back("RELEASE SAVEPOINT " + sp);
        --transLevel_;
    }

    void Rollback() override {
        const Llamada llamada(*this);
        if (transLevel_ == 0) NoTransaction();
        if (onItsWay_) Arrive();
        if (transLevel_ == 1) outcomes_.clear();
        if (lost_) {
            pending_.clear();
            if (--transLevel_ == 0) {
                lost_ = false;
                txnWritten_.clear();
            }
            TouchSchema();
            return;
        }
        if (transLevel_ == 1) {
            transLevel_ = 0;
            pending_.clear();
            txnWritten_.clear();
            Command("ROLLBACK");
        } else {
            const std::string sp = "qsr_t" + std::to_string(transLevel_ - 1);
            if (!pending_.empty() && pending_.back() == "SAVEPOINT " + sp)
                pending_.pop_back();  // nothing ran inside it
            else
                Command("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
            --transLevel_;
        }
        TouchSchema();
    }

    int TransLevel() const override { return transLevel_; }
    bool TransactionLost() const override { return lost_; }

    void Attach(const std::string&, const std::string&) override {
        ThrowDbError(kDaoNotSupported, "El servidor no enlaza archivos de datos: todos los datos están en él.",
                     kSource);
    }
    void Detach(const std::string&) override {}

    ObjectInfo FindObject(const std::string& name, const std::string& schema) override {
        const Llamada llamada(*this);
        CheckOpen();
        const std::string s = schema.empty() || schema == "main" ? "public" : schema;
        PgResult r = Raw("SELECT n.nspname, c.relkind, c.relname FROM pg_class c JOIN pg_namespace n ON "
                         "n.oid = c.relnamespace WHERE c.relkind IN ('r','v','p') AND lower(c.relname) = lower($1) "
                         "AND (n.nspname = $2 OR ($3 AND n.oid = pg_my_temp_schema())) "
                         "ORDER BY n.oid = pg_my_temp_schema() DESC LIMIT 1",
                         {name, s, schema.empty() ? "t" : "f"});
        if (PQntuples(r.r) == 0) return ObjectInfo{};
        const std::string kind = PQgetvalue(r.r, 0, 1);
        std::string stored = PQgetvalue(r.r, 0, 2);
        // The server keeps the name in lower case; the catalogue as the
        // program wrote it.
        Declared dc{stored, std::string(), std::string()};
        if (kind != "v" && CatalogueTable(dc)) stored = dc.table;
        return ObjectInfo{schema.empty() ? "main" : schema, kind == "v" ? "view" : "table", stored};
    }

    std::vector<ColumnInfo> TableColumns(const std::string& table, const std::string& schema) override {
        const Llamada llamada(*this);
        CheckOpen();
        PgResult r = Raw(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod), coalesce(co.collname, ''), "
            "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), a.attnotnull, a.attidentity <> '', "
            "coalesce(array_position(pk.conkey, a.attnum), 0) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "LEFT JOIN pg_collation co ON co.oid = a.attcollation AND a.attcollation <> "
            "(SELECT t.typcollation FROM pg_type t WHERE t.oid = a.atttypid) "
            "LEFT JOIN pg_constraint pk ON pk.conrelid = c.oid AND pk.contype = 'p' "
            "WHERE lower(c.relname) = lower($1) AND " + std::string(kSchemaCondition) +
                " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            {table, SchemaName(schema)});
        std::vector<ColumnInfo> cols;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            ColumnInfo c;
            c.name = PQgetvalue(r.r, i, 0);
            c.decl = PQgetvalue(r.r, i, 1);
            c.collation = PQgetvalue(r.r, i, 2);
            c.defaultSql = PlainDefault(PQgetvalue(r.r, i, 3));
            c.notNull = PQgetvalue(r.r, i, 4)[0] == 't';
            c.autoIncrement = PQgetvalue(r.r, i, 5)[0] == 't';
            c.pk = std::atoi(PQgetvalue(r.r, i, 6));
            cols.push_back(std::move(c));
        }
        return cols;
    }

    std::vector<IndexInfo> TableIndexes(const std::string& table, const std::string& schema) override {
        const Llamada llamada(*this);
        CheckOpen();
        PgResult r = Raw(
            "SELECT i.relname, x.indisunique, x.indisprimary, "
            "EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.contype = 'u'), "
            "pg_get_indexdef(x.indexrelid), "
            "(SELECT string_agg(CASE WHEN x.indoption[k.n - 1] & 1 = 1 THEN '-' ELSE '' END || a.attname, ',' "
            "ORDER BY k.n) FROM unnest(x.indkey) WITH ORDINALITY AS k(attnum, n) "
            "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum) "
            "FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE lower(c.relname) = lower($1) AND " + std::string(kSchemaCondition) + " ORDER BY i.relname",
            {table, SchemaName(schema)});
        std::vector<IndexInfo> list;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            IndexInfo idx;
            idx.name = PQgetvalue(r.r, i, 0);
            idx.unique = PQgetvalue(r.r, i, 1)[0] == 't';
            const bool primary = PQgetvalue(r.r, i, 2)[0] == 't';
            const bool constraint = PQgetvalue(r.r, i, 3)[0] == 't';
            idx.origin = primary ? 'p' : constraint ? 'u' : 'c';
            if (idx.origin == 'c') idx.sql = PQgetvalue(r.r, i, 4);
            std::string fields = PQgetvalue(r.r, i, 5);
            size_t from = 0;
            while (from <= fields.size() && !fields.empty()) {
                const size_t cut = fields.find(',', from);
                idx.fields.push_back(fields.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
                if (cut == std::string::npos) break;
                from = cut + 1;
            }
            list.push_back(std::move(idx));
        }
        return list;
    }

    // The sequence numbering a table's identity column, with the column
    // and the table's qualified name; false when the table has none.
    struct Serial {
        std::string key, qualified, sequence;
    };
    bool SerialOf(const std::string& table, const std::string& schema, Serial& s) {
        CheckOpen();
        for (const ColumnInfo& c : TableColumns(table, schema)) {
            if (c.autoIncrement) s.key = c.name;
            if (c.pk > 1) return false;
        }
        if (s.key.empty()) return false;
        s.qualified = QuoteIdent(SchemaName(schema)) + "." + QuoteIdent(LowerAscii(table));
        PgResult seq = Raw("SELECT pg_get_serial_sequence($1, $2)", {s.qualified, s.key});
        if (PQgetisnull(seq.r, 0, 0)) return false;
        s.sequence = PQgetvalue(seq.r, 0, 0);
        return true;
    }

    int64_t NextIdentity(const std::string& table, const std::string& schema) override {
        const Llamada llamada(*this);
        Serial s;
        if (!SerialOf(table, schema, s)) return 0;
        // The sequence's next value without taking it; a value set by hand
        // above it counts too.
        PgResult r = Raw("SELECT coalesce(s.last_value + s.increment_by, s.start_value) FROM pg_sequences s "
                         "WHERE format('%I.%I', s.schemaname, s.sequencename)::regclass = $1::regclass",
                         {s.sequence});
        if (PQntuples(r.r) == 0) return 0;
        int64_t next = std::atoll(PQgetvalue(r.r, 0, 0));
        PgResult mx = Raw("SELECT coalesce(max(" + QuoteIdent(s.key) + "), 0) FROM " + s.qualified, {});
        next = std::max(next, static_cast<int64_t>(std::atoll(PQgetvalue(mx.r, 0, 0))) + 1);
        return next;
    }

    int64_t TakeIdentity(const std::string& table, const std::string& schema) override {
        const Llamada llamada(*this);
        Serial s;
        if (!SerialOf(table, schema, s)) return 0;
        // Taken from the sequence: a row written with it leaves the sequence
        // behind, so a later insert that leaves the key to the server never
        // meets it.  Rows written by hand above the sequence move it on.
        PgResult r = Raw("SELECT setval($1::regclass, greatest(nextval($1::regclass), (SELECT coalesce(max(" +
                             QuoteIdent(s.key) + "), 0) + 1 FROM " + s.qualified + ")))",
                         {s.sequence});
        const int64_t id = std::atoll(PQgetvalue(r.r, 0, 0));
        return id;
    }

    std::vector<ViewText> DependentViews(const std::string& table, const std::string& schema) override {
        const Llamada llamada(*this);
        CheckOpen();
        // A view reads a relation through its rule; the deepest path from
        // the table orders the views so that each comes after those it reads.
        PgResult r = Raw(
            "WITH RECURSIVE t AS (SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE lower(c.relname) = lower($1) AND " + std::string(kSchemaCondition) +
                " AND c.relkind IN ('r','p')), "
                "dep(oid, depth) AS (SELECT r.ev_class, 1 FROM t JOIN pg_depend d ON d.refobjid = t.oid "
                "AND d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass "
                "JOIN pg_rewrite r ON r.oid = d.objid WHERE r.ev_class <> t.oid "
                "UNION SELECT r.ev_class, dep.depth + 1 FROM dep JOIN pg_depend d ON d.refobjid = dep.oid "
                "AND d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass "
                "JOIN pg_rewrite r ON r.oid = d.objid WHERE r.ev_class <> dep.oid) "
                "SELECT CASE WHEN n.oid = pg_my_temp_schema() THEN 'pg_temp' ELSE n.nspname END, c.relname, "
                "pg_get_viewdef(c.oid) FROM dep JOIN pg_class c ON c.oid = dep.oid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'v' "
                "GROUP BY n.oid, n.nspname, c.oid, c.relname ORDER BY max(dep.depth), c.oid",
            {table, SchemaName(schema)});
        std::vector<ViewText> views;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            ViewText v{PQgetvalue(r.r, i, 0), PQgetvalue(r.r, i, 1), PQgetvalue(r.r, i, 2)};
            while (!v.sql.empty() && (v.sql.back() == ';' || std::isspace(static_cast<unsigned char>(v.sql.back()))))
                v.sql.pop_back();
            views.push_back(std::move(v));
        }
        return views;
    }

    void MakeView(const ViewText& view) override {
        const Llamada llamada(*this);
        // The server's own text: not the program's SQL, so not rewritten.
        Raw("CREATE VIEW " + QuoteIdent(view.schema) + "." + QuoteIdent(view.name) + " AS " + view.sql, {});
        TouchSchema();
    }

private:
    struct Entry {
        std::string name;        // the server's name of the prepared statement
        std::shared_ptr<const DbColumns> columns;
        std::vector<Oid> types;  // of the result's columns
        std::vector<char> untyped;  // expression columns: typed by their values
        uint64_t stamp = 0;
        bool changesSchema = false;
        bool countsRows = false;
        bool inserts = false;
        char creates = 0;        // what a CREATE makes: 't'able, 'v'iew, 'i'ndex
        std::string identity;    // the identity column an INSERT returns ("" none)
        std::list<std::string>::iterator lru;
        bool byText = false;
        std::string target;      // the table an INSERT, UPDATE or DELETE writes
        bool reads = false;      // a SELECT that writes nothing: its rows may be streamed
    };

    static constexpr size_t kCacheSize = 256;

    std::string SchemaName(const std::string& schema) const {
        return schema.empty() || schema == "main" ? "public" : schema;
    }
    // The schema is the query's second value (SchemaName).
    static constexpr const char* kSchemaCondition =
        "(CASE WHEN $2 = 'temp' THEN n.oid = pg_my_temp_schema() ELSE n.nspname = $2 END)";

    [[noreturn]] void NoTransaction() {
        ThrowDbError(3034, "Intentó confirmar o revertir una transacción sin haberla iniciado.", kSource);
    }

    void CheckOpen() {
        DrainStream();
        if (!conn_)
            ThrowDbError(3420, "El objeto de base de datos ya no es válido (la base de datos está cerrada).",
                         kSource);
    }

    void RefuseIfLost() {
        DrainStream();
        if (!lost_) {
            if (transLevel_ == 0) AseguraConexion();
            return;
        }
        // A lost connection's text already says the save was given up.
        if (lostError_.Number == kDaoDiskIo) ThrowDbError(lostError_.Number, lostError_.Description, kSource);
        ThrowDbError(lostError_.Number,
                     "El servidor PostgreSQL revirtió la transacción en curso por un error anterior; no se grabó "
                     "nada de ella. " + lostError_.Description,
                     kSource, lostError_.HelpContext);
    }

    // A connection lost while in use: the clerk's text (the server and port,
    // what became of the work, what to do); libpq's goes to the log.
    DbError ConexionPerdida(const std::string& detail) {
        return DbError{kDaoDiskIo, PgMensajeConexionPerdida(conn_, transLevel_ > 0, detail), kSource, 0};
    }

    // Outside a transaction, a connection the server closed (it restarted,
    // or a wait for it was cut) is opened again, once per action, before
    // the action's statement; the session's settings go with it and the
    // statements prepared on the old one are forgotten.  A server that is
    // still away throws the clerk's text.
    void AseguraConexion() {
        if (!conn_ || onItsWay_ || PgConexionViva(conn_)) return;
        WriteLog("PostgreSQL: la conexión con el servidor (" + PgDondeServidor(conn_) + ") se cerró; se vuelve a conectar.");
        cache_.clear();
        lru_.clear();
        kept_.clear();
        pending_.clear();
        const bool detenida = PgEsperaConexion(conn_, true);
        if (PQstatus(conn_) != CONNECTION_OK) {
            const DbError e{kDaoDiskIo,
                            detenida ? PgMensajeEsperaDetenida(conn_, false)
                                     : PgMensajeSinRespuesta(conn_, PQerrorMessage(conn_)),
                            kSource, 0};
            DbErrors().assign(1, e);
            throw DbException(e);
        }
        try {
            PgPreparaSesion(conn_, readOnly_);
        } catch (const DbException&) {
            const DbError e{kDaoDiskIo, PgMensajeSinRespuesta(conn_, PQerrorMessage(conn_)), kSource, 0};
            DbErrors().assign(1, e);
            throw DbException(e);
        }
        esperaMs_ = PgEsperaMaxima(conn_);
        PQsetnonblocking(conn_, 1);
        WriteLog("PostgreSQL: conexión restablecida (" + PgDondeServidor(conn_) + ").");
    }

    [[noreturn]] void FailResult(const PGresult* r) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        std::string msg = r ? PQresultErrorMessage(r) : "";
        if (msg.empty() && conn_) msg = PQerrorMessage(conn_);
        const std::string st = state ? state : (conn_ && PQstatus(conn_) != CONNECTION_OK ? "08006" : "");
        DbError e = PgError(st, msg);
        if (detenida_) {
            // The clerk stopped the wait: whatever the server said (the
            // cancellation, or nothing before the connection was cut), the
            // action is not done, and a transaction under way is given up.
            WriteLog("PostgreSQL: " + msg);
            e = DbError{kDaoDiskIo, PgMensajeEsperaDetenida(conn_, transLevel_ > 0), kSource, 0};
            if (transLevel_ > 0) {
                lost_ = true;
                lostError_ = e;
                pending_.clear();
                txnWritten_.clear();
                if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
                    PgResult back(EsperaExec("ROLLBACK"));
                }
            }
            DbErrors().assign(1, e);
            throw DbException(e);
        }
        const bool perdida = st.compare(0, 2, "08") == 0 || (conn_ && PQstatus(conn_) == CONNECTION_BAD);
        if (perdida) e = ConexionPerdida(msg);
        if (perdida && transLevel_ > 0) {
            lost_ = true;
            lostError_ = e;
            pending_.clear();
            txnWritten_.clear();
        } else if (transLevel_ > 0 && IsLockState(st)) {
            // The server gives up the whole transaction on a lock it could
            // not get or a conflict with another session; so does this
            // connection: nothing of it is written, and the caller is told.
            e.Description = "El servidor PostgreSQL revirtió la transacción: no se grabó nada de ella. " +
                            e.Description;
            lost_ = true;
            lostError_ = e;
            pending_.clear();
            txnWritten_.clear();
            if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
                PGresult* rb = EsperaExec("ROLLBACK");
                PQclear(rb);
            }
        }
        DbErrors().assign(1, e);
        throw DbException(e);
    }

    // A statement without values or result, run as it stands.
    void Command(const std::string& sql) {
        CheckOpen();
        ArriveFirst();
        // The savepoint commands waiting for a statement go in the same round trip.
        std::string text;
        for (const std::string& c : pending_) text += c + "; ";
        pending_.clear();
        text += sql;
        PgResult r(EsperaExec(text.c_str()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) FailResult(r.r);
    }

    // A catalogue query of this layer (its own text, text values).
    PgResult Raw(const std::string& sql, const std::vector<std::string>& values) {
        CheckOpen();
        ArriveFirst();
        std::vector<const char*> v;
        for (const std::string& s : values) v.push_back(s.c_str());
        const bool savepoint = transLevel_ > 0;
        if (savepoint) Command("SAVEPOINT qsr_s");
        PgResult r(EsperaParams(sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr,
                                0));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK && PQresultStatus(r.r) != PGRES_COMMAND_OK) {
            if (savepoint) UndoStatement();
            FailResult(r.r);
        }
        if (savepoint) Command("RELEASE SAVEPOINT qsr_s");
        return r;
    }

    void UndoStatement() {
        PgResult a(EsperaExec("ROLLBACK TO SAVEPOINT qsr_s"));
        PgResult b(EsperaExec("RELEASE SAVEPOINT qsr_s"));
    }

    // libpq's PQexec family, its answers waited for a slice at a time
    // (PgEsperaRespuesta) so that the window is told of a long wait and the
    // clerk may stop it: the last result of what was sent, or null when it
    // could not be sent (PQerrorMessage says why).
    PGresult* EsperaExec(const char* sql) {
        Libre();
        return Respuesta(PQsendQuery(conn_, sql));
    }
    PGresult* EsperaParams(const char* sql, int n, const Oid* types, const char* const* values, const int* lengths,
                           const int* formats, int resultFormat) {
        Libre();
        return Respuesta(PQsendQueryParams(conn_, sql, n, types, values, lengths, formats, resultFormat));
    }
    PGresult* EsperaPrepared(const char* name, int n, const char* const* values, const int* lengths,
                             const int* formats, int resultFormat) {
        Libre();
        return Respuesta(PQsendQueryPrepared(conn_, name, n, values, lengths, formats, resultFormat));
    }
    PGresult* EsperaPrepare(const char* name, const char* sql, int n, const Oid* types) {
        Libre();
        return Respuesta(PQsendPrepare(conn_, name, sql, n, types));
    }
    PGresult* EsperaDescribe(const char* name) {
        Libre();
        return Respuesta(PQsendDescribePrepared(conn_, name));
    }

    // The results of an earlier command that nobody read are let go, as
    // PQexec does, so that the next one can be sent.
    void Libre() {
        while (!PQisBusy(conn_)) {
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            PQclear(r);
        }
    }

    PGresult* Respuesta(bool sent) {
        if (!sent) return nullptr;
        PGresult* last = nullptr;
        while (PGresult* r = Siguiente()) {
            PQclear(last);
            last = r;
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH ||
                PQstatus(conn_) == CONNECTION_BAD)
                break;
        }
        return last;
    }

    // The next result of what was sent, once it is all there.
    PGresult* Siguiente() {
        detenida_ = PgEsperaRespuesta(conn_, esperaMs_, detenida_);
        return PQgetResult(conn_);
    }

    // One call of the program on this connection, however many it makes
    // of its own: a stop of the clerk's holds for the rest of it, and none
    // may start from inside a wait's hook (the connection is in the middle
    // of one).
    class Llamada {
    public:
        explicit Llamada(PgDatabase& db) : db_(db) {
            if (EnEsperaServidor())
                ThrowDbError(kDaoReserved, kEnEsperaText, kSource);
            if (db_.llamadas_++ == 0) db_.detenida_ = false;
        }
        ~Llamada() { --db_.llamadas_; }
        Llamada(const Llamada&) = delete;
        Llamada& operator=(const Llamada&) = delete;

    private:
        PgDatabase& db_;
    };

    static Oid ParamType(const DbValue& v) {
        switch (v.kind()) {
            case DbValue::Kind::Integer: return kOidInt8;
            case DbValue::Kind::Real: return kOidFloat8;
            case DbValue::Kind::Blob: return kOidBytea;
            default: return 0;  // text and NULL: the server takes the column's type
        }
    }

    static std::string Signature(const DbParams& params) {
        std::string s;
        s.reserve(params.size());
        for (const DbValue& v : params) s += static_cast<char>('a' + static_cast<int>(v.kind()));
        return s;
    }

    Entry& Acquire(uint32_t id, const std::string& sql, const DbParams& params) {
        CheckOpen();
        ArriveFirst();
        if (stamp_ != SchemaStamp()) {
            // A table changed: plans and result types of the prepared
            // statements may no longer hold.
            PgResult r(EsperaExec("DEALLOCATE ALL"));
            cache_.clear();
            lru_.clear();
            kept_.clear();
            declared_.clear();
            keys_.clear();
            stamp_ = SchemaStamp();
        }
        const std::string sig = Signature(params);
        if (id != 0) {
            auto& bySig = kept_[id];
            auto it = bySig.find(sig);
            if (it != bySig.end()) return it->second;
            Entry e;
            Prepare(e, sql, params);
            return bySig.emplace(sig, std::move(e)).first->second;
        }
        const std::string key = sig + '\x01' + sql;
        auto it = cache_.find(key);
        if (it != cache_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second.lru);
            return it->second;
        }
        if (cache_.size() >= kCacheSize) {
            const std::string last = lru_.back();
            auto old = cache_.find(last);
            if (old != cache_.end()) {
                PgResult r(EsperaExec(("DEALLOCATE " + old->second.name).c_str()));
                cache_.erase(old);
            }
            lru_.pop_back();
        }
        Entry e;
        Prepare(e, sql, params);
        lru_.push_front(key);
        e.lru = lru_.begin();
        e.byText = true;
        return cache_.emplace(key, std::move(e)).first->second;
    }

    // The key columns of a table, for INSERT OR REPLACE.
    const std::vector<std::string>& KeyColumns(const std::string& table) {
        auto it = keys_.find(LowerAscii(table));
        if (it != keys_.end()) return it->second;
        std::vector<std::string> cols;
        for (const ColumnInfo& c : TableColumns(table, "")) {
            if (c.pk <= 0) continue;
            if (cols.size() < static_cast<size_t>(c.pk)) cols.resize(static_cast<size_t>(c.pk));
            cols[static_cast<size_t>(c.pk - 1)] = c.name;
        }
        return keys_.emplace(LowerAscii(table), std::move(cols)).first->second;
    }

    // "INSERT OR IGNORE/REPLACE INTO t (cols) ..." in the server's form.
    std::string ConflictForm(const std::string& text) {
        size_t i = text.find_first_not_of(" \t\r\n");
        std::string rest = text.substr(i + 6);  // after INSERT
        size_t k = rest.find_first_not_of(" \t\r\n");
        if (k == std::string::npos || !EqualNoCase(std::string_view(rest).substr(k, 2), "OR")) return text;
        size_t w = rest.find_first_not_of(" \t\r\n", k + 2);
        size_t we = w;
        while (we < rest.size() && WordChar(rest[we])) ++we;
        const std::string how = UpperAscii(rest.substr(w, we - w));
        rest = rest.substr(we);
        if (how == "IGNORE") return "INSERT" + rest + " ON CONFLICT DO NOTHING";
        if (how != "REPLACE") return text;
        // INTO table (columns)
        size_t p = rest.find_first_not_of(" \t\r\n");
        p += 4;  // INTO
        p = rest.find_first_not_of(" \t\r\n", p);
        size_t te = p;
        while (te < rest.size() && (WordChar(rest[te]) || rest[te] == '"' || rest[te] == '.')) ++te;
        std::string table = rest.substr(p, te - p);
        const size_t dot = table.rfind('.');
        if (dot != std::string::npos) table = table.substr(dot + 1);
        table.erase(std::remove(table.begin(), table.end(), '"'), table.end());
        const size_t open = rest.find('(', te);
        const size_t close = rest.find(')', open);
        if (open == std::string::npos || close == std::string::npos) return text;
        std::vector<std::string> cols;
        std::string cur;
        for (size_t c = open + 1; c <= close; ++c) {
            if (rest[c] == ',' || c == close) {
                cur.erase(std::remove_if(cur.begin(), cur.end(),
                                         [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) || ch == '"'; }),
                          cur.end());
                if (!cur.empty()) cols.push_back(LowerAscii(cur));
                cur.clear();
            } else {
                cur += rest[c];
            }
        }
        const std::vector<std::string>& keys = KeyColumns(table);
        if (keys.empty()) return "INSERT" + rest;
        std::string target, set;
        for (const std::string& kcol : keys) target += (target.empty() ? "" : ", ") + QuoteIdent(kcol);
        for (const std::string& c : cols) {
            if (std::find(keys.begin(), keys.end(), c) != keys.end()) continue;
            set += (set.empty() ? "" : ", ") + QuoteIdent(c) + " = EXCLUDED." + QuoteIdent(c);
        }
        return "INSERT" + rest + " ON CONFLICT (" + target + ") " + (set.empty() ? "DO NOTHING" : "DO UPDATE SET " + set);
    }

    // The identity column of the table an INSERT writes, so that the
    // statement returns the new row's number (LastInsertId).
    std::string InsertIdentity(const std::string& text) {
        size_t p = UpperAscii(text).find("INTO");
        if (p == std::string::npos) return std::string();
        p = text.find_first_not_of(" \t\r\n", p + 4);
        size_t te = p;
        while (te < text.size() && (WordChar(text[te]) || text[te] == '"' || text[te] == '.')) ++te;
        std::string table = text.substr(p, te - p);
        const size_t dot = table.rfind('.');
        if (dot != std::string::npos) table = table.substr(dot + 1);
        table.erase(std::remove(table.begin(), table.end(), '"'), table.end());
        auto it = identity_.find(LowerAscii(table));
        if (it != identity_.end()) return it->second;
        std::string key;
        for (const ColumnInfo& c : TableColumns(table, "")) if (c.autoIncrement) key = c.name;
        identity_[LowerAscii(table)] = key;
        return key;
    }

    void Prepare(Entry& e, const std::string& original, const DbParams& params) {
        int marks = 0;
        std::string text = PgStatementText(original, &marks);
        const std::string word = FirstWord(text);
        e.changesSchema = word == "CREATE" || word == "DROP" || word == "ALTER";
        if (word == "CREATE") {
            const std::string upper = UpperAscii(text.substr(0, 40));
            e.creates = upper.find(" VIEW ") != std::string::npos ? 'v' : upper.find(" INDEX ") != std::string::npos ? 'i' : 't';
        }
        e.countsRows = word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "WITH";
        e.inserts = word == "INSERT";
        e.reads = word == "SELECT" && UpperAscii(text).find(" INTO ") == std::string::npos;
        if (word == "INSERT" || word == "UPDATE" || word == "DELETE") e.target = TargetTable(text, word);
        const bool returns = UpperAscii(text).find(" RETURNING ") != std::string::npos;
        if (e.inserts && !returns) {
            text = ConflictForm(text);
            e.identity = InsertIdentity(text);
            if (!e.identity.empty()) text += " RETURNING " + QuoteIdent(e.identity);
        }
        if (static_cast<int>(params.size()) != marks)
            ThrowDbError(kDaoTooFewParameters, "Pocos parámetros. Se esperaba " + std::to_string(marks) + ".",
                         kSource);
        e.name = "q" + std::to_string(++counter_);
        std::vector<Oid> types;
        for (const DbValue& v : params) types.push_back(ParamType(v));
        const bool savepoint = transLevel_ > 0;
        if (savepoint) Command("SAVEPOINT qsr_s");
        PgResult r(EsperaPrepare(e.name.c_str(), text.c_str(), static_cast<int>(types.size()), types.data()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
            if (savepoint) UndoStatement();
            FailResult(r.r);
        }
        PgResult d(EsperaDescribe(e.name.c_str()));
        if (PQresultStatus(d.r) != PGRES_COMMAND_OK) {
            if (savepoint) UndoStatement();
            FailResult(d.r);
        }
        if (savepoint) Command("RELEASE SAVEPOINT qsr_s");
        e.stamp = SchemaStamp();
        if (!(e.inserts && !e.identity.empty())) Describe(e, d.r, original);
    }

    struct Declared {
        std::string table, column, decl;
        bool catalogued = false;  // names as the program's catalogue keeps them
    };

    // The columns of a prepared statement's result, with the DAO type of
    // the table column each comes from.  Their names are given as the
    // embedded engine gives them: an alias as the statement writes it, a
    // table's column as the catalogue keeps it, otherwise as the statement
    // spells it; the server's folded name only when the text has no other.
    void Describe(Entry& e, const PGresult* d, const std::string& original) {
        const int n = PQnfields(d);
        std::unordered_map<std::string, Spelling> spellings;
        if (n > 0) spellings = StatementSpellings(original);
        std::vector<DbColumn> cols;
        e.types.assign(static_cast<size_t>(n), 0);
        e.untyped.assign(static_cast<size_t>(n), 0);
        for (int c = 0; c < n; ++c) {
            DbColumn col;
            col.name = PQfname(d, c);
            bool catalogued = false;
            const Oid table = PQftable(d, c);
            const int attnum = PQftablecol(d, c);
            e.types[static_cast<size_t>(c)] = PQftype(d, c);
            if (table != InvalidOid && attnum > 0) {
                const Declared& dc = DeclaredColumn(table, attnum);
                col.table = dc.table;
                col.origin = dc.column;
                if (col.name == LowerAscii(dc.column)) {
                    col.name = dc.column;
                    catalogued = dc.catalogued;
                }
                JetTypeOfDecl(dc.decl, col.typeCode, col.size);
            }
            auto spelt = spellings.find(LowerAscii(col.name));
            if (spelt != spellings.end() && (spelt->second.alias || !catalogued))
                col.name = spelt->second.text;
            if (col.typeCode == 0) e.untyped[static_cast<size_t>(c)] = 1;
            cols.push_back(std::move(col));
        }
        e.columns = std::make_shared<DbColumns>(std::move(cols));
    }

    const Declared& DeclaredColumn(Oid table, int attnum) {
        const uint64_t key = (static_cast<uint64_t>(table) << 16) | static_cast<uint64_t>(attnum);
        auto it = declared_.find(key);
        if (it != declared_.end()) return it->second;
        const std::string tableText = std::to_string(table), attText = std::to_string(attnum);
        const char* values[] = {tableText.c_str(), attText.c_str()};
        PgResult r(EsperaParams("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                "JOIN pg_class c ON c.oid = a.attrelid WHERE a.attrelid = $1::oid AND a.attnum = $2::int",
                                2, nullptr, values, nullptr, nullptr, 0));
        Declared dc;
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1) {
            dc.table = PQgetvalue(r.r, 0, 0);
            dc.column = PQgetvalue(r.r, 0, 1);
            dc.decl = PQgetvalue(r.r, 0, 2);
            CatalogueCase(dc);
        }
        return declared_.emplace(key, std::move(dc)).first->second;
    }

    // The server keeps names in lower case; the program's catalogue keeps
    // them as the program wrote them, and they are given back so.
    void CatalogueKnown() {
        if (catalogueStamp_ != SchemaStamp() + 1) {
            PgResult c(EsperaExec("SELECT to_regclass('public.qsrcatcampos') IS NOT NULL"));
            hasCatalogue_ = PQresultStatus(c.r) == PGRES_TUPLES_OK && PQgetvalue(c.r, 0, 0)[0] == 't';
            catalogueStamp_ = SchemaStamp() + 1;
        }
    }
    void CatalogueCase(Declared& dc) {
        CatalogueKnown();
        if (!hasCatalogue_) return;
        const char* values[] = {dc.table.c_str(), dc.column.c_str()};
        PgResult r(EsperaParams("SELECT tabla, campo FROM public.qsrcatcampos WHERE tabla = $1 AND campo = $2",
                                2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK || PQntuples(r.r) != 1) return;
        dc.table = PQgetvalue(r.r, 0, 0);
        dc.column = PQgetvalue(r.r, 0, 1);
        dc.catalogued = true;
    }

    // A default as the program wrote it: the server adds the column's type
    // to a literal ("' '::character varying", "(-1)").
    static std::string PlainDefault(std::string d) {
        if (!d.empty() && d.front() == '\'') {
            const size_t close = d.rfind('\'');
            if (close > 0 && d.compare(close + 1, 2, "::") == 0) {
                // A negative number comes back as a quoted text cast to the
                // column's number type: the number as it was written.
                const std::string type = LowerAscii(d.substr(close + 3));
                const std::string inner = d.substr(1, close - 1);
                const bool textType = type.rfind("character", 0) == 0 || type == "text" || type == "longtext" ||
                                      type == "guid" || type == "bytea" || type == "blob";
                if (!textType && inner.size() > 1 && (inner[0] == '-' || inner[0] == '+') &&
                    inner.find_first_not_of("0123456789.", 1) == std::string::npos &&
                    inner.find_first_of("0123456789", 1) != std::string::npos)
                    d = inner;
                else
                    d.resize(close + 1);
            }
        } else if (d.size() > 2 && d.front() == '(' && d.back() == ')' && d[1] == '-' &&
                   d.find_first_not_of("0123456789.", 2) == d.size() - 1) {
            d = d.substr(1, d.size() - 2);
        }
        return d;
    }

    bool CatalogueTable(Declared& dc) {
        CatalogueKnown();
        if (!hasCatalogue_) return false;
        const char* values[] = {dc.table.c_str()};
        PgResult r(EsperaParams("SELECT tabla FROM public.qsrcatcampos WHERE tabla = $1 LIMIT 1", 1, nullptr,
                                values, nullptr, nullptr, 0));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK || PQntuples(r.r) != 1) return false;
        dc.table = PQgetvalue(r.r, 0, 0);
        return true;
    }

    // A number in the server's binary form of int8 and float8: its eight
    // bytes, most significant first.  Sent so, numbers need no text on
    // either side, and a double arrives with every bit it had.
    static uint64_t NetworkOrder(uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
        return v;
    }

    // A statement's values as libpq sends them: numbers in binary, in the
    // order the server reads them; texts and blobs pointing at the values.
    struct Encoded {
        std::vector<uint64_t> numbers;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
    };

    static void Encode(const DbParams& params, Encoded& out) {
        const size_t n = params.size();
        out.numbers.assign(n, 0);
        out.values.assign(n, nullptr);
        out.lengths.assign(n, 0);
        out.formats.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const DbValue& v = params[i];
            switch (v.kind()) {
                case DbValue::Kind::Integer:
                    out.numbers[i] = NetworkOrder(static_cast<uint64_t>(v.I64()));
                    break;
                case DbValue::Kind::Real:
                    out.numbers[i] = NetworkOrder(std::bit_cast<uint64_t>(v.Dbl()));
                    break;
                case DbValue::Kind::Text:
                case DbValue::Kind::Blob:
                    out.values[i] = v.Raw().data();
                    out.lengths[i] = static_cast<int>(v.Raw().size());
                    out.formats[i] = v.kind() == DbValue::Kind::Blob ? 1 : 0;
                    continue;
                default: continue;
            }
            // The statement was prepared with int8 or float8 for this value
            // (ParamType; the value kinds are part of its key).
            out.values[i] = reinterpret_cast<const char*>(&out.numbers[i]);
            out.lengths[i] = 8;
            out.formats[i] = 1;
        }
    }

    // Each statement's values of a batch, in `encoded` (sized to those
    // sent), and where each one's stands.
    static std::vector<const Encoded*> EncodeAll(const std::vector<Batched>& batch, std::vector<Encoded>& encoded) {
        std::vector<const Encoded*> values;
        for (size_t i = 0; i < encoded.size(); ++i) {
            Encode(*batch[i].params, encoded[i]);
            values.push_back(&encoded[i]);
        }
        return values;
    }

    int64_t Run(Entry& e, const DbParams& params, DbResult* result) {
        Encoded enc;
        Encode(params, enc);
        // Inside a transaction a failed statement must not end it: the
        // embedded engine undoes the statement alone, and so does a
        // savepoint around it here, sent in the same round trip.
        if (transLevel_ > 0) {
            std::vector<PgResult> r = InSavepoint({&e}, {&enc});
            return Finish(e, r.front(), result);
        }
        PgResult r(EsperaPrepared(e.name.c_str(), static_cast<int>(params.size()), enc.values.data(),
                                  enc.lengths.data(), enc.formats.data(), 0));
        return Finish(e, r, result);
    }

    void ExecuteBatch(const std::vector<Batched>& batch, std::vector<int64_t>& rows) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        const PgVigilaEspera vigila(conn_, esperaMs_);
        rows.clear();
        // Outside a transaction one round trip would not hold the
        // statements together.
        if (transLevel_ == 0) {
            Database::ExecuteBatch(batch, rows);
            return;
        }
        // Every statement is prepared before any is sent: one the server
        // refuses to prepare stops the batch before anything is written.
        std::vector<Entry*> entries;
        for (const Batched& b : batch) {
            try {
                entries.push_back(&Acquire(b.key.id, b.key.sql, *b.params));
            } catch (const std::exception&) {
                rows.assign(entries.size(), 0);
                throw;
            }
        }
        std::vector<Encoded> encoded(entries.size());
        const std::vector<const Encoded*> values = EncodeAll(batch, encoded);
        std::vector<PgResult> results = InSavepoint(entries, values);
        for (size_t i = 0; i < results.size(); ++i) rows.push_back(Finish(*entries[i], results[i], nullptr));
    }

    uint64_t ExecuteBatchLater(const std::vector<Batched>& batch) override {
        const Llamada llamada(*this);
        RefuseIfLost();
        // Outside a transaction nothing would hold the batch together
        // until its outcome is known.
        if (transLevel_ == 0 || batch.empty()) return Database::ExecuteBatchLater(batch);
        std::vector<Entry*> entries;
        for (const Batched& b : batch) entries.push_back(&Acquire(b.key.id, b.key.sql, *b.params));
        std::vector<Encoded> encoded(entries.size());
        const std::vector<const Encoded*> values = EncodeAll(batch, encoded);
        Sent sent;
        if (!Send(entries, values, sent)) return Database::ExecuteBatchLater(batch);
        onItsWay_ = OnItsWay{++batches_, std::move(entries), std::move(sent)};
        return onItsWay_->id;
    }

    bool Settle(uint64_t id, DbError& error, size_t& failedAt) override {
        const Llamada llamada(*this);
        const PgVigilaEspera vigila(conn_, esperaMs_);
        if (onItsWay_ && onItsWay_->id == id) Arrive();
        const auto it = outcomes_.find(id);
        if (it == outcomes_.end()) return true;
        const Outcome o = it->second;
        outcomes_.erase(it);
        if (o.ok) return true;
        error = o.error;
        failedAt = o.failedAt;
        return false;
    }

    // What a statement's result gives its caller: its rows read or counted,
    // or its error thrown.
    int64_t Finish(Entry& e, const PgResult& r, DbResult* result) {
        const ExecStatusType st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            // The server names a view or an index that exists a relation.
            const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
            if (state && std::string(state) == "42P07" && e.creates != 't') {
                const bool view = e.creates == 'v';
                DbError err{view ? kDaoObjectExists : kDaoIndexExists,
                            std::string(view ? "El objeto ya existe." : "El índice ya existe.") + " (" +
                                PQresultErrorMessage(r.r) + ")",
                            kSource, 0};
                DbErrors().assign(1, err);
                throw DbException(err);
            }
            FailResult(r.r);
        }
        if (e.changesSchema) TouchSchema();
        if (e.inserts && !e.identity.empty()) {
            if (PQntuples(r.r) > 0 && !PQgetisnull(r.r, 0, 0)) lastInsertId_ = std::atoll(PQgetvalue(r.r, 0, 0));
            const int64_t rows = std::atoll(PQcmdTuples(r.r));
            Wrote(e, rows);
            return rows;
        }
        if (result) Read(e, r.r, *result);
        if (!e.countsRows) return 0;
        const int64_t rows = std::atoll(PQcmdTuples(r.r));
        Wrote(e, rows);
        return rows;
    }

    // The server plans from statistics of its tables that its autovacuum
    // gathers a while after they change.  The program reads what it has
    // just written (a month copied, then calculated; a month calculated,
    // then reported), and a table that has none yet, or whose figures miss
    // rows as many as a tenth of it, is taken for nearly empty of them: its
    // joins become nested loops over every row, which for a month run of
    // thousands of employees costs more than the run itself.  Such a table
    // is analyzed as soon as the rows are committed.
    static constexpr int64_t kAnalyzeRows = 500;

    void Wrote(const Entry& e, int64_t rows) {
        if (e.target.empty() || rows <= 0) return;
        if (transLevel_ > 0)
            txnWritten_[e.target] += rows;
        else
            Written(e.target, rows);
    }

    void Written(const std::string& table, int64_t rows) {
        Tally& t = written_[table];
        t.rows += rows;
        if (t.rows < t.checkAt || !conn_ || transLevel_ > 0) return;
        const char* values[] = {table.c_str()};
        PgResult r(EsperaParams(
            "SELECT c.oid::regclass::text, c.reltuples, (SELECT string_agg(DISTINCT quote_ident(a.attname), ', ') "
            "FROM pg_index x JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = ANY (x.indkey) "
            "WHERE x.indrelid = c.oid) FROM pg_class c WHERE c.oid = to_regclass($1)",
            1, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK || PQntuples(r.r) != 1) {
            t.checkAt = t.rows + kAnalyzeRows;
            return;
        }
        const double known = std::strtod(PQgetvalue(r.r, 0, 1), nullptr);
        if (known >= 0 && static_cast<double>(t.rows) < 0.1 * known) {
            // Looked at again once the rows written since could make a tenth.
            t.checkAt = std::max(t.rows + kAnalyzeRows, static_cast<int64_t>(0.1 * known));
            return;
        }
        t = Tally{};
        // The columns of its indexes are those the plans choose by, and
        // they alone are quick to analyze on a table of a hundred columns.
        // Names as the server quotes them; a table another session is
        // analyzing or changing is left to it.  Figures lost in a crash
        // are only gathered again, so their commit does not wait for the
        // disk.  Whatever the outcome (a role that does not own the table
        // is only warned), the work goes on.
        std::string sql = "BEGIN; SET LOCAL synchronous_commit = off; ANALYZE (SKIP_LOCKED) " +
                          std::string(PQgetvalue(r.r, 0, 0));
        if (!PQgetisnull(r.r, 0, 2)) sql += " (" + std::string(PQgetvalue(r.r, 0, 2)) + ")";
        sql += "; COMMIT";
        PgResult a(EsperaExec(sql.c_str()));
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PgResult(EsperaExec("ROLLBACK"));
    }

    // The table an INSERT, UPDATE or DELETE writes, as written in the
    // server's text ("" when it cannot tell).
    static std::string TargetTable(const std::string& text, const std::string& word) {
        const std::string upper = UpperAscii(text.substr(0, 200));
        size_t p = std::string::npos;
        if (word == "INSERT") {
            p = upper.find(" INTO ");
            if (p != std::string::npos) p += 6;
        } else if (word == "UPDATE") {
            p = upper.find("UPDATE") + 6;
        } else if (word == "DELETE") {
            p = upper.find(" FROM ");
            if (p != std::string::npos) p += 6;
        }
        if (p == std::string::npos) return std::string();
        p = text.find_first_not_of(" \t\r\n", p);
        if (p == std::string::npos) return std::string();
        size_t end = p;
        while (end < text.size() && (WordChar(text[end]) || text[end] == '"' || text[end] == '.')) ++end;
        return text.substr(p, end - p);
    }

    // Statements inside a transaction, undone together when one fails, as
    // the embedded engine undoes a failed statement alone: in a savepoint,
    // sent in one round trip with the nested transactions' savepoint
    // commands that wait for a statement.  The results of those that ran,
    // in order; after one that failed (its result last) the rest are not
    // run, and the savepoint takes back what the others wrote.
    std::vector<PgResult> InSavepoint(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc) {
        Sent sent;
        if (Send(es, enc, sent)) return Collect(sent);
        std::vector<PgResult> results;
        Command("SAVEPOINT qsr_s");
        for (size_t i = 0; i < es.size(); ++i) {
            const Encoded& v = *enc[i];
            PgResult r(EsperaPrepared(es[i]->name.c_str(), static_cast<int>(v.values.size()), v.values.data(),
                                      v.lengths.data(), v.formats.data(), 0));
            const ExecStatusType st = PQresultStatus(r.r);
            results.push_back(std::move(r));
            if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
                UndoStatement();
                return results;
            }
        }
        Command("RELEASE SAVEPOINT qsr_s");
        return results;
    }

    // What a batch sent in one round trip awaits: the statement each result
    // answers (the commands before the first statement, to it; the
    // release, to the last) and whether it is the statement's own; whether
    // the batch went without a savepoint of its own, its level's serving.
    struct Item {
        size_t statement;
        bool main;
    };
    struct Sent {
        std::vector<Item> items;
        size_t statements = 0;
        bool first = false;
        std::string level;
        int transLevel = 0;  // when it was sent
    };

    // Sends the statements as InSavepoint runs them; false, with nothing
    // sent, when the connection cannot take them in one round trip.
    bool Send(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc, Sent& sent) {
        if (PQenterPipelineMode(conn_) != 1) return false;
        // The first statements of a nested transaction (an employee's save
        // in a month run) need no savepoint of their own: their level's,
        // made just before them, takes them back.
        sent.level = "qsr_t" + std::to_string(transLevel_ - 1);
        sent.first = transLevel_ > 1 && !pending_.empty() && pending_.back() == "SAVEPOINT " + sent.level;
        sent.statements = es.size();
        sent.transLevel = transLevel_;
        const auto command = [&](const char* sql, size_t statement) {
            PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
            sent.items.push_back({statement, false});
        };
        for (const std::string& c : pending_) command(c.c_str(), 0);
        pending_.clear();
        if (!sent.first) command("SAVEPOINT qsr_s", 0);
        for (size_t i = 0; i < es.size(); ++i) {
            const Encoded& v = *enc[i];
            PQsendQueryPrepared(conn_, es[i]->name.c_str(), static_cast<int>(v.values.size()), v.values.data(),
                                v.lengths.data(), v.formats.data(), 0);
            sent.items.push_back({i, true});
        }
        if (!sent.first) command("RELEASE SAVEPOINT qsr_s", es.size() - 1);
        PQpipelineSync(conn_);
        return true;
    }

    // The results of what Send sent (see InSavepoint).
    std::vector<PgResult> Collect(const Sent& sent) {
        std::vector<PgResult> results(sent.statements);
        // A failure is told as its statement's; the results after it come
        // back aborted, then the sync.
        size_t failed = sent.statements;
        for (size_t item = 0; item <= sent.items.size(); ++item) {
            bool synced = false;
            for (;;) {
                PGresult* got = Siguiente();
                if (!got) break;
                const ExecStatusType st = PQresultStatus(got);
                if (st == PGRES_PIPELINE_SYNC) {
                    PQclear(got);
                    synced = true;
                    break;
                }
                if (item == sent.items.size()) {
                    PQclear(got);
                    continue;
                }
                const Item& it = sent.items[item];
                if (failed == sent.statements && st == PGRES_FATAL_ERROR) {
                    failed = it.statement;
                    results[it.statement] = PgResult(got);
                } else if (it.main && failed == sent.statements) {
                    results[it.statement] = PgResult(got);
                } else {
                    PQclear(got);
                }
            }
            if (synced) break;
        }
        PQexitPipelineMode(conn_);
        if (failed < sent.statements) {
            if (sent.first) {
                // The level is as it began, its savepoint kept.
                PgResult back(EsperaExec(("ROLLBACK TO SAVEPOINT " + sent.level).c_str()));
            } else {
                UndoStatement();
            }
            results.resize(failed + 1);
        }
        return results;
    }

    // Before anything else goes to the server: the batch sent ahead is
    // read, and a transaction its failure lost refuses what follows.
    // Statements, commands and catalogue queries all pass here (Acquire,
    // Command, Raw); a nested level's start and end send nothing.
    void ArriveFirst() {
        DrainStream();
        if (!onItsWay_) return;
        Arrive();
        RefuseIfLost();
    }

    // Reads the outcome of the batch sent ahead, before anything else goes
    // to the server: kept for Settle.  A batch that failed takes back the
    // transaction level that held it, as its caller would have on hearing
    // of the failure at once (the level's release, if the caller has
    // ended it since, is still waiting in pending_), or the transaction
    // when it is the outermost.  The error list stays the caller's.
    void Arrive() {
        OnItsWay w = std::move(*onItsWay_);
        onItsWay_.reset();
        const std::vector<DbError> errors = DbErrors();
        Outcome o;
        std::vector<PgResult> results = Collect(w.sent);
        for (size_t i = 0; i < results.size(); ++i) {
            try {
                Finish(*w.entries[i], results[i], nullptr);
            } catch (const std::exception& e) {
                o.ok = false;
                o.failedAt = i;
                o.error = DbErrors().empty() ? DbError{kDaoReserved, e.what(), kSource, 0} : DbErrors().front();
                break;
            }
        }
        if (!o.ok && !lost_) {
            if (w.sent.transLevel > 1) {
                PgResult back(EsperaExec(("ROLLBACK TO SAVEPOINT " + w.sent.level).c_str()));
            } else {
                PgResult back(EsperaExec("ROLLBACK"));
                lost_ = true;
                lostError_ = o.error;
                pending_.clear();
                txnWritten_.clear();
            }
        }
        DbErrors() = errors;
        outcomes_[w.id] = std::move(o);
    }

    void Read(Entry& e, const PGresult* r, DbResult& result) {
        const int rows = PQntuples(r);
        const int ncol = PQnfields(r);
        result.columns = e.columns;
        result.rows = static_cast<size_t>(rows);
        result.values.reserve(static_cast<size_t>(rows) * static_cast<size_t>(ncol));
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < ncol; ++c) result.values.push_back(Value(r, row, c, e.types[static_cast<size_t>(c)]));
        DbCountRowsRead(result.rows);
        result.columns = Typed(e, result);
    }

    // The result's columns with each expression typed by its first value
    // that is not NULL, as on the embedded engine (the statement's own list
    // when it has no expression or no row).
    static std::shared_ptr<const DbColumns> Typed(const Entry& e, const DbResult& result) {
        bool untyped = false;
        for (char u : e.untyped) untyped = untyped || u;
        if (!untyped || result.rows == 0) return e.columns;
        const size_t ncol = e.columns->size();
        std::vector<DbColumn> typed = e.columns->List();
        for (size_t c = 0; c < ncol; ++c) {
            if (!e.untyped[c]) continue;
            for (size_t row = 0; row < result.rows; ++row) {
                const DbValue& v = result.values[row * ncol + c];
                if (v.IsNull()) continue;
                JetType t = JetType::LongBinary;
                switch (v.kind()) {
                    case DbValue::Kind::Integer: t = JetType::Long; break;
                    case DbValue::Kind::Real: t = JetType::Double; break;
                    case DbValue::Kind::Text: t = JetType::Text; break;
                    default: break;
                }
                typed[c].typeCode = static_cast<int16_t>(t);
                typed[c].size = JetFixedSize(static_cast<int16_t>(t));
                break;
            }
        }
        return std::make_shared<DbColumns>(std::move(typed));
    }

    // ---- Rows read as the recordset moves ---------------------------------
    //
    // Outside a transaction a query's rows come one by one (libpq's
    // single-row mode) and are read as its recordset moves: a large result
    // is never held whole, and a report that stops early reads no further.
    // While they come the connection can send nothing else, so before
    // anything goes to the server (CheckOpen, RefuseIfLost, ArriveFirst,
    // Close) the rows left are read into the recordset's keeping; the
    // recordset then gives those, the rows of the moment it was opened, and
    // an error met while reading them when it reaches it.  A recordset
    // closed before its end has the rest read and dropped at once, so that
    // the server ends the statement and holds nothing for it.  Inside a
    // transaction a query is read whole: its savepoint (see InSavepoint)
    // must be released before the next statement.
    class Cursor final : public DbCursorLeido {
    public:
        Cursor(PgDatabase& db, std::vector<Oid> types) : db_(&db), types_(std::move(types)) {}
        ~Cursor() override {
            if (live_) db_->Discard(*this);
        }

    private:
        friend class PgDatabase;
        bool Vivo() const override { return live_; }
        bool LeeMas(DbResult& into, size_t limit) override { return db_->StreamFetch(*this, into, limit); }

        PgDatabase* db_;
        std::vector<Oid> types_;  // of the result's columns
        bool live_ = true;        // rows still on their way from the server
    };

    // Rows a query reads when it is opened; a larger result leaves the rest
    // to its cursor.
    static constexpr size_t kFirstRows = 64;

    // A query's first rows (all of a small result), as many as it takes to
    // type its expressions as the whole result would; the rest, if any,
    // left to `rest`.
    DbResult First(Entry& e, const DbParams& params, std::unique_ptr<DbCursor>& rest) {
        DbResult result;
        if (transLevel_ > 0 || !e.reads) {
            Run(e, params, &result);
            return result;
        }
        Encoded enc;
        Encode(params, enc);
        if (PQsendQueryPrepared(conn_, e.name.c_str(), static_cast<int>(params.size()), enc.values.data(),
                                enc.lengths.data(), enc.formats.data(), 0) != 1)
            FailResult(nullptr);
        // Refused only when the rows cannot come one by one; they then come
        // whole, and are read as such.
        PQsetSingleRowMode(conn_);
        auto cursor = std::make_unique<Cursor>(*this, e.types);
        streaming_ = cursor.get();
        result.columns = e.columns;
        const size_t ncol = e.types.size();
        std::vector<size_t> untyped;
        for (size_t c = 0; c < e.untyped.size(); ++c)
            if (e.untyped[c]) untyped.push_back(c);
        while (cursor->live_ && (result.rows < kFirstRows || !untyped.empty())) {
            const size_t from = result.rows;
            StreamRows(*cursor, result, 1);
            for (size_t r = from; r < result.rows && !untyped.empty(); ++r) {
                const DbValue* fila = &result.values[r * ncol];
                std::erase_if(untyped, [fila](size_t c) { return !fila[c].IsNull(); });
            }
        }
        result.columns = Typed(e, result);
        if (cursor->live_) rest = std::move(cursor);
        return result;
    }

    // Up to `limit` more rows of the query on its way into `into` (more
    // when they came whole); at its end, or on an error (thrown), the
    // stream ends.  True when it read a row.
    bool StreamRows(Cursor& c, DbResult& into, size_t limit) {
        const size_t ncol = c.types_.size();
        size_t n = 0;
        while (n < limit && c.live_) {
            PgResult r(Siguiente());
            const ExecStatusType st = r.r ? PQresultStatus(r.r) : PGRES_FATAL_ERROR;
            if (r.r && (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK)) {
                const int rows = PQntuples(r.r);
                for (int row = 0; row < rows; ++row)
                    for (size_t k = 0; k < ncol; ++k)
                        into.values.push_back(Value(r.r, row, static_cast<int>(k), c.types_[k]));
                into.rows += static_cast<size_t>(rows);
                n += static_cast<size_t>(rows);
                if (st == PGRES_TUPLES_OK) EndStream(c);
                continue;
            }
            // The statement failed, or the connection was lost, part-way.
            EndStream(c);
            DbCountRowsRead(n);
            FailResult(r.r);
        }
        DbCountRowsRead(n);
        return n > 0;
    }

    bool StreamFetch(Cursor& c, DbResult& into, size_t rows) {
        const Llamada llamada(*this);
        const PgVigilaEspera vigila(conn_, esperaMs_);
        return StreamRows(c, into, rows);
    }

    // The stream is over: what the server still sends of it is read and
    // dropped, so that the connection is free for the next statement.
    void EndStream(Cursor& c) {
        c.live_ = false;
        streaming_ = nullptr;
        if (!conn_) return;
        while (PGresult* r = Siguiente()) PQclear(r);
    }

    // A recordset closed before its end; from a destructor, so it throws
    // nothing, and a stop of an earlier call must not cut this one short.
    void Discard(Cursor& c) noexcept {
        if (llamadas_++ == 0) detenida_ = false;
        try {
            const PgVigilaEspera vigila(conn_, esperaMs_);
            EndStream(c);
        } catch (...) {
            c.live_ = false;
            streaming_ = nullptr;
        }
        --llamadas_;
    }

    // Before anything else goes to the server (see Cursor).
    void DrainStream() {
        if (!streaming_) return;
        const PgVigilaEspera vigila(conn_, esperaMs_);
        streaming_->Drain();
    }

    static DbValue Value(const PGresult* r, int row, int c, Oid type) {
        if (PQgetisnull(r, row, c)) return DbValue();
        const char* p = PQgetvalue(r, row, c);
        const int len = PQgetlength(r, row, c);
        switch (type) {
            case kOidInt2:
            case kOidInt4:
            case kOidInt8: return DbValue(static_cast<long long>(std::strtoll(p, nullptr, 10)));
            case kOidFloat4:
            case kOidFloat8: return DbValue(std::strtod(p, nullptr));
            case kOidNumeric: {
                // A whole number stays one (a sum of whole numbers).
                if (!std::strpbrk(p, ".eEN") && len < 19) return DbValue(static_cast<long long>(std::strtoll(p, nullptr, 10)));
                return DbValue(std::strtod(p, nullptr));
            }
            case kOidBool: return DbValue(p[0] == 't' ? 1 : 0);
            case kOidBytea: {
                size_t out = 0;
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &out);
                std::string b(reinterpret_cast<const char*>(bytes), out);
                PQfreemem(bytes);
                return DbValue::Blob(std::move(b));
            }
            default: return DbValue(std::string(p, static_cast<size_t>(len)));
        }
    }

    PGconn* conn_;
    Cursor* streaming_ = nullptr;  // the query whose rows are on their way
    std::string name_;
    std::string connect_;
    bool readOnly_;
    int transLevel_ = 0;
    // Savepoint commands of nested transactions not yet sent: they go with
    // the next statement, so that a nested transaction costs no round trip
    // of its own (and one with no statement in it costs nothing).
    std::vector<std::string> pending_;
    // The batch sent ahead whose results are not read yet, and the
    // outcomes read but not yet asked for (ExecuteBatchLater, Settle):
    // those of a transaction go with it.
    struct OnItsWay {
        uint64_t id = 0;
        std::vector<Entry*> entries;
        Sent sent;
    };
    struct Outcome {
        bool ok = true;
        size_t failedAt = 0;
        DbError error;
    };
    std::optional<OnItsWay> onItsWay_;
    std::map<uint64_t, Outcome> outcomes_;
    uint64_t batches_ = 0;
    bool lost_ = false;
    DbError lostError_;
    int64_t esperaMs_ = 0;  // longest wait for an answer (PgEsperaMaxima), 0 none
    int llamadas_ = 0;      // calls of the program under way (Llamada)
    bool detenida_ = false;  // the clerk stopped a wait of the call under way
    int64_t lastInsertId_ = 0;
    // Rows written per table (see Written): by the open transaction, and
    // committed since the table was last looked at.
    std::unordered_map<std::string, int64_t> txnWritten_;
    struct Tally {
        int64_t rows = 0;                // since this connection last analyzed the table
        int64_t checkAt = kAnalyzeRows;  // when to look at the table's figures again
    };
    std::unordered_map<std::string, Tally> written_;
    uint64_t counter_ = 0;
    uint64_t stamp_ = 0;
    uint64_t catalogueStamp_ = 0;  // SchemaStamp() + 1 when hasCatalogue_ holds
    bool hasCatalogue_ = false;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> lru_;
    std::unordered_map<uint32_t, std::map<std::string, Entry>> kept_;
    std::unordered_map<uint64_t, Declared> declared_;
    std::unordered_map<std::string, std::vector<std::string>> keys_;
    std::unordered_map<std::string, std::string> identity_;
};

void Exec(PGconn* conn, const std::string& sql) {
    PgResult r(PQexec(conn, sql.c_str()));
    const ExecStatusType st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
        const DbError e = PgError(state ? state : "", PQresultErrorMessage(r.r));
        DbErrors().assign(1, e);
        throw DbException(e);
    }
}

}  // namespace

void PgPreparaSesion(PGconn* conn, bool readOnly) {
    Exec(conn, "SET client_encoding = 'UTF8'");
    Exec(conn, "SET standard_conforming_strings = on");
    // A lock another session holds is waited for this long, then the
    // statement fails with the lock error (3218).
    Exec(conn, "SET lock_timeout = '15s'");
    if (readOnly) Exec(conn, "SET default_transaction_read_only = on");
}

namespace {

void InstallServerObjects(PGconn* conn, bool readOnly) {
    {
        PgResult r(PQexec(conn, "SELECT version FROM qsr_server"));
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1 &&
            std::string(PQgetvalue(r.r, 0, 0)) == kServerObjectsVersion)
            return;
    }
    if (readOnly) return;
    Exec(conn, "BEGIN");
    try {
        // Two programs starting together make them once.
        Exec(conn, "SELECT pg_advisory_xact_lock(7277001)");
        for (const std::string& s : ServerObjectStatements()) Exec(conn, s);
        Exec(conn, "COMMIT");
    } catch (...) {
        PgResult r(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

}  // namespace

DbRef OpenPgDatabase(const DbOpenOptions& options) {
    DbErrorsRefresh();
    if (EnEsperaServidor())
        ThrowDbError(kDaoReserved, kEnEsperaText, kSource);
    PGconn* conn = PQconnectStart(options.connect.c_str());
    const bool detenida = PgEsperaConexion(conn, false);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // Never the connect text itself: it may carry the password.
        const std::string msg = detenida ? PgMensajeEsperaDetenida(conn, false)
                                         : PgMensajeSinConexion(conn, PgConnectForLog(options.connect));
        PQfinish(conn);
        ThrowDbError(kDaoCantOpen, msg, kSource);
    }
    try {
        PgPreparaSesion(conn, options.readOnly);
        InstallServerObjects(conn, options.readOnly);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    return std::make_shared<PgDatabase>(conn, options.connect, options.readOnly);
}

}  // namespace qsr
