// The yearly files handed to the certificate product "DA Ravuzidaruro":
// where they go under its folder and the branch file of the sworn
// statement DJ 1802.  Paths use "/"; the file is Windows-1252 text with
// CR LF line ends and ";" between fields, written whole (temp then rename)
// so a failed run never leaves a partial file for the product to import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/PayrollContext.h"

namespace qsr {

// The RUT number as the product names its folders: the last eight
// characters of "00000000" followed by the number.
std::string Rut8(int32_t rut);
// carpetaCert + "/RUTS/" + Rut8 + "/ImpRemu".
std::string CarpetaSalidaCert(const std::string& carpetaCert, int32_t rut);

// The outcome of writing one of the product's files.  resultado: 0 written,
// -1 nothing to write (the file is left empty), else the error number of
// the write.  lineaMes is the count line for the window's list (empty when
// none); aviso the warning box to show (empty when none).
struct ResultadoCert {
    int32_t resultado = 0;
    std::string carpeta;
    std::string nombre;
    std::string lineaMes;
    std::string aviso;
};

// One branch of the DJ 1802 file and the workers counted in it.
struct SucursalDJ {
    int32_t idSucursal = 0;
    int32_t tipo = 0;
    int32_t codComuna = 0;
    std::string rolAvaluo;
    std::string rolPatente;
    int32_t nTrabajadores = 0;
};

// The branch lines of commercial year ano ("1802" + ano mod 100 + ".csv"):
// each employee counts in the branch his salary rows of the year name most
// often, among equals the one of his latest month; rows without a branch,
// branches whose commune is unknown and rows outside the user's cost
// centres do not count.  Branches in the order first met by ascending
// employee id.
ResultadoCert GenCsv1802(const PayrollContext& ctx, const std::string& carpetaCert, int32_t ano, bool nombres);
// The same count without writing anything.
std::vector<SucursalDJ> SucursalesDJ(const PayrollContext& ctx, int32_t ano);

}  // namespace qsr
