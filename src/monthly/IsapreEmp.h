// The health-plan grid of a month ("Imposiciones en Salud"): one row per
// employee with the insurer (a private Isapre or FONASA), the plan value
// (0 the legal percentage, below 100 UF, from 100 up pesos), the GES value
// and the additional amount with their units, and the contract number.
// The columns by number, the lists the grid offers, the load of a month
// (with the correction of FONASA rows that carry a plan value, the insurer
// checked against the employee record, the copy of the previous month and
// the employees still without a row), and the rules of each cell.  The
// grid row is the record: the save (IsapreEmpGraba.h) writes it as it
// stands.  Messages go through the typed doors of common/Msg.h or come
// back as notices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

enum ColIsapre : int32_t {
    kIsEmpleado = 0,
    kIsRut = 1,
    kIsIsapre = 2,
    kIsPlan = 3,          // "Plan en UF"
    kIsAdic = 4,          // additional amount
    kIsNomMonAdic = 5,    // its unit's name
    kIsGes = 6,
    kIsNomTipoGes = 7,    // the GES unit's name
    kIsContrato = 8,      // contract number (FUN)
    // hidden
    kIsIdIsapre = 9,
    kIsIdIsapreFicha = 10,  // the insurer of the employee record
    kIsIdEmpl = 11,
    kIsMonAdic = 12,      // unit of the additional amount: 2 pesos, 3 UF
    kIsTipoValor = 13,    // unit of the GES value
    kIsIdIsapreEmp = 14,  // empty: not stored yet
    kIsEstado = 15,
    kIsCols = 16,
};

inline constexpr int32_t kIsPrimeraFila = 1;
inline constexpr int32_t kIdFonasa = 1;
// A plan value from this one up is a plan in pesos; below it, in UF.
inline constexpr double kPlanEnPesos = 100;
// Value kinds of the units: pesos and UF.
inline constexpr int32_t kUnidadPesos = 2;
inline constexpr int32_t kUnidadUF = 3;

// The grid as the window lays it out: 16 columns, one title row, the hidden
// columns at width 0.
void SetupGridIsapre(GridModel& g);

// A plan value as the grid shows it: "#,##0" from 100 up, else "#,##0.0000".
std::string FmtPlanIsapre(double valor);
// An amount in its unit: "#,##0.0000" for UF, else "#,##0".
std::string FmtUnidadIsapre(int32_t unidad, double valor);
// The name of a value kind (" $ ", "U.F.", ...); "" for another code.
std::string NombreUnidad(int32_t unidad);

// The note under the grid on the two encodings of the plan value.
std::string NotaPlanIsapre();

// The insurers the grid offers (names not starting with "-"), by name, in
// title case, with their idIsapre.
struct IsapreOfrecida {
    std::string nombre;
    int32_t idIsapre = 0;
};
std::vector<IsapreOfrecida> LeeIsapresOfrecidas();

// What a search or a load works on.
struct FiltroIsapre {
    int32_t anoMes = 0;        // the month searched
    int32_t idCCosto = -1;     // -1 all, -2 none, above 0 one
    int32_t idEmplFiltro = 0;  // one employee (the salary card), 0 all
};

// The employee list of the grid's name column: active employees with a
// salary row in the month or the month before (of the cost centre chosen),
// the private roll hidden from a user without the right.  Columns: Nombre,
// idEmpl, Isapre (the record's insurer), idIsapre, Rut.
std::string SqlEmplIsapre(const PayrollContext& ctx, const FiltroIsapre& f);

struct CargaIsapre {
    FiltroIsapre filtro;
    bool mesCerrado = false;
    bool copia = false;                 // the previous month's rows, as new rows
    bool mantener = false;              // copy: keep the month's stored rows, copy the missing employees only
    std::vector<int32_t> conservados;   // copy keeping them: the employees of the stored rows the grid keeps
    // Where a search (not a copy) keeps the month's stored rows as read,
    // for the save's check; nullptr: not kept.
    FilasCargadas* cargadas = nullptr;
};

// An active employee of the month still without a row.
struct EmplRestante {
    int32_t idEmpl = 0;
    std::string nombre;
    std::string rut;      // as stored
    int32_t idIsapre = 0;
    std::string isapre;
};

struct ResultadoCargaIsapre {
    int32_t cargadas = 0;               // rows filled from IsapreEmp in this pass
    std::vector<Aviso> avisos;          // FONASA corrections and insurer mismatches, in row order
    std::vector<EmplRestante> restantes;  // to offer (only with rows loaded, an open month and no employee filter)
};

// Fills the grid from IsapreEmp of the month (in copy mode the month
// before, from the first row without a stored key when the stored rows are
// kept, which then become new rows too).  A FONASA row with a plan value
// is shown with 0 and marked changed.  Nothing is written.  A query that
// cannot be read throws QsrError (already reported).
ResultadoCargaIsapre LoadIsapreEmp(PayrollContext& ctx, GridModel& g, const CargaIsapre& p);

// Appends the remaining employees as new rows after the last filled row;
// returns how many.
int32_t AgregaRestantesIsapre(GridModel& g, const std::vector<EmplRestante>& restantes);

// Data rows down to the last row with an employee.
int32_t FilasIsapre(const GridModel& g);

// ---- the cells ----
// The editor of a cell (before-edit): 0 none, 1 text box, 3 list; for a text
// box largo receives its longest text (0 none).  The plan and GES cells are
// first rewritten as plain numbers.
int32_t EditorCeldaIsapre(GridModel& g, int32_t row, int32_t col, bool mesCerrado, int32_t& largo);

// The employee chosen in a row: refused (false, after its warning) when
// another visible row shows him.
struct EmplElegido {
    int32_t idEmpl = 0;
    std::string nombre;
    std::string isapre;
    int32_t idIsapre = 0;
    std::string rut;      // as stored
};
bool EligeEmpleadoIsapre(GridModel& g, int32_t row, const EmplElegido& e, std::string& texto);
// The insurer chosen in a row; FONASA clears the GES and the additional amount.
void EligeIsapre(GridModel& g, int32_t row, int32_t idIsapre);
// A typed value or a chosen unit (columns 3 to 8): texto is rewritten as the
// cell shows it; unit is the key chosen in columns 5 and 7.  False refuses a
// plan, GES or additional amount that is no number (after its warning): the
// cell keeps what it had.
bool ValorCeldaIsapre(GridModel& g, int32_t row, int32_t col, std::string& texto, int32_t unidad);
// Marks an edited row for the save: "I" when not stored, else "U" (an "I" stays).
void MarcaFilaIsapre(GridModel& g, int32_t row);

}  // namespace qsr
