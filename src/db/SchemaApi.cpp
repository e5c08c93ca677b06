// Tables, fields and indexes from their definitions, with the catalogue of
// what the engine cannot hold, and the table rebuild behind the changes the
// engine cannot make in place.
#include "db/SchemaApi.h"

#include <algorithm>
#include <cctype>

#include "db/DbSession.h"
#include "db/DbText.h"

namespace qsr {

namespace {

// Source name attached to every error thrown from this file.
const char kSource[] = "QsRemu";

// An empty schema stands for the main file.
std::string Qualified(const std::string& schema, const std::string& name) {
    return QuoteIdent(schema.empty() ? "main" : schema) + "." + QuoteIdent(name);
}

[[noreturn]] void NotFound(const std::string& what) {
    ThrowDbError(kDaoItemNotFound, "Elemento no encontrado en esta colección (" + what + ").", kSource);
}

// The schema of a table reachable from the connection; "" when missing.
std::string TableSchema(Database& db, const std::string& table) {
    // The lookup searches every schema of the connection. Only a table counts; a view or a missing
    // name gives "".
    const Database::ObjectInfo o = db.FindObject(table);
    return o.type == "table" ? o.schema : std::string();
}

std::string RequireTable(Database& db, const std::string& table) {
    const std::string schema = TableSchema(db, table);
    if (schema.empty()) NotFound(table);
    return schema;
}

// Creates each catalogue table in that schema if it is missing. One holds type, size and
// autoincrement per field; the other holds each index's name, engine name, comma-joined fields and
// flags. The NOCASE keys make the later INSERT OR REPLACE overwrite a row whose name differs only
// in case.
void EnsureCatalog(Database& db, const std::string& schema) {
    if (db.FindObject(kCatalogFields, schema).schema.empty())
        db.Execute("CREATE TABLE " + Qualified(schema, kCatalogFields) +
                       " (Tabla VARCHAR(128) NOT NULL COLLATE NOCASE, Campo VARCHAR(128) NOT NULL COLLATE NOCASE,"
                       " Tipo SMALLINT NOT NULL, Tamano INTEGER NOT NULL, AutoInc BIT NOT NULL DEFAULT 0,"
                       " PRIMARY KEY (Tabla, Campo))",
                   {});
    if (db.FindObject(kCatalogIndexes, schema).schema.empty())
        db.Execute("CREATE TABLE " + Qualified(schema, kCatalogIndexes) +
                       " (Tabla VARCHAR(128) NOT NULL COLLATE NOCASE, Indice VARCHAR(128) NOT NULL COLLATE NOCASE,"
                       " Nombre VARCHAR(255) NOT NULL, Campos VARCHAR(1024) NOT NULL, Primario BIT NOT NULL DEFAULT 0,"
                       " Unico BIT NOT NULL DEFAULT 0, PRIMARY KEY (Tabla, Indice))",
                   {});
}

// Only the index catalogue is tested, since EnsureCatalog creates both tables together.
bool HasCatalog(Database& db, const std::string& schema) {
    return !db.FindObject(kCatalogIndexes, schema).schema.empty();
}

// A Text field of size 0 or less is recorded as 255, the same width ColumnDeclaration gives it. A
// second call for the same field replaces its row.
void RecordField(Database& db, const std::string& schema, const std::string& table, const FieldDef& f) {
    db.Execute("INSERT OR REPLACE INTO " + Qualified(schema, kCatalogFields) +
                   " (Tabla, Campo, Tipo, Tamano, AutoInc) VALUES (?, ?, ?, ?, ?)",
               {DbValue(table), DbValue(f.name), DbValue(static_cast<int>(f.type)),
                DbValue(static_cast<int>(f.type == JetType::Text && f.size <= 0 ? 255 : f.size)),
                DbValue::FromBool(f.autoIncrement)});
}

// Joined with bare commas; SplitFields reverses it. A leading '-' that marks a descending field is
// kept as part of the name.
std::string JoinFields(const std::vector<std::string>& fields) {
    std::string s;
    for (const std::string& f : fields) s += (s.empty() ? "" : ",") + f;
    return s;
}

// Empty pieces are dropped: "a,,b" gives {a, b} and "" gives an empty list. The <= bound lets the
// loop read the last piece after a trailing comma.
std::vector<std::string> SplitFields(const std::string& s) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= s.size()) {
        const size_t cut = s.find(',', from);
        const std::string f = s.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        if (!f.empty()) out.push_back(f);
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    return out;
}

// A primary index is also recorded as unique.
void RecordIndex(Database& db, const std::string& schema, const std::string& table, const IndexDef& idx,
                 const std::string& engineName) {
    db.Execute("INSERT OR REPLACE INTO " + Qualified(schema, kCatalogIndexes) +
                   " (Tabla, Indice, Nombre, Campos, Primario, Unico) VALUES (?, ?, ?, ?, ?, ?)",
               {DbValue(table), DbValue(idx.name), DbValue(engineName), DbValue(JoinFields(idx.fields)),
                DbValue::FromBool(idx.primary), DbValue::FromBool(idx.unique || idx.primary)});
}

struct CatalogIndex {
    IndexDef def;
    std::string engineName;
};

// Without a catalogue the list is empty. Each result row has five values, read row by row.
// Ordering by rowid returns indexes in the order their rows were written.
std::vector<CatalogIndex> CatalogIndexes(Database& db, const std::string& schema, const std::string& table) {
    std::vector<CatalogIndex> list;
    if (!HasCatalog(db, schema)) return list;
    DbResult r = db.Query("SELECT Indice, Nombre, Campos, Primario, Unico FROM " + Qualified(schema, kCatalogIndexes) +
                              " WHERE Tabla = ? ORDER BY rowid",
                          {DbValue(table)});
    for (size_t i = 0; i < r.rows; ++i) {
        const DbValue* v = &r.values[i * 5];
        CatalogIndex c;
        c.def.name = v[0].Str();
        c.engineName = v[1].Str();
        c.def.fields = SplitFields(v[2].Str());
        c.def.primary = v[3].I64() != 0;
        c.def.unique = v[4].I64() != 0;
        list.push_back(std::move(c));
    }
    return list;
}

// Accepts a quoted string, NULL in any case, or an optional sign followed by digits and dots with
// at least one digit. "-12.5" is a literal; "+" and "." are not.
bool IsLiteral(const std::string& v) {
    if (v.empty()) return false;
    if (v.front() == '\'' && v.back() == '\'' && v.size() >= 2) return true;
    if (EqualNoCase(v, "NULL")) return true;
    size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
    if (i >= v.size()) return false;
    bool digit = false;
    for (; i < v.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(v[i]))) digit = true;
        else if (v[i] != '.') return false;
    }
    return digit;
}

