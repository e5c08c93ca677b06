// The month's Caja de Compensación discounts without a window: the kinds
// of discount each Caja takes through Previred (a table of data), the
// instalment series carried into the next month by the copy, the load and
// the statements of CredCaja.
//
// A row is one instalment of a series: its number (CuotaActual) of the
// series' count (NCuotas; 0 runs without end).  The copy of the previous
// month carries the series still open with the next number and leaves out
// those whose last instalment was charged.  A row marked for the following
// month ("Mes Sig.") is written there, and both months' stored payslips
// become stale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// The Previred codes of the Cajas that take each kind of discount
// (0 "Créd. Pers.", 1 "Dental", 2 "Leasing", 3 "Seg. Vida", 4 "Otros").
extern const std::array<std::vector<std::string_view>, 5> kCajasPorTipoDesc;
// The kind of discount's name; "" outside 0 to 4.
std::string NombreTipoDesc(int32_t tipoDesc);
// True when the company's Caja (its Previred code; "" without one) takes the
// kind through Previred.
bool CajaAceptaTipoDesc(int32_t tipoDesc, const std::string& codCaja);
// The notice of a kind the company's Caja may not take, naming the row's Caja.
std::string AvisoTipoDescCaja(const std::string& caja);
// The warning on a Caja other than the company's.
extern const char* const kAvisoOtraCaja;

// The company's Caja in a month (0 and "" without the company-month row or
// without a Caja).
struct CajaMes {
    int32_t idCaja = 0;
    std::string codPrevired;
};
CajaMes LeeCajaMes(int32_t idEmpresa, int32_t anoMes);

// The instalment number a copied row gets: the next one for a series with
// a count, the same for one without end.
int32_t CuotaCajaCopiada(int32_t nCuotas, int32_t cuotaActual);

// The rows: idCredCaja, idEmpl, idCaja, ValorCuota, NCuotas, CuotaActual,
// Nombre, Rut, Caja, TipoValor, Obs, TipoDesc.  A copy takes the open series
// of active employees still employed.
std::string SqlCredCaja(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

struct FilaCredCaja {
    int32_t idEmpl = 0;
    int32_t idCaja = 0;
    int32_t TipoValor = 0;
    double ValorCuota = 0;
    int32_t NCuotas = 0;
    int32_t CuotaActual = 0;
    int32_t TipoDesc = 0;
    std::string Obs;  // a blank when empty, at most 20 characters
};
// The row written into anoMesDestino (the month shown, or the next one for a
// "Mes Sig." row).  An update finds the row in the month shown and moves it.
SentenciaGrilla InsertaCredCaja(int32_t idEmpresa, int32_t anoMesDestino, const FilaCredCaja& f);
SentenciaGrilla ActualizaCredCaja(int32_t idEmpresa, int32_t anoMes, int32_t anoMesDestino, int32_t idCredCaja,
                                  const FilaCredCaja& f);

}  // namespace qsr
