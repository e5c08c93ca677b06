// What the human-resources grids share: the editor a cell asks for, the
// result of a load, a refused check, the edit right, the duplicate-employee
// tests and the employees a new row may not take because they already have
// a stored row (perhaps one the search hides).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/DbValue.h"

namespace qsr {

class Consulta;
class FilasCargadas;
class GridModel;
struct PayrollContext;
struct PlanGrabacion;

// The editor kinds of the editable grid: 0 none (read-only cell), 1 text
// box, 3 drop-down list, 4 combo that also takes typed text.  maxLargo is
// the text box's length limit (0 none).
struct EditorCelda {
    int32_t tipo = 0;
    int32_t maxLargo = 0;
    bool operator==(const EditorCelda&) const = default;
};
inline constexpr int32_t kEditorNinguno = 0;
inline constexpr int32_t kEditorTexto = 1;
inline constexpr int32_t kEditorLista = 3;
inline constexpr int32_t kEditorCombo = 4;

// A load: ok false when the query could not be read (error says why); the
// grid then holds no data row.
struct CargaRrHh {
    bool ok = false;
    int32_t filas = 0;
    std::string error;
};

// A row the save refuses: its grid row, the cell to select and the message.
struct FallaRrHh {
    int32_t fila = -1;
    int32_t col = -1;
    std::string mensaje;
    bool Hay() const { return fila >= 0; }
};

// The human-resources windows edit only with both PrivRrHh and PrivIngRemu.
bool PuedeEditarRrHh(const PayrollContext& ctx);

// True when every listed column of the row is empty after trimming.
bool FilaVaciaRrHh(const GridModel& g, int32_t fila, const std::vector<int32_t>& cols);

// The message of a name chosen twice in the grid.
inline constexpr const char* kMsgEmpleadoRepetido = "Ya existe este empleado en la lista";

// The first new row ("I", with a name) whose employee another visible row of
// the grid holds, or that already has a row in tabla for the open company
// (one the search may hide): a refusal that names the row; none otherwise.
FallaRrHh ChequeaEmpleadosNuevos(PayrollContext& ctx, const GridModel& g, const std::string& tabla,
                                 int32_t colIdEmpl, int32_t colNombre, int32_t colEstado, const std::string& que);

// Ends a load query: the name search (busqueda, blank for all), the
// private-payroll filter and the order by employee name.
void FiltroNombreRrHh(std::string& sql, const PayrollContext& ctx, const std::string& busqueda);

// Reads a load query into g below its fixed rows: one row per record with
// its Id, IdEmpl and Nombre in the given columns and the rest written by
// llena(q, fila).  A failed read leaves no data row and says why; after a
// good one, filasVacias (0 or more) empty rows are added for new entries.
CargaRrHh CargaFilasRrHh(GridModel& g, const std::string& sql, const DbParams& p, int32_t colId,
                         int32_t colIdEmpl, int32_t colNombre,
                         const std::function<void(const Consulta& q, int32_t fila)>& llena,
                         int32_t filasVacias = -1);

// Another clerk may change or delete a row between a window's search and its
// save.  The window keeps the rows its search may show (FilasCargadas, taken
// before the search's own query and completed by TomaMostradasRrHh), and
// VigilaRrHh makes its save check the stored rows it updates or deletes: the
// rows marked "U" or "D" with a key and an employee's name.
void TomaMostradasRrHh(FilasCargadas& cargadas, const GridModel& g, int32_t colId);
void VigilaRrHh(PlanGrabacion& plan, FilasCargadas& cargadas, const GridModel& g, int32_t colId, int32_t colNombre,
                int32_t colEstado);

// A grid with one row per record of tabla, keyed by Id within the company.
struct TablaRrHh {
    const char* origen;  // the window's caption
    const char* tabla;
    int32_t colId, colIdEmpl, colNombre, colEstado;
    const char* insert;  // values: idEmpl, IdEmpresa, then the row's
    const char* update;  // values: the row's, then Id and IdEmpresa
};
// Its save plan: rows without a state or a name are left out; the deletions
// ("D", stored rows only) go first, so that an employee deleted and added
// again in one pass does not meet the one-row-per-employee key; then the
// new ("I") and changed ("U", one row expected) rows with valores(fila).
PlanGrabacion PlanTablaRrHh(const PayrollContext& ctx, const GridModel& g, const TablaRrHh& t,
                            const std::function<DbParams(int32_t fila)>& valores);

}  // namespace qsr
