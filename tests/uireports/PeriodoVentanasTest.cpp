// The period report windows driven as a clerk would: the filtered employee
// list, the dates falling due and the leave report, and their menu entries.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "reports/FixtureReportes.h"
#include "reports/ReportesPeriodo.h"
#include "support/qtmain/Controles.h"
#include "payroll/Privilegios.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FlexGrid.h"
#include "ui/MenuComandos.h"
#include "ui/reports/FrmReportesPeriodo.h"
#include "ui/reports/FrmRepRenta.h"
#include "ui/reports/RegistroReportes.h"
#include "ui/PrtPrinter.h"
#include "print/PdfText.h"
#include "ui/shell/MenuTabla.h"

namespace qsr::test {
namespace {

// Fixture for the period windows: a clipboard catcher, and a user reset to no private role and an
// empty centre list before each test; each test builds its own employees.
class PeriodoVentanasTest : public ReportesTest {
protected:
    void SetUp() override {
        ReportesTest::SetUp();
        SetClipboardWriter([this](const std::string& t) { copiado = t; });
        // Reset per test so that no earlier test's user rights decide which employees a window
        // offers.
        Payroll().usuario.RolPrivado = false;
        Payroll().usuario.CCostos.clear();
    }
    void TearDown() override {
        SetClipboardWriter(nullptr);
        SetPrintDialogHook(nullptr);
        // Tests that fix the clock would otherwise leave it fixed for the next one.
        SetClockForTests(std::nullopt);
        ReportesTest::TearDown();
    }
    // Creates an employee with maternal surname SOTO, then overwrites Nombre as "PAT NOM" and
    // Indefinido as 0; the filter list shows that Nombre as "Araya Ana", while other windows show
    // the split form "Araya Soto, Ana".
    int32_t Alta(const char* pat, const char* nom, int32_t rut, bool privado = false) {
        const int32_t id = Empleado({pat, "SOTO", nom, rut, privado});
        Exec("UPDATE Empleados SET Nombre='" + std::string(pat) + " " + nom + "', Indefinido=0 WHERE idEmpl=" +
             std::to_string(id));
        return id;
    }
    // VB-style serial day number for a date, as stored in the date columns and given to
    // SetClockForTests.
    static int32_t F(int a, int m, int d) { return static_cast<int32_t>(DateSerialVb(a, m, d)); }
    static bool Activo(const QWidget& f, const char* boton) { return Ctl<QPushButton>(f, boton)->isEnabled(); }
    std::string copiado;
};

TEST_F(PeriodoVentanasTest, FiltroTrabajadoresBuscaYCopia) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    const int32_t privado = Alta("PRIETO", "PEDRO", 55555555, true);
    // Centre 0 for all three pay rows of March 2024.
    for (int32_t id : {araya, bravo, privado}) Sueldo(id, 202403, 0);
    // Marks every pay row, the private employee's too, as subject to the 3% retention.
    Exec("UPDATE Sueldos SET Retenc3P=-1");
    // Araya's retention of 10.000 plus 500 related shows as 10.500, and Bravo's 2.000 plus 0 as
    // 2.000, for a total of 12.500; Prieto gets no Resumen row.
    Exec("INSERT INTO Resumen (idEmpresa, idEmpl, AnoMes, Retenc3P, RelRetenc3P) VALUES (" + E() + ", " +
         std::to_string(araya) + ", 202403, 10000, 500), (" + E() + ", " + std::to_string(bravo) +
         ", 202403, 2000, 0)");

