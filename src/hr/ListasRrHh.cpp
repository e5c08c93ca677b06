// The human-resources value lists (see ListasRrHh.h).
#include "hr/ListasRrHh.h"

#include "common/Numbers.h"
#include "common/TextFold.h"
#include "common/Texto.h"

namespace qsr {

// Code 0, a negative code or one not below the list size gives "": in RhTallas, 3 gives "M" and 7
// gives "".
std::string TextoRh(ListaRh lista, int32_t codigo) {
    if (codigo <= 0 || static_cast<size_t>(codigo) >= lista.size()) return "";
    return std::string(lista[static_cast<size_t>(codigo)]);
}

// Matching trims, ignores case and starts at entry 1, so " m " gives 3 in RhTallas.
int32_t CodigoRh(ListaRh lista, const std::string& texto) {
    const std::string buscado = UCase(TrimBlanks(texto));
    if (buscado.empty()) return 0;
    for (size_t i = 1; i < lista.size(); ++i)
        if (UCase(lista[i]) == buscado) return static_cast<int32_t>(i);
    return 0;
}

ItemsLista ItemsRh(ListaRh lista) {
    ItemsLista r;
    r.items.push_back({" ", 0});
    // Empty entries are skipped, yet the others keep their own index as data.
    for (size_t i = 1; i < lista.size(); ++i)
        if (!lista[i].empty()) r.items.push_back({std::string(lista[i]), static_cast<int32_t>(i)});
    return r;
}

std::string SiNoRh(int32_t valor) {
    if (valor == 0) return "No";
    if (valor == 1) return "Si";
    return " ";
}

std::string CicloSiNoRh(const std::string& texto) {
    if (texto == "Si") return "No";
    if (texto == "No") return " ";
    // Any all-space text, not just " ", moves on to "Si".
    if (TrimBlanks(texto).empty()) return "Si";
    return texto;
}

int32_t FlagSiNoRh(const std::string& texto) { return SNtoBool(texto, 2); }

std::string TextoNuevoEnLista(const std::vector<std::string>& items, const std::string& texto, bool& seHalla) {
    const std::string t = TrimBlanks(texto);
    const std::string buscado = UCase(t);
    // On a match the result is empty and seHalla is true; otherwise the trimmed text is returned.
    seHalla = false;
    for (const std::string& it : items)
        if (UCase(it) == buscado) {
            seHalla = true;
            return "";
        }
    return t;
}

}  // namespace qsr
