// Declarative definitions of tables, indexes and saved queries in the
// database's own vocabulary (the Jet/DAO types the data was designed in).
// The schema catalogue of both databases is written with these, and the
// schema operations of the database layer create, compare and alter tables
// from them, so the new-file creation, the upgrade ladders and any structure
// check read one source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

// DAO field type numbers; they are also what the schema catalogue table stores.
enum class JetType : int16_t {
    Boolean = 1,
    Byte = 2,
    Integer = 3,   // signed 16-bit
    Long = 4,      // signed 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,     // Text(n): at most n characters
    LongBinary = 11,
    Memo = 12,
    Guid = 15,
    FixedText = 18, // fixed-width text of other engines' files (read only)
};

struct FieldDef {
    std::string name;
    JetType type = JetType::Long;
    int32_t size = 0;              // characters for Text (0: the Jet default of 255)
    bool autoIncrement = false;    // Long filled with the next number, never reused
    bool notNull = false;
    std::string defaultValue;      // SQL literal text ("0", "' '"), empty when none
};

struct IndexDef {
    std::string name;                 // the Jet index name, unique per table
    std::vector<std::string> fields;  // a leading '-' marks a descending column
    bool primary = false;
    bool unique = false;
};

// Which database file a table or saved query belongs to.
enum class DbFileKind : int8_t {
    Common = 1,   // the common database (in the combined layout also company data)
    Company = 2,  // company data: a company file, or the common file when combined
    Both = 3,     // in each of them (ParamEmp-like or local copies such as AnoMesEmpr)
};

struct TableDef {
    std::string name;
    DbFileKind file = DbFileKind::Company;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// A saved query, kept as a view.  SQL is written with the dialect helpers'
// output for the dialect at hand; readsCommon marks a query over a table that
// a company file reaches in the attached common file (such views are TEMP
// views made when the company is opened).
struct ViewDef {
    std::string name;
    DbFileKind file = DbFileKind::Company;
    std::string sql;
    bool readsCommon = false;
};

}  // namespace qsr
