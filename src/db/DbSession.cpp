// Statement execution and queries of the session, with the program's log
// lines and messages, the open-recordset registry and transactions.
#include "db/DbSession.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "common/Archivos.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbText.h"
#include "db/SqlRewrite.h"

namespace qsr {

DbSessionRecord DbSession;
std::array<OpenRsSlot, kOpenRsSlots> OpenRsTable;
int32_t OpenRsCount = 0;

namespace {

const char kCrLf[] = "\r\n";

std::function<void(const std::string&)> gSqlTrace;

// Only blanks (or nothing): tested without copying the statement.
bool Blank(const std::string& sql) { return sql.find_first_not_of(' ') == std::string::npos; }

bool ContainsNoCase(const std::string& text, const std::string& find) {
    return UpperAscii(text).find(UpperAscii(find)) != std::string::npos;
}

// The tail every failure line of the log carries: how this computer writes
// a number and a boolean (a check of the regional settings).
std::string DecTail() { return "[Dec=" + Format(1234.56, "#,##0.00") + "-True]"; }

// What the lexer found in a statement.
struct Scan {
    std::string sql;        // with empty literals replaced when asked
    bool ampersand = false; // a "&" outside literals and quoted names
};

// Walks the statement: string literals ('...' with '' inside), quoted names
// ("..." and [...]) and comments are passed over as units.
Scan ScanSql(const std::string& sql, bool nullEmpty) {
    Scan out;
    out.sql.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'') {
            const size_t end = QuotedEnd(sql, i);
            if (nullEmpty && end - i == 2 && sql[i + 1] == '\'')
                out.sql += "NULL";
            else
                out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == '"' || c == '[' || c == '`') {
            const char close = c == '[' ? ']' : c;
            size_t j = sql.find(close, i + 1);
            const size_t end = j == std::string::npos ? n : j + 1;
            out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            const size_t end = j == std::string::npos ? n : j;
            out.sql.append(sql, i, end - i);
            i = end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t j = sql.find("*/", i + 2);
            const size_t end = j == std::string::npos ? n : j + 2;
            out.sql.append(sql, i, end - i);
            i = end;
        } else {
            if (c == '&') out.ampersand = true;
            out.sql += c;
            ++i;
        }
    }
    return out;
}

// The lexer's reading of each distinct text, kept: a program runs the same
// few hundred statements over and over.  Texts that change with every run
// (values written into them) would fill it without end, so it is emptied
// when full.  Shared pointers keep a reading alive for a caller while a
// nested statement empties the cache.
std::shared_ptr<const Scan> ScanCached(const std::string& sql, bool nullEmpty) {
    static std::unordered_map<std::string, std::shared_ptr<const Scan>> cache[2];
    constexpr size_t kMaxTexts = 2048;
    auto& map = cache[nullEmpty ? 1 : 0];
    auto it = map.find(sql);
    if (it != map.end()) return it->second;
    auto scan = std::make_shared<const Scan>(ScanSql(sql, nullEmpty));
    if (map.size() >= kMaxTexts) map.clear();
    map.emplace(sql, scan);
    return scan;
}

// Jet joined texts with "&"; the engines here read it as a bitwise AND and
// would give 0 silently.  Such statements are refused with a clear error.
[[noreturn]] void RefuseAmpersand() {
    ThrowDbError(kDaoSyntax,
                 "El operador & no une textos en esta base de datos: la instrucción debe usar SqlConcat.",
                 "QsRemu");
}

int32_t ExecOutcome(const DbRef& db, const std::string& stmt, bool ampersand, uint32_t id, const DbParams* params,
                    bool bMsg, uint8_t nTry, int64_t result, bool failed);

// The program's notice of a damaged file (FijaAvisoArchivoDanado).
std::function<void(const std::string&, bool)>& AvisoArchivoDanado() {
    static std::function<void(const std::string&, bool)> aviso;
    return aviso;
}

