// One failure of a save, one box (uimonthly/UnaCaja.h): the salary card,
// the month's salary grid, an entry grid (the bonuses), the attendance, the
// Sunday hours and the health plans saved as a clerk saves them while a
// statement of the save fails.  Nothing of the save is stored and the typed
// values stay.
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monthly/Asistencia.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "monthly/MensualFixture.h"
#include "monthly/SueldosFixture.h"
#include "support/db/WriteFaults.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "uimonthly/EdicionGrilla.h"
#include "uimonthly/UnaCaja.h"
#include "uimonthly/GridMesPrueba.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

// Each case of this fixture starts from one stored salary card with a base of 500000. The checks
// after a failed save compare the stored base against that value.
class UnaCajaFichaTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kMes, "Producción");
        Ficha(juan, kMes, 500000);
    }
    // Reads the stored base of that card for the test month. When it still reads 500000 after a
    // cut, nothing of the save was written.
    double Base() {
        return Num("SELECT SueldoBase as N FROM Sueldos WHERE idEmpl=" + std::to_string(juan) +
                   " AND AnoMes=" + std::to_string(kMes));
    }
};

TEST_F(UnaCajaFichaTest, LaFichaDiceUnaFallaEnUnaCaja) {
    // Only the refused write can be staged without a server (server_ null). The other three cuts
    // act on the server's process, its connection or a second session, so they are skipped there.
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        // Declared first in the iteration, so it is destroyed last. The window and the Cortador
        // are gone before the session's connection is closed and the previous one is put back.
        const ConPlazo plazo(server_.get());
        FrmFichaSueldo f(nullptr, juan);
        Pulsa(f, "bt_Buscar");
        QLineEdit* base = Ctl<QLineEdit>(f, "Tx_SueldoBase");
        base->setText(QStringLiteral("520.000"));
        // Marks the box as changed, so the save has something to write.
        SetDataChanged(base, true);
        // Cleared right before the save, so that UnaCaja's count of exactly one shown box counts
        // only what the save showed.
        Sink().Clear();
        {
            // The inner scope ends before the checks. The Cortador's destructor resumes a stopped
            // server process, rolls back the other session's open transaction or drops the
            // refusal. Without that, the read of the stored base could hang or fail. Hecho is
            // checked inside, to prove the cut point was actually reached.
            const Cortador corte(server_.get(), c, "Sueldos");
            Pulsa(f, "bt_Save");
            EXPECT_TRUE(corte.Hecho());
        }
        UnaCaja("No se pudo grabar la ficha; no se guardó ningún cambio.", c);
        // The typed value stays in the box, so the clerk can save again without retyping.
        EXPECT_EQ(Utf8(base->text()), "520.000");
        EXPECT_EQ(Base(), 500000);
    }
}

// Adds one employee with a salary row for the month. Its Colac stays 0 until a save succeeds.
class UnaCajaSueldosTest : public SueldosTest {
protected:
    void SetUp() override {
        SueldosTest::SetUp();
        ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
        Sueldo(ana, kMes);
    }
    double Colac() {
        return Num("SELECT Colac as N FROM Sueldos WHERE idEmpl=" + std::to_string(ana) +
                   " AND AnoMes=" + std::to_string(kMes));
    }
    int32_t ana = 0;
};

