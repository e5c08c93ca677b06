// The daily-attendance window driven as a clerk would on the fixture
// company (monthly/EntradaMesFixture.h): a day column per day of the month
// with Sundays and holidays in red, the Sundays and holidays counted from
// the hire date, ticking days into the stored bit set, typed counts against
// the marks, the checks of "Aceptar", the private roll, and a picture of a
// 31-day month.
#include <QApplication>
#include <QComboBox>
#include <cstdlib>

#include "common/Fechas.h"
#include "monthly/Asistencia.h"
#include "monthly/EntradaMesFixture.h"
#include "payroll/Privilegios.h"
#include "ui/ListHelpers.h"
#include "grid/UiColors.h"
#include "ui/monthly/FrmAsistencia.h"
#include "uimonthly/GridMesPrueba.h"

namespace qsr::test {
namespace {

using F = FrmAsistencia;

// Builds two employees paid by the day and one paid by the month on the fixture company, so the
// grid's data rows start at row 3 with Dora, then Eva, and Fede gets no row.
class FrmAsistenciaTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        // April 2024: Sundays 7, 14, 21, 28; holidays Sunday 14 and Thursday 18.
        Festivo(2024, 4, 14);
        Festivo(2024, 4, 18);
        SueldoPrueba diario;
        // Salary type 2 is what brings an employee into this window; Fede, stored with the default
        // salary, is left out.
        diario.tSueldo = 2;
        diario.base = 25'000;
        // These 22 agreed days are the figure the grid shows as the days to work, and the limit
        // behind the overtime warning further down.
        diario.dias = 22;
        dora = Empleado({"DIAZ", "ROJAS", "DORA", 11222333});
        Sueldo(dora, kMes, diario);
        eva = Empleado({"ESPINOZA", "VERA", "EVA", 13444555});
        // Eva's hire date, April 10, is why her Sundays and holidays are counted only from the
        // 10th, giving 4 instead of Dora's 5.
        Exec("UPDATE Empleados SET FIngreso=" + std::to_string(Dia(2024, 4, 10)) + " WHERE idEmpl=" + std::to_string(eva));
        Sueldo(eva, kMes, diario);
        const int32_t fede = Empleado({"FUENTES", "MORA", "FEDE", 14555666});
        Sueldo(fede, kMes);  // paid by the month: not here
        Sink().Clear();
    }