// The engine met a damaged file on a connection the program works on:
// told now, whatever holds the boxes back, before the failure goes on to
// whoever asked (see FijaAvisoArchivoDanado).  Damage met by the notice's
// own work (another damaged file looked at while the first is told) is
// logged alone: one box, the first file's.
void AlDanarseArchivo(Database& /*db*/, const DamageFound& dano) {
    static bool avisando = false;
    if (avisando) {
        WriteLog("ArchivoDanado: también está dañado " + dano.file);
        return;
    }
    avisando = true;
    struct Fin {
        ~Fin() { avisando = false; }
    } fin;
    if (AvisoArchivoDanado())
        AvisoArchivoDanado()(dano.file, dano.lost);
    else
        InformaAhora({TipoAviso::Error, "El archivo de datos está dañado:\r\n" + dano.file});
}

[[maybe_unused]] const bool kAvisoDanoInstalado = (SetDamageNotice(AlDanarseArchivo), true);

// A failure of a damaged file: told already, when the engine met it, or a
// statement the connection refused since; logged alone.
bool TrataArchivoDanado(const DbRef& db) { return EsArchivoDanado(db, DbSession.LastErr); }

// The failure is the server connection's: lost, or not to be opened again,
// or lost once a write was on its way (not known whether it was stored).
bool ServidorPerdido(const DbRef& db) {
    return db && db->Dialect() == kDialectServer &&
           (DbSession.LastErr == kDaoDiskIo || EsConfirmacionIncierta(DbSession.LastErr));
}

// The saves that tell their own failure (GuardadoQueAvisa) now open, and the
// failures kept out of a box for them.
struct Calladas {
    int64_t cuantas = 0;
    int32_t numero = 0;  // the last one's
    std::string texto;
    void Anota() {
        ++cuantas;
        numero = DbSession.LastErr;
        texto = DbSession.LastErrText;
    }
};
struct FallasCalladas {
    Calladas todas;
    Calladas terminales;  // those among them that end a whole save
};
thread_local int tCallanTodas = 0;
thread_local int tCallanTerminales = 0;
thread_local FallasCalladas tCalladas;

// The failed statement's box is left to the save that tells its own failure.
bool CajaParaElGuardado(const DbRef& db) {
    const bool terminal = FallaTerminal(db, DbSession.LastErr);
    if (tCallanTodas == 0 && (tCallanTerminales == 0 || !terminal)) return false;
    tCalladas.todas.Anota();
    if (terminal) tCalladas.terminales.Anota();
    return true;
}

const Calladas& DeLaGuarda(GuardadoQueAvisa::Calla calla) {
    return calla == GuardadoQueAvisa::Calla::Todas ? tCalladas.todas : tCalladas.terminales;
}

// Runs a statement already read by the lexer (stmt, with its ampersand
// flag); id is the prepared statement's number, 0 for one run by its text.
int32_t ExecRun(const DbRef& db, const std::string& stmt, bool ampersand, uint32_t id, const DbParams* params,
                bool bMsg, uint8_t nTry) {
    if (!db || Blank(stmt)) return -1;
    if (gSqlTrace) gSqlTrace(stmt);
    db->WatchDamage();

    Err().Clear();
    DbSession.RecordsAffected = -1;
    DbErrorsRefresh();
    int64_t result = 0;
    bool failed = false;
    try {
        if (ampersand) RefuseAmpersand();
        static const DbParams kNone;
        const DbParams& values = params ? *params : kNone;
        result = id != 0 ? db->ExecutePrepared(StatementKey{id, stmt}, values) : db->Execute(stmt, values);
    } catch (const std::exception& e) {
        SetErr(e);
        failed = true;
        result = 0;
    }
    return ExecOutcome(db, stmt, ampersand, id, params, bMsg, nTry, result, failed);
}