    FrmFiltroEmpleados f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Filtro Trabajadores");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Filtro")->currentText()), "Retenc. 3%");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Mes")->currentText()), "Marzo");
    // Opens waiting for "Buscar".
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    // Print and copy stay off until a search fills the grid.
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(1, kFeNombre), "");

    Pulsa(f, "bt_Buscar");
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    // Two workers are listed: Prieto, private and without a Resumen row, is not among them.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_N")->text()), "2");
    Pulsa(f, "Bt_CopyExcel");
    // Each grid line, headings and total included, ends with a tab before CRLF; the title lines do
    // not.
    EXPECT_EQ(copiado, "Filtro Trabajadores\r\nMes: \tMarzo 2024\r\nFiltro:\tRetenc. 3%\r\n"
                       "RUT\tNombre\tIngreso\tTérmino\tRetención 3%\t\r\n"
                       "11.111.111-1\tAraya Ana\t01 ene 2020\t\t10.500\t\r\n"
                       "22.222.222-2\tBravo Bruno\t01 ene 2020\t\t2.000\t\r\n"
                       "\tTotal\t\t\t12.500\t\r\n");

    // The keyboard copy works after a change of filter too, with the new
    // filter in the title and the old rows.
    Ctl<QComboBox>(f, "cb_Filtro")->setCurrentIndex(1);
    // Index 1 is the filter read back as "Seg. Covid" in the copy title below.
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    // Cleared so the check below sees only what the key copies.
    copiado.clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copiado.substr(0, copiado.find("RUT")), "Filtro Trabajadores\r\nMes: \tMarzo 2024\r\nFiltro:\tSeg. Covid\r\n");
    EXPECT_NE(copiado.find("Araya Ana"), std::string::npos);
    Pulsa(f, "bt_Buscar");
    // Nothing in the data sets the Covid insurance filter, so the new search lists no one.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_N")->text()), "0");
}

TEST_F(PeriodoVentanasTest, FechasPorVencerAlAbrir) {
    // Working month June 2020, and the clock at noon on 10 June 2020.
    EmpresaActual.AnoMes = 202006;
    SetClockForTests(static_cast<double>(F(2020, 6, 10)) + 0.5);
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    // A term date of 7 June, three days before the clock's 10 June, gives "venció hace 3 días".
    Exec("UPDATE Empleados SET FTermino=" + std::to_string(F(2020, 6, 7)) + " WHERE idEmpl=" + std::to_string(araya));

    FrmFecVenc f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Fechas por Vencer");
    // The range shown runs from 1 April to 31 July 2020, around the June working month.
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "la_Fecha")->text()), "Fechas entre 1 Abr 2020 y 31 Jul 2020");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    EXPECT_EQ(grid->TextMatrix(1, kFvDescrip), "Contrato venció hace 3 días.");
    // Selecting a cell shows its whole text.
    grid->SetRow(1);
    grid->SetCol(kFvDescrip);
    // Calls the enter-cell handler, when the form has set one, as moving into the cell would.
    if (grid->OnEnterCell) grid->OnEnterCell();
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Info")->text()), "Contrato venció hace 3 días.");
    // Ctrl+Insert copies the same way Ctrl+C does in the other windows.
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(copiado, "Fechas por Vencer\r\nFechas entre 1 Abr 2020 y 31 Jul 2020\r\n"
                       "Nombre\tRUT\tFecha\tDescripción\t\r\n"
                       "Araya Soto, Ana\t11.111.111-1\t7 Jun 2020\tContrato venció hace 3 días.\t\r\n");
}

