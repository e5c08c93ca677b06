// A figure typed in a cell of a month-wide grid and the window closed with
// the cell still open (Enter not pressed), by its title bar, by Alt+F4 or
// by the program's quit: the figure is a change like any other.  The window
// asks whether to save; "Sí" stores the figure, "Cancelar" keeps the window
// and "No" stores nothing.  A text the cell refuses stops the close with
// the cell's own message, the window open and nothing stored.  Esc in the
// open cell gives up its edit and closes nothing, and a cell opened with
// nothing typed is no change.
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "monthly/Asistencia.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "support/qtmain/CierreVentana.h"
#include "ui/FEd3Grid.h"
#include "ui/monthly/FrmAnticipo.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"

namespace qsr::test {
namespace {

// Ana's April rows (a salary of 1.000.000, 4 hours on Sunday 7, a plan of
// 3,5 UF, an adjustment bonus of 15.000 for a net pay of 1.200.000) and
// Dora's attendance (paid by the day; 3 days ticked, the 1st to the 3rd, 4
// Sundays and holidays).
class CeldaAbiertaMesTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        ana = EmpleadoIsapre({"ARAYA", "SOTO", "ANA", 12345678}, kIsapreBanmedica);
        SueldoPrueba mensual;
        mensual.base = 1'000'000;
        Sueldo(ana, kMes, mensual);
        Horas(ana, kMes, 7, 4);
        Plan(ana, kMes);
        Exec("INSERT INTO Bonos (idEmpresa, idEmpl, AnoMes, Descrip, Monto, Imponible, TipoValor, SemCorrida, Gratif, "
             "HExtra, Proporc, bInverso, CodLRE) VALUES (" + E() + ", " + std::to_string(ana) + ", " +
             std::to_string(kMes) + ", 'Bono ajuste', 15000, 1, 2, 0, 1, 0, 0, 1, 2111)");
        SueldoPrueba diario;
        diario.tSueldo = 2;
        diario.base = 25'000;
        diario.dias = 22;
        dora = Empleado({"DIAZ", "ROJAS", "DORA", 11222333});
        Sueldo(dora, kMes, diario);
        Exec("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (" +
             std::to_string(kMes) + ", " + std::to_string(dora) + ", " + E() + ", 3, 4, 7)");
        Sink().Clear();
    }
    // Back to the rows as the fixture stored them, between cases.
    void Guardado() {
        const std::string a = " WHERE idEmpl=" + std::to_string(ana) + " AND AnoMes=" + std::to_string(kMes);
        Exec("UPDATE Sueldos SET SueldoBase=1000000, LiquidoEsp=1200000, LiquidoObt=1200000" + a);
        Exec("UPDATE Bonos SET Monto=15000" + a);
        Exec("UPDATE HorasDomingo SET Horas=4" + a);
        Exec("UPDATE IsapreEmp SET ValorUF=3.5" + a);
        Exec("UPDATE AsistDiario SET DiasTrab=3, DiasFest=4, Diario=7 WHERE idEmpl=" + std::to_string(dora) +
             " AND AnoMes=" + std::to_string(kMes));
    }
    std::string De(const char* campo, const char* tabla, int32_t idEmpl) const {
        return std::string("SELECT ") + campo + " as N FROM " + tabla + " WHERE idEmpl=" + std::to_string(idEmpl) +
               " AND AnoMes=" + std::to_string(kMes);
    }

    static bool Pregunto() {
        return std::any_of(Sink().shown.begin(), Sink().shown.end(),
                           [](const RecordingMsgSink::Shown& m) { return m.text == kMsgGrabarCambios; });
    }

    int32_t ana = 0;
    int32_t dora = 0;
};

