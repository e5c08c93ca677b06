// SQLite behind the Database class: opening files (exclusive, read-only,
// created readable by the owner only), running statements through a cache of
// prepared statements, reading results whole or as their recordsets move,
// nestable transactions, attached files for linked tables, the mapping of
// SQLite's errors to the DAO numbers the program tests, and the look at a
// file that may be a backup of the program's (ArchivoDeDatos.h).
#include "db/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <exception>
#include <list>
#include <utility>
#include <unordered_map>

#include "common/Log.h"
#include "db/DbCursorLeido.h"
#include "db/DbRowsRead.h"
#include "db/DbText.h"
#include "db/SqlRewrite.h"

namespace qsr {

namespace {

const char kSource[] = "SQLite";

// ---- Error mapping -------------------------------------------------------

struct ErrorRule {
    int code;             // primary or extended result code; -1 any
    const char* message;  // substring of SQLite's message (lower case); nullptr any
    int32_t number;       // DAO number
    const char* text;     // description the program shows
    // A fault of the data file itself (damaged, locked, unreadable, full):
    // the clerk gets the program's words alone, and the engine's own text,
    // which tells nothing the clerk can act on, goes to the log.
    bool archivo = false;
};

// First matching rule wins; extended codes before their primary code.
const ErrorRule kErrorRules[] = {
    {SQLITE_CONSTRAINT_UNIQUE, nullptr, kDaoDuplicateKey,
     "Los cambios no se realizaron porque crearían valores duplicados en el índice o la clave principal."},
    {SQLITE_CONSTRAINT_PRIMARYKEY, nullptr, kDaoDuplicateKey,
     "Los cambios no se realizaron porque crearían valores duplicados en el índice o la clave principal."},
    {SQLITE_CONSTRAINT_NOTNULL, nullptr, kDaoNullField, "El campo no puede contener un valor nulo."},
    {SQLITE_CONSTRAINT_FOREIGNKEY, nullptr, kDaoForeignKey,
     "No se puede agregar o cambiar el registro porque falta un registro relacionado."},
    {SQLITE_CONSTRAINT_CHECK, nullptr, kDaoValidation, "Una regla de validación impide el cambio."},
    {SQLITE_CONSTRAINT, nullptr, kDaoDuplicateKey, "Los cambios violan una restricción de la tabla."},
    {SQLITE_ERROR, "duplicate column name", kDaoFieldExists, "No se puede definir el campo más de una vez."},
    {SQLITE_ERROR, "already exists", kDaoObjectExists, "El objeto ya existe."},  // refined below
    {SQLITE_ERROR, "there is already", kDaoObjectExists, "El objeto ya existe."},
    {SQLITE_ERROR, "no such table", kDaoObjectNotFound, "No se encontró el objeto."},
    {SQLITE_ERROR, "no such view", kDaoObjectNotFound, "No se encontró el objeto."},
    {SQLITE_ERROR, "no such index", kDaoObjectNotFound, "No se encontró el objeto."},
    {SQLITE_ERROR, "no such column", kDaoTooFewParameters, "Campo desconocido en la instrucción SQL."},
    {SQLITE_ERROR, "no such function", 3085, "Función no definida en la expresión."},
    {SQLITE_ERROR, "syntax error", kDaoSyntax, "Error de sintaxis en la instrucción SQL."},
    {SQLITE_ERROR, "incomplete input", kDaoSyntax, "Error de sintaxis en la instrucción SQL."},
    {SQLITE_ERROR, "unrecognized token", kDaoSyntax, "Error de sintaxis en la instrucción SQL."},
    {SQLITE_BUSY, nullptr, kDaoLocked, "No se pudo actualizar; la base de datos está bloqueada por otro usuario.",
     true},
    {SQLITE_LOCKED, nullptr, kDaoLocked, "No se pudo actualizar; la base de datos está bloqueada.", true},
    {SQLITE_READONLY, nullptr, kDaoReadOnly, "No se puede actualizar. La base de datos es de sólo lectura.", true},
    {SQLITE_PERM, nullptr, kDaoCantOpen, "No tiene permiso para usar el archivo de la base de datos.", true},
    {SQLITE_CANTOPEN, nullptr, kDaoCantOpen, "No se puede abrir el archivo de la base de datos.", true},
    {SQLITE_NOTADB, nullptr, kDaoBadFormat, "Formato de base de datos no reconocido.", true},
    {SQLITE_CORRUPT, nullptr, kDaoBadFormat, "El archivo de la base de datos está dañado.", true},
    {SQLITE_MISMATCH, nullptr, kDaoTypeMismatch, "No coinciden los tipos de datos en la expresión."},
    {SQLITE_IOERR, nullptr, kDaoDiskIo, "Error de disco o de red.", true},
    {SQLITE_FULL, nullptr, kDaoDiskFull, "Se agotaron los recursos del sistema (disco lleno).", true},
    {-1, nullptr, kDaoReserved, "Error del motor de base de datos."},
};

}  // namespace

DbError SqliteError(int extendedCode, const std::string& message) {
    const std::string msg = LowerAscii(message);
    const int primary = extendedCode & 0xFF;
    for (const ErrorRule& r : kErrorRules) {
        if (r.code != -1 && r.code != extendedCode && r.code != primary) continue;
        if (r.message && msg.find(r.message) == std::string::npos) continue;
        int32_t number = r.number;
        const char* text = r.text;
        if (r.number == kDaoObjectExists) {
            // "table x already exists", "index x already exists", "view x ..."
            if (msg.rfind("index", 0) == 0) {
                number = kDaoIndexExists;
                text = "El índice ya existe.";
            } else if (msg.rfind("table", 0) == 0 || msg.find("there is already a table") != std::string::npos) {
                number = kDaoTableExists;
                text = "La tabla ya existe.";
            }
        }
        if (r.archivo) {
            WriteLog(std::string(kSource) + ": " + text + " (" + message + ")");
            return DbError{number, text, kSource, extendedCode};
        }
        return DbError{number, std::string(text) + " (" + message + ")", kSource, extendedCode};
    }
    return DbError{kDaoReserved, message, kSource, extendedCode};
}

std::string FileUri(const std::string& path, const char* mode) {
    std::string uri = "file:";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~' || c >= 0x80) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += "?mode=";
    uri += mode;
    return uri;
}

namespace {

[[noreturn]] void Fail(sqlite3* db, int rc) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const DbError e = SqliteError(ext ? ext : rc, msg);
    DbErrors().assign(1, e);
    throw DbException(e);
}


bool OnlyBlanksOrSemicolons(const char* tail) {
    if (!tail) return true;
    for (const char* p = tail; *p; ++p) {
        if (*p == ';' || std::isspace(static_cast<unsigned char>(*p))) continue;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
            if (!*p) break;
            continue;
        }
        return false;
    }
    return true;
}

