// Column type and size changes, new rows with their identity, saved queries
// and temporary names.
#include "db/SchemaChanges.h"

#include <unistd.h>

#include <cctype>
#include <cmath>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbLinks.h"
#include "db/DbSession.h"
#include "db/DbText.h"
#include "db/SchemaApi.h"

namespace qsr {

namespace {

bool IsTextType(int16_t t) {
    return t == static_cast<int16_t>(JetType::Text) || t == static_cast<int16_t>(JetType::FixedText) ||
           t == static_cast<int16_t>(JetType::Binary);
}

bool IsNumberType(int16_t t) {
    switch (static_cast<JetType>(t)) {
        case JetType::Boolean:
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
        case JetType::Currency:
        case JetType::Single:
        case JetType::Double: return true;
        default: return false;
    }
}

bool IsNumberText(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// The default a column keeps when it becomes a number: a quoted number
// loses its quotes; any other quoted text (the blank of a code column) no
// number column can hold, and every row written later without the column
// would fail on it, so it goes.
std::string NumberDefault(const std::string& value) {
    if (value.size() < 2 || value.front() != '\'' || value.back() != '\'') return value;
    const std::string inner = TrimBlanks(value.substr(1, value.size() - 2));
    return IsNumberText(inner) ? inner : std::string();
}

}  // namespace

bool ChangesColumnType(const FieldDef& field, int16_t newType, int32_t newSize) {
    return static_cast<int16_t>(field.type) != newType || (newSize > 0 && field.size != newSize);
}

void ChangeColumnType(const DbRef& db, RebuildColumn& column, int16_t newType, int32_t newSize,
                      const std::string& sourceExpr, uint8_t options, const std::string& defaultValue, bool required) {
    FieldDef& f = column.field;
    const int16_t oldType = static_cast<int16_t>(f.type);
    f.type = static_cast<JetType>(newType);
    if (newSize > 0)
        f.size = newSize;
    else
        f.size = IsTextType(newType) ? 255 : JetFixedSize(newType);
    if (options & 1)
        f.defaultValue = defaultValue;
    else if (IsNumberType(newType))
        f.defaultValue = NumberDefault(f.defaultValue);
    if (options & 2) f.notNull = required;
    // Allow-zero-length has no counterpart: an empty text is always allowed.
    column.declaration = ColumnDeclaration(f);
    const std::string self = column.source;
    column.source = sourceExpr.empty() ? self : sourceExpr;
    if (sourceExpr.empty() && IsNumberType(newType) && DbDialect(db) == kDialectServer &&
        (oldType == static_cast<int16_t>(JetType::Text) || oldType == static_cast<int16_t>(JetType::FixedText) ||
         oldType == static_cast<int16_t>(JetType::Memo))) {
        // The server turns no text into a number by itself: a text that
        // reads as a number becomes it, any other becomes NULL, as the
        // embedded engine's own conversion would leave no number either.
        const std::string trimmed = "trim(" + self + ")";
        column.source = "CASE WHEN " + trimmed + " COLLATE \"C\" ~ '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$' THEN CAST(" +
                             trimmed + " AS numeric) END";
    }
}

int16_t AlterField(const DbRef& db, const std::string& table, const std::string& column, int16_t newType,
                   int32_t newSize, const std::string& sourceExpr, uint8_t options, const std::string& defaultValue,
                   bool required, bool /*allowZeroLength*/) {
    DbgLog("2038: >> AlterField: '" + table + "." + column + "'.");
    // The upgrade ladder's columns pending for the table go in place first
    // (their failure is the caller's).
    if (db) ColumnsChanging(db, table);
    std::vector<RebuildColumn> columns;
    bool found = false;
    try {
        found = db && CurrentColumns(db, table, columns);
    } catch (const std::exception& e) {
        SetErr(e);
    }
    size_t at = 0;
    if (found) {
        found = false;
        for (size_t i = 0; i < columns.size() && !found; ++i)
            if (EqualNoCase(columns[i].field.name, column)) {
                at = i;
                found = true;
            }
    }
    if (!found) {
        WriteLog("2049: AlterField: No existe el campo " + table + "." + column);
        return -3;
    }
    if (!ChangesColumnType(columns[at].field, newType, newSize)) {
        DbgLog(newSize <= 0 ? "2061: << AlterField: No cambia el tipo." : "2057: << AlterField: No cambia el tipo ni tamaño.");
        return -3;
    }
    ChangeColumnType(db, columns[at], newType, newSize, sourceExpr, options, defaultValue, required);

    RebuildStage stage = RebuildStage::None;
    // The copy's failure shows no box while the rebuild holds its
    // transaction: it is told once the rebuild is rolled back.
    std::string copia;
    try {
        GuardadoQueAvisa avisa;
        try {
            RebuildTable(db, table, columns, &stage, true);
        } catch (const std::exception&) {
            if (stage == RebuildStage::Copy) copia = avisa.Callo() ? avisa.Frase() : std::string();
            throw;
        }
    } catch (const std::exception& e) {
        if (stage == RebuildStage::Copy) {
            WriteLog("2118: AlterField: Update, Rc=-1, para '" + table + "." + column + ".");
            const std::string texto = "No se pudo cambiar el campo " + table + "." + column + "; no se cambió nada.";
            MsgLog(copia.empty() ? texto : texto + "\r\n\r\n" + copia, vbExclamation);
            return -1;
        }
        SetErr(e);
        const int32_t number = ErrNumberOf(e);
        WriteLog("2161: AlterField: Error " + std::to_string(number) + ", " + e.what() + ", para '" + table + "." +
                 column + "'.");
        return static_cast<int16_t>(number);
    }
    DbgLog("2163: << AlterField: " + table + "." + column);
    return 0;
}

int32_t TbAddNew(const DbRef& db, const std::string& table, const std::string& idColumn,
                 const std::string& keyColumn, const std::string& keyValue) {
    const bool setKey = !keyColumn.empty() && !keyValue.empty();
    const bool server = db && DbDialect(db) == kDialectServer;
    Err().Clear();
    // The server gives the identity as it stores the row; the file's table
    // recordset knows it when the row is started.
    TableRecordsetPtr rs;
    bool found = false;
    try {
        if (server)
            found = !db->FindObject(table).schema.empty();
        else
            found = (rs = OpenLinkDb(db, table)) != nullptr;
    } catch (const std::exception& e) {
        SetErr(e);
    }
    if (!found) {
        if (Err().Number == 0) SetErr(kDaoObjectNotFound, "No se encontró la tabla '" + table + "'.");
        DbSession.LastErr = Err().Number;
        DbSession.LastErrText = Err().Description;
        WriteLog("TbAddNew: error: " + std::to_string(Err().Number) + ", " + Err().Description +
                 ", en OpenRecorset/Execute con " + table);
        MsgLog("Error " + std::to_string(Err().Number) + ", " + Err().Description, vbExclamation);
        return -1;
    }
    int32_t result = -1;
    try {
        if (server) {
            const std::string sql = (setKey ? "INSERT INTO " + table + " (" + keyColumn + ") VALUES (?)"
                                            : "INSERT INTO " + table + " DEFAULT VALUES") +
                                    " RETURNING " + idColumn;
            const DbResult r = db->Query(sql, setKey ? DbParams{DbValue(keyValue)} : DbParams{});
            if (r.rows > 0) result = r.values[0].Lng();
        } else {
            rs->AddNew();
            result = GetField(rs->Fields(idColumn)).Lng();
            if (setKey) rs->SetValue(keyColumn, DbValue(keyValue));
            rs->Update();
        }
        DbSession.LastErr = 0;
        DbSession.LastErrText.clear();
    } catch (const std::exception& e) {
        SetErr(e);
        DbSession.LastErr = Err().Number;
        DbSession.LastErrText = Err().Description;
        WriteLog("TbAddNew: " + table + ", error: " + std::to_string(Err().Number) + ", " + Err().Description);
        result = -1;
    }
    if (rs) CloseRs(rs);
    return result;
}

int32_t AddNewRow(const DbRef& db, const std::string& table, const std::string& idColumn,
                  const std::string& keyColumn, const std::string& keyValue) {
    return TbAddNew(db, table, idColumn, keyColumn, keyValue);
}

std::string InsertIdSql(const std::string& insertSql, const std::string& idColumn) {
    std::string sql = insertSql;
    while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back())))) sql.pop_back();
    return sql + " RETURNING " + idColumn;
}