TEST_F(PeriodoVentanasTest, ReporteDeDiasConTotalesYFechasAlReves) {
    // A clock on 20 March 2023 puts the default period on March 2023.
    SetClockForTests(static_cast<double>(F(2023, 3, 20)));
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    // Three leaves in March 2023: Araya from the 3rd for 10 days and from the 20th for 2, and
    // Bravo from the 27th for 5.
    Exec("INSERT INTO Licencias (idEmpresa, idEmpl, AnoMes, DiaInicio, nDias) VALUES (" + E() + ", " +
         std::to_string(araya) + ", 202303, 3, 10), (" + E() + ", " + std::to_string(araya) + ", 202303, 20, 2), (" +
         E() + ", " + std::to_string(bravo) + ", 202303, 27, 5)");

    FrmRepLicencias f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Reporte de Días");
    auto* tipos = Ctl<QComboBox>(f, "cb_TList");
    // Four day types, with leaves first and unpaid absence last.
    ASSERT_EQ(tipos->count(), 4);
    EXPECT_EQ(Utf8(tipos->itemText(0)), "Licencias");
    EXPECT_EQ(Utf8(tipos->itemText(3)), "Ausencia sin permiso");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Fecha_0")->text()), "01 mar 2023");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "Tx_Fecha_1")->text()), "31 mar 2023");
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    // Before a search the copy key does nothing.
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());

    Pulsa(f, "bt_Buscar");
    // 3 to 12 March: 6 working days; 20 and 21 March (Monday, Tuesday): 2;
    // 27 to 31 March (Monday to Friday): 5.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nEmpl")->text()), "2");
    // Calendar days are 10 + 2 + 5 = 17; working days are 6 + 2 + 5 = 13, as traced above.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nDias")->text()), "17");
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nHab")->text()), "13");
    Pulsa(f, "Bt_CopyExcel");
    // The title carries the chosen day type, and the period line carries both dates.
    EXPECT_EQ(copiado.substr(0, copiado.find("Empleado")), "Reporte de Días Licencias\r\nPeríodo\t01 mar 2023\t31 mar 2023\r\n");

    // The last date before the first: the message, nothing else changes.
    TxSetDate(Ctl<QLineEdit>(f, "Tx_Fecha_1"), F(2023, 2, 28));
    // Cleared so that Last returns the message of this search alone.
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Sink().Last(), "El orden de las fechas es incorrecto.");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    // The failed search leaves the earlier totals shown.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_nDias")->text()), "17");
}

TEST_F(PeriodoVentanasTest, EmpleadosPorSucursalAlAbrir) {
    // A commune and one branch of Tipo 2 at it for the company; the copy shows that type as "Suc".
    Exec("INSERT INTO Comunas (CodComuna, Comuna, CodCiudad, CodDT) VALUES (990001, 'Norte de Prueba', 0, 0)");
    Exec("INSERT INTO Sucursales (idEmpresa, CodSuc, Sucursal, Tipo, CodComuna) VALUES (" + E() +
         ", 'P', 'Puerto', 2, 990001)");
    // Max picks the branch just inserted, the newest id.
    const int32_t suc = static_cast<int32_t>(Num("SELECT Max(idSucursal) as N FROM Sucursales"));
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    Sueldo(araya, 202402, 0);
    Sueldo(araya, 202403, 0);
    // Both of Araya's pay months point at the new branch, yet she is counted once, as 1 worker.
    Exec("UPDATE Sueldos SET idSucursal=" + std::to_string(suc));

    FrmDJ1802 f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Empleados por Sucursal");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    // The window opens already listed for 2024, so copying works without a search; the search
    // button is on as well.
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado, "Empleados por Sucursal\r\nAño\t2024\r\n"
                       "N°\tTipo\tSucursal\tComuna\tN° Trab.\t\r\n"
                       "1\tSuc\tPuerto\tNorte de Prueba\t1\t\r\n");
}

