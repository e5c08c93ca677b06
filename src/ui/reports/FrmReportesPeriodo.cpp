// The period report windows (see FrmReportesPeriodo.h).
#include "ui/reports/FrmReportesPeriodo.h"

#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "app/Vocabularios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "print/PrtGridSetup.h"
#include "reports/ReportesPeriodo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {

// A read-only text box with the button-face background.
QLineEdit* CajaInfo(QWidget* padre, const char* nombre, int32_t x, int32_t y, int32_t ancho, int32_t alto = 315) {
    // Builds an info box that holds no input of its own. Position and size arrive in twips and are
    // divided by kTwipsPerPixel with integer division, so any remainder is dropped. The height
    // defaults to 315 twips, the same height the buttons and date boxes use.
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromUtf8(nombre));
    t->setReadOnly(true);
    t->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    t->setGeometry(x / kTwipsPerPixel, y / kTwipsPerPixel, ancho / kTwipsPerPixel, alto / kTwipsPerPixel);
    return t;
}

}  // namespace

// ---- "Filtro Trabajadores" ----

FrmFiltroEmpleados::FrmFiltroEmpleados(QWidget* parent) : FrmReporte(parent, "FrmFiltroEmpleados", 9600, 6600) {
    setWindowTitle(QStringLiteral("Filtro Trabajadores"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 60, 7800, 615);
    // lower() moves the group box to the bottom of the window's child stack. The labels and combos
    // created after it therefore stay visible on top of the frame.
    frame->lower();
    NuevaEtiqueta("Filtro:", 240, 240, 500);
    cb_Filtro = NuevoCombo("cb_Filtro", 780, 200, 1900);
    NuevaEtiqueta("Año:", 2800, 240, 400);
    cb_Ano = NuevoCombo("cb_Ano", 3240, 200, 975);
    NuevaEtiqueta("Mes:", 4340, 240, 400);
    cb_Mes = NuevoCombo("cb_Mes", 4780, 200, 1395);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 6900, 200, 900, 315);
    Grid = NuevoGrid("Grid", 120, 780, 7800, 5100);
    tx_N = CajaInfo(this, "tx_N", 7020, 5940, 900);
    tx_N->setAlignment(Qt::AlignRight);
    tx_Info = CajaInfo(this, "tx_Info", 120, 5940, 6780);
    tx_Info->setText(QStringLiteral("Sólo se incluyen trabajadores con sueldo en el mes."));
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 8160, 120, 1200, 315);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 8160, 900, 1200, 915);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 8160, 1920, 1200, 915, "Copiar para pegar en Excel");
    // Closing rejects the dialog, which ends the exec() loop in Muestra.
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    // Each filter option carries its filter code as item data. The first option is selected before
    // the month and year combos are filled.
    IniGridFiltro(*Grid);
    for (const OpcionFiltro& o : kOpcionesFiltro) CbAddItem(cb_Filtro, o.texto, o.filtro, false);
    cb_Filtro->setCurrentIndex(0);
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 1);
    GridAddRow(*Grid, 0);
    // All three selectors go through Selector, so the filter, the year and the month are handled
    // alike.
    for (QComboBox* c : {cb_Filtro, cb_Ano, cb_Mes}) Selector(c);
    Abre(false);
}

int32_t FrmFiltroEmpleados::Muestra(QWidget* parent) {
    FrmFiltroEmpleados f(parent);
    f.exec();
    // The window lives on the stack and is destroyed when Muestra returns. The result of exec() is
    // ignored, and 2 is returned in every case.
    return 2;
}

void FrmFiltroEmpleados::Cargar() {
    const int32_t filtro = CbGetData(cb_Filtro, -1);
    // Packs the choice as yyyymm; for example, month 3 of year Y gives Y*100+3.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    const int32_t n = LlenaFiltroEmpleados(Payroll(), DbSession.Db, filtro, anoMes, *Grid);
    // A negative count means the loader does not support the filter. Returning here leaves
    // filtroMostrado_, mesMostrado_ and tx_N as the last good search left them.
    if (n < 0) {
        MsgLog("Filtro no soportado.", vbExclamation);
        return;
    }
    // Stores what the grid actually shows. Printing then titles the listing and hides columns from
    // these values, not from combos the user may have changed since the search.
    filtroMostrado_ = filtro;
    mesMostrado_ = anoMes;
    tx_N->setText(QString::number(n));
}

