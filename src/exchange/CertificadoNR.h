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
// -1 nothing to write (the file is left empty), -2 a month without its UF
// (no file written), else the error number of the write or of a value
// that could not be read.  lineasMes are the count lines for the window's
// list; ruts the text of its warnings box; info an information box to
// show; aviso the warning box to show (each empty when none).
struct ResultadoCert {
    int32_t resultado = 0;
    std::string carpeta;
    std::string nombre;
    std::vector<std::string> lineasMes;
    std::string ruts;
    std::string info;
    std::string aviso;
};

// The box shown before the annual file is written: who is left out.
std::string AvisoExcluidos1887();
// The annual salary lines of commercial year ano for DJ 1887
// ("1887" + ano mod 100 + ".csv"): one line per employee, month and
// Law 21.227 movement type, amounts updated by the month's last
// re-liquidation; 15, 16 or 17 columns by year.  A month exempt from the
// single tax carries its income as exempt income (RentaExentaMes; as
// non-taxable income before 2013, when the file has no exempt column) and
// 0 as taxable income.  Employees outside the
// payroll book never appear, private-roll ones only for users with the
// right.  Convened deposits above 900 UF a year are listed in ruts.
ResultadoCert GenCsv1887(PayrollContext& ctx, const std::string& carpetaCert, int32_t ano, bool nombres);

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
