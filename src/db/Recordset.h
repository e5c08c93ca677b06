// Recordsets: the rows of a query (a snapshot: the rows of the moment it
// was opened, walked forward with Eof/MoveNext and read from the database
// a block at a time as the recordset moves, so that a large result is never
// held whole and one left before its end is read no further) and the table
// recordset that adds one row to a table and knows the new row's identity
// as soon as it is started.
// An expression column takes the type of its first value that is not NULL,
// as it would over the whole result: met in a block, the type is fixed
// there; asked for while the column has met only NULLs (Field::Type, and
// so GetField of a NULL), the rows after are read ahead until it meets a
// value, and kept for the blocks to come.  A reader that asks nothing of a
// NULL but whether it is one reads no further than its block.
// Fields are found by position or by name without regard to case; a missing
// name raises error 3265 and reading past the last row error 3021, the
// numbers the callers' error handling tests for.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

class Recordset;

// One field of the current row.  Valid while its recordset lives and stays
// on that row.
class Field {
public:
    Field(const DbColumn* column, const DbValue* value) : column_(column), value_(value) {}
    // A field of a recordset's row: an expression column whose type its
    // rows have not told yet asks the recordset for it.
    Field(const DbColumn* column, const DbValue* value, const Recordset* rs, int index)
        : column_(column), value_(value), rs_(rs), index_(index) {}
    const std::string& Name() const { return column_->name; }
    // DAO field type (1 Boolean, 4 Long, 7 Double, 8 Date, 10 Text, 12 Memo, ...).
    int16_t Type() const { return column_->typeCode != 0 || !rs_ ? column_->typeCode : PendingType(); }
    // Defined size: characters of a text field, bytes of a number field.
    int32_t Size() const { return column_->typeCode != 0 || !rs_ ? column_->size : JetFixedSize(PendingType()); }
    const DbColumn& Column() const { return *column_; }
    // The stored value (NULL possible).  Throws QsrError 3021 when the
    // recordset has no current row.
    const DbValue& Value() const;
    bool IsNull() const { return Value().IsNull(); }

private:
    int16_t PendingType() const;

    const DbColumn* column_;
    const DbValue* value_;
    const Recordset* rs_ = nullptr;
    int index_ = 0;
};

// Errors of recordset use, by the numbers callers test for.
enum : int32_t {
    kDaoNoCurrentRecord = 3021,
    kDaoRecordsetClosed = 3420,
};

class Recordset {
public:
    explicit Recordset(DbResult result);
    // The first rows of a result and what is left of it to read.
    Recordset(DbResult first, std::unique_ptr<DbCursor> rest);

    bool Eof() const { return !open_ || row_ >= result_.rows; }
    // Moves to the next row; QsrError 3021 when already past the last.  A
    // row the database fails to give raises its DbException (the
    // recordset is then past its last row).
    void MoveNext();
    int32_t FieldCount() const { return static_cast<int32_t>(result_.columns->size()); }
    // QsrError 3265 for a position or name that the recordset lacks.
    Field Fields(int index) const;
    Field Fields(const std::string& name) const;
    Field operator[](int index) const { return Fields(index); }
    Field operator[](const std::string& name) const { return Fields(name); }
    // GetField of the named field (no un-escaping): the common read.
    DbValue Value(const std::string& name) const;

    void Close();
    bool IsOpen() const { return open_; }
    // Every row (columns and values) from the first of the block the
    // recordset stands in, read to the end now, for a reader that keeps
    // them (opened and read at once: every row).
    const DbResult& Result();
    // The same given up by the recordset (which is then closed), for a
    // reader that keeps them: no copy of the rows.
    DbResult TakeResult();

private:
    friend class Field;
    void CheckOpen() const;
    void NextBlock();
    void ReadAll();
    bool MoreRows() const { return rest_ || ahead_.rows > 0 || aheadError_; }
    // The type of expression column `index`, which the rows up to the
    // block's end have given only NULLs: the rows after are read ahead
    // until it meets a value (0 when none does).
    int16_t PendingType(int index) const;
    // The expression columns still untyped typed by the block's rows, or
    // by what reading ahead found.
    void TypeFromBlock();
    // The error met reading ahead, now that the rows before it are given.
    [[noreturn]] void ThrowAheadError();

    // The rows of the block the recordset stands in; after them, those
    // read ahead (ahead_, and the error met reading them), then rest_,
    // while set, the rows still to read.  While there are more, row_ lies
    // in the block.
    DbResult result_;
    mutable std::unique_ptr<DbCursor> rest_;
    mutable DbResult ahead_;
    mutable std::exception_ptr aheadError_;
    mutable std::vector<DbError> aheadErrors_;  // the engine's error list of aheadError_
    // What reading ahead found of each column: its type, kNoValue when
    // none of the rows has a value, 0 not looked for.
    static constexpr int16_t kNoValue = -1;
    mutable std::vector<int16_t> aheadTypes_;
    size_t row_ = 0;
    bool open_ = true;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// A table opened for adding rows (the table-type recordset of OpenLinkDb).
// AddNew starts a row whose identity column already holds the number the
// database will give it; Update stores it.
class TableRecordset {
public:
    TableRecordset(DbRef db, std::string table, std::string schema);

    const std::string& Table() const { return table_; }
    // Starts a new row: every field NULL but the identity.
    void AddNew();
    // Sets a field of the new row (QsrError 3265 for an unknown name; 3020
    // when no row was started).
    void SetValue(const std::string& name, const DbValue& value);
    Field Fields(const std::string& name) const;
    Field operator[](const std::string& name) const { return Fields(name); }
    // Stores the new row; throws DbException on failure (the row is then
    // still pending and may be changed and stored again, or cancelled).
    void Update();
    void CancelUpdate();
    bool EditPending() const { return editing_; }
    void Close();
    bool IsOpen() const { return open_; }

private:
    DbRef db_;
    std::string table_;
    std::string schema_;
    std::shared_ptr<const DbColumns> columns_;
    std::vector<DbValue> values_;
    std::vector<bool> set_;
    int identity_ = -1;  // position of the identity column, -1 when none
    bool editing_ = false;
    bool open_ = true;
};

using TableRecordsetPtr = std::shared_ptr<TableRecordset>;

}  // namespace qsr
