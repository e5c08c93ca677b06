// Every stored row of a company file, printed so that two files can be
// compared with diff: one line per row, each value with its storage class
// and the exact bits of a real (hex), the rows of each table sorted by all
// their columns (so that neither the order of writing nor a row's place in
// the file shows).  It checks that a change to the engine leaves what a
// month's calculation stores as it was, e.g. on the data folders CalcBench
// keeps with QSR_BENCH_DIR:
//
//   VolcadoEmpresa "dir/engine 2000x12/QsRemu.db" > antes.txt
//   (the engine changed, the bench run again)
//   VolcadoEmpresa "dir/engine 2000x12/QsRemu.db" | diff antes.txt -
//
// Further arguments name the tables to print (all of them when none).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Falla(sqlite3* db) {
    std::fprintf(stderr, "VolcadoEmpresa: %s\n", sqlite3_errmsg(db));
    std::exit(1);
}

// The identifier quoted as SQL writes it (a table's name comes from the
// file's own catalogue, but may hold anything).
std::string Nombre(const std::string& n) {
    std::string q = "\"";
    for (char c : n) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

void Valor(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: std::printf("i:%lld", static_cast<long long>(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: std::printf("r:%a", sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            std::printf("t:'");
            for (int i = 0, n = sqlite3_column_bytes(st, c); i < n; ++i) {
                const unsigned char ch = static_cast<unsigned char>(t[i]);
                if (ch == '\'' || ch == '\\' || ch < 0x20) std::printf("\\%02x", ch);
                else std::putchar(ch);
            }
            std::putchar('\'');
            break;
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, c));
            std::printf("b:");
            for (int i = 0, n = sqlite3_column_bytes(st, c); i < n; ++i) std::printf("%02x", b[i]);
            break;
        }
        default: std::printf("n"); break;
    }
}

void Tabla(sqlite3* db, const std::string& tabla) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + Nombre(tabla) + " LIMIT 0").c_str(), -1, &st, nullptr) != SQLITE_OK)
        Falla(db);
    const int cols = sqlite3_column_count(st);
    std::string orden, cabecera;
    for (int c = 0; c < cols; ++c) {
        // Binary order: the file's own collations belong to the program.
        orden += (c ? "," : "") + std::to_string(c + 1) + " COLLATE BINARY";
        cabecera += (c ? "|" : "") + std::string(sqlite3_column_name(st, c));
    }
    sqlite3_finalize(st);
    std::printf("== %s: %s\n", tabla.c_str(), cabecera.c_str());
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + Nombre(tabla) + " ORDER BY " + orden).c_str(), -1, &st, nullptr) !=
        SQLITE_OK)
        Falla(db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            if (c) std::putchar('|');
            Valor(st, c);
        }
        std::putchar('\n');
    }
    if (rc != SQLITE_DONE) Falla(db);
    sqlite3_finalize(st);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: VolcadoEmpresa file.db [table...]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Falla(db);
    std::vector<std::string> tablas;
    for (int i = 2; i < argc; ++i) tablas.emplace_back(argv[i]);
    if (tablas.empty()) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name", -1, &st,
                               nullptr) != SQLITE_OK)
            Falla(db);
        while (sqlite3_step(st) == SQLITE_ROW)
            tablas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (const std::string& t : tablas) Tabla(db, t);
    sqlite3_close(db);
    return 0;
}
