// Set-up, load, edit rules, checks and save of the human-resources
// registers over the grid model (see RegistroRrHhDef.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "app/Vocabularios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/TextFold.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/DbValue.h"
#include "db/SqlBuilders.h"
#include "grid/DateText.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "hr/RegistroRrHhDef.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/PayrollContext.h"
#include "payroll/SqlLiq.h"

namespace qsr {

namespace {

using T = TipoColRrHh;

// The visible text without surrounding blanks; the required-cell checks test it for empty.
std::string Trim(const GridModel& g, int32_t fila, int32_t col) { return TrimBlanks(g.TextMatrix(fila, col)); }

// A day number or code kept in a hidden cell (0 for none).
int32_t Numero(const GridModel& g, int32_t fila, int32_t col) {
    // Values at or below zero read as 0, the same as no value; a positive value is rounded, so
    // 12.6 gives 13.
    const double v = ValDbl(g.TextMatrix(fila, col));
    return v > 0 ? static_cast<int32_t>(std::lround(v)) : 0;
}

// The day a date column holds: none when its visible text is empty, so a
// blanked date is never stored with the day it had before.
int32_t DiaDe(const RegistroRrHhDef& def, const GridModel& g, int32_t fila, int32_t colFecha) {
    if (Trim(g, fila, colFecha).empty()) return 0;
    // colFecha must be a described date column, since its Col entry is dereferenced to find the
    // hidden day column.
    return Numero(g, fila, def.Col(colFecha)->colDato);
}

// A day of zero or less gives an empty text, which is how a date with no day is shown.
std::string Fecha(int32_t dia) { return dia > 0 ? FmtFecha(dia, "dd/mm/yyyy") : std::string(); }

// A NULL field reads as 0, so a missing code, day or number loads as none.
int32_t Entero(const Consulta& q, const char* campo) { return q.IsNull(campo) ? 0 : q.Lng(campo); }

// The number and check digit as typed ("12.345.678-5", "12345678-5",
// "123456785"); false when either part is missing.
bool PartesRut(const std::string& texto, int32_t& numero, std::string& digito) {
    // Dots are dropped first, so "12.345.678-5" becomes "12345678-5".
    std::string s;
    for (char ch : TrimBlanks(texto))
        if (ch != '.') s += ch;
    const auto guion = s.find('-');
    std::string cuerpo;
    // With a hyphen: the body is "12345678" and the digit is "5". Without one, the last character
    // is the digit, so "123456785" splits the same way. A lone character leaves the body empty.
    if (guion != std::string::npos) {
        cuerpo = s.substr(0, guion);
        digito = s.substr(guion + 1);
    } else if (s.size() >= 2) {
        cuerpo = s.substr(0, s.size() - 1);
        digito = s.substr(s.size() - 1);
    }
    // Upper-cased, so a typed "k" is accepted as "K".
    digito = UCase(TrimBlanks(digito));
    numero = RutNumSinDigito(cuerpo);
    return numero > 0 && digito.size() == 1 && (std::isdigit(static_cast<unsigned char>(digito[0])) || digito == "K");
}

// "0-0" is refused outright. Otherwise the text must pass RutOk under the company setting and
// split into parts; with checking on, RutNum must also be positive.
bool RutAceptable(const std::string& texto, bool validaRut) {
    const std::string t = TrimBlanks(texto);
    if (t.empty() || t == "0-0" || !RutOk(t, validaRut)) return false;
    int32_t n = 0;
    std::string dv;
    if (!PartesRut(t, n, dv)) return false;
    return !validaRut || RutNum(t) > 0;
}

// The row above a new one that must be complete: the nearest visible row.
int32_t FilaAnterior(const GridModel& g, int32_t fila) {
    // Rows of height 0 (deleted, hidden rows) are skipped. The result is -1 when only heading rows
    // lie above.
    for (int32_t r = fila - 1; r >= g.FixedRows(); --r)
        if (g.RowHeight(r) > 0) return r;
    return -1;
}

// True as soon as any required column of the row is blank.
bool Incompleta(const RegistroRrHhDef& def, const GridModel& g, int32_t fila) {
    for (int32_t c : def.colsCompletas)
        if (Trim(g, fila, c).empty()) return true;
    return false;
}

void Marca(const RegistroRrHhDef& def, GridModel& g, int32_t fila) {
    // Marks the row as changed through the shared row helper, which is given the Id column and the
    // state column.
    GridRowDel(g, fila, "U", kRegId, def.ColEstado(), true);
}

// The education level's own cells: the last course for basic and middle
// education, the career and years for higher and technical.
bool NivelUsaCelda(const GridModel& g, int32_t fila, int32_t col) {
    // Codes 1 and 2 use the last-course cell, and 3 and 4 the career and years cells. For example,
    // with level 3 the UltCurso cell reports false, so the edit empties it and opens no editor.
    const int32_t nivel = Numero(g, fila, niv::CodNivel);
    if (col == niv::UltCurso) return nivel == 1 || nivel == 2;
    if (col == niv::Carrera || col == niv::Anos) return nivel == 3 || nivel == 4;
    return true;
}

// The checks of each register, in order: the cell that fails, the text
// after "En el registro n" and the test.
struct Chequeo {
    // The cell selected when the check fails.
    int32_t col;
    // The text after "En el registro n".
    const char* texto;
    // True when the row fails; it gets the register, grid, row and environment.
    bool (*falla)(const RegistroRrHhDef&, const GridModel&, int32_t, const EntornoRrHh&);
};

// A capture-less lambda with the check's signature, which converts to the function pointer in
// Chequeo. The unused-parameter markers quiet checks that need neither the register nor the
// environment.
#define FALLA                                                                                    \
    []([[maybe_unused]] const RegistroRrHhDef& d, const GridModel& g, int32_t f, \
       [[maybe_unused]] const EntornoRrHh& e) -> bool

// Each register's list is built once. Its order is the order of the messages, since the first
// check that fails is the one reported.
const std::vector<Chequeo>& Chequeos(RegistroRrHh id) {
    // The classification is required only when the accident type's code is not 1. The
    // inverted-period test comes after both dates are known to be filled.
    static const std::vector<Chequeo> accidente = {
        {acc::Tipo, " falta ingresar el tipo de accidente.", FALLA { return Trim(g, f, acc::Tipo).empty(); }},
        {acc::Clasif, " falta ingresar la clasificación del accidente.",
         FALLA { return Numero(g, f, acc::CodTipo) != 1 && Trim(g, f, acc::Clasif).empty(); }},
        {acc::Inicio, " el periodo de reposo está incompleto.",
         FALLA { return Trim(g, f, acc::Inicio).empty() || Trim(g, f, acc::Termino).empty(); }},
        {acc::Inicio, " el periodo de reposo es inválido.",
         FALLA { return DiaDe(d, g, f, acc::Termino) < DiaDe(d, g, f, acc::Inicio); }},
    };
    // The end date is optional and is compared only when it holds a day.
    static const std::vector<Chequeo> capacitacion = {
        {cap::Desc, " falta ingresar la descripción de la capacitación.",
         FALLA { return Trim(g, f, cap::Desc).empty(); }},
        {cap::Institucion, " falta ingresar la institución educativa.",
         FALLA { return Trim(g, f, cap::Institucion).empty(); }},
        {cap::Inicio, " falta ingresar la fecha de inicio.", FALLA { return Trim(g, f, cap::Inicio).empty(); }},
        {cap::Inicio, " la fecha de término es anterior a la fecha de inicio.", FALLA {
             const int32_t fin = DiaDe(d, g, f, cap::Termino);
             return fin > 0 && DiaDe(d, g, f, cap::Inicio) > fin;
         }},
    };
    // An exam dated after the environment's today fails.
    static const std::vector<Chequeo> examen = {
        {exa::Tipo, " falta ingresar el tipo de exámen.", FALLA { return Trim(g, f, exa::Tipo).empty(); }},
        {exa::Examen, " falta ingresar la fecha del examen.", FALLA { return Trim(g, f, exa::Examen).empty(); }},
        {exa::Examen, " la fecha del exámen es posterior a hoy.",
         FALLA { return DiaDe(d, g, f, exa::Examen) > e.hoy; }},
    };
    // The start date is required only when Caja is flagged yes (1). The RUT test re-runs the same
    // acceptance as the edit, so a RUT kept by respuesta 4 still blocks the save.
    static const std::vector<Chequeo> familia = {
        {fam::Rut, " falta ingresar lel RUT de la carga.", FALLA { return Trim(g, f, fam::Rut).empty(); }},
        {fam::Rut, " el RUT de la carga es inválido.",
         FALLA { return !RutAceptable(g.TextMatrix(f, fam::Rut), e.validaRut); }},
        {fam::Nombre, " falta ingresar el nombre de la carga.", FALLA { return Trim(g, f, fam::Nombre).empty(); }},
        {fam::Nacim, " falta ingresar la fecha de nacimiento.", FALLA { return Trim(g, f, fam::Nacim).empty(); }},
        {fam::Nacim, " la fecha de nacimiento es posterior a hoy.",
         FALLA { return DiaDe(d, g, f, fam::Nacim) > e.hoy; }},
        {fam::Sexo, " falta ingresar el sexo.", FALLA { return Trim(g, f, fam::Sexo).empty(); }},
        {fam::Inicio, " falta ingresar la fecha de inicio.",
         FALLA { return FlagSiNoRh(g.TextMatrix(f, fam::Caja)) == 1 && Trim(g, f, fam::Inicio).empty(); }},
        {fam::Inicio, " la fecha de inicio es anterior a la fecha de nacimiento.", FALLA {
             const int32_t inicio = DiaDe(d, g, f, fam::Inicio);
             return inicio > 0 && DiaDe(d, g, f, fam::Nacim) > inicio;
         }},
        {fam::Termino, " la fecha de término es anterior a la fecha de inicio.", FALLA {
             const int32_t fin = DiaDe(d, g, f, fam::Termino);
             return fin > 0 && DiaDe(d, g, f, fam::Inicio) > fin;
         }},
    };
    // The end date is optional and is checked against the start only when set.
    static const std::vector<Chequeo> historial = {
        {his::CCosto, " falta ingresar el centro de costo.", FALLA { return Trim(g, f, his::CCosto).empty(); }},
        {his::Inicio, " falta ingresar la fecha de inicio.", FALLA { return Trim(g, f, his::Inicio).empty(); }},
        {his::Inicio, " la fecha de término es anterior a la fecha de inicio.", FALLA {
             const int32_t fin = DiaDe(d, g, f, his::Termino);
             return fin > 0 && DiaDe(d, g, f, his::Inicio) > fin;
         }},
        {his::Cargo, " falta ingresar el cargo.", FALLA { return Trim(g, f, his::Cargo).empty(); }},
    };
    // The education level is required first, then the Completo answer.
    static const std::vector<Chequeo> estudios = {
        {niv::Nivel, " falta ingresar el nivel de estudios.", FALLA { return Trim(g, f, niv::Nivel).empty(); }},
        // A blank left by the toggle is an answer (not completed); only a
        // cell never touched is missing.
        {niv::Completo, " falta indicar si los estudios han sido completados o no.",
         FALLA { return g.TextMatrix(f, niv::Completo).empty(); }},
    };
    // NivelEstudios breaks out to the return after the switch, so every path returns a list.
    switch (id) {
        case RegistroRrHh::AccidenteTrab: return accidente;
        case RegistroRrHh::Capacitacion: return capacitacion;
        case RegistroRrHh::ExamenMutual: return examen;
        case RegistroRrHh::GrupoFamiliar: return familia;
        case RegistroRrHh::HistorialEmpresa: return historial;
        case RegistroRrHh::NivelEstudios: break;
    }
    return estudios;
}

#undef FALLA

// A typed date: the day read day-month-year into the hidden column and the
// text rewritten dd/mm/yyyy; a blank or unreadable text empties both.
int32_t LeeFecha(std::string& texto) {
    // Read in day-month-year order. A result at or below zero, or a blank text, gives day 0; the
    // cast drops any fraction of a day.
    const std::string t = TrimBlanks(texto);
    const double d = t.empty() ? 0 : ParseFecha(t, "dmy");
    const int32_t dia = d > 0 ? static_cast<int32_t>(d) : 0;
    // The caller's text becomes the dd/mm/yyyy form of the day read, or empty when none was read.
    texto = Fecha(dia);
    return dia;
}

}  // namespace

// Whole years: the year difference, less one when today's month and day come before the
// birthday's. Born month 6 day 15 and checked on month 6 day 14 thirty years on gives 29. A birth
// after today gives a negative count and so a blank.
std::string EdadRrHh(int32_t nacimiento, int32_t hoy) {
    if (nacimiento <= 0) return "";
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    CivilFromDays(nacimiento, y1, m1, d1);
    CivilFromDays(hoy, y2, m2, d2);
    int anos = y2 - y1;
    if (m2 < m1 || (m2 == m1 && d2 < d1)) --anos;
    return anos >= 0 ? std::to_string(anos) : "";
}

void PreparaRegistroRrHh(const RegistroRrHhDef& def, GridModel& g) {
    // Drawing is held off while the grid is rebuilt and turned back on at the end.
    g.SetRedraw(false);
    g.SetCols(def.columnas);
    // Three rows so that two can become fixed with one left over.
    g.SetRows(3);
    g.SetFixedRows(2);
    g.SetFixedCols(0);
    GridAlign(g, true);
    // Every column starts hidden and untitled, so the undescribed code, day, Id and state columns
    // stay at width 0.
    for (int32_t c = 0; c < def.columnas; ++c) {
        g.SetColWidth(c, 0);
        g.SetTextMatrix(0, c, "");
        g.SetTextMatrix(1, c, "");
    }
    // Only described columns get a width, an alignment (when not -1) and the two title rows.
    for (const ColRrHh& c : def.cols) {
        g.SetColWidth(c.col, c.ancho);
        if (c.alinea >= 0) g.SetColAlignment(c.col, c.alinea);
        g.SetTextMatrix(0, c.col, c.titulo1);
        g.SetTextMatrix(1, c.col, c.titulo2);
    }
    // Back to the two heading rows only, and then the rows to fill are added.
    g.SetRows(g.FixedRows());
    GridAddRow(g, 0);
    g.SetRedraw(true);
}

CargaRrHh CargaRegistroRrHh(PayrollContext& ctx, const RegistroRrHhDef& def, GridModel& g, int32_t idEmpl,
                            int32_t desde, int32_t hasta, const std::string& busqueda, int32_t hoy) {
    // Table and field names come from the definition; every value in the query is bound.
    const std::string t = def.tabla;
    const bool historial = def.id == RegistroRrHh::HistorialEmpresa;
    // Field and table names come from the register's definition only; every
    // value is bound.
    std::string sql = "SELECT " + t + ".Id, " + t + ".IdEmpl, " + SqlNombreEmpl(true);
    for (const ColRrHh& c : def.cols)
        if (c.campo && c.tipo != T::Empleado) sql += ", " + t + "." + c.campo + " AS " + c.campo;
    // The cost-centre description is joined for the career-history register. The LEFT JOIN keeps
    // records whose cost centre is not found.
    if (historial) sql += ", CCostos.Descrip AS DescripCCosto";
    sql += " FROM " + t + " INNER JOIN Empleados ON " + t + ".idEmpresa=Empleados.idEmpresa And " + t +
           ".idEmpl=Empleados.idEmpl";
    if (historial)
        sql += " LEFT JOIN CCostos ON " + t + ".idEmpresa=CCostos.idEmpresa And " + t + ".IdCCosto=CCostos.idCCosto";
    sql += " WHERE " + t + ".idEmpresa=?";
    DbParams p{DbValue(ctx.empresa.idEmpresa)};
    // One employee: his records in every period. Otherwise, unless the register has no period,
    // desde..hasta bounds the period field inclusively.
    if (idEmpl > 0) {
        sql += " AND Empleados.idEmpl=?";
        p.push_back(DbValue(idEmpl));
    } else if (def.periodo != PeriodoRrHh::Ninguno) {
        sql += " AND " + t + "." + def.campoPeriodo + " BETWEEN ? AND ?";
        p.push_back(DbValue(desde));
        p.push_back(DbValue(hasta));
    }
    // Appends the name-word filter and the private-roll restriction; ordenExtra then extends the
    // ORDER BY list.
    FiltroNombreRrHh(sql, ctx, busqueda);
    sql += def.ordenExtra;
    // One employee in the compact layout: just his rows (the window adds his
    // empty row when he has none).
    const int32_t vacias = def.compacto && idEmpl > 0 ? -1 : 3;

    // Fills each loaded row: every described stored column except the employee's, which the shared
    // loader fills.
    return CargaFilasRrHh(g, sql, p, kRegId, kRegIdEmpl, kRegNombre, [&](const Consulta& q, int32_t f) {
        for (const ColRrHh& c : def.cols) {
            if (!c.campo || c.tipo == T::Empleado) continue;
            switch (c.tipo) {
                // The code always goes to the hidden column (0 for NULL). The text comes from the
                // coded list, else from the joined cost-centre description, else from Sexos for
                // codes 0 and 1.
                case T::Lista: {
                    const int32_t codigo = Entero(q, c.campo);
                    g.SetTextMatrix(f, c.colDato, std::to_string(codigo));
                    std::string texto;
                    if (!c.lista.empty())
                        texto = TextoRh(c.lista, codigo);
                    else if (historial)
                        texto = TrimBlanks(q.Txt("DescripCCosto"));
                    else if (codigo >= 0 && codigo < 2)
                        texto = std::string(Sexos[static_cast<size_t>(codigo)]);
                    g.SetTextMatrix(f, c.col, texto);
                    break;
                }
                // The day goes to the hidden column (blank for none) and the dd/mm/yyyy text to
                // the visible one. A loaded birth date also fills Edad, which has no field of its
                // own.
                case T::Fecha: {
                    const int32_t dia = Entero(q, c.campo);
                    g.SetTextMatrix(f, c.colDato, dia > 0 ? std::to_string(dia) : "");
                    g.SetTextMatrix(f, c.col, Fecha(dia));
                    if (c.col == fam::Nacim && def.id == RegistroRrHh::GrupoFamiliar)
                        g.SetTextMatrix(f, fam::Edad, EdadRrHh(dia, hoy));
                    break;
                }
                // BlancoSiCero blanks zero and negatives; Miles groups thousands, so 1500 gets a
                // separator; ComoEsta shows the plain number.
                case T::Numero: {
                    const int32_t v = Entero(q, c.campo);
                    std::string s = std::to_string(v);
                    if (c.fmt == FmtNumRrHh::BlancoSiCero && v <= 0) s.clear();
                    if (c.fmt == FmtNumRrHh::Miles) s = Format(v, "#,##0");
                    g.SetTextMatrix(f, c.col, s);
                    break;
                }
                // The stored flag becomes its yes/no text.
                case T::SiNo: g.SetTextMatrix(f, c.col, SiNoRh(Entero(q, c.campo))); break;
                // Only the number is stored. FmtRut rebuilds the shown text, with dots and check
                // digit, from that number.
                case T::Rut: {
                    const int32_t n = RutNumSinDigito(q.Txt(c.campo));
                    g.SetTextMatrix(f, c.col, FmtRut(n));
                    break;
                }
                // Texto and Combo show the stored text trimmed.
                default: g.SetTextMatrix(f, c.col, TrimBlanks(q.Txt(c.campo))); break;
            }
        }
    }, vacias);
}

AntesEdicionRrHh AntesDeEditarRrHh(const RegistroRrHhDef& def, GridModel& g, int32_t fila, int32_t col,
                                   const EntornoRrHh& env) {
    AntesEdicionRrHh r;
    // Heading rows and rows past the end open no editor.
    if (fila < g.FixedRows() || fila >= g.Rows()) return r;
    const ColRrHh* c = def.Col(col);
    // Hidden columns have no description and open nothing.
    if (!c) return r;
    if (c->tipo == T::Empleado) {
        // A stored record keeps its employee: the save never moves it.
        if (!g.TextMatrix(fila, kRegId).empty()) return r;
        // The compact one-employee layout keeps its employee fixed.
        if (env.unEmpleado && def.compacto) return r;
        // Blocked with a message while the nearest visible row above lacks a required cell.
        const int32_t antes = FilaAnterior(g, fila);
        if (antes >= 0 && Incompleta(def, g, antes)) {
            r.mensaje = kMsgAnteriorIncompleto;
            return r;
        }
        r.editor = {kEditorLista, 0};
        return r;
    }
    // Every other cell waits until the row has an employee.
    if (g.TextMatrix(fila, kRegIdEmpl).empty()) return r;
    // A cell the row's education level does not use is emptied and left closed.
    if (def.id == RegistroRrHh::NivelEstudios && !NivelUsaCelda(g, fila, col)) {
        g.SetTextMatrix(fila, col, "");
        return r;
    }
    switch (c->tipo) {
        // List cells take no length limit; combo and text-like cells are limited to the field's
        // largo (0 for none).
        case T::Lista: r.editor = {kEditorLista, 0}; break;
        case T::Combo: r.editor = {kEditorCombo, c->largo}; break;
        case T::Fecha:
        case T::Numero:
        case T::Texto:
        case T::Rut: r.editor = {kEditorTexto, c->largo}; break;
        // Yes/no cells cycle in place. No after-edit call follows, so the row is marked here.
        case T::SiNo:
            g.SetTextMatrix(fila, col, CicloSiNoRh(g.TextMatrix(fila, col)));
            Marca(def, g, fila);
            r.alterna = true;
            break;
        default: break;
    }
    return r;
}

DespuesEdicionRrHh DespuesDeEditarRrHh(const RegistroRrHhDef& def, GridModel& g, int32_t fila, int32_t col,
                                       std::string& texto, int32_t dato, const EntornoRrHh& env) {
    DespuesEdicionRrHh r;
    const ColRrHh* c = def.Col(col);
    // An undescribed column or a row outside the data is refused.
    if (!c || fila < g.FixedRows() || fila >= g.Rows()) {
        r.respuesta = 2;
        return r;
    }
    switch (c->tipo) {
        case T::Empleado:
            // A repeated employee is refused before the chosen data is checked. Data of 0 or less
            // means no employee was chosen and is also refused.
            if (def.unoPorEmpleado && EmpleadoEnOtraFila(g, fila, col, kRegIdEmpl, dato)) {
                r.respuesta = 2;
                r.mensaje = kMsgEmpleadoRepetido;
                return r;
            }
            if (dato <= 0) {
                r.respuesta = 2;
                return r;
            }
            g.SetTextMatrix(fila, kRegIdEmpl, std::to_string(dato));
            break;
        // The list item's data becomes the hidden code; a negative data empties it, which the save
        // reads as 0.
        case T::Lista: g.SetTextMatrix(fila, c->colDato, dato >= 0 ? std::to_string(dato) : ""); break;
        case T::Combo:
            // Cut to the field size. A non-empty text is offered as a suggestion in the rows
            // edited next.
            texto = LeftLen(TrimBlanks(texto), c->largo);
            r.sugerencia = !texto.empty();
            break;
        // Cut only when the column has a field size.
        case T::Texto: texto = c->largo > 0 ? LeftLen(TrimBlanks(texto), c->largo) : TrimBlanks(texto); break;
        case T::Numero: {
            // Kept as typed, only trimmed.
            if (c->fmt == FmtNumRrHh::ComoEsta) {
                texto = TrimBlanks(texto);
                break;
            }
            // Rounded, with negatives giving 0, so 3.6 gives 4. Miles groups the result; the
            // others show a blank for 0.
            const double v = ValDbl(texto);
            const int32_t n = v > 0 ? static_cast<int32_t>(std::lround(v)) : 0;
            texto = c->fmt == FmtNumRrHh::Miles ? Format(n, "#,##0") : (n > 0 ? std::to_string(n) : "");
            break;
        }
        case T::Fecha: {
            // Whether the raw text was blank, told apart from a non-blank text that reads no day,
            // which changes neither the rest days nor the hidden day check below.
            const bool vacia = TrimBlanks(texto).empty();
            std::string shown = texto;
            const int32_t dia = LeeFecha(shown);
            // Blanking either accident date resets rest days to "0". When both days are known the
            // rest days are end minus start: start day 100 and end day 110 give "10".
            if (def.id == RegistroRrHh::AccidenteTrab && (col == acc::Inicio || col == acc::Termino)) {
                if (vacia) {
                    g.SetTextMatrix(fila, acc::Reposo, "0");
                } else if (dia > 0) {
                    const int32_t inicio = col == acc::Inicio ? dia : DiaDe(def, g, fila, acc::Inicio);
                    const int32_t fin = col == acc::Termino ? dia : DiaDe(def, g, fila, acc::Termino);
                    if (inicio > 0 && fin > 0) {
                        // This returns before the hidden day and the row mark are written.
                        if (inicio > fin) {
                            // Refused: the row keeps the dates it showed.
                            r.respuesta = 2;
                            r.mensaje = kMsgFechasAccidente;
                            return r;
                        }
                        g.SetTextMatrix(fila, acc::Reposo, std::to_string(fin - inicio));
                    }
                }
            }
            // Written only once the date is accepted; an unreadable date empties both the hidden
            // day and the visible text.
            g.SetTextMatrix(fila, c->colDato, dia > 0 ? std::to_string(dia) : "");
            texto = shown;
            // A new birth date recomputes the age, blank if it was cleared. Inverted start and end
            // dates here only warn, with Termino selected, and respuesta stays 1.
            if (def.id == RegistroRrHh::GrupoFamiliar) {
                if (col == fam::Nacim) g.SetTextMatrix(fila, fam::Edad, EdadRrHh(dia, env.hoy));
                if (dia > 0 && (col == fam::Inicio || col == fam::Termino)) {
                    const int32_t inicio = col == fam::Inicio ? dia : DiaDe(def, g, fila, fam::Inicio);
                    const int32_t fin = col == fam::Termino ? dia : DiaDe(def, g, fila, fam::Termino);
                    if (inicio > 0 && fin > 0 && fin < inicio) {
                        r.mensaje = kMsgTerminoAnterior;
                        r.colSelecciona = fam::Termino;
                    }
                }
            }
            break;
        }
        case T::Rut: {
            const std::string t = TrimBlanks(texto);
            // Respuesta 4 still falls through to the row mark and the spare rows below.
            if (!RutAceptable(t, env.validaRut)) {
                // Kept as typed so that it can be corrected; the check
                // refuses the save until it is.
                texto = t;
                r.respuesta = 4;
                r.mensaje = kMsgRutInvalido;
                break;
            }
            int32_t n = 0;
            std::string dv;
            PartesRut(t, n, dv);
            // Without the company's check the typed digit stays as typed.
            texto = env.validaRut ? FmtRut(RutNum(t)) : Format(n, "#,##0") + "-" + dv;
            break;
        }
        default: break;
    }
    // Reached by every accepted edit and by respuesta 4; the shared helper is then asked for spare
    // rows below the edited one.
    Marca(def, g, fila);
    GridAddRows(g, fila, 5);
    return r;
}

FallaRrHh ChequeaRegistroRrHh(const RegistroRrHhDef& def, const GridModel& g, const EntornoRrHh& env) {
    const std::vector<Chequeo>& chequeos = Chequeos(def.id);
    int32_t n = 0;
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f) {
        // The checks stop at the first row without an employee, so rows past such a gap are never
        // checked.
        if (g.TextMatrix(f, kRegIdEmpl).empty()) break;
        // Hidden (deleted) rows are skipped and not counted. If the first two data rows are hidden
        // and the third fails, the message says "En el registro 1".
        if (g.RowHeight(f) <= 0) continue;
        ++n;
        // The first failing check of the first failing row is returned with its row, column and
        // message.
        for (const Chequeo& ch : chequeos)
            if (ch.falla(def, g, f, env)) return {f, ch.col, "En el registro " + std::to_string(n) + ch.texto};
    }
    return {};
}

