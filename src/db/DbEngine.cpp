// Engine-neutral parts of the engine layer: the error list, the DAO types of
// declared column types, and the choice of engine when a database is opened.
#include "db/DbEngine.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "common/Msg.h"
#include "db/ConfirmacionIncierta.h"
#include "db/DbRowsRead.h"
#include "db/DbText.h"
#include "db/PgDatabase.h"
#include "db/SqliteDatabase.h"

namespace qsr {

// One list for the whole process, made on the first call and shared by every caller.
std::vector<DbError>& DbErrors() {
    static std::vector<DbError> errors;
    return errors;
}

void DbErrorsRefresh() { DbErrors().clear(); }

namespace {
// Connections belong to one thread each, but tests and benches may run
// several: the count is kept atomically.
std::atomic<uint64_t> gRowsRead{0};
}  // namespace

// Relaxed order is enough: the count orders no other memory.
uint64_t DbRowsRead() { return gRowsRead.load(std::memory_order_relaxed); }

void DbCountRowsRead(size_t rows) { gRowsRead.fetch_add(rows, std::memory_order_relaxed); }

namespace {
// Empty until SetDamageNotice gives it a callback.
std::function<void(Database&, const DamageFound&)>& DamageNotice() {
    static std::function<void(Database&, const DamageFound&)> notice;
    return notice;
}
}  // namespace

void SetDamageNotice(std::function<void(Database& db, const DamageFound& found)> notice) {
    DamageNotice() = std::move(notice);
}

void NotifyDamage(Database& db, const DamageFound& found) {
    // With no callback set, damage is reported to no one and nothing is thrown.
    if (DamageNotice()) DamageNotice()(db, found);
}

void ThrowDbError(int32_t number, const std::string& description, const std::string& source,
                  int32_t helpContext) {
    DbError e{number, description, source, helpContext};
    // The list is replaced by this one error before the throw, so a catcher reading DbErrors sees
    // only it.
    DbErrors().assign(1, e);
    throw DbException(e);
}

// Each byte is folded to ASCII upper case before it is mixed in, so names that differ only in case
// hash alike, as NoCaseEqual requires.
size_t DbColumns::NoCaseHash::operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(UpperAsciiChar(c))) * 1099511628211ull;
    return h;
}

bool DbColumns::NoCaseEqual::operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }

// The index is built on the first lookup. Search order: the name in any case, then "table.origin",
// then the part after the last dot; -1 when none matches.
int DbColumns::Find(std::string_view name) const {
    if (!indexed_) {
        for (size_t i = 0; i < list_.size(); ++i) {
            const DbColumn& c = list_[i];
            // emplace never overwrites, so a duplicate name keeps its first column.
            byName_.emplace(c.name, static_cast<int>(i));  // first of equal names wins
            // A column with a known table and origin is also found as, say, "Empleados.RUT".
            if (!c.table.empty() && !c.origin.empty()) byName_.emplace(c.table + "." + c.origin, static_cast<int>(i));
        }
        indexed_ = true;
    }
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    // "e.Rut" when the query named the column Rut.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        it = byName_.find(name.substr(dot + 1));
        if (it != byName_.end()) return it->second;
    }
    return -1;
}

namespace {

struct DeclType {
    const char* name;
    JetType type;
};

// Declared type names, as this layer writes them and as Jet DDL spells them.
const DeclType kDeclTypes[] = {
    {"BIT", JetType::Boolean},         {"BOOLEAN", JetType::Boolean},
    {"YESNO", JetType::Boolean},       {"LOGICAL", JetType::Boolean},
    {"LOGICAL1", JetType::Boolean},    {"BYTE", JetType::Byte},
    {"TINYINT", JetType::Byte},        {"INTEGER1", JetType::Byte},
    {"SHORT", JetType::Integer},       {"SMALLINT", JetType::Integer},
    {"INTEGER2", JetType::Integer},    {"LONG", JetType::Long},
    {"INT", JetType::Long},            {"INTEGER", JetType::Long},
    {"INTEGER4", JetType::Long},       {"BIGINT", JetType::Long},
    {"COUNTER", JetType::Long},        {"AUTOINCREMENT", JetType::Long},
    {"CURRENCY", JetType::Currency},   {"MONEY", JetType::Currency},
    {"SINGLE", JetType::Single},       {"REAL", JetType::Single},
    {"FLOAT4", JetType::Single},       {"IEEESINGLE", JetType::Single},
    {"DOUBLE", JetType::Double},       {"FLOAT", JetType::Double},
    {"FLOAT8", JetType::Double},       {"IEEEDOUBLE", JetType::Double},
    {"NUMBER", JetType::Double},       {"NUMERIC", JetType::Double},
    {"DECIMAL", JetType::Double},      {"DATETIME", JetType::Date},
    {"DATE", JetType::Date},           {"TIME", JetType::Date},
    {"TIMESTAMP", JetType::Date},      {"BINARY", JetType::Binary},
    {"VARBINARY", JetType::Binary},    {"TEXT", JetType::Text},
    {"VARCHAR", JetType::Text},        {"CHAR", JetType::Text},
    {"CHARACTER", JetType::Text},      {"NVARCHAR", JetType::Text},
    {"NCHAR", JetType::Text},          {"STRING", JetType::Text},
    {"ALPHANUMERIC", JetType::Text},   {"MEMO", JetType::Memo},
    {"LONGTEXT", JetType::Memo},       {"LONGCHAR", JetType::Memo},
    {"NOTE", JetType::Memo},           {"NTEXT", JetType::Memo},
    {"LONGBINARY", JetType::LongBinary}, {"BLOB", JetType::LongBinary},
    {"IMAGE", JetType::LongBinary},    {"OLEOBJECT", JetType::LongBinary},
    {"GENERAL", JetType::LongBinary},  {"GUID", JetType::Guid},
    {"UNIQUEIDENTIFIER", JetType::Guid},
};

}  // namespace

