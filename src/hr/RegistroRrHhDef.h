// The six human-resources registers (work accidents, training courses,
// mutual medical exams, family group, career history, education) share one
// editable grid: column 0 the record's Id, 1 the employee's idEmpl, 2 the
// employee's name, then the register's own columns and, last, the row state
// ("I" new, "U" changed, "D" deleted and hidden).  A register is data
// (RegistroRrHhDef: caption, table, columns, period, required columns,
// checks, print widths); the functions below set up, load, edit, check and
// save any of them over the grid model, without a window.  The few rules
// one register alone has (rest days, the family member's RUT and age, the
// education level's cells) are switched on by the register's id.
//
// Not here: the window (ui/hr/FrmRegistroRrHh) and its search boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hr/GrillaRrHh.h"
#include "hr/ListasRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ParamEmpresa.h"

namespace qsr {

class GridModel;
struct PayrollContext;

enum class RegistroRrHh { AccidenteTrab, Capacitacion, ExamenMutual, GrupoFamiliar, HistorialEmpresa, NivelEstudios };

enum class TipoColRrHh {
    Oculta,    // a hidden value column (code, day number, Id, state)
    Empleado,  // column 2: the employee list
    Lista,     // drop-down list; its code lives in colDato
    Combo,     // free text with a list of texts already typed
    Fecha,     // dd/mm/yyyy; its day number lives in colDato
    Numero,    // a whole number
    Texto,     // free text
    SiNo,      // "Si", "No" or blank, toggled without an editor
    Rut,       // a family member's RUT, shown with dots and check digit
    Edad,      // completed years, worked out from the birth date
};

// How a number column shows its value.
enum class FmtNumRrHh { BlancoSiCero, Miles, ComoEsta };

struct ColRrHh {
    int32_t col = 0;
    const char* titulo1 = "";
    const char* titulo2 = "";
    int32_t ancho = 0;
    int16_t alinea = -1;  // grid alignment, -1 the default
    TipoColRrHh tipo = TipoColRrHh::Oculta;
    const char* campo = nullptr;  // the table's field (nullptr: not stored)
    int32_t largo = 0;            // longest text typed and stored (0 none)
    int32_t colDato = -1;         // hidden code or day-number column
    ListaRh lista = {};           // coded value list (Lista columns)
    FmtNumRrHh fmt = FmtNumRrHh::BlancoSiCero;
};

enum class PeriodoRrHh { Ninguno, Fecha, Ano };

struct RegistroRrHhDef {
    RegistroRrHh id;
    const char* nombreVentana;  // "FrmAccidenteTrab"
    const char* caption;
    const char* tabla;
    int32_t columnas;  // grid columns, the state column last
    std::vector<ColRrHh> cols;  // every column that has a title, a field or an editor
    PeriodoRrHh periodo = PeriodoRrHh::Fecha;
    const char* campoPeriodo = "FechaInicio";
    const char* etiquetaDesde = "Fecha inicio desde:";
    const char* ordenExtra = "";  // ", T.FechaInicio" after the employee's keys
    std::vector<int32_t> colsCompletas;  // a row above a new one must have these
    bool unoPorEmpleado = false;  // one row per employee in the list
    // One employee: the compact layout (no search, the long text edited in
    // the box under the grid, the employee's row ready when he has none).
    bool compacto = false;
    int32_t colLarga = -1;  // the column the box under the grid shows
    const char* etiquetaCaja = "";
    std::vector<int32_t> colsAyudaFecha;  // columns whose hint is the date format
    const char* preguntaImpresion = nullptr;  // Yes landscape, No portrait; none: fixed
    bool imprimeApaisado = false;             // orientation without a question

