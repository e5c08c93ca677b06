// The server engine's structure and catalogue: objects, columns, indexes,
// identities and views read from the server's catalogue, the result
// columns of a prepared statement with the types and names the program's
// catalogue gives them, and the catalogue queries of this layer.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/DbText.h"
#include "db/PgDatabaseInterno.h"
#include "db/SqlRewrite.h"

namespace qsr {

void PgDatabase::Attach(const std::string&, const std::string&) {
    ThrowDbError(kDaoNotSupported, "El servidor no enlaza archivos de datos: todos los datos están en él.",
                 kPgSource);
}

Database::ObjectInfo PgDatabase::FindObject(const std::string& name, const std::string& schema) {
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

std::vector<Database::ColumnInfo> PgDatabase::TableColumns(const std::string& table, const std::string& schema) {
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

std::vector<Database::IndexInfo> PgDatabase::TableIndexes(const std::string& table, const std::string& schema) {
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

// The sequence numbering a table's identity column, with the column and
// the table's qualified name; false when the table has none.
bool PgDatabase::SerialOf(const std::string& table, const std::string& schema, Serial& s) {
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

int64_t PgDatabase::NextIdentity(const std::string& table, const std::string& schema) {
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

int64_t PgDatabase::TakeIdentity(const std::string& table, const std::string& schema) {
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

std::vector<Database::ViewText> PgDatabase::DependentViews(const std::string& table, const std::string& schema) {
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

void PgDatabase::MakeView(const ViewText& view) {
    const Llamada llamada(*this);
    // The server's own text: not the program's SQL, so not rewritten.
    Raw("CREATE VIEW " + QuoteIdent(view.schema) + "." + QuoteIdent(view.name) + " AS " + view.sql, {});
    TouchSchema();
}

std::string PgDatabase::SchemaName(const std::string& schema) const {
    return schema.empty() || schema == "main" ? "public" : schema;
}

// A catalogue query of this layer (its own text, text values).
PgResult PgDatabase::Raw(const std::string& sql, const std::vector<std::string>& values) {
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

// The key columns of a table, for INSERT OR REPLACE.
const std::vector<std::string>& PgDatabase::KeyColumns(const std::string& table) {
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

// The columns of a prepared statement's result, with the DAO type of
// the table column each comes from.  Their names are given as the
// embedded engine gives them: an alias as the statement writes it, a
// table's column as the catalogue keeps it, otherwise as the statement
// spells it; the server's folded name only when the text has no other.
void PgDatabase::Describe(Entry& e, const PGresult* d, const std::string& original) {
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

const PgDatabase::Declared& PgDatabase::DeclaredColumn(Oid table, int attnum) {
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
void PgDatabase::CatalogueKnown() {
    if (catalogueStamp_ != SchemaStamp() + 1) {
        PgResult c(EsperaExec("SELECT to_regclass('public.qsrcatcampos') IS NOT NULL"));
        hasCatalogue_ = PQresultStatus(c.r) == PGRES_TUPLES_OK && PQgetvalue(c.r, 0, 0)[0] == 't';
        catalogueStamp_ = SchemaStamp() + 1;
    }
}

void PgDatabase::CatalogueCase(Declared& dc) {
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
std::string PgDatabase::PlainDefault(std::string d) {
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

bool PgDatabase::CatalogueTable(Declared& dc) {
    CatalogueKnown();
    if (!hasCatalogue_) return false;
    const char* values[] = {dc.table.c_str()};
    PgResult r(EsperaParams("SELECT tabla FROM public.qsrcatcampos WHERE tabla = $1 LIMIT 1", 1, nullptr,
                            values, nullptr, nullptr, 0));
    if (PQresultStatus(r.r) != PGRES_TUPLES_OK || PQntuples(r.r) != 1) return false;
    dc.table = PQgetvalue(r.r, 0, 0);
    return true;
}

}  // namespace qsr
