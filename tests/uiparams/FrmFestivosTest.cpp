// The holiday calendar window: marking and "Grabar", the privilege of the
// commands that change the table, the copy and the download.
#include <QPushButton>

#include "EdicionPrueba.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "params/TablasFixture.h"
#include "support/qtmain/CierreVentana.h"
#include "ui/FlexGrid.h"
#include "ui/params/FrmFestivos.h"

namespace qsr::test {
namespace {

// Drives the holiday calendar window through its grid, where the row is a week from 1 and the
// column a weekday from Monday (1) to Sunday (7). DobleClic sets the current cell and calls the
// double-click handler directly, Color reads the cell's text colour, and Festivo checks whether a
// date is stored in Festivos. Marks change only the grid until bt_Ok writes them. Tests replace
// ServiciosEmpresa().GetFeriados to control what the download returns.
class VentanaFestivosTest : public TablasTest {
protected:
    void DobleClic(FrmFestivos& f, int32_t fila, int32_t col) {
        Ctl<FlexGrid>(f, "Grid")->SetRow(fila);
        Ctl<FlexGrid>(f, "Grid")->SetCol(col);
        f.Grid_DblClick();
    }
    uint32_t Color(FrmFestivos& f, int32_t fila, int32_t col) {
        return Ctl<FlexGrid>(f, "Grid")->CellFormat(fila, col).foreColor;
    }
    bool Festivo(int32_t fecha) { return Num("SELECT Count(*) as N FROM Festivos WHERE Fecha=" + std::to_string(fecha)) > 0; }
};

TEST_F(VentanaFestivosTest, MarcarYGrabarElMes) {
    std::vector<Cambio> cambios;
    const SuscripcionCambios oyente([&](Cambio c) { cambios.push_back(c); });
    FrmFestivos f;
    // May 2024 (the database's date): Wednesday 1 in the first week.
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(1, 3), "1");
    // 1 May is already stored as a holiday, so it shows in kColorFestivo.
    EXPECT_EQ(Color(f, 1, 3), kColorFestivo);
    EXPECT_EQ(Color(f, 4, 2), kColorFestivo);  // 21 May
    DobleClic(f, 4, 1);                        // Monday 20 May
    EXPECT_EQ(Color(f, 4, 1), kColorFestivo);
    // While marks are unsaved, the month list is locked; saving unlocks it again.
    EXPECT_FALSE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    // Double-clicking a Sunday neither marks nor clears it.
    DobleClic(f, 1, 7);  // a Sunday: nothing
    EXPECT_EQ(Color(f, 1, 7), kColorFestivo);
    Foto(f, "FrmFestivos");

    Pulsa(f, "bt_Ok");
    EXPECT_TRUE(Festivo(Dia(2024, 5, 20)));
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    // The message reports the two May payslips with Semana Corrida removed from the Libro de
    // Remuneraciones.
    EXPECT_EQ(Sink().Last(),
              "Esta modificación puede afectar las liquidaciones emitidas para este mes.\r\nDebe re-generar las "
              "liquidaciones de este mes que tengan bonos afectos a la Semana Corrida.\r\n\r\nSe eliminaron del Libro "
              "de Remuneraciones 2 liquidaciones de Mayo de 2024 con Semana Corrida.");
    EXPECT_EQ(Resultados(), "1:2 2:5");
    EXPECT_EQ(cambios, std::vector<Cambio>{Cambio::TablasLegales});

    // Another month loads at once.
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 2);
    // Row 5, column 4 is Thursday 29 February 2024, stored as a holiday.
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(5, 4), "29");
    EXPECT_EQ(Color(f, 5, 4), kColorFestivo);
}