    int32_t ColEstado() const { return columnas - 1; }
    const ColRrHh* Col(int32_t col) const;
};

inline constexpr int32_t kRegId = 0;
inline constexpr int32_t kRegIdEmpl = 1;
inline constexpr int32_t kRegNombre = 2;

// The six registers.
const RegistroRrHhDef& RegAccidenteTrab();
const RegistroRrHhDef& RegCapacitacion();
const RegistroRrHhDef& RegExamenMutual();
const RegistroRrHhDef& RegGrupoFamiliar();
const RegistroRrHhDef& RegHistorialEmpresa();
const RegistroRrHhDef& RegNivelEstudios();

// Columns the windows and tests name.
namespace acc {
inline constexpr int32_t Tipo = 3, CodTipo = 4, Clasif = 5, CodClasif = 6, Inicio = 7, DiaInicio = 8, Termino = 9,
                         DiaTermino = 10, Alta = 11, DiaAlta = 12, Reposo = 13, Patologia = 14, Estado = 15;
}
namespace cap {
inline constexpr int32_t Desc = 3, Horas = 4, Institucion = 5, Inicio = 6, DiaInicio = 7, Termino = 8,
                         DiaTermino = 9, Sence = 10, Estado = 11;
}
namespace exa {
inline constexpr int32_t Tipo = 3, DiaExamen = 4, Examen = 5, DiaVenc = 6, Venc = 7, Medidas = 8, Estado = 9;
}
namespace fam {
inline constexpr int32_t Rut = 3, Nombre = 4, Nacim = 5, DiaNacim = 6, Edad = 7, Sexo = 8, CodSexo = 9,
                         Parentesco = 10, Tipo = 11, CodTipo = 12, Inicio = 13, DiaInicio = 14, Termino = 15,
                         DiaTermino = 16, Caja = 17, Estado = 18;
}
namespace his {
inline constexpr int32_t Obra = 3, IdCCosto = 4, CCosto = 5, Inicio = 6, DiaInicio = 7, Termino = 8, DiaTermino = 9,
                         Cargo = 10, Causal = 11, CodNormas = 12, Normas = 13, Estado = 14;
}
namespace niv {
inline constexpr int32_t Nivel = 3, CodNivel = 4, Completo = 5, UltCurso = 6, Carrera = 7, Anos = 8, AnoTermino = 9,
                         Certif = 10, Estado = 11;
}

inline constexpr const char* kMsgAnteriorIncompleto = "Registro anterior incompleto.";
inline constexpr const char* kMsgFechasAccidente = "Fecha de inicio o término inválida.";
inline constexpr const char* kMsgTerminoAnterior = "La fecha de término es anterior a la fecha de inicio.";
inline constexpr const char* kMsgRutInvalido = "RUT inválido.";
inline constexpr const char* kAyudaFecha = "Formato fecha: dd/mm/aaaa";

// What the edit of a cell needs from outside the grid.
struct EntornoRrHh {
    int32_t hoy = 0;          // today's day number
    bool validaRut = true;    // the company checks RUT check digits
    bool unEmpleado = false;  // opened for one employee
};

// Columns, widths, alignments and the two title rows; empty rows to fill.
void PreparaRegistroRrHh(const RegistroRrHhDef& def, GridModel& g);

// The load: the open company's records, for one employee (idEmpl above 0,
// no period) or for all in the period desde..hasta (day numbers, or years
// for the education register) whose name holds every word of busqueda;
// private-roll employees only for a user with that right.  The grid keeps
// its heading rows and gets one row per record; a query that fails leaves
// no data row (ok false).  hoy: for the family member's age.
CargaRrHh CargaRegistroRrHh(PayrollContext& ctx, const RegistroRrHhDef& def, GridModel& g, int32_t idEmpl,
                            int32_t desde, int32_t hasta, const std::string& busqueda, int32_t hoy);

// Before an edit: the editor the cell opens (tipo 0: none).  A yes/no cell
// toggles on the spot (alterna; the row is marked), a cell that the row's
// education level does not use is emptied, and an employee cell under an
// incomplete row gives mensaje.
struct AntesEdicionRrHh {
    EditorCelda editor;
    bool alterna = false;
    std::string mensaje;
};
AntesEdicionRrHh AntesDeEditarRrHh(const RegistroRrHhDef& def, GridModel& g, int32_t fila, int32_t col,
                                   const EntornoRrHh& env);

// After an edit: texto is the typed or chosen text (rewritten as the cell
// will show it), dato the chosen list item's data (-1 none).  respuesta 1
// takes the text and marks the row; 2 refuses it and leaves the row as it
// was; 4 keeps the typed text, marks the row and asks for a correction.
// mensaje, when set, is shown (with colSelecciona, when set, selected).
// sugerencia: a combo text to offer in the rows edited next.
struct DespuesEdicionRrHh {
    int16_t respuesta = 1;
    std::string mensaje;
    int32_t colSelecciona = -1;
    bool sugerencia = false;
};
DespuesEdicionRrHh DespuesDeEditarRrHh(const RegistroRrHhDef& def, GridModel& g, int32_t fila, int32_t col,
                                       std::string& texto, int32_t dato, const EntornoRrHh& env);

// The checks of the visible rows down to the first without an employee, in
// the register's order; the message counts visible rows ("En el registro
// n ...").
FallaRrHh ChequeaRegistroRrHh(const RegistroRrHhDef& def, const GridModel& g, const EntornoRrHh& env);

// The save's statements, one per marked row in grid order, values bound,
// texts within their field sizes; an update or delete must hit its row.
PlanGrabacion PlanRegistroRrHh(const PayrollContext& ctx, const RegistroRrHhDef& def, const GridModel& g);

// The texts already typed into a free-text column of the register, for the
// open company only, in title case and once each (compared without regard
// to case).
std::vector<std::string> SugerenciasRrHh(const PayrollContext& ctx, const RegistroRrHhDef& def, int32_t col);
// The open company's ordinary cost centres by description (data idCCosto).
ItemsLista ItemsCCostosRrHh(const PayrollContext& ctx);
// The items of a coded list column (the sex list "F", "M" without a blank;
// the others " " first).
ItemsLista ItemsColRrHh(const ColRrHh& c);

// Completed years from the birth day to hoy (blank for no birth day).
std::string EdadRrHh(int32_t nacimiento, int32_t hoy);

// The printed widths (twips, 0 leaves a column out) from the grid's widths.
std::vector<int32_t> AnchosImpresionRrHh(const RegistroRrHhDef& def, const std::vector<int32_t>& anchos,
                                         bool apaisado);

}  // namespace qsr