    static FEd3Grid* G(const F& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // Day d sits in column kAsPrimerDia + d - 1. Day 7 is kAsPrimerDia + 6, and day 31 is
    // kAsPrimerDia + 30, the last column of a 31-day month.
    static int32_t ColDia(int32_t d) { return kAsPrimerDia + d - 1; }
    // Calls the before-edit rule directly, as a click would. A day cell works as a check box: the
    // rule flips its mark and opens no editor. kind starts at -1 so the check proves the rule
    // wrote kEditNone.
    static void Marca(F& f, int32_t r, int32_t d) {
        int32_t kind = -1;
        f.Grid_BeforeEdit(r, ColDia(d), kind);
        EXPECT_EQ(kind, kEditNone);
    }
    // Picks the year and month by item data, then reloads the grid through "Buscar".
    static void Mes(F& f, int32_t ano, int32_t mes) {
        auto* a = Ctl<QComboBox>(f, "cb_Ano");
        a->setCurrentIndex(CbFindData(a, ano));
        auto* m = Ctl<QComboBox>(f, "cb_Mes");
        m->setCurrentIndex(CbFindData(m, mes));
        Pulsa(f, "bt_Buscar");
    }
    // Reads one column of the stored attendance row for an employee and month, by default the
    // fixture's month.
    double Campo(const std::string& campo, int32_t idEmpl, int32_t anoMes = kMes) {
        return Num("SELECT " + campo + " as N FROM AsistDiario WHERE idEmpl=" + std::to_string(idEmpl) +
                   " AND AnoMes=" + std::to_string(anoMes));
    }

    int32_t dora = 0;
    int32_t eva = 0;
};

TEST_F(FrmAsistenciaTest, UnaColumnaPorDiaYLosDomingosDesdeElIngreso) {
    F f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Asistencia para sueldos diarios");
    FEd3Grid* g = G(f);
    // April has 30 days, so there are 30 day columns after the fixed ones.
    ASSERT_EQ(g->Cols(), kAsPrimerDia + 30);
    // Three header rows: the weekday letter ("D" for Sunday), a "1" on holidays, and the day
    // number.
    EXPECT_EQ(g->FixedRows(), 3);
    EXPECT_EQ(g->TextMatrix(0, ColDia(7)), "D");
    EXPECT_EQ(g->TextMatrix(2, ColDia(7)), "7");
    EXPECT_EQ(g->TextMatrix(1, ColDia(18)), "1");
    for (const int32_t d : {7, 14, 18, 28}) EXPECT_EQ(g->CellFormat(0, ColDia(d)).foreColor, kColorRed) << d;
    EXPECT_NE(g->CellFormat(2, ColDia(8)).foreColor, kColorRed);
    EXPECT_EQ(g->TextMatrix(3, kAsEmpleado), "Diaz Rojas, Dora");
    EXPECT_EQ(g->TextMatrix(3, kAsDiasLabor), "22");
    EXPECT_EQ(g->TextMatrix(3, kAsDomFest), "5");  // the whole month, Sunday 14 once
    EXPECT_EQ(g->TextMatrix(3, kAsDiasTrab), "");
    EXPECT_EQ(g->TextMatrix(4, kAsEmpleado), "Espinoza Vera, Eva");
    EXPECT_EQ(g->TextMatrix(4, kAsDomFest), "4");  // from the 10th: 14, 18, 21, 28
    EXPECT_EQ(g->TextMatrix(5, kAsEmpleado), "");  // Fede is paid by the month
    EXPECT_FALSE(Ctl<QWidget>(f, "bt_Buscar")->isEnabled());
    // February 2023 has 28 day columns.
    Mes(f, 2023, 2);
    EXPECT_EQ(g->Cols(), kAsPrimerDia + 28);
    EXPECT_EQ(g->TextMatrix(3, kAsEmpleado), "");
}

TEST_F(FrmAsistenciaTest, LosDiasMarcadosSeGuardanComoBits) {
    // Dora gets a stored summary. Saving her attendance deletes it, and the last message names her
    // and the month.
    Resumen(dora, kMes);
    {
        F f;
        Marca(f, 3, 1);
        Marca(f, 3, 2);
        // Each mark raises the typed count and sets the row's state to "I".
        EXPECT_EQ(G(f)->TextMatrix(3, kAsDiasTrab), "2");
        EXPECT_EQ(G(f)->TextMatrix(3, kAsEstado), "I");
        Sink().Clear();
        Sink().answers = {vbNo};  // Eva's days need not be entered now
        Pulsa(f, "bt_Ok");
        EXPECT_EQ(f.result(), QDialog::Accepted);
        // Two messages: the question about Eva's missing days, answered No, and the notice about
        // Dora's summary.
        ASSERT_EQ(Sink().shown.size(), 2u);
        EXPECT_EQ(Sink().shown[0].text, "Falta ingresar los días trabajados de 1 empleados.\r\nPuede hacerlo marcando "
                                        "cada día o ingresando el valor.\r\n¿ Desea ingresar los datos faltantes ahora ?");
        EXPECT_NE(Sink().Last().find("la información de Diaz Rojas, Dora para Abril 2024"), std::string::npos);
    }
    // Day d is stored as bit d - 1, so days 1 and 2 give 1 + 2 = 3.
    EXPECT_EQ(Campo("Diario", dora), 3);
    EXPECT_EQ(Campo("DiasTrab", dora), 2);
    EXPECT_EQ(Campo("DiasFest", dora), 5);
    EXPECT_EQ(Cuenta("AsistDiario", "idEmpl=" + std::to_string(eva)), 0);
    EXPECT_EQ(Cuenta("Resumen", "idEmpl=" + std::to_string(dora)), 0);

    // Read back; then day 31 of May alone.
    MesAbierto(202405);
    SueldoPrueba diario;
    diario.tSueldo = 2;
    diario.dias = 22;
    Sueldo(dora, 202405, diario);
    F f;
    EXPECT_EQ(G(f)->TextMatrix(3, ColDia(1)), "x");
    EXPECT_EQ(G(f)->TextMatrix(3, ColDia(3)), "");
    EXPECT_FALSE(G(f)->TextMatrix(3, kAsIdAsist).empty());
    Mes(f, 2024, 5);
    ASSERT_EQ(G(f)->Cols(), kAsPrimerDia + 31);
    Marca(f, 3, 31);
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Day 31 alone is bit 30, that is 1 << 30. April's bits stay as they were.
    EXPECT_EQ(Campo("Diario", dora, 202405), 1 << 30);
    EXPECT_EQ(Campo("Diario", dora), 3);
}

TEST_F(FrmAsistenciaTest, LosDiasEscritosContraLasMarcasYLosChequeos) {
    F f;
    FEd3Grid* g = G(f);
    for (const int32_t d : {2, 3, 4}) Marca(f, 3, d);
    EXPECT_EQ(g->TextMatrix(3, kAsDiasTrab), "3");
    // 5 typed over 3 marks: asked; No keeps the marks and refuses the 5.
    Sink().Clear();
    Sink().answers = {vbNo};
    // EditaCelda gives false when the after-edit rule refuses the text.
    EXPECT_FALSE(EditaCelda(f, 3, kAsDiasTrab, "5"));
    EXPECT_EQ(Sink().Last(), "La cantidad de días trabajados no calza con los días marcados como tales.\r\n"
                             "¿ Desea quitar las marcas ?");
    EXPECT_EQ(g->TextMatrix(3, kAsDiasTrab), "3");
    // MarcasFila counts the marked day cells of row 3 over the month's 30 days.
    EXPECT_EQ(MarcasFila(*g, 3, 30), 3);
    // Yes takes the 5 and clears the marks.
    Sink().answers = {vbYes};
    ASSERT_TRUE(EditaCelda(f, 3, kAsDiasTrab, "5"));
    EXPECT_EQ(MarcasFila(*g, 3, 30), 0);
    // More than the month has: warned while typed, refused on "Aceptar".
    Sink().Clear();
    // 31 is more than April's 30 days and more than the 22 agreed days. Both warnings are shown,
    // yet the cell keeps the 31 until "Aceptar" refuses it and moves the cursor to the cell.
    ASSERT_TRUE(EditaCelda(f, 3, kAsDiasTrab, "31"));
    ASSERT_EQ(Sink().shown.size(), 2u);
    EXPECT_EQ(Sink().shown[0].text, "La cantidad de días supera a los 30 para Diaz Rojas, Dora");
    EXPECT_EQ(Sink().shown[1].text, "La cantidad de días supera a los 22 para Diaz Rojas, Dora, la diferencia debería "
                                    "ser cancelada como Horas Extra.");
    ASSERT_TRUE(EditaCelda(f, 4, kAsDiasTrab, "1"));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "La cantidad de días trabajados es inválida.");
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), kAsDiasTrab);
    ASSERT_TRUE(EditaCelda(f, 3, kAsDiasTrab, "5"));
    // Sundays and holidays above the month's; a cleared count comes back.
    ASSERT_TRUE(EditaCelda(f, 4, kAsDomFest, "6"));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "La cantidad de días domingos y festivos es inválida.");
    EXPECT_EQ(g->Row(), 4);
    // A cleared Sundays-and-holidays cell gets back the count worked out from the hire date.
    ASSERT_TRUE(EditaCelda(f, 4, kAsDomFest, ""));
    EXPECT_EQ(g->TextMatrix(4, kAsDomFest), "4");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Answering Yes cleared every mark, so no bit is stored; only the typed 5 is saved.
    EXPECT_EQ(Campo("Diario", dora), 0);
    EXPECT_EQ(Campo("DiasTrab", dora), 5);
    EXPECT_EQ(Campo("DiasFest", eva), 4);
}

