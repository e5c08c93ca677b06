// The database engine under the session layer: one open connection
// (`Database`), the engine's error list, result sets and the DAO error
// numbers the program tests.  The embedded engine is SQLite; a server engine
// (PostgreSQL) implements the same class, so that the session layer and its
// callers never see which engine runs a statement.
//
// Engine operations throw DbException (a QsrError carrying the DAO number the
// callers test) and leave the engine's error list describing the failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/QsrError.h"
#include "db/DbValue.h"
#include "db/SchemaDefs.h"

namespace qsr {

// Dialects: what SQL text the connection takes.
enum : int16_t {
    kDialectSqlite = 1,    // the embedded engine, SQLite
    kDialectServer = 2,    // the server engine, PostgreSQL
    kDialectMySql = 3,     // not supported
};

// DAO error numbers that callers test; the engines map their own errors to them.
enum : int32_t {
    kDaoReserved = 3000,
    kDaoTableExists = 3010,
    kDaoObjectNotFound = 3011,
    kDaoObjectExists = 3012,
    kDaoDuplicateKey = 3022,
    kDaoFileNotFound = 3024,
    kDaoReadOnly = 3027,
    kDaoCantOpen = 3051,
    kDaoTooFewParameters = 3061,
    kDaoSyntax = 3075,
    kDaoFieldExists = 3191,
    kDaoForeignKey = 3201,
    kDaoLocked = 3218,
    kDaoDiskFull = 3035,    // the disk (or the file-size limit) is full
    kDaoDiskIo = 3043,      // the disk or the network failed
    kDaoItemNotFound = 3265,
    kDaoIndexExists = 3284,
    kDaoNullField = 3314,
    kDaoValidation = 3317,
    kDaoBadFormat = 3343,
    kDaoTypeMismatch = 3464,
    kDaoNotSupported = 3251,
};

// One entry of the engine's error list.
struct DbError {
    int32_t Number = 0;
    std::string Description;
    std::string Source;
    int32_t HelpContext = 0;
};

// The engine's error list (one per process, as the DAO engine's): the errors
// of the last failed engine operation.
std::vector<DbError>& DbErrors();
// Empties the list; done before each operation whose failure is examined.
void DbErrorsRefresh();

class DbException : public QsrError {
public:
    explicit DbException(const DbError& e) : QsrError(e.Number, e.Description) {}
};

// Sets the error list to this one error and throws it.
[[noreturn]] void ThrowDbError(int32_t number, const std::string& description,
                               const std::string& source, int32_t helpContext = 0);

// A column of a result: its name, where it comes from and its DAO type.
struct DbColumn {
    std::string name;
    std::string table;      // table or view it is read from; empty for expressions
    std::string origin;     // column name in that table
    int16_t typeCode = 0;   // DAO field type; 0 when the column is an expression
    int32_t size = 0;       // defined size (characters for text)
};

// The columns of a result, shared by every result of one prepared
// statement, and the lookup of a column by name: without regard to ASCII
// case, "Table.column" by the table it is read from, "alias.column" by the
// bare name.  The lookup is made on the first search and kept with the
// statement, so that a query run once per employee does not index its
// columns again each time.  Like the connection that gives them, the
// columns belong to one thread.
class DbColumns {
public:
    DbColumns() = default;
    explicit DbColumns(std::vector<DbColumn> list) : list_(std::move(list)) {}

    const std::vector<DbColumn>& List() const { return list_; }
    size_t size() const { return list_.size(); }
    const DbColumn& operator[](size_t i) const { return list_[i]; }
    std::vector<DbColumn>::const_iterator begin() const { return list_.begin(); }
    std::vector<DbColumn>::const_iterator end() const { return list_.end(); }

