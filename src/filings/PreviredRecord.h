// The Previred contribution record: one line of the upload file in
// Previred's "Estándar por Separador" layout, 105 text fields joined by ";",
// and the mechanics every contribution file shares (the monthly file, the
// differences file and the Caja Los Andes writers): the field table with
// titles and defaults, resetting a line to its defaults, clearing, and
// joining a line into the text written to the file.
//
// A line is an array of cells 0 to 105: cells 1 to 105 are the fields, cell
// 0 is the line's write mark ("" unmarked, "P" carries a movement or an
// amount, "L" the Law 21.227 line), never written.  A worker of the monthly
// file takes up to 16 lines (PrevRecord), line 0 the main line.
//
// The tables are constant data: nothing has to be filled at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qsr {

inline constexpr int kPrevNumCampos = 105;
inline constexpr int kPrevNumLineas = 16;

using PrevLinea = std::array<std::string, kPrevNumCampos + 1>;
using PrevRecord = std::array<PrevLinea, kPrevNumLineas>;

// Line types (field 14).  A line still holding the default blank is free.
inline constexpr std::string_view kLineaPrincipal = "00";
inline constexpr std::string_view kLineaAdicional = "01";
// A line that stands as a record of its own (the Law 21.227 line, the
// COVID-insurance line, a later line with amounts, the main line of a
// second record of the same RUT): the search for a free line passes it by.
inline constexpr std::string_view kLineaPropia = "02";

// Previred's code of Fonasa in the health-insurer field (75).
inline constexpr int kCodFonasa = 7;

// Field numbers the generators and the viewer name.
enum CampoPrev : int {
    kPrevRut = 1,
    kPrevDiasTrab = 13,
    kPrevTipoLinea = 14,
    kPrevCodMov = 15,
    kPrevMovDesde = 16,
    kPrevMovHasta = 17,
    kPrevCentroCosto = 105,
};

// One field: its title, default, and what the file viewer shows of it.
struct CampoPrevired {
    const char* titulo;
    const char* defecto;
    const char* encabezado;
    const char* descripcion;
    bool inicioGrupo;  // first field of an institution's block
};

// Entries 1 to 105 in file order; entry 0 is empty.
const std::array<CampoPrevired, kPrevNumCampos + 1>& CamposPrevired();
// The 106th column of the labour-directorate file (the total earnings).
const CampoPrevired& CampoTotHaberesDT();

// PrevDefaults and PrevTitulos: the default and title of each field by
// number (index 0 the empty text).
const std::array<std::string, kPrevNumCampos + 1>& PrevDefaults();
const std::array<std::string, kPrevNumCampos + 1>& PrevTitulos();

// The cells 1 to the last joined with ";" (no separator after the last).
// A ";", CR or LF inside a cell becomes a blank, so a name can never shift a
// column.  With bReset the cells are reset afterwards (ResetPrevFields
// without "all"); the text returned is the one before the reset.
std::string JoinPrevFields(std::span<std::string> campos, bool bReset);
std::string JoinPrevLine(PrevRecord& rec, int linea, bool bReset);

// Cells 14 to 105 (0 to 105 with bTodos) take their defaults; cell 0 and
// fields 1 to 13 (the worker's identity, period, regime and days) stay, so a
// reset line starts from the main line's identity.  Cells beyond 105 of a
// longer array are not touched.
void ResetPrevFields(std::span<std::string> campos, bool bTodos);
void ResetPrevLine(PrevRecord& rec, int linea, bool bTodos);

// Cells 16 to the last (0 to the last with bTodos) become the empty text.
void ClearFieldArray(std::span<std::string> campos, bool bTodos);

// A line with every field at its default and an empty mark.
PrevLinea LineaPorDefecto();

}  // namespace qsr
