// The human-resources windows driven as a clerk would, over a company of
// four employees (one on the private roll): picking employees and codes,
// the yes/no toggles, the refused duplicate, the one-employee mode with
// its box, a deletion the search asks about, a save the database refuses
// (the window stays open with its rows), the read-only mode and the
// registered destinations.
#include <QComboBox>
#include <cstdlib>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <functional>

#include "hr/AdicEmpl.h"
#include "hr/AntecedConducir.h"
#include "hr/FixtureRrHh.h"
#include "hr/RegistroRrHhDef.h"
#include "support/qtmain/CierreVentana.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DialogoEdicion.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/shell/MenuTabla.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmAntecedConducir.h"
#include "ui/hr/FrmCapacitacion.h"
#include "ui/hr/RegistroRrHh.h"

namespace qsr::test {
namespace {

// Fixture for the complementary-data and driving-record windows; the static helpers call the
// grid's BeforeEdit and AfterEdit hooks directly, the way the grid's editor would, so each cell
// edit can be tested without typing into a live editor.
class FrmRrHhTest : public RrHhTest {
protected:
    void SetUp() override {
        RrHhTest::SetUp();
        // Clears the recorded boxes after the base setup, so Sink().Last() and Sink().shown.size()
        // refer only to boxes the test itself raised.
        Sink().Clear();
    }
    // Finds the form's child control named "Grid" as an FEd3Grid.
    static FEd3Grid* G(const QWidget& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // Picks the item of the column's list as the clerk does; the answer.
    static int16_t Elige(FrmGrillaRrHh& f, int32_t row, int32_t col, const std::string& texto) {
        // Starts at 0 so the check below fails visibly if BeforeEdit leaves the kind unset or
        // picks another editor.
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        EXPECT_EQ(kind, kEditList) << col;
        // Not a list column: returns -1 without calling AfterEdit, so nothing in the row changes.
        if (kind != kEditList) return -1;
        QComboBox* lista = G(f)->ColList(col);
        const int i = lista->findText(QStr(texto));
        EXPECT_GE(i, 0) << texto;
        lista->setCurrentIndex(i);
        std::string t = texto;
        // Preset to 1 and handed to AfterEdit, which may change it; the tests here read 1 as
        // accepted and 2 as refused (a repeated employee). Only an accepted value is written back
        // to the cell, as the grid does on commit.
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
        return cancel;
    }
    static void Escribe(FrmGrillaRrHh& f, int32_t row, int32_t col, const std::string& texto) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        // A failing ASSERT in a void helper only returns from Escribe; the test goes on with the
        // failure recorded.
        ASSERT_TRUE(kind == kEditText || kind == kEditCombo) << col;
        std::string t = texto;
        int16_t cancel = 1;
        f.Grid_AfterEdit(row, col, t, cancel);
        if (cancel == 1) G(f)->SetTextMatrix(row, col, t);
    }
    // For the yes/no columns, BeforeEdit alone flips the value (blank to Si, Si to No) and reports
    // kEditNone, so no editor opens and AfterEdit is never called.
    static void Alterna(FrmGrillaRrHh& f, int32_t row, int32_t col) {
        int32_t kind = 0;
        f.Grid_BeforeEdit(row, col, kind);
        EXPECT_EQ(kind, kEditNone);
    }
    // Stores a row with Alergico 0 and PersonalDestacado 1; the tests lean on these, e.g. civil 1
    // shows as "Soltero" and Ana's stored Si toggles to No.
    void Adic(int32_t idEmpl, int civil) {
        Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil, Alergico, PersonalDestacado) VALUES (" +
             std::to_string(idEmpl) + ", " + E() + ", " + std::to_string(civil) + ", 0, 1)");
    }
    // Reads one column of the employee's row in the fixture's company as text, so stored codes are
    // compared as strings such as "2".
    std::string Guardado(const std::string& campo, int32_t idEmpl) {
        return Txt("SELECT " + campo + " FROM RH_AdicEmpl WHERE idEmpresa=" + E() + " And idEmpl=" +
                   std::to_string(idEmpl));
    }
};

TEST_F(FrmRrHhTest, AdicEmplAgregaYGraba) {
    Adic(ana, 1);
    FrmAdicEmpl f(nullptr, 0);
    EXPECT_EQ(Utf8(f.windowTitle()), "Información Complementaria Empleados");
    FEd3Grid* g = G(f);
    // Two fixed header rows: row 0 holds the upper caption ("Grupo"), row 1 the lower
    // ("Empleado").
    EXPECT_EQ(g->TextMatrix(1, kAdicNombre), "Empleado");
    EXPECT_EQ(g->TextMatrix(0, kAdicSangre), "Grupo");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "1 ");
    const int32_t r0 = g->FixedRows();
    EXPECT_EQ(g->TextMatrix(r0, kAdicNombre), "Vera Lagos, Ana");
    EXPECT_EQ(g->TextMatrix(r0, kAdicEstCivil), "Soltero");
    EXPECT_EQ(g->ColList(kAdicNombre)->count(), 4);  // the superuser sees the private roll