int32_t InsertId(const DbRef& db, const std::string& insertSql, const std::string& idColumn, bool bMsg) {
    if (DbSession.Dialect != kDialectServer) return 0;
    RecordsetPtr rs = OpenRs(db, InsertIdSql(insertSql, idColumn), bMsg);
    int32_t id = 0;
    if (rs && !rs->Eof()) id = GetField(rs->Fields(0)).Lng();
    CloseRs(rs);
    return id;
}

int32_t NewIdRowNumber(double now, double random) {
    const double fraction = now - std::floor(now);
    return static_cast<int32_t>(std::nearbyint(1000000.0 + fraction * 10000000.0 + random * 134217728.0));
}

int32_t NewIdRow(const DbRef& db, const std::string& table, const std::string& idColumn,
                 const std::string& textKeyColumn, const std::string& numKeyColumn) {
    const int32_t n = NewIdRowNumber(Now(), Rnd());
    std::string insert, select;
    if (!textKeyColumn.empty()) {
        const std::string key = "[" + std::to_string(n) + "$";
        insert = "INSERT INTO " + table + " (" + textKeyColumn + ") values ( '" + key + "' )";
        select = "SELECT " + idColumn + " as __id FROM " + table + " WHERE " + textKeyColumn + " = '" + key + "'";
    } else {
        insert = "INSERT INTO " + table + " (" + numKeyColumn + ") values ( " + std::to_string(n) + " )";
        select = "SELECT " + idColumn + " as __id FROM " + table + " WHERE " + numKeyColumn + " = " +
                 std::to_string(n);
    }
    ExecSql(db, insert, true, 0);
    RecordsetPtr rs = OpenRs(db, select, true);
    int32_t id = -1;
    if (rs && !rs->Eof()) id = GetField(rs->Fields("__id")).Lng();
    CloseRs(rs);
    return id;
}