void FrmFiltroEmpleados::bt_Prt_Click() {
    // An empty listing prints nothing. Any nonzero result from SelPrinter also stops the print
    // before the orientation is touched.
    if (SinDatos() || SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    // The printer's orientation is saved, forced to landscape for this listing, and put back
    // afterwards. Without the restore, later reports would inherit the landscape setting.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Landscape);
    // The callback fills the shared print setup through SetPrtTitles before the grid is printed.
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
    PrtEncabEmpresa();
}

void FrmFiltroEmpleados::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    // The second title is the filter text plus the stored month. For example, a search for month 3
    // of year Y prints the filter text followed by FmtAnoMes(Y*100+3, 0).
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Filtro->currentText()) + " - " + FmtAnoMes(mesMostrado_, 0)});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsFiltro; ++c) {
        // 30 % wider on paper; the amount only for the withholding.
        const bool sinMonto = c == kFeValor && filtroMostrado_ != kFiltroRetenc3P;
        // nearbyint rounds to the nearest twip; for example, a 1234-twip column prints 1604 wide
        // (1604.2 rounded). A width of 0 leaves the amount column off the page.
        anchos.push_back(sinMonto ? 0 : static_cast<int32_t>(std::nearbyint(Grid->ColWidth(c) * 1.3)));
    }
    p.SetColWi(anchos);
    // One empty total cell and zero total lines are set, so no total is printed under this
    // listing.
    p.SetTotal({""});
    p.NTotLines = 0;
}

std::string FrmFiltroEmpleados::TextoCopia() {
    // The tab after each label puts the label and its value in separate cells when pasted into a
    // spreadsheet. The month, year and filter are read from the combos at copy time.
    const std::string titulo = Utf8(windowTitle()) + "\r\nMes: \t" + Utf8(cb_Mes->currentText()) + " " +
                               Utf8(cb_Ano->currentText()) + "\r\nFiltro:\t" + Utf8(cb_Filtro->currentText());
    return GridText(*Grid, titulo, false, -1, false, false);
}

// ---- "Fechas por Vencer" ----

FrmFecVenc::FrmFecVenc(QWidget* parent) : FrmReporte(parent, "FrmFecVenc", 11000, 6400) {
    setWindowTitle(QStringLiteral("Fechas por Vencer"));
    la_Fecha = NuevaEtiqueta("", 120, 120, 6000, "la_Fecha");
    Grid = NuevoGrid("Grid", 120, 480, 9600, 4900);
    tx_Info = CajaInfo(this, "tx_Info", 120, 5460, 9600);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 9840, 120, 1000, 315);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 9840, 480, 1000, 915, "Copiar Excel");
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Each time a cell is entered, its full text is copied into tx_Info.
    Grid->OnEnterCell = [this] { tx_Info->setText(QStr(Grid->TextMatrix(Grid->Row(), Grid->Col()))); };
    IniGridVencimientos(*Grid);
    // The period label comes from the company's working month, EmpresaActual.AnoMes, not from any
    // selector.
    la_Fecha->setText(QStr(TextoPeriodoVencimientos(EmpresaActual.AnoMes)));
    Abre();
}

int32_t FrmFecVenc::Muestra(QWidget* parent) {
    FrmFecVenc f(parent);
    f.exec();
    return 2;
}

void FrmFecVenc::Cargar() {
    // Now() carries the time of day as a fraction. floor() keeps only the whole day number, which
    // is passed as today.
    const int32_t hoy = static_cast<int32_t>(std::floor(Now()));
    LlenaVencimientos(Payroll(), DbSession.Db, EmpresaActual.AnoMes, hoy, *Grid);
}

std::string FrmFecVenc::TextoCopia() {
    return GridText(*Grid, Utf8(windowTitle()) + "\r\n" + Utf8(la_Fecha->text()), false, -1, false, false);
}

// ---- "Reporte de Días" ----