// What follows a statement's run (ExecRun): the session's figures and, for
// one that failed (its error in Err()), the log line, the server's lock
// retry and the message.
int32_t ExecOutcome(const DbRef& db, const std::string& stmt, bool ampersand, uint32_t id, const DbParams* params,
                    bool bMsg, uint8_t nTry, int64_t result, bool failed) {
    const int16_t dialect = SessionDialect(db);
    DbSession.RecordsAffected = static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
    int32_t ret = DbSession.RecordsAffected;
    if (!failed && ret == -1) ret = 1;

    const std::string firstAttempt;  // the second ODBC attempt of old has no counterpart
    DbSession.LastErr = failed ? Err().Number : 0;
    DbSession.LastErrText = failed ? Err().Description : std::string();
    if (DbSession.LastErr == 0) {
        // The line is only put together when tracing: this is every statement's path.
        if (NivelDebug != 0) DbgLog("ExecSql: OK [" + stmt + "]");
        return ret;
    }
    // Dropping what is not there is how callers make sure it is gone.
    if (stmt.size() >= 5 && UpperAscii(stmt.substr(0, 5)) == "DROP ") return ret;

    // A server that went away is told in the clerk's words alone: its text
    // is whole (no second copy from the error list) and no statement goes
    // in the box; the log keeps them.
    const bool sinServidor = ServidorPerdido(db);
    int32_t firstErr = 0;
    // The engine's list after a tab, as a query's failure keeps it: the
    // first part alone is the description.
    if (!sinServidor) {
        const std::string lista = DaoErrText(db, firstErr);
        if (!lista.empty()) DbSession.LastErrText += (DbSession.LastErrText.empty() ? "" : "\t") + lista;
    }
    if (DbSession.LastErrText.empty()) DbSession.LastErrText = "Error";
    WriteLog("ExecSql: bMsg=" + std::string(bMsg ? "True" : "False") + ", " + firstAttempt + "; Error " +
             std::to_string(DbSession.LastErr) + ", " + DbSession.LastErrText + "; [" + stmt + "] " + DecTail());
    if (TrataArchivoDanado(db)) return -1;

    // A lock the server could not get, or a conflict with another session,
    // is worth another try only outside a transaction: inside one the
    // server has given the whole transaction up, and the caller's save has
    // failed whole (its error says so).
    if (dialect == kDialectServer && DbSession.LastErr == kDaoLocked && db->TransLevel() == 0) {
        const double lockTry = Val(ReadIni(CfgFile, "Config", "nLockTry", "5"));
        const double lockSec = Val(ReadIni(CfgFile, "Config", "nLockSec", "15"));
        if (lockTry >= nTry) {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, lockSec)));
            return ExecRun(db, stmt, ampersand, id, params, bMsg, static_cast<uint8_t>(nTry + 1));
        }
        const int16_t answer = MsgLog(std::string("El servidor PostgreSQL no pudo obtener los bloqueos que necesita "
                                                  "(otro usuario está grabando los mismos datos).") + kCrLf +
                                          "¿Desea re-intentar la consulta?",
                                      vbYesNo | vbQuestion);
        if (answer == vbYes) return ExecRun(db, stmt, ampersand, id, params, bMsg, 0);
    }
    if (bMsg && !CajaParaElGuardado(db))
        MsgLog(sinServidor ? DbSession.LastErrText : firstAttempt + kCrLf + DbSession.LastErrText + "\n[" + stmt + "]",
               vbExclamation);
    return -1;
}

int32_t ExecSqlCore(const DbRef& db, const std::string& sql, const DbParams* params, bool bMsg, uint8_t nTry) {
    if (!db || Blank(sql)) return -1;
    const std::shared_ptr<const Scan> scan = ScanCached(sql, true);
    return ExecRun(db, scan->sql, scan->ampersand, 0, params, bMsg, nTry);
}

