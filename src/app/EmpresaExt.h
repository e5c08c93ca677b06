// A company as another program describes it: the record that the readers of
// the publisher's accounting program and of the sister product fill, and
// from which the company window prefills a new company (and, from the
// accounting program, creates its cost centres).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct CCostoExt {
    std::string codigo;
    std::string descripcion;
    int16_t vigente = 0;  // the reader's active flag (-1 or 1 for an active entry)
};

struct EmpresaExtRecord {
    int32_t Rut = 0;          // RUT number without check digit
    std::string RazonSoc;
    std::string Giro;
    std::string Direccion;
    std::string Comuna;       // commune name as the other program writes it
    std::string Ciudad;       // city name
    std::string Telefono;
    std::string Fax;
    std::string Email;
    std::string Web;
    std::string NomRep;
    int32_t RutRep = 0;       // 0 when none
    // Entries in order; the list ends at the first entry whose code is empty.
    std::vector<CCostoExt> CCostos;
};

// The record the readers fill and the company window reads (the main
// window clears it before each reader's call).
EmpresaExtRecord& EmpresaExt();

// The cost centres up to the first empty code.
inline size_t NumCCostosExt(const EmpresaExtRecord& e) {
    size_t n = 0;
    while (n < e.CCostos.size() && !e.CCostos[n].codigo.empty()) ++n;
    return n;
}

}  // namespace qsr
