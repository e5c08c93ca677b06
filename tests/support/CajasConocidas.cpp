// The check that no box is shown while a transaction is open, and the boxes
// it lets through, each with its reason: a transaction the test itself holds
// (TransaccionDeLaPrueba), and the tests listed below.  A listed box is
// written to standard error instead of failing the test.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

struct CajaConocida {
    const char* prueba;  // Suite.Test, exactly
    const char* texto;   // the box's whole text, exactly
    const char* motivo;  // why the box is let through
};

// A piece of the month's run called by the test alone: in the program
// CalcYGrabaLiq runs only inside CalcMesLiq, whose CajasDiferidas is the
// sink while its transaction is open, so that its boxes reach the clerk
// once that transaction is over.
constexpr const char* kPiezaDelMes =
    "CalcYGrabaLiq llamado por la prueba; en el programa corre sólo dentro de CalcMesLiq, cuyas CajasDiferidas "
    "guardan sus cajas hasta el fin de su transacción";

const std::vector<CajaConocida>& Conocidas() {
    static const std::vector<CajaConocida> lista = {
        {"CalcMesTest.FailedCalculationOrStoreLeavesTheEarlierResult",
         "¡ADVERTENCIA!\r\nFalta ingresar la cotización de la ISAPRE/Fonasa para 'Sr. PEREZ SOTO JUAN' en el período "
         "Abr 2024\r\nDebe hacerlo en Empleados >> Imposiciones de Salud.",
         kPiezaDelMes},
        {"CalcMesTest.PastMonthRecomputedTellsOfTheOldResult",
         "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Sr. PEREZ SOTO JUAN para Abril "
         "2024.\r\n\r\n¿Desea mantener los parámetros con que se hizo el cálculo?",
         kPiezaDelMes},
        {"CalcMesTest.NegativeNetIsCarriedOverOnce",
         "El Sub Total Líquido de esta remuneración es negativo (-81.800).\r\n¿Desea dejar esta liquidación en cero, "
         "agregando la diferencia como un bono no imponible en este mes y un préstamo a pagar en el mes siguiente?",
         kPiezaDelMes},
        {"CalcMesTest.NegativeNetIsCarriedOverOnce",
         "Atención\r\nEl monto líquido de Sr. Perez Soto Juan es menor o igual a cero.", kPiezaDelMes},
        {"PlanesTest.TheMonthsRunReadsEveryRowByTheEmployee",
         "ATENCIÓN\r\n\r\nSe eliminó del Libro de Remuneraciones, la información de Sr. PEREZ SOTO JUAN para Marzo "
         "2024.\r\n\r\n¿Desea mantener los parámetros con que se hizo el cálculo?",
         kPiezaDelMes},
        {"ReliqTest.ChangedDataOfACoveredMonthIsComputedAgain",
         "Atención\r\nLa reliquidación de Sr. PEREZ SOTO JUAN:  abarca meses que no tienen liquidación.", kPiezaDelMes},
        {"MarzoEmpresa.WithCajaLosAndesAndTheAchs",
         "El porcentaje de la CCAF debería ser 6,45%.\r\nPuede cambiar este porcentaje en los Parámetros Mensuales y "
         "vuelva a calcular. También revise los porcentajes de los trabajadores con Régimen Antiguo.",
         kPiezaDelMes},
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
        if (prueba != c.prueba || texto != c.texto) continue;
        std::cerr << "[caja con transacción, conocida: " << c.motivo << "] " << texto << "\n";
        return;
    }
    ADD_FAILURE() << "Caja mostrada con una transacción abierta (" << abierta << "): \"" << texto << "\"";
}

}  // namespace qsr::test