// Opens a query already read by the lexer (see ExecRun).
RecordsetPtr OpenRun(const DbRef& db, const std::string& query, bool ampersand, uint32_t id, const DbParams* params,
                     bool bMsg, const std::string& tag) {
    if (Blank(query)) return nullptr;
    if (gSqlTrace) gSqlTrace(query);
    Err().Clear();
    DbSession.LastErr = 0;
    DbSession.LastErrText.clear();
    DbErrorsRefresh();
    RecordsetPtr rs;
    try {
        if (!db) throw QsrError(91, "Variable de objeto no establecida (no hay base de datos abierta).");
        db->WatchDamage();
        if (ampersand) RefuseAmpersand();
        static const DbParams kNone;
        const DbParams& values = params ? *params : kNone;
        std::unique_ptr<DbCursor> rest;
        DbResult first = id != 0 ? db->QueryPreparedFirst(StatementKey{id, query}, values, rest)
                                 : db->QueryFirst(query, values, rest);
        rs = std::make_shared<Recordset>(std::move(first), std::move(rest));
    } catch (const std::exception& e) {
        SetErr(e);
    }
    DbSession.LastErr = Err().Number;
    DbSession.LastErrText = Err().Description;
    if (DbSession.LastErr != 0 || !rs) {
        const bool sinServidor = ServidorPerdido(db);
        int32_t firstErr = 0;
        if (!sinServidor) DbSession.LastErrText += "\t" + DaoErrText(db, firstErr);
        if (firstErr != 0) DbSession.LastErr = firstErr;
        WriteLog("OpenRs: Error " + std::to_string(DbSession.LastErr) + ", " + DbSession.LastErrText + " [" +
                 query + "] " + DecTail());
        if (TrataArchivoDanado(db)) return nullptr;
        if (bMsg && !CajaParaElGuardado(db))
            MsgLog(sinServidor ? DbSession.LastErrText : DbSession.LastErrText + "\n[" + query + "]", vbExclamation);
        return nullptr;
    }
    if (NivelDebug == 579) DbgLog("OpenRs: OK Qry=[" + query + "]");
    RegRs(rs, query, tag);
    return rs;
}

RecordsetPtr OpenRsCore(const DbRef& db, const std::string& sql, const DbParams* params, bool bMsg,
                        const std::string& tag, bool bNullEmpty) {
    if (Blank(sql)) return nullptr;
    const std::shared_ptr<const Scan> scan = ScanCached(sql, bNullEmpty);
    return OpenRun(db, scan->sql, scan->ampersand, 0, params, bMsg, tag);
}

}  // namespace

void SetSqlTrace(std::function<void(const std::string& sql)> trace) { gSqlTrace = std::move(trace); }

PreparedSql::PreparedSql(const std::string& sql) {
    static std::atomic<uint32_t> numero{0};
    Scan scan = ScanSql(sql, true);
    sql_ = std::move(scan.sql);
    ampersand_ = scan.ampersand;
    id_ = ++numero;
}

int32_t ExecSql(const DbRef& db, const PreparedSql& st, const DbParams& params, bool bMsg) {
    return ExecRun(db, st.Sql(), st.Ampersand(), st.Id(), &params, bMsg, 0);
}

namespace {

// The engine's list of a batch about to run, traced, with the session's
// error state cleared as ExecRun clears it.
std::vector<Database::Batched> StartBatch(const std::vector<BatchedSql>& batch) {
    std::vector<Database::Batched> list;
    list.reserve(batch.size());
    for (const BatchedSql& b : batch) {
        if (gSqlTrace) gSqlTrace(b.st->Sql());
        list.push_back({StatementKey{b.st->Id(), b.st->Sql()}, b.params});
    }
    Err().Clear();
    DbSession.RecordsAffected = -1;
    DbErrorsRefresh();
    return list;
}

}  // namespace

