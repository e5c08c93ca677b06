// The Law 21.227 movement file without a window: a tab-separated text, one
// movement of code 13, 14 or 15 per line (RUT, code, from, to, reduction
// %, agreed taxable pay, % of the taxable pay to use, health-plan cap in UF,
// amount paid by the AFC), "#" lines are comments.  The reading turns the
// file into what the movements window does with it, in line order: rows to
// add to its grid, refusals the clerk answers with OK (skip the line) or
// Cancel (stop reading), and notices that skip their line.  Nothing is
// written to the database.
//
// The file may be UTF-8 or Windows-1252 with CR LF or LF line ends.  A
// number field must be a plain number ("." as the decimal point, no
// thousands separators; the two amounts in pesos whole): "10.000" is
// refused instead of read as 10.  The
// law's movements start in April 2020; no month before takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "monthly/MovPersonalMes.h"

namespace qsr {

struct PayrollContext;

// An active employee of the open company found by RUT number (idEmpl 0:
// none; a private-roll employee is none for a user without the right).
struct EmpleadoL21227 {
    int32_t idEmpl = 0;
    std::string nombre;
};
using BuscaEmpleadoRut = std::function<EmpleadoL21227(int32_t rutNum)>;
EmpleadoL21227 BuscaEmpleadoL21227(const PayrollContext& ctx, int32_t rutNum);

// A line accepted: the grid row to add.
struct FilaL21227 {
    int32_t linea = 0;
    int32_t idEmpl = 0;
    std::string nombre;
    int32_t tipoMov = 0;
    int32_t desde = 0;  // day numbers
    int32_t hasta = 0;
    CeldasLey21227 celdas;  // cells 5 to 9 as the grid shows them
};
struct EventoL21227 {
    enum class Clase {
        Fila,     // add the row
        Rechazo,  // refusal: OK skips the line, Cancel stops
        Aviso,    // a date refused: told with OK alone, the line skipped
    };
    Clase clase = Clase::Fila;
    std::string texto;
    FilaL21227 fila;
};

// The refusal of a month before the law ("" when the month takes it).
std::string RechazoMesL21227(int32_t anoMes);

// Reads the file's bytes for the month.  conMovimiento: the employees that
// already have a Law 21.227 row in the grid (not deleted); every line
// accepted adds its employee.
std::vector<EventoL21227> LeeArchivoL21227(std::string_view bytes, int32_t anoMes, const BuscaEmpleadoRut& busca,
                                           std::vector<int32_t> conMovimiento);

// A from or to field: a day of the month (one or two characters) or a
// whole date in the month; 0 when refused, with the notice in aviso.
int32_t ParseDiaL21227(int32_t linea, const std::string& texto, int32_t anoMes, std::string& aviso);

// The import folder of the company (Import/<rut> in the work folder) and
// the file proposed for the month there.
std::string CarpetaImportL21227(const std::string& workDir, int32_t rutEmpresa);
std::string ArchivoPropuestoL21227(const std::string& carpeta, int32_t anoMes);

}  // namespace qsr