    // A stored row keeps its employee; a new row takes one.
    int32_t kind = 0;
    // A stored row's employee cannot be changed: BeforeEdit reports no editor.
    f.Grid_BeforeEdit(r0, kAdicNombre, kind);
    EXPECT_EQ(kind, kEditNone);
    const int32_t r1 = r0 + 1;
    // Picking an employee who already has a row is refused (2) and leaves the new row's state
    // blank, so nothing was started.
    EXPECT_EQ(Elige(f, r1, kAdicNombre, "Vera Lagos, Ana"), 2);
    EXPECT_EQ(Sink().Last(), kMsgEmpleadoRepetido);
    EXPECT_EQ(g->TextMatrix(r1, kAdicEstado), "");
    EXPECT_EQ(Elige(f, r1, kAdicNombre, "Perez Soto, Juan"), 1);
    EXPECT_EQ(Elige(f, r1, kAdicEstCivil, "Casado"), 1);
    EXPECT_EQ(Elige(f, r1, kAdicTalla, "XL"), 1);
    Escribe(f, r1, kAdicCalzado, "07");
    Alterna(f, r1, kAdicAlergico);  // blank -> Si
    EXPECT_EQ(g->TextMatrix(r1, kAdicAlergico), "Si");
    Alterna(f, r0, kAdicDestacado);  // Si -> No
    // Row states: "U" marks a changed stored row, "I" a new one; both are written by the save on
    // bt_Ok.
    EXPECT_EQ(g->TextMatrix(r0, kAdicEstado), "U");
    EXPECT_EQ(g->TextMatrix(r1, kAdicEstado), "I");
    EXPECT_TRUE(f.Cambiado());

    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Shown texts are stored as codes: "Casado" as 2, size "XL" as 5, and the typed "07" as the
    // number 7.
    EXPECT_EQ(Guardado("EstadoCivil", juan), "2");
    EXPECT_EQ(Guardado("NroCalzado", juan), "7");
    EXPECT_EQ(Guardado("TallaRopa", juan), "5");
    EXPECT_EQ(Guardado("Alergico", juan), "1");
    EXPECT_EQ(Guardado("PersonalDestacado", ana), "0");
}

TEST_F(FrmRrHhTest, AdicEmplRolPrivadoYSoloLectura) {
    Adic(carla, 2);
    Adic(juan, 1);
    SinRolPrivado();
    Payroll().usuario.Privilegios = 0x2000;  // HR without payroll entry
    FrmAdicEmpl f(nullptr, 0);
    FEd3Grid* g = G(f);
    // Carla also has a stored row, but without the private-roll right only Juan's row is listed,
    // and the employee list drops from 4 names to 3.
    EXPECT_EQ(Columna(*g, kAdicNombre), "Perez Soto, Juan");
    EXPECT_EQ(g->ColList(kAdicNombre)->count(), 3);
    int32_t kind = -1;
    // kind stays at -1: for a user without the payroll right no editor is chosen.
    f.Grid_BeforeEdit(g->FixedRows(), kAdicEstCivil, kind);
    EXPECT_EQ(kind, -1);
    Alterna(f, g->FixedRows(), kAdicAlergico);
    // The toggle does not flip either; the stored Alergico 0 still shows "No".
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), kAdicAlergico), "No");
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Ok")->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(f, "bt_Del")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Cerrar")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "Bt_CopyExcel")->isEnabled());
    EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Prt")->isEnabled());
}

