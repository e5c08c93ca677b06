// The save pass of the monthly entry grids, without a window: the rows the
// clerk marked in a grid ("I" new, "U" changed, "D" deleted) become one
// statement each, written in one transaction together with the deletions
// that a copy from the previous month queued and the invalidation of the
// stored payslip of every employee-month the pass touched (DelLiqEmpl).  A
// statement that fails rolls everything back, so the table stays as it was
// and the window can stay open with the clerk's rows.
//
// The window turns its grid into a plan (FilasMarcadas reads the marked
// rows, the window writes each row's statement with bound values) and hands
// it to GrabaPlan.  Also here: the queue of stored rows that a copy
// replaces, kept in step with the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

class GridModel;
struct PayrollContext;

// A marked row of a grid: its state letter, the employee and record key
// read from their hidden columns (0 when empty or not a number) and the
// employee's text of column 0.
struct FilaMarcada {
    int32_t fila = 0;
    char estado = 0;  // 'I', 'U' or 'D'
    int32_t idEmpl = 0;
    int32_t clave = 0;
    std::string nombre;
};

// The rows from the first data row to the last whose state letter and
// column 0 are both set, in grid order.  A "D" row without a record key (a
// new row the clerk deleted) is left out: it never reached the table.
std::vector<FilaMarcada> FilasMarcadas(const GridModel& grid, int32_t colEmpl, int32_t colClave, int32_t colEstado);

// A whole number read from a grid cell as the windows store their hidden
// keys ("" and texts that are not numbers give 0).
int32_t CeldaEntero(const GridModel& grid, int32_t fila, int32_t col);

// Whether another shown data row (height above 0) with a name in colNombre
// holds the employee idEmpl in colIdEmpl: the grids that keep one row per
// employee compare ids, for two employees may share one name.
bool EmpleadoEnOtraFila(const GridModel& grid, int32_t fila, int32_t colNombre, int32_t colIdEmpl, int32_t idEmpl);

// An employee-month whose stored payslip the save makes stale.
struct MesEmpleado {
    int32_t idEmpl = 0;
    int32_t anoMes = 0;
    std::string nombre;
};

// One statement of the pass.  rows: -1 any number of affected rows is
// fine; 1 the statement must change exactly one row (an UPDATE of a stored
// row that another user deleted fails the save instead of vanishing).
struct SentenciaGrilla {
    std::string sql;
    DbParams params;
    int32_t fila = -1;  // grid row it comes from (for the message); -1 none
    int32_t filasEsperadas = -1;
    std::vector<MesEmpleado> invalida;  // DelLiqEmpl after the statement
    // A step one statement cannot say (a personnel movement registered and
    // the row that keeps its id), run in the pass's transaction in place of
    // sql: the rows it wrote, or -1 with error set (empty: the database's
    // last error) when it failed.
    std::function<int32_t(PayrollContext& ctx, std::string& error)> paso;
};

// A stored row the pass updates or deletes: its key and grid row.
struct FilaVigilada {
    int64_t clave = 0;
    int32_t fila = -1;
};

struct PlanGrabacion {
    std::string origen;  // the window's caption, for DelLiqEmpl's log line
    std::vector<SentenciaGrilla> sentencias;  // in order
    // The table's rows as the window loaded them, and those of them the
    // pass writes: one another user changed or deleted since refuses the
    // whole pass (its message in error, its row in filaError); after a
    // commit they hold what the pass stored.  nullptr: no check.
    FilasCargadas* cargadas = nullptr;
    std::vector<FilaVigilada> vigiladas;
};

struct ResultadoGrabacion {
    bool ok = false;
    int32_t sentencias = 0;  // statements written (when ok)
    int32_t filaError = -1;  // grid row whose statement failed, -1 none
    std::string error;       // what failed (the database's text)
    bool filaCambiada = false;  // refused: another user changed a row since the window loaded it
    // The commit's answer never came: the pass may be stored or not, and
    // error holds the words that say so (ConfirmacionIncierta.h).
    bool incierta = false;
    std::vector<std::string> avisos;  // DelLiqEmpl's notices, shown after the commit
};

// Runs the plan in one transaction: each statement, then DelLiqEmpl (bRecalc
// true) for each employee-month it names, once per employee-month.  Any
// failure rolls back the whole plan and tells nothing of what was deleted;
// after the commit DelLiqEmpl's notices are told, each once.
ResultadoGrabacion GrabaPlan(PayrollContext& ctx, const PlanGrabacion& plan);

// The message a window shows when the save failed: nothing was stored.  For
// a commit whose answer never came, its own words alone.
std::string MensajeFallaGrabacion(const std::string& que, const ResultadoGrabacion& r);

// "1,5,9": the ids as SQL text, rebuilt from the numbers themselves.
std::string ListaIds(const std::vector<int32_t>& ids);

// A text as the tables keep it: trimmed, cut to largo characters when largo
// is not negative, and a single blank for none.
DbValue TextoGrabado(const std::string& s, int32_t largo = -1);

// The statement that deletes a stored row by its key, bound: " WHERE
// campoClave=? And idEmpresa=?".
SentenciaGrilla BorraPorClave(const std::string& tabla, const std::string& campoClave, int32_t clave,
                              int32_t idEmpresa);

// The stored rows that a copy from the previous month replaces, by their
// keys (record keys or employee ids, as the window queues them), with the
// employee of each (when the window knows it) whose stored payslip the
// replacement makes stale.  The queue lives from a copy to the save: a
// repeated copy keeps what the first one queued (the grid then holds no
// stored row any more), and a search, which shows the stored rows again,
// empties it.
class ColaReemplazo {
public:
    void Agrega(int32_t id, int32_t idEmpl = 0, const std::string& nombre = std::string());
    void Limpia() {
        ids_.clear();
        empleados_.clear();
    }
    bool Vacia() const { return ids_.empty(); }
    const std::vector<int32_t>& Ids() const { return ids_; }
    // The employees of the queued rows, each once (idEmpl and name).
    const std::vector<std::pair<int32_t, std::string>>& Empleados() const { return empleados_; }
    // "1,5,9": the ids as SQL text, rebuilt from the numbers themselves.
    std::string Lista() const;

private:
    std::vector<int32_t> ids_;
    std::vector<std::pair<int32_t, std::string>> empleados_;
};

// Appends the queued deletion: " WHERE campo IN (ids) AND AnoMes=? And
// idEmpresa=?" (the frame puts it first in the pass); it makes the month's
// payslip of every queued employee stale.  No statement for an empty queue.
void AgregaBorradoCola(PlanGrabacion& plan, const std::string& tabla, const std::string& campo,
                       const ColaReemplazo& cola, int32_t anoMes, int32_t idEmpresa);

}  // namespace qsr