FrmRepLicencias::FrmRepLicencias(QWidget* parent) : FrmReporte(parent, "FrmRepLicencias", 8400, 6600) {
    setWindowTitle(QStringLiteral("Reporte de Días"));
    cb_TList = NuevoCombo("cb_TList", 120, 120, 2200);
    NuevaEtiqueta("Período:", 2500, 160, 700);
    // Two date boxes, from and to, set 1500 twips apart.
    for (int32_t i = 0; i < 2; ++i) {
        Tx_Fecha[i] = new QLineEdit(this);
        Tx_Fecha[i]->setObjectName(QStringLiteral("Tx_Fecha_%1").arg(i));
        Ubica(Tx_Fecha[i], 3240 + i * 1500, 120, 1350, 315);
        SetupDateBox(Tx_Fecha[i]);
    }
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 6360, 120, 900, 315);
    Grid = NuevoGrid("Grid", 120, 540, 7300, 5000);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 7500, 540, 800, 915, "Copiar Excel");
    NuevaEtiqueta("Empleados:", 120, 5700, 900);
    tx_nEmpl = CajaInfo(this, "tx_nEmpl", 1060, 5660, 800);
    NuevaEtiqueta("Días:", 2100, 5700, 500);
    tx_nDias = CajaInfo(this, "tx_nDias", 2640, 5660, 800);
    NuevaEtiqueta("Hábiles:", 3700, 5700, 700);
    tx_nHab = CajaInfo(this, "tx_nHab", 4440, 5660, 800);

    IniGridDias(*Grid);
    // The current calendar month.
    const double hoy = std::floor(Now());
    int32_t primero = 0, ultimo = 0;
    // RangoMes sets primero and ultimo to the first and last day of the month that contains hoy.
    RangoMes(hoy, primero, ultimo);
    TxSetDate(Tx_Fecha[0], primero);
    TxSetDate(Tx_Fecha[1], ultimo);
    // "Licencias" goes in first with kDiasLicencias. The three permission types follow, each
    // labelled with its TiposPermiso entry indexed by its own code.
    CbAddItem(cb_TList, "Licencias", kDiasLicencias, true);
    for (int32_t tipo : {kDiasPermisoSinSueldo, kDiasPermisoConSueldo, kDiasAusencia})
        CbAddItem(cb_TList, std::string(TiposPermiso[size_t(tipo)]), tipo, false);
    Selector(cb_TList);
    // Any typing in either date box marks the shown result as no longer current.
    for (QLineEdit* t : Tx_Fecha) connect(t, &QLineEdit::textChanged, this, [this] { EnableResult(false); });
    Abre(false);
}

int32_t FrmRepLicencias::Muestra(QWidget* parent) {
    FrmRepLicencias f(parent);
    f.exec();
    return 2;
}

void FrmRepLicencias::bt_Buscar_Click() {
    // A refused period leaves the listing and its state as they were.
    const int32_t desde = TxDateVal(Tx_Fecha[0], false);
    const int32_t hasta = TxDateVal(Tx_Fecha[1], false);
    if (desde <= 0 || hasta <= 0) {
        MsgLog("Fecha inválida.", vbExclamation);
        return;
    }
    // Equal dates pass this check, so a single day is an accepted period.
    if (hasta < desde) {
        MsgLog("El orden de las fechas es incorrecto.", vbExclamation);
        return;
    }
    // Only a valid, ordered pair of dates reaches the base search.
    FrmReporte::bt_Buscar_Click();
}

void FrmRepLicencias::Cargar() {
    // Cargar reads the dates again rather than receiving them from bt_Buscar_Click.
    const int32_t desde = TxDateVal(Tx_Fecha[0], false);
    const int32_t hasta = TxDateVal(Tx_Fecha[1], false);
    // The list code is kDiasLicencias or one of the permission codes. The three totals come back
    // together from the loader and fill the boxes below the grid.
    const TotalesDias t = LlenaDias(Payroll(), DbSession.Db, CbGetData(cb_TList, -1), desde, hasta, *Grid);
    tx_nEmpl->setText(QString::number(t.empleados));
    tx_nDias->setText(QString::number(t.dias));
    tx_nHab->setText(QString::number(t.habiles));
}

// Copying is allowed exactly while the copy button is enabled.
bool FrmRepLicencias::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

std::string FrmRepLicencias::TextoCopia() {
    const std::string titulo = Utf8(windowTitle()) + " " + Utf8(cb_TList->currentText()) + "\r\nPeríodo\t" +
                               Utf8(Tx_Fecha[0]->text()) + "\t" + Utf8(Tx_Fecha[1]->text());
    return GridText(*Grid, titulo, false, -1, false, false);
}

// ---- "Empleados por Sucursal" ----

