// The bulk contract file for the labour directorate, written from the bulk
// contract grid: ContrMasiv/ under the work folder, named by the company's
// RUT number (no check digit), "_", the year and month of the range's
// first date and ".csv" (76543210_202503.csv).
//
// Windows-1252, every line ending in CR LF, fields separated by ";".  The
// header names the 100 fields (blanks as "_") with the contract category,
// the comuna and the date first, then the worker's RUT, then the rest in
// field order; every data line carries its values in the header's order.
// Yes/no fields are written 1, 0 (no or empty) or 2 (anything else); every
// other cell as it stands, quoted (quotes doubled, CR LF as LF) when it
// holds ";", a quote or a line break, so no text can add or shift a field.
// Every grid row with an employee gives one line.
//
// The file is written under a temporary name beside it and takes its own
// name only once complete: a failed export leaves an earlier file whole.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

class GridModel;

struct ResultadoContrFile {
    bool ok = false;
    std::string ruta;   // the file (also when it failed)
    std::string error;  // why it was not written
    int32_t lineas = 0; // data lines written
};

std::string RutaContrMasivFile(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t anoMes);

// The file's bytes from the grid (fields in columns 0 to 99, the employee id
// in the hidden column 129).
std::string TextoContrMasivFile(const GridModel& grid, int32_t& lineas);

// Creates the folder and writes the file.
ResultadoContrFile GenContrMasivFile(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa,
                                     int32_t anoMes);

}  // namespace qsr
