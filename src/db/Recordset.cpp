// Snapshot recordsets and the table recordset that adds rows.
#include "db/Recordset.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "db/DbText.h"

namespace qsr {

namespace {

// Throws with kDaoItemNotFound (3265). The message carries the name, or the position as text, that
// was looked up. Both recordset kinds use it for every failed lookup.
[[noreturn]] void ItemNotFound(const std::string& name) {
    throw QsrError(kDaoItemNotFound, "Elemento no encontrado en esta colección (" + name + ").");
}

}  // namespace

// value_ is null when the Field was built while its recordset had no current row. The error is
// raised here, when the value is read, so Name, Type and Size still work on such a field.
const DbValue& Field::Value() const {
    if (!value_) throw QsrError(kDaoNoCurrentRecord, "No hay un registro activo.");
    return *value_;
}

// A result with no column list gets an empty one, so FieldCount and Fields can dereference
// result_.columns without checking it.
Recordset::Recordset(DbResult result) : result_(std::move(result)) {
    if (!result_.columns) result_.columns = std::make_shared<DbColumns>();
}

Recordset::Recordset(DbResult first, std::unique_ptr<DbCursor> rest)
    : result_(std::move(first)), rest_(std::move(rest)) {
    if (!result_.columns) result_.columns = std::make_shared<DbColumns>();
    // An empty first block with rows still to read is replaced at once, so that Eof is only true
    // when the whole result is empty. A failing fetch here propagates out of the constructor.
    if (rest_ && result_.rows == 0) NextBlock();
}

namespace {
// Rows read from the database at a time as a recordset moves: enough that
// the reading costs little per row, few enough that the block stays small.
constexpr size_t kBlockRows = 64;
}  // namespace

int16_t Field::PendingType() const { return rs_->PendingType(index_); }

// aheadTypes_ remembers each column's answer: 0 means not looked for yet, kNoValue means no row
// has a value, and anything else is the type. The max turns kNoValue into the 0 that callers get.
// Each pass scans the rows already read ahead from desde, then fetches one more block into ahead_
// and scans only the rows it added.
int16_t Recordset::PendingType(int index) const {
    const size_t c = static_cast<size_t>(index);
    // Sized to the column count on first use. The index has already been checked by Fields, which
    // built the Field that calls here.
    if (aheadTypes_.size() <= c) aheadTypes_.resize(result_.columns->size(), 0);
    int16_t& tipo = aheadTypes_[c];
    if (tipo != 0) return std::max<int16_t>(tipo, 0);
    // ahead_ shares the block's column list so that JetTypeOfValues reads its values with the same
    // row width.
    ahead_.columns = result_.columns;
    size_t desde = 0;
    for (;;) {
        const int16_t t = JetTypeOfValues(ahead_, c, desde);
        if (t != 0) return tipo = t;
        desde = ahead_.rows;
        if (!rest_) break;
        // An error is kept for the row where it was met; the type stays
        // unknown until then.
        const std::vector<DbError> errors = DbErrors();
        try {
            if (!rest_->Fetch(ahead_, kBlockRows)) rest_.reset();
        } catch (...) {
            aheadError_ = std::current_exception();
            aheadErrors_ = DbErrors();
            DbErrors() = errors;
            rest_.reset();
            // tipo is left at 0, so a later call scans ahead_ again. It finds no cursor and an
            // error kept, and again returns 0 without caching anything.
            return 0;
        }
    }
    // Only when the rows ran out without an error is "no value" recorded as final.
    if (!aheadError_) tipo = kNoValue;
    return 0;
}

// Dropping the cursor and clearing aheadError_ makes MoreRows false. After the throw, the
// recordset stands past its last row. The error list is put back as it was when the failure
// happened.
void Recordset::ThrowAheadError() {
    rest_.reset();
    DbErrors() = aheadErrors_;
    std::rethrow_exception(std::exchange(aheadError_, nullptr));
}

// A new column list is made only when some untyped column gains a type, starting from a copy given
// by List(). The shared list is replaced, not edited, because ahead_ and results already handed
// out by TakeResult may still point at it.
void Recordset::TypeFromBlock() {
    const DbColumns& cols = *result_.columns;
    std::vector<DbColumn> typed;
    for (size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].typeCode != 0) continue;
        // A type found by reading ahead (positive) is used first. kNoValue or 0 falls back to
        // scanning this block's own rows.
        int16_t t = c < aheadTypes_.size() && aheadTypes_[c] > 0 ? aheadTypes_[c] : 0;
        if (t == 0) t = JetTypeOfValues(result_, c);
        if (t == 0) continue;
        if (typed.empty()) typed = cols.List();
        typed[c].typeCode = t;
        typed[c].size = JetFixedSize(t);
    }
    if (!typed.empty()) result_.columns = std::make_shared<DbColumns>(std::move(typed));
}

