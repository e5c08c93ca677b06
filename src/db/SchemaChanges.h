// Changes of a column's type or size that keep its data, rows whose
// identity the database assigns, saved queries and names for temporary
// objects.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "db/SchemaApi.h"

namespace qsr {

// Changes the column to the DAO type newType and, when newSize > 0, to that
// size, keeping its values, position, properties and the indexes on it (the
// table is rebuilt in one transaction: on failure nothing changes).
// options: 1 use defaultValue, 2 use required, 4 use allowZeroLength; clear
// bits copy the old column's.  sourceExpr fills the column (empty: its old
// value).  Returns 0 when done, -3 when the column is missing or already of
// that type and size, -1 when copying the data failed, else the error
// number.  Logs its failures; a failed copy is told in a box, with its
// cause, once the rebuild is rolled back (no other message of its own).
int16_t AlterField(const DbRef& db, const std::string& table, const std::string& column, int16_t newType,
                   int32_t newSize, const std::string& sourceExpr = "", uint8_t options = 0,
                   const std::string& defaultValue = "", bool required = false, bool allowZeroLength = true);

// Whether AlterField with that type and size changes the column (a size
// of 0 keeps the size).
bool ChangesColumnType(const FieldDef& field, int16_t newType, int32_t newSize);
// The change AlterField makes to the column of a rebuild's list (as
// CurrentColumns gives it): its type, size, default and declaration, and the
// expression that fills it.  For a column whose type or size does change.
void ChangeColumnType(const DbRef& db, RebuildColumn& column, int16_t newType, int32_t newSize,
                      const std::string& sourceExpr = "", uint8_t options = 0, const std::string& defaultValue = "",
                      bool required = false);

// Adds a row holding only default values (and keyColumn = keyValue when
// both are given) and returns its identity, or -1 (logged; a message when
// the table cannot be opened).
int32_t TbAddNew(const DbRef& db, const std::string& table, const std::string& idColumn,
                 const std::string& keyColumn = "", const std::string& keyValue = "");
int32_t AddNewRow(const DbRef& db, const std::string& table, const std::string& idColumn,
                  const std::string& keyColumn = "", const std::string& keyValue = "");

// Runs an INSERT and returns the new identity on a server connection; 0 on
// the embedded engine, where nothing is executed (use TbAddNew there).
int32_t InsertId(const DbRef& db, const std::string& insertSql, const std::string& idColumn, bool bMsg);
// The server form of an INSERT that returns its identity column.
std::string InsertIdSql(const std::string& insertSql, const std::string& idColumn);

// Inserts a placeholder row marked by a unique temporary key in the text
// key column (or, when that is empty, in the numeric key column) and
// returns its identity; -1 when it cannot be found again.
int32_t NewIdRow(const DbRef& db, const std::string& table, const std::string& idColumn,
                 const std::string& textKeyColumn, const std::string& numKeyColumn);
// The temporary key number of NewIdRow: 1,000,000 + the day's elapsed
// fraction * 10,000,000 + random * 2^27.
int32_t NewIdRowNumber(double now, double random);

// Replaces a saved query (a view; a temporary view when it reads a table of
// an attached file).  False only when an existing object of that name could
// not be removed.
bool CreateQry(const DbRef& db, const std::string& name, const std::string& sql);

// A name for a temporary table or query of this computer and process:
// "tmp_" + cleaned computer name [+ "_" + prefix] [+ "_" + time dhnnss]
// + "_" + process number mod 10000.
std::string TmpTbName(const std::string& prefix, bool withTime);

}  // namespace qsr