std::vector<int32_t> ExecSqlBatch(const DbRef& db, const std::vector<BatchedSql>& batch, bool bMsg) {
    std::vector<int32_t> rows;
    if (!db || batch.empty()) return rows;
    if (batch.size() == 1) {
        rows.push_back(ExecSql(db, *batch.front().st, *batch.front().params, bMsg));
        return rows;
    }
    db->WatchDamage();
    const std::vector<Database::Batched> list = StartBatch(batch);
    std::vector<int64_t> done;
    bool failed = false;
    try {
        for (size_t i = 0; i < batch.size(); ++i) {
            if (!batch[i].st->Ampersand()) continue;
            done.assign(i, 0);
            RefuseAmpersand();
        }
        // The batch is one save even when no transaction is open.
        std::optional<DbTransaction> trans;
        if (db->TransLevel() == 0) trans.emplace(db);
        db->ExecuteBatch(list, done);
        if (trans) trans->Commit();
    } catch (const std::exception& e) {
        SetErr(e);
        failed = true;
    }
    for (size_t i = 0; i < done.size() && i < batch.size(); ++i)
        rows.push_back(
            ExecOutcome(db, batch[i].st->Sql(), false, batch[i].st->Id(), batch[i].params, bMsg, 0, done[i], false));
    if (failed && done.size() < batch.size()) {
        const BatchedSql& b = batch[done.size()];
        rows.push_back(ExecOutcome(db, b.st->Sql(), false, b.st->Id(), b.params, bMsg, 0, 0, true));
    }
    return rows;
}

namespace {

// The statements of each batch sent ahead, for the report of its failure.
struct BatchAhead {
    std::vector<const PreparedSql*> statements;
    bool bMsg = true;
};
std::unordered_map<int64_t, BatchAhead>& BatchesAhead() {
    static std::unordered_map<int64_t, BatchAhead> batches;
    return batches;
}

}  // namespace

int64_t ExecSqlBatchLater(const DbRef& db, const std::vector<BatchedSql>& batch, bool bMsg) {
    if (!db || batch.empty()) return 0;
    bool ampersand = false;
    for (const BatchedSql& b : batch) ampersand = ampersand || b.st->Ampersand();
    if (db->Dialect() != kDialectServer || db->TransLevel() == 0 || ampersand) {
        const std::vector<int32_t> rows = ExecSqlBatch(db, batch, bMsg);
        return rows.size() == batch.size() && rows.back() != -1 ? 0 : -1;
    }
    const std::vector<Database::Batched> list = StartBatch(batch);
    uint64_t id = 0;
    try {
        id = db->ExecuteBatchLater(list);
    } catch (const std::exception& e) {
        // Refused before anything went out (a statement the server would
        // not prepare, a transaction already lost): told now.
        SetErr(e);
        ExecOutcome(db, batch.front().st->Sql(), false, batch.front().st->Id(), nullptr, bMsg, 0, 0, true);
        return -1;
    }
    for (const BatchedSql& b : batch) ExecOutcome(db, b.st->Sql(), false, b.st->Id(), nullptr, bMsg, 0, 1, false);
    if (id == 0) return 0;
    BatchAhead& ahead = BatchesAhead()[static_cast<int64_t>(id)];
    ahead.bMsg = bMsg;
    for (const BatchedSql& b : batch) ahead.statements.push_back(b.st);
    return static_cast<int64_t>(id);
}

bool SettleBatch(const DbRef& db, int64_t id) {
    if (id <= 0) return id == 0;
    BatchAhead ahead;
    const auto it = BatchesAhead().find(id);
    if (it != BatchesAhead().end()) {
        ahead = std::move(it->second);
        BatchesAhead().erase(it);
    }
    if (!db) return false;
    DbError error;
    size_t failedAt = 0;
    if (db->Settle(static_cast<uint64_t>(id), error, failedAt)) return true;
    Err().Clear();
    DbErrors().assign(1, error);
    SetErr(error.Number, error.Description);
    const PreparedSql* st = failedAt < ahead.statements.size() ? ahead.statements[failedAt] : nullptr;
    static const std::string kUnknown = "(lote de instrucciones)";
    ExecOutcome(db, st ? st->Sql() : kUnknown, false, st ? st->Id() : 0, nullptr, ahead.bMsg, 0, 0, true);
    return false;
}