// Rows typed and not saved are not dropped by closing the window: the
// title bar and Esc in the grid ask whether to save them (Cancelar keeps
// the window, Sí saves and closes, No drops them); the Cancelar button
// closes without a question, as the window's design has it.
TEST_F(FrmRrHhTest, AdicEmplCerrarConFilasEscritasPregunta) {
    auto escribe = [](FrmAdicEmpl& f) {
        const int32_t r = G(f)->FixedRows();
        EXPECT_EQ(Elige(f, r, kAdicNombre, "Perez Soto, Juan"), 1);
        EXPECT_EQ(Elige(f, r, kAdicEstCivil, "Casado"), 1);
    };
    // Closing by the title bar with unsaved rows asks once, and No drops them; the Cancelar button
    // closes without any box.
    for (bool boton : {false, true}) {
        FrmAdicEmpl f(nullptr, 0);
        f.show();
        escribe(f);
        Sink().Clear();
        Sink().answers = {vbNo};
        if (boton)
            Pulsa(f, "bt_Cerrar");
        else
            f.close();
        EXPECT_EQ(Sink().shown.size(), boton ? 0u : 1u);
        EXPECT_FALSE(f.isVisible());
    }
    // Neither way of closing stored the typed row.
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 0);
    FrmAdicEmpl f(nullptr, 0);
    f.show();
    escribe(f);
    Sink().Clear();
    Sink().answers = {vbCancel};
    // The grid gets the focus so that Esc reaches it; Cancelar in the question keeps the window
    // and its typed row.
    G(f)->setFocus();
    QTest::keyClick(G(f), Qt::Key_Escape);
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
    EXPECT_TRUE(f.isVisible());
    // Sí saves and then closes, so the dialog ends as Accepted with the row stored.
    Sink().answers = {vbYes};
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Guardado("EstadoCivil", juan), "2");
}

// Delete in the grid deletes the current row as "Eliminar" does, after its
// question.
TEST_F(FrmRrHhTest, AdicEmplSuprEliminaLaFila) {
    Adic(juan, 1);
    FrmAdicEmpl f(nullptr, 0);
    f.show();
    FEd3Grid* g = G(f);
    g->setFocus();
    g->SetRow(g->FixedRows());
    Sink().answers = {vbYes};
    // Delete only marks the row "D" after the question; the record is removed from the table when
    // bt_Ok saves.
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(Sink().Last(), "¿Está seguro de eliminar la información del empleado Perez Soto, Juan?");
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), kAdicEstado), "D");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 0);
}

// A deletion counts as a change: the search asks, and No keeps it.
TEST_F(FrmRrHhTest, AdicEmplBorrarYBuscar) {
    Adic(juan, 1);
    Adic(ana, 1);
    FrmAdicEmpl f(nullptr, 0);
    FEd3Grid* g = G(f);
    // The first data row is Juan's; after deletion it is hidden with height 0 but kept in the grid
    // with its "D" state.
    g->SetRow(g->FixedRows());
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_TRUE(f.Cambiado());
    EXPECT_EQ(g->RowHeight(g->FixedRows()), 0);
    Sink().answers = {vbNo};
    // Answering No to the search's save question keeps the pending deletion; Yes stores it and
    // reloads, leaving only Ana.
    f.Bt_Buscar_Click();
    EXPECT_EQ(g->TextMatrix(g->FixedRows(), kAdicEstado), "D");
    Sink().answers = {vbYes};
    f.Bt_Buscar_Click();
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AdicEmpl"), 1);
    EXPECT_EQ(Columna(*g, kAdicNombre), "Vera Lagos, Ana");
}

// The database refuses the save: nothing is stored, the window stays open
// on the row with its states.
TEST_F(FrmRrHhTest, AdicEmplFallaQuedaAbierta) {
    Adic(juan, 1);
    Adic(ana, 1);
    FrmAdicEmpl f(nullptr, 0);
    FEd3Grid* g = G(f);
    const int32_t rJuan = g->FixedRows();
    // Ana's row (after Juan's) is changed first, then Juan's; Juan's record is then deleted
    // underneath, so his update fails.
    EXPECT_EQ(Elige(f, rJuan + 1, kAdicEstCivil, "Viudo"), 1);
    EXPECT_EQ(Elige(f, rJuan, kAdicEstCivil, "Casado"), 1);
    Exec("DELETE FROM RH_AdicEmpl WHERE idEmpl=" + std::to_string(juan));
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("No se pudo grabar los datos de Perez Soto, Juan"), std::string::npos)
        << Sink().Last();
    // Ana's change was not stored either, and the grid stays on Juan's row with its "U" state so
    // it can be corrected.
    EXPECT_EQ(Guardado("EstadoCivil", ana), "1");
    EXPECT_EQ(g->TextMatrix(rJuan, kAdicEstado), "U");
    EXPECT_EQ(g->Row(), rJuan);
}

