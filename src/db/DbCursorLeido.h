// A recordset's rows that come from a statement still running on the
// connection.  The connection may have to read them ahead of the recordset
// (it is about to send or run something else): they are kept here, with the
// error met while reading them, and given when the recordset comes for them.
#pragma once

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

class DbCursorLeido : public DbCursor {
public:
    bool Fetch(DbResult& into, size_t rows) final {
        if (given_ < read_.rows) {
            const size_t n = std::min(rows, read_.rows - given_);
            const size_t ncol = read_.values.size() / read_.rows;
            const auto from = read_.values.begin() + static_cast<std::ptrdiff_t>(given_ * ncol);
            into.values.insert(into.values.end(), std::make_move_iterator(from),
                               std::make_move_iterator(from + static_cast<std::ptrdiff_t>(n * ncol)));
            into.rows += n;
            given_ += n;
            if (given_ == read_.rows) {
                read_ = DbResult{};
                given_ = 0;
            }
            return true;
        }
        if (failed_) {
            std::exception_ptr e = std::exchange(failed_, nullptr);
            DbErrors().assign(1, error_);
            std::rethrow_exception(e);
        }
        if (!Vivo()) return false;
        // Rows read before an error are given first; the error comes with
        // the next block, where the failing row would have been.
        const size_t antes = into.rows;
        try {
            return LeeMas(into, rows);
        } catch (const DbException&) {
            if (into.rows == antes) throw;
            Guarda();
            return true;
        }
    }

    // Reads every row left into the keeping, an error kept for Fetch; the
    // caller's error list stays as it was.
    void Drain() {
        const std::vector<DbError> errors = DbErrors();
        try {
            LeeMas(read_, static_cast<size_t>(-1));
        } catch (const DbException&) {
            Guarda();
        }
        DbErrors() = errors;
    }

protected:
    // The statement still has rows to give.
    virtual bool Vivo() const = 0;
    // Up to `limit` more rows of the statement into `into`; true when it
    // read one.  Throws DbException, the rows read before it kept in `into`.
    virtual bool LeeMas(DbResult& into, size_t limit) = 0;

private:
    void Guarda() {
        failed_ = std::current_exception();
        error_ = DbErrors().empty() ? DbError{} : DbErrors().front();
    }

    DbResult read_;
    size_t given_ = 0;  // rows of read_ given already
    std::exception_ptr failed_;
    DbError error_;
};

}  // namespace qsr