PlanGrabacion PlanRegistroRrHh(const PayrollContext& ctx, const RegistroRrHhDef& def, const GridModel& g) {
    PlanGrabacion plan;
    plan.origen = def.caption;
    const int32_t idEmpresa = ctx.empresa.idEmpresa;
    const std::string tabla = def.tabla;
    for (int32_t f = g.FixedRows(); f < g.Rows(); ++f) {
        const std::string estado = TrimBlanks(g.TextMatrix(f, def.ColEstado()));
        // Rows with no state, or with no employee name, give no statement.
        if (estado.empty() || g.TextMatrix(f, kRegNombre).empty()) continue;
        const int32_t id = Numero(g, f, kRegId);
        // The delete goes by Id within the company and must remove exactly one row.
        if (estado == "D") {
            if (id <= 0) continue;  // a new row deleted before it was stored
            SentenciaGrilla s = BorraPorClave(tabla, "Id", id, idEmpresa);
            s.fila = f;
            s.filasEsperadas = 1;
            plan.sentencias.push_back(std::move(s));
            continue;
        }
        // A state other than I, U or D is ignored.
        if (estado != "I" && estado != "U") continue;
        std::vector<std::string> campos;
        DbParams valores;
        for (const ColRrHh& c : def.cols) {
            // The employee is stored as idEmpl on insert and never updated; Edad is never stored.
            if (!c.campo || c.tipo == T::Empleado || c.tipo == T::Edad) continue;
            const std::string& texto = g.TextMatrix(f, c.col);
            campos.emplace_back(c.campo);
            switch (c.tipo) {
                // Codes come from the hidden column. Dates go through DiaDe, so a blank date
                // stores 0. Yes/no is stored as its flag, the RUT as its number text, and other
                // texts within their field size.
                case T::Lista: valores.push_back(DbValue(Numero(g, f, c.colDato))); break;
                case T::Fecha: valores.push_back(DbValue(DiaDe(def, g, f, c.col))); break;
                case T::Numero: valores.push_back(DbValue(Numero(g, f, c.col))); break;
                case T::SiNo: valores.push_back(DbValue(FlagSiNoRh(texto))); break;
                case T::Rut: valores.push_back(DbValue(std::to_string(RutNumSinDigito(texto)))); break;
                default: valores.push_back(TextoGrabado(texto, c.largo > 0 ? c.largo : -1)); break;
            }
        }
        SentenciaGrilla s;
        s.fila = f;
        // idEmpl and IdEmpresa come first, then the fields in column order, matching the order of
        // the bound values.
        if (estado == "I") {
            s.sql = "INSERT INTO " + tabla + " (idEmpl, IdEmpresa";
            std::string marcas = "?, ?";
            for (const std::string& c : campos) {
                s.sql += ", " + c;
                marcas += ", ?";
            }
            s.sql += ") VALUES (" + marcas + ")";
            s.params = {DbValue(Numero(g, f, kRegIdEmpl)), DbValue(idEmpresa)};
            s.params.insert(s.params.end(), valores.begin(), valores.end());
        } else {
            // The field values are bound first, then Id and company, in the order of the WHERE
            // clause; the update must hit one row.
            s.sql = "UPDATE " + tabla + " SET ";
            for (size_t i = 0; i < campos.size(); ++i) s.sql += (i ? ", " : "") + campos[i] + "=?";
            s.sql += " WHERE Id=? And IdEmpresa=?";
            s.params = valores;
            s.params.push_back(DbValue(id));
            s.params.push_back(DbValue(idEmpresa));
            s.filasEsperadas = 1;
        }
        plan.sentencias.push_back(std::move(s));
    }
    return plan;
}

