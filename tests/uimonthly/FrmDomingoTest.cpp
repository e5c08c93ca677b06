// The Sunday-hours window driven as a clerk would on the fixture company
// (monthly/EntradaMesFixture.h): the month's Sundays, the rate and hour
// limits, the save with its one notice, the copy of the previous month
// (a new search keeps every shown row; a second copy keeps the first one's
// list), a save that fails as a whole, one employee from the salary card,
// and the printout.
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cstdlib>

#include "common/MailLink.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "monthly/EntradaMesFixture.h"
#include "monthly/HorasDomingo.h"
#include "support/qtmain/Controles.h"
#include "ui/ListHelpers.h"
#include "ui/monthly/FrmDomingo.h"
#include "uimonthly/EdicionGrilla.h"
#include "uimonthly/GridMesPrueba.h"

namespace qsr::test {
namespace {

using FDomingo = FrmDomingo;

// Builds two employees on the EntradaMesTest fixture: Ana and Beto, each with a salary card in
// both months; Ana has a Sunday row in the current month (day 7, 4 hours) and one in the previous
// month; Beto has a row only in the previous month.
class FrmDomingoTest : public EntradaMesTest {
protected:
    void SetUp() override {
        EntradaMesTest::SetUp();
        // The writer captures this fixture, so TearDown removes it before the fixture goes away.
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        CCosto("VTA", "Ventas");
        ana = Empleado({"ARAYA", "SOTO", "ANA", 12345678});
        beto = Empleado({"BRAVO", "LUNA", "BETO", 9876543});
        for (const int32_t id : {ana, beto}) {
            Sueldo(id, kMes);
            Sueldo(id, kMesAnt);
        }
        // Ana's stored row id lets tests find that exact row after edits, copies, deletions and
        // failed saves.
        idAna7 = Horas(ana, kMes, 7, 4);
        Horas(ana, kMesAnt, 3, 5);
        // Beto's previous-month row on day 10 is the one the copy tests expect with PorcExtra 1,
        // shown as "100,0".
        Horas(beto, kMesAnt, 10, 2, 1, 0.5, 1);
        // The sink is cleared so each test starts without setup messages.
        Sink().Clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        // Resets the print dialog hook as well, since ImprimeEnPdf sets it.
        SetPrintDialogHook(nullptr);
        EntradaMesTest::TearDown();
    }

    static FEd3Grid* G(const FDomingo& f) { return Ctl<FEd3Grid>(f, "Grid"); }
    // Reads the Día column's drop-down items in list order, as UTF-8 strings.
    static std::vector<std::string> Dias(const FDomingo& f) {
        std::vector<std::string> d;
        QComboBox* l = G(f)->ColList(kDoDia);
        for (int i = 0; i < l->count(); ++i) d.push_back(Utf8(l->itemText(i)));
        return d;
    }
    static void Elige(QComboBox* cb, int32_t dato) { cb->setCurrentIndex(CbFindData(cb, dato)); }
    // Counts the current month's HorasDomingo rows that match cond; the default "1=1" counts all
    // of them.
    int32_t Filas(const std::string& cond = "1=1") {
        return Cuenta("HorasDomingo", "AnoMes=" + std::to_string(kMes) + " AND " + cond);
    }

