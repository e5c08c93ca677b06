// The server engine's connection class, PostgreSQL behind the Database
// class: connections through libpq, statements prepared once per
// connection (by their text, or by their StatementKey number) with "?"
// bound as "$n", results read with the DAO types of the columns they come
// from (a query's rows as its recordset moves, see Cursor), nestable
// transactions on savepoints, the schema read from the server's catalogue,
// and the mapping of the server's SQLSTATEs to the DAO numbers the program
// tests.  Its work is kept in one file per concern:
//   PgDatabase.cpp      the connection: opening, waits, reconnection, errors
//   PgStatements.cpp    statements, transactions and batches sent ahead
//   PgRecordsets.cpp    results and the rows read as a recordset moves
//   PgCatalogue.cpp     structure and catalogue
//   PgServerObjects.cpp the server objects the program's SQL needs
//   SqlRewritePg.cpp    the program's SQL in the server's forms
// Only the server engine includes this header.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/DbCursorLeido.h"
#include "db/DbEngine.h"

namespace qsr {

// The source the server's errors name.
inline constexpr char kPgSource[] = "PostgreSQL";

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

// Runs a statement of the connection's own set-up, waiting as PQexec does.
// Throws DbException.
void PgExec(PGconn* conn, const std::string& sql);

// Makes the server objects the program's SQL uses in conn's database, once
// per database (PgServerObjects.cpp).  Throws DbException.
void PgInstallServerObjects(PGconn* conn, bool readOnly);

class PgDatabase final : public Database {
public:
    PgDatabase(PGconn* conn, std::string connect, bool readOnly);
    ~PgDatabase() override { Close(); }

    int16_t Dialect() const override { return kDialectServer; }
    const std::string& Name() const override { return name_; }
    const std::string& Connect() const override { return connect_; }
    std::string EngineVersion() override;
    bool IsOpen() const override { return conn_ != nullptr; }
    void Close() override;

    // ---- Statements, transactions and batches (PgStatements.cpp) ----------
    int64_t Execute(const std::string& sql, const DbParams& params) override;
    int64_t ExecutePrepared(const StatementKey& key, const DbParams& params) override;
    DbResult Query(const std::string& sql, const DbParams& params) override;
    DbResult QueryPrepared(const StatementKey& key, const DbParams& params) override;
    DbResult QueryFirst(const std::string& sql, const DbParams& params, std::unique_ptr<DbCursor>& rest) override;
    DbResult QueryPreparedFirst(const StatementKey& key, const DbParams& params,
                                std::unique_ptr<DbCursor>& rest) override;
    void ExecuteBatch(const std::vector<Batched>& batch, std::vector<int64_t>& rows) override;
    uint64_t ExecuteBatchLater(const std::vector<Batched>& batch) override;
    bool Settle(uint64_t id, DbError& error, size_t& failedAt) override;
    int64_t LastInsertId() override { return lastInsertId_; }

    void BeginTrans() override;
    void CommitTrans() override;
    void Rollback() override;
    int TransLevel() const override { return transLevel_; }
    bool TransactionLost() const override { return lost_; }

    // ---- Structure and catalogue (PgCatalogue.cpp) -------------------------
    void Attach(const std::string&, const std::string&) override;
    void Detach(const std::string&) override {}
    ObjectInfo FindObject(const std::string& name, const std::string& schema) override;
    std::vector<ColumnInfo> TableColumns(const std::string& table, const std::string& schema) override;
    std::vector<IndexInfo> TableIndexes(const std::string& table, const std::string& schema) override;
    int64_t NextIdentity(const std::string& table, const std::string& schema) override;
    int64_t TakeIdentity(const std::string& table, const std::string& schema) override;
    std::vector<ViewText> DependentViews(const std::string& table, const std::string& schema) override;
    void MakeView(const ViewText& view) override;

private:
    // A statement prepared on this connection.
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
        bool writes = false;     // it changes what is stored (rows or tables)
        bool drops = false;      // a DROP
    };

    static constexpr size_t kCacheSize = 256;

    // ---- The connection, its waits and its errors (PgDatabase.cpp) ---------

    // One call of the program on this connection, however many it makes
    // of its own: a stop of the clerk's holds for the rest of it, and none
    // may start from inside a wait's hook (the connection is in the middle
    // of one).
    class Llamada {
    public:
        explicit Llamada(PgDatabase& db);
        ~Llamada() { --db_.llamadas_; }
        Llamada(const Llamada&) = delete;
        Llamada& operator=(const Llamada&) = delete;

    private:
        PgDatabase& db_;
    };