TEST_F(FrmRrHhTest, AdicEmplUnEmpleadoConObservaciones) {
    // One-employee mode: the search frame and the Delete button are hidden, and the observations
    // column has width 0 because its text is typed in the Tx_CurrCell box.
    FrmAdicEmpl f(nullptr, pedro);
    FEd3Grid* g = G(f);
    EXPECT_FALSE(Ctl<QWidget>(f, "Fr_Buscar")->isVisibleTo(&f));
    EXPECT_FALSE(Ctl<QWidget>(f, "bt_Del")->isVisibleTo(&f));
    EXPECT_EQ(g->ColWidth(kAdicObs), 0);
    const int32_t r = g->FixedRows();
    EXPECT_EQ(g->TextMatrix(r, kAdicNombre), "Munoz Rojas, Pedro");
    EXPECT_EQ(g->TextMatrix(r, kAdicEstado), "");
    int32_t kind = -1;
    f.Grid_BeforeEdit(r, kAdicNombre, kind);
    EXPECT_EQ(kind, -1);
    // Typing in the box alone turns the blank prepared row into a new row ("I"), so the save
    // inserts it.
    QTest::keyClicks(Ctl<QLineEdit>(f, "Tx_CurrCell"), "Usa lentes");
    EXPECT_EQ(g->TextMatrix(r, kAdicEstado), "I");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Guardado("Obs", pedro), "Usa lentes");
}

TEST_F(FrmRrHhTest, AntecedConducirUnEmpleadoYChequeos) {
    // Fixes today at noon on 15 June 2024, so "16/06/2024" lies in the future and "15/06/2024"
    // does not.
    SetClockForTests(Dia(2024, 6, 15) + 0.5);
    FrmAntecedConducir f(nullptr, ana);
    EXPECT_EQ(Utf8(f.windowTitle()), "Antecedentes de Conducir");
    FEd3Grid* g = G(f);
    const int32_t r = g->FixedRows();
    EXPECT_EQ(g->TextMatrix(r, kCondNombre), "Vera Lagos, Ana");
    EXPECT_EQ(Elige(f, r, kCondLicencia, "Clase B"), 1);
    // The municipality is stored trimmed and added to the column's combo for later picks.
    Escribe(f, r, kCondMunicipio, "  Temuco ");
    EXPECT_EQ(g->TextMatrix(r, kCondMunicipio), "Temuco");
    EXPECT_GE(g->ColCombo(kCondMunicipio)->findText(QStringLiteral("Temuco")), 0);
    Escribe(f, r, kCondControl, "16/06/2024");
    Escribe(f, r, kCondVencim, "16/06/2030");
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(Sink().Last(), "En el registro 1 la fecha del último control es posterior a hoy.");
    Escribe(f, r, kCondControl, "15/06/2024");
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Num("SELECT Count(*) as N FROM RH_AntecedConducir"), 1);
    EXPECT_EQ(Num("SELECT FechaUltControl as N FROM RH_AntecedConducir"), Dia(2024, 6, 15));
}

TEST_F(FrmRrHhTest, AntecedConducirPeriodoPorDefecto) {
    SetClockForTests(Dia(2024, 6, 15) + 0.5);
    // Juan's expiry is 15 March and Ana's 14 March; the period shown on opening starts at 15
    // March, three months before 15 June, so only Juan is listed.
    for (auto [id, venc] : {std::pair{juan, Dia(2024, 3, 15)}, std::pair{ana, Dia(2024, 3, 14)}})
        Exec("INSERT INTO RH_AntecedConducir (IdEmpl, IdEmpresa, TipoLicencia, Municipalidad, FechaUltControl,"
             " FechaVencim, HojaVidaConducir) VALUES (" + std::to_string(id) + ", " + E() + ", 6, 'Temuco', " +
             std::to_string(Dia(2023, 1, 1)) + ", " + std::to_string(venc) + ", 0)");
    FrmAntecedConducir f(nullptr, 0);
    EXPECT_EQ(Columna(*G(f), kCondNombre), "Perez Soto, Juan");
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "1 ");
}