// Marks not saved are not closed away unasked: the title bar and Esc ask
// "¿Desea grabar los cambios?" and "Sí" saves them as "Grabar" does;
// "Cerrar" drops them at once.
TEST_F(VentanaFestivosTest, MarcasSinGrabarNoSeCierranSinPreguntar) {
    const struct {
        const char* caso;
        bool marca;
        Cierre como;  // Boton: "Cerrar"
        int16_t respuesta;
        bool pregunta;
        bool sigueAbierta;
        bool grabada;
    } casos[] = {
        {"sin marcas", false, Cierre::Titulo, vbYes, false, false, false},
        {"título, Cancelar", true, Cierre::Titulo, vbCancel, true, true, false},
        {"Esc, No", true, Cierre::Esc, vbNo, true, false, false},
        {"título, Sí", true, Cierre::Titulo, vbYes, true, false, true},
        {"Cerrar", true, Cierre::Boton, vbYes, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // 20 May is removed before each case, so every case starts with it unstored.
        Exec("DELETE FROM Festivos WHERE Fecha=" + std::to_string(Dia(2024, 5, 20)));
        FrmFestivos f;
        f.show();
        if (c.marca) DobleClic(f, 4, 1);  // Monday 20 May
        // The result is compared with pregunta, whether the save question was asked; "bt_Cancel"
        // names the button used for Cierre::Boton.
        EXPECT_EQ(CierraPreguntando(f, c.como, {c.respuesta}, "bt_Cancel"), c.pregunta) << Sink().Last();
        EXPECT_EQ(f.isVisible(), c.sigueAbierta);
        EXPECT_EQ(Festivo(Dia(2024, 5, 20)), c.grabada);
    }
}

TEST_F(VentanaFestivosTest, SinElPrivilegioSeMarcaPeroNoSeGrabaNiSeDescarga) {
    int llamadas = 0;
    // The counter stays at 0 only if the download is never called.
    ServiciosEmpresa().GetFeriados = [&](std::vector<int32_t>&, int32_t, int32_t, bool) { return ++llamadas; };
    SinPrivilegio(PrivDatosBasicos);
    FrmFestivos f;
    for (const char* b : {"bt_Ok", "Bt_CopiarAnoAnt", "bt_Obtener"})
        EXPECT_FALSE(Ctl<QPushButton>(f, b)->isEnabled()) << b;
    DobleClic(f, 4, 1);
    EXPECT_EQ(Color(f, 4, 1), kColorFestivo);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Obtener");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(llamadas, 0);
    EXPECT_FALSE(Festivo(Dia(2024, 5, 20)));
    // No box comes up at all, even with vbYes scripted.
    EXPECT_TRUE(Sink().shown.empty());
}

TEST_F(VentanaFestivosTest, CopiarElAnoYDescargarlo) {
    FrmFestivos f;
    CbSelData(Ctl<QComboBox>(f, "cb_Ano"), 2025);
    CbSelData(Ctl<QComboBox>(f, "cb_Mes"), 3);
    Sink().answers = {vbYes};
    // Confirming copies 2024's holidays into 2025, so 1 March 2025 shows marked.
    Pulsa(f, "Bt_CopiarAnoAnt");
    EXPECT_EQ(Sink().shown[0].text, "¿Desea copiar los festivos del año 2024 al año 2025?");
    // 1 March 2025 is a Saturday in the first week, red now.
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(1, 6), "1");
    EXPECT_EQ(Color(f, 1, 6), kColorFestivo);

    // The service fills the vector with three dates of the requested year and returns the count,
    // 3.
    ServiciosEmpresa().GetFeriados = [&](std::vector<int32_t>& v, int32_t ano, int32_t, bool) {
        v = {Dia(ano, 1, 1), Dia(ano, 4, 18), Dia(ano, 12, 25)};
        return 3;
    };
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Obtener");
    EXPECT_EQ(Sink().shown[0].text, "¿Desea cargar en el sistema todos los feriados del año 2025 y reemplazar las actuales?");
    EXPECT_EQ(Sink().Last(), "Se obtuvieron 3 fechas, hasta el 25 de Diciembre de 2025. Se reemplazaron las anteriores.");
    // The download replaces the year, so the copied 1 March is gone and its colour is back to 0.
    EXPECT_FALSE(Festivo(Dia(2025, 3, 1)));
    EXPECT_EQ(Color(f, 1, 6), 0u);

    // The service gives nothing: the year stays.
    ServiciosEmpresa().GetFeriados = [](std::vector<int32_t>&, int32_t, int32_t, bool) { return 0; };
    Sink().Clear();
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Obtener");
    EXPECT_EQ(Sink().Last(), "No se encontraron nuevos feriados para el año 2025.");
    // A download of 0 dates leaves the 25 December just stored.
    EXPECT_TRUE(Festivo(Dia(2025, 12, 25)));
}

}  // namespace
}  // namespace qsr::test
