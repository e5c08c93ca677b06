// Another program's database, read only: whole tables as typed rows.  The
// company imports read the accounting program's and the sister tax
// product's Jet files through it; the .mdb reader (platform/mdb) and the
// tests' fakes implement it.  There is no SQL here: the few joins, maxima
// and filters the imports need are done by their callers over the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qsr {

// Column types by their Jet numbers (1 boolean, 2 byte, 3 integer, 4 long,
// 5 currency, 6 single, 7 double, 8 date, 10 text, 12 memo, 18 fixed text).
inline constexpr int16_t kExtBoolean = 1;
inline constexpr int16_t kExtLong = 4;
inline constexpr int16_t kExtDouble = 7;
inline constexpr int16_t kExtText = 10;
inline constexpr int16_t kExtMemo = 12;

// One stored value: NULL, a whole number, a real number or a text.
using OutsideValue = std::variant<std::monostate, int64_t, double, std::string>;

struct OutsideColumn {
    std::string name;
    int16_t type = kExtText;
};

struct OutsideTable {
    std::string name;
    std::vector<OutsideColumn> columns;
    std::vector<std::vector<OutsideValue>> rows;  // one value per column

    // Position of a column, names compared without regard to case as the
    // other programs' engine does; -1 when there is none.
    int Col(std::string_view column) const;
};

// Why a database or a table could not be read: the engine's error number
// (the Jet numbers callers know: 3024 file missing, 3343 not a database,
// 3078 no such table) and its text.
struct OutsideError {
    int32_t number = 0;
    std::string text;
};

class OutsideDb {
public:
    virtual ~OutsideDb() = default;
    // The file it was opened on.
    virtual std::string Name() const = 0;
    // Every row of the table (its name compared without regard to case);
    // false, with the error, when there is no such table or it cannot be read.
    virtual bool ReadTable(const std::string& table, OutsideTable& out, OutsideError& err) = 0;
};

// Case-blind comparison of ASCII names.
bool SameName(std::string_view a, std::string_view b);

// Opens a Jet .mdb file read only; nullptr and the error (whose text names
// the file) when it is missing or not such a database.
std::unique_ptr<OutsideDb> OpenMdbReadOnly(const std::string& path, OutsideError& err);

}  // namespace qsr