    std::string copiado;
    int32_t ana = 0;
    int32_t beto = 0;
    int32_t idAna7 = 0;
};

TEST_F(FrmDomingoTest, AbreConLosDomingosDelMes) {
    MesAbierto(202409);
    FDomingo f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Horas en Domingo (Ley 20.823)");
    // April 2024's Sundays, in order.
    EXPECT_EQ(Dias(f), (std::vector<std::string>{"7", "14", "21", "28"}));
    FEd3Grid* g = G(f);
    // Ana's stored row, in columns 0 to 6, as it is formatted in the grid.
    const std::vector<std::string> fila = {"Araya Soto, Ana", "12.345.678-5", "7", "30,0", "4,00", "0,00", "50,0"};
    for (int32_t c = 0; c < 7; ++c) EXPECT_EQ(g->TextMatrix(1, c), fila[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_nRec")->text()), "1");
    // September 2024 starts on a Sunday: day 1 is offered.
    Elige(Ctl<QComboBox>(f, "cb_Mes"), 9);
    // Changing the month disables editing until "Buscar" reloads the grid.
    EXPECT_FALSE(g->CanEdit());
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Dias(f), (std::vector<std::string>{"1", "8", "15", "22", "29"}));
    // September has no stored rows, so row 1 is empty.
    EXPECT_EQ(g->TextMatrix(1, kDoEmpleado), "");
}

TEST_F(FrmDomingoTest, LimitesChequeosYUnSoloAviso) {
    // Beto's payslip for the month is stored so that the save's single notice about it can be
    // checked at the end.
    Resumen(beto, kMes);
    FDomingo f;
    FEd3Grid* g = G(f);
    // A day is refused until the row has an employee.
    EXPECT_FALSE(EditaCelda(f, 2, kDoDia, "14"));  // the employee first
    ASSERT_TRUE(EditaCelda(f, 2, kDoEmpleado, "Bravo Luna, Beto"));
    // Choosing the employee fills in the RUT and the default 30 and 50 percentages, marks the row
    // "I" and locks the month choice.
    EXPECT_EQ(g->TextMatrix(2, kDoRut), FmtRut(9876543));
    EXPECT_EQ(g->TextMatrix(2, kDoPorcAdic), "30");
    EXPECT_EQ(g->TextMatrix(2, kDoPorcExtra), "50");
    EXPECT_EQ(g->TextMatrix(2, kDoEstado), "I");
    EXPECT_FALSE(Ctl<QWidget>(f, "cb_Mes")->isEnabled());
    EXPECT_FALSE(EditaCelda(f, 2, kDoHoras, "3"));  // no day yet
    ASSERT_TRUE(EditaCelda(f, 2, kDoDia, "14"));
    Sink().Clear();
    // 24 hours is refused without a message.
    EXPECT_FALSE(EditaCelda(f, 2, kDoHoras, "24"));
    EXPECT_TRUE(Sink().shown.empty());
    // The extra percentage must lie between 30 and 300; either refusal leaves the earlier 30 in
    // the cell.
    EXPECT_FALSE(EditaCelda(f, 2, kDoPorcAdic, "29,9"));
    EXPECT_EQ(Sink().Last(), "El porcentaje adicional por horas en domingo no puede ser menor que 30%.");
    EXPECT_FALSE(EditaCelda(f, 2, kDoPorcAdic, "300,1"));
    EXPECT_EQ(Sink().Last(), "El porcentaje adicional por horas en domingo no puede ser mayor que 300%.");
    EXPECT_EQ(g->TextMatrix(2, kDoPorcAdic), "30");
    // A stored row keeps its employee.
    Sink().Clear();
    EXPECT_FALSE(EditaCelda(f, 1, kDoEmpleado, "Bravo Luna, Beto"));
    EXPECT_EQ(Sink().Last(),
              "No puede cambiar el empleado de un dato ya generado, elimínelo y agregue el nuevo empleado.");
    // "Aceptar" wants hours.
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Sink().Last(), "Debe ingresar una cantidad de horas.");
    // "Aceptar" puts the cursor on the cell that is missing its hours.
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), kDoHoras);
    // Extra hours alone satisfy the check: the row is stored with Horas=0.
    ASSERT_TRUE(EditaCelda(f, 2, kDoHrsExtra, "2,5"));
    ASSERT_TRUE(EditaCelda(f, 2, kDoPorcAdic, "40"));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Filas("idEmpl=" + std::to_string(beto) + " AND Dia=14 AND HrsExtra=2.5 AND Horas=0"), 1);
    // The 40 typed as a percentage is stored as the fraction 0.4.
    EXPECT_DOUBLE_EQ(Num("SELECT PorcAdic as N FROM HorasDomingo WHERE AnoMes=" + std::to_string(kMes) +
                                " AND idEmpl=" + std::to_string(beto)), 0.4);
    // Exactly one message follows the save: the notice about Beto's month.
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_NE(Sink().Last().find("la información de Bravo Luna, Beto para Abril 2024"), std::string::npos);
}

