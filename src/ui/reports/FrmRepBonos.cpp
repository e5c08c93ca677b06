// The bonus report window (see FrmRepBonos.h).
#include "ui/reports/FrmRepBonos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "reports/RepBonos.h"
#include "ui/ClsCombo.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"
#include "print/PrtGridSetup.h"

namespace qsr {

namespace {

// The same tip goes on both the employee combo and the cost-centre combo.
constexpr const char* kTipCCosto = "Centro de Costo asignado en el Sueldo del mes seleccionado";

}  // namespace

FrmRepBonos::FrmRepBonos(QWidget* parent) : FrmReporte(parent, "FrmRepBonos", 14955, 7020) {
    setWindowTitle(QStringLiteral("Reporte de Bonos"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Ubica(frame, 120, 120, 12555, 855);
    // Sent to the back so the labels and combos placed over it stay visible and clickable.
    frame->lower();
    NuevaEtiqueta("Mes:", 360, 540, 375);
    cb_Mes = NuevoCombo("cb_Mes", 840, 480, 1395);
    cb_Ano = NuevoCombo("cb_Ano", 2280, 480, 975);
    NuevaEtiqueta("Empleado:", 3540, 540, 750);
    cb_Empl = NuevoCombo("cb_Empl", 4320, 480, 2715);
    cb_Empl->setToolTip(QString::fromUtf8(kTipCCosto));
    NuevaEtiqueta("C. Costo:", 7200, 540, 645);
    Cb_CCosto = NuevoCombo("Cb_CCosto", 7920, 480, 2295);
    Cb_CCosto->setToolTip(QString::fromUtf8(kTipCCosto));
    cb_Order = NuevoCombo("cb_Order", 10560, 480, 975);
    cb_Order->setToolTip(QStringLiteral("Ordenar por"));
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 11820, 480, 780, 315, "Buscar");
    Grid = NuevoGrid("Grid", 180, 1080, 11655, 5775);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 13320, 240, 1095, 315);
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 13320, 1140, 1095, 915);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 13320, 2100, 1095, 915, "Copiar Excel");
    La_nRec = NuevaEtiqueta("", 13320, 6480, 915, "La_nRec");
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });

    cbEmpl_ = std::make_unique<ClsCombo>();
    cbEmpl_->SetControl(cb_Empl);
    CbAddItem(cb_Mes, "(todos)", 0, false);
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 1);
    FillCbCCosto(Cb_CCosto, true);
    IniGridBonos(*Grid);
    CbAddItem(cb_Order, "", kOrdenNinguno, true);
    CbAddItem(cb_Order, "Nombre", kOrdenNombre, false);
    CbAddItem(cb_Order, "Bono", kOrdenBono, false);
    // The first fill happens before the month and year handlers are connected, so filling those
    // combos never refills the employees.
    LlenaEmpleados();
    // Only a change of month or year refills the employee list. A new cost centre goes through
    // Selector and is used by the next fill.
    for (QComboBox* c : {cb_Mes, cb_Ano}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            EnableResult(false);
            LlenaEmpleados();
        });
    }
    for (QComboBox* c : {cb_Empl, Cb_CCosto, cb_Order}) Selector(c);
    // From here on resizes lay out the grid. Before this point some widgets might not yet exist.
    cargando_ = false;
    Abre();
}

FrmRepBonos::~FrmRepBonos() = default;

// The dialog is modal and the return value is always 2, whatever the clerk did.
int32_t FrmRepBonos::Muestra(QWidget* parent) {
    FrmRepBonos f(parent);
    f.exec();
    return 2;
}

