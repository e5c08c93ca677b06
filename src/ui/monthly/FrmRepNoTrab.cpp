// The report of days not worked (see FrmRepNoTrab.h).
#include "ui/monthly/FrmRepNoTrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/VbFormat.h"
#include "monthly/CuentaVacaciones.h"
#include "monthly/DiasLibres.h"
#include "monthly/RepNoTrab.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"
#include "print/PrtGridSetup.h"

namespace qsr {

namespace {

// Each box of the vacation panel is a right-aligned, read-only line edit; the object name gives
// each one its own name among the dialog's children.
QLineEdit* Caja(QWidget* parent, const char* nombre) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(true);
    return e;
}

}  // namespace

// Every control is placed through the report frame's helpers, the selectors are filled, and Abre()
// runs last, so the first report is built from selectors that are already filled.
FrmRepNoTrab::FrmRepNoTrab(QWidget* parent) : FrmReporte(parent, "FrmRepNoTrab", 11400, 7200) {
    setWindowTitle(QStringLiteral("Reporte de Días No Trabajados"));
    NuevaEtiqueta("Empleado:", 120, 180, 900);
    cb_Empleados = NuevoCombo("cb_Empleados", 1020, 120, 4200);
    Ck_Activos = NuevoCheck("Ck_Activos", "Vigentes", 5340, 135, 1100);
    Ck_Activos->setChecked(true);
    NuevaEtiqueta("Año Calend:", 120, 600, 960);
    cb_Ano = NuevoCombo("cb_Ano", 1080, 540, 1100);
    cb_Ano->setToolTip(QStringLiteral("Año calendario"));
    NuevaEtiqueta("Año Vacac.:", 2340, 600, 960);
    Cb_AnoVac = NuevoCombo("Cb_AnoVac", 3300, 540, 1100);
    Cb_AnoVac->setToolTip(QStringLiteral("Año de las vacaiones"));
    NuevaEtiqueta("Tipo:", 4560, 600, 450);
    cb_Tipo = NuevoCombo("cb_Tipo", 5040, 540, 1920);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 7080, 540, 900, 315);
    Grid = NuevoGrid("Grid", 120, 1020, 7200, 5880);

    auto* marco = new QGroupBox(QStringLiteral("Vacaciones"), this);
    marco->setObjectName(QStringLiteral("Fr_Vacaciones"));
    Ubica(marco, 7500, 960, 3780, 4560);
    // The group box's fields are children of the dialog, not of the box, so lowering the box keeps
    // it drawn behind them.
    marco->lower();
    tx_Info = new QPlainTextEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    Ubica(tx_Info, 7620, 1260, 3540, 2100);
    NuevaEtiqueta("Saldo:", 7620, 3480, 1680);
    tx_Saldo = Caja(this, "tx_Saldo");
    Ubica(tx_Saldo, 9360, 3420, 1800, 315);
    NuevaEtiqueta("Usado/ Devengado:", 7620, 3900, 1680);
    Tx_UsadoDev = Caja(this, "Tx_UsadoDev");
    Tx_UsadoDev->setToolTip(QStringLiteral("Días usados / (devengados + progresivos)"));
    Ubica(Tx_UsadoDev, 9360, 3840, 1800, 315);
    NuevaEtiqueta("Días hábiles usados:", 7620, 4320, 1680, "La_Vac");
    Tx_Vac = Caja(this, "Tx_Vac");
    Ubica(Tx_Vac, 9360, 4260, 1800, 315);
    NuevaEtiqueta("según filtro seleccionado.", 7620, 4680, 3500);
    La_Hasta = NuevaEtiqueta("total hasta fin del mes actual.", 7620, 4980, 3500, "La_Hasta");

    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 7620, 5760, 1095, 435);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 8820, 5760, 1095, 435, "Copiar Excel");
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 10020, 5760, 1095, 435);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    // The calendar year of the working month, or the year before in January.
    const int32_t trabajo = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes : AnoMesDe(Today());
    // For example, a working month of 202401 gives 2023 and one of 202405 gives 2024.
    const int32_t anoDefecto = trabajo % 100 == 1 ? trabajo / 100 - 1 : trabajo / 100;
    int32_t primero = 0;
    // RangoMes yields the first and last day of the working month; only the last day is kept, as
    // the date the vacation account is counted to.
    RangoMes(PrimerDia(trabajo), primero, fechaCuenta_);
    CbAddItem(cb_Ano, "(todos)", -1, false);
    FillCbAno(cb_Ano, anoDefecto, 1);
    CbAddItem(Cb_AnoVac, "(todos)", -1, false);
    FillCbAno(Cb_AnoVac, -1, 0);
    CbSelData(Cb_AnoVac, -1);
    // LlenaEmpleados reads cb_Ano, so it has to run after that list is filled.
    LlenaEmpleados();
    CbAddItem(cb_Tipo, "(todos)", kNoTrabTodos, true);
    CbAddItem(cb_Tipo, "Licencias", kNoTrabLicencias, false);
    // Kinds 1 to 6 with an empty name are left out, so the list holds only named kinds of days
    // off.
    for (int32_t t = 1; t <= 6; ++t)
        if (!NombreTipoDiasLibres(t).empty()) CbAddItem(cb_Tipo, NombreTipoDiasLibres(t), t, false);
    IniGridNoTrab(*Grid);

    for (QComboBox* c : {cb_Ano, Cb_AnoVac, cb_Empleados, cb_Tipo}) Selector(c);
    connect(cb_Tipo, &QComboBox::currentIndexChanged, this, [this] { cb_Tipo_Click(); });
    connect(Ck_Activos, &QCheckBox::clicked, this, [this] { LlenaEmpleados(); });
    Abre();
}