// An empty value gives no clause. Literals and text already in parentheses are kept as they are;
// anything else is wrapped, so date('now') becomes DEFAULT (date('now')).
std::string DefaultClause(const std::string& value) {
    if (value.empty()) return std::string();
    if (IsLiteral(value) || (value.front() == '(' && value.back() == ')')) return " DEFAULT " + value;
    return " DEFAULT (" + value + ")";
}

// The declaration of a column as the engine holds it.
std::string DeclarationOf(const Database::ColumnInfo& c, bool singleIntegerKey) {
    std::string d = QuoteIdent(c.name);
    if (!c.decl.empty()) d += " " + c.decl;
    if (singleIntegerKey && c.pk == 1) d += c.autoIncrement ? " PRIMARY KEY AUTOINCREMENT" : " PRIMARY KEY";
    if (!c.collation.empty()) d += " COLLATE " + c.collation;
    if (c.notNull) d += " NOT NULL";
    d += DefaultClause(c.defaultSql);
    return d;
}

// Example: "-Fecha" becomes the quoted Fecha followed by DESC.
std::string ColumnsList(const std::vector<std::string>& fields) {
    std::string s;
    for (const std::string& f : fields) {
        if (!s.empty()) s += ", ";
        if (!f.empty() && f[0] == '-')
            s += QuoteIdent(f.substr(1)) + " DESC";
        else
            s += QuoteIdent(f);
    }
    return s;
}

// True only for an index on exactly one field that the definition marks as autoincrement.
bool IsIdentityOnly(const TableDef& def, const IndexDef& idx) {
    if (idx.fields.size() != 1) return false;
    for (const FieldDef& f : def.fields)
        if (f.autoIncrement && EqualNoCase(f.name, idx.fields[0])) return true;
    return false;
}

// The engine's index of a catalogue index ("" for none: the identity column
// is the table's own key, and an index on it alone would repeat it).
std::string MakeEngineIndex(Database& db, const std::string& schema, const std::string& table, const IndexDef& idx,
                            bool identityOnly) {
    if (identityOnly) return std::string();
    const std::string engineName = EngineIndexName(table, idx.name);
    db.Execute(std::string("CREATE ") + (idx.unique || idx.primary ? "UNIQUE " : "") + "INDEX " +
                   Qualified(schema, engineName) + " ON " + QuoteIdent(table) + " (" + ColumnsList(idx.fields) + ")",
               {});
    return engineName;
}

// The catalogue row is written even when no engine index was made, so an index on the identity
// column alone is still listed.
void CreateIndexIn(Database& db, const std::string& schema, const std::string& table, const IndexDef& idx,
                   bool identityOnly) {
    const std::string engineName = MakeEngineIndex(db, schema, table, idx, identityOnly);
    RecordIndex(db, schema, table, idx, engineName);
}