// The next block comes from three places, in this order: rows already read ahead, then the error
// kept from reading ahead, then a fresh fetch. The error is raised only once the rows read before
// it have been given. row_ restarts at 0 either way.
void Recordset::NextBlock() {
    result_.values.clear();
    result_.rows = 0;
    row_ = 0;
    if (ahead_.rows > 0) {
        // The rows read ahead make the block.
        result_.values = std::move(ahead_.values);
        result_.rows = ahead_.rows;
        ahead_.values.clear();
        ahead_.rows = 0;
    } else if (aheadError_) {
        ThrowAheadError();
    } else {
        bool more = false;
        try {
            // A failing fetch drops the cursor before rethrowing, so MoreRows turns false and the
            // recordset ends past its last row, as MoveNext promises.
            more = rest_->Fetch(result_, kBlockRows);
        } catch (...) {
            rest_.reset();
            throw;
        }
        if (!more) rest_.reset();
    }
    TypeFromBlock();
}

// Starts from the first row of the current block; earlier blocks are gone. Rows read ahead are
// appended first, then any error kept from reading ahead is raised, then the cursor is drained
// with no row limit.
void Recordset::ReadAll() {
    if (ahead_.rows > 0) {
        result_.values.insert(result_.values.end(), std::make_move_iterator(ahead_.values.begin()),
                              std::make_move_iterator(ahead_.values.end()));
        result_.rows += ahead_.rows;
        ahead_.values.clear();
        ahead_.rows = 0;
    }
    if (aheadError_) ThrowAheadError();
    try {
        while (rest_ && rest_->Fetch(result_, static_cast<size_t>(-1))) {
        }
    } catch (...) {
        rest_.reset();
        throw;
    }
    rest_.reset();
    TypeFromBlock();
}

const DbResult& Recordset::Result() {
    ReadAll();
    return result_;
}

void Recordset::CheckOpen() const {
    if (!open_) throw QsrError(kDaoRecordsetClosed, "El objeto no es válido: el recordset está cerrado.");
}

void Recordset::MoveNext() {
    CheckOpen();
    if (row_ >= result_.rows) throw QsrError(kDaoNoCurrentRecord, "No hay un registro activo.");
    // Example: in a 64-row block at row_ 63, MoveNext makes row_ 64, and if more rows remain
    // NextBlock loads them and row_ becomes 0. With none left, row_ stays equal to rows and Eof
    // turns true.
    if (++row_ >= result_.rows && MoreRows()) NextBlock();
}

Field Recordset::Fields(int index) const {
    CheckOpen();
    const auto& cols = *result_.columns;
    if (index < 0 || index >= static_cast<int>(cols.size())) ItemNotFound(std::to_string(index));
    // Values are stored row by row. With 3 columns, row 2, field 1, the value is at 2*3+1 = 7.
    // Past the last row the Field gets no value.
    const DbValue* v = row_ < result_.rows ? &result_.values[row_ * cols.size() + index] : nullptr;
    return Field(&cols[index], v, this, index);
}

Field Recordset::Fields(const std::string& name) const {
    CheckOpen();
    const int i = result_.columns->Find(name);
    if (i < 0) ItemNotFound(name);
    return Fields(i);
}

// The closed recordset keeps the column list, so FieldCount still answers after its rows have been
// given away.
DbResult Recordset::TakeResult() {
    ReadAll();
    DbResult r = std::move(result_);
    result_ = DbResult{r.columns, {}, 0};
    open_ = false;
    return r;
}