// Left( and Right( are keywords of the engine's joins: written as quoted
// names they call the registered functions of those names.
std::string QuoteKeywordFunctions(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    const size_t n = sql.size();
    size_t i = 0;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            while (j < n && sql[j] != close) ++j;
            j = std::min(j + 1, n);
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            j = j == std::string::npos ? n : j;
            out.append(sql, i, j - i);
            i = j;
        } else if (word(c)) {
            size_t j = i;
            while (j < n && word(sql[j])) ++j;
            const std::string_view w(sql.data() + i, j - i);
            size_t k = j;
            while (k < n && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
            const bool before = i > 0 && (sql[i - 1] == '.');
            const bool quote = !before && k < n && sql[k] == '(' && (EqualNoCase(w, "LEFT") || EqualNoCase(w, "RIGHT"));
            if (quote) out += '"';
            out += w;
            if (quote) out += '"';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(sqlite3* db, std::string name, std::string connect, bool readOnly)
        : db_(db), name_(std::move(name)), connect_(std::move(connect)), readOnly_(readOnly) {}
    ~SqliteDatabase() override { Close(); }

    int16_t Dialect() const override { return kDialectSqlite; }
    const std::string& Name() const override { return name_; }
    const std::string& Connect() const override { return connect_; }
    std::string EngineVersion() override { return std::string("SQLite ") + sqlite3_libversion(); }
    bool IsOpen() const override { return db_ != nullptr; }

    void Close() override {
        if (!db_) return;
        DrainCursors();
        ClearCache();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        transLevel_ = 0;
        lost_ = false;
    }

    // A connection whose transaction the engine rolled back on its own
    // refuses every statement until its caller has unwound, and one whose
    // file was found damaged refuses them for good (RefuseIfLost).
    int64_t Execute(const std::string& sql, const DbParams& params) override {
        RefuseIfLost();
        return Run(Acquire(sql), params);
    }
    int64_t ExecutePrepared(const StatementKey& key, const DbParams& params) override {
        RefuseIfLost();
        return Run(AcquireKept(key), params);
    }

    DbResult Query(const std::string& sql, const DbParams& params) override {
        RefuseIfLost();
        return Read(Acquire(sql), params);
    }
    DbResult QueryPrepared(const StatementKey& key, const DbParams& params) override {
        RefuseIfLost();
        return Read(AcquireKept(key), params);
    }
    DbResult QueryFirst(const std::string& sql, const DbParams& params, std::unique_ptr<DbCursor>& rest) override {
        RefuseIfLost();
        return ReadFirst(Acquire(sql), params, rest);
    }
    // The statements kept by number are the loaders' fixed queries, whose
    // rows their callers keep whole at once: read whole, as Query reads.
    DbResult QueryPreparedFirst(const StatementKey& key, const DbParams& params,
                                std::unique_ptr<DbCursor>& rest) override {
        rest.reset();
        return QueryPrepared(key, params);
    }

    int64_t LastInsertId() override { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

    void BeginTrans() override {
        if (transLevel_ == 0) {
            Execute(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE", {});
            escrito_ = false;
        } else
            Execute(Savepoint(transLevel_).begin, {});
        ++transLevel_;
    }

    void CommitTrans() override {
        // A damaged file's transaction was given up when the damage was met:
        // nothing of it is stored.
        if (danado_) RefuseDamaged();
        if (transLevel_ == 0) NoTransaction();
        if (transLevel_ == 1)
            Execute("COMMIT", {});
        else
            Execute(Savepoint(transLevel_ - 1).release, {});
        --transLevel_;
    }

    void Rollback() override {
        // Given up already, every level, when the damage was met: the
        // caller's unwinding finds nothing left to undo.
        if (danado_) return;
        if (transLevel_ == 0) NoTransaction();
        if (lost_) {
            // The engine has rolled the whole transaction back already: each
            // level only unwinds, and the connection is usable again once
            // the outermost one has.
            if (--transLevel_ == 0) lost_ = false;
            TouchSchema();
            return;
        }
        if (transLevel_ == 1) {
            Execute("ROLLBACK", {});
        } else {
            const SavepointSql& sp = Savepoint(transLevel_ - 1);
            Execute(sp.rollback, {});
            Execute(sp.release, {});
        }
        --transLevel_;
        // A rollback may undo schema changes: cached column types go.
        TouchSchema();
    }

    int TransLevel() const override { return transLevel_; }
    bool TransactionLost() const override { return lost_; }
    bool Damaged() const override { return danado_; }

    void Attach(const std::string& file, const std::string& alias) override {
        Execute("ATTACH DATABASE ? AS " + QuoteIdent(alias), {DbValue(FileUri(file, readOnly_ ? "ro" : "rw"))});
    }

    void Detach(const std::string& alias) override {
        // Cached statements may read the file: they go first.
        DrainCursors();
        ClearCache();
        Execute("DETACH DATABASE " + QuoteIdent(alias), {});
    }

    ObjectInfo FindObject(const std::string& name, const std::string& schema) override {
        std::vector<std::string> schemas;
        if (!schema.empty()) {
            schemas.push_back(schema);
        } else {
            DbResult list = Query("PRAGMA database_list", {});
            // seq, name, file: temp first, then main, then attached files in order.
            schemas.push_back("temp");
            for (size_t r = 0; r < list.rows; ++r) {
                const std::string s = list.values[r * 3 + 1].Str();
                if (s != "temp") schemas.push_back(s);
            }
        }
        for (const std::string& s : schemas) {
            const std::string master = s == "temp" ? "temp.sqlite_master" : QuoteIdent(s) + ".sqlite_master";
            DbResult r = Query("SELECT type, name FROM " + master +
                                   " WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                               {DbValue(name)});
            if (r.rows > 0) return ObjectInfo{s, r.values[0].Str(), r.values[1].Str()};
        }
        return ObjectInfo{};
    }

    std::vector<ColumnInfo> TableColumns(const std::string& table, const std::string& schema) override {
        CheckOpen();
        std::vector<ColumnInfo> cols;
        const std::string s = schema.empty() ? "main" : schema;
        DbResult r = Query("PRAGMA " + QuoteIdent(s) + ".table_xinfo(" + QuoteIdent(table) + ")", {});
        // cid, name, type, notnull, dflt_value, pk, hidden
        for (size_t i = 0; i < r.rows; ++i) {
            const DbValue* v = &r.values[i * 7];
            if (v[6].I64() != 0) continue;  // hidden (generated) columns are not ours
            ColumnInfo c;
            c.name = v[1].Str();
            c.decl = v[2].Str();
            c.notNull = v[3].I64() != 0;
            c.defaultSql = v[4].IsNull() ? "" : v[4].Str();
            c.pk = static_cast<int>(v[5].I64());
            const char* declType = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primary = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(db_, s.c_str(), table.c_str(), c.name.c_str(), &declType,
                                              &collation, &notNull, &primary, &autoinc) == SQLITE_OK) {
                if (collation && sqlite3_stricmp(collation, "BINARY") != 0) c.collation = collation;
                c.autoIncrement = autoinc != 0;
            }
            cols.push_back(std::move(c));
        }
        return cols;
    }

    std::vector<IndexInfo> TableIndexes(const std::string& table, const std::string& schema) override {
        CheckOpen();
        std::vector<IndexInfo> list;
        const std::string s = QuoteIdent(schema.empty() ? "main" : schema);
        DbResult r = Query("PRAGMA " + s + ".index_list(" + QuoteIdent(table) + ")", {});
        // seq, name, unique, origin, partial
        for (size_t i = 0; i < r.rows; ++i) {
            const DbValue* v = &r.values[i * 5];
            IndexInfo idx;
            idx.name = v[1].Str();
            idx.unique = v[2].I64() != 0;
            const std::string origin = v[3].Str();
            idx.origin = origin == "pk" ? 'p' : origin == "u" ? 'u' : 'c';
            DbResult cols = Query("PRAGMA " + s + ".index_xinfo(" + QuoteIdent(idx.name) + ")", {});
            // seqno, cid, name, desc, coll, key
            for (size_t j = 0; j < cols.rows; ++j) {
                const DbValue* c = &cols.values[j * 6];
                if (c[5].I64() == 0 || c[1].I64() < 0) continue;
                idx.fields.push_back((c[3].I64() != 0 ? "-" : "") + c[2].Str());
            }
            DbResult sql = Query("SELECT sql FROM " + s + ".sqlite_master WHERE type = 'index' AND name = ?",
                                 {DbValue(idx.name)});
            if (sql.rows > 0 && !sql.values[0].IsNull()) idx.sql = sql.values[0].Str();
            list.push_back(std::move(idx));
        }
        return list;
    }

    int64_t NextIdentity(const std::string& table, const std::string& schema) override {
        CheckOpen();
        const std::string s = schema.empty() ? "main" : schema;
        std::string key;
        for (const ColumnInfo& c : TableColumns(table, s)) {
            if (c.pk == 1 && FirstWord(c.decl) == "INTEGER") key = c.name;
            else if (c.pk > 1) return 0;  // a key of several columns is no identity
        }
        if (key.empty()) return 0;
        int64_t next = 0;
        DbResult mx = Query("SELECT max(rowid) FROM " + QuoteIdent(s) + "." + QuoteIdent(table), {});
        if (mx.rows > 0) next = mx.values[0].I64();
        try {
            DbResult seq = Query("SELECT seq FROM " + QuoteIdent(s) + ".sqlite_sequence WHERE name = ? COLLATE NOCASE",
                                 {DbValue(table)});
            if (seq.rows > 0) next = std::max(next, seq.values[0].I64());
        } catch (const DbException&) {
            // No auto-increment table in the file yet: no sequence table.
            DbErrorsRefresh();
        }
        return next + 1;
    }

private:
    // A number or NULL bound to a mark of a statement kept between runs (a
    // text is bound where it lies and is bound again each time).
    struct Ligado {
        DbValue::Kind kind = DbValue::Kind::Text;  // Text: nothing known
        uint64_t bits = 0;                         // the integer, or the real's bits
    };
    struct CacheEntry {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const DbColumns> columns;
        std::shared_ptr<const DbColumns> typed;  // the last result's, when some column is an expression
        uint64_t stamp = 0;
        int reprepared = 0;
        bool busy = false;
        bool untyped = false;        // some column is an expression
        bool changesSchema = false;  // (a SELECT run as a statement is a make-table query)
        bool countsRows = false;     // a row statement, whose changes are its count
        bool byText = false;         // in the cache by text (lru is its place there)
        size_t lastValues = 0;       // values of its last result (statements kept by number)
        std::list<std::string>::iterator lru;
        std::vector<Ligado> ligados;  // what each of its marks holds (see Bind)
    };
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        CacheEntry* entry = nullptr;
        std::unique_ptr<CacheEntry> own;  // a statement not kept in the cache
    };

    // The rest of a query's rows, stepped as its recordset moves (see
    // DbCursor).  While it holds its statement (live) it is in cursors_;
    // the connection reads it to its end (into read) before it runs a
    // statement that is not a pure reading, ends or starts a transaction,
    // or closes, and it keeps what it read, or the error it met, until the
    // recordset comes for them.
    class Cursor final : public DbCursorLeido {
    public:
        Cursor(SqliteDatabase& db, Statement st) : db_(&db), st_(std::move(st)) {}
        ~Cursor() override {
            if (live_) db_->EndCursor(*this);
        }

    private:
        friend class SqliteDatabase;
        bool Vivo() const override { return live_; }
        bool LeeMas(DbResult& into, size_t limit) override { return db_->CursorRows(*this, into, limit); }

        SqliteDatabase* db_;
        Statement st_;
        bool live_ = true;
    };

    // Reads up to `limit` more rows of the cursor's statement into `into`;
    // at the statement's end, or on an error (thrown), the cursor ends.
    // True when it read a row.
    bool CursorRows(Cursor& c, DbResult& into, size_t limit) {
        if (danado_) {
            EndCursor(c);
            RefuseDamaged();
        }
        sqlite3_stmt* stmt = c.st_.stmt;
        const DbColumns& cols = *c.st_.entry->columns;
        const int ncol = static_cast<int>(cols.size());
        size_t n = 0;
        while (n < limit) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                for (int k = 0; k < ncol; ++k) into.values.push_back(ColumnValue(stmt, k, cols[k]));
                ++into.rows;
                ++n;
                continue;
            }
            EndCursor(c);
            if (rc != SQLITE_DONE) {
                DbCountRowsRead(n);
                FailStep(rc);
            }
            break;
        }
        DbCountRowsRead(n);
        return n > 0;
    }

    void EndCursor(Cursor& c) {
        if (!c.live_) return;
        c.live_ = false;
        Release(c.st_);
        cursors_.erase(std::find(cursors_.begin(), cursors_.end(), &c));
    }

    // Every open cursor read to its end (see Cursor).
    void DrainCursors() {
        while (!cursors_.empty()) cursors_.back()->Drain();
    }

    // Rows a query reads when it is opened; a larger result leaves the rest
    // to its cursor.
    static constexpr size_t kFirstRows = 64;

    static constexpr size_t kCacheSize = 128;
    // The most room made beforehand for a result (values).
    static constexpr size_t kMaxRoomValues = 1 << 16;

    // The statements of the savepoint of one nesting level, written once:
    // a run opens and closes one for each employee.
    struct SavepointSql {
        std::string begin, release, rollback;
    };
    const SavepointSql& Savepoint(int level) {
        while (static_cast<int>(savepoints_.size()) <= level) {
            const std::string name = "qsr_t" + std::to_string(savepoints_.size());
            savepoints_.push_back({"SAVEPOINT " + name, "RELEASE " + name, "ROLLBACK TO " + name});
        }
        return savepoints_[static_cast<size_t>(level)];
    }

    [[noreturn]] void NoTransaction() {
        ThrowDbError(3034, "Intentó confirmar o revertir una transacción sin haberla iniciado.", kSource);
    }

    // A failed step.  On some errors (a full disk, an I/O error) SQLite
    // rolls the whole transaction back, not just the statement: from then
    // on every statement is refused until the caller has unwound all its
    // levels, so that nothing meant for the transaction is written outside
    // it (a savepoint would otherwise start a new transaction of its own).
    // A damaged file (kDaoBadFormat) is given up at once (Danado); escribe:
    // the failed statement was a write.
    [[noreturn]] void FailStep(int rc, bool escribe = false) {
        const int ext = sqlite3_extended_errcode(db_);
        const DbError e = SqliteError(ext ? ext : rc, sqlite3_errmsg(db_));
        if (e.Number == kDaoBadFormat) {
            Danado(escribe);
        } else if (transLevel_ > 0 && sqlite3_get_autocommit(db_) != 0) {
            lost_ = true;
            lostError_ = e;
        }
        DbErrors().assign(1, e);
        throw DbException(e);
    }

    // The file found damaged (see Database::Damaged): the transaction goes,
    // every level of it, before anybody hears of the damage (no box waits
    // with the file's write lock held), and from now on the connection
    // refuses every statement.  A watched connection's notice learns which
    // of its files is damaged and whether work on its way was lost with it.
    void Danado(bool escribe) {
        if (danado_) return;
        danado_ = true;
        const bool abierta = sqlite3_get_autocommit(db_) == 0;
        // A transaction that had only read loses nothing with it, unless it
        // was a save on its way: a save reads the rows it is about to change
        // before its first write, and the clerk's save is not stored.
        const bool perdido = escribe || (transLevel_ > 0 && escrito_) || SaveUnderWay();
        if (abierta) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        transLevel_ = 0;
        lost_ = false;
        TouchSchema();
        if (WatchesDamage()) NotifyDamage(*this, DamageFound{ArchivoDanado(), perdido});
    }

    // Of the connection's files (its own and those attached), the first the
    // engine's check finds damaged; its own when it finds none.  Asked of
    // the engine directly: the connection refuses its statements by now.
    std::string ArchivoDanado() {
        std::vector<std::pair<std::string, std::string>> archivos;  // schema, file
        sqlite3_stmt* lista = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA database_list", -1, &lista, nullptr) == SQLITE_OK) {
            while (sqlite3_step(lista) == SQLITE_ROW) {
                const auto* esquema = reinterpret_cast<const char*>(sqlite3_column_text(lista, 1));
                const auto* archivo = reinterpret_cast<const char*>(sqlite3_column_text(lista, 2));
                if (!esquema || !archivo || !*archivo || std::strcmp(esquema, "temp") == 0) continue;
                archivos.emplace_back(esquema, archivo);
            }
        }
        sqlite3_finalize(lista);
        for (const auto& [esquema, archivo] : archivos) {
            const std::string sql = "PRAGMA " + QuoteIdent(esquema) + ".quick_check(1)";
            sqlite3_stmt* revision = nullptr;
            bool sano = false;
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &revision, nullptr) == SQLITE_OK &&
                sqlite3_step(revision) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(revision, 0));
                sano = t && std::strcmp(t, "ok") == 0;
            }
            sqlite3_finalize(revision);
            if (!sano) return archivo;
        }
        return name_;
    }

    [[noreturn]] void RefuseDamaged() {
        ThrowDbError(kDaoBadFormat,
                     "El archivo de la base de datos está dañado; no se lee ni se graba nada más en él.", kSource);
    }

    void RefuseIfLost() {
        if (danado_) RefuseDamaged();
        if (!lost_) return;
        ThrowDbError(lostError_.Number,
                     "La base de datos revirtió la transacción en curso por un error anterior; no se grabó nada de "
                     "ella. " + lostError_.Description,
                     kSource, lostError_.HelpContext);
    }

    void CheckOpen() {
        if (!db_) ThrowDbError(3420, "El objeto de base de datos ya no es válido (la base de datos está cerrada).", kSource);
    }

    static std::shared_ptr<const DbColumns> Columns(sqlite3_stmt* stmt) {
        std::vector<DbColumn> cols;
        const int n = sqlite3_column_count(stmt);
        cols.reserve(n);
        for (int c = 0; c < n; ++c) {
            DbColumn col;
            const char* name = sqlite3_column_name(stmt, c);
            const char* table = sqlite3_column_table_name(stmt, c);
            const char* origin = sqlite3_column_origin_name(stmt, c);
            const char* decl = sqlite3_column_decltype(stmt, c);
            col.name = name ? name : "";
            col.table = table ? table : "";
            col.origin = origin ? origin : "";
            if (decl) JetTypeOfDecl(decl, col.typeCode, col.size);
            cols.push_back(std::move(col));
        }
        return std::make_shared<DbColumns>(std::move(cols));
    }

    sqlite3_stmt* Prepare(const std::string& original) {
        const std::string sql = QuoteKeywordFunctions(DeleteStar(MakeTableQuery(original)));
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            FailStep(rc);
        }
        if (!stmt) ThrowDbError(kDaoSyntax, "La instrucción SQL está vacía.", kSource);
        if (!OnlyBlanksOrSemicolons(tail)) {
            sqlite3_finalize(stmt);
            // One statement per call: text after the first statement is refused
            // rather than silently left out or run.
            ThrowDbError(kDaoSyntax, "Error de sintaxis: hay texto después del final de la instrucción SQL.", kSource);
        }
        return stmt;
    }

    Statement Acquire(const std::string& sql) {
        CheckOpen();
        Statement st;
        auto it = cache_.find(sql);
        if (it != cache_.end() && !it->second.busy) {
            CacheEntry& e = it->second;
            if (e.stamp == SchemaStamp()) {
                lru_.splice(lru_.begin(), lru_, e.lru);
                e.busy = true;
                st.stmt = e.stmt;
                st.entry = &e;
                return st;
            }
            sqlite3_finalize(e.stmt);
            lru_.erase(e.lru);
            cache_.erase(it);
            it = cache_.end();
        }
        sqlite3_stmt* stmt = Prepare(sql);
        if (it != cache_.end()) return Private(stmt, sql);
        if (cache_.size() >= kCacheSize) Evict();
        lru_.push_front(sql);
        CacheEntry& e = cache_[sql];
        Fill(e, stmt, sql);
        e.byText = true;
        e.lru = lru_.begin();
        st.stmt = stmt;
        st.entry = &e;
        return st;
    }

    // A statement kept under its number: compiled on its first run and again
    // after a schema change.
    Statement AcquireKept(const StatementKey& key) {
        CheckOpen();
        if (key.id == 0) return Acquire(key.sql);
        if (kept_.size() <= key.id) kept_.resize(key.id + 1);
        std::unique_ptr<CacheEntry>& slot = kept_[key.id];
        if (!slot) slot = std::make_unique<CacheEntry>();
        CacheEntry& e = *slot;
        // The same statement running already (a nested call): a private copy.
        if (e.busy) return Private(Prepare(key.sql), key.sql);
        if (e.stmt && e.stamp != SchemaStamp()) {
            sqlite3_finalize(e.stmt);
            e.stmt = nullptr;
        }
        if (!e.stmt) Fill(e, Prepare(key.sql), key.sql);
        e.busy = true;
        Statement st;
        st.stmt = e.stmt;
        st.entry = &e;
        return st;
    }

    Statement Private(sqlite3_stmt* stmt, const std::string& sql) {
        Statement st;
        st.own = std::make_unique<CacheEntry>();
        Fill(*st.own, stmt, sql);
        st.stmt = stmt;
        st.entry = st.own.get();
        return st;
    }

    void Fill(CacheEntry& e, sqlite3_stmt* stmt, const std::string& sql) {
        e.stmt = stmt;
        e.ligados.clear();
        e.columns = Columns(stmt);
        e.typed.reset();
        e.reprepared = 0;
        e.stamp = SchemaStamp();
        e.busy = true;
        e.untyped = false;
        for (const DbColumn& c : *e.columns) e.untyped = e.untyped || c.typeCode == 0;
        const std::string word = FirstWord(sql);
        e.changesSchema = word == "CREATE" || word == "DROP" || word == "ALTER" || word == "ATTACH" ||
                          word == "DETACH" || word == "SELECT";
        e.countsRows = word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" || word == "WITH";
    }

    void Release(Statement& st) {
        if (st.own) {
            sqlite3_finalize(st.own->stmt);
            st.own.reset();
            return;
        }
        // Every run binds its values again (or finds them bound, see
        // BindKept): the bindings need no clearing.
        sqlite3_reset(st.stmt);
        st.entry->busy = false;
        if (!st.entry->byText) return;
        // A statement that changed the schema is not worth keeping.
        if (st.entry->stamp != SchemaStamp()) {
            const std::string key = *st.entry->lru;
            sqlite3_finalize(st.entry->stmt);
            lru_.erase(st.entry->lru);
            cache_.erase(key);
        }
    }

    void Evict() {
        for (auto it = lru_.rbegin(); it != lru_.rend(); ++it) {
            auto found = cache_.find(*it);
            if (found == cache_.end() || found->second.busy) continue;
            sqlite3_finalize(found->second.stmt);
            lru_.erase(std::next(it).base());
            cache_.erase(found);
            return;
        }
    }

    void ClearCache() {
        // Called between statements only (single thread): nothing is running.
        for (auto& [sql, e] : cache_) sqlite3_finalize(e.stmt);
        cache_.clear();
        lru_.clear();
        for (auto& e : kept_)
            if (e && e->stmt) {
                sqlite3_finalize(e->stmt);
                e->stmt = nullptr;
            }
    }

    int64_t Run(Statement st, const DbParams& params) {
        DrainCursors();
        // A cursor read to its end may have met the damage.
        RefuseAfterDraining(st);
        Bind(st, params);
        int rc;
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            const bool escribe = !sqlite3_stmt_readonly(st.stmt);
            Release(st);
            FailStep(rc, escribe);
        }
        if (transLevel_ > 0 && !escrito_ && !sqlite3_stmt_readonly(st.stmt)) escrito_ = true;
        const bool schema = st.entry->changesSchema;
        const bool counts = st.entry->countsRows;
        Release(st);
        if (schema) TouchSchema();
        // Only row statements have a count; others changed no rows.
        return counts ? sqlite3_changes64(db_) : 0;
    }

    // Before a query that may write (a make-table query, some pragmas).
    void DrainUnlessReading(Statement& st) {
        if (!cursors_.empty() && !sqlite3_stmt_readonly(st.stmt)) DrainCursors();
        RefuseAfterDraining(st);
    }

    void RefuseAfterDraining(Statement& st) {
        if (!danado_) return;
        Release(st);
        RefuseDamaged();
    }

    // After a query's first step.  Another connection may have changed the
    // schema: the statement was then compiled again and its columns are
    // read again.
    static void ColumnsAfterStep(Statement& st) {
        const int reprepared = sqlite3_stmt_status(st.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (reprepared == st.entry->reprepared) return;
        st.entry->columns = Columns(st.stmt);
        st.entry->typed.reset();
        st.entry->reprepared = reprepared;
    }

    // The first rows of a query (all of a small result), its expressions
    // typed by them; the rest, if any may be left, go to a cursor (the
    // recordset types an expression that has no value in them yet, see
    // Field::Type).
    DbResult ReadFirst(Statement st, const DbParams& params, std::unique_ptr<DbCursor>& rest) {
        rest.reset();
        DrainUnlessReading(st);
        Bind(st, params);
        DbResult result;
        int rc = sqlite3_step(st.stmt);
        ColumnsAfterStep(st);
        const int ncol = sqlite3_column_count(st.stmt);
        result.columns = st.entry->columns;
        const auto& cols = *result.columns;
        bool more = false;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st.stmt)) {
            for (int c = 0; c < ncol; ++c) result.values.push_back(ColumnValue(st.stmt, c, cols[c]));
            if (++result.rows >= kFirstRows) {
                more = true;
                break;
            }
        }
        DbCountRowsRead(result.rows);
        if (!more && rc != SQLITE_DONE) {
            const bool escribe = !sqlite3_stmt_readonly(st.stmt);
            Release(st);
            FailStep(rc, escribe);
        }
        if (st.entry->untyped && result.rows > 0) result.columns = Typed(*st.entry, result, ncol);
        if (!more) {
            Release(st);
            return result;
        }
        auto cursor = std::make_unique<Cursor>(*this, std::move(st));
        cursors_.push_back(cursor.get());
        rest = std::move(cursor);
        return result;
    }

    DbResult Read(Statement st, const DbParams& params) {
        DrainUnlessReading(st);
        Bind(st, params);
        DbResult result;
        int rc = sqlite3_step(st.stmt);
        ColumnsAfterStep(st);
        const int ncol = sqlite3_column_count(st.stmt);
        result.columns = st.entry->columns;
        const auto& cols = *result.columns;
        // A statement kept by number runs again and again with results of
        // much the same size (a block of employees' rows): room for its last
        // result is made at once, where growing the list step by step would
        // copy it and fault its memory in several times over.
        const bool kept = !st.own && !st.entry->byText;
        if (rc == SQLITE_ROW)
            result.values.reserve(std::max(static_cast<size_t>(ncol), kept ? st.entry->lastValues : 0));
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st.stmt)) {
            for (int c = 0; c < ncol; ++c) result.values.push_back(ColumnValue(st.stmt, c, cols[c]));
            ++result.rows;
        }
        DbCountRowsRead(result.rows);
        if (rc != SQLITE_DONE) {
            const bool escribe = !sqlite3_stmt_readonly(st.stmt);
            Release(st);
            FailStep(rc, escribe);
        }
        if (kept) st.entry->lastValues = std::min(result.values.size(), kMaxRoomValues);
        // Expressions take the type of the values they gave.
        if (st.entry->untyped && result.rows > 0) result.columns = Typed(*st.entry, result, ncol);
        Release(st);
        return result;
    }

    // The columns of a result whose expressions have taken the type of their
    // first value that is not NULL; the same list as the statement's last
    // result when the types came out the same.
    static std::shared_ptr<const DbColumns> Typed(CacheEntry& entry, const DbResult& result, int ncol) {
        const auto& cols = *entry.columns;
        // The type of a column: its own, or for an expression that of its
        // first value that is not NULL (0 when all are).
        auto tipo = [&](int c) -> int16_t {
            return cols[c].typeCode != 0 ? cols[c].typeCode : JetTypeOfValues(result, static_cast<size_t>(c));
        };
        if (entry.typed) {
            bool same = true;
            for (int c = 0; c < ncol && same; ++c)
                if (cols[c].typeCode == 0) same = (*entry.typed)[c].typeCode == tipo(c);
            if (same) return entry.typed;
        }
        std::vector<DbColumn> typed = cols.List();
        for (int c = 0; c < ncol; ++c) {
            if (typed[c].typeCode != 0) continue;
            typed[c].typeCode = tipo(c);
            if (typed[c].typeCode != 0) typed[c].size = JetFixedSize(typed[c].typeCode);
        }
        entry.typed = std::make_shared<DbColumns>(std::move(typed));
        return entry.typed;
    }

    // Binds the values; a statement that cannot take them is given back.
    void Bind(Statement& st, const DbParams& params) {
        try {
            BindKept(st.stmt, params, st.entry->ligados);
        } catch (...) {
            st.entry->ligados.clear();
            Release(st);
            throw;
        }
    }

    // The engine keeps a statement's bindings from one run to the next: a
    // number or NULL that a mark already holds is not bound again (a new
    // statement's list knows nothing, so all its values are bound).  A run
    // writes the same zeros and codes to most of the 90-odd marks of a
    // result row employee after employee, and binding is half its cost.
    void BindKept(sqlite3_stmt* stmt, const DbParams& params, std::vector<Ligado>& ligados) {
        const int n = sqlite3_bind_parameter_count(stmt);
        if (static_cast<int>(params.size()) != n)
            ThrowDbError(kDaoTooFewParameters,
                         "Pocos parámetros. Se esperaba " + std::to_string(n) + ".", kSource);
        if (ligados.size() != static_cast<size_t>(n)) ligados.assign(static_cast<size_t>(n), Ligado{});
        using K = DbValue::Kind;
        for (int i = 0; i < n; ++i) {
            const DbValue& v = params[i];
            Ligado& l = ligados[static_cast<size_t>(i)];
            Ligado nuevo;
            switch (v.kind()) {
                case K::Integer: nuevo = {K::Integer, static_cast<uint64_t>(v.I64())}; break;
                case K::Real: {
                    const double d = v.Dbl();
                    nuevo.kind = K::Real;
                    std::memcpy(&nuevo.bits, &d, sizeof d);
                    break;
                }
                case K::Text:
                case K::Blob: break;
                default: nuevo.kind = K::Null; break;
            }
            if (nuevo.kind != K::Text && nuevo.kind == l.kind && nuevo.bits == l.bits) continue;
            // Known only once bound.
            l = Ligado{};
            BindOne(stmt, i, v);
            l = nuevo;
        }
    }

    void BindOne(sqlite3_stmt* stmt, int i, const DbValue& v) {
        int rc = SQLITE_OK;
        // Texts are bound where they are (no copy): every run binds every
        // text again before the statement steps, and the values outlive the
        // run.
        switch (v.kind()) {
            case DbValue::Kind::Integer: rc = sqlite3_bind_int64(stmt, i + 1, v.I64()); break;
            case DbValue::Kind::Real: rc = sqlite3_bind_double(stmt, i + 1, v.Dbl()); break;
            case DbValue::Kind::Text:
                rc = sqlite3_bind_text(stmt, i + 1, v.Raw().data(), static_cast<int>(v.Raw().size()), SQLITE_STATIC);
                break;
            case DbValue::Kind::Blob:
                rc = sqlite3_bind_blob(stmt, i + 1, v.Raw().data(), static_cast<int>(v.Raw().size()), SQLITE_STATIC);
                break;
            default: rc = sqlite3_bind_null(stmt, i + 1); break;
        }
        if (rc != SQLITE_OK) Fail(db_, rc);
    }

    static DbValue ColumnValue(sqlite3_stmt* stmt, int c, const DbColumn& col) {
        // The column's value read once (each column call checks the
        // statement again): results are read value by value, thousands a run.
        sqlite3_value* v = sqlite3_column_value(stmt, c);
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL) return DbValue();
        const bool textLike = col.typeCode == static_cast<int16_t>(JetType::Text) ||
                              col.typeCode == static_cast<int16_t>(JetType::Memo) ||
                              col.typeCode == static_cast<int16_t>(JetType::FixedText);
        if (type == SQLITE_BLOB) {
            const void* p = sqlite3_value_blob(v);
            const int n = sqlite3_value_bytes(v);
            return DbValue::Blob(std::string(static_cast<const char*>(p), static_cast<size_t>(n)));
        }
        if (type == SQLITE_TEXT || textLike) {
            const unsigned char* p = sqlite3_value_text(v);
            const int n = sqlite3_value_bytes(v);
            return DbValue(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
        }
        if (type == SQLITE_INTEGER) return DbValue(static_cast<long long>(sqlite3_value_int64(v)));
        return DbValue(sqlite3_value_double(v));
    }

    sqlite3* db_;
    std::string name_;
    std::string connect_;
    bool readOnly_;
    int transLevel_ = 0;
    bool lost_ = false;      // the engine rolled the open transaction back
    DbError lostError_;      // the error that made it do so
    bool danado_ = false;    // the file was found damaged (see Danado)
    bool escrito_ = false;   // the open transaction has run a write
    std::unordered_map<std::string, CacheEntry> cache_;
    std::list<std::string> lru_;
    std::vector<std::unique_ptr<CacheEntry>> kept_;  // by StatementKey number
    std::vector<SavepointSql> savepoints_;          // by nesting level
    std::vector<Cursor*> cursors_;                  // those holding their statements
};

}  // namespace

