// How employees look everywhere: the SQL expressions of an employee's
// display name in the dialect of the open database, the statements behind
// the employee pickers (with the shared filters: active, pension regime,
// private roll, cost centre, month or year of the salary rows, payroll-book
// flag), the name getters and four one-field lookups of an employee of the
// open company.  The pickers themselves (list boxes and the list wrapper)
// run these statements; nothing here touches a window.
//
// A month argument that lies from 1001 to 2999 is a year and stands for its
// twelve months; larger values are months (yyyymm); 0 means none.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// ---- display-name expressions (select list, GROUP BY or ORDER BY) ----
// Surnames, ", " and given names (given names first with bNombresPrimero),
// then " (code)" unless the code is one blank or missing; a missing part of
// the name counts as empty, so the name is never NULL.  bAsNombre appends
// " as Nombre".
std::string SqlNombreEmpl(bool bAsNombre, const std::string& sTabla = "Empleados", bool bNombresPrimero = false);
// Given names and surnames of table Empleados, no code.
std::string SqlNombreEmplSimple(bool bAsNombre);
// Surname-first name with the code; with the company option CODEMPLSEP the
// code is a column of its own after the name.
std::string SqlNombreCodEmpl(bool bAsNombre, const std::string& sTabla);
// The voluntary affiliate's name, always " as NombreAfVol".
std::string SqlNombreAfVol();

// The Spanish ordering of a name expression in ORDER BY (case and accents
// folded, ñ after n).
std::string SqlOrdenEs(const std::string& expresion);

// The condition that hides private-roll employees (table Empleados) from a
// user without the privilege; "" when nothing is hidden.  A row of a LEFT
// JOIN without an employee stays.
std::string FiltroRolPrivado(const PayrollContext& ctx, bool bOcultarRolPrivado);

// ---- picker statements ----
// The statement of FillListaEmpl: columns Nombre, idEmpl, RUT, N; one row per
// employee, ordered by name then RUT.  Runs the salary-row probe of the
// period first (an error of it throws QsrError).
std::string SqlFillListaEmpl(const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0, bool bOcultarRolPrivado,
                             int32_t idEmpl, int32_t idCCosto, int32_t anoMes, bool bConNoLibro, bool bSoloAfVol,
                             bool bSinPatronal, bool bSinSueldos);
// The statement of SqlListaEmpl (the list wrapper with extra columns):
// columns Nombre, idEmpl, Rut and the columns of sCampos; one row per
// employee.
std::string SqlListaEmplSelect(const PayrollContext& ctx, bool bSoloActivos, bool bSoloRegimen0,
                               bool bOcultarRolPrivado, int32_t idEmpl, int32_t idCCosto, int32_t anoMes,
                               bool bConNoLibro, const std::string& sCampos);

// ---- name getters ----
// "PATERNO MATERNO, Nombres" trimmed; no comma without given names; title
// case with bTitulo.
std::string NombreCompleto(const std::string& nombres, const std::string& apPaterno, const std::string& apMaterno,
                           bool bTitulo);
// The display name of an employee as stored; "" for idEmpl <= 0 or no row.
std::string GetNombreEmpl(int32_t idEmpl);
// The voluntary affiliate's name in title case when the affiliate is
// active (bActivo receives the flag), else "".
std::string GetNombreAfVol(int32_t idEmpl, bool& bActivo);

// ---- one-field lookups of an employee of the open company ----
int32_t GetRutEmpl(const PayrollContext& ctx, int32_t idEmpl);       // 0 without a row
int32_t GetFDesdeSindic(const PayrollContext& ctx, int32_t idEmpl);  // day number, 0 without a row
bool GetColMovFija(const PayrollContext& ctx, int32_t idEmpl);       // false without a row
// 0 or 1; 0 for an employee the open company does not have.
int32_t GetPatronal(const PayrollContext& ctx, int32_t idEmpl);

// The RUT number of a stored RUT text: the digits before the check digit,
// thousands dots skipped; 0 when there is none.
int32_t NumeroRutTexto(const std::string& rut);

}  // namespace qsr