// The table name is not qualified, so the table goes to main. Both callers record its catalogue
// rows under "main".
std::string CreateTableSql(const TableDef& def) {
    std::string sql = "CREATE TABLE " + QuoteIdent(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) sql += (i ? ", " : "") + ColumnDeclaration(def.fields[i]);
    return sql + ")";
}

}  // namespace

// Example: table Clientes, index Nombre gives Clientes__Nombre.
std::string EngineIndexName(const std::string& table, const std::string& index) { return table + "__" + index; }

// An autoincrement field always becomes the integer key, whatever its type. A Text or Binary field
// of size 0 or less gets width 255. Text and Memo columns use the ES collation.
std::string ColumnDeclaration(const FieldDef& f) {
    if (f.autoIncrement) return QuoteIdent(f.name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
    std::string type;
    switch (f.type) {
        case JetType::Boolean: type = "BIT"; break;
        case JetType::Byte: type = "BYTE"; break;
        case JetType::Integer: type = "SMALLINT"; break;
        case JetType::Long: type = "INTEGER"; break;
        case JetType::Currency: type = "CURRENCY"; break;
        case JetType::Single: type = "SINGLE"; break;
        case JetType::Double: type = "DOUBLE"; break;
        case JetType::Date: type = "DATETIME"; break;
        case JetType::Binary: type = "VARBINARY(" + std::to_string(f.size > 0 ? f.size : 255) + ")"; break;
        case JetType::Text:
        case JetType::FixedText: type = "VARCHAR(" + std::to_string(f.size > 0 ? f.size : 255) + ") COLLATE ES"; break;
        case JetType::LongBinary: type = "BLOB"; break;
        case JetType::Memo: type = "LONGTEXT COLLATE ES"; break;
        case JetType::Guid: type = "GUID"; break;
    }
    std::string d = QuoteIdent(f.name) + " " + type;
    if (f.notNull) d += " NOT NULL";
    d += DefaultClause(f.defaultValue);
    return d;
}

namespace {

// A single function-local watcher serves the whole process.
ColumnsWatcher& Watcher() {
    static ColumnsWatcher watcher;
    return watcher;
}

}  // namespace

// Returns the watcher it replaces, so the caller can put it back.
ColumnsWatcher WatchColumnChanges(ColumnsWatcher watcher) {
    ColumnsWatcher before = std::move(Watcher());
    Watcher() = std::move(watcher);
    return before;
}

// Called before any check by the functions that change a table's columns. The watcher therefore
// runs even when the change then fails.
void ColumnsChanging(const DbRef& db, const std::string& table) {
    if (Watcher()) Watcher()(db, table);
}

// Pairs each field of ReadTableDef with the engine's declaration by position; both come from
// TableColumns in the same order. Each source is the quoted column itself, so a rebuild copies the
// values unchanged. Returns false, with an empty list, for a name that is not a table.
bool CurrentColumns(const DbRef& db, const std::string& table, std::vector<RebuildColumn>& columns) {
    columns.clear();
    TableDef current;
    if (!ReadTableDef(db, table, current)) return false;
    const std::string schema = TableSchema(*db, table);
    const auto cols = db->TableColumns(table, schema);
    int keys = 0;
    for (const auto& c : cols) keys += c.pk > 0 ? 1 : 0;
    for (size_t i = 0; i < cols.size() && i < current.fields.size(); ++i) {
        RebuildColumn rc;
        rc.field = current.fields[i];
        rc.declaration = DeclarationOf(cols[i], keys == 1 && UpperAscii(cols[i].decl) == "INTEGER");
        rc.source = QuoteIdent(cols[i].name);
        columns.push_back(rc);
    }
    return true;
}

// Any object with that name counts, views included.
bool TableExists(const DbRef& db, const std::string& table) {
    return db && !db->FindObject(table).schema.empty();
}

bool FieldExists(const DbRef& db, const std::string& table, const std::string& field) {
    if (!db) return false;
    const std::string schema = TableSchema(*db, table);
    if (schema.empty()) return false;
    for (const auto& c : db->TableColumns(table, schema))
        if (EqualNoCase(c.name, field)) return true;
    return false;
}

// Goes through ReadTableDef, so catalogue indexes, engine indexes and an implied PrimaryKey all
// count.
bool IndexExists(const DbRef& db, const std::string& table, const std::string& index) {
    TableDef def;
    if (!ReadTableDef(db, table, def)) return false;
    return std::any_of(def.indexes.begin(), def.indexes.end(),
                       [&](const IndexDef& i) { return EqualNoCase(i.name, index); });
}

// Only main is checked for the name, and everything is written in one transaction. The order is
// the table, the catalogue, the field rows, then each index with its catalogue row. TouchSchema
// comes before the commit.
void CreateTable(const DbRef& db, const TableDef& def) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    if (!db->FindObject(def.name, "main").schema.empty())
        ThrowDbError(kDaoTableExists, "La tabla '" + def.name + "' ya existe.", kSource);
    DbTransaction tx(db);
    db->Execute(CreateTableSql(def), {});
    EnsureCatalog(*db, "main");
    for (const FieldDef& f : def.fields) RecordField(*db, "main", def.name, f);
    for (const IndexDef& idx : def.indexes) CreateIndexIn(*db, "main", def.name, idx, IsIdentityOnly(def, idx));
    db->TouchSchema();
    tx.Commit();
}

