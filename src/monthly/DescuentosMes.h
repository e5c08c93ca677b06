// The month's miscellaneous deductions without a window: the electronic
// payroll book (LRE) items a deduction may carry, with the company's unions
// in place of the generic union dues, the prorate flag as the grid shows and
// stores it, the descriptions offered again, the load and the statements of
// Descuentos.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// One item of the LRE list: its text and code (0 the empty item).
struct ItemDescLRE {
    std::string texto;
    int32_t codigo = 0;
};
// The list: the empty item, then the deduction items in the table's order,
// the ten generic union dues (3171 to 3180) replaced, where the first of
// them stands, by the company's unions that have a RUT ("Cuota Sindicato N° "
// and the union's number, code 3171 + number - 1).
std::vector<ItemDescLRE> ItemsLreDescuentos(int32_t idEmpresa);
// The table's name of a stored code ("" for 0, NULL or an unknown code).
std::string NombreLreDescuento(int32_t codigo);

// The prorate cell: a stored 0 "No", 1 "Si", any other value "?", NULL "".
std::string TextoProporc(std::optional<int32_t> proporc);
// What a prorate cell stores: "S..." 1, "N..." or empty 0, anything else 2.
int32_t CodigoProporc(const std::string& texto);

// The company's distinct descriptions since desdeAnoMes, in order.
std::vector<std::string> DescripcionesDescuentos(int32_t idEmpresa, int32_t desdeAnoMes);

// The rows: idDescuento, idEmpl, Rut, Descrip, TipoValor, Monto, CodLRE,
// Proporc, Nombre.  A copy takes active employees still employed.
std::string SqlDescuentos(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

struct FilaDescuento {
    int32_t idEmpl = 0;
    std::string Descrip;  // at most 50 characters
    double Monto = 0;
    int32_t TipoValor = 0;
    std::optional<int32_t> CodLRE;  // NULL when none was ever chosen
    int32_t Proporc = 0;
};
SentenciaGrilla InsertaDescuento(int32_t idEmpresa, int32_t anoMes, const FilaDescuento& f);
// An update also moves the row to anoMes (a "Mes Sig." row).
SentenciaGrilla ActualizaDescuento(int32_t idEmpresa, int32_t idDescuento, int32_t anoMes, const FilaDescuento& f);

}  // namespace qsr