FrmDJ1802::FrmDJ1802(QWidget* parent) : FrmReporte(parent, "FrmDJ1802", 7800, 5400) {
    setWindowTitle(QStringLiteral("Empleados por Sucursal"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 60, 3000, 555);
    frame->lower();
    NuevaEtiqueta("Año:", 240, 240, 400);
    cb_Ano = NuevoCombo("cb_Ano", 700, 180, 1000);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 1900, 180, 900, 315, "Buscar");
    Grid = NuevoGrid("Grid", 120, 720, 6100, 4300);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 6400, 120, 1200, 315);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 6400, 720, 1200, 915, "Copiar Excel");
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    IniGridSucursales(*Grid);
    // This call passes 0 as the last FillCbAno argument, where the month-based windows pass 1.
    FillCbAno(cb_Ano, -1, 0);
    Abre();
}

int32_t FrmDJ1802::Muestra(QWidget* parent) {
    FrmDJ1802 f(parent);
    f.exec();
    return 2;
}

void FrmDJ1802::Cargar() { LlenaEmplSucursal(Payroll(), DbSession.Db, CbGetData(cb_Ano, -1), *Grid); }

std::string FrmDJ1802::TextoCopia() {
    // The year is read from the combo at copy time.
    return GridText(*Grid, Utf8(windowTitle()) + "\r\nAño\t" + Utf8(cb_Ano->currentText()), false, -1, false, false);
}

// ---- "Diferencias de Gratificaciones" ----

FrmDiferGratif::FrmDiferGratif(QWidget* parent) : FrmReporte(parent, "FrmDiferGratif", 11400, 6000) {
    setWindowTitle(QStringLiteral("Diferencias de Gratificaciones"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 60, 3000, 555);
    frame->lower();
    NuevaEtiqueta("Año:", 240, 240, 400);
    tx_Ano = new QLineEdit(this);
    tx_Ano->setObjectName(QStringLiteral("tx_Ano"));
    tx_Ano->setMaxLength(4);
    // The box holds at most four digits, and the validator accepts only integers from 0 to 9999.
    tx_Ano->setValidator(new QIntValidator(0, 9999, tx_Ano));
    Ubica(tx_Ano, 700, 180, 800, 315);
    // The object name differs from the member name; lookups by object name need "bt_Calc".
    bt_Buscar = NuevoBoton("bt_Calc", "Buscar", 1900, 180, 900, 315);
    Grid = NuevoGrid("Grid", 120, 720, 10000, 5000);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 10200, 120, 1100, 315);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 10200, 720, 1100, 915, "Copiar Excel");
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Before April the year just ended is proposed.
    const double hoy = std::floor(Now());
    // A month of 3 or less proposes the previous year. For example, March of year Y gives Y-1,
    // while April gives Y.
    tx_Ano->setText(QString::number(YearVb(hoy) - (MonthVb(hoy) <= 3 ? 1 : 0)));
    IniGridGratif(*Grid);
    GridAddRow(*Grid, 0);
    Abre(false);
    // EnableResult is empty in this class, so the buttons enabled here are never disabled again.
    if (bt_Buscar) bt_Buscar->setEnabled(true);
    Bt_CopyExcel->setEnabled(true);
}

int32_t FrmDiferGratif::Muestra(QWidget* parent) {
    FrmDiferGratif f(parent);
    f.exec();
    return 2;
}

void FrmDiferGratif::bt_Buscar_Click() {
    // toInt() returns 0 for an empty box, which fails this check unless the company's minimum year
    // is 0.
    const int32_t ano = tx_Ano->text().toInt();
    // MinAnoMes is yyyymm, so dividing by 100 keeps the year; years before the company's first
    // month are refused.
    if (ano < EmpresaActual.MinAnoMes / 100) {
        MsgLog("Año inválido.", vbExclamation);
        return;
    }
    FrmReporte::bt_Buscar_Click();
}

void FrmDiferGratif::Cargar() {
    std::string aviso;
    // The loader can return a warning in aviso. It is shown after the grid has been filled, and an
    // empty aviso shows nothing.
    LlenaDiferGratif(Payroll(), DbSession.Db, tx_Ano->text().toInt(), *Grid, aviso);
    if (!aviso.empty()) MsgLog(aviso, vbExclamation);
}

std::string FrmDiferGratif::TextoCopia() {
    return GridText(*Grid, Utf8(windowTitle()) + "\r\nAño\t" + Utf8(tx_Ano->text()), false, -1, false, false);
}

// ---- "Vacaciones" ----

