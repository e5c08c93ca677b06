// The server objects the program's SQL uses: collations, the column types
// of the embedded engine as domains, and the functions the embedded engine
// registers on each of its connections.  Made once per database, in one
// transaction, the first time a connection finds them missing; the version
// row tells a later program that made them differently.
#include <string>
#include <vector>

#include "common/TextFold.h"
#include "db/PgDatabaseInterno.h"

namespace qsr {

namespace {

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

}  // namespace

void PgInstallServerObjects(PGconn* conn, bool readOnly) {
    {
        PgResult r(PQexec(conn, "SELECT version FROM qsr_server"));
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1 &&
            std::string(PQgetvalue(r.r, 0, 0)) == kServerObjectsVersion)
            return;
    }
    if (readOnly) return;
    PgExec(conn, "BEGIN");
    try {
        // Two programs starting together make them once.
        PgExec(conn, "SELECT pg_advisory_xact_lock(7277001)");
        for (const std::string& s : ServerObjectStatements()) PgExec(conn, s);
        PgExec(conn, "COMMIT");
    } catch (...) {
        PgResult r(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

}  // namespace qsr
