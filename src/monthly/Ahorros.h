// The month's voluntary savings without a window: individual savings with
// agreed deposits (APVEmp), collective savings (APVCEmp), savings in the
// AFP's second account (Cuenta2Emp) and the contributions for a voluntary
// affiliate (AfiliadoVoluntario).  Here are the value display and storage
// rules the four grids share, the monthly caps of the tax-rebated savings
// and of the agreed deposit (ChkTopeAPV), the check that mirrors the tables'
// unique indexes, the loads and the statements the windows' save plans are
// made of.
//
// Value types: 1 a percentage, stored as its fraction (10 % as 0.1); 2
// pesos; 3 UF.  A stored fraction is always shown times 100, whatever its
// size, so that a row saved unchanged or copied keeps its value (150 % is
// stored 1.5 and shows 150,00).  What the clerk types below 1 is taken as a
// fraction already (0,5 shows 50,00), as the savings windows always did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

inline constexpr int32_t kTipoPorcentaje = 1;
inline constexpr int32_t kTipoPesos = 2;
inline constexpr int32_t kTipoUF = 3;

// The name of a value type (" $ ", "U.F.", ...); "" for 0 and codes outside
// the list.
std::string NombreTipoValor(int32_t tipo);
// The regime ("No rebaja", "Rebaja") and payment-form ("Directo",
// "Indirecto") names; "" for other codes.
std::string NombreRegimen(int32_t regimen);
std::string NombreFormaPago(int32_t forma);

// A stored value as its cell shows it: a percentage times 100 with two
// decimals, UF with nDec decimals, pesos without.
std::string FmtValorGuardado(int32_t tipo, double valor, int32_t nDec);
// The text a typed value cell keeps: FmtValorTipo's, where a percentage
// below 1 is a fraction; a percentage cell left as it opened (antes, the
// plain number it showed) keeps its value.
std::string FmtValorDigitado(int32_t tipo, const std::string& texto, const std::string& antes, int32_t nDec);
// The value a cell stores: the number it shows, divided by 100 for a
// percentage.
double ValorGuardado(int32_t tipo, const std::string& texto);

// ---- the monthly caps (individual and collective savings) ----
// The month whose rows were loaded: its UF value (-1 without one) and the
// partner's cap of tax-rebated savings (TopeAFP10).
struct MesTopeAPV {
    int32_t anoMes = 0;
    double valorUF = -1;
    double topePatronal = 0;
};
MesTopeAPV LeeMesTopeAPV(int32_t anoMes);

// The verdict on a typed value.  Rechaza: texto is the refusal.  Pregunta:
// texto is the question whose Yes keeps the amount.  avisos come first (the
// agreed-deposit reminder, the cap left unchecked for lack of a UF value)
// and never refuse.
struct ChequeoTope {
    enum class Accion { Acepta, Rechaza, Pregunta };
    Accion accion = Accion::Acepta;
    std::string texto;
    std::vector<Aviso> avisos;
};
// The APV (esAPV) or the agreed deposit (regimen -1) of one row: a
// percentage of 100 or more is refused; a regime-B APV in pesos or UF above
// 50 UF (a partner: above the partner's cap) asks; a worker's deposit above
// 75 UF a month brings the yearly-limit reminder.  Pesos are turned into UF
// at the loaded month's UF rounded to 2 decimals; without a UF value (none,
// or 0) a peso amount is not compared and the clerk is told so.
ChequeoTope ChkTopeAPV(int32_t tipo, double valor, int32_t regimen, bool patronal, bool esAPV, const MesTopeAPV& mes);
// The collective savings' reminder after an amount is typed: employee and
// employer together above 50 UF under regime 2.  Warnings only (the entry
// stays); empty when nothing is to be said.
std::vector<Aviso> AvisoTopeAPVC(int32_t tipo, double suma, int32_t regimen, const MesTopeAPV& mes);

// ---- the unique indexes (APVCEmp, Cuenta2Emp, AfiliadoVoluntario) ----
// A visible grid row: employee and second key (institution or AFP; 0 for
// a table whose index holds the employee alone) and its record key (0 new).
struct FilaClave {
    int32_t fila = 0;
    int32_t idEmpl = 0;
    int32_t id2 = 0;
    int32_t clave = 0;
};
struct ClaveGuardada {
    int32_t clave = 0;
    int32_t idEmpl = 0;
    int32_t id2 = 0;
};
// The month's stored rows of the company (key, employee, second key);
// campo2 empty for a table keyed by the employee alone.
std::vector<ClaveGuardada> ClavesGuardadas(const std::string& tabla, const std::string& campoClave,
                                           const std::string& campo2, int32_t idEmpresa, int32_t anoMes);