TEST_F(CeldaAbiertaMesTest, UnaCifraEnLaCeldaAbiertaSePreguntaYSeGrabaConSi) {
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<DialogoEdicion>()> abre;
        int32_t fila, col;
        const char* cifra;    // typed over the stored figure
        std::string guardado;
        double despues;       // stored by "Sí"
        std::vector<int16_t> alGrabar;  // the save's own questions after "Sí"
        int32_t colMala;
        const char* mala;     // refused by the cell
        std::string guardadoMala;
        std::vector<int16_t> alRechazar;  // the cell's own question
        std::string mensaje;
    } casos[] = {
        {"Detalle de Sueldos", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmSueldos>()); },
         kSuPrimeraFila, kSuSueldoBase, "1234567", De("SueldoBase", "Sueldos", ana), 1'234'567, {}, kSuSueldoBase,
         "8500,,7", De("SueldoBase", "Sueldos", ana), {}, kMsgNumeroInvalido},
        {"Horas en domingo", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmDomingo>()); },
         kDoPrimeraFila, kDoHoras, "6", De("Horas", "HorasDomingo", ana), 6, {}, kDoHoras, "4,0,0",
         De("Horas", "HorasDomingo", ana), {}, kMsgNumeroInvalido},
        {"Planes de salud", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmIsapreEmpl>()); },
         kIsPrimeraFila, kIsPlan, "4,25", De("ValorUF", "IsapreEmp", ana), 4.25, {}, kIsPlan, "3-5",
         De("ValorUF", "IsapreEmp", ana), {}, kMsgNumeroInvalido},
        // 5 days worked over 3 ticked: "No" to clearing the ticks refuses it.
        {"Asistencia", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmAsistencia>()); },
         kAsPrimeraFila, kAsDomFest, "3", De("DiasFest", "AsistDiario", dora), 3, {}, kAsDiasTrab, "5",
         De("DiasTrab", "AsistDiario", dora), {vbNo},
         "La cantidad de días trabajados no calza con los días marcados como tales.\r\n¿ Desea quitar las marcas ?"},
        // The net pay expected, stored uncomputed ("Sí" to leaving without
        // computing); its cell takes digits alone, so no text is refused.
        {"Bono de ajuste", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmCalcBonoAjuste>()); }, 2,
         FrmCalcBonoAjuste::kColEsperado, "1300000", De("LiquidoEsp", "Sueldos", ana), 1'300'000, {vbYes}, 0,
         nullptr, "", {}, ""},
    };
    for (const auto& c : casos) {
        for (const Cierre como : {Cierre::Titulo, Cierre::AltF4, Cierre::Salida}) {
            SCOPED_TRACE(std::string(c.ventana) + ", " + NombreCierre(como));
            {
                // Cancelar keeps the window and the figure; No stores nothing.
                Guardado();
                const double antes = Num(c.guardado);
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
                ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, c.cifra));
                EXPECT_TRUE(CierraPreguntando(*f, como, {vbCancel})) << Sink().Last();
                EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
                EXPECT_TRUE(f->isVisible());
                EXPECT_FALSE(g->IsEditing());
                EXPECT_EQ(ValDbl(g->TextMatrix(c.fila, c.col)), c.despues);
                EXPECT_TRUE(CierraPreguntando(*f, como, {vbNo})) << Sink().Last();
                EXPECT_FALSE(f->isVisible());
                EXPECT_EQ(Num(c.guardado), antes);
            }
            if (c.mala) {
                // Refused: the cell's message, no question, nothing stored.
                Guardado();
                const double antes = Num(c.guardadoMala);
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
                const double enCelda = ValDbl(g->TextMatrix(c.fila, c.colMala));
                ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.colMala, c.mala));
                CierraPreguntando(*f, como, c.alRechazar);
                EXPECT_FALSE(Pregunto());
                EXPECT_EQ(Sink().shown.size(), 1u) << Sink().Last();
                EXPECT_EQ(Sink().Last(), c.mensaje);
                EXPECT_TRUE(f->isVisible());
                EXPECT_FALSE(g->IsEditing());
                EXPECT_EQ(ValDbl(g->TextMatrix(c.fila, c.colMala)), enCelda);
                EXPECT_EQ(Num(c.guardadoMala), antes);
                f->hide();
            }
            {
                Guardado();
                const std::unique_ptr<DialogoEdicion> f = c.abre();
                ASSERT_TRUE(EscribeEnCelda(*f, Ctl<FEd3Grid>(*f, "Grid"), c.fila, c.col, c.cifra));
                std::vector<int16_t> si{vbYes};
                si.insert(si.end(), c.alGrabar.begin(), c.alGrabar.end());
                EXPECT_TRUE(CierraPreguntando(*f, como, si)) << Sink().Last();
                EXPECT_FALSE(f->isVisible()) << Sink().Last();
                EXPECT_EQ(f->result(), QDialog::Accepted);
                EXPECT_DOUBLE_EQ(Num(c.guardado), c.despues);
            }
        }
        {
            // Esc gives up the cell's edit; a cell opened again and left as
            // it was is no change: the window closes without a word.
            SCOPED_TRACE(std::string(c.ventana) + ", Esc en la celda");
            Guardado();
            const double antes = Num(c.guardado);
            const std::unique_ptr<DialogoEdicion> f = c.abre();
            FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
            const std::string enCelda = g->TextMatrix(c.fila, c.col);
            ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, c.cifra));
            CierraPreguntando(*f, Cierre::Esc, {});
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            EXPECT_TRUE(f->isVisible());
            EXPECT_FALSE(g->IsEditing());
            EXPECT_EQ(g->TextMatrix(c.fila, c.col), enCelda);
            ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, ""));
            CierraPreguntando(*f, Cierre::Titulo, {});
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(Num(c.guardado), antes);
        }
    }
}