std::vector<std::string> SugerenciasRrHh(const PayrollContext& ctx, const RegistroRrHhDef& def, int32_t col) {
    std::vector<std::string> r;
    const ColRrHh* c = def.Col(col);
    // A hidden column, or one with no field, has no suggestions.
    if (!c || !c->campo) return r;
    const std::string campo = c->campo;
    for (Consulta q("SELECT DISTINCT " + campo + " AS V FROM " + def.tabla + " WHERE idEmpresa=? ORDER BY " + campo,
                    DbParams{DbValue(ctx.empresa.idEmpresa)});
         !q.Eof(); q.MoveNext()) {
        // Title-cased and trimmed, with blanks dropped; TextoNuevoEnLista reports a text already
        // listed, so each text is added once.
        const std::string v = ProperCase(TrimBlanks(q.Txt("V")));
        if (v.empty()) continue;
        bool hallado = false;
        TextoNuevoEnLista(r, v, hallado);
        if (!hallado) r.push_back(v);
    }
    return r;
}

ItemsLista ItemsCCostosRrHh(const PayrollContext& ctx) {
    ItemsLista r;
    // Every cost centre of the company, by description, with idCCosto as each item's data.
    for (Consulta q("SELECT idCCosto, Descrip FROM CCostos WHERE idEmpresa=? ORDER BY Descrip",
                    DbParams{DbValue(ctx.empresa.idEmpresa)});
         !q.Eof(); q.MoveNext())
        r.items.push_back({TrimBlanks(q.Txt("Descrip")), q.Lng("idCCosto")});
    return r;
}

