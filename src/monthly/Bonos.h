// The month's bonuses without a window: the bonus classes and the class an
// electronic payroll book (LRE) code requires, the amounts as the grids
// show and store them, the months still to run after a copy, the queries
// that load the bonus lines (Bonos), the centralised bonuses (BonosAdm) and
// the bonus types (TiposBono), and the statements that write them.  The
// bonus windows build their save plans from these; the rules are tested
// here without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// ---- bonus classes (TiposBono.ImponTrib, Bonos.Imponible) ----
// 1 "Imp. y Trib.", 2 "No Trib. ni Imp.", 3 "Trib. y no Imp.", 4 "Imp. y no
// Trib."; "" for 0 and values outside 1 to 4.
std::string NombreClaseBono(int32_t clase);
// The long names of the tool tips ("Tributable e Imponible", ...).
std::string NombreLargoClaseBono(int32_t clase);
// The class a row takes when its LRE item is chosen: TBonoLRE of a code
// above 0; 1 for the empty entry and for "(ninguno)" (-1).
int32_t ClaseDeLRE(int32_t codLRE);
// An LRE item of 1 or more requires the class of its series.
bool ClaseConcuerdaLRE(int32_t codLRE, int32_t clase);
// The LRE item "Semana Corrida": choosing it turns the weekly-rest flag on.
inline constexpr int32_t kLreSemanaCorrida = 2104;

// ---- amounts ----
// A stored amount as the grid shows it: value type 4 (a fraction of the
// base salary) times 100 with two decimals, pesos "#,##0", UF and any other
// type "#,##0.00".
std::string FmtMontoBono(int32_t tipoValor, double monto);
// A typed amount as stored: value type 4 divided by 100 (12,5 gives 0.125).
double MontoBonoGrabado(int32_t tipoValor, const std::string& texto);
// The months to run of a copied row: one less for more than 1; NULL and 0
// (no end) stay as they are.  A row in its last month (1) is not copied.
std::optional<int32_t> CuotaCopiada(std::optional<int32_t> cuota);

// ---- bonus types ----
// What a type fixes for the calculation of every bonus of that type.
struct AtributosTipoBono {
    int32_t ImponTrib = 0;
    int32_t SemCorrida = 0;
    int32_t Gratif = 0;
    int32_t HExtra = 0;
    int32_t Proporc = 0;
    int32_t CodLRE = 0;
};
// True when a change of these attributes changes stored payslips.
bool CambiaCalculo(const AtributosTipoBono& antes, const AtributosTipoBono& despues);

// A row of the bonus-type grid as the save writes it.
struct TipoBonoFila : AtributosTipoBono {
    int32_t idTBono = 0;
    std::string CodTBono;
    std::string Descrip;
    int32_t Finiq = 0;
    int32_t Fijo = 0;
    int32_t Vigente = 0;
};
SentenciaGrilla InsertaTipoBono(int32_t idEmpresa, const TipoBonoFila& t);
SentenciaGrilla ActualizaTipoBono(int32_t idEmpresa, const TipoBonoFila& t);
// The latest month in which a centralised bonus of the company uses the
// type; 0 when none does.
int32_t UltimoMesTipoBono(int32_t idEmpresa, int32_t idTBono);
// The employee-months of the company's open months (not closed, or without
// their company-month row) that hold a centralised bonus of the type: their
// stored payslips no longer match a changed type.
std::vector<MesEmpleado> MesesAbiertosTipoBono(int32_t idEmpresa, int32_t idTBono);
// The load of the bonus-type window: status 1 in force, 2 not in force,
// 0 all; ordered by code and id.
std::string SqlTiposBono(int32_t estado);

// ---- bonus lines and centralised bonuses ----
struct LineaBono {
    int32_t idEmpl = 0;
    int32_t idTBono = 0;         // centralised bonuses
    std::string Descrip;         // bonus lines
    int32_t TipoValor = 0;
    double Monto = 0;
    int32_t Imponible = 0;
    int32_t SemCorrida = 0;
    int32_t Gratif = 0;
    int32_t HExtra = 0;
    int32_t Proporc = 0;
    int32_t CodLRE = 0;
    std::optional<int32_t> Cuota;
};
SentenciaGrilla InsertaBono(int32_t idEmpresa, int32_t anoMes, const LineaBono& b);
// The stored line's Valor (pesos of the last calculation) becomes NULL.
SentenciaGrilla ActualizaBono(int32_t idEmpresa, int32_t idBono, const LineaBono& b);
SentenciaGrilla InsertaBonoAdm(int32_t idEmpresa, int32_t anoMes, const LineaBono& b);
SentenciaGrilla ActualizaBonoAdm(int32_t idEmpresa, int32_t idBonoAdm, const LineaBono& b);
// Up to 202002 the adjustment flag of the old lines is made 0 where empty.
SentenciaGrilla LimpiaInversoBonos(int32_t idEmpresa);

// The filters of a load (monthly/FiltroMensual.h), and for the centralised
// bonuses the type shown.
struct FiltroBonos : FiltroMensual {
    int32_t idTBono = 0;  // centralised bonuses: one type (0 all)
};
// Bonus lines: b.idBono, Empleados.idEmpl, Rut, Nombre, Descrip, TipoValor,
// Monto, Imponible, FDesdeSindic, the flags, Proporc, bInverso, CodLRE,
// s.TSueldo, FTermino, Cuota.  A copy leaves out adjustment lines and lines
// in their last month.
std::string SqlBonos(const PayrollContext& ctx, const FiltroBonos& f, DbParams& params);
// Centralised bonuses with their type's code and description; with
// desdeLineas the previous month's bonus lines that match a type generated
// from them (same company and attributes, the type's description the line's
// followed by a blank and the type's id); a chosen type narrows both.
std::string SqlBonosAdm(const PayrollContext& ctx, const FiltroBonos& f, bool desdeLineas, DbParams& params);
// Rows of active employees of the table (Bonos or BonosAdm) in the month.
int32_t CuentaBonosMes(const std::string& tabla, int32_t idEmpresa, int32_t anoMes);

}  // namespace qsr
