// The cases of the monthly windows, employees, re-liquidations, human
// resources and cost centres (ConfirmacionIncierta.h).
#include "uiventanas/ConfirmacionIncierta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/EmpresaServicios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "costcentres/ArbolCCostos.h"
#include "costcentres/ModCCostosAdv.h"
#include "employees/Finiquito.h"
#include "employees/ListaEmpl.h"
#include "employees/MovPersonal.h"
#include "hr/AdicEmpl.h"
#include "hr/RegistroRrHhDef.h"
#include "monthly/Anticipos.h"
#include "monthly/Asistencia.h"
#include "monthly/HorasDomingo.h"
#include "monthly/IsapreEmp.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/CalcMes.h"
#include "payroll/Privilegios.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/TramosImpuesto.h"
#include "reliq/ListaReliq.h"
#include "support/qtmain/Controles.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/DlgHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/QtMsgSink.h"
#include "ui/costcentres/FrmCCostoAdv.h"
#include "ui/costcentres/FrmNivMaxCCostosAdv.h"
#include "ui/costcentres/FrmPartCCostos.h"
#include "ui/costcentres/FrmTrCCostosAdv.h"
#include "ui/employees/FrmCausalFin.h"
#include "ui/employees/FrmEmpleado.h"
#include "ui/employees/FrmFiniquito.h"
#include "ui/employees/FrmListaEmpl.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmGrupoFamiliar.h"
#include "ui/monthly/FrmAsistencia.h"
#include "ui/monthly/FrmBonos.h"
#include "ui/monthly/FrmCalcBonoAjuste.h"
#include "ui/monthly/FrmDomingo.h"
#include "ui/monthly/FrmFichaSueldo.h"
#include "ui/monthly/FrmIsapreEmpl.h"
#include "ui/monthly/FrmSueldos.h"
#include "ui/payslips/FrmEmitirLiq.h"
#include "ui/payslips/FrmLiqGrid.h"
#include "ui/payslips/FrmLiquid.h"
#include "ui/reliq/FrmReliquidaciones.h"
#include "uimonthly/GridMesPrueba.h"

namespace qsr::test {

namespace {

// The clerk types into the grid's cell: F2, the editor (a text box, or the
// text of an editable list), Enter.
void TecleaCelda(QWidget& f, int32_t fila, int32_t col, const std::string& t) {
    // Finds the grid by the object name "Grid", so every window passed here must give its editable
    // grid that name.
    FEd3Grid* g = Ctl<FEd3Grid>(f, "Grid");
    // Row and column are set before F2 so that the editor opens on exactly this cell and not on
    // whichever cell the window selected when it loaded.
    g->SetRow(fila);
    g->SetCol(col);
    // Focus goes to the grid first, so the F2 reaches it the way a clerk's keystroke would.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    // A failed ASSERT in this void helper returns only from the helper, and the caller goes on.
    // The message names the cell as "row,column" so a failure shows which cell refused to open an
    // editor.
    ASSERT_TRUE(g->IsEditing()) << fila << "," << col;
    // Columns with an editable list take the text through the list's edit text. Every other column
    // takes it through the plain text editor. Either way, the text goes in unparsed, as typed.
    if (g->EditKind() == kEditCombo)
        g->ColCombo(col)->setEditText(QStr(t));
    else
        g->TextEditor()->setText(QStr(t));
    // CommitEdit writes the editor's text into the cell, as Enter does, and runs the grid's own
    // validation of the value.
    g->CommitEdit();
}

// The grid's first data row whose column col reads texto; -1 when none.
int32_t FilaCon(QWidget& f, int32_t col, const std::string& texto) {
    // Reads the same "Grid" object as a FlexGrid, so the helper serves the read-only lists as well
    // as the editable grids.
    FlexGrid* g = Ctl<FlexGrid>(f, "Grid");
    // The scan starts at FixedRows to skip the header rows. The comparison is exact text, so a
    // name with different accents or spacing does not match. The first match wins.
    for (int32_t r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, col) == texto) return r;
    // Callers assert on this result (>= the first data row, or > 0), so a missing row stops the
    // case before anything is armed.
    return -1;
}

}  // namespace

