// The yearly certificate of salaries and single tax withheld that the
// employer gives each employee: one row per month (gross taxable pay,
// contributions, taxable base, tax, greater withholding, exempt and
// non-taxable income, zone rebate, the month's factor and the amounts it
// updates, 3 % withholding and the working-day type) and a totals row.  With
// "Por Rut" one certificate covers every employee code of the RUT in the
// year.  Not a window: the certificate window lays the grids out and calls
// it; its printed text is built here too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// Rows 0 to 2 headings, row 3 January to row 14 December; 18 columns.
inline constexpr int32_t kCsFilasFijas = 3;
inline constexpr int32_t kCsCols = 18;
inline constexpr int32_t kCsFactor = 9;
inline constexpr int32_t kCsJornada = 17;
// The light yellow of a health contribution shown at its cap.
inline constexpr uint32_t kCsColorTope = 0xC0FFFF;

void IniGridCertif(GridModel& grid, GridModel& gridTot);
// The optional columns (5 and 12, 6 and 13, 8 and 15, 16) back to their
// widths and headings.
void ResetOptColsCertif(GridModel& grid);

struct SelCertif {
    int32_t ano = 0;
    int32_t idEmplLista = -1;  // the employee chosen in the list, -1 none
    std::string rutTecleado;   // the RUT box, used when no list entry is chosen or it was edited
    bool rutEditado = false;
    bool porRut = true;
    bool sinDatos = true;  // show the optional columns even without data
};

enum class EstadoCertif { Listo, RutInvalido, RutNoEncontrado, SinSueldos };

struct ResultadoCertif {
    EstadoCertif estado = EstadoCertif::Listo;
    int32_t idEmpl = 0;       // the employee found (list entry to select)
    int32_t rutNum = 0;       // its RUT number
    int32_t idEmplCert = 0;   // the certificate's employee: the lowest code of the RUT
    std::vector<int32_t> ids; // the employee codes of the certificate
    std::array<bool, kCsCols + 1> colConDatos{};
    bool factorCero = false;  // a month's factor was 0 or missing (1 used)
    bool detenido = false;    // the reading stopped at a month (message shown)
};

// Builds the certificate in the grids.  factAvisado: months whose
// zero-factor message was already shown by this window (kept between
// searches).  The typed RUT and "Por Rut" see only the employees the user
// may see (private roll, cost centres).  Messages go through Informa.
ResultadoCertif LoadCertif(PayrollContext& ctx, const DbRef& db, const SelCertif& sel, GridModel& grid,
                           GridModel& gridTot, std::array<bool, 13>& factAvisado);

// The paragraph above the months and the legal text with the signature
// block under them.
std::string EncabezadoCertif(const std::string& razonSoc, const std::string& sr, const std::string& nombre,
                             int32_t rutEmpl, const std::string& ano);
std::string PieCertif(const std::string& nomRep, int32_t rutRep);

}  // namespace qsr
