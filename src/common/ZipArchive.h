// The program's one way to write ZIP archives (the company export and the
// month archives), over libzip.  The archive is written beside its final
// name and renamed into place once complete, so a failed run leaves an
// older archive of that name as it was.  No password or comment is ever
// asked for: the archives the program writes carry neither.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct ZipOpciones {
    // Entries are named by their path from this folder ("Empresas/x.db");
    // a file outside it, or with no root given, by its file name alone.
    std::string raiz;
    // Compression level, the character "0" (stored) to "9" (smallest).
    char nivel = '9';
};

// What ZipArchive answers besides 0 and libzip's own (positive) codes.
inline constexpr int32_t kZipOpcionesRechazadas = -2;

// Archives the first cuenta files of the list into zipFile (replaced when
// it exists).  Returns 0 when written; kZipOpcionesRechazadas for a level
// that is no digit or a count outside 1 to the list's size (nothing is
// written); else libzip's error code of the failing step (a missing or
// unreadable file among them: no archive is left).  errorSistema, when
// given, receives the system's error number of that step (0 when none).
// Shows nothing and writes no log: the caller reports.
int32_t ZipArchive(const std::string& zipFile, int32_t cuenta, const std::vector<std::string>& archivos,
                   const ZipOpciones& opciones, int32_t* errorSistema = nullptr);

}  // namespace qsr