// Each case is a name, a setup run before the window (nullptr when there is none), the action on
// the window, and a check that reads the server afterwards. In most actions, t.Arma() comes right
// after the editing and right before the pressed button. The window then reports the save as not
// done, while the check expects the server to hold the new value.
std::vector<CasoIncierto> OnServerConfirmacionIncierta::CasosMensuales() {
    using T = OnServerConfirmacionIncierta;
    // Turns ids and year-months into decimal text for concatenation into the SQL strings.
    const auto id = [](int32_t n) { return std::to_string(n); };
    const std::string mes = std::to_string(kMes);
    // What the server holds, for a case's check.
    const auto valor = [](T& t, const std::string& sql) { return t.DelServidor(sql); };
    // A worker of the month paid by the day, for the attendance grid.
    const auto porDia = [mes, id](T& t, int32_t e) {
        // Ficha writes the card first, so that the UPDATE below finds a Sueldos row for that month
        // and employee. It then switches it to TSueldo 2 with 22 monthly days.
        t.Ficha(e, kMes, 25000);
        t.Exec("UPDATE Sueldos SET TSueldo=2, DiasMensuales=22 WHERE AnoMes=" + mes + " AND idEmpl=" + id(e));
    };
    // The cost centres NORTE with NORTE UNO and NORTE DOS under it, two levels.
    const auto centros = [](T& t) {
        // Starts from the configuration of a company without centres. It then raises the company's
        // level to 2 and reloads the session's configuration from that row, so the windows opened
        // later see two levels.
        IniCCostosAdv();
        t.Exec("UPDATE Empresas SET NivMaxCCostosAdv=2 WHERE IdEmpresa=" + t.Emp());
        LoadCfgCCostosAdv(Payroll());
        // Each literal fills Codigo, Nivel, Descripcion and Nombre in that order. All three rows
        // go in with idPadre 0 and Estado 1.
        for (const char* c : {"'0100', 1, 'NORTE', ' '", "'0101', 2, 'NORTE UNO', 'N1'", "'0102', 2, 'NORTE DOS', 'N2'"})
            t.Exec("INSERT INTO CCostosAdv (IdEmpresa, idPadre, Codigo, Nivel, Descripcion, Nombre, Estado) VALUES (" +
                   t.Emp() + ", 0, " + c + ", 1)");
        // A second pass hangs the level-2 rows under NORTE, because NORTE's id is only known once
        // its own insert has run.
        t.Exec("UPDATE CCostosAdv SET idPadre=(SELECT IdCCostoAdv FROM CCostosAdv WHERE Codigo='0100') WHERE Nivel=2");
    };
    const auto centro = [](T& t, const std::string& codigo) {
        // Looks a centre up by its code, which this setup keeps unique within the company.
        return static_cast<int32_t>(t.Num("SELECT IdCCostoAdv as N FROM CCostosAdv WHERE Codigo='" + codigo + "'"));
    };
    // The level and mask of a company without centres, as the other cases
    // expect them.
    const auto sinCentros = [] { IniCCostosAdv(); };
    // Juan's month ready to be computed: its legal values and rates, his
    // salary card and Fonasa row.
    const auto mesCalculable = [mes, id](T& t) {
        // Legal values for kMes. Together with the AFP rates, the tax brackets, the insurance
        // percentage, the salary card and the Fonasa row, they make up what the month's
        // calculation reads.
        t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + mes +
               ", 37000, 65000, 460000, 343000)");
        t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + id(t.idAfp) + ", " + mes +
               ", 0.0058, 0.0058, 0.0149)");
        // Fills kMes's tax brackets from a UTM of 65000, the same UTM as the UF row above.
        UpdImpuestos(kMes, 65000);
        t.Exec("UPDATE AnoMesEmpr SET Seguro=1, PorcSeguro=0.0093 WHERE AnoMes=" + mes + " AND idEmpresa=" + t.Emp());
        t.Ficha(t.juan, kMes, 1000000);
        // An IsapreEmp row with idIsapre 1 and no UF or amount. FonasaDelMes sets up the same
        // month without this row, to see the run add it.
        t.Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" + mes +
               ", " + id(t.juan) + ", " + t.Emp() + ", 1, 0, 0, 2)");
    };
    // The check shared by the month run and the four payslip cases: exactly one Resumen row for
    // Juan, meaning the month was stored even though the window never learned it.
    const auto hayResumenDeJuan = [valor, id](T& t) {
        EXPECT_EQ(valor(t, "SELECT count(*) FROM Resumen WHERE idEmpl=" + id(t.juan)), "1");
    };
    return {
        {"FichaSueldo",
         [](OnServerConfirmacionIncierta& t) { t.Ficha(t.juan, kMes, 500000); },
         [](OnServerConfirmacionIncierta& t) {
             // Opens Juan's salary card. bt_Buscar loads the stored card before anything is
             // changed.
             FrmFichaSueldo f(nullptr, t.juan);
             Pulsa(f, "bt_Buscar");
             // "520.000" uses the dot as the thousands separator. The check expects the server to
             // hold 520000.
             Ctl<QLineEdit>(f, "Tx_SueldoBase")->setText(QStringLiteral("520.000"));
             // The field is marked as changed by hand, because setText on the control is not a
             // keystroke.
             SetDataChanged(Ctl<QLineEdit>(f, "Tx_SueldoBase"), true);
             // Armed only after the editing, so nothing but the save from bt_Ok is affected.
             t.Arma();
             Pulsa(f, "bt_Ok");
         },
         [](OnServerConfirmacionIncierta& t) {
             EXPECT_EQ(t.DelServidor("SELECT SueldoBase FROM Sueldos WHERE idEmpl=" + std::to_string(t.juan)),
                       "520000");
         }},
        // The month grids keep the rows as typed, still to be saved.
        {"Sueldos", [](T& t) { t.Ficha(t.juan, kMes, 500000); },
         [](T& t) {
             FrmSueldos f;
             // Asserts that the first data row is Juan's, so that the edit below changes his card
             // and not someone else's.
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kSuPrimeraFila, kSuEmpleado), "Pérez Soto, Juan");
             // EditaCelda reports failure as false. The last message from the sink says why the
             // cell refused the value.
             ASSERT_TRUE(EditaCelda(f, kSuPrimeraFila, kSuColac, "45000")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             // The dialog stays open (not Accepted), and the row keeps its "U" state, so the clerk
             // can save again.
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kSuPrimeraFila, kSuEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Colac FROM Sueldos WHERE idEmpl=" + id(t.juan)), "45000"); }},
        {"HorasDomingo",
         [mes, id](T& t) {
             t.Ficha(t.juan, kMes, 500000);
             // A Sunday row for day 5 with 4 hours. The action changes the hours to 6.
             t.Exec("INSERT INTO HorasDomingo (idEmpresa, AnoMes, idEmpl, Dia, Horas, HrsExtra, PorcAdic, PorcExtra)"
                    " VALUES (" + t.Emp() + ", " + mes + ", " + id(t.juan) + ", 5, 4, 0, 0.3, 0.5)");
         },
         [](T& t) {
             FrmDomingo f;
             ASSERT_TRUE(EditaCelda(f, kDoPrimeraFila, kDoHoras, "6")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kDoPrimeraFila, kDoEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Horas FROM HorasDomingo WHERE idEmpl=" + id(t.juan)), "6"); }},
        {"IsapreEmp",
         [mes, id](T& t) {
             // Both Juan and Ana get the same health plan of 3.5 UF, so the grid holds two rows.
             // Juan's row is therefore looked up by name rather than taken as the first.
             for (const int32_t e : {t.juan, t.ana}) {
                 t.Ficha(e, kMes, 500000);
                 t.Exec("UPDATE Empleados SET idIsapre=2 WHERE idEmpl=" + id(e));
                 t.Exec("INSERT INTO IsapreEmp (idEmpresa, AnoMes, idEmpl, idIsapre, ValorUF, TipoValor, AdicSalud,"
                        " monAdicSalud, NumContrato) VALUES (" + t.Emp() + ", " + mes + ", " + id(e) +
                        ", 2, 3.5, 0, 0, 0, 'F-100')");
             }
         },
         [](T& t) {
             FrmIsapreEmpl f;
             const int32_t r = FilaCon(f, kIsEmpleado, "Pérez Soto, Juan");
             ASSERT_GE(r, kIsPrimeraFila);
             // "4,5" is typed with a decimal comma. The check expects 4.5 on the server.
             ASSERT_TRUE(EditaCelda(f, r, kIsPlan, "4,5")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(r, kIsEstado), "U");
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT ValorUF FROM IsapreEmp WHERE idEmpl=" + id(t.juan)), "4.5"); }},
        {"Asistencia",
         [mes, id, porDia](T& t) {
             // porDia runs before the attendance insert, so the employee is already a daily-paid
             // worker of the month when the grid loads.
             porDia(t, t.juan);
             t.Exec("INSERT INTO AsistDiario (AnoMes, idEmpl, idEmpresa, DiasTrab, DiasFest, Diario) VALUES (" + mes +
                    ", " + id(t.juan) + ", " + t.Emp() + ", 20, 4, 0)");
         },
         [](T& t) {
             FrmAsistencia f;
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kAsPrimeraFila, kAsEmpleado), "Pérez Soto, Juan");
             // Working days change from the 20 stored in setup to 21.
             ASSERT_TRUE(EditaCelda(f, kAsPrimeraFila, kAsDiasTrab, "21")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kAsPrimeraFila, kAsEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT DiasTrab FROM AsistDiario WHERE idEmpl=" + id(t.juan)), "21");
         }},
        // The monthly entry frame (GrabaPlan), through the bonuses window.
        {"Bonos",
         [](T& t) {
             t.Ficha(t.juan, kMes, 600000);
             // One bonus of 10000 named "Producción". Its description is the cell the action
             // retypes.
             t.Bono(t.juan, kMes, "Producción", 10000);
         },
         [](T& t) {
             FrmBonos f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             // Row 1 is taken as the first data row, where the only bonus of the month shows.
             ASSERT_EQ(g->TextMatrix(1, FrmBonos::kColDescrip), "Producción");
             // The description is typed through F2 and the editor rather than set through
             // EditaCelda.
             TecleaCelda(f, 1, FrmBonos::kColDescrip, "Producción noche");
             ASSERT_EQ(g->TextMatrix(1, FrmBonos::kColDescrip), "Producción noche");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             EXPECT_EQ(g->TextMatrix(1, FrmBonos::kColEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT Descrip FROM Bonos WHERE idEmpl=" + id(t.juan)), "Producción noche");
         }},
        {"BonoAjuste", [](T& t) { t.Ficha(t.juan, kMes, 1000000); },
         [](T& t) {
             FrmCalcBonoAjuste f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             // The first row after the headers is where the new line is entered, first the
             // employee, then the type, then the expected net pay.
             const int32_t r = g->FixedRows();
             ASSERT_TRUE(EditaCelda(f, r, FrmCalcBonoAjuste::kColEmpleado, "Pérez Soto, Juan")) << Sink().Last();
             ASSERT_TRUE(EditaCelda(f, r, FrmCalcBonoAjuste::kColTipo, "Sueldo")) << Sink().Last();
             TecleaCelda(f, r, FrmCalcBonoAjuste::kColEsperado, "1200000");
             // Saved without calculating: the expected net pay alone.
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             // The expected net pay of 1200000 is what reaches Sueldos.LiquidoEsp.
             EXPECT_EQ(valor(t, "SELECT LiquidoEsp FROM Sueldos WHERE idEmpl=" + id(t.juan)), "1200000");
         }},
        // The month run: nothing is said of payslips stored or not; the
        // selected row stays selected and marked as not generated.
        {"CalculoDelMes", mesCalculable,
         [](T& t) {
             FrmEmitirLiq f;
             // Finds Juan's row by a substring, because a list row holds more than the name. If
             // several rows matched, the last one would be kept.
             auto* lista = Ctl<QListWidget>(f, "Ls_Empl");
             int fila = -1;
             for (int i = 0; i < lista->count(); ++i)
                 if (Utf8(lista->item(i)->text()).find("Pérez Soto, Juan") != std::string::npos) fila = i;
             ASSERT_GE(fila, 0);
             // The selection is cleared first, so that only Juan is in the run.
             lista->clearSelection();
             lista->item(fila)->setSelected(true);
             // The row's text is kept before the run to show afterwards that it was not marked as
             // generated.
             const std::string antes = Utf8(lista->item(fila)->text());
             // Answers yes to the confirmation asked before the payslips are generated.
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "Bt_GenLiq");
             EXPECT_TRUE(lista->item(fila)->isSelected());
             EXPECT_EQ(Utf8(lista->item(fila)->text()), antes);
         },
         hayResumenDeJuan},
        // The payslip window stores the month it computes: the payslip is
        // shown marked, and nothing of it is issued.
        {"LiquidacionVentana", mesCalculable,
         [](T& t) {
             // The constructor's arguments are passed as the other payslip cases pass them. SetLiq
             // points the window at Juan's month without building it.
             FrmLiqGrid f(nullptr, 2, false);
             f.SetLiq(t.juan, kMes, false);
             t.Arma();
             f.Construye();  // what its first showing runs
             // The document is built (ok) but not issuable, and the print button stays disabled.
             EXPECT_TRUE(f.Documento().ok);
             EXPECT_FALSE(f.Documento().Emitible());
             EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_Print")->isEnabled());
             // rfind with position 0 is a starts-with test: the last message must begin with
             // "Liquidación de <month> de ".
             EXPECT_EQ(Sink().Last().rfind("Liquidación de " + FmtAnoMes(kMes, 2) + " de ", 0), 0u)
                 << Sink().Last();
         },
         hayResumenDeJuan},
        // A batch of PDFs: the payslip is left out, and the summary names it.
        {"LiquidacionesEnLote", mesCalculable,
         [](T& t) {
             // The company's payslip folder is redirected to a temporary folder for the batch. It
             // is put back before any expectation is checked, so a failing case does not leave the
             // company pointing at the temporary folder.
             TempDir dir;
             const std::string antes = Payroll().empresa.DirLiquidaciones;
             Payroll().empresa.DirLiquidaciones = dir.Path().string();
             t.Arma();
             const FrmLiqGrid::ResultadoLote r =
                 FrmLiqGrid::FPrtAll(nullptr, std::to_string(t.juan), kMes, 1, false, true, false, 1, false);
             Payroll().empresa.DirLiquidaciones = antes;
             // One payslip left out as not stored and no PDF written. The summary line reports
             // totals of zero.
             EXPECT_EQ(r.noGrabadas, 1);
             EXPECT_EQ(r.pdfs, 0);
             EXPECT_EQ(Sink().Last().rfind("Liquidación de " + FmtAnoMes(kMes, 2) + " de ", 0), 0u)
                 << Sink().Last();
             EXPECT_NE(Sink().Last().find("Total: 0, PDFs Generados: 0"), std::string::npos) << Sink().Last();
         },
         hayResumenDeJuan},
        // The reduced payslip window stores the month it computes with the
        // rest of its build: the payslip is shown marked, and nothing of it
        // is issued.
        {"LiquidacionReducida", mesCalculable,
         [](T& t) {
             // The reduced window is built directly. The key below asks it to store the month it
             // computes (bGrabar).
             FrmLiquid f(nullptr, 2, false, false);
             RegLiquidacion clave;
             clave.idEmpl = t.juan;
             clave.AnoMes = kMes;
             clave.bGrabar = true;
             t.Arma();
             // FillLiqForm returns true, yet the payslip is not issuable, and both print and PDF
             // stay disabled.
             EXPECT_TRUE(f.FillLiqForm(clave));  // what its first showing runs
             EXPECT_FALSE(f.Liquidacion().Emitible());
             EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_Print")->isEnabled());
             EXPECT_FALSE(Ctl<QPushButton>(f, "Bt_GenPdf")->isEnabled());
             EXPECT_EQ(Sink().Last().rfind("Liquidación de " + FmtAnoMes(kMes, 2) + " de ", 0), 0u)
                 << Sink().Last();
         },
         hayResumenDeJuan},
        // Its batch of PDFs: the payslip is left out, and the summary names it.
        {"LiquidacionesReducidasEnLote", mesCalculable,
         [](T& t) {
             // Same folder redirection and restore as the full batch, done before the
             // expectations.
             TempDir dir;
             const std::string antes = Payroll().empresa.DirLiquidaciones;
             Payroll().empresa.DirLiquidaciones = dir.Path().string();
             t.Arma();
             const FrmLiquid::ResultadoLote r =
                 FrmLiquid::FPrtAll(nullptr, std::to_string(t.juan), kMes, 1, false, false, true, false);
             Payroll().empresa.DirLiquidaciones = antes;
             // One payslip left out and none generated, with "Total: 0, Generadas: 0" in the
             // summary.
             EXPECT_EQ(r.noGrabadas, 1);
             EXPECT_EQ(r.generadas, 0);
             EXPECT_EQ(Sink().Last().rfind("Liquidación de " + FmtAnoMes(kMes, 2) + " de ", 0), 0u)
                 << Sink().Last();
             EXPECT_NE(Sink().Last().find("Total: 0, Generadas: 0"), std::string::npos) << Sink().Last();
         },
         hayResumenDeJuan},
        // The check before the run adds the month's FONASA row it lacks, a
        // write run alone: the employee waits for another run.
        {"FonasaDelMes",
         [mes, id](T& t) {
             // The same month as mesCalculable, except that no IsapreEmp row is inserted. The
             // check before the run has to add it.
             t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + mes +
                    ", 37000, 65000, 460000, 343000)");
             t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + id(t.idAfp) + ", " +
                    mes + ", 0.0058, 0.0058, 0.0149)");
             UpdImpuestos(kMes, 65000);
             t.Exec("UPDATE AnoMesEmpr SET Seguro=1, PorcSeguro=0.0093 WHERE AnoMes=" + mes + " AND idEmpresa=" +
                    t.Emp());
             t.Ficha(t.juan, kMes, 1000000);
         },
         [](T& t) {
             FrmEmitirLiq f;
             auto* lista = Ctl<QListWidget>(f, "Ls_Empl");
             int fila = -1;
             for (int i = 0; i < lista->count(); ++i)
                 if (Utf8(lista->item(i)->text()).find("Pérez Soto, Juan") != std::string::npos) fila = i;
             ASSERT_GE(fila, 0);
             lista->clearSelection();
             lista->item(fila)->setSelected(true);
             Sink().answers = {vbYes};
             // The cut (EscrituraSuelta) targets a single write run on its own, here the added
             // Fonasa row.
             t.Arma(RelevoPg::Corte::EscrituraSuelta);
             Pulsa(f, "Bt_GenLiq");
         },
         [valor, id](T& t) {
             // The Fonasa row exists (count 1), but Resumen has none for Juan (0). The employee
             // was left for another run.
             EXPECT_EQ(valor(t, "SELECT count(*) FROM IsapreEmp WHERE idIsapre=1 AND idEmpl=" + id(t.juan)), "1");
             EXPECT_EQ(valor(t, "SELECT count(*) FROM Resumen WHERE idEmpl=" + id(t.juan)), "0");
         }},
        // The employee record, and the contract movements registered after it.
        {"Empleado", nullptr,
         [](T& t) {
             // Opens Juan's record for editing. Only the position field changes.
             FrmEmpleado f(nullptr, FrmEmpleado::kEditar, t.juan);
             Ctl<QLineEdit>(f, "Tx_Cargo")->setText(QStringLiteral("Gerente"));
             t.Arma();
             Pulsa(f, "bt_Aceptar");
             // Resultado() must read 2 after the accept. The check then finds "Gerente" on the
             // server.
             EXPECT_EQ(f.Resultado(), 2);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Cargo FROM Empleados WHERE idEmpl=" + id(t.juan)), "Gerente"); }},
        {"ContratoNuevoParaPrevired", nullptr,
         [](T& t) {
             // A new employee with id 0. The check finds her by the RUT stored without format,
             // '11111111'.
             FrmEmpleado f(nullptr, FrmEmpleado::kNuevo, 0);
             Ctl<QLineEdit>(f, "tx_Rut")->setText(QStr(FmtRut(11111111)));
             // The first name is typed key by key, unlike the other fields, which are set
             // directly.
             QTest::keyClicks(Ctl<QLineEdit>(f, "tx_Nombre"), "Eva");
             Ctl<QLineEdit>(f, "tx_ApPaterno")->setText(QStringLiteral("Rojas"));
             Ctl<QLineEdit>(f, "tx_ApMaterno")->setText(QStringLiteral("Mora"));
             Ctl<QLineEdit>(f, "Tx_Cargo")->setText(QStringLiteral("Cajera"));
             // CbSelData picks a list entry by its item data, not by its position or its text.
             CbSelData(Ctl<QComboBox>(f, "Cb_Sexo"), 1);
             // Dates go into the boxes as day numbers from DaysFromCivil, the same count that the
             // date columns hold.
             TxSetDate(Ctl<QLineEdit>(f, "Tx_FNacim"), DaysFromCivil(1990, 3, 4));
             TxSetDate(Ctl<QLineEdit>(f, "tx_FIngreso"), DaysFromCivil(2024, 5, 2));
             CbSelData(Ctl<QComboBox>(f, "cb_AFP"), t.idAfp);
             CbSelData(Ctl<QComboBox>(f, "cb_Isapre"), 1);
             CbSelData(Ctl<QComboBox>(f, "Cb_SegCes"), 1);
             // Answers yes to the question about registering the contract for Previred.
             Sink().answers = {vbYes};
             // The arming is tied to the question whose text holds this phrase. The cut therefore
             // hits the Previred registration and not the employee's save before it.
             const ArmaAlPreguntar arma("registrar el contrato para Previred", [&t] { t.Arma(); });
             Pulsa(f, "bt_Aceptar");
         },
         [valor](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM MovPersonal m JOIN Empleados e ON e.idEmpl=m.idEmpl"
                                " WHERE e.Rut='11111111' AND m.TipoMov=1"),
                       "1");
         }},
        {"CambioAIndefinidoParaPrevired",
         [id](T& t) {
             // Juan starts on a fixed-term contract ending on 31 May 2024. The action switches it
             // to indefinite.
             t.Exec("UPDATE Empleados SET Indefinido=0, FTermino=" + std::to_string(DaysFromCivil(2024, 5, 31)) +
                    " WHERE idEmpl=" + id(t.juan));
         },
         [](T& t) {
             FrmEmpleado f(nullptr, FrmEmpleado::kEditar, t.juan);
             // Item data 1 in the contract-term list is the choice the check expects to record as
             // TipoMov 8.
             CbSelData(Ctl<QComboBox>(f, "Cb_TPlazo"), 1);
             Sink().answers = {vbYes, vbYes};  // the recalculation, then Previred
             // Same tying as in the new contract: only the Previred registration of the change is
             // cut.
             const ArmaAlPreguntar arma("registrar el cambio de contrato para Previred", [&t] { t.Arma(); });
             Pulsa(f, "bt_Aceptar");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT count(*) FROM MovPersonal WHERE TipoMov=8 AND idEmpl=" + id(t.juan)), "1");
         }},
        {"CausalTermino",
         [id](T& t) {
             // A termination date and a registered retirement movement, which the causal window
             // needs to find. The ASSERT stops the setup if no movement id comes back.
             const auto fin = static_cast<int32_t>(DaysFromCivil(2024, 5, 31));
             t.Exec("UPDATE Empleados SET FTermino=" + std::to_string(fin) + " WHERE idEmpl=" + id(t.juan));
             ASSERT_GT(RegMovPersonal(Payroll(), t.juan, kMovRetiro, fin, fin), 0);
         },
         [](T& t) {
             FrmCausalFin f(nullptr, kMes, t.juan);
             const int32_t r = Ctl<FEd3Grid>(f, "Grid")->FixedRows();
             // The date is typed as text in the grid's own format, "31 May 2024".
             ASSERT_TRUE(EditaCelda(f, r, FrmCausalFin::kColTermino, "31 May 2024")) << Sink().Last();
             ASSERT_TRUE(EditaCelda(f, r, FrmCausalFin::kColArticulo, "Art. 161 Inciso Primero")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_EQ(f.Resultado(), 2);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT CodArtic FROM CausaFiniq WHERE idEmpl=" + id(t.juan)), "18"); }},
        // The severance proposal, stored into its cause row by one statement
        // run alone: it stays to be saved again.  Juan ends on 31 May 2024,
        // April his last complete month stored.
        {"PropuestaFiniquito",
         [mes, id](T& t) {
             const auto fin = static_cast<int32_t>(DaysFromCivil(2024, 5, 31));
             t.Exec("UPDATE Empleados SET Activo=0, FTermino=" + std::to_string(fin) + " WHERE idEmpl=" + id(t.juan));
             const int32_t mov = RegMovPersonal(Payroll(), t.juan, kMovRetiro, fin, fin);
             ASSERT_GT(mov, 0);
             t.Exec("INSERT INTO CausaFiniq (idEmpresa, idEmpl, idMovPersonal, FAvisoEscr, CodArtic, AnoMes) VALUES (" +
                    t.Emp() + ", " + id(t.juan) + ", " + id(mov) + ", 0, " + id(kCausalNecesidades) + ", " + mes + ")");
             // April's UF row is deleted first, so the insert cannot clash with one already there.
             t.Exec("DELETE FROM UF WHERE AnoMes=" + id(kAbril));
             t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + id(kAbril) +
                    ", 37000, 65000, 460000, 343000)");
             t.MesEmpresa(kAbril);
             // Cards of 800000 for both April and kMes. April's Resumen below stands for the last
             // stored month.
             for (const int32_t m : {kAbril, kMes}) t.Ficha(t.juan, m, 800000);
             t.Exec("INSERT INTO Resumen (idEmpresa, AnoMes, idEmpl, SueldoBase, Liquido, ValNoTrab, Regimen, ContrIndef)"
                    " VALUES (" + t.Emp() + ", " + id(kAbril) + ", " + id(t.juan) + ", 800000, 700000, 0, 0, 1)");
         },
         [](T& t) {
             FrmFiniquito f(nullptr, t.juan);
             // Clicked on and then off, so the variable-pay option goes through both states and
             // ends unchecked. The assert confirms it.
             auto* variable = Ctl<QCheckBox>(f, "ck_Variable");
             variable->click();
             variable->click();
             ASSERT_EQ(variable->checkState(), Qt::Unchecked);
             Pulsa(f, "bt_Calc");
             // The calculation must enable the save. If it does not, the last message says why.
             ASSERT_TRUE(Ctl<QPushButton>(f, "bt_Save")->isEnabled()) << Sink().Last();
             t.Arma(RelevoPg::Corte::EscrituraSuelta);
             Pulsa(f, "bt_Save");
             // After the cut save, the button stays enabled, so the proposal can be saved again.
             EXPECT_TRUE(Ctl<QPushButton>(f, "bt_Save")->isEnabled());
         },
         [valor, id](T& t) {
             // A stamped FCalc on the cause row shows that the proposal reached the server.
             EXPECT_EQ(valor(t, "SELECT count(*) FROM CausaFiniq WHERE FCalc IS NOT NULL AND idEmpl=" + id(t.juan)),
                       "1");
         }},
        // The employee list: a deletion, and the repair of the RUTs stored
        // with a dash as the list opens.
        {"EliminaEmpleado", nullptr,
         [id](T& t) {
             FrmListaEmpl f;
             // Ana's row is found by her id in kLeId. Row 0 is the header, hence the check > 0.
             const int32_t r = FilaCon(f, kLeId, id(t.ana));
             ASSERT_GT(r, 0);
             Ctl<FlexGrid>(f, "Grid")->SetRow(r);
             Sink().answers = {vbYes};
             t.Arma();
             Pulsa(f, "bt_Del");
             // The row keeps a height above zero, so the list still shows Ana even though the
             // check expects her deleted on the server.
             EXPECT_GT(Ctl<FlexGrid>(f, "Grid")->RowHeight(r), 0);
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT count(*) FROM Empleados WHERE idEmpl=" + id(t.ana)), "0"); }},
        {"RutConGuion", [id](T& t) { t.Exec("UPDATE Empleados SET Rut='9.876.543-3' WHERE idEmpl=" + id(t.ana)); },
         [](T& t) {
             // Armed before the window is built, because the repair runs while the list opens.
             t.Arma();
             FrmListaEmpl f;
         },
         [valor, id](T& t) { EXPECT_EQ(valor(t, "SELECT Rut FROM Empleados WHERE idEmpl=" + id(t.ana)), "9876543"); }},
        // The re-liquidations' grid.
        {"Reliquidaciones",
         [mes, id](T& t) {
             t.Ficha(t.juan, kMes, 1000000);
             // One re-liquidation of 200000 for 202403 to 202404. The action retypes its
             // description.
             t.Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib,"
                    " Descrip) VALUES (" + id(t.juan) + ", " + t.Emp() + ", " + mes + ", 202403, 202404, 200000, 1,"
                    " 'Reajuste')");
         },
         [](T& t) {
             FrmReliquidaciones f;
             auto* g = Ctl<FEd3Grid>(f, "Grid");
             // Asserts that the stored description is shown before changing it.
             ASSERT_EQ(g->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste");
             ASSERT_TRUE(EditaCelda(f, kFilaDatosReliq, kRqDescrip, "Reajuste IPC")) << Sink().Last();
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
             // Not accepted, and still marked "U" for the next save.
             EXPECT_EQ(g->TextMatrix(kFilaDatosReliq, kRqEstado), "U");
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT Descrip FROM Reliquidacion WHERE IdEmpl=" + id(t.juan)), "Reajuste IPC");
         }},
        // The re-liquidations' calculation, after a save with nothing to store.
        {"CalculoReliquidacion",
         [id](T& t) {
             const std::string afp = id(t.idAfp);
             // Each of 202403, 202404 and kMes gets its UF, its company row (deleted and inserted
             // again, so it holds these rates), AFP rates, tax brackets, card and Fonasa row.
             for (const int32_t m : {202403, 202404, kMes}) {
                 const std::string am = id(m);
                 t.Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM, IMM18) VALUES (" + am +
                        ", 37000, 65000, 460000, 343000)");
                 t.Exec("DELETE FROM AnoMesEmpr WHERE AnoMes=" + am + " AND idEmpresa=" + t.Emp());
                 t.Exec("INSERT INTO AnoMesEmpr (idEmpresa, AnoMes, Seguro, PorcSeguro, idCaja, PorcCaja, RangoSIS)"
                        " VALUES (" + t.Emp() + ", " + am + ", 1, 0.0093, 0, 0, 2)");
                 t.Exec("INSERT INTO ComisAFP (IdAFP, AnoMes, Comision, ComPens, ComSIS) VALUES (" + afp + ", " + am +
                        ", 0.0058, 0.0058, 0.0149)");
                 UpdImpuestos(m, 65000);
                 t.Ficha(t.juan, m, 1000000);
                 t.Exec("INSERT INTO IsapreEmp (AnoMes, idEmpl, idEmpresa, idIsapre, ValorUF, Valor, TipoValor) VALUES (" +
                        am + ", " + id(t.juan) + ", " + t.Emp() + ", 1, 0, 0, 2)");
             }
             // March and April are computed and stored as issued, so the re-liquidation has stored
             // payslips to recompute.
             for (const int32_t m : {202403, 202404}) {
                 RegLiquidacion liq;
                 liq.idEmpl = t.juan;
                 liq.AnoMes = m;
                 ASSERT_TRUE(CalcYGrabaLiq(Payroll(), liq, "Emitir")) << Sink().Last();
             }
             t.Exec("INSERT INTO Reliquidacion (IdEmpl, IdEmpresa, AnoMes, AnoMesInicio, AnoMesTermino, Monto, ImpTrib,"
                    " Descrip) VALUES (" + id(t.juan) + ", " + t.Emp() + ", " + id(kMes) + ", 202403, 202404, 200000, 1,"
                    " 'Reajuste')");
         },
         [](T& t) {
             FrmReliquidaciones f;
             ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(kFilaDatosReliq, kRqDescrip), "Reajuste");
             // The calculation first offers to save the grid. With nothing changed, that save has
             // nothing to store.
             Sink().answers = {vbYes};  // saved before it is calculated
             t.Arma();
             Pulsa(f, "bt_Calc");
         },
         [valor, id](T& t) {
             // Two DetReliq rows, one for each month from 202403 to 202404.
             EXPECT_EQ(valor(t, "SELECT count(*) FROM DetReliq WHERE idEmpl=" + id(t.juan)), "2");
         }},
        // Human resources: a grid of one row per employee, and a register.
        {"AdicionalesRrHh",
         [id](T& t) {
             // Juan's additional data, with shoe size 40. The action changes it to 42.
             t.Exec("INSERT INTO RH_AdicEmpl (IdEmpl, IdEmpresa, EstadoCivil, NroCalzado, Alergico, PersonalDestacado)"
                    " VALUES (" + id(t.juan) + ", " + t.Emp() + ", 1, 40, 0, 0)");
         },
         [](T& t) {
             FrmAdicEmpl f(nullptr, 0);
             // Shown before the search, so FilaCon reads the rows that the grid holds at that
             // point.
             f.show();
             const int32_t r = FilaCon(f, kAdicNombre, "Pérez Soto, Juan");
             ASSERT_GT(r, 0);
             TecleaCelda(f, r, kAdicCalzado, "42");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT NroCalzado FROM RH_AdicEmpl WHERE IdEmpl=" + id(t.juan)), "42");
         }},
        {"GrupoFamiliar",
         [id](T& t) {
             // One dependant named 'Carga'. The action renames it to "Carga Dos".
             t.Exec("INSERT INTO RH_GrupoFamiliar (IdEmpl, IdEmpresa, RUTCarga, NombreCarga, FechaNacimiento, Sexo,"
                    " FechaInicio, RegistroCaja) VALUES (" + id(t.juan) + ", " + t.Emp() + ", '11111111', 'Carga', " +
                    std::to_string(DaysFromCivil(2015, 1, 2)) + ", 0, " + std::to_string(DaysFromCivil(2015, 2, 1)) +
                    ", 1)");
         },
         [](T& t) {
             FrmGrupoFamiliar f(nullptr, 0);
             f.show();
             const int32_t r = FilaCon(f, kRegNombre, "Pérez Soto, Juan");
             ASSERT_GT(r, 0);
             // The name is typed into the dependant's column (fam::Nombre) of Juan's row.
             TecleaCelda(f, r, fam::Nombre, "Carga Dos");
             t.Arma();
             Pulsa(f, "bt_Ok");
             EXPECT_NE(f.result(), QDialog::Accepted);
         },
         [valor, id](T& t) {
             EXPECT_EQ(valor(t, "SELECT NombreCarga FROM RH_GrupoFamiliar WHERE IdEmpl=" + id(t.juan)), "Carga Dos");
         }},
        // Cost centres: the shares, a new centre, a deletion, a move and the
        // maximum level.
        {"ParticipacionesCCostos",
         [mes, id, centros, centro](T& t) {
             // Juan is split 60/40 between NORTE UNO and NORTE DOS. The action changes the split
             // to 50/50.
             centros(t);
             for (const auto& [c, p] : {std::pair{"0101", "60"}, std::pair{"0102", "40"}})
                 t.Exec("INSERT INTO EmplCCostosAdv (IdEmpresa, AnoMes, IdEmpl, IdCCostoAdv, Porcentaje) VALUES (" +
                        t.Emp() + ", " + mes + ", " + id(t.juan) + ", " + id(centro(t, c)) + ", " + p + ")");
         },
         [sinCentros](T& t) {
             {
                 FrmPartCCostos f;
                 f.show();
                 ASSERT_EQ(Ctl<FEd3Grid>(f, "Grid")->TextMatrix(1, 1), "Pérez Soto, Juan");
                 // Within each group, the share is the fourth column (ColGrupo plus 3). Groups 0
                 // and 1 get 50 each, for a total of 100.
                 TecleaCelda(f, 1, FrmPartCCostos::ColGrupo(0) + 3, "50");
                 TecleaCelda(f, 1, FrmPartCCostos::ColGrupo(1) + 3, "50");
                 t.Arma();
                 Pulsa(f, "bt_Aceptar");
                 EXPECT_NE(f.result(), QDialog::Accepted);
             }
             // Puts the company back without centres for the cases that follow.
             sinCentros();
         },
         [valor, id](T& t) {
             // Both rows hold 50, hence a count of "2".
             EXPECT_EQ(valor(t, "SELECT count(*) FROM EmplCCostosAdv WHERE Porcentaje=50 AND IdEmpl=" + id(t.juan)),
                       "2");
         }},
        {"NuevoCCosto", centros,
         [sinCentros](T& t) {
             {
                 RegCCostoAdv r;
                 // Code "*" at level 1 asks the window to propose the next code. With 0100 taken,
                 // it shows "02-00", and the check finds it stored as '0200'.
                 r.Codigo = "*";
                 r.Nivel = 1;
                 FrmCCostoAdv e(nullptr, 1, r);
                 ASSERT_EQ(Utf8(Ctl<QLineEdit>(e, "Tx_Codigo")->text()), "02-00");
                 Ctl<QLineEdit>(e, "Tx_Descripcion")->setText(QStringLiteral("SUR"));
                 t.Arma();
                 Pulsa(e, "bt_Ok");
                 EXPECT_EQ(e.Resultado(), 2);
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT Descripcion FROM CCostosAdv WHERE Codigo='0200'"), "SUR"); }},
        {"EliminaCCosto", centros,
         [sinCentros](T& t) {
             {
                 FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
                 // The model's first item is the root. Its single child is NORTE.
                 QStandardItem* raiz = f.modelo->item(0);
                 ASSERT_NE(raiz, nullptr);
                 ASSERT_EQ(raiz->rowCount(), 1);
                 // Selects NORTE, the centre that holds the two others.
                 f.Selecciona(raiz->child(0));
                 Sink().answers = {vbYes};
                 t.Arma();
                 Pulsa(f, "Bt_Del");
                 // The tree still shows NORTE, while the check expects no code starting with 01 on
                 // the server, meaning NORTE and both of its children are gone.
                 EXPECT_EQ(raiz->rowCount(), 1);
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT count(*) FROM CCostosAdv WHERE Codigo LIKE '01%'"), "0"); }},
        {"MueveCCosto", centros,
         [sinCentros](T& t) {
             {
                 FrmTrCCostosAdv f(nullptr, FrmTrCCostosAdv::kEditor, false, true);
                 // NORTE is the root's first child. Its two children only appear once it is
                 // expanded.
                 QStandardItem* norte = f.modelo->item(0)->child(0);
                 ASSERT_NE(norte, nullptr);
                 f.Expande(norte);
                 ASSERT_EQ(norte->rowCount(), 2);
                 // NORTE UNO is selected and moved one place down.
                 f.Selecciona(norte->child(0));
                 t.Arma();
                 Pulsa(f, "Bt_BajarCCosto");
                 // The tree still shows NORTE UNO first, while the check expects N1 on the server
                 // with NORTE DOS's code 0102.
                 EXPECT_EQ(Utf8(norte->child(0)->text()), "[N1] NORTE UNO");
             }
             sinCentros();
         },
         [valor](T& t) { EXPECT_EQ(valor(t, "SELECT Codigo FROM CCostosAdv WHERE Nombre='N1'"), "0102"); }},
        {"NivelMaximoCCostos", centros,
         [sinCentros](T& t) {
             {
                 FrmNivMaxCCostosAdv n;
                 // Raises the maximum level from the 2 set by centros to 3.
                 Ctl<QLineEdit>(n, "Tx_NivMax")->setText("3");
                 t.Arma();
                 Pulsa(n, "bt_Ok");
                 // The dialog stays open as if the save had failed.
                 EXPECT_NE(n.result(), QDialog::Accepted);
                 // The session's level is what the company's row holds now.
                 EXPECT_EQ(CCAdv().NivMaxCCAdv, 3);
             }
             sinCentros();
         },
         [valor](T& t) {
             // The company's row holds 3, the same level the session now reads.
             EXPECT_EQ(valor(t, "SELECT NivMaxCCostosAdv FROM Empresas WHERE IdEmpresa=" + t.Emp()), "3");
         }},
    };
}

}  // namespace qsr::test