// Byte widths of the fixed-size types; any other code, text and binary included, gives 0.
int32_t JetFixedSize(int16_t typeCode) {
    switch (static_cast<JetType>(typeCode)) {
        case JetType::Boolean:
        case JetType::Byte: return 1;
        case JetType::Integer: return 2;
        case JetType::Long:
        case JetType::Single: return 4;
        case JetType::Currency:
        case JetType::Double:
        case JetType::Date: return 8;
        case JetType::Guid: return 16;
        default: return 0;
    }
}

// Only the first word counts, upper-cased: "DOUBLE PRECISION" is Double, while "UNSIGNED BIG INT"
// starts with an unknown word and leaves type and size at 0.
void JetTypeOfDecl(const std::string& decl, int16_t& typeCode, int32_t& size) {
    typeCode = 0;
    size = 0;
    size_t i = 0;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
    std::string word;
    while (i < decl.size() && (std::isalnum(static_cast<unsigned char>(decl[i])) || decl[i] == '_'))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(decl[i++])));
    if (word.empty()) return;
    const auto* found = std::find_if(std::begin(kDeclTypes), std::end(kDeclTypes),
                                     [&](const DeclType& d) { return word == d.name; });
    if (found == std::end(kDeclTypes)) return;
    typeCode = static_cast<int16_t>(found->type);
    int32_t declared = 0;
    // Only digits right after the first '(' are read: "VARCHAR(40)" gives Text of 40, "TEXT" or
    // "CHAR( 40)" give 255, and "NUMERIC(10,2)" is Double of 8, its digits ignored.
    const size_t open = decl.find('(', i);
    if (open != std::string::npos) {
        for (size_t j = open + 1; j < decl.size() && std::isdigit(static_cast<unsigned char>(decl[j])); ++j)
            declared = declared * 10 + (decl[j] - '0');
    }
    if (found->type == JetType::Text || found->type == JetType::Binary)
        size = declared > 0 ? declared : 255;
    else
        size = JetFixedSize(typeCode);
}

// The first non-null value from row `from` onward decides the type; all nulls, or no column list,
// give 0.
int16_t JetTypeOfValues(const DbResult& rows, size_t column, size_t from) {
    const size_t ncol = rows.columns ? rows.columns->size() : 0;
    if (ncol == 0) return 0;
    for (size_t r = from; r < rows.rows; ++r) {
        const DbValue& v = rows.values[r * ncol + column];
        switch (v.kind()) {
            case DbValue::Kind::Null: continue;
            case DbValue::Kind::Integer: return static_cast<int16_t>(JetType::Long);
            case DbValue::Kind::Real: return static_cast<int16_t>(JetType::Double);
            case DbValue::Kind::Text: return static_cast<int16_t>(JetType::Text);
            default: return static_cast<int16_t>(JetType::LongBinary);
        }
    }
    return 0;
}

// Markers are found anywhere in the upper-cased string, server ones first, so a string holding
// both "HOST=" and "MYSQL" counts as server; anything else, empty included, is the embedded
// engine.
int16_t DialectOfConnect(const std::string& connect) {
    const std::string upper = UpperAscii(connect);
    static const char* const kServer[] = {"PROVIDER=MSDASQL", "SQL SERVER", "PROVIDER=SQLNCLI", "PROVIDER=SQLOLEDB",
                                          "POSTGRESQL://",    "POSTGRES://", "DBNAME=",          "HOST="};
    for (const char* k : kServer)
        if (upper.find(k) != std::string::npos) return kDialectServer;
    if (upper.find("MYSQL") != std::string::npos) return kDialectMySql;
    return kDialectSqlite;
}

DbRef OpenDatabase(const std::string& path, const DbOpenOptions& options) {
    const int16_t dialect = DialectOfConnect(options.connect);
    // path is used only by the embedded engine; a server is reached through options alone.
    if (dialect == kDialectServer) {
        // The server connection's failures (not opened, lost, not answering)
        // are told in whole sentences that name the server and say what to
        // do: boxes show them as they stand.
        FijaErroresDeTextoEntero({kDaoCantOpen, kDaoDiskIo, kDbConfirmacionIncierta});
        return OpenPgDatabase(options);
    }
    // A MySQL connection string stops here with kDaoNotSupported.
    if (dialect != kDialectSqlite)
        ThrowDbError(kDaoNotSupported, "La conexión a este servidor de base de datos no está disponible.", "QsRemu");
    return OpenSqliteDatabase(path, options);
}

// Compacting always goes to the embedded engine, whatever connection string is in use.
void CompactDatabase(const std::string& source, const std::string& destination) {
    CompactSqliteDatabase(source, destination);
}

}  // namespace qsr