TEST_F(UnaCajaSueldosTest, LaGrillaDiceUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmSueldos f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_EQ(g->TextMatrix(2, kSuEmpleado), "Araya Soto, Ana");
        int32_t kind = kEditNone;
        // Drives the grid's edit in the order a keyboard edit would: before-edit, after-edit
        // (which may rewrite the text and raise cancel), then the cell write. A cancel above 1
        // would mean the edit itself was refused.
        f.Grid_BeforeEdit(2, kSuColac, kind);
        std::string texto = "45000";
        int16_t cancel = 1;
        f.Grid_AfterEdit(2, kSuColac, texto, cancel);
        ASSERT_LE(cancel, 1);
        g->SetTextMatrix(2, kSuColac, texto);
        // The state column reading "U" marks the row as changed, so it is one of the rows the save
        // writes.
        ASSERT_EQ(g->TextMatrix(2, kSuEstado), "U");
        Sink().Clear();
        {
            const Cortador corte(server_.get(), c, "Sueldos");
            Pulsa(f, "bt_Ok");
            EXPECT_TRUE(corte.Hecho());
        }
        // The dialog is not accepted, so the window stays open with the grid as typed.
        EXPECT_NE(f.result(), QDialog::Accepted);
        UnaCaja("No se pudieron grabar los sueldos; no se guardó ningún cambio.", c);
        EXPECT_EQ(g->TextMatrix(2, kSuColac), "45.000");
        EXPECT_EQ(Colac(), 0);
    }
}

// One stored bonus of 10000 for the month. It is the only row in Bonos, which lets the check below
// read the table without a filter.
class UnaCajaBonosTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        MesEmpresa(kAbril);
        Ficha(juan, kMes, 600000);
        Bono(juan, kMes, "Producción", 10000);
    }
};

TEST_F(UnaCajaBonosTest, LaGrillaDeBonosDiceUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmBonos f;
        auto* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_TRUE(Escribe(g, 1, FrmBonos::kColMonto, "11000"));
        Sink().Clear();
        {
            const Cortador corte(server_.get(), c, "Bonos");
            Pulsa(f, "bt_Ok");
            EXPECT_TRUE(corte.Hecho());
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        UnaCaja("No se pudo grabar los bonos; no se guardó ningún cambio.", c);
        // The row keeps its "U" mark, so a later save still writes it.
        EXPECT_EQ(g->TextMatrix(1, FrmBonos::kColEstado), "U");
        EXPECT_EQ(Num("SELECT Monto as N FROM Bonos"), 10000);
    }
}

// The month-wide grids of the monthly entry, each with one stored row of the
// working month (April 2024) changed by the clerk: a daily-paid employee's
// attendance, Ana's Sunday hours and her health plan.  Where the save names
// the row it failed on, the box begins with it.
class UnaCajaEntradaMesTest : public EntradaMesTest {
protected:
    // Stores an attendance row of 18 worked days and 4 holidays, plus Sunday hours of 4 on day 7
    // and a health plan. Those are the values each test expects to find unchanged after the cut.
    // Day 7 is also the day the write-time message names.
    void SetUp() override {
        EntradaMesTest::SetUp();
        SueldoPrueba diario;
        diario.tSueldo = 2;
        diario.base = 25'000;
        diario.dias = 22;
        dora = Empleado({"DIAZ", "ROJAS", "DORA", 11222333});
        Sueldo(dora, kMes, diario);
        Exec("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (" +
             std::to_string(kMes) + ", " + std::to_string(dora) + ", " + E() + ", 18, 4, 0)");
        ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
        Sueldo(ana, kMes);
        Horas(ana, kMes, 7, 4);
        Plan(ana, kMes);
        Sink().Clear();
    }
    // Reads one stored field of an employee's row for the test month, for comparison after the
    // failed save.
    double De(const std::string& campo, const std::string& tabla, int32_t idEmpl) {
        return Num("SELECT " + campo + " as N FROM " + tabla + " WHERE idEmpl=" + std::to_string(idEmpl) +
                   " AND AnoMes=" + std::to_string(kMes));
    }

