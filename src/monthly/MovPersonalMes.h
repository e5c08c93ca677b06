// The month's personnel movements as the movements window keeps them,
// without a window: the grid's columns, the codes the clerk may choose, the
// checks of "Aceptar" (dates within the month, required dates, the Law
// 21.227 rules: one such movement per employee and month, no medical leave
// inside a suspension, the reduction's data), the five Law 21.227 values as
// the grid shows, takes and stores them, the load and the statements of
// MovPersonal (a deleted termination takes its legal cause with it).
//
// A Law 21.227 row is a row of code 13 (suspension by act of authority), 14
// (suspension by agreement) or 15 (reduction of working hours) in a month
// from April 2020 on; only such rows carry the five values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "monthly/FiltroMensual.h"
#include "monthly/GrabaGrilla.h"

namespace qsr {

struct PayrollContext;

// The grid of the movements window.
enum ColMovPersonal : int32_t {
    kMpEmpleado = 0,
    kMpRut = 1,
    kMpTipo = 2,
    kMpDesde = 3,
    kMpHasta = 4,
    kMpReduc = 5,      // % reduction of the working hours
    kMpImponible = 6,  // agreed taxable pay
    kMpPagoAFC = 7,    // paid by the AFC
    kMpPRenta = 8,     // % of the taxable pay to use
    kMpPlanUF = 9,     // health-plan cap in UF
    kMpIdEmpl = 10,
    kMpCodigo = 11,
    kMpDiaDesde = 12,
    kMpDiaHasta = 13,
    kMpLibre = 14,
    kMpNacional = 15,
    kMpId = 16,
    kMpEstado = 17,
    kMpCols = 18,
};

inline constexpr int16_t kMovLicencia = 3;
inline constexpr int16_t kMovSuspAutoridad = 13;
inline constexpr int16_t kMovSuspPacto = 14;
inline constexpr int16_t kMovReduccion = 15;
inline constexpr int32_t kInicioLey21227 = 202004;

// The codes offered in the window's list, in order (1, 2, 5, 7, 8, 13, 14, 15).
std::vector<int16_t> CodigosMovElegibles();
// The text of a code (0 to 15; "" outside).
std::string TextoMovimiento(int32_t tipoMov);
bool FechaInicioRequerida(int32_t tipoMov);
bool FechaFinRequerida(int32_t tipoMov);
bool EsCodigoLey21227(int32_t tipoMov);
// A code 13 to 15 in a month from 202004 on.
bool EsFilaLey21227(int32_t tipoMov, int32_t anoMes);

// The taxable cap in pesos that the agreed taxable pay and the AFC payment
// are compared with: the month before's UF times its pension cap, rounded;
// 0 when that month has no UF value (no comparison then).
int32_t TopeImponibleLey21227(int32_t anoMes);

// ---- the Law 21.227 cells ----
struct ValoresLey21227 {
    double Reduc21227 = 0;   // fraction
    int32_t ImponPactado = 0;
    double PRenta21227 = 0;  // fraction
    double PlanUF21227 = 0;
    int32_t PagoAFC21227 = 0;
};
// The five stored values as the row's cells 5 to 9 show them (empty where
// the code has no such value).
struct CeldasLey21227 {
    std::string reduc, imponible, pagoAFC, pRenta, planUF;
};
CeldasLey21227 FmtLey21227(int32_t tipoMov, const ValoresLey21227& v);
// The values a saved row stores from its cells: zeros on a row that is not
// a Law 21.227 row; the AFC payment only for the suspensions.
ValoresLey21227 LeeCeldasLey21227(int32_t tipoMov, int32_t anoMes, const CeldasLey21227& c);
// A typed cell of columns 5 to 9: the text it keeps and what the clerk is
// told (nothing refuses it).  tope: TopeImponibleLey21227 of the month.
struct EdicionCelda {
    std::string texto;
    std::vector<Aviso> avisos;
};
EdicionCelda EditaCeldaLey21227(int32_t col, const std::string& texto, int32_t tope);
// What the clerk is told on choosing code 13, 14 or 15 (nothing for others):
// nacional is the employee's nationality code.
std::vector<Aviso> AvisosCodigoLey21227(int32_t tipoMov, int32_t anoMes, int32_t nacional);

// ---- checks of "Aceptar" ----
// A data row of the grid, in grid order.
struct FilaMov {
    int32_t fila = 0;
    bool visible = true;  // a deleted row is hidden
    int32_t idEmpl = 0;   // 0 without an employee
    std::string nombre;
    int32_t tipoMov = -1;  // -1: no code chosen
    int32_t desde = 0;     // day numbers; below 1000 none
    int32_t hasta = 0;
    double reduc = 0;       // cells 5 to 7 as numbers
    double imponible = 0;
    double pagoAFC = 0;
};
// A suspension (13, 14) with a medical-leave row (3) of the same employee
// starting or ending inside it: the index in filas of that leave row, or -1.
int32_t ChkLicSuspension(const std::vector<FilaMov>& filas, size_t i);
struct ValidacionMov {
    bool ok = true;
    std::vector<Aviso> avisos;  // warnings met before the end (or the failure)
    std::string error;          // the failure, shown after them
    int32_t fila = -1;
    int32_t col = -1;
};
ValidacionMov ValidaMovimientos(const std::vector<FilaMov>& filas, int32_t anoMes);

// ---- load and statements ----
// The rows: idMovPersonal, idEmpl, Desde, Hasta, Nombre, TipoMov, Nacional,
// Rut and the five Law 21.227 values.  Private-roll employees are left out
// for a user without the right.
std::string SqlMovPersonal(const PayrollContext& ctx, const FiltroMensual& f, DbParams& params);

struct FilaMovGrabar {
    int32_t idEmpl = 0;
    int32_t TipoMov = 0;
    int32_t Desde = 0;
    int32_t Hasta = 0;
    ValoresLey21227 ley;
};
SentenciaGrilla InsertaMovPersonal(int32_t idEmpresa, int32_t anoMes, const FilaMovGrabar& f);
SentenciaGrilla ActualizaMovPersonal(int32_t idEmpresa, int32_t anoMes, int32_t idMovPersonal, const FilaMovGrabar& f);
// The legal cause of a deleted termination (code 2).
SentenciaGrilla BorraCausaFiniq(int32_t idEmpresa, int32_t idMovPersonal, int32_t idEmpl);
// The log line of a deleted movement.
std::string LogBorraMovimiento(int32_t idEmpresa, int32_t anoMes, int32_t idEmpl, int32_t tipoMov);

}  // namespace qsr
