// The month annexes the office hands to the institutions: the public insurer
// (IPS, and its accident insurance ISL for a company without a mutual), the
// Caja de Compensación, the accident mutual and the voluntary-savings (APV)
// institutions.  Each builder fills the window's grids from the stored month
// results (LeeResumenes) and, by bound reads, the other tables.
//
// The company-month parameters of the listed month are loaded into the
// builder's own record, never into the session's shared one, so listing
// another month changes nothing the other windows read.  A month without
// parameters (the Caja annex also: a month without a Caja) gives the
// message and an empty listing with zero totals, never another month's
// rates.  Totals are 64-bit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "grid/GridModel.h"

namespace qsr {

struct PayrollContext;

// The letter of a family-allowance bracket: 0 "", 1 "A" to 4 "D"; "" for
// any other value.
const std::string& TramoLetra(int32_t tramo);

// ---- public insurer (IPS) ----
enum ColAnexoINP : int32_t {
    kInpNombre = 0, kInpRut, kInpDias, kInpImponible, kInpImponSanna, kInpIps, kInpFonasa, kInpSegAcc, kInpSanna,
    kInpTramo, kInpCargas, kInpAsigFam, kInpCargasRetro, kInpAsigRetro, kColsAnexoINP
};
struct ResultadoAnexoINP {
    int32_t filas = 0;
    bool retroactivas = false;                  // the listing has retroactive allowances
    bool conParametros = false;                 // the month has its parameters
    std::array<double, kColsAnexoINP> total{};  // per column
    std::array<std::string, 7> resumen;         // the seven summary figures
};
// The seven captions of the summary figures.
extern const std::array<const char*, 7> kTitulosResumenINP;
void IniGridAnexoINP(GridModel& grid, GridModel& tot);
// idCCosto: -1 all, -2 without a cost centre, else one.
ResultadoAnexoINP LlenaAnexoINP(PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idCCosto,
                                GridModel& grid, GridModel& tot);

// ---- Caja de Compensación ----
enum ColAnexoCaja : int32_t {
    kCjNombre = 0, kCjRut, kCjIsapre, kCjFonasa, kCjRegAntiguo, kCjTramo, kCjCargas, kCjAsigFam, kColsAnexoCaja
};
struct ResultadoAnexoCaja {
    int32_t filas = 0;
    bool conCaja = false;  // the month has parameters with a Caja
    double porcCaja = 0;
    std::array<double, kColsAnexoCaja> total{};
    std::array<double, kColsAnexoCaja> caja{};
};
void IniGridAnexoCaja(GridModel& grid, GridModel& tot, GridModel& tot1);
ResultadoAnexoCaja LlenaAnexoCaja(PayrollContext& ctx, const DbRef& db, int32_t anoMes, GridModel& grid,
                                  GridModel& tot, GridModel& tot1);
// The rate as the annex shows it ("0.60%").
std::string FmtPorcentaje(double fraccion);

// ---- accident mutual ----
enum ColAnexoMutual : int32_t {
    kMuNombre = 0, kMuRut, kMuImponible, kMuIndependiente, kMuImponSanna, kMuSanna, kMuIdEmpl, kColsAnexoMutual
};
struct ResultadoAnexoMutual {
    int32_t filas = 0;
    bool conParametros = false;
    double porcMutual = 0;
    int64_t imponible = 0, independiente = 0, mutual = 0, accIndependiente = 0, sanna = 0, ley21227 = 0,
            imponSanna = 0;
};
void IniGridAnexoMutual(GridModel& grid, GridModel& tot, GridModel& tot1, GridModel& gr21227);
// conLicencias: also the employees on leave the whole month without an
// accident-insurance amount.
ResultadoAnexoMutual LlenaAnexoMutual(PayrollContext& ctx, const DbRef& db, int32_t anoMes, bool conLicencias,
                                      GridModel& grid, GridModel& tot, GridModel& tot1, GridModel& gr21227);

// ---- voluntary savings (APV) ----
enum ColAnexoAPV : int32_t { kApEntidad = 0, kApNombre, kApRut, kApAPV, kApDepConv, kColsAnexoAPV };
struct ResultadoAnexoAPV {
    int32_t filas = 0;
    int64_t apv = 0, depConv = 0;
};
void IniGridAnexoAPV(GridModel& grid, GridModel& tot);
// One row per savings contract of the month: its own deposit under "APV";
// the employee's agreed deposit of the month on his first row only.
// idAPV: one institution, or below 1 every one.
ResultadoAnexoAPV LlenaAnexoAPV(PayrollContext& ctx, const DbRef& db, int32_t anoMes, int32_t idAPV, GridModel& grid,
                                GridModel& tot);

}  // namespace qsr
