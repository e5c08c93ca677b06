/*
 * Opens another program's database and reads whole tables from it, recording failures the same way
 * the program's own queries do. How the database is opened can be swapped out: a stored function
 * is used when one is set, and the read-only .mdb reader otherwise. OpenRsExt copies a table into
 * a shared OutsideTable, clearing DbSession's error fields before the read and filling them in on
 * failure. FldValue then reads single cells, turning NULLs and out-of-range positions into a
 * default chosen by the column's type code.
 */
#include "exchange/BaseExterna.h"

#include <cmath>
#include <cstdlib>

#include "common/Log.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"

namespace qsr {
namespace {

// A function-local static is built on its first call, so a replacement set before any database is
// opened is always seen.
AbreBaseExternaFn& Apertura() {
    static AbreBaseExternaFn fn;
    return fn;
}

// These type codes are the ones treated as text: a NULL reads as "" instead of 0, and only these
// columns are unescaped.
bool TextoLike(int16_t tipo) { return tipo == 10 || tipo == 12 || tipo == 18; }

}  // namespace

void SetAbreBaseExterna(AbreBaseExternaFn fn) { Apertura() = std::move(fn); }

std::unique_ptr<OutsideDb> AbreBaseExterna(const std::string& ruta, OutsideError& err) {
    if (Apertura()) return Apertura()(ruta, err);
    return OpenMdbReadOnly(ruta, err);
}

TablaExt OpenRsExt(OutsideDb* db, const std::string& tabla, bool bMsg) {
    if (tabla.empty()) return nullptr;
    DbSession.LastErr = 0;
    DbSession.LastErrText.clear();
    auto t = std::make_shared<OutsideTable>();
    OutsideError err;
    // With no database, error 91 is set so the failure path below records it just like a failed
    // read.
    if (!db) err = {91, "Variable de objeto no establecida (no hay base de datos abierta)."};
    if (db && db->ReadTable(tabla, *t, err)) {
        if (NivelDebug == 579) DbgLog("OpenRs: OK Qry=[" + tabla + "]");
        return t;
    }
    DbSession.LastErr = err.number;
    // LastErrText holds the message, a tab, then "Error N, message".
    DbSession.LastErrText = err.text + "\t" + "Error " + std::to_string(err.number) + ", " + err.text;
    WriteLog("OpenRs: Error " + std::to_string(DbSession.LastErr) + ", " + DbSession.LastErrText + " [" + tabla +
             "] [Dec=" + Format(1234.56, "#,##0.00") + "-True]");
    if (bMsg) MsgLog(DbSession.LastErrText + "\n[" + tabla + "]", vbExclamation);
    return nullptr;
}

DbValue FldValue(const OutsideTable& t, size_t fila, int col, bool bUnescape) {
    // A column index out of range gets type 0, which is not text-like, so its value reads as 0.
    const int16_t tipo = col >= 0 && static_cast<size_t>(col) < t.columns.size() ? t.columns[col].type : 0;
    const OutsideValue* v = nullptr;
    // v stays null when the row or the column is out of range, and the cell is then read as NULL.
    if (col >= 0 && fila < t.rows.size() && static_cast<size_t>(col) < t.rows[fila].size()) v = &t.rows[fila][col];
    if (!v || std::holds_alternative<std::monostate>(*v)) {
        if (TextoLike(tipo)) return DbValue(std::string());
        return DbValue(0);
    }
    if (const auto* s = std::get_if<std::string>(v)) {
        if (TextoLike(tipo) && bUnescape) return DbValue(UnescapeText(*s));
        return DbValue(*s);
    }
    if (const auto* n = std::get_if<int64_t>(v)) {
        // Boolean columns read as the absolute value, so -1 and 1 both give 1.
        if (tipo == kExtBoolean) return DbValue(static_cast<long long>(std::llabs(*n)));
        return DbValue(static_cast<long long>(*n));
    }
    const double d = std::get<double>(*v);
    return DbValue(tipo == kExtBoolean ? std::fabs(d) : d);
}

DbValue FldValue(const OutsideTable& t, size_t fila, const std::string& columna, bool bUnescape) {
    const int col = t.Col(columna);
    // An unknown column gives Empty rather than the type-based "" or 0 that a NULL cell gets.
    if (col < 0) return DbValue::Empty();
    return FldValue(t, fila, col, bUnescape);
}

}  // namespace qsr