// All names are checked before any table is made, so a clash creates none of them. The server
// lists the public tables; the file lists tables and views of main.
void CreateTables(const DbRef& db, const std::vector<const TableDef*>& defs) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    // Which names the file holds, read once (the engine matches them
    // without regard to case).
    std::vector<std::string> present;
    const DbResult names =
        db->Dialect() == kDialectServer
            ? db->Query("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'", {})
            : db->Query("SELECT name FROM main.sqlite_master WHERE type IN ('table','view')", {});
    for (size_t r = 0; r < names.rows; ++r) present.push_back(names.values[r].Str());
    for (const TableDef* def : defs) {
        for (const std::string& name : present)
            if (EqualNoCase(name, def->name))
                ThrowDbError(kDaoTableExists, "La tabla '" + def->name + "' ya existe.", kSource);
    }
    DbTransaction tx(db);
    EnsureCatalog(*db, "main");
    // Every change of structure makes the engine prepare its statements
    // again: the structure goes first, then the catalogue rows through one
    // statement each, in the order CreateTable writes them.
    std::vector<std::vector<std::string>> engineNames(defs.size());
    for (size_t t = 0; t < defs.size(); ++t) db->Execute(CreateTableSql(*defs[t]), {});
    for (size_t t = 0; t < defs.size(); ++t) {
        for (const IndexDef& idx : defs[t]->indexes)
            engineNames[t].push_back(MakeEngineIndex(*db, "main", defs[t]->name, idx, IsIdentityOnly(*defs[t], idx)));
    }
    for (size_t t = 0; t < defs.size(); ++t) {
        const TableDef& def = *defs[t];
        for (const FieldDef& f : def.fields) RecordField(*db, "main", def.name, f);
        for (size_t i = 0; i < def.indexes.size(); ++i)
            RecordIndex(*db, "main", def.name, def.indexes[i], engineNames[t][i]);
    }
    db->TouchSchema();
    tx.Commit();
}

// A rebuild is needed for an identity column or a position inside the current columns. Otherwise
// the column is appended with ALTER TABLE. With 4 columns, position 1 rebuilds and puts the field
// second; position 4 or -1 appends.
void AddField(const DbRef& db, const std::string& table, const FieldDef& field, int position) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    ColumnsChanging(db, table);
    const std::string schema = RequireTable(*db, table);
    const auto cols = db->TableColumns(table, schema);
    for (const auto& c : cols)
        if (EqualNoCase(c.name, field.name))
            ThrowDbError(kDaoFieldExists, "No se puede definir el campo '" + field.name + "' más de una vez.", kSource);
    DbTransaction tx(db);
    if (field.autoIncrement || (position >= 0 && position < static_cast<int>(cols.size()))) {
        std::vector<RebuildColumn> list;
        CurrentColumns(db, table, list);
        RebuildColumn added;
        added.field = field;
        // Old rows are numbered in their order; any other field is NULL in
        // them, named so that the copy does not give them its default.
        if (field.autoIncrement)
            added.source = db->Dialect() == kDialectServer ? "row_number() OVER (ORDER BY rowid)" : "rowid";
        else if (!field.notNull) added.source = "NULL";
        // A negative position puts the field last.
        const size_t at = position >= 0 ? std::min<size_t>(position, list.size()) : list.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), added);
        RebuildTable(db, table, list);
    } else {
        FieldDef f = field;
        // The engine adds a required column only with a default; rows already
        // there hold NULL in an added column anyway.
        if (f.notNull && f.defaultValue.empty()) f.notNull = false;
        // The full field, with its original required flag, is still what goes into the catalogue
        // below.
        db->Execute("ALTER TABLE " + Qualified(schema, table) + " ADD COLUMN " + ColumnDeclaration(f), {});
        // The engine shows an added column's default in the rows already
        // there; they must hold NULL, so that a later step can tell them
        // from the rows written since.  A required column keeps its default.
        if (!f.defaultValue.empty() && !f.notNull)
            db->Execute("UPDATE " + Qualified(schema, table) + " SET " + QuoteIdent(f.name) + " = NULL", {});
        EnsureCatalog(*db, schema);
        RecordField(*db, schema, table, field);
    }
    db->TouchSchema();
    tx.Commit();
}

