// What the saves of the month-wide entry grids (salary details, health
// plans, attendance, Sunday hours) share: the statement that ends the
// save's transaction when it fails, the invalidation of the stored month
// result of every employee a save touches, and the one notice that tells
// the clerk whose results went, and how a failed save names its row and
// tells its failure.  Nothing here shows a box: the notice and the failure
// are returned as text for the window.
#pragma once

#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "db/DbSession.h"
#include "payroll/DelLiq.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

class GridModel;
struct PayrollContext;

// The stored results (Resumen) and re-liquidation details of a month that a
// save removes, collected employee by employee for the one notice.  Built
// inside the save's transaction, before the first row is written.
class LiqsInvalidadas {
public:
    LiqsInvalidadas(const PayrollContext& ctx, int32_t anoMes);

    // The employee's data of the month changed: DelLiqEmpl without its own
    // message (the window shows the one notice).  Once per employee.  A
    // failed deletion throws QsrError.
    void Invalida(PayrollContext& ctx, const std::string& origen, int32_t idEmpl, const std::string& nombre);

    // After the save's commit: writes the invalidations' log lines (a save
    // rolled back drops them with this object).
    void Confirmada() { pendientes_.Publica(); }

    // Employees whose stored result or re-liquidation details went, in the
    // order they were written.
    const std::vector<std::string>& Nombres() const { return nombres_; }
    bool Reliq() const { return reliq_; }

private:
    int32_t idEmpresa_;
    int32_t anoMes_;
    std::set<int32_t> conResumen_;
    std::set<int32_t> conReliq_;
    std::set<int32_t> hechos_;
    std::vector<std::string> nombres_;
    bool reliq_ = false;
    PendientesDelLiq pendientes_;
};

// The one notice of a save that removed stored results: "" when none.
std::string AvisoLiqBorradas(const std::vector<std::string>& nombres, bool reliq, int32_t anoMes);

// A month grid's save that failed, as its window tells it.
struct FallaGrilla {
    int32_t fila = -1;          // the grid row to show (-1: none)
    std::string error;          // the one box
    bool filaCambiada = false;  // refused: another user changed a row since the window loaded it
};
// The error a grid's save caught: a refusal names the row another user
// changed (the grid row whose colId holds its key); any other failure is
// logged under registro and names the row being written (fila), with the
// cause its GuardadoQueAvisa kept out of a box, except a commit whose answer
// never came, which names no row and is told in its own words alone.
// general: the save's sentence that nothing was stored; deFila: the same of
// the row being written (unused when fila is before primeraFila).
FallaGrilla ExplicaFallaGrilla(const std::exception& ex, const GuardadoQueAvisa& avisa, const GridModel& g,
                               int32_t primeraFila, int32_t colId, int32_t fila, const std::string& registro,
                               const std::string& general, const std::string& deFila);

}  // namespace qsr