// The period boxes of the registers listed from the menu, typed over with
// the focus still in them: "Buscar" searches the period they show, and
// "Aceptar" refuses a text that is no date with its message (text and
// focus kept, the window open, the change typed in the grid not stored
// until the date is mended).
TEST_F(FrmRrHhTest, ElPeriodoSeLeeComoLoMuestranLasCajas) {
    SetClockForTests(Dia(2024, 6, 15) + 0.5);
    // One row on 15 March and one on 1 March: the three months shown on
    // opening (from 15 March) reach only the first.
    for (auto [id, dia] : {std::pair{juan, Dia(2024, 3, 15)}, std::pair{ana, Dia(2024, 3, 1)}}) {
        Exec("INSERT INTO RH_AntecedConducir (IdEmpl, IdEmpresa, TipoLicencia, Municipalidad, FechaUltControl,"
             " FechaVencim, HojaVidaConducir) VALUES (" + std::to_string(id) + ", " + E() + ", 6, 'Temuco', " +
             std::to_string(Dia(2023, 1, 1)) + ", " + std::to_string(dia) + ", 0)");
        Exec("INSERT INTO RH_Capacitacion (IdEmpl, IdEmpresa, DescCurso, Horas, Institucion, FechaInicio,"
             " FechaTermino, Sence) VALUES (" + std::to_string(id) + ", " + E() + ", 'Primeros auxilios', 12, "
             "'Temuco', " + std::to_string(dia) + ", 0, 1)");
    }
    // The two windows have different base classes, so each case carries its own opener, its search
    // button's name, the column to change and the query reading Juan's stored value.
    const struct {
        const char* ventana;
        std::function<std::unique_ptr<QDialog>()> abre;
        const char* buscar;
        int32_t colCambio;
        const char* guardado;  // the changed column as stored, Juan's row
    } casos[] = {
        {"FrmAntecedConducir", [] { return std::make_unique<FrmAntecedConducir>(nullptr, 0); }, "Bt_Buscar",
         kCondMunicipio, "SELECT Municipalidad FROM RH_AntecedConducir WHERE IdEmpl="},
        {"FrmCapacitacion", [] { return std::make_unique<FrmCapacitacion>(nullptr, 0); }, "bt_Buscar",
         cap::Institucion, "SELECT Institucion FROM RH_Capacitacion WHERE IdEmpl="},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        const std::unique_ptr<QDialog> f = c.abre();
        QLineEdit* desde = Ctl<QLineEdit>(*f, "Tx_Desde");
        ASSERT_EQ(Utf8(Ctl<QLabel>(*f, "La_nRec")->text()), "1 ");
        // Written into the box with the focus left there; the search must still use the shown 1
        // March and find both rows.
        EscribeEnCaja(*f, desde, "1/3/2024");
        Pulsa(*f, c.buscar);
        EXPECT_EQ(Utf8(Ctl<QLabel>(*f, "La_nRec")->text()), "2 ") << Sink().Last();

        // Juan's row changed, then a period that is no date.
        FEd3Grid* g = G(*f);
        int32_t r = g->FixedRows();
        while (r < g->Rows() && g->TextMatrix(r, kRegNombre) != "Perez Soto, Juan") ++r;  // kCondNombre too
        ASSERT_LT(r, g->Rows());
        // dynamic_cast picks the editing path by base class; FrmRegistroRrHh gets the same
        // BeforeEdit and AfterEdit sequence inline because Escribe takes an FrmGrillaRrHh.
        if (auto* grilla = dynamic_cast<FrmGrillaRrHh*>(f.get())) Escribe(*grilla, r, c.colCambio, "Osorno");
        if (auto* registro = dynamic_cast<FrmRegistroRrHh*>(f.get())) {
            int32_t kind = 0;
            registro->Grid_BeforeEdit(r, c.colCambio, kind);
            std::string t = "Osorno";
            int16_t cancel = 1;
            registro->Grid_AfterEdit(r, c.colCambio, t, cancel);
            if (cancel == 1) g->SetTextMatrix(r, c.colCambio, t);
        }
        // A period that is no valid date makes Aceptar show one invalid-date box, keep the text
        // and the focus in the box, and store nothing.
        EscribeEnCaja(*f, desde, "31022024");
        Sink().Clear();
        Pulsa(*f, "bt_Ok");
        ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
        EXPECT_EQ(Sink().Last(), kMsgFechaInvalida);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Utf8(desde->text()), "31022024");
        EXPECT_EQ(f->focusWidget(), desde);
        // Juan's stored value is still the original "Temuco" after the refused save.
        EXPECT_EQ(Txt(c.guardado + std::to_string(juan)), "Temuco");

        // With the date mended, the same Aceptar stores the grid's "Osorno" and accepts the
        // dialog.
        EscribeEnCaja(*f, desde, "1/3/2024");
        Pulsa(*f, "bt_Ok");
        EXPECT_EQ(f->result(), QDialog::Accepted) << Sink().Last();
        EXPECT_EQ(Txt(c.guardado + std::to_string(juan)), "Osorno");
    }
}

