// The check that no box is shown while a transaction is open, and the boxes
// it lets through, each with its reason: a transaction the test itself holds
// (TransaccionDeLaPrueba), and the tests listed below.  A listed box is
// written to standard error instead of failing the test.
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
    const char* prueba;  // Suite.Test, with * and ? as in a file name
    const char* texto;   // the box's text, the same way ("*": any)
    const char* motivo;  // why the box is let through
};

// A piece of the payslip engine called by the test alone: in the program it
// runs only inside CalcMesLiq, ArmaLiquid or CalcReliquidacion, whose
// CajasDiferidas is the sink while their transaction is open, so that its
// boxes reach the clerk once that transaction is over.
constexpr const char* kPiezaDelCalculo =
    "CalcYGrabaLiq / GrabaResumen llamados por la prueba, fuera de CalcMesLiq (CajasDiferidas)";

const std::vector<CajaConocida>& Conocidas() {
    static const std::vector<CajaConocida> lista = {
        {"StoreResumenTest.FailedResultRowWritesNoSnapshot", "*\\[INSERT INTO Resumen *", kPiezaDelCalculo},
        {"StoreResumenTest.FailedSnapshotKeepsTheEarlierResult", "*\\[UPDATE EmplHist *", kPiezaDelCalculo},
        {"CalcMesTest.FailedCalculationOrStoreLeavesTheEarlierResult", "*", kPiezaDelCalculo},
        {"CalcMesTest.PastMonthRecomputedTellsOfTheOldResult", "*", kPiezaDelCalculo},
        {"CalcMesTest.NegativeNetIsCarriedOverOnce", "*", kPiezaDelCalculo},
        {"PlanesTest.TheMonthsRunReadsEveryRowByTheEmployee", "*", kPiezaDelCalculo},
        {"ReliqTest.ChangedDataOfACoveredMonthIsComputedAgain", "*", kPiezaDelCalculo},
        {"MarzoEmpresa.*", "El porcentaje de la CCAF debería ser *", kPiezaDelCalculo},
    };
    return lista;
}

std::string PruebaEnCurso() {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    return t ? std::string(t->test_suite_name()) + "." + t->name() : std::string();
}

std::vector<std::string>& DeLaPrueba() {
    static std::vector<std::string> abiertas;
    return abiertas;
}

}  // namespace

TransaccionDeLaPrueba::TransaccionDeLaPrueba() { DeLaPrueba().push_back(TransaccionAbierta()); }

TransaccionDeLaPrueba::~TransaccionDeLaPrueba() { DeLaPrueba().pop_back(); }

void CompruebaCajaSinTransaccion(const std::string& texto) {
    const std::string abierta = TransaccionAbierta();
    if (abierta.empty()) return;
    // The test's own, with nothing of the program's opened inside it.
    if (!DeLaPrueba().empty() && DeLaPrueba().back() == abierta) return;
    const std::string prueba = PruebaEnCurso();
    for (const CajaConocida& c : Conocidas()) {
        if (::fnmatch(c.prueba, prueba.c_str(), 0) != 0 || ::fnmatch(c.texto, texto.c_str(), 0) != 0) continue;
        std::cerr << "[caja con transacción, conocida: " << c.motivo << "] " << texto << "\n";
        return;
    }
    ADD_FAILURE() << "Caja mostrada con una transacción abierta (" << abierta << "): \"" << texto << "\"";
}

}  // namespace qsr::test
