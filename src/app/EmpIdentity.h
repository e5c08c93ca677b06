// The open company's identity for printed pages and forms: the header block
// lines, the legal representative's data and the company block that the
// Isapre and pension-fund spreadsheet forms fill, and the guard that the
// company has its month parameters before a window works on a month.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

// The five lines of the company header printed above a grid: the name,
// "RUT: " and the dotted RUT, the address, the commune ", " the city, and
// "Giro: " and the line of business.  The printing helper prints them.
std::vector<std::string> EmpHeaderLines();

// Writes one named cell of a spreadsheet template.
using SetNamedCell = std::function<void(const std::string& name, const std::string& value)>;

// Refreshes the legal representative, region and telephone of EmpresaActual
// from Empresas (they keep their values when the row is missing), then
// writes the ten cells of the company block: Ciudad, Comuna, Direcc,
// RazonSoc, Rut, MesAno ("Dic 2024"), RepLegal, RutRepLegal, Region and
// Telefono, in that order.  Errors of the cell writer reach the caller.
void LoadEmpRep(const SetNamedCell& setCell, int32_t anoMes);

// The company and month the month parameters (MesEmpr) are loaded for.
struct MesEmprCargado {
    int32_t idEmpresa = 0;
    int32_t AnoMes = 0;
};

// True when the open company has its month parameters for anoMes, or for
// some month of the year when anoMes is 3000 or less.  When the loaded
// parameters are those of the open company and that very month no query is
// made.  Otherwise, without a row, the user is told where to enter them.
bool GetIdAnoMesEmp(int32_t anoMes, const MesEmprCargado& cargado = {});

}  // namespace qsr