// Refuses with 3280 when any index uses the field, descending or not. Otherwise the table is
// rebuilt from its current columns minus that field.
void DropField(const DbRef& db, const std::string& table, const std::string& field) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    ColumnsChanging(db, table);
    TableDef current;
    if (!ReadTableDef(db, table, current)) NotFound(table);
    const std::string schema = RequireTable(*db, table);
    const auto cols = db->TableColumns(table, schema);
    bool found = false;
    for (const auto& c : cols) found = found || EqualNoCase(c.name, field);
    if (!found) NotFound(table + "." + field);
    for (const IndexDef& idx : current.indexes)
        for (std::string f : idx.fields) {
            if (!f.empty() && f[0] == '-') f.erase(0, 1);
            if (EqualNoCase(f, field))
                ThrowDbError(3280, "No se puede eliminar el campo '" + field + "': es parte del índice '" +
                                       idx.name + "'.",
                             kSource);
        }
    std::vector<RebuildColumn> list;
    CurrentColumns(db, table, list);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const RebuildColumn& rc) { return EqualNoCase(rc.field.name, field); }),
               list.end());
    DbTransaction tx(db);
    RebuildTable(db, table, list);
    tx.Commit();
}

// Fails on an index name already present (in any case) or on a second primary index. Both
// catalogue and engine indexes are checked.
void CreateIndex(const DbRef& db, const std::string& table, const IndexDef& index) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    TableDef current;
    if (!ReadTableDef(db, table, current)) NotFound(table);
    const std::string schema = RequireTable(*db, table);
    for (const IndexDef& i : current.indexes) {
        if (EqualNoCase(i.name, index.name))
            ThrowDbError(kDaoIndexExists, "El índice '" + index.name + "' ya existe.", kSource);
        if (index.primary && i.primary)
            ThrowDbError(kDaoPrimaryExists, "La tabla '" + table + "' ya tiene una clave principal.", kSource);
    }
    DbTransaction tx(db);
    EnsureCatalog(*db, schema);
    CreateIndexIn(*db, schema, table, index, IsIdentityOnly(current, index));
    db->TouchSchema();
    tx.Commit();
}

// Catalogue entries are removed first, with their engine index when they have one. The engine is
// searched only when the catalogue has no match, and then only for indexes made by CREATE INDEX
// (origin 'c'), never key or constraint indexes.
void DropIndex(const DbRef& db, const std::string& table, const std::string& index) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    const std::string schema = RequireTable(*db, table);
    DbTransaction tx(db);
    bool found = false;
    for (const CatalogIndex& c : CatalogIndexes(*db, schema, table)) {
        if (!EqualNoCase(c.def.name, index)) continue;
        if (!c.engineName.empty()) db->Execute("DROP INDEX IF EXISTS " + Qualified(schema, c.engineName), {});
        db->Execute("DELETE FROM " + Qualified(schema, kCatalogIndexes) + " WHERE Tabla = ? AND Indice = ?",
                    {DbValue(table), DbValue(c.def.name)});
        found = true;
    }
    if (!found) {
        // An index made outside the schema API carries its engine name.
        for (const auto& i : db->TableIndexes(table, schema)) {
            if (i.origin == 'c' && (EqualNoCase(i.name, index) || EqualNoCase(i.name, EngineIndexName(table, index)))) {
                db->Execute("DROP INDEX " + Qualified(schema, i.name), {});
                found = true;
                break;
            }
        }
    }
    if (!found) NotFound(table + "." + index);
    db->TouchSchema();
    tx.Commit();
}

// Only a table in main can be dropped here. Its catalogue rows go in the same transaction.
void DropTable(const DbRef& db, const std::string& table) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    ColumnsChanging(db, table);
    const std::string schema = db->FindObject(table, "main").type == "table" ? "main" : std::string();
    if (schema.empty()) NotFound(table);
    DbTransaction tx(db);
    db->Execute("DROP TABLE " + Qualified(schema, table), {});
    if (HasCatalog(*db, schema)) {
        db->Execute("DELETE FROM " + Qualified(schema, kCatalogFields) + " WHERE Tabla = ?", {DbValue(table)});
        db->Execute("DELETE FROM " + Qualified(schema, kCatalogIndexes) + " WHERE Tabla = ?", {DbValue(table)});
    }
    tx.Commit();
}

