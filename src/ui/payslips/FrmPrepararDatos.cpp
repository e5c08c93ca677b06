// The pre-issue data check window (see FrmPrepararDatos.h).
#include "ui/payslips/FrmPrepararDatos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "payroll/PayrollContext.h"
#include "payslips/RevisaDatos.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridList.h"

namespace qsr {

namespace {

constexpr const char* kCaptionPrepararDatos = "Revisar datos para liquidación";
// Width of the list's only column; bt_Prt_Click reads it back through ColWidth(0) as the width of
// the printed listing.
constexpr int32_t kAnchoColumna = 8200;

}  // namespace

FrmPrepararDatos::FrmPrepararDatos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrepararDatos"));
    setWindowTitle(QString::fromUtf8(kCaptionPrepararDatos));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    setFixedSize(680, 520);

    auto* periodo = new QLabel(QString::fromUtf8("Período:"), this);
    periodo->setObjectName(QStringLiteral("Label2_0"));
    periodo->setGeometry(10, 12, 50, 20);
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Mes->setGeometry(62, 10, 110, 22);
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_Ano->setGeometry(178, 10, 70, 22);
    bt_Buscar = Boton(this, "bt_Buscar", "Buscar");
    bt_Buscar->setGeometry(258, 8, 90, 26);
    auto* resultado = new QLabel(QString::fromUtf8("Resultado de revisión:"), this);
    resultado->setObjectName(QStringLiteral("Label2_1"));
    resultado->setGeometry(10, 42, 200, 18);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setGeometry(10, 62, 572, 380);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    tx_Info->setGeometry(10, 448, 572, 24);
    bt_Prt = Boton(this, "bt_Prt", "Imprimir", "Imprimir el resultado de la revisión");
    bt_Prt->setGeometry(590, 62, 80, 30);
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    Bt_CopyExcel->setGeometry(590, 98, 80, 30);
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cerrar");
    bt_Cerrar->setGeometry(492, 484, 90, 28);

    // A change of month or year turns "Buscar" on, because the list then no longer matches the
    // period chosen. While Form_Load fills the combos, cargando_ is set, so filling them does not
    // turn it on.
    for (QComboBox* c : {cb_Mes, cb_Ano})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!cargando_) bt_Buscar->setEnabled(true);
        });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { close(); });
    Grid->OnClick = [this] { Grid_Click(); };
    Grid->OnEnterCell = [this] { Grid_Click(); };
    Grid->OnKeyDown = [this](int32_t k, int32_t s) { Grid_KeyDown(k, s); };
    // Form_Load runs the first check, so the window is already filled for the working month before
    // FEdit shows it.
    MuestraError([this] { Form_Load(); });
    // Set again here because Form_Load may stop on an error before it resets cargando_. Without
    // this, the combos could never turn "Buscar" on.
    cargando_ = false;
}

FrmPrepararDatos::~FrmPrepararDatos() = default;

int16_t FrmPrepararDatos::FEdit(QWidget* parent) {
    FrmPrepararDatos f(parent);
    f.exec();
    return 2;
}

void FrmPrepararDatos::Form_Load() {
    cargando_ = true;
    anoMes_ = Payroll().empresa.AnoMes;
    // anoMes_ is the year times 100 plus the month. When the company has no working month (zero or
    // negative), the month of today's date is used instead.
    if (anoMes_ <= 0) anoMes_ = AnoMesDe(Today());
    // The month and year are split back out of anoMes_ with % 100 and / 100 to preselect both
    // combos.
    CbFillMeses(cb_Mes, anoMes_ % 100);
    FillCbAno(cb_Ano, anoMes_ / 100, 0);
    IniGrid();
    cargando_ = false;
    RevisaDatos();
}

void FrmPrepararDatos::IniGrid() {
    GridModel& g = *Grid;
    GridAlign(g, false);
    // One column, with one fixed header row titled "Detalle" and no fixed column.
    g.SetCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetColWidth(0, kAnchoColumna);
    g.SetTextMatrix(0, 0, "Detalle");
    g.SetColAlignment(0, kAlignLeftCenter);
}

void FrmPrepararDatos::RevisaDatos() {
    RelojEspera r;
    GridModel& g = *Grid;
    g.SetRedraw(false);
    // Drops every earlier result and keeps only the header row, so a check never adds to the
    // previous one.
    g.SetRows(1);
    try {
        const RevisionDatos rev = qsr::RevisaDatos(Payroll(), anoMes_);
        for (const std::string& linea : rev.lineas) {
            // The list grows one row per line of the check, and each line is written into the new
            // last row.
            g.SetRows(g.Rows() + 1);
            g.SetTextMatrix(g.Rows() - 1, 0, linea);
        }
    } catch (const std::exception& e) {
        // When the check throws, the rows already added stay in the list and the error is
        // reported. The padding and the redraw below still run.
        SetErr(e);
        InformaError("");
    }
    // Empty rows fill the visible height.
    GridAddRow(g, 1);
    g.SetRedraw(true);
    // "Buscar" goes off even after a failed check, because the month on show counts as checked.
    bt_Buscar->setEnabled(false);
}

void FrmPrepararDatos::Grid_Click() {
    const GridModel& g = *Grid;
    // The row is range-checked because it can be -1 when no row is current. The full text goes
    // into tx_Info so a line wider than the column can be read.
    if (g.Row() >= 0 && g.Row() < g.Rows()) tx_Info->setText(QStr(g.TextMatrix(g.Row(), 0)));
}

void FrmPrepararDatos::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Ctrl+C (or whatever IsCopyKey accepts) works like pressing "Copiar".
    if (IsCopyKey(keyCode, shift)) ClickButton(Bt_CopyExcel);
}

void FrmPrepararDatos::bt_Buscar_Click() {
    // Rebuilds anoMes_ from the data of the year and month combos, then checks that month.
    anoMes_ = CbGetData(cb_Ano, anoMes_ / 100) * 100 + CbGetData(cb_Mes, anoMes_ % 100);
    RevisaDatos();
}

void FrmPrepararDatos::Bt_CopyExcel_Click() { GridToClip(*Grid, Utf8(windowTitle()), false, false); }

void FrmPrepararDatos::bt_Prt_Click() {
    // A non-zero result from SelPrinter means no printer was chosen, so nothing is printed.
    if (SelPrinter(false, false) != 0) return;
    RelojEspera r;
    PageSurface& prt = Printer();
    // Saves the printer's orientation and forces portrait for the listing. The saved orientation
    // is restored at the end, even after an error, since the catch does not rethrow.
    const int16_t orientacion = prt.Orientation();
    prt.SetOrientation(kPortrait);
    std::vector<int32_t> anchos = {Grid->ColWidth(0)};
    try {
        PrtEmpHeader();
        PrtGridList(prt, *Grid, "", "Resultado de Revisión",
                    "Período: " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()), "", anchos, {},
                    false, 0, "", "", -1, 0, false, "", -1, "", 1, false);
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError("");
    }
    prt.SetOrientation(orientacion);
}

}  // namespace qsr
