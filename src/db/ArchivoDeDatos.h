// Whether a file is a data file of the program, looked at without opening
// it as one: for the backups the program proposes to put in a damaged
// file's place.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// True when the file at path, as it stands, is a data file of the embedded
// engine kept as the program keeps its files (the rollback journal, and no
// journal left beside it) that passes the engine's quick check and holds
// the row Tipo = clave of its table `tabla` (a file's structure version).
// With idEmpresa other than 0 it must also be that company's own file, as
// a company file names its company: in its months (AnoMesEmpr) and its
// settings (ParamEmp: the rows of a company, and the 'RUTEMP' row that
// names the company the file belongs to) at least one row names that
// company and none another.  The file is read without following a link;
// nothing is created, written, rolled back or locked for writing.
bool EsArchivoDeDatos(const std::string& path, const std::string& tabla, const std::string& clave,
                      int32_t idEmpresa = 0);

}  // namespace qsr