TEST_F(FrmAsistenciaTest, CerrarConDiasMarcadosPreguntaSiGrabar) {
    {
        F f;
        f.show();
        Marca(f, 3, 2);
        ASSERT_EQ(G(f)->TextMatrix(3, kAsEstado), "I");
        Sink().Clear();
        // Cancel on the save question keeps the window open with its mark.
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(G(f)->TextMatrix(3, ColDia(2)), "x");
        Sink().answers = {vbNo};
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Cuenta("AsistDiario", "idEmpl=" + std::to_string(dora)), 0);
    {
        F f;
        f.show();
        Marca(f, 3, 2);
        Sink().Clear();
        // Saved; Eva's missing days are left for later.
        Sink().answers = {vbYes, vbNo};
        Pulsa(f, "bt_Cancel");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // Day 2 alone is bit 1, that is 2.
    EXPECT_EQ(Campo("Diario", dora), 2);
    EXPECT_EQ(Campo("DiasTrab", dora), 1);
    {
        // Nothing edited: it closes without a word.
        F f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

// An employee on the private roll shows up with the default privileges. With only PrivVerRemu she
// is hidden and the window is read-only.
TEST_F(FrmAsistenciaTest, ElRolPrivadoYSinPrivilegio) {
    EmpleadoPrueba p{"ZUÑIGA", "PAZ", "ZOE", 15666777};
    p.rolPrivado = true;
    SueldoPrueba diario;
    diario.tSueldo = 2;
    Sueldo(Empleado(p), kMes, diario);
    {
        F f;
        EXPECT_EQ(G(f)->TextMatrix(5, kAsEmpleado), "Zuñiga Paz, Zoe");
    }
    Payroll().usuario.Privilegios = PrivVerRemu;
    F f;
    EXPECT_EQ(G(f)->TextMatrix(5, kAsEmpleado), "");
    EXPECT_FALSE(Ctl<QWidget>(f, "bt_Ok")->isEnabled());
    EXPECT_FALSE(G(f)->CanEdit());
    // Calling the before-edit rule on day 1 leaves it unmarked, since the grid takes no edits.
    int32_t kind = 0;
    f.Grid_BeforeEdit(3, ColDia(1), kind);
    EXPECT_EQ(G(f)->TextMatrix(3, ColDia(1)), "");
}

}  // namespace
}  // namespace qsr::test