void FrmRepBonos::LlenaEmpleados() {
    // Nothing can be done until both period combos have entries.
    if (cb_Mes->count() == 0 || cb_Ano->count() == 0) return;
    // The current employee's id is kept so that the same employee can be selected again after the
    // list is rebuilt.
    const int32_t antes = std::atoi(cbEmpl_->ItemData(-1).c_str());
    const int32_t mes = CbGetData(cb_Mes, -1);
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t periodo = mes > 0 ? ano * 100 + mes : ano;
    // Signals are blocked so that clearing and refilling the employee combo does not set off its
    // Selector handling.
    const QSignalBlocker quieto(cb_Empl);
    cbEmpl_->Clear();
    cbEmpl_->AddItem("(todos)", "0");
    cbEmpl_->FillCombo(DbSession.Db, SqlEmpleadosBonos(Payroll(), periodo, CbGetData(Cb_CCosto, -1)), "-1", true, 0);
    // An employee who no longer appears for the new period or cost centre is not selected again.
    if (antes > 0) cbEmpl_->SelItem(std::to_string(antes));
}

// SetFormEdit locks the whole form for users without PrivIngRemu, so the period and cost-centre
// combos are unlocked after it. Doing it the other way round would leave them locked.
void FrmRepBonos::EnableResult(bool actual) {
    // The lock first: the period and the cost centre stay free for everyone.
    SetFormEdit(this, TienePriv(Payroll(), PrivIngRemu));
    for (QWidget* c : {static_cast<QWidget*>(cb_Ano), static_cast<QWidget*>(cb_Mes), static_cast<QWidget*>(Cb_CCosto)})
        SetLocked(c, false);
    FrmReporte::EnableResult(actual);
}

// The current combos make up the selection. The employee id comes from the ClsCombo data, where 0
// means every employee.
void FrmRepBonos::Cargar() {
    SeleccionBonos s;
    s.ano = CbGetData(cb_Ano, -1);
    s.mes = CbGetData(cb_Mes, -1);
    s.orden = CbGetData(cb_Order, -1);
    s.idCCosto = CbGetData(Cb_CCosto, -1);
    s.idEmpl = std::atoi(cbEmpl_->ItemData(-1).c_str());
    const int32_t n = LlenaBonos(Payroll(), DbSession.Db, s, *Grid);
    // For example, 1234 rows shows "1,234 ". The trailing space keeps the number away from the
    // right edge of the label.
    La_nRec->setText(QStr(Format(n, "#,##0") + " "));
}

// Silently nothing while the result is stale.
bool FrmRepBonos::PuedeCopiar() { return Bt_CopyExcel->isEnabled(); }

// The print title is the window title over the month and year text, with no totals line.
void FrmRepBonos::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsBonos; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal({""});
    p.NTotLines = 0;
}

std::string FrmRepBonos::TextoCopia() {
    return GridText(*Grid, TituloCopia() + "\r\nC. Costo: \t" + Utf8(Cb_CCosto->currentText()), false, -1, false,
                    false);
}

void FrmRepBonos::resizeEvent(QResizeEvent* e) {
    FrmReporte::resizeEvent(e);
    if (!cargando_) Form_Resize();
}

// Sizes are worked in twips. The grid's left margin is counted four times and the copy button's
// width is subtracted. A grid that would fall to 1000 twips or less keeps its size, and the
// right-hand controls follow 120 twips to the right of the grid.
void FrmRepBonos::Form_Resize() {
    const int32_t ancho = width() * kTwipsPerPixel - 4 * Grid->Left() - Bt_CopyExcel->width() * kTwipsPerPixel;
    const int32_t alto = height() * kTwipsPerPixel - Grid->Top() - 4 * 60;
    if (ancho > 1000) Grid->SetWidth(ancho);
    if (alto > 1000) Grid->SetHeight(alto);
    const int32_t x = (Grid->Left() + Grid->Width() + 120) / kTwipsPerPixel;
    for (QWidget* w : {static_cast<QWidget*>(Bt_CopyExcel), static_cast<QWidget*>(bt_Prt),
                       static_cast<QWidget*>(La_nRec)})
        w->move(x, w->y());
    GridAddRow(*Grid, 3);
}

}  // namespace qsr