TEST_F(PeriodoVentanasTest, DiferenciasDeGratificacionConAnoInvalido) {
    SetClockForTests(static_cast<double>(F(2024, 3, 31)));
    // UF, UTM and minimum-wage values for every month of 2035, the only year the calculation
    // accepts below.
    for (int32_t m = 1; m <= 12; ++m)
        Exec("INSERT INTO UF (AnoMes, ValorUF, ValorUTM, IMM) VALUES (" + std::to_string(203500 + m) +
             ", 30000, 50, 200)");
    ResumenPrueba r;
    r.base = 1000;
    r.gratif = 30;
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    // Twelve months of base 1000 and gratification 30 for Araya in 2035.
    for (int32_t m = 1; m <= 12; ++m) Resumen(araya, 203500 + m, r);

    FrmDiferGratif f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Diferencias de Gratificaciones");
    // Before April the year just ended.
    EXPECT_EQ(Utf8(Ctl<QLineEdit>(f, "tx_Ano")->text()), "2023");
    // Before the company's first year (2024).
    Sink().Clear();
    Pulsa(f, "bt_Calc");
    // 2023 is rejected with this message and no calculation.
    EXPECT_EQ(Sink().Last(), "Año inválido.");
    Ctl<QLineEdit>(f, "tx_Ano")->setText(QStringLiteral("2035"));
    Pulsa(f, "bt_Calc");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    // Araya's difference for 2035 comes out at 590.
    EXPECT_EQ(grid->TextMatrix(1, kGrDiferencia), "590");
    Pulsa(f, "Bt_CopyExcel");
    EXPECT_EQ(copiado.substr(0, copiado.find("Empleado")), "Diferencias de Gratificaciones\r\nAño\t2035\r\n");
    // "Cerrar" closes.
    f.show();
    Pulsa(f, "bt_Close");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PeriodoVentanasTest, VacacionesAlAbrirYDesactualizadas) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    // With no WHERE the update touches every employee, here only Araya: hired 1 March 2023, with a
    // 15-day yearly base and nothing used.
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(F(2023, 3, 1)) +
         ", AnosPrevios=0, MesesPrevios=0, BaseVacaAnual=15, AjVacaProg=0, VacaUsadas=0, NoLibroRemu=0");
    Sueldo(araya, 202403, 0);

    FrmVacaciones f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Vacaciones - Comercial los Aromos Ltda.");
    // At opening, the window computes to the end of the working month, March 2024.
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Vacac")->text()), "Vacaciones hasta 31 de Marzo de 2024");
    // 1 March 2023 to 31 March 2024: 12 months and 30 days, 13 / 12 × 15.
    EXPECT_EQ(Ctl<FlexGrid>(f, "Grid")->TextMatrix(1, kVaSaldo), "16,25");
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copiado.substr(0, copiado.find("Nombre")),
              "Vacaciones - Comercial los Aromos Ltda.\r\nVacaciones hasta 31 de Marzo de 2024\r\n");

    // A change of filter: stale, the label emptied, the copy key silent.
    Ctl<QCheckBox>(f, "ck_Vig")->click();
    EXPECT_EQ(Utf8(Ctl<QLabel>(f, "La_Vacac")->text()), "");
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "bt_Prt"));
    copiado.clear();
    Sink().Clear();
    QTest::keyClick(Ctl<FlexGrid>(f, "Grid"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    // The silenced copy key does not beep either.
    EXPECT_TRUE(Sink().beeps.empty());
}

TEST_F(PeriodoVentanasTest, ListadoDeRentasCopiaConTotales) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    ResumenPrueba r;
    // A base of 1.000.000 in March 2024 becomes Araya's Renta.
    r.base = 1'000'000;
    Resumen(araya, 202403, r);
    Alta("BRAVO", "BRUNO", 22222222);  // no result row: empty Renta

    FrmRepRenta f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Listado de Rentas - Comercial los Aromos Ltda.");
    // Item 1 of the centre list is the subtotal option rather than a centre.
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "Cb_CCosto")->itemText(1)), "(Sub Totales)");
    Pulsa(f, "Bt_CopyExcel");
    // The total line carries the employee count, 2 followed by a space, and the sum of the single
    // Renta, 1.000.000; Bravo's empty Renta adds nothing.
    EXPECT_EQ(copiado, "Listado de Rentas - Comercial los Aromos Ltda.\r\nComercial Los Aromos Ltda.\r\n"
                       "Mes: \tMarzo 2024\r\nC. Costo: \t(todos)\r\n"
                       "Nombre\tRUT\tFecha Ingreso\tCentro Costo\tCargo\tRenta\t\r\n"
                       "Araya Soto, Ana\t11.111.111-1\t01 ene 2020\t\tAdministrativo\t1.000.000\t\r\n"
                       "Bravo Soto, Bruno\t22.222.222-2\t01 ene 2020\t\tAdministrativo\t\t\r\n"
                       "TOTAL\t2 \t\t\t\t1.000.000\t\r\n");
    // A change of list: copy off, print still on.
    Ctl<QComboBox>(f, "Cb_CCosto")->setCurrentIndex(1);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    EXPECT_TRUE(Activo(f, "bt_Prt"));
}

