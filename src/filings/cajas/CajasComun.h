// What the Caja de Compensación files share: the run's options and result,
// the month's folders and file names, the family-allowance brackets, the
// text cutting of the writers and the name an observation shows.
//
// Every writer builds its whole file in memory and hands it to
// GrabaArchivoEntero, so a failed run (a query that cannot be read, a disk
// that fills) keeps the previous file of the month as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/DbValue.h"
#include "filings/GenPrevired.h"

namespace qsr {

struct PayrollContext;

struct OpcionesCaja {
    int32_t anoMes = 0;          // yyyymm of the files
    bool incluirCCostos = true;  // "Incluir Centros de Costo": the branch field takes the cost centre
    bool nombreConRut = true;    // file names begin with the company's RUT number, else its name
    std::string carpetaBase;     // folder that holds CajaLosAndes/ and CajaLaAraucana/; empty: the work folder
};

struct ResultadoCaja {
    bool ok = false;             // the file was written (also when it holds no line)
    int32_t trabajadores = 0;    // rows of the month read
    int32_t lineas = 0;          // lines written
    int32_t noIncluidos = 0;     // workers left out by an observation
    std::string ruta;            // full path of the file
};

// The branch code of a worker without a cost centre (or of every worker
// when cost centres are not included).
inline constexpr const char* kSucursalCasaMatriz = "CASMAT";

// The first n characters (not bytes) of a UTF-8 text.
std::string Izquierda(std::string_view texto, int n);
// One blank for an empty text, else its first n characters.
std::string LeftOrBlank(std::string_view texto, int n);

// <base>/CajaLosAndes/yyyy_mm and <base>/CajaLaAraucana/yyyy-mm.
std::string CarpetaCajaLosAndes(const OpcionesCaja& op);
std::string CarpetaCajaLaAraucana(const OpcionesCaja& op);
// What a file name begins with: the company's RUT number (no check digit)
// or its name without the characters a file name cannot hold.
std::string PrefijoArchivoCaja(const PayrollContext& ctx, const OpcionesCaja& op);

// The Caja Los Andes month query: one row per employee of the open company
// with a salary row and a stored payslip of the month, not excluded from
// the payroll book, with his health plan, month snapshot, institutions and
// cost centre; ordered by surnames, names, id and RUT.  The values go as
// bound parameters (ParamsSqlMes).
std::string GetSqlMes();
DbParams ParamsSqlMes(const PayrollContext& ctx, int32_t anoMes);

// The month's family-allowance amount of brackets 0 to 4 (0 where the month
// has no row).  A bracket numbered outside 0 to 4 would leave a worker's
// allowance unknown: false after telling the user, and the caller stops.
bool LeeTramosAsigFam(int32_t anoMes, std::array<int32_t, 5>& montos);

// The name an observation shows for a worker: his display name, or, for a
// private-roll worker and a user who may not see the private roll, only his
// RUT.
std::string NombreObservacion(const PayrollContext& ctx, const std::string& nombre, const std::string& rut,
                              bool rolPrivado);

// The text of "No hay información para generar el archivo." and of the
// line that closes a success message before the path.
inline constexpr const char* kSinInformacion = "No hay información para generar el archivo.";

}  // namespace qsr
