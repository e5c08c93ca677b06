// The employee lists of the open company: the maintenance list (filters by
// name words or RUT, pension regime, contract, job title, cost centre of the
// last salary month and activity) and the certificates list, each filled
// into a grid model the window shows, prints and copies; the repair of RUTs
// stored in their old dotted form; and the list's two commands that change
// data: duplicating an employee's record under a new code, and deleting an
// employee who has no payroll data.
//
// Both lists leave out the private roll for a user without the right to see
// it, and keep a user limited to cost centres within them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"

namespace qsr {

struct PayrollContext;
class GridModel;

// ---- the maintenance list ----
struct FiltroListaEmpl {
    bool porRut = false;       // texto is one RUT, else name words
    std::string texto;         // name words or the RUT; empty: all
    std::string cargo;         // words of the job title; empty: all
    int32_t idCCosto = -1;     // cost-centre entry (payroll/ParamEmpresa.h items)
    int32_t contrato = -1;     // 0 fixed, 1 indefinite, 2 per project; -1 all
    int32_t regimen = -1;      // 0 AFP, 1 IPS; -1 all
    bool inactivos = false;    // also employees no longer in force
};

// Grid columns of the maintenance list.
enum ColListaEmpl : int32_t {
    kLeNombre = 0, kLeRut, kLeCodigo, kLeFIngreso, kLeCargo, kLeSalud, kLeAFP, kLeSexo, kLeFTermino, kLeId,
    kLeCols,
};

// Rewrites the company's RUTs stored with a dash (dotted or not) as their
// numbers, an empty affiliate RUT as NULL; one transaction.  The rows
// repaired, -1 when the repair did not end well: nothing changed, or, for a
// commit whose answer never came, nobody knows; falla then receives what
// to tell the clerk.
int32_t ReparaRutEmpleados(const PayrollContext& ctx, const DbRef& db, std::string* falla = nullptr);

// The list statement with its bound values; false (after "RUT inválido.")
// when a RUT search holds no valid RUT.
bool SqlListaEmpleados(const PayrollContext& ctx, const FiltroListaEmpl& f, std::string& sql, DbParams& params);

// The grid's headings, widths and alignments (the code column only with
// the company option CODEMPLSEP).
void InitGridListaEmpl(const PayrollContext& ctx, GridModel& g);

// Replaces the grid's data rows by the employees of the statement; the
// number listed, -1 when the query failed (reported; the grid keeps its
// heading only).
int32_t LlenaListaEmpl(const PayrollContext& ctx, const DbRef& db, const std::string& sql, const DbParams& params,
                       GridModel& g);

// ---- the certificates list ----
enum ColCertificados : int32_t {
    kCeRut = 0, kCeNombre, kCeFIngreso, kCeCargo, kCeSalud, kCeAFP, kCeId, kCeCols,
};
std::string SqlListaCertificados(const PayrollContext& ctx, int32_t idCCosto, bool inactivos);
void InitGridCertificados(GridModel& g);
int32_t LlenaListaCertificados(const PayrollContext& ctx, const DbRef& db, const std::string& sql, GridModel& g);

// ---- duplicate ----
// A copy of the employee's record under a new code ("D_" and eight digits,
// not yet used with that RUT), without the contract dates, the termination
// date, the vacation start and the days and years counted before.  The RUT
// is read from the employee's row.  The new id; 0 when eleven codes tried
// were all taken; -1 when the copy failed (reported); -2 when the company
// has no such employee.
int32_t DuplicaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl, std::string& codigo);

// ---- delete ----
// The company tables that carry an employee's id and go with the employee
// (personnel movements, cost-centre shares, alerts, bulk-contract data and
// the human-resources registers).  Every other table that carries the id
// holds payroll data.
const std::vector<std::string>& TablasDelEmpleado();
// The tables of the catalogue that carry an employee's id, the employee's
// own table left out.
std::vector<std::string> TablasConIdEmpl();
// The tables of payroll data that hold rows of the employee.
std::vector<std::string> DatosDeSueldoEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl);

// Incierto: the commit's answer never came, the employee may be deleted or
// not (Err() holds the words that say so).  Fallo: nothing was deleted, and
// Err() holds the cause as a sentence in the program's words (no box was
// shown).
enum class ResultadoBorraEmpl : uint8_t { Borrado, ConDatos, Fallo, Incierto };
// Deletes the employee and the rows of TablasDelEmpleado in one
// transaction, unless payroll data exist (tablas receives where).
ResultadoBorraEmpl EliminaEmpleado(const PayrollContext& ctx, const DbRef& db, int32_t idEmpl,
                                   std::vector<std::string>& tablas);

}  // namespace qsr