// Only a table in main is renamed. The catalogue rows follow the new name; engine index names keep
// the old table prefix.
void RenameTable(const DbRef& db, const std::string& table, const std::string& newName) {
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    ColumnsChanging(db, table);
    const std::string schema = db->FindObject(table, "main").type == "table" ? "main" : std::string();
    if (schema.empty()) NotFound(table);
    DbTransaction tx(db);
    db->Execute("ALTER TABLE " + Qualified(schema, table) + " RENAME TO " + QuoteIdent(newName), {});
    if (HasCatalog(*db, schema)) {
        db->Execute("UPDATE " + Qualified(schema, kCatalogFields) + " SET Tabla = ? WHERE Tabla = ?",
                    {DbValue(newName), DbValue(table)});
        db->Execute("UPDATE " + Qualified(schema, kCatalogIndexes) + " SET Tabla = ? WHERE Tabla = ?",
                    {DbValue(newName), DbValue(table)});
    }
    tx.Commit();
}

// Types come from the engine's declaration and are overridden by the catalogue; a type still
// unknown becomes Double. Indexes come from the catalogue first, then engine indexes whose names
// are not among the catalogue's engine names.
bool ReadTableDef(const DbRef& db, const std::string& table, TableDef& def) {
    if (!db) return false;
    const Database::ObjectInfo o = db->FindObject(table);
    if (o.type != "table") return false;
    const std::string& schema = o.schema;
    def = TableDef{};
    def.name = o.name;
    const bool catalog = HasCatalog(*db, schema);
    struct Cat {
        int16_t type;
        int32_t size;
    };
    std::vector<std::pair<std::string, Cat>> cat;
    if (catalog) {
        DbResult r = db->Query("SELECT Campo, Tipo, Tamano FROM " + Qualified(schema, kCatalogFields) + " WHERE Tabla = ?",
                               {DbValue(table)});
        for (size_t i = 0; i < r.rows; ++i)
            cat.push_back({r.values[i * 3].Str(),
                           Cat{r.values[i * 3 + 1].Int(), r.values[i * 3 + 2].Lng()}});
    }
    const auto cols = db->TableColumns(table, schema);
    int pkCount = 0;
    for (const auto& c : cols) pkCount += c.pk > 0 ? 1 : 0;
    std::vector<std::string> pkFields(static_cast<size_t>(pkCount));
    for (const auto& c : cols) {
        FieldDef f;
        f.name = c.name;
        int16_t code = 0;
        int32_t size = 0;
        // JetTypeOfDecl reads the declared type into code and size.
        JetTypeOfDecl(c.decl, code, size);
        auto it = std::find_if(cat.begin(), cat.end(), [&](const auto& p) { return EqualNoCase(p.first, c.name); });
        if (it != cat.end()) {
            code = it->second.type;
            size = it->second.size;
            // The server folds names to lower case; the catalogue keeps them
            // as the program wrote them.
            if (db->Dialect() == kDialectServer) f.name = it->first;
        }
        f.type = code != 0 ? static_cast<JetType>(code) : JetType::Double;
        f.size = size;
        f.autoIncrement = c.autoIncrement;
        f.notNull = c.notNull;
        f.defaultValue = c.defaultSql;
        // c.pk is the column's 1-based place in the key, so pkFields lists the key in key order.
        if (c.pk > 0 && c.pk <= pkCount) pkFields[static_cast<size_t>(c.pk - 1)] = c.name;
        def.fields.push_back(std::move(f));
    }
    std::vector<std::string> known;
    for (const CatalogIndex& c : CatalogIndexes(*db, schema, table)) {
        def.indexes.push_back(c.def);
        known.push_back(c.engineName);
    }
    // Indexes made outside the schema API, and the key of a table whose
    // statement named one.
    for (const auto& i : db->TableIndexes(table, schema)) {
        if (std::any_of(known.begin(), known.end(), [&](const std::string& k) { return EqualNoCase(k, i.name); }))
            continue;
        IndexDef idx;
        // The table's own key index is named PrimaryKey whatever name the engine gives it.
        idx.name = i.origin == 'p' ? "PrimaryKey" : i.name;
        idx.fields = i.fields;
        idx.unique = i.unique;
        idx.primary = i.origin == 'p';
        def.indexes.push_back(idx);
    }
    const bool hasPrimary = std::any_of(def.indexes.begin(), def.indexes.end(), [](const IndexDef& i) { return i.primary; });
    // The key is added when no index is primary yet, unless it is a lone autoincrement column. A
    // non-autoincrement INTEGER PRIMARY KEY, which has no engine index, becomes PrimaryKey(Id)
    // here.
    if (!hasPrimary && pkCount > 0 && !(pkCount == 1 && std::any_of(cols.begin(), cols.end(), [](const auto& c) {
                                         return c.pk == 1 && c.autoIncrement;
                                     }))) {
        IndexDef idx;
        idx.name = "PrimaryKey";
        idx.fields = pkFields;
        idx.primary = idx.unique = true;
        def.indexes.push_back(idx);
    }
    return true;
}