    void CheckOpen();
    void RefuseIfLost();
    DbError ConexionPerdida(const std::string& detail);
    void AseguraConexion();
    // confirmando: r answers the transaction's COMMIT; suelta: r answers a
    // statement that writes, run outside a transaction.  Either, sent and
    // its answer never come, may have been carried out (see FailResult).
    // anota: the server's own text of its refusal goes to the log (not for
    // a DROP of what is not there, which is how the program makes sure
    // something is gone).
    [[noreturn]] void FailResult(const PGresult* r, bool confirmando = false, bool suelta = false, bool anota = true);
    PGresult* EsperaExec(const char* sql);
    PGresult* EsperaParams(const char* sql, int n, const Oid* types, const char* const* values, const int* lengths,
                           const int* formats, int resultFormat);
    PGresult* EsperaPrepared(const char* name, int n, const char* const* values, const int* lengths,
                             const int* formats, int resultFormat);
    PGresult* EsperaPrepare(const char* name, const char* sql, int n, const Oid* types);
    PGresult* EsperaDescribe(const char* name);
    void Libre();
    PGresult* Respuesta(bool sent);
    PGresult* Siguiente();

    // ---- Statements, transactions and batches (PgStatements.cpp) ----------

    // A statement's values as libpq sends them: numbers in binary, in the
    // order the server reads them; texts and blobs pointing at the values.
    struct Encoded {
        std::vector<uint64_t> numbers;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
    };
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

    [[noreturn]] void NoTransaction();
    bool SinComenzar() const;
    void Command(const std::string& sql, bool commit = false);
    void UndoStatement();
    static Oid ParamType(const DbValue& v);
    static std::string Signature(const DbParams& params);
    Entry& Acquire(uint32_t id, const std::string& sql, const DbParams& params);
    static std::string NombreTabla(const std::string& text, size_t p, size_t* fin = nullptr);
    static std::string TablaDeInsert(const std::string& text, size_t* fin = nullptr);
    static std::string NombreSimple(std::string tabla);
    std::string ConflictForm(const std::string& text);
    std::string InsertIdentity(const std::string& text);
    void Prepare(Entry& e, const std::string& original, const DbParams& params);
    static uint64_t NetworkOrder(uint64_t v);
    static void Encode(const DbParams& params, Encoded& out);
    static std::vector<const Encoded*> EncodeAll(const std::vector<Batched>& batch, std::vector<Encoded>& encoded);
    int64_t Run(Entry& e, const DbParams& params, DbResult* result);
    int64_t Finish(Entry& e, const PgResult& r, DbResult* result);
    static constexpr int64_t kAnalyzeRows = 500;
    void Wrote(const Entry& e, int64_t rows);
    void Written(const std::string& table, int64_t rows);
    static std::string TargetTable(const std::string& text, const std::string& word);
    std::vector<PgResult> InSavepoint(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc);
    bool Send(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc, Sent& sent);
    std::vector<PgResult> Collect(const Sent& sent);
    void ArriveFirst();
    void Arrive();

    // ---- Results and rows read as the recordset moves (PgRecordsets.cpp) ---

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

    void Read(Entry& e, const PGresult* r, DbResult& result);
    static std::shared_ptr<const DbColumns> Typed(const Entry& e, const DbResult& result);
    DbResult First(Entry& e, const DbParams& params, std::unique_ptr<DbCursor>& rest);
    bool StreamRows(Cursor& c, DbResult& into, size_t limit);
    bool StreamFetch(Cursor& c, DbResult& into, size_t rows);
    void EndStream(Cursor& c);
    void Discard(Cursor& c) noexcept;
    bool TodoLlegado();
    void DrainStream();
    static DbValue Value(const PGresult* r, int row, int c, Oid type);

    // ---- Structure and catalogue (PgCatalogue.cpp) -------------------------

    // The sequence numbering a table's identity column, with the column
    // and the table's qualified name.
    struct Serial {
        std::string key, qualified, sequence;
    };
    struct Declared {
        std::string table, column, decl;
        bool catalogued = false;  // names as the program's catalogue keeps them
    };
    // The schema is the query's second value (SchemaName).
    static constexpr const char* kSchemaCondition =
        "(CASE WHEN $2 = 'temp' THEN n.oid = pg_my_temp_schema() ELSE n.nspname = $2 END)";

    std::string SchemaName(const std::string& schema) const;
    bool SerialOf(const std::string& table, const std::string& schema, Serial& s);
    PgResult Raw(const std::string& sql, const std::vector<std::string>& values);
    const std::vector<std::string>& KeyColumns(const std::string& table);
    void Describe(Entry& e, const PGresult* d, const std::string& original);
    const Declared& DeclaredColumn(Oid table, int attnum);
    void CatalogueKnown();
    void CatalogueCase(Declared& dc);
    static std::string PlainDefault(std::string d);
    bool CatalogueTable(Declared& dc);

    // ---- State -------------------------------------------------------------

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
    int64_t plazoMs_ = 0;   // the server's own time-out for a statement, 0 none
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

}  // namespace qsr