ItemsLista ItemsColRrHh(const ColRrHh& c) {
    // A column with a coded list uses its items; any other column gets the sex list.
    if (!c.lista.empty()) return ItemsRh(c.lista);
    ItemsLista r;
    // The sex list from its last named entry down: "F" (1), "M" (0).
    for (int32_t i = 1; i >= 0; --i) r.items.push_back({std::string(Sexos[static_cast<size_t>(i)]), i});
    return r;
}

std::vector<int32_t> AnchosImpresionRrHh(const RegistroRrHhDef& def, const std::vector<int32_t>& anchos,
                                         bool apaisado) {
    // The widths start as the grid's own.
    std::vector<int32_t> r = anchos;
    // Scales every width, so a hidden width of 0 stays 0: at 0.9 a width of 3000 prints as 2700.
    const auto escala = [&r](double k) {
        for (int32_t& w : r) w = static_cast<int32_t>(std::lround(w * k));
    };
    // Narrows one column without going below 0, and only if that column exists.
    const auto angosta = [&r](int32_t col, int32_t menos) {
        if (col < static_cast<int32_t>(r.size())) r[static_cast<size_t>(col)] = std::max(0, r[col] - menos);
    };
    switch (def.id) {
        // Portrait leaves Patologia out (0); landscape narrows it by 2000.
        case RegistroRrHh::AccidenteTrab:
            if (apaisado)
                angosta(acc::Patologia, 2000);
            else if (acc::Patologia < static_cast<int32_t>(r.size()))
                r[acc::Patologia] = 0;
            break;
        case RegistroRrHh::ExamenMutual:
            // Portrait narrows Medidas from 8000 to 4800 and trims 300 from the name and the type.
            if (!apaisado) {
                angosta(kRegNombre, 300);
                angosta(exa::Tipo, 300);
                angosta(exa::Medidas, 3200);
            }
            break;
        case RegistroRrHh::Capacitacion:
        case RegistroRrHh::GrupoFamiliar: escala(0.9); break;
        // Every width is scaled to 0.87, so the 2600 work name prints as 2262.
        case RegistroRrHh::HistorialEmpresa: escala(0.87); break;
        case RegistroRrHh::NivelEstudios: break;
    }
    return r;
}

}  // namespace qsr
