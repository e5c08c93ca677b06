// Pictures for review of the four month-grid windows (Sunday hours, health
// plans, attendance, salaries) on the fixture company (QSR_CAPTURA_MES: the
// file names' beginning; "_domingo", "_isapre", "_asistencia" and
// "_sueldos" follow it).
#include <QTest>
#include <cstdlib>

#include "monthly/EntradaMesFixture.h"
#include "support/qtmain/Controles.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

// Runs only when QSR_CAPTURA_MES is set; its value is the prefix to which each suffix and ".png"
// are appended.
class CapturaGrillasMesTest : public EntradaMesTest {};

TEST_F(CapturaGrillasMesTest, Captura) {
    const char* base = std::getenv("QSR_CAPTURA_MES");
    if (!base) GTEST_SKIP() << "QSR_CAPTURA_MES no está definida";
    Festivo(2024, 4, 18);
    const int32_t ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
    const int32_t beto = EmpleadoIsapre({"BRAVO", "LUNA", "BETO", 9876543}, kIsapreConsalud);
    // Dora is set up by the day: 25.000 as base over 22 days.
    SueldoPrueba diario;
    diario.tSueldo = 2;
    diario.base = 25'000;
    diario.dias = 22;
    const int32_t dora = Empleado({"DIAZ", "ROJAS", "DORA", 11222333});
    Sueldo(ana, kMes);
    Sueldo(beto, kMes);
    Sueldo(dora, kMes, diario);
    Horas(ana, kMes, 7, 4);
    Horas(beto, kMes, 14, 6, 1, 0.5, 1);
    Plan(ana, kMes, {.valorUf = 4.25});
    Sink().Clear();
    // Shows the window, lets events run for 100 ms so it is laid out and painted, saves its grab
    // and hides it; a failed save fails the expectation, but the remaining windows are still
    // captured.
    auto guarda = [&](QWidget& w, const char* sufijo) {
        w.show();
        QTest::qWait(100);
        EXPECT_TRUE(w.grab().save(QString::fromUtf8(base) + QString::fromLatin1(sufijo) + QStringLiteral(".png")));
        w.hide();
    };
    {
        // Each window lives in its own scope, so it is destroyed before the next one is built.
        FrmDomingo f;
        guarda(f, "_domingo");
    }
    {
        FrmIsapreEmpl f;
        guarda(f, "_isapre");
    }
    {
        FrmAsistencia f;
        guarda(f, "_asistencia");
    }
    {
        FrmSueldos f;
        guarda(f, "_sueldos");
    }
}

}  // namespace
}  // namespace qsr::test