TEST_F(FrmDomingoTest, CopiaYNuevaBusquedaNoBorranLoMostrado) {
    FDomingo f;
    Sink().answers = {vbYes};
    // "Yes" to the warning that the copy replaces the month's shown data.
    Pulsa(f, "Bt_Copy");
    EXPECT_EQ(Sink().Last(), "¡ATENCIÓN! Existen datos en este período, al copiar éstos se perderán.\r\n¿Desea continuar?");
    FEd3Grid* g = G(f);
    // The copied rows are Ana's previous-month day 3 and Beto's row, both marked "I".
    EXPECT_EQ(g->TextMatrix(1, kDoDia), "3");
    EXPECT_EQ(g->TextMatrix(1, kDoEstado), "I");
    EXPECT_EQ(g->TextMatrix(2, kDoPorcExtra), "100,0");
    // The month's rows are shown again by a new search: "Aceptar" keeps them.
    QComboBox* cc = Ctl<QComboBox>(f, "Cb_CCosto");
    // Moving the cost centre away and back, then "Buscar", reloads the stored rows (Ana's day 7
    // with its id) in place of the copy.
    cc->setCurrentIndex(1);
    cc->setCurrentIndex(0);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(g->TextMatrix(1, kDoIdHrs), std::to_string(idAna7));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // "Aceptar" then stores nothing new: only Ana's original row remains.
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Filas("idHrsDomingo=" + std::to_string(idAna7)), 1);
}

TEST_F(FrmDomingoTest, UnaSegundaCopiaConservaLaListaDeLaPrimera) {
    FDomingo f;
    // Both copies are confirmed; after the save the month holds the two copied rows, and Ana's day
    // 7 is gone.
    Sink().answers = {vbYes, vbYes};
    Pulsa(f, "Bt_Copy");
    Pulsa(f, "Bt_Copy");
    Pulsa(f, "bt_Ok");
    ASSERT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(Filas("idEmpl=" + std::to_string(ana) + " AND Dia=3"), 1);
    EXPECT_EQ(Filas("idEmpl=" + std::to_string(beto) + " AND Dia=10 AND PorcExtra=1"), 1);
    EXPECT_EQ(Filas("Dia=7"), 0);
}

TEST_F(FrmDomingoTest, UnaFallaNoCambiaNadaYNombraLaFila) {
    FDomingo f;
    FEd3Grid* g = G(f);
    // Row 1 is selected and deleted with "Yes", which hides it (height 0).
    g->Select(1, 0, 1, 0);
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Del");
    EXPECT_EQ(g->RowHeight(1), 0);
    // Rows 2 and 3 both get Beto on day 14, so the save fails on a duplicate key.
    for (const int32_t r : {2, 3}) {
        ASSERT_TRUE(EditaCelda(f, r, kDoEmpleado, "Bravo Luna, Beto"));
        ASSERT_TRUE(EditaCelda(f, r, kDoDia, "14"));
        ASSERT_TRUE(EditaCelda(f, r, kDoHoras, "3"));
    }
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    // One box, the save's, with the cause.
    ASSERT_EQ(Sink().shown.size(), 1u) << Sink().Last();
    EXPECT_EQ(Sink().Last().rfind("No se pudieron grabar las horas en domingo de Bravo Luna, Beto (día 14); no se "
                                  "guardó ningún cambio.\r\n\r\nLos cambios no se realizaron porque crearían "
                                  "valores duplicados en el índice o la clave principal.",
                                  0),
              0u)
        << Sink().Last();
    // The cursor is left on row 3, the row the message names.
    EXPECT_EQ(g->Row(), 3);
    // The whole save was undone, the deletion included: only Ana's original row is left.
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Filas("idHrsDomingo=" + std::to_string(idAna7)), 1);  // the deletion went back too
}

// Another clerk changed the stored hours after the search: nothing of the
// save is stored and the message names the employee.
TEST_F(FrmDomingoTest, OtroUsuarioCambioLasHoras) {
    FDomingo f;
    ASSERT_TRUE(EditaCelda(f, 1, kDoHoras, "5"));
    // A direct UPDATE after the load plays the other clerk.
    Exec("UPDATE HorasDomingo SET Horas=6 WHERE idHrsDomingo=" + std::to_string(idAna7));
    Sink().Clear();
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find("No se pudieron grabar las horas en domingo; no se guardó ningún cambio.\r\n\r\n"
                                 "Otro usuario cambió los datos de Ana Araya Soto (RUT 12.345.678-5)"),
              std::string::npos)
        << Sink().Last();
    // The other clerk's 6 stays stored.
    EXPECT_EQ(Num("SELECT Horas as N FROM HorasDomingo WHERE idHrsDomingo=" + std::to_string(idAna7)), 6);
}

