// The electronic payroll book file (LRE) for upload to the labour
// directorate, written from the book grid: LRE_DT/<yyyy>-<mm>/ under the
// work folder, named by the company's RUT number and check digit, "_", the
// month key and ".csv" (76123456K_202405.csv).
//
// Windows-1252 without byte-order mark, every line ending in CR LF, fields
// separated by ";" and never quoted.  The first line holds one header cell
// per column (the cleaned title, then the code of the code row in
// brackets), every further line one employee row of the grid, its cells as
// they stand.  A ";", CR or LF inside a cell becomes a blank, so that no
// text can add a field, and a character the code page lacks becomes "?".
//
// The file is written under a temporary name and takes its own name only
// once complete: a failed export leaves an earlier file of the month whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

class GridModel;

struct ResultadoLreFile {
    bool ok = false;
    std::string ruta;                 // the file (also when it failed)
    std::string error;                // why it was not written
    int32_t lineas = 0;               // employee lines written
    std::vector<int32_t> filasSinRut; // grid rows with data but no RUT, left out
};

// The path of the month's file under the work folder.
std::string RutaLreFile(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t ano, int32_t mes);

// The file's bytes from the grid: the header and every data row that holds
// something (empty rows are the grid's padding); a data row without RUT is
// left out and listed.
std::string TextoLreFile(const GridModel& grid, std::vector<int32_t>& filasSinRut, int32_t& lineas);

// Creates the folders and writes the file.
ResultadoLreFile GenLreFile(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t ano,
                            int32_t mes);

}  // namespace qsr
