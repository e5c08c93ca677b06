// The tables of a database file that hold rows of one company: those of the
// schema catalogue that the file holds itself (not reached through a link to
// another file) and that carry the company column.  The company deletion,
// the re-keying of a company file and the export's copies walk them, so a
// table added to the catalogue is covered by all three.
#pragma once

#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

struct TablaEmpresa {
    std::string nombre;   // as the catalogue names it
    std::string columna;  // the company column as the table spells it
};

// The file's own tables with a company column, common tables first, each
// once, in the catalogue's order.
std::vector<TablaEmpresa> TablasEmpresa(const DbRef& db);

// Equal without regard to case.
bool CompareNoCase(const std::string& a, const std::string& b);

}  // namespace qsr