// The menu items and the employee window's "Info. RRHH" reach these windows.
TEST_F(FrmRrHhTest, DestinosRegistrados) {
    RegistraVentanasRrHh();
    // Each window and its ".FEdit" form must be registered under these names, and each menu item's
    // destination must resolve to one of them.
    for (const char* d : {"FrmAdicEmpl", "FrmAdicEmpl.FEdit", "FrmAntecedConducir", "FrmAntecedConducir.FEdit"})
        EXPECT_TRUE(HayVentana(d)) << d;
    for (const char* item : {"MH_AdicEmpl", "MH_AntecedConducir"}) {
        const MenuDef* m = BuscaMenuDef(item);
        ASSERT_NE(m, nullptr) << item;
        EXPECT_TRUE(HayVentana(m->destino)) << item << " -> " << m->destino;
    }
}

}  // namespace
}  // namespace qsr::test

namespace qsr::test {
namespace {

}  // namespace
}  // namespace qsr::test

#include <QPrinter>
#include <filesystem>

#include "ui/PrtPrinter.h"

namespace qsr::test {
namespace {

// Runs a shell command with its output and errors sent to a file and returns the file's bytes; the
// exit status is not checked, so a failing command leaves only its error text for the checks to
// see.
std::string SalidaRrHh(const std::string& cmd, const std::string& archivo) {
    std::system((cmd + " > '" + archivo + "' 2>&1").c_str());
    return ReadFileBytes(archivo);
}

// The printed list: landscape with the observations, portrait without them.
TEST_F(FrmRrHhTest, AdicEmplImpresa) {
    Adic(juan, 2);
    Exec("UPDATE RH_AdicEmpl SET Obs='Usa casco especial'");
    TempDir d;
    const std::string pdf = (d.Path() / "lista.pdf").string();
    // The print dialog is replaced by a hook that sends the printer's output to the PDF file and
    // reports the dialog as accepted.
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        return int(QDialog::Accepted);
    });
    struct Caso {
        int16_t respuesta;
        bool apaisado;
        bool conObs;
    };
    for (const Caso& c : {Caso{vbYes, true, true}, Caso{vbNo, false, false}}) {
        std::filesystem::remove(pdf);
        FrmAdicEmpl f(nullptr, 0);
        Sink().Clear();
        // The first answer is for the question about including observations: Yes gives the
        // landscape list with them, No the portrait list without.
        Sink().answers = {c.respuesta, vbYes};  // then: wider than the page, go on
        Pulsa(f, "bt_Prt");
        ASSERT_TRUE(std::filesystem::exists(pdf)) << Sink().Last();
        EXPECT_NE(Sink().shown.front().text.find("¿Desea incluir las observaciones"), std::string::npos);
        const std::string texto = SalidaRrHh("pdftotext -layout '" + pdf + "' -", (d.Path() / "t.txt").string());
        EXPECT_NE(texto.find("Perez Soto, Juan"), std::string::npos) << texto;
        EXPECT_NE(texto.find("Casado"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("Usa casco especial") != std::string::npos, c.conObs) << texto;
        const std::string info = SalidaRrHh("pdfinfo '" + pdf + "'", (d.Path() / "i.txt").string());
        // pdfinfo reports "Page size: W x H"; a width greater than the height means landscape.
        const size_t p = info.find("Page size:");
        ASSERT_NE(p, std::string::npos) << info;
        double ancho = 0, alto = 0;
        std::sscanf(info.c_str() + p, "Page size: %lf x %lf", &ancho, &alto);
        EXPECT_EQ(ancho > alto, c.apaisado) << info;
        // When QSR_CAPTURAS names a folder, the landscape PDF is copied there for a look by eye.
        if (const char* carpeta = std::getenv("QSR_CAPTURAS"); carpeta && c.apaisado)
            std::filesystem::copy_file(pdf, std::string(carpeta) + "/FrmAdicEmpl_lista.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Removes the hook so later tests get the normal print dialog.
    SetPrintDialogHook({});
}

}  // namespace
}  // namespace qsr::test
