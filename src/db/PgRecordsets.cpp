// The server engine's results: read whole, or, for a query outside a
// transaction, as its recordset moves; their values in the program's
// kinds and their expressions typed by their values.

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/Log.h"
#include "db/DbRowsRead.h"
#include "db/PgConexionInterno.h"
#include "db/PgDatabaseInterno.h"

namespace qsr {

void PgDatabase::Read(Entry& e, const PGresult* r, DbResult& result) {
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
std::shared_ptr<const DbColumns> PgDatabase::Typed(const Entry& e, const DbResult& result) {
    bool untyped = false;
    for (char u : e.untyped) untyped = untyped || u;
    if (!untyped || result.rows == 0) return e.columns;
    const size_t ncol = e.columns->size();
    std::vector<DbColumn> typed = e.columns->List();
    for (size_t c = 0; c < ncol; ++c) {
        if (!e.untyped[c]) continue;
        typed[c].typeCode = JetTypeOfValues(result, c);
        typed[c].size = JetFixedSize(typed[c].typeCode);
    }
    return std::make_shared<DbColumns>(std::move(typed));
}

// ---- Rows read as the recordset moves ---------------------------------
//
// Outside a transaction a query's rows come one by one (libpq's
// single-row mode) and are read as its recordset moves: a large result
// is not held whole, and a report that stops early reads no further.
// While they come the connection can send nothing else, so before
// anything goes to the server (CheckOpen, RefuseIfLost, ArriveFirst,
// Close) the rows left are read into the recordset's keeping; the
// recordset then gives those, the rows of the moment it was opened, and
// an error met while reading them when it reaches it.  A recordset
// closed before its end has its statement stopped on the server (see
// Discard), so that the server holds nothing for it.  Inside a
// transaction a query is read whole: its savepoint (see InSavepoint)
// must be released before the next statement.

// A query's first rows (all of a small result), its expressions typed by
// them; the rest, if any, left to `rest` (the recordset types an
// expression that has no value in them yet, see Field::Type).
DbResult PgDatabase::First(Entry& e, const DbParams& params, std::unique_ptr<DbCursor>& rest) {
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
    while (cursor->live_ && result.rows < kFirstRows) StreamRows(*cursor, result, kFirstRows - result.rows);
    result.columns = Typed(e, result);
    if (cursor->live_) rest = std::move(cursor);
    return result;
}

// Up to `limit` more rows of the query on its way into `into` (more
// when they came whole); at its end, or on an error (thrown), the
// stream ends.  True when it read a row.
bool PgDatabase::StreamRows(Cursor& c, DbResult& into, size_t limit) {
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

bool PgDatabase::StreamFetch(Cursor& c, DbResult& into, size_t rows) {
    const Llamada llamada(*this);
    const PgVigilaEspera vigila(conn_, esperaMs_);
    return StreamRows(c, into, rows);
}

// The stream is over: what the server still sends of it is read and
// dropped, so that the connection is free for the next statement.
void PgDatabase::EndStream(Cursor& c) {
    c.live_ = false;
    streaming_ = nullptr;
    if (!conn_) return;
    while (PGresult* r = Siguiente()) PQclear(r);
}

// A recordset closed before its end; from a destructor, so it throws
// nothing, and a stop of an earlier call must not cut this one short.
// What has come of its rows is dropped.  A statement that has more to make
// and send is stopped on the server, so that a report that stops at its
// limit leaves the server no work (and the network no rows) for the rest;
// the connection is settled before it serves again: the rest of what was
// sent read and dropped, and the cancellation delivered, or else the
// connection cut (the next action connects again), so that a late
// cancellation cannot stop a later statement.
void PgDatabase::Discard(Cursor& c) noexcept {
    if (llamadas_++ == 0) detenida_ = false;
    try {
        const PgVigilaEspera vigila(conn_, esperaMs_);
        if (!conn_ || TodoLlegado()) {
            EndStream(c);
        } else {
            PgCancelacion cancelacion(conn_);
            EndStream(c);
            cancelacion.EntregadaOCorta(conn_, "una lectura dejada");
        }
    } catch (...) {
        c.live_ = false;
        streaming_ = nullptr;
    }
    --llamadas_;
}

// Whether all a statement sends is here already, read without waiting
// (the rows that came dropped): nothing is left for the server to do.
bool PgDatabase::TodoLlegado() {
    if (PQconsumeInput(conn_) != 1) return true;  // a lost connection: nothing to stop
    Libre();
    return !PQisBusy(conn_);
}

// Before anything else goes to the server (see Cursor).
void PgDatabase::DrainStream() {
    if (!streaming_) return;
    const PgVigilaEspera vigila(conn_, esperaMs_);
    streaming_->Drain();
}

DbValue PgDatabase::Value(const PGresult* r, int row, int c, Oid type) {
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

}  // namespace qsr
