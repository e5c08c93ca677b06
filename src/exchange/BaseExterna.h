// Reading another program's database (the accounting program's companies,
// the sister tax product's taxpayers) with the same conventions as the
// program's own queries: a failed read leaves its error in DbSession, one
// "OpenRs: Error" line in the log and, when asked, an exclamation box;
// values come out null-safe as GetField gives them.  The database is opened
// read only; how it is opened can be replaced (tests open fakes).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "db/DbValue.h"
#include "platform/OutsideDb.h"

namespace qsr {

using AbreBaseExternaFn = std::function<std::unique_ptr<OutsideDb>(const std::string& ruta, OutsideError& err)>;

// Replaces the opening of outside databases; an empty function puts the
// .mdb reader back.
void SetAbreBaseExterna(AbreBaseExternaFn fn);
// Opens the file read only; nullptr and the error when it cannot be.
std::unique_ptr<OutsideDb> AbreBaseExterna(const std::string& ruta, OutsideError& err);

using TablaExt = std::shared_ptr<const OutsideTable>;

// The table's rows, or nullptr after the failure was recorded (DbSession's
// LastErr/LastErrText, the log line, the box when bMsg is set).
TablaExt OpenRsExt(OutsideDb* db, const std::string& tabla, bool bMsg = true);

// A value by GetField's rules: text columns give "" for NULL (unescaped on
// request), other columns 0; booleans their absolute value (1 or 0).
DbValue FldValue(const OutsideTable& t, size_t fila, int col, bool bUnescape = false);
// The same by column name; a missing column reads as NULL.
DbValue FldValue(const OutsideTable& t, size_t fila, const std::string& columna, bool bUnescape = false);

}  // namespace qsr