TEST_F(PeriodoVentanasTest, ImpresionesEnPdf) {
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    Sueldo(araya, 202403, 0);
    Exec("UPDATE Sueldos SET Retenc3P=-1");
    Exec("UPDATE Empleados SET FIngreso=" + std::to_string(F(2023, 3, 1)) +
         ", AnosPrevios=0, MesesPrevios=0, BaseVacaAnual=15, AjVacaProg=0, VacaUsadas=0, NoLibroRemu=0");
    // A folder per process id, so concurrent runs do not write into each other's PDFs.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("qsr_periodo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Installs a hook, called in place of the print dialog, that writes to pdf and sets portrait
    // on the printer it is handed.
    auto imprimeEn = [](const std::string& pdf) {
        SetPrintDialogHook([pdf](QPrinter& p, bool) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStr(pdf));
            p.setPageOrientation(QPageLayout::Portrait);
            return int(QDialog::Accepted);
        });
    };

    {
        const std::string pdf = (dir / "filtro.pdf").string();
        imprimeEn(pdf);
        FrmFiltroEmpleados f;
        // The filter window needs a search before it prints.
        Pulsa(f, "bt_Buscar");
        Pulsa(f, "bt_Prt");
        const std::string texto = PdfText(pdf);
        EXPECT_NE(texto.find("Filtro Trabajadores"), std::string::npos);
        // The printed subtitle joins filter and month as "Retenc. 3% - Mar 2024".
        EXPECT_NE(texto.find("Retenc. 3% - Mar 2024"), std::string::npos) << texto;
        EXPECT_NE(texto.find("Araya Ana"), std::string::npos);
        // Landscape only for the print.
        EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    }
    {
        // 12.150 twips of columns: landscape, no question about legal paper.
        const std::string pdf = (dir / "vacaciones.pdf").string();
        imprimeEn(pdf);
        FrmVacaciones f;
        Sink().Clear();
        Pulsa(f, "bt_Prt");
        // No message box appears, consistent with the column width noted above.
        EXPECT_TRUE(Sink().shown.empty());
        const std::string texto = PdfText(pdf);
        EXPECT_NE(texto.find("Araya Soto, Ana"), std::string::npos) << texto;
        EXPECT_NE(texto.find("16,25"), std::string::npos);
        EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    }
    // Removes the PDFs and their folder.
    std::filesystem::remove_all(dir);
}

