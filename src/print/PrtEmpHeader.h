// The open company's identity on paper: the company header block that the
// pre-issue check and the cash breakdown print above their listings, and
// the blank-line helper it uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/PageSurface.h"

namespace qsr {


// Prints the company block at the surface's print position: three empty
// lines in Arial 10, then the company's lines (name, "RUT: ", address,
// commune and city, "Giro: ") in Arial 9 bold at text column 7, then ten
// empty lines; the font is put back afterwards.  Printer failures are not
// passed on: a failure to set the font is shown ("Error n, text"), later
// ones are skipped.
void PrtEmpHeader(PageSurface& prt, const std::vector<std::string>& lines);

// Prints n empty lines (nothing for n <= 0).
void PrtBlankLines(PageSurface& prt, int32_t n);

}  // namespace qsr