// failedAt is set before each stage, so a caller catching an error knows how far the rebuild got;
// it is None only on success. Columns with an empty source are left out of the copy and take their
// defaults. copyMsg runs the copy through ExecSql instead of Execute.
void RebuildTable(const DbRef& db, const std::string& table, const std::vector<RebuildColumn>& columns,
                  RebuildStage* failedAt, bool copyMsg) {
    if (failedAt) *failedAt = RebuildStage::Prepare;
    if (!db) ThrowDbError(91, "No hay base de datos abierta.", kSource);
    ColumnsChanging(db, table);
    const std::string schema = RequireTable(*db, table);
    const auto oldCols = db->TableColumns(table, schema);
    const auto oldIndexes = db->TableIndexes(table, schema);
    bool hadAutoInc = false;
    for (const auto& c : oldCols) hadAutoInc = hadAutoInc || c.autoIncrement;
    // seq is the last identity number given before the rebuild, or 0 for a table with no
    // autoincrement column.
    const int64_t seq = hadAutoInc ? db->NextIdentity(table, schema) - 1 : 0;

    // A key of several columns (or not an integer) is written as a clause.
    std::vector<std::pair<int, std::string>> pk;
    for (const auto& c : oldCols)
        if (c.pk > 0) pk.push_back({c.pk, c.name});
    std::sort(pk.begin(), pk.end());
    const bool singleIntegerKey = pk.size() == 1 && std::any_of(oldCols.begin(), oldCols.end(), [&](const auto& c) {
                                      return c.pk == 1 && UpperAscii(c.decl) == "INTEGER";
                                  });

    DbTransaction tx(db);
    // The new table is built under a temporary name and copied into before the old one is dropped,
    // so a failure before the swap leaves the old table in place.
    const std::string temp = "qsr_rebuild_" + table;
    std::string create = "CREATE TABLE " + Qualified(schema, temp) + " (";
    std::string names, sources;
    for (size_t i = 0; i < columns.size(); ++i) {
        const RebuildColumn& rc = columns[i];
        create += (i ? ", " : "") + (rc.declaration.empty() ? ColumnDeclaration(rc.field) : rc.declaration);
        if (!rc.source.empty()) {
            names += (names.empty() ? "" : ", ") + QuoteIdent(rc.field.name);
            sources += (sources.empty() ? "" : ", ") + rc.source;
        }
    }
    // The key clause names only key columns still in the new list; if none remain, no key is
    // written.
    if (!pk.empty() && !singleIntegerKey) {
        std::vector<std::string> keyNames;
        for (const auto& p : pk)
            if (std::any_of(columns.begin(), columns.end(), [&](const RebuildColumn& rc) {
                    return EqualNoCase(rc.field.name, p.second);
                }))
                keyNames.push_back(p.second);
        if (!keyNames.empty()) create += ", PRIMARY KEY (" + ColumnsList(keyNames) + ")";
    }
    create += ")";
    db->Execute(create, {});
    if (failedAt) *failedAt = RebuildStage::Copy;
    if (!names.empty()) {
        const std::string copy = "INSERT INTO " + Qualified(schema, temp) + " (" + names + ") SELECT " + sources +
                                 " FROM " + Qualified(schema, table);
        if (!copyMsg) {
            db->Execute(copy, {});
        } else if (ExecSql(db, copy, true, 0) < 0) {
            throw DbException(DbError{DbSession.LastErr, DbSession.LastErrText, kSource, 0});
        }
    }
    if (failedAt) *failedAt = RebuildStage::Swap;
    // The server binds a view to the table it reads and will not drop the
    // table under it: such views go (the last made first) and come back
    // over the new table, in this transaction.
    const std::vector<Database::ViewText> views = db->DependentViews(table, schema);
    // Views are dropped in reverse order so that a view built on another goes first.
    for (auto v = views.rbegin(); v != views.rend(); ++v)
        db->Execute("DROP VIEW " + QuoteIdent(v->schema) + "." + QuoteIdent(v->name), {});
    db->Execute("DROP TABLE " + Qualified(schema, table), {});
    // On the file, views that read the table keep their text: the new table
    // takes the old name without the engine rewriting (or checking) them.
    const bool server = db->Dialect() == kDialectServer;
    if (server) {
        db->Execute("ALTER TABLE " + Qualified(schema, temp) + " RENAME TO " + QuoteIdent(table), {});
        for (const Database::ViewText& v : views) db->MakeView(v);
    } else {
        // With legacy_alter_table on, the rename leaves the views' text alone. It is turned off
        // again whether or not the rename succeeds.
        db->Execute("PRAGMA legacy_alter_table = ON", {});
        try {
            db->Execute("ALTER TABLE " + Qualified(schema, temp) + " RENAME TO " + QuoteIdent(table), {});
        } catch (...) {
            db->Execute("PRAGMA legacy_alter_table = OFF", {});
            throw;
        }
        db->Execute("PRAGMA legacy_alter_table = OFF", {});
    }

    if (failedAt) *failedAt = RebuildStage::Finish;
    auto present = [&](std::string f) {
        if (!f.empty() && f[0] == '-') f.erase(0, 1);
        return std::any_of(columns.begin(), columns.end(),
                           [&](const RebuildColumn& rc) { return EqualNoCase(rc.field.name, f); });
    };
    int unnamed = 0;
    for (const auto& idx : oldIndexes) {
        if (idx.origin == 'p') continue;  // in the table statement
        // An index that names a column no longer present is not made again.
        if (!std::all_of(idx.fields.begin(), idx.fields.end(), present)) continue;
        if (idx.origin == 'c' && server) {
            // The server's own text names the old column's collation, which
            // a column of another type refuses: made again from its fields.
            db->Execute(std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX " + QuoteIdent(idx.name) +
                            " ON " + QuoteIdent(table) + " (" + ColumnsList(idx.fields) + ")",
                        {});
        } else if (idx.origin == 'c' && !idx.sql.empty()) {
            std::string sql = idx.sql;
            if (schema != "main") {
                // "CREATE INDEX name ON ..." made in an attached file.
                const size_t at = UpperAscii(sql).find("INDEX ");
                // The schema goes right after "INDEX " so the index is made in the attached file.
                // 6 is the length of "INDEX ".
                if (at != std::string::npos) sql.insert(at + 6, QuoteIdent(schema) + ".");
            }
            db->Execute(sql, {});
        } else {
            // Remaining indexes, such as unique constraints or those without stored text, become
            // unique indexes named table__u1, table__u2 and so on, in the order met.
            db->Execute("CREATE UNIQUE INDEX " + Qualified(schema, EngineIndexName(table, "u" + std::to_string(++unnamed))) +
                            " ON " + QuoteIdent(table) + " (" + ColumnsList(idx.fields) + ")",
                        {});
        }
    }
    bool autoInc = false;
    for (const RebuildColumn& rc : columns) autoInc = autoInc || rc.field.autoIncrement;
    if (autoInc && server) {
        // The new table's identity starts at one: it goes on after both the
        // numbers given before the rebuild and those the copy carried over.
        std::string key;
        for (const RebuildColumn& rc : columns)
            if (rc.field.autoIncrement) key = rc.field.name;
        // Example: 40 numbers given before the rebuild, and a copy whose highest is 35, gives next
        // 41. setval with false makes 41 the next number handed out.
        const int64_t next = std::max<int64_t>(db->NextIdentity(table, schema), seq + 1);
        db->Query("SELECT setval(pg_get_serial_sequence(?, ?), ?, false)",
                  {DbValue("public." + LowerAscii(table)), DbValue(LowerAscii(key)), DbValue(static_cast<long long>(next))});
    } else if (autoInc && seq > 0) {
        // Numbers given before the rebuild are never given again.
        const std::string seqTable = Qualified(schema, "sqlite_sequence");
        // Execute returns 0 when the table had no sequence row; one is then inserted.
        if (db->Execute("UPDATE " + seqTable + " SET seq = max(seq, ?) WHERE name = ?", {DbValue(static_cast<long long>(seq)), DbValue(table)}) == 0)
            db->Execute("INSERT INTO " + seqTable + " (name, seq) VALUES (?, ?)", {DbValue(table), DbValue(static_cast<long long>(seq))});
    }
    // The field rows are rewritten from the new column list. Index rows are kept unless their
    // fields are gone.
    EnsureCatalog(*db, schema);
    db->Execute("DELETE FROM " + Qualified(schema, kCatalogFields) + " WHERE Tabla = ?", {DbValue(table)});
    for (const RebuildColumn& rc : columns) RecordField(*db, schema, table, rc.field);
    // Catalogue rows of indexes whose columns went.
    for (const CatalogIndex& c : CatalogIndexes(*db, schema, table))
        if (!std::all_of(c.def.fields.begin(), c.def.fields.end(), present))
            db->Execute("DELETE FROM " + Qualified(schema, kCatalogIndexes) + " WHERE Tabla = ? AND Indice = ?",
                        {DbValue(table), DbValue(c.def.name)});
    db->TouchSchema();
    tx.Commit();
    if (failedAt) *failedAt = RebuildStage::None;
}

}  // namespace qsr
