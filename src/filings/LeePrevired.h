// Reading a generated contribution file back for the file viewer: one row
// per line, one cell per ";"-separated field, and the number of workers
// (the changes of RUT from one line to the next).  The file is read as the
// program writes it, in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct ArchivoPreviredLeido {
    bool ok = false;  // the file could be opened
    // Each line's first nCampos fields (UTF-8): a short line is padded with
    // empty cells, the fields of a long one beyond nCampos are not kept.
    std::vector<std::vector<std::string>> filas;
    int32_t trabajadores = 0;
};

// Reads the file; one that cannot be opened is told (its name and the
// error) and gives ok false with no rows.
ArchivoPreviredLeido LeeArchivoPrevired(const std::string& ruta, int32_t nCampos);

}  // namespace qsr