// Close releases the row memory but keeps the column list, so FieldCount stays valid.
void Recordset::Close() {
    open_ = false;
    // What was not read is not read: the statement goes back now.
    rest_.reset();
    ahead_ = DbResult{};
    aheadError_ = nullptr;
    result_.values.clear();
    result_.values.shrink_to_fit();
    result_.rows = 0;
}

// ---- TableRecordset --------------------------------------------------------

TableRecordset::TableRecordset(DbRef db, std::string table, std::string schema)
    : db_(std::move(db)), table_(std::move(table)), schema_(std::move(schema)) {
    // WHERE 1 = 0 gives no rows but yields the table's column list in select order. That list is
    // what values_ and set_ are indexed by.
    DbResult r = db_->Query("SELECT * FROM " + QuoteIdent(schema_) + "." + QuoteIdent(table_) + " WHERE 1 = 0", {});
    columns_ = r.columns;
    // The identity is the table's own integer key (a key of one column).
    const auto cols = db_->TableColumns(table_, schema_);
    // A lone INTEGER key column, or any autoincrement column, is taken as the identity. The first
    // such column wins. Find gives -1 when the engine name is not in the list.
    int keys = 0;
    for (const auto& c : cols) keys += c.pk > 0 ? 1 : 0;
    for (const auto& c : cols) {
        if (c.autoIncrement || (keys == 1 && c.pk == 1 && strcasecmp(c.decl.c_str(), "INTEGER") == 0)) {
            identity_ = columns_->Find(c.name);
            break;
        }
    }
    values_.assign(columns_->size(), DbValue());
    set_.assign(columns_->size(), false);
}

// Any row still pending is discarded. TakeIdentity is asked for the number the new row will get,
// and that number is marked as set.
void TableRecordset::AddNew() {
    if (!open_) throw QsrError(kDaoRecordsetClosed, "El objeto no es válido: el recordset está cerrado.");
    values_.assign(columns_->size(), DbValue());
    set_.assign(columns_->size(), false);
    if (identity_ >= 0) {
        values_[identity_] = DbValue(static_cast<long long>(db_->TakeIdentity(table_, schema_)));
        set_[identity_] = true;
    }
    editing_ = true;
}

void TableRecordset::SetValue(const std::string& name, const DbValue& value) {
    if (!editing_) throw QsrError(3020, "Update o CancelUpdate sin AddNew.");
    const int i = columns_->Find(name);
    if (i < 0) ItemNotFound(name);
    values_[i] = value;
    set_[i] = true;
}

Field TableRecordset::Fields(const std::string& name) const {
    const int i = columns_->Find(name);
    if (i < 0) ItemNotFound(name);
    // A value is given only while a row is being added. Otherwise Value() raises 3021.
    return Field(&(*columns_)[i], editing_ ? &values_[i] : nullptr);
}

// Only fields marked set go into the insert, so the others take the table's defaults. Parameters
// follow column order to match the placeholders: identity and Nombre set give (id, Nombre) VALUES
// (?, ?). editing_ is cleared only after Execute returns, so a failed insert leaves the row
// pending.
void TableRecordset::Update() {
    if (!editing_) throw QsrError(3020, "Update o CancelUpdate sin AddNew.");
    std::string cols, marks;
    DbParams params;
    for (size_t i = 0; i < values_.size(); ++i) {
        if (!set_[i]) continue;
        if (!cols.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += QuoteIdent((*columns_)[i].name);
        marks += "?";
        params.push_back(values_[i]);
    }
    const std::string target = QuoteIdent(schema_) + "." + QuoteIdent(table_);
    // With no identity column and no SetValue, nothing is set and the row is made of defaults
    // only.
    if (cols.empty())
        db_->Execute("INSERT INTO " + target + " DEFAULT VALUES", {});
    else
        db_->Execute("INSERT INTO " + target + " (" + cols + ") VALUES (" + marks + ")", params);
    editing_ = false;
}

void TableRecordset::CancelUpdate() { editing_ = false; }

// The values of a pending row are dropped by the next AddNew, not here.
void TableRecordset::Close() {
    editing_ = false;
    open_ = false;
}

}  // namespace qsr