// A cell opened and left as it was is no edit, however it closes: Enter,
// Tab or an arrow mark no row, and the window then closes without a word.
// So does a click on the window's own "Cancelar", which takes the focus from
// the open cell: nothing is asked (a clerk would answer "Sí"), nothing is
// stored and the worker's computed payslip of the month stays.
TEST_F(CeldaAbiertaMesTest, UnaCeldaSinCambiosNoEsCambioComoSeaQueSeCierre) {
    Resumen(ana, kMes);
    Exec("INSERT INTO Anticipos (idEmpresa, idEmpl, AnoMes, Descrip, Dia, Monto) VALUES (" + E() + ", " +
         std::to_string(ana) + ", " + std::to_string(kMes) + ", 'Quincena', 15, 100000)");
    const std::string liquidacion =
        "SELECT count(*) as N FROM Resumen WHERE idEmpl=" + std::to_string(ana) + " AND AnoMes=" + std::to_string(kMes);
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<DialogoEdicion>()> abre;
        int32_t fila, col, colEstado;
        const char* muestra;  // the cell as shown, put back once the cell closes
        std::string guardado;
        double valor;
    } casos[] = {
        // The before-edit shows the figure without its thousands points.
        {"Detalle de Sueldos", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmSueldos>()); },
         kSuPrimeraFila, kSuSueldoBase, kSuEstado, "1.000.000", De("SueldoBase", "Sueldos", ana), 1'000'000},
        {"Anticipos", [] { return std::unique_ptr<DialogoEdicion>(std::make_unique<FrmAnticipo>()); }, 1,
         FrmAnticipo::kColMonto, FrmAnticipo::kColEstado, "100.000", De("Monto", "Anticipos", ana), 100'000},
    };
    const struct {
        const char* nombre;
        Qt::Key tecla;
    } teclas[] = {{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"flecha abajo", Qt::Key_Down},
                  {"flecha arriba", Qt::Key_Up}};
    for (const auto& c : casos) {
        for (const auto& t : teclas) {
            SCOPED_TRACE(std::string(c.ventana) + ", " + t.nombre);
            const std::unique_ptr<DialogoEdicion> f = c.abre();
            FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
            ASSERT_EQ(g->TextMatrix(c.fila, c.col), c.muestra);
            ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, ""));
            Sink().Clear();
            QTest::keyClick(g->TextEditor(), t.tecla);
            EXPECT_FALSE(g->IsEditing());
            EXPECT_EQ(g->TextMatrix(c.fila, c.col), c.muestra);
            EXPECT_EQ(g->TextMatrix(c.fila, c.colEstado), "");
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            CierraPreguntando(*f, Cierre::Titulo, {vbYes});
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            EXPECT_FALSE(f->isVisible());
        }
        {
            SCOPED_TRACE(std::string(c.ventana) + ", Cancelar");
            const std::unique_ptr<DialogoEdicion> f = c.abre();
            FEd3Grid* g = Ctl<FEd3Grid>(*f, "Grid");
            ASSERT_TRUE(EscribeEnCelda(*f, g, c.fila, c.col, ""));
            Sink().Clear();
            Sink().answers = {vbYes};
            QTest::mouseClick(Ctl<QPushButton>(*f, "bt_Cerrar"), Qt::LeftButton);
            EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
            EXPECT_FALSE(f->isVisible());
            EXPECT_DOUBLE_EQ(Num(c.guardado), c.valor);
            EXPECT_EQ(Num(liquidacion), 1);
        }
    }
}

}  // namespace
}  // namespace qsr::test
