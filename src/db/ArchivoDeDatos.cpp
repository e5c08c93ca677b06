// Whether a file is a data file of the program (see ArchivoDeDatos.h).
#include "db/ArchivoDeDatos.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "db/DbText.h"
#include "db/DbValue.h"
#include "db/SqliteDatabase.h"

namespace qsr {

bool EsArchivoDeDatos(const std::string& path, const std::string& tabla, const std::string& clave,
                      int32_t idEmpresa) {
    // The header first, read through a descriptor that refuses a link: an
    // engine file in the rollback journal's format (bytes 18 and 19 are 1).
    // The program never sets the WAL (2), and reading such a file could make
    // its companion files beside it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char cabecera[100];
    const ssize_t leidos = ::pread(fd, cabecera, sizeof cabecera, 0);
    ::close(fd);
    if (leidos != static_cast<ssize_t>(sizeof cabecera) || std::memcmp(cabecera, "SQLite format 3", 16) != 0 ||
        cabecera[18] != 1 || cabecera[19] != 1)
        return false;
    // A journal beside it is a write that did not end: the file alone is
    // not whole, and a read-only connection cannot play it back.
    std::error_code ec;
    if (std::filesystem::symlink_status(path + "-journal", ec).type() != std::filesystem::file_type::not_found)
        return false;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    bool sano = sqlite3_open_v2(FileUri(path, "ro").c_str(), &db, flags, nullptr) == SQLITE_OK;
    // The first column of the first row of a statement with one bound
    // value (none when it is empty).
    auto primero = [&db](const std::string& sql, const DbValue& valor) {
        sqlite3_stmt* st = nullptr;
        std::string texto;
        const std::string enTexto = valor.Str();
        const auto liga = [&] {
            if (valor.IsNull()) return true;
            return (valor.IsText() ? sqlite3_bind_text(st, 1, enTexto.c_str(), -1, SQLITE_TRANSIENT)
                                   : sqlite3_bind_int64(st, 1, valor.I64())) == SQLITE_OK;
        };
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && liga() &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            texto = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return texto;
    };
    if (sano) {
        // The program's indexes use its own collation.
        RegisterSqliteFunctions(db);
        sano = primero("PRAGMA quick_check(1)", DbValue()) == "ok" &&
               primero("SELECT 1 FROM " + QuoteIdent(tabla) + " WHERE Tipo = ?", DbValue(clave)) == "1";
    }
    // A sound file of another company (its file copied under this one's
    // name) would put that company's data in this one's place.  Rows that
    // belong to no company carry -1.
    if (sano && idEmpresa != 0)
        sano = primero("SELECT (EXISTS (SELECT 1 FROM AnoMesEmpr WHERE idEmpresa = ?1)"
                       " OR EXISTS (SELECT 1 FROM ParamEmp WHERE idEmpresa = ?1 OR (Tipo = 'RUTEMP' AND Codigo = ?1)))"
                       " AND NOT EXISTS (SELECT 1 FROM AnoMesEmpr WHERE idEmpresa IS NOT ?1)"
                       " AND NOT EXISTS (SELECT 1 FROM ParamEmp WHERE (idEmpresa > 0 AND idEmpresa <> ?1)"
                       " OR (Tipo = 'RUTEMP' AND Codigo IS NOT ?1))",
                       DbValue(idEmpresa)) == "1";
    sqlite3_close_v2(db);
    return sano;
}

}  // namespace qsr