RecordsetPtr OpenRs(const DbRef& db, const PreparedSql& st, const DbParams& params, bool bMsg) {
    return OpenRun(db, st.Sql(), st.Ampersand(), st.Id(), &params, bMsg, "");
}

std::string EmptyLiteralsToNull(const std::string& sql) { return ScanSql(sql, true).sql; }

int32_t ExecSql(const DbRef& db, const std::string& sql, bool bMsg, uint8_t nTry) {
    return ExecSqlCore(db, sql, nullptr, bMsg, nTry);
}

int32_t ExecSql(const DbRef& db, const std::string& sql, const DbParams& params, bool bMsg) {
    return ExecSqlCore(db, sql, &params, bMsg, 0);
}

RecordsetPtr OpenRs(const DbRef& db, const std::string& sql, bool bMsg, int16_t /*type*/, const std::string& tag,
                    int16_t /*options*/, bool bNullEmpty) {
    return OpenRsCore(db, sql, nullptr, bMsg, tag, bNullEmpty);
}

RecordsetPtr OpenRs(const DbRef& db, const std::string& sql, const DbParams& params, bool bMsg) {
    return OpenRsCore(db, sql, &params, bMsg, "", true);
}

void CloseRs(RecordsetPtr& rs) {
    if (!rs) return;
    rs->Close();
    UnregRs(rs.get());
    rs.reset();
}

void CloseRs(TableRecordsetPtr& rs) {
    if (!rs) return;
    rs->Close();
    UnregRs(rs.get());
    rs.reset();
}

DbValue GetField(const Field& field, bool /*bUnescape*/) {
    const DbValue& v = field.Value();
    const auto type = static_cast<JetType>(field.Type());
    const bool textLike = type == JetType::Text || type == JetType::Memo || type == JetType::FixedText;
    if (v.IsNull() || v.IsEmpty()) {
        if (textLike) return DbValue(std::string());
        if (field.Type() == 0) return DbValue::Empty();
        return DbValue(0);
    }
    if (type == JetType::Boolean) {
        // Stored -1 for true; read as 1.
        if (v.kind() == DbValue::Kind::Integer) return DbValue(static_cast<long long>(std::llabs(v.I64())));
        return DbValue(std::fabs(v.Dbl()));
    }
    return v;
}

double GetFieldDbl(const Field& field) {
    const DbValue& v = field.Value();
    if (v.IsNull() || v.IsEmpty()) return 0;
    if (static_cast<JetType>(field.Type()) == JetType::Boolean) {
        if (v.kind() == DbValue::Kind::Integer) return static_cast<double>(std::llabs(v.I64()));
        return std::fabs(v.Dbl());
    }
    return v.Dbl();
}

DbValue Recordset::Value(const std::string& name) const { return GetField(Fields(name)); }

std::string SqlText(const std::string& text, bool bKeepEmpty, int16_t dialect) {
    if (dialect == -1) dialect = DbSession.Dialect;
    if (dialect == kDialectMySql) throw QsrError(kErrInternal, "El dialecto SQL 3 (MySQL) no está soportado.");
    std::string t = TrimBlanks(text);
    if (t.empty()) return bKeepEmpty ? std::string() : std::string(" ");
    return StrReplace(t, "'", "''", vbBinaryCompare);
}

int32_t RsCount(const Field& field, int32_t deflt) {
    const int32_t size = field.Size();
    return size > 0 ? size : deflt;
}

