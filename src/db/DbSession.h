// The database session: the one open database through which all SQL of the
// program runs (`DbSession.Db`), statement execution (`ExecSql`) and queries
// (`OpenRs`) with their log lines and messages, null-safe field reading
// (`GetField`), text literals (`SqlText`), the open-recordset registry, and
// transactions for saves that write several rows.
//
// Stored texts carry no character coding: apostrophes are doubled inside
// literals and every other character is stored as typed.  In a statement the
// empty literal '' stands for NULL (only a literal that is empty, never a
// doubled apostrophe inside a text).
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "db/Recordset.h"

namespace qsr {

struct DbSessionRecord {
    DbRef Db;                      // the open database (common or company file)
    int16_t Dialect = kDialectSqlite;  // <= 0: asked of the connection at each statement
    std::string ConnectStr;        // password connect text of the open files (never logged)
    std::string DataDir;           // folder of the database files
    int32_t LastErr = 0;           // last error of ExecSql, OpenRs or TbAddNew; 0 on success
    std::string LastErrText;
    int32_t RecordsAffected = -1;  // rows of the last ExecSql; -1 while it runs or failed
};

// The process-wide session (one user-interface thread).
extern DbSessionRecord DbSession;

// Runs an action or DDL statement.  Returns the rows affected (0 for DDL),
// or -1 on failure after the log line and, with bMsg, the message box.  A
// failed statement that begins with "DROP " is silent and returns 0.  nTry
// counts the server's lock retries (callers pass 0).
int32_t ExecSql(const DbRef& db, const std::string& sql, bool bMsg = true, uint8_t nTry = 0);
// The same with bound parameters (values that are never pasted into text).
// A failure logs the statement text only, never the bound values: secrets
// (mail passwords, keys) are written through parameters.
int32_t ExecSql(const DbRef& db, const std::string& sql, const DbParams& params, bool bMsg = true);

// Opens a snapshot recordset, or nullptr on failure (logged; shown with
// bMsg).  type and options are the DAO values the callers pass (4 and 0);
// bNullEmpty turns empty literals into NULL.  tag is kept in the registry.
RecordsetPtr OpenRs(const DbRef& db, const std::string& sql, bool bMsg = true, int16_t type = 4,
                    const std::string& tag = "", int16_t options = 0, bool bNullEmpty = true);
RecordsetPtr OpenRs(const DbRef& db, const std::string& sql, const DbParams& params, bool bMsg = true);

// A statement of a hot path whose text never changes (a loader's query, the
// month-result writer's): its text is read once, when it is made, and each
// connection keeps it compiled under its own number from its first run, so
// a run costs neither a reading of the text nor a look-up by it.  Values are
// bound by position.  Made once (a static) and used on any connection: each
// one stays compiled in a connection that ran it until the connection closes,
// so one made anew for every run would pile up there.
class PreparedSql {
public:
    explicit PreparedSql(const std::string& sql);
    // The text as the engine runs it (empty literals as NULL).
    const std::string& Sql() const { return sql_; }
    uint32_t Id() const { return id_; }
    bool Ampersand() const { return ampersand_; }

private:
    std::string sql_;
    bool ampersand_ = false;
    uint32_t id_ = 0;
};

// ExecSql and OpenRs of a prepared statement, with the same log lines,
// messages and registry.
int32_t ExecSql(const DbRef& db, const PreparedSql& st, const DbParams& params, bool bMsg = true);
RecordsetPtr OpenRs(const DbRef& db, const PreparedSql& st, const DbParams& params, bool bMsg = true);

// Prepared statements run in order as one save: each one's rows, up to the
// first that fails (-1, reported as ExecSql reports a failure), after
// which nothing of the batch stays written and the rest are not run.  A
// server gets them all in one round trip.
struct BatchedSql {
    const PreparedSql* st;
    const DbParams* params;
};
std::vector<int32_t> ExecSqlBatch(const DbRef& db, const std::vector<BatchedSql>& batch, bool bMsg = true);
// ExecSqlBatch of insertions of one row each, whose outcome the caller may
// learn later: inside a transaction a server is sent them and the call
// returns at once, with a number for SettleBatch (each statement writes its
// row when the batch succeeds).  Elsewhere they run at once as ExecSqlBatch
// runs them: 0 when written, -1 when one failed (reported).
int64_t ExecSqlBatchLater(const DbRef& db, const std::vector<BatchedSql>& batch, bool bMsg = true);
// Whether the batch sent ahead went in whole (0: one that ran at once),
// waiting for it if need be; one whose statement failed is reported then,
// as ExecSql reports a failure, and it has taken back the transaction level
// that held it (nothing of that level is written).  The caller runs nothing
// more in that level but its end, and settles each batch once, before the
// transaction that holds it ends.
bool SettleBatch(const DbRef& db, int64_t id);

// A watcher of the statements the session runs (tests and measurements):
// called with each statement's text as it goes to the engine, before it runs.
// An empty function stops the watching.
void SetSqlTrace(std::function<void(const std::string& sql)> trace);

// Closes a recordset that is set, removes it from the registry and clears
// the reference.
void CloseRs(RecordsetPtr& rs);
void CloseRs(TableRecordsetPtr& rs);

// Closes the recordset (CloseRs) when the scope ends, also when reading it
// throws, so no failed read leaves it registered open.
class RsCloser {
public:
    explicit RsCloser(RecordsetPtr& rs) : rs_(rs) {}
    ~RsCloser() { CloseRs(rs_); }
    RsCloser(const RsCloser&) = delete;
    RsCloser& operator=(const RsCloser&) = delete;

private:
    RecordsetPtr& rs_;
};

// Closes any object that is set (database, recordset) and clears the
// reference; the registry is not touched.
template <class T>
void CloseObj(std::shared_ptr<T>& obj) {
    if (obj) {
        obj->Close();
        obj.reset();
    }
}

// The value of a field, null-safe: NULL gives "" for text and memo fields,
// 0 for the other types, and the empty value (""/0 as used) for an
// expression whose type is unknown; booleans come back as 0 or 1.
// bUnescape is kept for the callers' sake: stored texts carry no coding, so
// nothing is decoded (UnescapeText of common/Texto.h decodes legacy texts).
DbValue GetField(const Field& field, bool bUnescape = false);
// GetField(field).Dbl() without copying the value: the engine's reads of
// numbers, many per employee.
double GetFieldDbl(const Field& field);

// A text prepared for use inside an SQL string literal (the caller adds the
// apostrophes): trimmed of blanks, apostrophes doubled; an empty result
// becomes a single blank unless bKeepEmpty.  dialect -1: the session's.
// Dialect 3 is not supported (QsrError).
std::string SqlText(const std::string& text, bool bKeepEmpty = false, int16_t dialect = -1);

// Defined size of a field (characters of a text field), or deflt when the
// size is not positive.
int32_t RsCount(const Field& field, int32_t deflt);

// The engine's error list as one text, one line per distinct error:
// "Error n, description (Source: s, topic: h)".  firstErr receives the
// number of the first error, 0 when the list is empty.
std::string DaoErrText(const DbRef& db, int32_t& firstErr);

// Dialect of a connection: 1 embedded, 2 server.
int16_t DbDialect(const DbRef& db);
// The dialect statements are written in: the session's, or the connection's
// when the session leaves it to the connection (Dialect <= 0).
int16_t SessionDialect(const DbRef& db = DbSession.Db);

// Every "''" literal (an empty text, not a doubled apostrophe inside a text)
// replaced by NULL.
std::string EmptyLiteralsToNull(const std::string& sql);

// ---- Open-recordset registry (diagnostic state only) ----
struct OpenRsSlot {
    std::weak_ptr<const void> rs;  // free when empty or expired
    const void* id = nullptr;
    std::string sql;
    std::string tag;
};
inline constexpr int kOpenRsSlots = 31;
extern std::array<OpenRsSlot, kOpenRsSlots> OpenRsTable;
extern int32_t OpenRsCount;
void RegRs(const RecordsetPtr& rs, const std::string& sql, const std::string& tag);
void UnregRs(const void* rs);
// End-of-run check of the registry: shows and writes nothing; returns how
// many slots still hold a live recordset.
int32_t CloseDbCheck(bool bMsg);

// ---- Failures a save tells itself ----
// A failure that ends the whole save: the disk is full or failing, the
// server is lost, the data file is damaged, or the database gave the open
// transaction up; nothing after it in the same save can be stored.
bool FallaTerminal(const DbRef& db, int32_t numero);

// Held by a save that tells its own failure in its own words: while one
// lives, a statement or query that fails shows no box of its own (it is
// logged, and kept in LastErr and LastErrText), so that the clerk reads one
// box, the save's, which names the cause (Frase).  A save that tells only
// the failures that end it (a run that tells each employee's other
// failures through the database's box) holds one for those alone
// (FallaTerminal): it knows of those alone, whichever one kept them out of
// a box, so that a part of the run that tells its own failures (one
// employee's store) holds one of its own inside it.
class GuardadoQueAvisa {
public:
    enum class Calla { Todas, Terminales };
    explicit GuardadoQueAvisa(Calla calla = Calla::Todas);
    ~GuardadoQueAvisa();
    GuardadoQueAvisa(const GuardadoQueAvisa&) = delete;
    GuardadoQueAvisa& operator=(const GuardadoQueAvisa&) = delete;
    // Whether a failure was kept out of a box since this one was made: the
    // save has met a failure it must tell.
    bool Callo() const;
    // The last one's number and text (as LastErr and LastErrText had them);
    // 0 and "" when none.
    int32_t Numero() const;
    std::string Texto() const;
    // The last one as a sentence of the save's message (FraseFalla).
    std::string Frase() const;
    // The same when one was kept, else the caught error e's: why the save
    // failed, named once.
    std::string Frase(const std::exception& e) const;

private:
    Calla calla_;
    int64_t desde_;
};

// The cause of a store that failed, in the clerk's words, for a message
// that puts "Causa: " before it and a period after it: the words of a full
// disk for the database's full disk, else the database's description (the
// text before the engine's tab-separated list that LastErrText carries;
// for a failing disk without the engine's own words after it).
std::string CausaGuardado(int32_t numero, const std::string& texto);
// The same as a sentence of its own, for a message that closes with it
// ("No hay espacio en el disco.").
std::string FraseFalla(int32_t numero, const std::string& texto);

// ---- A damaged data file met while working ----
// A failure because the embedded file itself is damaged (its pages or its
// format) is not told by the box of the statement that met it: the text of
// the one failure would be followed by more of them and by windows that
// show no data as if there were none.  Wherever the engine meets it on a
// connection the program works on (any statement or query run here, a
// recordset moving on to rows read later, a commit; see
// Database::Damaged), the connection gives its transaction up and refuses
// every statement from then on, and the program's notice is called, once,
// before the failure goes on: with the damaged file and whether work on
// its way (a save, from its start; a transaction that had written; a
// write) was lost with it.  Later failures of
// the connection are logged alone.  Without a notice installed, one box
// in the program's own box (InformaAhora) says it.
bool EsArchivoDanado(const DbRef& db, int32_t numero);
void FijaAvisoArchivoDanado(std::function<void(const std::string& archivo, bool perdido)> aviso);

// ---- Transactions ----
// Nestable: the outermost level writes the file, inner levels are
// savepoints.  Throw DbException on failure.
void BeginTrans(const DbRef& db);
void CommitTrans(const DbRef& db);
void Rollback(const DbRef& db);

// A save on its way on the connection while this lives (Database::
// SaveBegins): a damaged file met meanwhile is told as the save not stored.
// A save that reads before its transaction (its checks, the rows it looks
// up) holds one from its first read, so that damage met by those reads is
// told so too; its transaction marks the same save.  Without a connection
// it marks nothing.
class GuardadoEnCurso {
public:
    explicit GuardadoEnCurso(const DbRef& db);
    ~GuardadoEnCurso();
    GuardadoEnCurso(const GuardadoEnCurso&) = delete;
    GuardadoEnCurso& operator=(const GuardadoEnCurso&) = delete;
    // The save is over (stored or taken back) before this goes away.
    void Termina();

private:
    DbRef db_;
};

// A transaction for a save that writes several rows: rolled back when the
// object goes away without Commit (an exception or an early return), so a
// failure leaves the stored data as it was.  From its beginning until it is
// committed or taken back the save is on its way (GuardadoEnCurso): a
// damaged file met meanwhile, even by the reads the save makes before its
// first write, is told as the save not stored.  A reading that takes a
// transaction only for one steady view of the rows, or for a trial it takes
// back (a report's reading, a calculation shown and never stored), is no
// save: Para::Leer.
class DbTransaction {
public:
    enum class Para { Guardar, Leer };
    explicit DbTransaction(const DbRef& db, Para para = Para::Guardar);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    void Commit();
    void RollbackNow();

private:
    // Marked before the transaction begins: its beginning reads the file.
    GuardadoEnCurso guardado_;
    DbRef db_;
    bool open_ = false;
};

}  // namespace qsr