    // Position of the named column (the first of equal names); -1 when absent.
    int Find(std::string_view name) const;

private:
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::vector<DbColumn> list_;
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> byName_;
};

// Rows of a result as read (whole, or a block of them): row-major values.
struct DbResult {
    std::shared_ptr<const DbColumns> columns;
    std::vector<DbValue> values;
    size_t rows = 0;
};

// The rows of a query left to read after its first ones, read as the
// caller moves on (a report over a year reads its rows one block at a time
// instead of holding them all, and one that stops early reads no further).
// The connection reads what is left whole before it runs anything that
// could change what the rows would be (a write, a transaction's start or
// end, a structure change, closing), so the rows are always those of the
// moment the query was opened; what it read then, and an error met while
// reading, come out here in turn.  Destroying it gives the statement back.
class DbCursor {
public:
    virtual ~DbCursor() = default;
    // Appends up to `rows` rows to `into` (values only: the columns are the
    // first rows' ones); false when none was left.  Throws DbException.
    virtual bool Fetch(DbResult& into, size_t rows) = 0;
};

struct DbOpenOptions {
    bool exclusive = false;   // no other connection may open the file
    bool readOnly = false;
    bool create = false;      // create the file when it is missing (owner-only permissions)
    std::string connect;      // connect text (";PWD=...;" or a server's connection text)
};

// A table of another file reached from this connection by its bare name.
struct DbLink {
    std::string localName;    // the name the SQL uses
    std::string sourceFile;   // resolved path of the file that holds it
    std::string sourceTable;  // its name in that file
    std::string alias;        // the schema name under which the file is attached
    std::string password;     // the password part of the link (servers only)
};

// A statement the program runs again and again with the same text (the
// session's PreparedSql): the connection keeps it compiled under its number,
// apart from the statements it finds by their text, from its first run
// until the connection closes or the schema changes.  Numbers start at 1
// and are given once per process.
struct StatementKey {
    uint32_t id = 0;
    const std::string& sql;
};

class Database {
public:
    virtual ~Database() = default;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual int16_t Dialect() const = 0;
    // The file path (embedded) or the server's database name.
    virtual const std::string& Name() const = 0;
    // The connect text the connection was opened with.  It may hold a
    // password: never write it to the log.
    virtual const std::string& Connect() const = 0;
    // Engine name and version ("SQLite 3.40.1").
    virtual std::string EngineVersion() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;

    // Runs a statement; returns the rows it changed (0 for statements that
    // change no rows).
    virtual int64_t Execute(const std::string& sql, const DbParams& params = {}) = 0;
    // Runs a query and reads its rows.
    virtual DbResult Query(const std::string& sql, const DbParams& params = {}) = 0;
    // The same for a statement kept under its number; an engine that keeps
    // none runs it by its text.
    virtual int64_t ExecutePrepared(const StatementKey& st, const DbParams& params) { return Execute(st.sql, params); }
    virtual DbResult QueryPrepared(const StatementKey& st, const DbParams& params) { return Query(st.sql, params); }
    // The same reading only the first rows of a large result, the rest left
    // in `rest` (empty when the first rows are all); an engine that reads
    // every result whole reads it so.
    virtual DbResult QueryFirst(const std::string& sql, const DbParams& params, std::unique_ptr<DbCursor>& rest) {
        rest.reset();
        return Query(sql, params);
    }
    virtual DbResult QueryPreparedFirst(const StatementKey& st, const DbParams& params,
                                        std::unique_ptr<DbCursor>& rest) {
        rest.reset();
        return QueryPrepared(st, params);
    }
    // Statements kept under their numbers, run in order as one save:
    // each one's rows go to `rows`; the first that fails throws, with
    // `rows` holding those before it, and nothing of the batch stays
    // written.  A server sends them in one round trip.
    struct Batched {
        StatementKey key;
        const DbParams* params;
    };
    virtual void ExecuteBatch(const std::vector<Batched>& batch, std::vector<int64_t>& rows) {
        rows.clear();
        BeginTrans();
        try {
            for (const Batched& b : batch) rows.push_back(ExecutePrepared(b.key, *b.params));
        } catch (...) {
            Rollback();
            throw;
        }
        CommitTrans();
    }
    // ExecuteBatch of statements that each write one row when they succeed
    // (insertions of one row), whose outcome the caller may learn later:
    // inside a transaction a server sends them and returns at once, with a
    // number for Settle; the embedded engine runs them at once (throwing as
    // ExecuteBatch does) and returns 0.  Nothing else goes to the server
    // before their results are read.  A batch that fails takes back the
    // transaction level that holds it (the whole transaction when that is
    // the outermost), as its caller would on hearing of the failure: the
    // caller runs nothing more in that level but its end.
    virtual uint64_t ExecuteBatchLater(const std::vector<Batched>& batch) {
        std::vector<int64_t> rows;
        ExecuteBatch(batch, rows);
        return 0;
    }
    // Whether the batch sent ahead under that number went in whole, waiting
    // for it if need be: false, with the error and the statement that
    // failed, when nothing of it was written.  Asked once, before the end
    // of the transaction that holds it (its outcome goes with it).
    virtual bool Settle(uint64_t /*id*/, DbError& /*error*/, size_t& /*failedAt*/) { return true; }
    virtual int64_t LastInsertId() = 0;