    // Saves the window with the statement failing as the case says; the box
    // is checked against the beginning the save gives it at that point.
    template <class F>
    void GrabaConCorte(F& f, const CasoCorte& c, const char* tabla, const std::string& alComprobar,
                       const std::string& alEscribir) {
        // Clears the shown boxes so that only the save's own box is counted.
        Sink().Clear();
        {
            const Cortador corte(server_.get(), c, tabla);
            Pulsa(f, "bt_Ok");
            EXPECT_TRUE(corte.Hecho());
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        // A cut at the write fails while a specific row is being written, so that message names
        // the row. A cut at the check fails before any row is named. For example, the lost
        // connection at the write and the refused write take alEscribir; the other three cases
        // take alComprobar.
        UnaCaja((c.donde == Donde::Escritura ? alEscribir : alComprobar).c_str(), c);
    }

    int32_t dora = 0;
    int32_t ana = 0;
};

TEST_F(UnaCajaEntradaMesTest, LaAsistenciaDiceUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmAsistencia f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_EQ(g->TextMatrix(kAsPrimeraFila, kAsEmpleado), "Diaz Rojas, Dora");
        ASSERT_TRUE(EditaCelda(f, kAsPrimeraFila, kAsDiasTrab, "20"));
        ASSERT_EQ(g->TextMatrix(kAsPrimeraFila, kAsEstado), "U");
        GrabaConCorte(f, c, "AsistDiario", "No se pudo grabar la asistencia; no se guardó ningún cambio.",
                      "No se pudo grabar la asistencia de Diaz Rojas, Dora; no se guardó ningún cambio.");
        EXPECT_EQ(g->TextMatrix(kAsPrimeraFila, kAsDiasTrab), "20");
        EXPECT_EQ(g->TextMatrix(kAsPrimeraFila, kAsEstado), "U");
        // Still 18, the value stored in SetUp, although 20 was typed.
        EXPECT_EQ(De("DiasTrab", "AsistDiario", dora), 18);
    }
}

TEST_F(UnaCajaEntradaMesTest, LasHorasEnDomingoDicenUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmDomingo f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_EQ(g->TextMatrix(kDoPrimeraFila, kDoEmpleado), "Araya Soto, Ana");
        ASSERT_TRUE(EditaCelda(f, kDoPrimeraFila, kDoHoras, "5"));
        ASSERT_EQ(g->TextMatrix(kDoPrimeraFila, kDoEstado), "U");
        GrabaConCorte(f, c, "HorasDomingo", "No se pudieron grabar las horas en domingo; no se guardó ningún cambio.",
                      "No se pudieron grabar las horas en domingo de Araya Soto, Ana (día 7); no se guardó ningún "
                      "cambio.");
        EXPECT_EQ(g->TextMatrix(kDoPrimeraFila, kDoEstado), "U");
        EXPECT_EQ(De("Horas", "HorasDomingo", ana), 4);
    }
}

TEST_F(UnaCajaEntradaMesTest, LosPlanesDeSaludDicenUnaFallaEnUnaCaja) {
    for (const CasoCorte& c : CasosDeCorte()) {
        if (!server_ && c.corte != Corte::Rechazada) continue;
        SCOPED_TRACE(c.nombre);
        const ConPlazo plazo(server_.get());
        FrmIsapreEmpl f;
        FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
        ASSERT_EQ(g->TextMatrix(kIsPrimeraFila, kIsEmpleado), "Araya Soto, Ana");
        // Typed with a decimal comma. The stored value must remain 3.5, the plan's default from
        // SetUp.
        ASSERT_TRUE(EditaCelda(f, kIsPrimeraFila, kIsPlan, "4,2"));
        ASSERT_EQ(g->TextMatrix(kIsPrimeraFila, kIsEstado), "U");
        GrabaConCorte(f, c, "IsapreEmp",
                      "No se pudieron grabar las cotizaciones de salud; no se guardó ningún cambio.",
                      "No se pudo grabar la fila de Araya Soto, Ana; no se guardó ningún cambio.");
        EXPECT_EQ(g->TextMatrix(kIsPrimeraFila, kIsEstado), "U");
        EXPECT_DOUBLE_EQ(De("ValorUF", "IsapreEmp", ana), 3.5);
    }
}

}  // namespace
}  // namespace qsr::test
