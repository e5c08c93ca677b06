// The value lists of the human-resources tables: each coded column (a Byte)
// stores the index of its text in one of these lists, 0 meaning no value.
// The texts are fixed, so the lists are constant data that every window
// reads directly; nothing fills them at start-up.
//
// Entry points used by the human-resources windows and registers:
//   - the nine lists (RhTallas ... RhTiposCarga), entry 0 always empty;
//   - TextoRh: the text of a stored code (blank for 0 or a code the list
//     does not know, so a stray value never breaks a load);
//   - ItemsRh: a list as drop-down items (" " with data 0, then each entry
//     with its index as data);
//   - SiNoRh / CicloSiNoRh / FlagSiNoRh: the yes/no cells of the grids.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Vocabularios.h"
#include "payroll/ParamEmpresa.h"

namespace qsr {

using ListaRh = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 7> RhTallas = {"", "XS", "S", "M", "L", "XL", "XXL"};
// Civil status is the employee record's own list.
inline const std::array<std::string_view, 6>& RhEstCivil = EstadosCiviles;
inline constexpr std::array<std::string_view, 11> RhClasesLicencia = {
    "", "Clase A-1", "Clase A-2", "Clase A-3", "Clase A-4", "Clase A-5",
    "Clase B", "Clase C", "Clase D", "Clase E", "Clase F"};
inline constexpr std::array<std::string_view, 5> RhTiposAccidente = {"", "Común", "Profesional", "Trabajo",
                                                                      "Trayecto"};
inline constexpr std::array<std::string_view, 3> RhClasifAccidente = {"", "CTP", "STP"};
inline constexpr std::array<std::string_view, 5> RhNivelesEstudio = {"", "Ed. Básica", "Ed. Media",
                                                                      "Ed. Superior", "Ed. Técnica"};
inline constexpr std::array<std::string_view, 9> RhGruposSangre = {
    "", "A (2) +", "A (2) -", "B (3) +", "B (3) -", "AB (1) +", "AB (1) -", "O (4) +", "O (4) -"};
inline constexpr std::array<std::string_view, 6> RhFrecuencias = {"",          "Nunca",        "A veces",
                                                                   "Regularmente", "Casi siempre", "Siempre"};
inline constexpr std::array<std::string_view, 4> RhTiposCarga = {"", "Simple", "Especial", "Maternal"};

// The text of code in the list; "" for 0, a negative code or one past the
// list's end.
std::string TextoRh(ListaRh lista, int32_t codigo);
// The code whose text is texto (compared without regard to case); 0 when
// none.
int32_t CodigoRh(ListaRh lista, const std::string& texto);
// Drop-down items: " " (data 0), then entries 1..n with their index as data.
ItemsLista ItemsRh(ListaRh lista);

// A stored flag as the grids show it: 0 "No", 1 "Si", anything else " ".
std::string SiNoRh(int32_t valor);
// The cycle of a yes/no cell: "Si" -> "No" -> " " -> "Si"; any other text
// stays as it is.
std::string CicloSiNoRh(const std::string& texto);
// The flag a yes/no cell stores: 1 for a text starting with S, 0 for N or
// blank, 2 for anything else.
int32_t FlagSiNoRh(const std::string& texto);

// The text a user typed into a combo cell, ready to be added to that
// column's drop-down list: trimmed; empty when the list already holds it
// (compared without regard to case) and nothing should be added.  seHalla
// tells whether it was found.
std::string TextoNuevoEnLista(const std::vector<std::string>& items, const std::string& texto, bool& seHalla);

}  // namespace qsr