TEST_F(PeriodoVentanasTest, DescuentosVariosPorNombreEmpleadoYPrivilegio) {
    // PrivIngRemu lets this user pick employee and order; the end of the test repeats the window
    // without it.
    Payroll().usuario.Privilegios = PrivIngRemu;
    const int32_t cc1 = CCosto("C1", "Ventas"), cc2 = CCosto("C2", "Planta");
    const int32_t araya = Alta("ARAYA", "ANA", 11111111);
    const int32_t bravo = Alta("BRAVO", "BRUNO", 22222222);
    // Prieto is private and the user holds no private role, so his 9999 discount stays out of
    // every list here.
    const int32_t prieto = Alta("PRIETO", "PEDRO", 55555555, true);
    Sueldo(araya, 202403, cc1);
    Sueldo(bravo, 202403, cc2);
    // Inserts a discount of TipoValor 2 with the given amount in March 2024 for one employee.
    auto descuento = [&](int32_t id, const char* descrip, double monto) {
        Exec("INSERT INTO Descuentos (idEmpresa, idEmpl, AnoMes, Descrip, TipoValor, Monto, Valor) VALUES (" + E() +
             ", " + std::to_string(id) + ", 202403, '" + descrip + "', 2, " + std::to_string(monto) + ", 0)");
    };
    descuento(araya, "Anticipo", 1000);
    descuento(araya, "Cuota", 2000);
    descuento(araya, "Seguro", 500);
    // Araya's three discounts sum to 1000 + 2000 + 500 = 3.500.
    descuento(prieto, "Cuota", 9999);

    FrmRepDesctos f;
    EXPECT_EQ(Utf8(f.windowTitle()), "Reporte de Descuentos Varios");
    auto* mes = Ctl<QComboBox>(f, "cb_Mes");
    auto* empl = Ctl<QComboBox>(f, "cb_Empl");
    auto* orden = Ctl<QComboBox>(f, "cb_Order");
    auto* grid = Ctl<FlexGrid>(f, "Grid");
    auto* nRec = Ctl<QLabel>(f, "La_nRec");
    EXPECT_EQ(Utf8(mes->itemText(0)), "(todos)");
    EXPECT_EQ(Utf8(mes->currentText()), "Marzo");
    EXPECT_EQ(Utf8(Ctl<QComboBox>(f, "cb_Ano")->currentText()), "2024");
    // The private roll is not offered to a user without its right.
    ASSERT_EQ(empl->count(), 3);
    EXPECT_EQ(Utf8(empl->itemText(0)), "(todos)");
    EXPECT_EQ(Utf8(empl->itemText(1)), "Araya Soto, Ana");
    EXPECT_EQ(Utf8(empl->itemText(2)), "Bravo Soto, Bruno");

    // Opened with the working month listed, in description order.
    EXPECT_FALSE(Activo(f, "bt_Buscar"));
    EXPECT_TRUE(Activo(f, "Bt_CopyExcel"));
    EXPECT_EQ(grid->TextMatrix(1, kDeDescrip), "Anticipo");
    // Rows 1 to 3 are Anticipo, Cuota and Seguro; row 4 is the total.
    EXPECT_EQ(grid->TextMatrix(4, kDeDescrip) + "|" + grid->TextMatrix(4, kDeMonto), "Total|3.500");
    // The count label ends with a space.
    EXPECT_EQ(Utf8(nRec->text()), "3 ");

    // By name: the employee's subtotal row, then the total.
    orden->setCurrentIndex(1);
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_FALSE(Activo(f, "Bt_CopyExcel"));
    // The order change made the grid stale, so Ctrl+C copies nothing.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(copiado.empty());
    Pulsa(f, "bt_Buscar");
    // Ordered by name, Araya's rows are followed by her subtotal in row 4 and the grand total in
    // row 5.
    EXPECT_EQ(grid->TextMatrix(4, kDeEmpleado) + "|" + grid->TextMatrix(4, kDeDescrip) + "|" +
                  grid->TextMatrix(4, kDeMonto),
              "Araya Soto, Ana|Sub Total|3.500");
    EXPECT_EQ(grid->TextMatrix(5, kDeDescrip) + "|" + grid->TextMatrix(5, kDeMonto), "Total|3.500");
    EXPECT_EQ(Utf8(nRec->text()), "4 ");
    // Saves a picture of the window only when QSR_CAPTURAS names a folder.
    if (const char* carpeta = std::getenv("QSR_CAPTURAS")) f.grab().save(QStr(std::string(carpeta) + "/FrmRepDesctos.png"));
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(copiado.substr(0, copiado.find("Empleado")),
              "Reporte de Descuentos Varios\r\nComercial Los Aromos Ltda.\r\nMes: \tMarzo 2024\r\nC. Costo: \t(todos)"
              "\r\n");

    // A centre, then Bravo, then the whole year: the refreshed list of the
    // centre no longer holds Bravo, nobody stays chosen, nothing is listed.
    auto* cc = Ctl<QComboBox>(f, "Cb_CCosto");
    // Centres are found by the id stored as item data.
    cc->setCurrentIndex(cc->findData(cc1));
    EXPECT_EQ(empl->count(), 3);  // a centre alone does not refill
    empl->setCurrentIndex(2);
    mes->setCurrentIndex(0);
    EXPECT_EQ(empl->count(), 2);
    EXPECT_EQ(empl->currentIndex(), -1);
    Pulsa(f, "bt_Buscar");
    EXPECT_EQ(Utf8(nRec->text()), "0 ");
    EXPECT_EQ(grid->TextMatrix(1, kDeDescrip), "");
    // Listing the whole year gives the month column a width of 500.
    EXPECT_EQ(grid->ColWidth(kDeMes), 500);

    // A month without parameters: the warning, the state as it was.
    mes->setCurrentIndex(mes->findText(QStringLiteral("Enero")));
    Sink().Clear();
    Pulsa(f, "bt_Buscar");
    // A message is shown, while the grid, the count and the search button stay as they were.
    EXPECT_FALSE(Sink().shown.empty());
    EXPECT_TRUE(Activo(f, "bt_Buscar"));
    EXPECT_EQ(Utf8(nRec->text()), "0 ");

    // Without the right to enter salaries employee and order stay locked,
    // year, month and centre free.
    Payroll().usuario.Privilegios = 0;
    FrmRepDesctos g;
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(g, "cb_Empl")));
    EXPECT_TRUE(IsLocked(Ctl<QComboBox>(g, "cb_Order")));
    for (const char* libre : {"cb_Ano", "cb_Mes", "Cb_CCosto"}) EXPECT_FALSE(IsLocked(Ctl<QComboBox>(g, libre))) << libre;
    // f, built while the right was held, keeps its employee combo free after the right is dropped.
    EXPECT_FALSE(IsLocked(Ctl<QComboBox>(f, "cb_Empl")));
    (void)bravo;

    // The print: titles, the listed rows and the total row, portrait left
    // as it was.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qsr_desctos_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "desctos.pdf").string();
    SetPrintDialogHook([pdf](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStr(pdf));
        p.setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Accepted);
    });
    // With the right back, h opens as f did, with the working month listed and ready to print
    // without a search.
    Payroll().usuario.Privilegios = PrivIngRemu;
    FrmRepDesctos h;
    Pulsa(h, "bt_Prt");
    const std::string texto = PdfText(pdf);
    EXPECT_NE(texto.find("Reporte de Descuentos Varios"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Marzo 2024"), std::string::npos);
    EXPECT_NE(texto.find("Araya Soto, Ana"), std::string::npos);
    EXPECT_NE(texto.find("Total"), std::string::npos) << texto;
    EXPECT_NE(texto.find("3.500"), std::string::npos) << texto;
    EXPECT_EQ(Printer().QtPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    std::filesystem::remove_all(dir);
}

TEST(RegistroReportesPeriodoTest, LosMenusAbrenLasVentanas) {
    RegistraVentanasReportes();
    const std::pair<const char*, const char*> menus[] = {
        {"MR_Filtros", "FrmFiltroEmpleados"}, {"MR_FecVenc", "FrmFecVenc"}, {"MR_Dias", "FrmRepLicencias"},
        {"MR_DJ1802", "FrmDJ1802"}, {"MR_DifGratif", "FrmDiferGratif"},
        {"MR_Vacaciones", "FrmVacaciones"}, {"MR_RepRentas", "FrmRepRenta"},
        {"MR_Desctos", "FrmRepDesctos"}};
    for (const auto& [item, destino] : menus) {
        // Each item must exist, name its window class and have that class registered.
        const MenuDef* d = BuscaMenuDef(item, -1);
        ASSERT_NE(d, nullptr) << item;
        EXPECT_STREQ(d->destino, destino);
        EXPECT_TRUE(HayVentana(destino)) << destino;
    }
    // The gratification differences stay out of the menu.
    EXPECT_NE(BuscaMenuDef("MR_DifGratif", -1)->flags & kOculto, 0);
}

}  // namespace
}  // namespace qsr::test