// The month is held while the grid has edits: the refusal offers the
// month as stored, and "Sí" shows it with nothing marked and the month
// free; the window saves from there.
TEST_F(FrmDomingoTest, LaNegativaOfreceElMesGuardado) {
    FDomingo f;
    ASSERT_TRUE(EditaCelda(f, 1, kDoHoras, "5"));
    Exec("UPDATE HorasDomingo SET Horas=6 WHERE idHrsDomingo=" + std::to_string(idAna7));
    Sink().Clear();
    // "Yes" to the refusal's offer to load the month as stored.
    Sink().answers = {vbYes};
    Pulsa(f, "bt_Ok");
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_NE(Sink().Last().find(kMsgCargarGuardados), std::string::npos) << Sink().Last();
    // The grid then shows the stored 6 with no state mark, and the month choice is free again.
    EXPECT_EQ(ValDbl(G(f)->TextMatrix(1, kDoHoras)), 6);
    EXPECT_EQ(G(f)->TextMatrix(1, kDoEstado), "");
    EXPECT_TRUE(Ctl<QComboBox>(f, "cb_Mes")->isEnabled());
    // An edit made from the reloaded grid saves normally.
    ASSERT_TRUE(EditaCelda(f, 1, kDoHoras, "7"));
    Pulsa(f, "bt_Ok");
    EXPECT_EQ(Num("SELECT Horas as N FROM HorasDomingo WHERE idHrsDomingo=" + std::to_string(idAna7)), 7);
}

TEST_F(FrmDomingoTest, DesdeLaFichaUnSoloEmpleadoAunqueInactivo) {
    Horas(beto, kMes, 14, 2);
    // Beto is made inactive, and the window is opened for him alone in the month.
    Exec("UPDATE Empleados SET Activo=0 WHERE idEmpl=" + std::to_string(beto));
    FDomingo f(nullptr, beto, kMes);
    EXPECT_EQ(G(f)->TextMatrix(1, kDoEmpleado), "Bravo Luna, Beto");
    EXPECT_EQ(G(f)->TextMatrix(2, kDoEmpleado), "");
    QComboBox* lista = G(f)->ColList(kDoEmpleado);
    // The employee list holds only Beto, even though he is inactive.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(Utf8(lista->itemText(0)), "Bravo Luna, Beto");
}

