// The labour directorate's bulk contract upload: its 100 named fields (field
// n is column n of the bulk contract grid), the code lists its coded
// columns offer, the editor each column takes and the rules that check and
// normalise a typed value.  The grid keeps three hidden columns: the
// employee id, the key of the stored contract row and the row's mark ("I"
// new, "U" changed).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qsr {

inline constexpr int32_t kContrCampos = 100;
inline constexpr int32_t kContrCols = 132;
inline constexpr int32_t kContrColEmpl = 129;
inline constexpr int32_t kContrColClave = 130;
inline constexpr int32_t kContrColEstado = 131;

// Field n's name, exactly as the directorate spells it (field 21 is the one
// written with blanks).  n outside 0..99 gives "".
const std::string& NombreCampoContr(int32_t n);
// The grid's title of field n: the name with every "_" turned into a blank.
std::string TituloCampoContr(int32_t n);

struct ItemCodigo {
    int32_t codigo;
    const char* texto;
};

// The earning list (codes 2 to 47 without 6) and the accrual-period list.
std::span<const ItemCodigo> ListaHaberesContr();
std::span<const ItemCodigo> ListaPeriodosContr();
// The list of a coded column (earnings, periods and the window's own
// lists); empty for a column without one.
std::span<const ItemCodigo> ListaColumnaContr(int32_t col);

// How a column is edited.
enum class EditorContr {
    Ninguno,     // read-only here (employee and payroll data)
    Comuna,      // the comuna picker
    TextoLargo,  // the text dialog
    SiNo,        // toggled on each edit request
    Texto,       // typed, accepted as typed
    Rut,         // typed, a company RUT
    Monto,       // typed, a whole amount
    Fecha,       // typed, a date
    Numero,      // typed, a small whole number with a range
    Hora,        // typed, a time of day
    Lista,       // the column's code list
};
EditorContr EditorColumnaContr(int32_t col);

// The most characters a typed or dialog value of the column may hold (the
// stored column's width where the value is stored; 0 for no editor).
// FUNCIONES is held to the 250 characters the table keeps, so a save can
// never fail on its length.
int32_t LargoColumnaContr(int32_t col);

// The outcome of a typed value: accepted (texto holds the normalised
// value) or refused with the message to show ("" for a silent refusal).
struct CeldaContr {
    bool ok = false;
    std::string texto;
    std::string mensaje;
};

// The check of a typed value of a text-editor column (Texto, Rut, Monto,
// Fecha, Numero, Hora); the text is trimmed first.
CeldaContr ValidaCeldaContr(int32_t col, const std::string& typed);

// A company RUT typed in the grid: a valid one becomes number "-" check
// digit; an empty text is refused silently, an invalid one with
// "Rut inválido [text]."
CeldaContr ChkRutEmpresa(const std::string& typed);

// The directorate's contract-type code of the employee record's
// Indefinido: 0 -> 2, 1 -> 1, 2 -> 3, any other -> 111.
int32_t TipoContrDT(int32_t indefinido);

// The first largo characters of a text (UTF-8 aware).
std::string CortaTextoContr(const std::string& t, int32_t largo);

// A yes/no cell as the file writes it: 1 yes, 0 no or empty, 2 anything else.
int32_t SiNoContr(const std::string& celda);

}  // namespace qsr
