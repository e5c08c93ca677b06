// The guaranteed-minimum-income window (see FrmIngresoMin.h).
#include "ui/filings/FrmIngresoMin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/VbFormat.h"
#include "filings/codes/IngresoMin.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "net/DocLink.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"

namespace qsr {

namespace {

// Used as the window title and as the first line of the text that Bt_CopyExcel_Click puts on the
// clipboard.
constexpr const char* kCaptionIngresoMin = "Ingreso Mínimo Garantizado";
// One width per grid column, kIngrMinCols entries in the order of TitulosIngresoMin; the last
// column gets width 0, so it is not shown.
constexpr int32_t kAnchos[kIngrMinCols] = {3000, 900, 400, 1100, 3000, 700, 1500, 1500, 1500, 1500, 0};

}  // namespace

// The layout is built first, then the lists and the grid are filled, and only then are the signals
// connected; cargando_ stays true until the last line, so EnableSearchBt and Grid_SelChange do
// nothing while the window is being put together.
FrmIngresoMin::FrmIngresoMin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmIngresoMin"));
    setWindowTitle(QString::fromUtf8(kCaptionIngresoMin));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    auto* label1 = new QLabel(QStringLiteral("Mes:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    tx_SBrutoMax = new QLineEdit(this);
    tx_SBrutoMax->setObjectName(QStringLiteral("tx_SBrutoMax"));
    tx_SBrutoMax->setToolTip(QString::fromUtf8("Sueldo Bruto máximo"));
    tx_SBrutoMax->setMaximumWidth(110);
    tx_SBrutoMax->setAlignment(Qt::AlignRight);
    bt_Search = Boton(this, "bt_Search", "Buscar");
    tx_nReg = new QLineEdit(this);
    tx_nReg->setObjectName(QStringLiteral("tx_nReg"));
    tx_nReg->setReadOnly(true);
    tx_nReg->setMaximumWidth(60);
    la_LinkLRE = NuevoEnlace(this, "la_LinkLRE", QStringLiteral("Suplemento"), [] { OpenDocLink("INGMINGAR"); });
    la_LinkLRE->setToolTip(QString::fromUtf8("Libro de Remuneraciones Electrónico"));
    for (QWidget* w : std::initializer_list<QWidget*>{label1, cb_Mes, cb_Ano, tx_SBrutoMax, bt_Search, tx_nReg})
        arriba->addWidget(w);
    arriba->addStretch();
    arriba->addWidget(la_LinkLRE);
    raiz->addLayout(arriba);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(700, 280);
    raiz->addWidget(Grid, 1);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    raiz->addWidget(tx_Info);
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    bt_Export = Boton(this, "bt_Export", "Exportar");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_CopyExcel}, {bt_Export, bt_Close});
    resize(1000, 560);

    // The filling runs under MuestraError, like every step here that reads company or payroll
    // data, so a failure there is handled in one place.
    MuestraError([this] {
        CbFillMesTrabajo(cb_Mes);
        const int32_t anoMes = EmpresaActual.AnoMes;
        // AnoMes holds year * 100 + month, the same form LoadIngresoMin builds, so dividing by 100
        // leaves the year; without a working month the current year is used.
        int32_t ano = anoMes > 0 ? anoMes / 100 : YearVb(Today());
        // The year list holds that one year only: it is chosen, and it is both the first and the
        // last year of the list.
        CbFillAnos(cb_Ano, ano, ano, ano);
        InitIngresoMinGrid();
        // The default limit is shown with thousands separators; LoadIngresoMin reads it back
        // through LimiteIngresoMin.
        tx_SBrutoMax->setText(QStr(Format(kIngrMinLimiteDefecto, "#,##0")));
    });
    // Nothing can be exported until a search has filled the grid with at least one row.
    bt_Export->setEnabled(false);
    // Any change of month, year or limit makes the rows shown out of date, so Buscar becomes
    // available again.
    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] { EnableSearchBt(true); });
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { EnableSearchBt(true); });
    connect(tx_SBrutoMax, &QLineEdit::textChanged, this, [this] { EnableSearchBt(true); });
    connect(bt_Search, &QPushButton::clicked, this, [this] { bt_Search_Click(); });
    connect(bt_Export, &QPushButton::clicked, this, [this] { bt_Export_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    // Copy keys act as a click on Bt_CopyExcel, so the grid copies with the same title as the
    // button.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) ClickButton(Bt_CopyExcel, true);
    };
    cargando_ = false;
}

// Always 2, whatever the clerk did in the window.
int32_t FrmIngresoMin::Muestra(QWidget* parent) {
    FrmIngresoMin f(parent);
    f.exec();
    return 2;
}

// Row 0 is the single fixed row and holds the headings; there are no fixed columns, so the first
// data column scrolls with the rest.
void FrmIngresoMin::InitIngresoMinGrid() {
    Grid->SetCols(kIngrMinCols);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, false);
    for (int32_t c = 0; c < kIngrMinCols; ++c) {
        Grid->SetColWidth(c, kAnchos[c]);
        Grid->SetTextMatrix(0, c, TitulosIngresoMin()[c]);
    }
    for (int32_t c : {1, 5}) Grid->SetColAlignment(c, 7);
    Grid->SetColAlignment(2, 4);
}

