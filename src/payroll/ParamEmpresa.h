// Small shared routines of the company's settings and lists: one settings
// row of Param, the items of the cost-centre, branch and settings lists, the
// SQL conditions for a chosen cost centre or for employees still employed in
// a month, the user's privileges for a company, the folio counters, a few
// one-value lookups on the month tables, the text formatters of salary
// values, hours and list items, and the reading of hours and figures typed
// in grid cells.  The windows put the list items into their combo boxes;
// nothing here touches a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct FoliosEmpresa;
struct PayrollContext;
struct RegLiquidacion;

// ---- settings rows ----
// Valor of the company's row of that type (and code, when codigo is above
// 0); when codigo was below 1 it receives the row's code.  "" without a row.
// The type may come quoted ("'TIPOVISA'") or bare.
std::string GetParamValor(int32_t idEmpresa, const std::string& tipo, int32_t& codigo);
// Writes Valor (and, with bSoloTipo, Codigo) of the company's row of that
// type, inserting it when missing.  With bSoloTipo false the code is part of
// the key.  Returns the rows affected, -1 on failure.
int32_t SetParamValor(int32_t idEmpresa, const std::string& tipo, int32_t codigo, const std::string& valor,
                      bool bSoloTipo);

// ---- list items ----
// One item of a list or combo box: its text and item data.
struct ItemLista {
    std::string texto;
    int32_t dato = 0;
};
// The items of a list and the one to select (-1: none).
struct ItemsLista {
    std::vector<ItemLista> items;
    int32_t seleccion = -1;
};
// Item data of the "all" entry and of the "without cost centre" entry.
inline constexpr int32_t kItemTodos = -1;
inline constexpr int32_t kItemSinCCosto = -2;

// The open company's current cost centres the user may see.  With bTodos:
// "(todos)" first (selected), items "code - description" in title case, and
// "(sin Centro de Costo)" last when the user has no cost-centre restriction
// and there is at least one cost centre.  Without: a blank first entry
// (selected) and the codes alone.
ItemsLista ItemsCCosto(PayrollContext& ctx, bool bTodos);
// The open company's branches: "(todos)" or a blank entry first, names in
// title case.
ItemsLista ItemsSucursal(PayrollContext& ctx, bool bTodos);
// A blank entry, then the settings rows of a type ordered by code (text the
// value, item data the code).
ItemsLista ItemsParam(int32_t idEmpresa, const std::string& tipo);
// A blank entry, then every country typed in the company's complementary
// employee data.
ItemsLista ItemsPaisRH(int32_t idEmpresa);

// ---- SQL conditions ----
// " And <p>idCCosto=<n>" for a cost centre, the "without cost centre"
// condition for -2, and for "all" the user's allowed cost centres (or
// nothing).  p is "Sueldos." or tabla followed by ".".
std::string SqlFiltroCCosto(const PayrollContext& ctx, int32_t idCCosto, const std::string& tabla);
// Employees without a termination date or terminated on or after dia1.
std::string SqlFiltroVigente(int32_t dia1, const std::string& tabla);
// The user's allowed cost centres as "1,4,7", rebuilt from the numbers of
// the stored list (anything else in it is dropped); "" for no restriction.
std::string ListaCCostosUsuario(const std::string& ccostos);

// ---- login and company state ----
// The user's privileges for the company when they are set per company:
// false when the user has no access to it.  The two lowest privilege bits
// always come from the user's own record.
bool LoadPrivEmpresa(PayrollContext& ctx, int32_t idEmpresa);
// The open company's folio counters into ctx.folios.
void LoadTimbraje(PayrollContext& ctx);
// Writes the open company's folio counters, making its row first when it
// has none yet (ctx.folios.Estado 2), and keeps them in ctx.folios.  With
// soloImpreso only the last printed folio and its date are written; the
// other counters stay as stored.  False when a statement failed: told once,
// with its cause, after the transaction is taken back.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta), ctx.folios read again as stored then.
bool GrabaTimbraje(PayrollContext& ctx, const FoliosEmpresa& f, bool soloImpreso = false);

// ---- one-value lookups ----
// Salary kind of the employee-month (1 monthly, 2 daily); 0 without a row.
int32_t GetTSueldo(PayrollContext& ctx, int32_t idEmpl, int32_t anoMes);
// Stored payslips of a month (of a company and employee when above 0).
int32_t CountResumenEmpl(int32_t anoMes, int32_t idEmpresa, int32_t idEmpl);
// Stored net pay of the record's employee-month; -10 when not stored.
int32_t GetLiquidoResumen(PayrollContext& ctx, const RegLiquidacion& liq);

// ---- formatters ----
// "UF" when a base salary below the limit (3000 monthly, 100 daily) is taken
// as UF, else "Pesos".
std::string MonedaSueldo(int32_t tSueldo, double valor);
// The salary value as its currency shows it ("#,##0" pesos, "#,##0.00" UF);
// bAviso tells the user when a value is taken as UF.
std::string FmtValorMoneda(int32_t tSueldo, double valor, bool bAviso);
// Hours in parentheses beside an overtime amount: "(1,5 horas)", or with
// the company's hours-and-minutes option "(1 hora y 30 minutos)" ("(01:30)"
// with bCeros).  "" for 0 or less.
std::string FmtHoras(const PayrollContext& ctx, double horas, bool bCeros);
// "h:mm" typed in a grid as hours ("1:30" gives "1,5") or minutes ("90").
std::string HHMMaHoras(const std::string& texto);
std::string HHMMaMinutos(const std::string& texto);
// Whether such a text can be read: a figure (LeeMonto), or "h:mm" with one
// ":" between two whole numbers.  "1:3:0", "1:,,5" are not.
bool HorasLeibles(const std::string& texto);
// A text typed in a grid cell that stores a figure: empty, a number
// (LeeMonto) or, with horas, hours as HorasLeibles reads them.  Any other
// text ("8500,,7", "12-3") is refused: false, after the warning
// kMsgNumeroInvalido, so that the cell keeps its value instead of taking 0
// or a leading part of the text.
bool CifraDeCelda(const std::string& texto, bool horas = false);
// A list item "  12.345.678-5<tab>Name" padded so names line up.
std::string ItemRutNombre(int32_t rut, const std::string& nombre);
// The text is empty or starts with a letter a to z (either case).
bool EmpiezaConLetra(const std::string& texto);
// A description without its leading "@" tag ("@ABC Texto" gives "Texto").
std::string QuitaArroba(const std::string& texto);

}  // namespace qsr