TEST_F(FrmDomingoTest, ImprimeYCopiaConElMes) {
    const std::filesystem::path pdf = dir_ / "domingo.pdf";
    // Sends the print dialog's output to this PDF; TearDown removes the hook.
    ImprimeEnPdf(pdf);
    FDomingo f;
    Pulsa(f, "bt_Prt");
    const std::vector<std::string> paginas = PdfPages(pdf);
    ASSERT_FALSE(paginas.empty());
    EXPECT_NE(paginas[0].find("Horas en Domingo (Ley 20.823)"), std::string::npos) << paginas[0];
    EXPECT_NE(paginas[0].find("Abril 2024"), std::string::npos);
    EXPECT_NE(paginas[0].find("Araya Soto, Ana"), std::string::npos);
    // When QSR_CAPTURAS names a folder, the PDF is copied there; a failed copy is ignored through
    // the error_code.
    if (const char* dir = std::getenv("QSR_CAPTURAS")) {
        std::error_code ec;
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "FrmDomingo.pdf",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    Pulsa(f, "Bt_CopyExcel");
    // The clipboard text must start with the title, the company and the month lines.
    EXPECT_EQ(copiado.rfind("Horas en Domingo (Ley 20.823)\r\nCOMERCIAL LOS ROBLES LTDA.\r\nMes: \tAbril 2024\r\n", 0), 0u)
        << copiado;
}

// The clerk types the day on Ana's closed "Día" cell: its first key drops
// the list of Sundays down and is the first of its search, so "21" then
// Enter picks 21 (not 14, which the "1" alone would find), and "Aceptar"
// stores it.  A list closed without a pick picks nothing by itself: "2",
// Escape, "29" searches anew and finds no Sunday, and the Down arrow after
// F2 and Escape moves on; "Aceptar" keeps her 7.
TEST_F(FrmDomingoTest, ElDiaTecleadoSobreLaCeldaEsElQueSeGraba) {
    // Each case lists the keys typed on Ana's "Día" cell and the day that must be stored after
    // "Aceptar".
    const struct {
        const char* caso;
        const char* teclas;  // one key each, but "^" F2, "<" Escape, "_" the Down arrow
        int32_t dia;         // Ana's Sunday stored after "Aceptar"
    } casos[] = {
        {"2, Escape y 29", "2<29", 7},
        {"F2, Escape y flecha abajo", "^<_", 7},
        {"21", "21", 21},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FDomingo f;
        FEd3Grid* g = G(f);
        ASSERT_EQ(g->TextMatrix(1, kDoDia), "7");
        ASSERT_TRUE(CeldaConElFoco(f, g, 1, kDoDia));
        // Maps the marker characters to F2, Escape and Down; any other character is sent as its
        // own key.
        for (const char* t = c.teclas; *t; ++t) {
            if (*t == '^') {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_F2);
            } else if (*t == '<') {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Escape);
            } else if (*t == '_') {
                QTest::keyClick(DondeVaLaTecla(), Qt::Key_Down);
            } else {
                QTest::keyClick(DondeVaLaTecla(), *t);
                // After each plain key the cell must be in list editing, with the Sundays' popup
                // open.
                ASSERT_EQ(g->EditKind(), kEditList);
                ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "la lista de días no se desplegó";
            }
        }
        // Pictures are taken only for the "21" case, while its list is still open.
        if (const char* capturas = std::getenv("QSR_CAPTURAS"); capturas && c.dia == 21) {
            const QString dir = QString::fromLocal8Bit(capturas);
            EXPECT_TRUE(f.grab().save(dir + QStringLiteral("/FrmDomingoDiaTecleado.png")));
            EXPECT_TRUE(QApplication::activePopupWidget()->grab().save(
                dir + QStringLiteral("/FrmDomingoDiaTecleadoLista.png")));
        }
        // Return commits the pick if the cell is still editing; the other cases have already left
        // editing.
        if (g->IsEditing()) QTest::keyClick(DondeVaLaTecla(), Qt::Key_Return);
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(g->TextMatrix(1, kDoDia), std::to_string(c.dia));
        Sink().Clear();
        Pulsa(f, "bt_Ok");
        EXPECT_EQ(f.result(), QDialog::Accepted) << Sink().Last();
        // The save shows no message at all.
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
        EXPECT_EQ(Filas("idHrsDomingo=" + std::to_string(idAna7) + " AND Dia=" + std::to_string(c.dia)), 1);
    }
}

TEST_F(FrmDomingoTest, CerrarConHorasEditadasPreguntaSiGrabar) {
    const std::string horas = "SELECT Horas as N FROM HorasDomingo WHERE idHrsDomingo=" + std::to_string(idAna7);
    {
        FDomingo f;
        f.show();
        ASSERT_TRUE(EditaCelda(f, 1, kDoHoras, "6"));
        Sink().Clear();
        // "Cancel" on closing keeps the window open, with the edited 6,00 still in the cell.
        Sink().answers = {vbCancel};
        f.reject();
        ASSERT_EQ(Sink().shown.size(), 1u);
        EXPECT_EQ(Sink().Last(), kMsgGrabarCambios);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(G(f)->TextMatrix(1, kDoHoras), "6,00");
        // "No" closes the window as rejected, and the stored hours stay at 4.
        Sink().answers = {vbNo};
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_DOUBLE_EQ(Num(horas), 4);
    }
    {
        FDomingo f;
        f.show();
        ASSERT_TRUE(EditaCelda(f, 1, kDoHoras, "6"));
        Sink().Clear();
        // "Yes" through "Cerrar" saves the 6 and closes the window as accepted.
        Sink().answers = {vbYes};
        Pulsa(f, "bt_Cerrar");
        EXPECT_FALSE(f.isVisible()) << Sink().Last();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(Num(horas), 6);
    }
    {
        // Nothing edited: it closes without a word.
        FDomingo f;
        f.show();
        Sink().Clear();
        f.reject();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    }
}

}  // namespace
}  // namespace qsr::test
