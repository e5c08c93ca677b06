// The check that no box is shown while a transaction is open, and the
// tests whose boxes still wait on a mend in a file being changed elsewhere:
// each is named with the function that shows its box.  Their boxes are
// written to standard error instead of failing the test; an entry goes as
// soon as its function tells after the transaction.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

struct CajaConocida {
    const char* prueba;    // Suite.Test, with * and ? as in a file name
    const char* espera;    // file and function whose box it is
};

const std::vector<CajaConocida>& Conocidas() {
    static const std::vector<CajaConocida> lista = {
    };
    return lista;
}

std::string PruebaEnCurso() {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string();
}

}  // namespace

void CompruebaCajaSinTransaccion(const std::string& texto) {
    const std::string abierta = TransaccionAbierta();
    if (abierta.empty()) return;
    const std::string prueba = PruebaEnCurso();
    for (const CajaConocida& c : Conocidas()) {
        if (::fnmatch(c.prueba, prueba.c_str(), 0) != 0) continue;
        std::cerr << "[caja con transacción, conocida: " << c.espera << "] " << texto << "\n";
        return;
    }
    ADD_FAILURE() << "Caja mostrada con una transacción abierta (" << abierta << "): \"" << texto << "\"";
}

}  // namespace qsr::test