std::string DaoErrText(const DbRef& /*db*/, int32_t& firstErr) {
    firstErr = 0;
    std::string text;
    for (const DbError& e : DbErrors()) {
        if (text.empty()) firstErr = e.Number;
        const std::string line = "Error " + std::to_string(e.Number) + ", " + e.Description +
                                 " (Source: " + e.Source + ", topic: " + std::to_string(e.HelpContext) + ")";
        if (ContainsNoCase(text, line)) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

int16_t DbDialect(const DbRef& db) { return db ? db->Dialect() : static_cast<int16_t>(kDialectSqlite); }

int16_t SessionDialect(const DbRef& db) { return DbSession.Dialect > 0 ? DbSession.Dialect : DbDialect(db); }

// ---- Registry ----------------------------------------------------------------

void RegRs(const RecordsetPtr& rs, const std::string& sql, const std::string& tag) {
    if (!rs) return;
    for (OpenRsSlot& slot : OpenRsTable) {
        if (slot.rs.expired()) {
            slot.rs = rs;
            slot.id = rs.get();
            slot.sql = sql;
            slot.tag = tag;
            break;
        }
    }
    ++OpenRsCount;
}

void UnregRs(const void* rs) {
    if (!rs) return;
    for (OpenRsSlot& slot : OpenRsTable) {
        if (slot.id == rs && !slot.rs.expired()) {
            // Emptied in place: the texts keep their room for the next query.
            slot.rs.reset();
            slot.id = nullptr;
            slot.sql.clear();
            slot.tag.clear();
            break;
        }
    }
    --OpenRsCount;
}

int32_t CloseDbCheck(bool /*bMsg*/) {
    int32_t live = 0;
    for (const OpenRsSlot& slot : OpenRsTable)
        if (!slot.rs.expired()) ++live;
    return live;
}

// ---- Failures a save tells itself ---------------------------------------------

bool FallaTerminal(const DbRef& db, int32_t numero) {
    return numero == kDaoDiskFull || numero == kDaoDiskIo || EsConfirmacionIncierta(numero) ||
           EsArchivoDanado(db, numero) || (db && db->TransactionLost());
}

GuardadoQueAvisa::GuardadoQueAvisa(Calla calla) : calla_(calla), desde_(DeLaGuarda(calla).cuantas) {
    ++(calla_ == Calla::Todas ? tCallanTodas : tCallanTerminales);
}

GuardadoQueAvisa::~GuardadoQueAvisa() { --(calla_ == Calla::Todas ? tCallanTodas : tCallanTerminales); }

bool GuardadoQueAvisa::Callo() const { return DeLaGuarda(calla_).cuantas > desde_; }

int32_t GuardadoQueAvisa::Numero() const { return Callo() ? DeLaGuarda(calla_).numero : 0; }

std::string GuardadoQueAvisa::Texto() const { return Callo() ? DeLaGuarda(calla_).texto : std::string(); }

std::string GuardadoQueAvisa::Frase() const { return FraseFalla(Numero(), Texto()); }

std::string GuardadoQueAvisa::Frase(const std::exception& e) const {
    return Callo() ? Frase() : FraseFalla(ErrNumberOf(e), e.what());
}

std::string CausaGuardado(int32_t numero, const std::string& texto) {
    if (numero == kDaoDiskFull) return CausaEscritura(ENOSPC);
    std::string t = TrimBlanks(texto.substr(0, texto.find('\t')));
    // A failing disk: the engine's own words, in parentheses after the
    // description, say nothing more to the clerk.
    if (numero == kDaoDiskIo && !t.empty() && t.back() == ')') {
        const size_t p = t.rfind(". (");
        if (p != std::string::npos) t.resize(p + 1);
    }
    // The message puts its own period after the cause.
    while (!t.empty() && t.back() == '.') t.pop_back();
    return t.empty() ? "error " + std::to_string(numero) : t;
}

std::string FraseFalla(int32_t numero, const std::string& texto) {
    std::string f = CausaGuardado(numero, texto) + ".";
    f[0] = UpperAsciiChar(f[0]);
    return f;
}

// ---- Transactions ------------------------------------------------------------

namespace {

// The connections the program has begun a transaction on besides the
// session's database (another company's file, the ladder's), so that the
// probe of open transactions sees them too.
std::vector<std::weak_ptr<Database>>& ConexionesConTransaccion() {
    static std::vector<std::weak_ptr<Database>> conexiones;
    return conexiones;
}

void AnotaTransaccion(const DbRef& db) {
    if (db == DbSession.Db) return;
    auto& lista = ConexionesConTransaccion();
    std::erase_if(lista, [](const std::weak_ptr<Database>& w) {
        const DbRef c = w.lock();
        return !c || c->TransLevel() == 0;
    });
    for (const std::weak_ptr<Database>& w : lista)
        if (w.lock() == db) return;
    lista.push_back(db);
}

// The open transaction of the session's database, else of another
// connection the program began one on, named; "" when none is open.
std::string NombraTransaccionAbierta() {
    const auto nombra = [](const DbRef& db, const std::string& quien) {
        return quien + " (" + db->Name() + "), nivel " + std::to_string(db->TransLevel());
    };
    if (DbSession.Db && DbSession.Db->TransLevel() > 0) return nombra(DbSession.Db, "la base de datos de la sesión");
    for (const std::weak_ptr<Database>& w : ConexionesConTransaccion()) {
        const DbRef db = w.lock();
        if (db && db != DbSession.Db && db->TransLevel() > 0) return nombra(db, "otra conexión");
    }
    return std::string();
}

[[maybe_unused]] const bool kSondaInstalada = (FijaSondaTransaccion(NombraTransaccionAbierta), true);

}  // namespace

bool EsArchivoDanado(const DbRef& db, int32_t numero) {
    return db && db->Dialect() == kDialectSqlite && numero == kDaoBadFormat;
}

void FijaAvisoArchivoDanado(std::function<void(const std::string& archivo, bool perdido)> aviso) {
    AvisoArchivoDanado() = std::move(aviso);
}

void BeginTrans(const DbRef& db) {
    if (!db) throw QsrError(91, "Variable de objeto no establecida (no hay base de datos abierta).");
    db->WatchDamage();
    db->BeginTrans();
    AnotaTransaccion(db);
}

void CommitTrans(const DbRef& db) {
    if (!db) throw QsrError(91, "Variable de objeto no establecida (no hay base de datos abierta).");
    db->CommitTrans();
}

void Rollback(const DbRef& db) {
    if (!db) throw QsrError(91, "Variable de objeto no establecida (no hay base de datos abierta).");
    db->Rollback();
}

GuardadoEnCurso::GuardadoEnCurso(const DbRef& db) : db_(db) {
    if (db_) db_->SaveBegins();
}

GuardadoEnCurso::~GuardadoEnCurso() { Termina(); }

void GuardadoEnCurso::Termina() {
    if (!db_) return;
    db_->SaveEnds();
    db_.reset();
}

DbTransaction::DbTransaction(const DbRef& db, Para para)
    : guardado_(para == Para::Guardar ? db : DbRef()), db_(db) {
    BeginTrans(db_);
    open_ = true;
}

DbTransaction::~DbTransaction() {
    guardado_.Termina();
    if (!open_) return;
    // A commit that failed once sent (the server's answer lost) leaves no
    // transaction to take back.
    if (db_ && db_->TransLevel() == 0) return;
    try {
        db_->Rollback();
    } catch (const std::exception& e) {
        WriteLog(std::string("DbTransaction: Error al revertir la transacción, ") + e.what());
    }
}

void DbTransaction::Commit() {
    if (!open_) return;
    db_->CommitTrans();  // when this throws, the destructor takes the transaction back
    open_ = false;
    guardado_.Termina();
}

void DbTransaction::RollbackNow() {
    if (!open_) return;
    open_ = false;
    guardado_.Termina();
    db_->Rollback();
}

}  // namespace qsr
