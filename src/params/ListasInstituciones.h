// The lists of outside institutions and codes that every company shares:
// AFP, Isapres, mutuals, former-regime funds, voluntary-savings
// institutions, banks, extreme zones, COVID insurers and countries.  One
// editor serves them all; what tells one list from another (table, columns,
// code widths, name rules, messages, links) is a row of the table of lists
// below.  Here live the
// rules of an edited cell, the checks before a save, and the save in one
// transaction; the window only shows the grid and asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

// What a column holds.
enum class TipoColLista : uint8_t {
    Nombre,       // the institution's name (always the first column)
    Archivo,      // a spreadsheet template's file name
    CodPrevired,  // Previred's code, text of fixed width
    CodDT,        // the labour directorate's code, a number
    CodSBIF,      // the bank's SBIF code, a number of at most 4 digits
    CodNumero,    // a whole-number code above 0 (a COVID insurer's Previred code)
    CodLetras,    // a code of capital letters, required and unique (a country's ISO code)
    Texto,        // free text
};

struct ColLista {
    const char* titulo;
    int32_t ancho;        // twips
    int16_t alineacion;   // the grid model's alignment
    const char* campo;    // the table's column
    TipoColLista tipo;
    int32_t largo;        // characters the cell editor takes
};

// How a typed code made only of zeros or a negative code is taken.
struct ReglaCodigo {
    const char* mensaje = nullptr;  // nullptr: no message ("{}": the code)
    bool rechaza = false;           // the edit is refused
};

struct DefLista {
    const char* ventana;   // the window's name, under which it is opened
    const char* caption;
    const char* tabla;
    const char* clave;     // key column
    std::vector<ColLista> columnas;  // the visible columns, in the grid's order
    bool nombreConLetra = false;     // a name must begin with a letter a to z
    bool nombreUnico = true;         // the table's index refuses a repeated name
    int32_t largoNombreTabla = 0;    // characters the name column holds, when the editor allows more
    const char* msgRepetido;         // "{}": the typed text
    int32_t digitosPrevired = 0;     // width of the Previred code (0: none)
    ReglaCodigo cero;
    ReglaCodigo negativo;
    bool marcaRechazado = false;     // a refused code still marks the row
    const char* msgPreviredInvalido = nullptr;  // pass 1, "{}": the code
    const char* avisoArchivo = nullptr;        // a marked row without its template
    int32_t idNombreFijo = 0;        // the row of this key keeps its name
    bool filasAlFinal = false;       // rows are added after an edit of the last row (5), not before it (1)
    const char* info = nullptr;      // the read-only note
    const char* label1 = nullptr;    // the text before the labour directorate's link
    const char* labelPrevired = nullptr;  // the text before the Previred (or SBIF) link
    const char* docPrevired = nullptr;    // documentation code of that link
    bool conManualLre = false;       // the "Manual LRE" link
    const char* avisoFinal = nullptr;     // information after every save
    const char* msgNombreVacio = nullptr;    // an emptied name is refused with this
    const char* msgCodigoRepetido = nullptr; // a letter code another row holds
    const char* msgCodigoVacio = nullptr;    // "{}": the name of a row without its letter code
    bool chequeaCodDT = true;        // the directorate's codes must be above 0 and unique
    const char* textoEnlace = nullptr;    // the text of the documentation link (default: the site)
    const char* tipEnlace = nullptr;      // its tool tip
    const char* nombreEnlace = nullptr;   // its control name (default: by the list's kind)
    // A second documentation link beside the first one, when the list has it.
    const char* textoEnlace2 = nullptr;
    const char* tipEnlace2 = nullptr;
    const char* docEnlace2 = nullptr;
    const char* nombreEnlace2 = nullptr;
    bool codDTNumerico = false;      // only digits may be typed into the directorate's code
};

// The lists, in the order of the maintenance menu.
const std::vector<DefLista>& TablaListas();
const DefLista* BuscaLista(const std::string& ventana);

// The column of a kind, -1 when the list has none.
int32_t ColDeTipo(const DefLista& d, TipoColLista tipo);

// One grid row: its visible cells, its key and its state.
struct FilaLista {
    std::vector<std::string> celdas;
    int32_t id = 0;       // 0: not stored yet
    char estado = 0;      // 'I' new, 'U' changed, 0 untouched
};

// What an edit of one cell gives.
struct EdicionLista {
    bool acepta = true;             // the cell takes texto
    std::string texto;              // the text as the cell keeps it
    std::vector<std::string> avisos;  // messages to show, in order
    bool marca = true;              // the row is marked new or changed
    bool seleccionaFila = false;    // the edited row is selected again
};

// A typed Previred code written with the list's width: "00" and the
// number's digits, the last ones kept (3 gives 03 or 003 or 0003).
std::string NormalizaCodigoPrevired(const std::string& texto, int32_t digitos);
// A typed SBIF code: the whole number's last four digits, "0" for nothing.
std::string NormalizaSBIF(const std::string& texto);

// Whether cell (fila, col) of the data rows may be edited: a row is filled
// only below a row that has a name (the first row always).  mensaje gets the
// reason to show, when there is one to show.
bool PuedeEditarLista(const DefLista& d, const std::vector<FilaLista>& filas, int32_t fila, int32_t col,
                      std::string& mensaje);

// The rules of an edit of cell (fila, col) to texto (already trimmed or
// not) over the grid's rows.
EdicionLista EditaCeldaLista(const DefLista& d, const std::vector<FilaLista>& filas, int32_t fila, int32_t col,
                             const std::string& texto);

// One notice of the checks before a save.
struct AvisoLista {
    std::string texto;
    bool detiene = false;
    int32_t fila = -1;   // the row to select
};
// The checks before a save, top to bottom: warnings, then the first stop.
std::vector<AvisoLista> ChequeaLista(const DefLista& d, const std::vector<FilaLista>& filas);

// The list's rows as stored, taken before the window reads them, for the
// save's check.
FilasCargadas ListaCargada(const DefLista& d);

// Writes every marked row with a name in one transaction.  False when
// something failed: nothing was written, no box of the database's was
// shown, and causa (when given) has why in the clerk's words.
// The keys of new rows are written back into filas.  With cargadas, a
// changed row another user changed or deleted since, or a name or Previred
// code another user gave a row since, throws FilaCambiada and nothing is
// written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaLista(const DbRef& db, const DefLista& d, std::vector<FilaLista>& filas,
                FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

}  // namespace qsr