// The first visible row whose pair the table already holds once the save
// is done: an earlier visible row with the same pair (otraFila), or a stored
// row the save keeps, because the grid does not show it (another cost
// centre, the private roll, another employee) and no copy replaces it
// (otraFila -1).  The grid's keys are those of every row it holds, deleted
// ones included; reemplazados are the employees a copy replaces.
struct ChoqueClave {
    int32_t fila = -1;  // -1: none
    int32_t otraFila = -1;
};
ChoqueClave ChocaIndiceUnico(const std::vector<FilaClave>& visibles, const std::vector<int32_t>& clavesGrilla,
                             const std::vector<ClaveGuardada>& guardadas, const std::vector<int32_t>& reemplazados);

// ---- loads ----
// Individual savings: idAPVEmp, idEmpl, idAPV, idRegimen, ValorAPV, Nombre,
// APV, TipoAPV, NumContrato, FormaPago, Patronal, Rut, TipoDepConv,
// ValorDepConv.  A copy takes active employees still employed.
std::string SqlAPVI(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);
// Collective savings: idAPVCEmp, idEmpl, idAPV, idRegimen, ValorEmpleado,
// ValorEmpresa, Rut, Nombre, APV, TipoAPV, NumContrato, FormaPago.  A copy
// takes active employees.
std::string SqlAPVC(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);
// Second account: idCuenta2Emp, idEmpl, ValorCuenta2, Rut, Nombre, idAFP,
// AFP, TipoCuenta2, Regimen, NumContrato.  A copy takes active employees
// still employed.
std::string SqlCuenta2(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);
// Voluntary affiliates: idAfVol, idEmpl, idAFP, ValorCapVol, ValorAhorroVol,
// Nombre, AFP, TipoAfVol, NombreAfVol, Rut, UltimaCotizacion.  A copy takes
// active employees whose affiliate is active.
std::string SqlAfVol(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);
// The AFP of an employee (idAFP below 1: none, name empty).
struct AfpEmpleado {
    int32_t idAFP = 0;
    std::string AFP;
};
AfpEmpleado GetAfpEmpl(const PayrollContext& ctx, int32_t idEmpl);

// ---- statements ----
struct FilaAPVI {
    int32_t idEmpl = 0;
    int32_t idAPV = 0;
    int32_t idRegimen = 0;
    int32_t TipoAPV = 0;
    double ValorAPV = 0;
    std::string NumContrato;  // a blank when empty
    int32_t FormaPago = 0;
    int32_t TipoDepConv = 0;
    double ValorDepConv = 0;
};
SentenciaGrilla InsertaAPVI(int32_t idEmpresa, int32_t anoMes, const FilaAPVI& f);
SentenciaGrilla ActualizaAPVI(int32_t idEmpresa, int32_t anoMes, int32_t idAPVEmp, const FilaAPVI& f);

struct FilaAPVC {
    int32_t idEmpl = 0;
    int32_t idAPV = 0;
    int32_t idRegimen = 0;
    int32_t TipoAPV = 0;
    double ValorEmpleado = 0;
    double ValorEmpresa = 0;
    std::string NumContrato;
    int32_t FormaPago = 0;
};
SentenciaGrilla InsertaAPVC(int32_t idEmpresa, int32_t anoMes, const FilaAPVC& f);
SentenciaGrilla ActualizaAPVC(int32_t idEmpresa, int32_t anoMes, int32_t idAPVCEmp, const FilaAPVC& f);

struct FilaCuenta2 {
    int32_t idEmpl = 0;
    int32_t idAFP = 0;
    int32_t TipoCuenta2 = 0;
    double ValorCuenta2 = 0;
    std::string NumContrato;
};
SentenciaGrilla InsertaCuenta2(int32_t idEmpresa, int32_t anoMes, const FilaCuenta2& f);
// The pesos of the last calculation (ValorCuenta2Ps) become 0.
SentenciaGrilla ActualizaCuenta2(int32_t idEmpresa, int32_t anoMes, int32_t idCuenta2Emp, const FilaCuenta2& f);

struct FilaAfVol {
    int32_t idEmpl = 0;
    int32_t idAFP = 0;
    int32_t TipoAfVol = 0;
    double ValorCapVol = 0;
    double ValorAhorroVol = 0;
    int32_t UltimaCotizacion = 0;  // written on insert only
};
SentenciaGrilla InsertaAfVol(int32_t idEmpresa, int32_t anoMes, const FilaAfVol& f);
SentenciaGrilla ActualizaAfVol(int32_t idEmpresa, int32_t anoMes, int32_t idAfVol, const FilaAfVol& f);

}  // namespace qsr