DbRef OpenSqliteDatabase(const std::string& path, const DbOpenOptions& options) {
    DbErrorsRefresh();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) ThrowDbError(kDaoFileNotFound, "No se indicó el archivo de la base de datos.", kSource);
    if (fs::exists(path, ec) && !options.create && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 &&
        !ec) {
        // The engine would take an empty file for a new, empty database; a
        // data file of this program is never empty, so it is a damaged one.
        const DbError e = SqliteError(SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB));
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    if (!fs::exists(path, ec)) {
        if (!options.create || options.readOnly)
            ThrowDbError(kDaoFileNotFound, "No se encontró el archivo '" + path + "'.", kSource);
        // A new file is readable by its owner only: it holds payroll data.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            ThrowDbError(kDaoCantOpen, "No se pudo crear el archivo '" + path + "'.", kSource);
        ::close(fd);
    }
    // Connections are used from one thread each: the engine's count of the
    // memory it holds (a lock and a tally around every allocation) is of no
    // use here.  It can only be set before the engine starts.
    static const bool sinCuenta = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)sinCuenta;
    // Inside a transaction each statement keeps the pages it changes in a
    // journal of its own, in memory up to a size and then in a temporary
    // file, which stays a file until the transaction ends: past the engine's
    // 64 KB, which one row's insert reaches when it splits the pages of a
    // large company's results and their indexes, every later statement of a
    // month's run paid a write call per page.  A larger limit cannot be
    // used: the engine moves the memory journal to its file in one write of
    // the limit's size, and its file layer writes at most 128 KB in one call,
    // so a journal that outgrew any limit above that ended the statement
    // with "disk full".  The journal stays in memory instead; it holds only
    // the pages that existed when the statement began and that it changes,
    // and is freed when the statement ends.  Set, like the above, before the
    // engine starts.
    static const bool diarioEnMemoria = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1) == SQLITE_OK;
    (void)diarioEnMemoria;
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(FileUri(path, options.readOnly ? "ro" : "rw").c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        const DbError e = SqliteError(ext, msg + ": " + path);
        DbErrors().assign(1, e);
        throw DbException(e);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // The files keep the engine's rollback journal (the default; no other
    // mode is ever set): only with it does a transaction that writes a
    // company file and the attached common file (the month close) commit
    // both or neither.  In WAL mode each file would commit on its own.
    RegisterSqliteFunctions(db);
    // Room for 16 MB of the file's pages (the engine's default is 2 MB): a
    // month's run over a large company walks its results, salaries and
    // employees again and again, and pages read again from the system cost
    // a call each.
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    auto conn = std::make_shared<SqliteDatabase>(db, path, options.connect, options.readOnly);
    // Reading the schema tells a file of another kind at once.
    conn->Query("SELECT count(*) FROM sqlite_master", {});
    if (options.exclusive && !options.readOnly) {
        conn->Execute("PRAGMA locking_mode = EXCLUSIVE", {});
        // The lock is taken by the first write transaction and then kept.
        conn->Execute("BEGIN EXCLUSIVE", {});
        conn->Execute("COMMIT", {});
    }
    return conn;
}

void CompactSqliteDatabase(const std::string& source, const std::string& destination) {
    DbOpenOptions opt;
    DbRef src = OpenSqliteDatabase(source, opt);
    // The copy is made empty and the owner's alone before the engine writes
    // a page into it: the engine fills an empty file as it finds it, and
    // gives its journal the file's own permissions.
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            ThrowDbError(kDaoObjectExists, "El archivo '" + destination + "' ya existe.", kSource);
        ThrowDbError(kDaoCantOpen, "No se pudo crear el archivo '" + destination + "'.", kSource);
    }
    const bool propio = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!propio) {
        ::unlink(destination.c_str());
        ThrowDbError(kDaoCantOpen, "No se pudo dejar el archivo '" + destination + "' sólo para su dueño.",
                     kSource);
    }
    try {
        src->Execute("VACUUM INTO ?", {DbValue(destination)});
    } catch (...) {
        // A copy begun and not finished is nobody's: neither it nor its journal stays.
        ::unlink(destination.c_str());
        ::unlink((destination + "-journal").c_str());
        throw;
    }
    src->Close();
}

}  // namespace qsr