FrmVacaciones::FrmVacaciones(QWidget* parent) : FrmReporte(parent, "FrmVacaciones", 14100, 6600) {
    // The title carries the open company's name in proper case.
    setWindowTitle(QStr("Vacaciones - " + ProperCase(EmpresaActual.RazonSoc)));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 60, 10500, 615);
    frame->lower();
    NuevaEtiqueta("Mes:", 240, 240, 400);
    cb_Mes = NuevoCombo("cb_Mes", 700, 200, 1395);
    cb_Ano = NuevoCombo("cb_Ano", 2160, 200, 975);
    ck_Vig = NuevoCheck("ck_Vig", "Vigentes", 3300, 220, 1100, "Sólo vigentes");
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 4500, 200, 900, 315);
    La_Vacac = NuevaEtiqueta("", 5600, 240, 4800, "La_Vacac");
    Grid = NuevoGrid("Grid", 120, 780, 12500, 5500);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 12800, 120, 1100, 315);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 12800, 780, 1100, 915);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 12800, 1800, 1100, 915, "Copiar Excel");
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    IniGridVacaciones(*Grid);
    Selector(cb_Mes);
    Selector(cb_Ano);
    Selector(ck_Vig);
    Abre();
}

int32_t FrmVacaciones::Muestra(QWidget* parent) {
    FrmVacaciones f(parent);
    f.exec();
    return 2;
}

// The base handles the buttons first. A stale result then also clears the cut-off text, so the
// label never describes a listing that is no longer current.
void FrmVacaciones::EnableResult(bool actual) {
    FrmReporte::EnableResult(actual);
    if (!actual) La_Vacac->clear();
}

bool FrmVacaciones::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

void FrmVacaciones::Cargar() {
    // yyyymm built the same way as in the other month windows. The same value titles the label and
    // drives the listing.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    La_Vacac->setText(QStr(TextoCorteVacaciones(anoMes)));
    // With "Vigentes" checked, only current employees are listed.
    LlenaVacaciones(Payroll(), DbSession.Db, anoMes, ck_Vig->isChecked(), *Grid);
}

void FrmVacaciones::bt_Prt_Click() {
    if (SinDatos()) return;
    int32_t ancho = 0;
    // Sums the width in twips of every grid column, including any beyond kColsVacaciones.
    for (int32_t c = 0; c < Grid->Cols(); ++c) ancho += Grid->ColWidth(c);
    // A width of 15000 or more asks first. Any answer other than Yes stops before a printer is
    // chosen.
    if (ancho >= 15000 &&
        MsgLog("Este informe debe imprimirse en hoja oficio. Asegúrese de tener configurada la impresora para tal "
               "efecto.\n\n¿Desea continuar?",
               vbYesNo | vbQuestion) != vbYes)
        return;
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    // A width of 12000 or more prints landscape. For example, 13000 goes landscape without a
    // question, while 16000 goes landscape only after a Yes.
    if (ancho >= 12000) q.setPageOrientation(QPageLayout::Landscape);
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    // Restores the saved orientation so later prints are unaffected.
    q.setPageOrientation(orientacion);
    PrtEncabEmpresa();
}

void FrmVacaciones::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    // Widths are printed as on screen, unscaled, and only for the first kColsVacaciones columns.
    for (int32_t c = 0; c < kColsVacaciones; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal(std::vector<std::string>(size_t(kColsVacaciones), ""));
    // One total line is set, with one empty cell per column. FmtCol points at the last column.
    p.NTotLines = 1;
    p.FmtCol = kColsVacaciones - 1;
}

std::string FrmVacaciones::TextoCopia() {
    return GridText(*Grid, Utf8(windowTitle()) + "\r\n" + Utf8(La_Vacac->text()), false, -1, false, false);
}

// ---- "Reporte de Descuentos Varios" ----