    // Nestable transactions: the outermost level commits or rolls back the
    // file; inner levels are savepoints.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void Rollback() = 0;
    virtual int TransLevel() const = 0;
    // True when the engine has rolled the open transaction back by itself
    // (a full disk, an I/O error): every statement is refused until the
    // caller has rolled back all its levels.
    virtual bool TransactionLost() const { return false; }

    // A damaged data file (its pages or its format) met by any statement,
    // row fetched, commit or recordset moving on: from that failure on the
    // connection has given up the transaction it held (every level: the
    // callers' own unwinding then finds nothing to undo, and their commit
    // is refused) and refuses every statement, so that nothing more is
    // written into the file, nor read from it as if it were whole.  On a
    // connection the program works on (WatchDamage), the failure first
    // calls the notice set with SetDamageNotice, once, and is thrown after.
    // A connection only opened to look at a file (the file being opened, a
    // backup) is not watched: its failure is its caller's to tell.
    virtual bool Damaged() const { return false; }
    void WatchDamage() { watchDamage_ = true; }
    bool WatchesDamage() const { return watchDamage_; }
    // A save on its way on this connection (GuardadoEnCurso marks it, from
    // the save's first read; the program's transaction for a save,
    // DbTransaction, for its life): damage met meanwhile gives the save up
    // as a write would, even on the reads it makes before its first write
    // (a save checks the rows it is about to change).
    void SaveBegins() { ++savesUnderWay_; }
    void SaveEnds() {
        if (savesUnderWay_ > 0) --savesUnderWay_;
    }
    bool SaveUnderWay() const { return savesUnderWay_ > 0; }

    // Other files opened inside this connection (linked tables).
    virtual void Attach(const std::string& file, const std::string& alias) = 0;
    virtual void Detach(const std::string& alias) = 0;

    // Schema objects.  schema "" means any file of the connection, in the
    // engine's search order; the result names the schema where it was found.
    struct ObjectInfo {
        std::string schema;  // "main", "temp" or an attached alias; empty when missing
        std::string type;    // "table" or "view"
        std::string name;    // as stored
    };
    virtual ObjectInfo FindObject(const std::string& name, const std::string& schema = "") = 0;

