// The candidates for the guaranteed minimum income (Ingreso Mínimo
// Garantizado) of one month: the employees whose taxable pay plus the value
// of the days not worked lies below a limit and whose weekly hours lie
// between 30 and 45, with the contact and payment data the application
// asks for; and the application workbook ("Postulacion" sheet) written from
// the list.  Writes nothing to the database.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

class GridModel;
struct PayrollContext;

inline constexpr int32_t kIngrMinCols = 11;
inline constexpr int32_t kIngrMinColEmpl = 10;
inline constexpr int32_t kIngrMinLimiteDefecto = 452477;

// The limit typed by the clerk (regional format), rounded to whole pesos;
// -1 when it is below 1000 (not usable).
int64_t LimiteIngresoMin(const std::string& texto);

// The grid's titles, columns 0 to 9 (column 10, the hidden employee id, has none).
const std::array<std::string, kIngrMinCols>& TitulosIngresoMin();

// The candidate rows of the month (cells of the grid's 11 columns), by
// name then RUT.  A query that cannot be read raises QsrError.
std::vector<std::array<std::string, kIngrMinCols>> LoadIngresoMin(const PayrollContext& ctx, int32_t anoMes,
                                                                    int64_t limite);

// The workbook: IngrMinGar/<yyyy>-<mm>/ under the work folder, named by the
// company's RUT number and check digit, "_", the month key and ".xlsx".
std::string RutaIngresoMin(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t anoMes);

struct ResultadoIngresoMinFile {
    bool ok = false;
    std::string ruta;
    std::string error;  // why it was not written, for the clerk
    int32_t filas = 0;
};

// Writes the grid's rows that carry an employee (columns 1 to 9: the RUT
// and the hours as numbers, the rest as text; the name is not written).
ResultadoIngresoMinFile ExportIngresoMin(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa,
                                         int32_t anoMes);

}  // namespace qsr
