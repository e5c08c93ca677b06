// The server engine's statements: prepared once per connection and kept
// by their text or number, their values sent in binary, run inside a
// transaction in a savepoint of their own so that a failed one is undone
// alone, nested transactions as savepoints sent with the next statement,
// and batches sent in one round trip (at once, or ahead of their outcome).
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/DbText.h"
#include "db/PgConexionInterno.h"
#include "db/PgDatabaseInterno.h"
#include "db/SqlRewrite.h"

namespace qsr {

int64_t PgDatabase::Execute(const std::string& sql, const DbParams& params) {
    const Llamada llamada(*this);
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    // The embedded engine's settings of a connection mean nothing here.
    if (FirstWord(sql) == "PRAGMA") return 0;
    return Run(Acquire(0, sql, params), params, nullptr);
}

int64_t PgDatabase::ExecutePrepared(const StatementKey& key, const DbParams& params) {
    const Llamada llamada(*this);
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    return Run(Acquire(key.id, key.sql, params), params, nullptr);
}

DbResult PgDatabase::Query(const std::string& sql, const DbParams& params) {
    const Llamada llamada(*this);
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    DbResult result;
    Run(Acquire(0, sql, params), params, &result);
    return result;
}

DbResult PgDatabase::QueryPrepared(const StatementKey& key, const DbParams& params) {
    const Llamada llamada(*this);
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    DbResult result;
    Run(Acquire(key.id, key.sql, params), params, &result);
    return result;
}

DbResult PgDatabase::QueryFirst(const std::string& sql, const DbParams& params, std::unique_ptr<DbCursor>& rest) {
    const Llamada llamada(*this);
    rest.reset();
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    return First(Acquire(0, sql, params), params, rest);
}

DbResult PgDatabase::QueryPreparedFirst(const StatementKey& key, const DbParams& params,
                                        std::unique_ptr<DbCursor>& rest) {
    const Llamada llamada(*this);
    rest.reset();
    RefuseIfLost();
    const PgVigilaEspera vigila(conn_, esperaMs_);
    return First(Acquire(key.id, key.sql, params), params, rest);
}

void PgDatabase::BeginTrans() {
    const Llamada llamada(*this);
    CheckOpen();
    if (transLevel_ == 0) AseguraConexion();
    // The transaction's BEGIN, as a nested level's savepoint, goes with
    // its first statement, in the same round trip; a transaction in which
    // nothing ran sends nothing at all.
    if (transLevel_ == 0)
        pending_.push_back(readOnly_ ? "BEGIN READ ONLY" : "BEGIN");
    else
        pending_.push_back("SAVEPOINT qsr_t" + std::to_string(transLevel_));
    ++transLevel_;
}

// Whether the transaction's BEGIN still waits for its first statement
// (every sending of pending_ sends it whole).
bool PgDatabase::SinComenzar() const { return !pending_.empty() && pending_.front().rfind("BEGIN", 0) == 0; }

void PgDatabase::CommitTrans() {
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
        const bool sinComenzar = SinComenzar();
        // The commit takes every savepoint with it.
        pending_.clear();
        std::unordered_map<std::string, int64_t> written;
        written.swap(txnWritten_);
        if (sinComenzar) return;  // the server never saw it
        // Once the COMMIT is on its way, a stop of the clerk's or a
        // connection lost before its answer leaves unknown whether the
        // server stored the transaction (FailResult says so).
        Command("COMMIT", true);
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

void PgDatabase::Rollback() {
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
        const bool sinComenzar = SinComenzar();
        pending_.clear();
        txnWritten_.clear();
        if (!sinComenzar) Command("ROLLBACK");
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

void PgDatabase::NoTransaction() {
    ThrowDbError(3034, "Intentó confirmar o revertir una transacción sin haberla iniciado.", kPgSource);
}

// A statement without values or result, run as it stands; commit: it is
// the transaction's COMMIT (see FailResult).
void PgDatabase::Command(const std::string& sql, bool commit) {
    CheckOpen();
    ArriveFirst();
    // The savepoint commands waiting for a statement go in the same round trip.
    std::string text;
    for (const std::string& c : pending_) text += c + "; ";
    pending_.clear();
    text += sql;
    PgResult r(EsperaExec(text.c_str()));
    if (PQresultStatus(r.r) != PGRES_COMMAND_OK) FailResult(r.r, commit);
}

void PgDatabase::UndoStatement() {
    PgResult a(EsperaExec("ROLLBACK TO SAVEPOINT qsr_s"));
    PgResult b(EsperaExec("RELEASE SAVEPOINT qsr_s"));
}

Oid PgDatabase::ParamType(const DbValue& v) {
    switch (v.kind()) {
        case DbValue::Kind::Integer: return kOidInt8;
        case DbValue::Kind::Real: return kOidFloat8;
        case DbValue::Kind::Blob: return kOidBytea;
        default: return 0;  // text and NULL: the server takes the column's type
    }
}

std::string PgDatabase::Signature(const DbParams& params) {
    std::string s;
    s.reserve(params.size());
    for (const DbValue& v : params) s += static_cast<char>('a' + static_cast<int>(v.kind()));
    return s;
}

PgDatabase::Entry& PgDatabase::Acquire(uint32_t id, const std::string& sql, const DbParams& params) {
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

// The table name that begins at p of a statement's text (blanks before it
// skipped), as written there: quoted, and with its schema, when it is so;
// fin receives where it ends.  "" when none is there.
std::string PgDatabase::NombreTabla(const std::string& text, size_t p, size_t* fin) {
    p = text.find_first_not_of(" \t\r\n", p);
    if (p == std::string::npos) p = text.size();
    size_t te = p;
    while (te < text.size() && (SqlWordChar(text[te]) || text[te] == '"' || text[te] == '.')) ++te;
    if (fin) *fin = te;
    return text.substr(p, te - p);
}

// "INSERT [OR how] INTO table": the table, as NombreTabla gives it.
std::string PgDatabase::TablaDeInsert(const std::string& text, size_t* fin) {
    size_t p = 0;
    for (int palabra = 0; palabra < 4; ++palabra) {
        p = text.find_first_not_of(" \t\r\n", p);
        if (p == std::string::npos) break;
        size_t fe = p;
        while (fe < text.size() && SqlWordChar(text[fe])) ++fe;
        if (fe == p) break;
        const bool into = EqualNoCase(std::string_view(text).substr(p, fe - p), "INTO");
        p = fe;
        if (into) return NombreTabla(text, p, fin);
    }
    if (fin) *fin = text.size();
    return std::string();
}

// A table's name as the catalogue keys it: without its schema or quotes.
std::string PgDatabase::NombreSimple(std::string tabla) {
    const size_t dot = tabla.rfind('.');
    if (dot != std::string::npos) tabla = tabla.substr(dot + 1);
    tabla.erase(std::remove(tabla.begin(), tabla.end(), '"'), tabla.end());
    return tabla;
}

// "INSERT OR IGNORE/REPLACE INTO t (cols) ..." in the server's form.
std::string PgDatabase::ConflictForm(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n");
    std::string rest = text.substr(i + 6);  // after INSERT
    size_t k = rest.find_first_not_of(" \t\r\n");
    if (k == std::string::npos || !EqualNoCase(std::string_view(rest).substr(k, 2), "OR")) return text;
    size_t w = rest.find_first_not_of(" \t\r\n", k + 2);
    size_t we = w;
    while (we < rest.size() && SqlWordChar(rest[we])) ++we;
    const std::string how = UpperAscii(rest.substr(w, we - w));
    rest = rest.substr(we);
    if (how == "IGNORE") return "INSERT" + rest + " ON CONFLICT DO NOTHING";
    if (how != "REPLACE") return text;
    // INTO table (columns)
    size_t te = 0;
    const std::string table = NombreSimple(TablaDeInsert(text, &te));
    const size_t open = text.find('(', te);
    const size_t close = text.find(')', open);
    if (open == std::string::npos || close == std::string::npos) return text;
    std::vector<std::string> cols;
    std::string cur;
    for (size_t c = open + 1; c <= close; ++c) {
        if (text[c] == ',' || c == close) {
            cur.erase(std::remove_if(cur.begin(), cur.end(),
                                     [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) || ch == '"'; }),
                      cur.end());
            if (!cur.empty()) cols.push_back(LowerAscii(cur));
            cur.clear();
        } else {
            cur += text[c];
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
std::string PgDatabase::InsertIdentity(const std::string& text) {
    const std::string table = NombreSimple(TablaDeInsert(text));
    if (table.empty()) return std::string();
    auto it = identity_.find(LowerAscii(table));
    if (it != identity_.end()) return it->second;
    std::string key;
    for (const ColumnInfo& c : TableColumns(table, "")) if (c.autoIncrement) key = c.name;
    identity_[LowerAscii(table)] = key;
    return key;
}

void PgDatabase::Prepare(Entry& e, const std::string& original, const DbParams& params) {
    int marks = 0;
    std::string text = PgStatementText(original, &marks);
    const std::string word = FirstWord(text);
    e.changesSchema = word == "CREATE" || word == "DROP" || word == "ALTER";
    e.drops = word == "DROP";
    if (word == "CREATE") {
        const std::string upper = UpperAscii(text.substr(0, 40));
        e.creates = upper.find(" VIEW ") != std::string::npos ? 'v' : upper.find(" INDEX ") != std::string::npos ? 'i' : 't';
    }
    e.countsRows = word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "WITH";
    e.inserts = word == "INSERT";
    const std::string mayusculas = UpperAscii(text);
    const auto tiene = [&mayusculas](const char* palabra) { return mayusculas.find(palabra) != std::string::npos; };
    e.reads = word == "SELECT" && !tiene(" INTO ");
    e.writes = e.changesSchema || word == "INSERT" || word == "UPDATE" || word == "DELETE" ||
               (word == "SELECT" && !e.reads) ||
               (word == "WITH" && (tiene("INSERT ") || tiene("UPDATE ") || tiene("DELETE ")));
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE") e.target = TargetTable(text, word);
    const bool returns = tiene(" RETURNING ");
    if (e.inserts && !returns) {
        text = ConflictForm(text);
        e.identity = InsertIdentity(text);
        if (!e.identity.empty()) text += " RETURNING " + QuoteIdent(e.identity);
    }
    if (static_cast<int>(params.size()) != marks)
        ThrowDbError(kDaoTooFewParameters, "Pocos parámetros. Se esperaba " + std::to_string(marks) + ".",
                     kPgSource);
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

// A number in the server's binary form of int8 and float8: its eight
// bytes, most significant first.  Sent so, numbers need no text on
// either side, and a double arrives with every bit it had.
uint64_t PgDatabase::NetworkOrder(uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
    return v;
}

void PgDatabase::Encode(const DbParams& params, Encoded& out) {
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
std::vector<const PgDatabase::Encoded*> PgDatabase::EncodeAll(const std::vector<Batched>& batch,
                                                              std::vector<Encoded>& encoded) {
    std::vector<const Encoded*> values;
    for (size_t i = 0; i < encoded.size(); ++i) {
        Encode(*batch[i].params, encoded[i]);
        values.push_back(&encoded[i]);
    }
    return values;
}

int64_t PgDatabase::Run(Entry& e, const DbParams& params, DbResult* result) {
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

void PgDatabase::ExecuteBatch(const std::vector<Batched>& batch, std::vector<int64_t>& rows) {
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

uint64_t PgDatabase::ExecuteBatchLater(const std::vector<Batched>& batch) {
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

bool PgDatabase::Settle(uint64_t id, DbError& error, size_t& failedAt) {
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
int64_t PgDatabase::Finish(Entry& e, const PgResult& r, DbResult* result) {
    const ExecStatusType st = PQresultStatus(r.r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The server names a view or an index that exists a relation.
        const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
        if (state && std::string(state) == "42P07" && e.creates != 't') {
            const bool view = e.creates == 'v';
            PgAnotaError(state, PQresultErrorMessage(r.r));
            DbError err{view ? kDaoObjectExists : kDaoIndexExists,
                        view ? "El objeto ya existe." : "El índice ya existe.", kPgSource, 0};
            DbErrors().assign(1, err);
            throw DbException(err);
        }
        // Outside a transaction a write is done once the server has read it.
        const bool noEstaba = e.drops && state && (std::string(state) == "42P01" || std::string(state) == "42704");
        FailResult(r.r, false, e.writes && transLevel_ == 0, !noEstaba);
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
// is analyzed as soon as the rows are committed (kAnalyzeRows).
void PgDatabase::Wrote(const Entry& e, int64_t rows) {
    if (e.target.empty() || rows <= 0) return;
    if (transLevel_ > 0)
        txnWritten_[e.target] += rows;
    else
        Written(e.target, rows);
}

void PgDatabase::Written(const std::string& table, int64_t rows) {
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
std::string PgDatabase::TargetTable(const std::string& text, const std::string& word) {
    if (word == "INSERT") return TablaDeInsert(text);
    const std::string upper = UpperAscii(text.substr(0, 200));
    size_t p = std::string::npos;
    if (word == "UPDATE") {
        p = upper.find("UPDATE") + 6;
    } else if (word == "DELETE") {
        p = upper.find(" FROM ");
        if (p != std::string::npos) p += 6;
    }
    if (p == std::string::npos) return std::string();
    return NombreTabla(text, p);
}

// Statements inside a transaction, undone together when one fails, as
// the embedded engine undoes a failed statement alone: in a savepoint,
// sent in one round trip with the nested transactions' savepoint
// commands that wait for a statement.  The results of those that ran,
// in order; after one that failed (its result last) the rest are not
// run, and the savepoint takes back what the others wrote.
std::vector<PgResult> PgDatabase::InSavepoint(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc) {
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

// Sends the statements as InSavepoint runs them; false, with nothing
// sent, when the connection cannot take them in one round trip.
bool PgDatabase::Send(const std::vector<Entry*>& es, const std::vector<const Encoded*>& enc, Sent& sent) {
    if (PQenterPipelineMode(conn_) != 1) return false;
    // The first statements of a nested transaction (an employee's save
    // in a month run) need no savepoint of their own: their level's,
    // made just before them, takes them back.
    sent.level = "qsr_t" + std::to_string(transLevel_ - 1);
    sent.first = transLevel_ > 1 && !pending_.empty() && pending_.back() == "SAVEPOINT " + sent.level;
    sent.statements = es.size();
    sent.transLevel = transLevel_;
    // Only what libpq took is awaited; once it refuses one, nothing more is
    // sent and the connection is cut, so that what did go fails as on a lost
    // connection instead of a later answer being taken for the one refused.
    bool tomado = true;
    const auto command = [&](const char* sql, size_t statement) {
        tomado = tomado && PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        if (tomado) sent.items.push_back({statement, false});
    };
    for (const std::string& c : pending_) command(c.c_str(), 0);
    pending_.clear();
    if (!sent.first) command("SAVEPOINT qsr_s", 0);
    for (size_t i = 0; i < es.size() && tomado; ++i) {
        const Encoded& v = *enc[i];
        tomado = PQsendQueryPrepared(conn_, es[i]->name.c_str(), static_cast<int>(v.values.size()), v.values.data(),
                                     v.lengths.data(), v.formats.data(), 0) == 1;
        if (tomado) sent.items.push_back({i, true});
    }
    if (!sent.first) command("RELEASE SAVEPOINT qsr_s", es.size() - 1);
    if (!tomado || PQpipelineSync(conn_) != 1) PgCortaConexion(conn_, "las instrucciones de una grabación");
    return true;
}

// The results of what Send sent (see InSavepoint).
std::vector<PgResult> PgDatabase::Collect(const Sent& sent) {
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
void PgDatabase::ArriveFirst() {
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
void PgDatabase::Arrive() {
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
            o.error = DbErrors().empty() ? DbError{kDaoReserved, e.what(), kPgSource, 0} : DbErrors().front();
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

}  // namespace qsr