    // A table's columns as the engine holds them, in order.
    struct ColumnInfo {
        std::string name;
        std::string decl;        // declared type ("VARCHAR(50)")
        std::string collation;   // "" for the engine's default
        std::string defaultSql;  // default expression, "" when none
        bool notNull = false;
        bool autoIncrement = false;
        int pk = 0;              // position in the primary key, 0 when not part of it
    };
    virtual std::vector<ColumnInfo> TableColumns(const std::string& table, const std::string& schema) = 0;
    // The identity for a row about to be added with it written out (a table
    // recordset's AddNew), taken so that no other session and no later
    // insert gets it.  A file has one writer, whose insert moves its
    // counter: the next identity is enough there.
    virtual int64_t TakeIdentity(const std::string& table, const std::string& schema) {
        return NextIdentity(table, schema);
    }
    // A table's indexes.
    struct IndexInfo {
        std::string name;
        std::string sql;                  // statement that made it; "" for a constraint's index
        std::vector<std::string> fields;  // a leading '-' marks a descending column
        bool unique = false;
        char origin = 'c';                // 'c' CREATE INDEX, 'u' UNIQUE constraint, 'p' primary key
    };
    virtual std::vector<IndexInfo> TableIndexes(const std::string& table, const std::string& schema) = 0;
    // The identity the next row added to the table will get (0 when the
    // table has no auto-increment column).
    virtual int64_t NextIdentity(const std::string& table, const std::string& schema) = 0;
    // The views that read a table, directly or through other views, each
    // after those it reads, with the engine's own text of each: an engine
    // that binds views to the tables they read refuses to drop the table
    // while they stand, so a rebuild drops them (last first) and makes
    // them again (MakeView, in this order).  The embedded engine keeps a
    // view as its text and reads the table by name: none.
    struct ViewText {
        std::string schema;  // where MakeView makes it ("pg_temp": the session's own)
        std::string name;
        std::string sql;     // the SELECT in the engine's own terms
    };
    virtual std::vector<ViewText> DependentViews(const std::string& /*table*/, const std::string& /*schema*/) {
        return {};
    }
    // Makes a view of DependentViews again from its text, as it stands.
    virtual void MakeView(const ViewText& /*view*/) {}
    // Incremented by every schema change made through this connection.
    uint64_t SchemaStamp() const { return schemaStamp_; }
    void TouchSchema() { ++schemaStamp_; }

    // Links made by LinkMdb on this connection (session state, not stored).
    std::vector<DbLink>& Links() { return links_; }

private:
    uint64_t schemaStamp_ = 0;
    std::vector<DbLink> links_;
    bool watchDamage_ = false;
    int savesUnderWay_ = 0;
};

using DbRef = std::shared_ptr<Database>;

// What an engine found when a connection it works on met a damaged file.
struct DamageFound {
    std::string file;   // the file of the connection (its own or one attached) that is damaged
    // Work on its way was given up with it (a write, a transaction that had
    // written, a save on its way): none of it stored.
    bool lost = false;
};
// The notice of a damaged file met on a watched connection (see
// Database::Damaged); engines call NotifyDamage.
void SetDamageNotice(std::function<void(Database& db, const DamageFound& found)> notice);
void NotifyDamage(Database& db, const DamageFound& found);

// Dialect named by a connect text: 2 for a server connection (PostgreSQL
// keywords, or the ODBC/OLE DB SQL Server providers of older settings), 3
// for MySQL, 1 otherwise.
int16_t DialectOfConnect(const std::string& connect);

// Opens a database file with the embedded engine, or, when the connect text
// names a server (libpq keywords), the server's database (path unused).
// Throws DbException.
DbRef OpenDatabase(const std::string& path, const DbOpenOptions& options = {});

// Copies a database file into a new, compacted file (the source closed).
void CompactDatabase(const std::string& source, const std::string& destination);

// Jet/DAO type of a declared column type ("VARCHAR(50)", "LONG", "BIT", ...),
// with the defined size; typeCode 0 when the text names no known type.
void JetTypeOfDecl(const std::string& decl, int16_t& typeCode, int32_t& size);
// Defined size of the fixed-size DAO types (Long 4, Double 8, ...).
int32_t JetFixedSize(int16_t typeCode);
// The DAO type an expression column takes from its first value that is not
// NULL (Long for a whole number, Double for another, Text, LongBinary),
// looked for in column `column` of rows from row `from` on; 0 when every
// one is NULL.
int16_t JetTypeOfValues(const DbResult& rows, size_t column, size_t from = 0);

}  // namespace qsr
