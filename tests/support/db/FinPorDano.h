// The end of the program after the box of a damaged data file met while
// working, counted instead of carried out, and what the clerk reads before
// it: the tests of damage met by a list, a grid, a run or a statement see
// the same box the same way.
#pragma once

#include <cstddef>
#include <string>

namespace qsr::test {

// While it lives the program's end is counted, with how many boxes had
// been shown by then.
class FinContado {
public:
    FinContado();
    ~FinContado();
    FinContado(const FinContado&) = delete;
    FinContado& operator=(const FinContado&) = delete;
    void Reinicia() {
        veces = 0;
        cajas = 0;
    }
    int veces = 0;
    size_t cajas = 0;
};

struct CajaDeDano {
    std::string archivo;   // the damaged file, as the box names it
    bool perdido = false;  // something was on its way: the box says it was not stored
    std::string respaldo;  // the backup the box names ("" when none is beside the file)
    std::string tabla;     // the table met, which the box never names
};

// The damage's box came first and alone, the program ended once after it,
// and the box says what esperada says, with nothing of the engine's or of
// a statement.
void CompruebaCajaDeDano(const FinContado& fin, const CajaDeDano& esperada);

}  // namespace qsr::test
