// The titles of the fields of the three monthly files that Caja Los Andes
// receives from its member employers, written on the conventions of the
// Previred file (fields joined with ";", no header line): remuneration (72
// fields), agreed deposits (26) and collective voluntary savings (17).  The
// titles name the fields in file order; no file carries them.  Each array
// holds the title of field i at index i, index 0 empty.
//
// InitAndesTitulos fills them once at start-up (the start-up hook of the same
// name); reading them before that fills them first, so a writer never sees
// empty titles.
#pragma once

#include <string>
#include <vector>

namespace qsr {

enum class ArchivoAndes { Remuneraciones, DepConvenidos, Apvc };

inline constexpr int kAndesCamposRemu = 72;
inline constexpr int kAndesCamposDepConv = 26;
inline constexpr int kAndesCamposApvc = 17;

void InitAndesTitulos();

// Titles 0 to the file's field count.
const std::vector<std::string>& AndesTitulos(ArchivoAndes archivo);

}  // namespace qsr