bool CreateQry(const DbRef& db, const std::string& name, const std::string& sql) {
    if (!db) return false;
    try {
        // Away with the old query, wherever this connection keeps it.
        for (const char* schema : {"temp", "main"}) {
            const Database::ObjectInfo o = db->FindObject(name, schema);
            if (o.schema.empty()) continue;
            if (o.type != "view") return false;  // a table of that name is no query
            db->Execute("DROP VIEW " + QuoteIdent(o.schema) + "." + QuoteIdent(o.name), {});
        }
    } catch (const std::exception& e) {
        SetErr(e);
        return false;
    }
    auto works = [&] {
        try {
            db->Query("SELECT * FROM " + QuoteIdent(name) + " WHERE 0", {});
            return true;
        } catch (const std::exception&) {
            DbErrorsRefresh();
            return false;
        }
    };
    try {
        {
            // A stored view reads only its own file: one over a table of an
            // attached file is tried inside a transaction that is rolled
            // back, so the file is not written for a view that cannot stay.
            DbTransaction trial(db);
            db->Execute("CREATE VIEW main." + QuoteIdent(name) + " AS " + sql, {});
            if (works()) {
                trial.Commit();
                return true;
            }
        }
        // Such a query lives as a temporary view of this connection.
        db->Execute("CREATE TEMP VIEW " + QuoteIdent(name) + " AS " + sql, {});
        if (works()) return true;
        // Its tables are missing altogether: kept in the file, as it was asked.
        db->Execute("DROP VIEW temp." + QuoteIdent(name), {});
        db->Execute("CREATE VIEW main." + QuoteIdent(name) + " AS " + sql, {});
    } catch (const std::exception& e) {
        SetErr(e);
        DbErrorsRefresh();
    }
    return true;
}

std::string TmpTbName(const std::string& prefix, bool withTime) {
    auto clean = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == ' ' || c == '\'' || c == '"') continue;
            out += (c == '-' || c == '.' || c == ',') ? '_' : c;
        }
        return out;
    };
    std::string name = "tmp_" + clean(QelEnv.PcName);
    if (!TrimBlanks(prefix).empty()) name += "_" + clean(TrimBlanks(prefix));
    if (withTime) name += "_" + FormatDate(Now(), "dhnnss");
    name += "_" + std::to_string(static_cast<long>(::getpid()) % 10000);
    return name;
}

}  // namespace qsr