// During construction the button is left as it is, so the fills and the default limit do not count
// as changes.
void FrmIngresoMin::EnableSearchBt(bool on) {
    if (!cargando_) bt_Search->setEnabled(on);
}

// The list is only loaded when ChkLiqGeneradas answers true for the chosen year and month;
// otherwise the grid keeps whatever it showed.
void FrmIngresoMin::bt_Search_Click() {
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    bool generadas = false;
    MuestraError([&] { generadas = ChkLiqGeneradas(Payroll(), ano, mes, 0); });
    if (!generadas) return;
    RelojEspera reloj;
    // The button is disabled and DoEvents lets it repaint before the load, which may take a while.
    bt_Search->setEnabled(false);
    DoEvents();
    MuestraError([this] { LoadIngresoMin(); });
}

void FrmIngresoMin::LoadIngresoMin() {
    // The month key is year * 100 + month, built from the data of the two combos.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    tx_nReg->clear();
    // A negative limit means the text could not be used: the clerk is warned and sent back to the
    // box, and the grid keeps its old rows, although tx_nReg has already been cleared.
    const int64_t limite = LimiteIngresoMin(Utf8(tx_SBrutoMax->text()));
    if (limite < 0) {
        Informa({TipoAviso::Advertencia,
                 "Debe ingresar el Sueldo Bruto máximo que puede tener el trabajador para postular."});
        tx_SBrutoMax->setFocus();
        return;
    }
    // Qualified with qsr:: so that the free loader of the same name is called, not this member.
    const auto filas = qsr::LoadIngresoMin(Payroll(), anoMes, limite);
    Grid->SetRedraw(false);
    // Shrinking to the fixed rows first drops every row of the previous search; the grid is then
    // sized to exactly the new count.
    Grid->SetRows(Grid->FixedRows());
    Grid->SetRows(Grid->FixedRows() + static_cast<int32_t>(filas.size()));
    for (size_t i = 0; i < filas.size(); ++i)
        for (int32_t c = 0; c < kIngrMinCols; ++c)
            Grid->SetTextMatrix(Grid->FixedRows() + static_cast<int32_t>(i), c, filas[i][c]);
    const int32_t n = static_cast<int32_t>(filas.size());
    tx_nReg->setText(QString::number(n));
    // Export and copy are only offered when the search found at least one worker.
    bt_Export->setEnabled(n > 0);
    Bt_CopyExcel->setEnabled(n > 0);
    GridAddRow(*Grid, 0);
    Grid->SetTopRow(Grid->FixedRows());
    Grid->SetRedraw(true);
    tx_Info->setText(QString::fromUtf8(
        "Sólo incluye trabajadores con Sueldo Bruto menor que 452477 y que dos meses antes hayan tenido una jornada "
        "de entre 30 y 45 horas semanales."));
    // Buscar stays off until the month, year or limit changes again.
    bt_Search->setEnabled(false);
}

// The file is written from the rows in the grid, not from a new query; the button is off while it
// is written and is enabled again once MuestraError returns.
void FrmIngresoMin::bt_Export_Click() {
    RelojEspera reloj;
    bt_Export->setEnabled(false);
    DoEvents();
    MuestraError([this] {
        const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
        // The month of the file is read from the combos at the moment of export.
        const ResultadoIngresoMinFile r = ExportIngresoMin(*Grid, QelEnv.WorkDir, EmpresaActual.Rut, anoMes);
        if (!r.ok) {
            Informa({TipoAviso::Advertencia, r.error});
            return;
        }
        // The folder of r.ruta is only opened when the clerk confirms.
        if (Confirma("Se genero el archivo con la información disponible en el sistema en\r\n" + r.ruta +
                         "\r\n¿Desea abrir la carpeta?",
                     false, TipoAviso::Informacion))
            OpenFolder(r.ruta, true);
    });
    bt_Export->setEnabled(true);
}

void FrmIngresoMin::Bt_CopyExcel_Click() {
    // The clipboard text starts with the caption and a line with "Mes", a tab, then the month and
    // year as shown in the combos.
    GridToClip(*Grid,
               std::string(kCaptionIngresoMin) + "\r\nMes\t" + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()),
               false, false);
}

void FrmIngresoMin::Grid_SelChange() {
    if (cargando_) return;
    // Shows the heading of the current column and the value of the current cell, for example
    // "heading = value".
    tx_Info->setText(QStr(Grid->TextMatrix(0, Grid->Col()) + " = " + Grid->TextMatrix(Grid->Row(), Grid->Col())));
}

void FrmIngresoMin::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only when maximised is GridAddRow called, with 0.
    if (isMaximized()) GridAddRow(*Grid, 0);
}

}  // namespace qsr
