// What every SQLite connection of the program gets before its first
// statement: the Spanish collation ES (case and accents folded, ñ after n)
// that text columns are declared with, a LIKE that folds the same way, and
// the scalar functions the program's SQL texts call by their Jet names.
// Texts are UTF-8; lengths and positions count characters.
#ifdef QSR_SQLITE_EXTENSION
// Built into qsremu_sqlite.so: SQLite is reached through the routines of the
// tool that loads it.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <cmath>
#include <string>
#include <string_view>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/TextFold.h"
#include "db/SqliteDatabase.h"

namespace qsr {

namespace {

std::string_view TextArg(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

double NumArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        case SQLITE_NULL: return 0;
        default: return Val(std::string(TextArg(v)));
    }
}

// Byte offset of the character with 0-based index n (the end when beyond).
size_t ByteOfChar(std::string_view s, int64_t n) {
    size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --n;
    }
    return i;
}

int64_t CharCount(std::string_view s) {
    int64_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void ResultText(sqlite3_context* ctx, std::string_view s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

int CollateEs(void*, int na, const void* a, int nb, const void* b) {
    return CompareEs(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                     std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

// X LIKE Y [ESCAPE Z] calls like(Y, X [, Z]).
void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        const std::string_view e = TextArg(argv[2]);
        if (CharCount(e) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        // Decode the one UTF-8 character.
        const unsigned char c0 = static_cast<unsigned char>(e[0]);
        if (c0 < 0x80) {
            escape = c0;
        } else {
            int len = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : 2;
            escape = c0 & (0x7F >> len);
            for (int i = 1; i < len && i < static_cast<int>(e.size()); ++i)
                escape = (escape << 6) | (static_cast<unsigned char>(e[i]) & 0x3F);
        }
    }
    sqlite3_result_int(ctx, LikeEs(TextArg(argv[1]), TextArg(argv[0]), escape) ? 1 : 0);
}

void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = TextArg(argv[0]);
    const double n = NumArg(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Left: invalid length", -1);
    ResultText(ctx, s.substr(0, ByteOfChar(s, static_cast<int64_t>(n))));
}

void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = TextArg(argv[0]);
    const double n = NumArg(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "Right: invalid length", -1);
    const int64_t total = CharCount(s);
    const int64_t keep = std::min<int64_t>(total, static_cast<int64_t>(n));
    ResultText(ctx, s.substr(ByteOfChar(s, total - keep)));
}

// Mid(text, start[, length]), start counted from 1.
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string_view s = TextArg(argv[0]);
    const double start = NumArg(argv[1]);
    if (start < 1) return sqlite3_result_error(ctx, "Mid: invalid start", -1);
    const size_t from = ByteOfChar(s, static_cast<int64_t>(start) - 1);
    std::string_view rest = s.substr(from);
    if (argc == 3) {
        const double len = NumArg(argv[2]);
        if (len < 0) return sqlite3_result_error(ctx, "Mid: invalid length", -1);
        rest = rest.substr(0, ByteOfChar(rest, static_cast<int64_t>(len)));
    }
    ResultText(ctx, rest);
}

// InStr([start,] text, find): 1-based character position, 0 when absent;
// letters match in either case.
void FnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    int64_t start = 1;
    int first = 0;
    if (argc == 3) {
        start = static_cast<int64_t>(NumArg(argv[0]));
        if (start < 1) return sqlite3_result_error(ctx, "InStr: invalid start", -1);
        first = 1;
    }
    // Case mapping keeps byte lengths, so byte offsets hold in the text as given.
    const std::string s = LCase(TextArg(argv[first]));
    const std::string f = LCase(TextArg(argv[first + 1]));
    const size_t from = ByteOfChar(s, start - 1);
    if (from > s.size() || (from == s.size() && !f.empty())) return sqlite3_result_int(ctx, 0);
    const size_t at = s.find(f, from);
    if (at == std::string::npos) return sqlite3_result_int(ctx, 0);
    sqlite3_result_int64(ctx, CharCount(std::string_view(s).substr(0, at)) + 1);
}

void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, CharCount(TextArg(argv[0])));
}

// Int(x): the largest whole number not above x.
void FnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double d = std::floor(NumArg(argv[0]));
    if (std::fabs(d) < 9.0e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

void FnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_int(ctx, 0);
    const double d = Val(std::string(TextArg(argv[0])));
    if (d == std::floor(d) && std::fabs(d) < 9.0e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// Nz(x[, otherwise]): x, or otherwise (the empty text) when x is NULL.
void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc == 2) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void FnLCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, LCase(TextArg(argv[0])));
}

void FnUCase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, UCase(TextArg(argv[0])));
}

// Year, Month and Day of a day number.
template <int (*Part)(double)>
void FnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part(NumArg(argv[0])));
}

void FnNow(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, Now()); }

// Concat(a, b, ...): the texts joined, NULL parts counting as empty texts
// (as Jet's "&" joined them).
void FnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) out += TextArg(argv[i]);
    ResultText(ctx, out);
}

struct FunctionDef {
    const char* name;
    int nArg;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

const FunctionDef kFunctions[] = {
    {"like", 2, FnLike, true},       {"like", 3, FnLike, true},
    {"Left", 2, FnLeft, true},       {"Right", 2, FnRight, true},
    {"Mid", 2, FnMid, true},         {"Mid", 3, FnMid, true},
    {"InStr", 2, FnInStr, true},     {"InStr", 3, FnInStr, true},
    {"Len", 1, FnLen, true},         {"Int", 1, FnInt, true},
    {"Val", 1, FnVal, true},         {"Nz", 1, FnNz, true},
    {"Nz", 2, FnNz, true},           {"LCase", 1, FnLCase, true},
    {"UCase", 1, FnUCase, true},     {"Year", 1, FnDatePart<YearVb>, true},
    {"Month", 1, FnDatePart<MonthVb>, true}, {"Day", 1, FnDatePart<DayVb>, true},
    {"Now", 0, FnNow, false},        {"Concat", -1, FnConcat, true},
};

}  // namespace

void RegisterSqliteFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "ES", SQLITE_UTF8, nullptr, CollateEs, nullptr);
    for (const FunctionDef& f : kFunctions) {
        int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
        if (f.deterministic) flags |= SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, f.name, f.nArg, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
}

}  // namespace qsr
