// OutsideDb over mdbtools' libmdb: a Jet file opened without write access,
// each table read whole through bound columns.  libmdb hands every value as
// text; the column's type says how it is turned back into a number.
// glib before libmdb: its header would pull glib in inside extern "C".
#include <glib.h>
#include <mdbtools.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/OutsideDb.h"

namespace qsr {
namespace {

constexpr int32_t kErrArchivo = 3024;   // file not found
constexpr int32_t kErrTabla = 3078;     // no such table
constexpr int32_t kErrFormato = 3343;   // not a database of this engine

bool EsEntero(int tipo) {
    return tipo == MDB_BYTE || tipo == MDB_INT || tipo == MDB_LONGINT || tipo == MDB_BOOL;
}
bool EsReal(int tipo) {
    return tipo == MDB_MONEY || tipo == MDB_FLOAT || tipo == MDB_DOUBLE || tipo == MDB_NUMERIC;
}

// A value as libmdb writes it (numbers with "." and no grouping); an empty
// text in a number column is a NULL.
OutsideValue Valor(int tipo, const char* texto, int largo) {
    std::string s(texto, static_cast<size_t>(largo < 0 ? 0 : largo));
    if (tipo == MDB_TEXT || tipo == MDB_MEMO) return s;
    if (s.empty()) return std::monostate{};
    if (EsEntero(tipo)) {
        int64_t n = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return n;
    }
    if (EsEntero(tipo) || EsReal(tipo)) {
        char* fin = nullptr;
        const double d = std::strtod(s.c_str(), &fin);
        if (fin != s.c_str()) return d;
    }
    return s;
}

class MdbOutsideDb : public OutsideDb {
public:
    MdbOutsideDb(MdbHandle* mdb, std::string path) : mdb_(mdb), path_(std::move(path)) {}
    ~MdbOutsideDb() override { mdb_close(mdb_); }
    MdbOutsideDb(const MdbOutsideDb&) = delete;
    MdbOutsideDb& operator=(const MdbOutsideDb&) = delete;

    std::string Name() const override { return path_; }

    bool ReadTable(const std::string& table, OutsideTable& out, OutsideError& err) override {
        out = OutsideTable{};
        MdbCatalogEntry* entrada = nullptr;
        for (unsigned i = 0; mdb_->catalog && i < mdb_->catalog->len; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (e->object_type == MDB_TABLE && SameName(e->object_name, table)) {
                entrada = e;
                break;
            }
        }
        MdbTableDef* t = entrada ? mdb_read_table(entrada) : nullptr;
        if (!t) {
            err = {kErrTabla, "El motor de base de datos no puede encontrar la tabla o consulta de entrada '" +
                                  table + "'."};
            return false;
        }
        if (!mdb_read_columns(t)) {
            mdb_free_tabledef(t);
            err = {kErrTabla, "No se pueden leer las columnas de la tabla '" + table + "'."};
            return false;
        }
        out.name = t->name;
        const unsigned n = t->num_cols;
        std::vector<std::vector<char>> buffers(n, std::vector<char>(mdb_->bind_size + 1, '\0'));
        std::vector<int> largos(n, 0);
        std::vector<int> tipos(n, 0);
        for (unsigned c = 0; c < n; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            tipos[c] = col->col_type;
            const int16_t tipo = static_cast<int16_t>(col->col_type);
            out.columns.push_back({col->name, tipo});
            mdb_bind_column(t, static_cast<int>(c) + 1, buffers[c].data(), &largos[c]);
        }
        mdb_rewind_table(t);
        while (mdb_fetch_row(t)) {
            std::vector<OutsideValue> fila;
            fila.reserve(n);
            for (unsigned c = 0; c < n; ++c) fila.push_back(Valor(tipos[c], buffers[c].data(), largos[c]));
            out.rows.push_back(std::move(fila));
        }
        mdb_free_tabledef(t);
        return true;
    }

private:
    MdbHandle* mdb_;
    std::string path_;
};

}  // namespace

std::unique_ptr<OutsideDb> OpenMdbReadOnly(const std::string& path, OutsideError& err) {
    if (!std::ifstream(path, std::ios::binary).good()) {
        err = {kErrArchivo, "No se pudo encontrar el archivo '" + path + "'."};
        return nullptr;
    }
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb && !mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        mdb = nullptr;
    }
    if (!mdb) {
        err = {kErrFormato, "No se reconoce el formato de la base de datos '" + path + "'."};
        return nullptr;
    }
    mdb_set_boolean_fmt_numbers(mdb);
    return std::make_unique<MdbOutsideDb>(mdb, path);
}

}  // namespace qsr