FrmRepNoTrab::~FrmRepNoTrab() = default;

// The result is 2 whatever the user did in the dialog.
int32_t FrmRepNoTrab::Muestra(QWidget* parent) {
    FrmRepNoTrab f(parent);
    f.exec();
    return 2;
}

void FrmRepNoTrab::LlenaEmpleados() {
    const int32_t ano = CbGetData(cb_Ano, -1);
    // The private roll stays hidden from a user without its right.
    FillListaEmpl(cb_Empleados, Payroll(), Ck_Activos->isChecked(), false, true, 0, 0, ano > 0 ? ano : 0, true);
}

void FrmRepNoTrab::cb_Tipo_Click() {
    const int32_t t = CbGetData(cb_Tipo, kNoTrabTodos);
    Cb_AnoVac->setEnabled(t == kNoTrabTodos || t == kTipoVacaciones);
}

void FrmRepNoTrab::Cargar() {
    PayrollContext& ctx = Payroll();
    FiltroNoTrab f;
    f.idEmpl = CbGetData(cb_Empleados, -1);
    f.ano = CbGetData(cb_Ano, -1);
    f.tipo = CbGetData(cb_Tipo, kNoTrabTodos);
    // While Cb_AnoVac is disabled, the filter keeps its default anoVac.
    if (Cb_AnoVac->isEnabled()) f.anoVac = CbGetData(Cb_AnoVac, -1);
    int32_t vacaUsadas = 0;
    // With no single employee, vacaUsadas stays 0 when it is handed to LlenaNoTrab.
    if (f.idEmpl > 0) {
        const CuentaVac c = CuentaVacaciones(ctx, f.idEmpl, fechaCuenta_);
        vacaUsadas = c.VacaUsadas;
        if (c.existe) {
            const PanelVacaciones p = TextosCuenta(c);
            tx_Info->setPlainText(QStr(p.info));
            tx_Saldo->setText(QStr(p.saldo));
            Tx_UsadoDev->setText(QStr(p.usadoDev));
            // Without progressive days, the tooltip that mentions them is removed.
            if (c.progresivos <= 0) Tx_UsadoDev->setToolTip(QString());
            La_Hasta->setText(QStr(p.hasta));
        }
    }
    // LlenaNoTrab fills the grid and returns the total, shown with two decimals; for example, 12.5
    // shows as "12.50".
    const double total = LlenaNoTrab(ctx, f, vacaUsadas, *Grid);
    Tx_Vac->setText(QStr(Format(total, "#,##0.00")));
    GridAddRow(*Grid, 0);
}

// Silently nothing while the result is stale.
bool FrmRepNoTrab::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

// The third title line adds the vacation year only when that selector is enabled and holds a real
// year (data above 0), e.g. "Año calendario: 2024 - Año vacaciones: 2023". Column widths are
// copied from the grid, and no total lines are printed.
void FrmRepNoTrab::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    std::string ano = "Año calendario: " + Utf8(cb_Ano->currentText());
    if (Cb_AnoVac->isEnabled() && CbGetData(Cb_AnoVac, -1) > 0)
        ano += " - Año vacaciones: " + Utf8(Cb_AnoVac->currentText());
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Empleados->currentText()), ano});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsNoTrab; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal({});
    p.NTotLines = 0;
}

// The copied text opens with the title, the company's name, the employee and a tab-separated "Año"
// line, joined by CRLF, ahead of the grid's text.
std::string FrmRepNoTrab::TextoCopia() {
    return GridText(*Grid,
                    Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\n" +
                        Utf8(cb_Empleados->currentText()) + "\r\nAño\t" + Utf8(cb_Ano->currentText()),
                    false, -1, false, false);
}

}  // namespace qsr