FrmRepDesctos::FrmRepDesctos(QWidget* parent) : FrmReporte(parent, "FrmRepDesctos", 12800, 6800) {
    setWindowTitle(QStringLiteral("Reporte de Descuentos Varios"));
    // The same tooltip is used for the cost-centre and the employee combos.
    const QString ayudaCCosto = QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado");
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 60, 11100, 615);
    frame->lower();
    NuevaEtiqueta("Mes:", 240, 240, 400);
    cb_Mes = NuevoCombo("cb_Mes", 660, 200, 1300);
    cb_Ano = NuevoCombo("cb_Ano", 2020, 200, 900);
    NuevaEtiqueta("C. Costo:", 3060, 240, 750);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 3820, 200, 1700);
    Cb_CCosto->setToolTip(ayudaCCosto);
    NuevaEtiqueta("Empleado:", 5640, 240, 850);
    cb_Empl = NuevoCombo("cb_Empl", 6500, 200, 2400);
    cb_Empl->setToolTip(ayudaCCosto);
    cb_Order = NuevoCombo("cb_Order", 9000, 200, 1200);
    cb_Order->setToolTip(QStringLiteral("Ordenar por"));
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 10300, 200, 800, 315, "Buscar");
    Grid = NuevoGrid("Grid", 120, 780, 11100, 5400);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 11340, 120, 1200, 315);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 11340, 780, 1200, 915);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 11340, 1800, 1200, 915, "Copiar Excel");
    La_nRec = NuevaEtiqueta("", 11340, 2820, 1200, "La_nRec");
    La_nRec->setAlignment(Qt::AlignRight);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    cEmpl_.SetControl(cb_Empl);
    CbAddItem(cb_Mes, "(todos)", 0, false);
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 1);
    FillCbCCosto(Cb_CCosto, true);
    IniGridDesctos(*Grid);
    // The blank "no order" entry is selected by default.
    CbAddItem(cb_Order, "", kDesctosSinOrden, true);
    CbAddItem(cb_Order, "Nombre", kDesctosPorNombre, false);
    CbAddItem(cb_Order, "Descto", kDesctosPorDescto, false);
    // FillEmpl returns early while the month or year combo is empty. It must therefore run after
    // both are filled.
    FillEmpl();
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto, cb_Empl, cb_Order}) Selector(c);
    // A change of cost centre alone does not refill the employees.
    for (QComboBox* c : {cb_Mes, cb_Ano}) connect(c, &QComboBox::currentIndexChanged, this, [this] { FillEmpl(); });
    Abre();
}

int32_t FrmRepDesctos::Muestra(QWidget* parent) {
    FrmRepDesctos f(parent);
    f.exec();
    return 2;
}

int32_t FrmRepDesctos::Periodo() const {
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    // For example, year Y with month 0 gives Y, and year Y with month 7 gives Y*100+7.
    return mes > 0 ? ano * 100 + mes : ano;
}

void FrmRepDesctos::FillEmpl() {
    if (cb_Mes->count() == 0 || cb_Ano->count() == 0) return;
    const int32_t antes = std::atoi(cEmpl_.ItemData(-1).c_str());
    cEmpl_.Clear();
    cEmpl_.AddItem("(todos)", "0");
    // The private roll stays out of the list for a user without its right.
    SqlListaEmpl(cEmpl_, Payroll(), false, false, true, 0, CbGetData(Cb_CCosto, -1), Periodo(), true, "", false);
    cEmpl_.SetListIndex(0);
    if (antes > 0) cEmpl_.SelItem(std::to_string(antes));
}

void FrmRepDesctos::bt_Buscar_Click() {
    if (!GetIdAnoMesEmp(Periodo())) return;
    FrmReporte::bt_Buscar_Click();
}

void FrmRepDesctos::Cargar() {
    // No employee chosen (-1) lists nothing.
    const int32_t idEmpl = std::atoi(cEmpl_.ItemData(-1).c_str());
    // Year and month are passed separately, with month 0 for the whole year, along with the cost
    // centre, the employee and the order codes.
    const int32_t n = LlenaDesctos(Payroll(), DbSession.Db, CbGetData(cb_Ano, -1), CbGetData(cb_Mes, -1),
                                   CbGetData(Cb_CCosto, -1), idEmpl, CbGetData(cb_Order, -1), *Grid);
    // The row count is shown with thousands grouping and a trailing space, for example 1234 as
    // "1,234 ".
    La_nRec->setText(QStr(Format(n, "#,##0") + " "));
}

void FrmRepDesctos::EnableResult(bool actual) {
    // The locks are reapplied on every state change, current or not, before the base updates the
    // buttons.
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetLocked(cb_Empl, !priv);
    SetLocked(cb_Order, !priv);
    FrmReporte::EnableResult(actual);
}

bool FrmRepDesctos::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

void FrmRepDesctos::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsDesctos; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal({""});
    p.NTotLines = 0;
    // Every listed row has an amount, while the total row and the subtotals
    // by description have no RUT: rows print by their amount.
    p.ColObligatoria = kDeMonto;
}

std::string FrmRepDesctos::TextoCopia() {
    // The base's copy title is extended with the cost centre as read from its combo.
    const std::string titulo = TituloCopia() + "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText());
    return GridText(*Grid, titulo, false, -1, false, false);
}

}  // namespace qsr
