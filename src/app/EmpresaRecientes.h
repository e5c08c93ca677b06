// The recently opened companies: five entries, the most recent first, kept
// in section "LastOpen" of the user's settings file as "<id>|<name>" under
// the keys "0" to "4".  The main window shows them as the numbered items of
// its Empresas menu; this is the list behind them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

struct EmpresaReciente {
    int32_t id = -1;     // -1 or 0: an empty entry
    std::string nombre;  // as stored; the menu shows it in title case
};

class ListaRecientes {
public:
    static constexpr int kMax = 5;

    // Reads the settings section: each "<id>|..." whose company still exists
    // takes the next entry, with the company's current name in title case.
    void Carga();
    // Puts the company at the head (taking it out of its old place) and
    // writes the section.  Modes other than 2 leave everything as it is when
    // the company already heads the list.  True when the list was written.
    bool Graba(int16_t modo, int32_t id, const std::string& nombre);
    // Empties entry i (its name stays until the next Graba) and its key.
    void Quita(int i);

    const EmpresaReciente& Entrada(int i) const { return e_.at(static_cast<size_t>(i)); }
    bool Llena(int i) const { return Entrada(i).id > 0; }
    // The menu caption of a filled entry: "&" + number + two blanks + name.
    std::string Caption(int i) const;
    void Limpia() { e_ = {}; }

private:
    std::array<EmpresaReciente, kMax + 1> e_{};
};

// The main window's list.
ListaRecientes& LastOpenList();

}  // namespace qsr
