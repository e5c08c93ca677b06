// The electronic payroll book window (see FrmLreDT.h).
#include "ui/filings/FrmLreDT.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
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
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreArchivo.h"
#include "net/DocLink.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/WinHelpers.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

constexpr const char* kCaptionLreDT = "Libro de Remuneraciones Electrónico para la DT";
constexpr const char* kPaginaDoc = "LRESUP";
// Grid column indices: the salary column and the owner's-salary column that Grid_SelChange
// compares.
constexpr int32_t kColSueldo = 40;
constexpr int32_t kColSueldoEmpresarial = 64;
// Compared with the column codes in grid row 1 before the file is written.
constexpr int32_t kCodigoBeep = 2161;

}  // namespace

// cargando_ is true until the end of the constructor, so Grid_SelChange ignores the cell moves
// caused by filling the grid.
FrmLreDT::FrmLreDT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmLreDT"));
    setWindowTitle(QString::fromUtf8(kCaptionLreDT));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* arriba = new QHBoxLayout(Frame1);
    Label1 = new QLabel(QStringLiteral("Mes:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    cb_Mes = new QComboBox(Frame1);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Mes->setMinimumWidth(120);
    cb_Ano = new QComboBox(Frame1);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_Ano->setMinimumWidth(80);
    bt_Search = Boton(Frame1, "bt_Search", "Buscar");
    tx_nReg = new QLineEdit(Frame1);
    tx_nReg->setObjectName(QStringLiteral("tx_nReg"));
    tx_nReg->setReadOnly(true);
    tx_nReg->setMaximumWidth(70);
    tx_nReg->setAlignment(Qt::AlignRight);
    ck_Parche1 = new QCheckBox(QString::fromUtf8("Códigos Malos"), Frame1);
    ck_Parche1->setObjectName(QStringLiteral("ck_Parche1"));
    ck_Parche1->setToolTip(QString::fromUtf8("Genera el archivo con los últimos 3 códigos malos"));
    la_LinkLRE = NuevoEnlace(Frame1, "la_LinkLRE", QStringLiteral("Suplemento LRE"));
    la_LinkLRE->setToolTip(QString::fromUtf8("Libro de Remuneraciones Electrónico"));
    arriba->addWidget(Label1);
    arriba->addWidget(cb_Mes);
    arriba->addWidget(cb_Ano);
    arriba->addWidget(bt_Search);
    arriba->addWidget(tx_nReg);
    arriba->addStretch();
    arriba->addWidget(ck_Parche1);
    arriba->addSpacing(16);
    arriba->addWidget(la_LinkLRE);
    raiz->addWidget(Frame1);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(600, 240);
    raiz->addWidget(Grid, 1);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    raiz->addWidget(tx_Info);

    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar");
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
    bt_Export = Boton(this, "bt_Export", "Exportar");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_CopyExcel}, {bt_Export, bt_Close});
    resize(980, 560);

    // The combos are connected before Form_Load fills them, so the fills call cb_Mes_Click and
    // cb_Ano_Click. These only enable the search, which Form_Load does again at its end.
    connect(cb_Mes, &QComboBox::currentIndexChanged, this, [this] { cb_Mes_Click(); });
    connect(cb_Ano, &QComboBox::currentIndexChanged, this, [this] { cb_Ano_Click(); });
    connect(bt_Search, &QPushButton::clicked, this, [this] { bt_Search_Click(); });
    connect(bt_Export, &QPushButton::clicked, this, [this] { bt_Export_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { bt_Close_Click(); });
    connect(ck_Parche1, &QCheckBox::stateChanged, this, [this] { ck_Parche1_Click(); });
    connect(la_LinkLRE, &QLabel::linkActivated, this, [this] { la_LinkLRE_Click(); });
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    MuestraError([this] {
        Form_Load();
    });
    cargando_ = false;
}

// Always 2, whatever happened in the window.
int32_t FrmLreDT::Muestra(QWidget* parent) {
    FrmLreDT f(parent);
    f.exec();
    return 2;
}

void FrmLreDT::Form_Load() {
    // The company's working month; without one, today's.
    const int32_t anoMes = EmpresaActual.AnoMes;
    const double hoy = Today();
    CbFillMesTrabajo(cb_Mes);
    // From ten years before the working year to three after it; without a
    // working month from ten years back to next year.
    int32_t ano = anoMes > 0 ? anoMes / 100 : YearVb(hoy);
    // The arguments are the selected year, the first year and the last year.
    CbFillAnos(cb_Ano, ano, ano - 10, anoMes > 0 ? ano + 3 : ano + 1);
    InitLreGrid();
    ck_Parche1->setChecked(false);
    EnableSearch(true);
}

void FrmLreDT::InitLreGrid() {
    // LreCols is filled first and then used by qsr::InitLreGrid, which is qualified so that the
    // free function is called, not this member.
    FillLreCols(LreCols);
    qsr::InitLreGrid(*Grid, LreCols);
    Grid->SetColWidth(0, 1500);
    for (int32_t c = 1; c < Grid->Cols(); ++c) Grid->SetColWidth(c, 1150);
    Grid->SetBackColorBkg(Grid->BackColor());
}

// Search and export exclude each other: after a good search, export and copy are on and search is
// off, and any change of month or year flips them back.
void FrmLreDT::EnableSearch(bool buscar) {
    bt_Search->setEnabled(buscar);
    bt_Export->setEnabled(!buscar);
    Bt_CopyExcel->setEnabled(!buscar);
}

void FrmLreDT::cb_Mes_Click() {
    if (!buscando_) EnableSearch(true);
}

void FrmLreDT::cb_Ano_Click() {
    if (!buscando_) EnableSearch(true);
}

// buscando_ is also read by the combos' handlers, bt_Search_Click, resizeEvent and closeEvent;
// every control that could start or end work is disabled with it.
void FrmLreDT::Ocupado(bool on) {
    buscando_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_Mes, cb_Ano, bt_Search, bt_Export, Bt_CopyExcel, bt_Close})
        w->setEnabled(!on);
}

void FrmLreDT::bt_Search_Click() {
    // Guards against a second click delivered by the DoEvents calls inside the search.
    if (buscando_) return;
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    bool generadas = false;
    MuestraError([&] { generadas = ChkLiqGeneradas(Payroll(), ano, mes, 0); });
    if (!generadas) return;
    ResultadoLre r;
    {
        // The inner block ends the wait cursor and re-enables the controls before any message is
        // shown.
        RelojEspera reloj;
        Ocupado(true);
        tx_nReg->clear();
        DoEvents();
        try {
            // The callback shows how many rows have been built so far and lets the window repaint.
            r = CalcLreRows(Payroll(), *Grid, ano * 100 + mes, [this](int32_t filas) {
                tx_nReg->setText(QString::number(filas));
                DoEvents();
            });
        } catch (const std::exception& e) {
            r.ok = false;
            r.error = e.what();
        }
        Ocupado(false);
    }
    tx_nReg->setText(QString::number(r.filas));
    // Kept for GenLreFile, which refuses to write while any code is missing.
    sinCodigo_ = r.sinCodigo;
    // The search's warnings are shown before its error, if there is one.
    for (const Aviso& a : r.avisos) Informa(a);
    if (!r.ok) {
        // Nothing half-built may be exported: the month waits for a new
        // search.
        Informa({TipoAviso::Error, r.error});
        EnableSearch(true);
        return;
    }
    EnableSearch(false);
}

void FrmLreDT::bt_Export_Click() {
    RelojEspera reloj;
    bt_Export->setEnabled(false);
    DoEvents();
    MuestraError([this] {
        GenLreFile();
    });
    bt_Export->setEnabled(true);
}

void FrmLreDT::GenLreFile() {
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    // The directorate rejects a file with an institution code missing.
    if (!sinCodigo_.empty()) {
        Informa({TipoAviso::Advertencia, MensajeSinCodigoLre(sinCodigo_)});
        return;
    }
    // The old code of the owner's salary is a reminder worth a beep.
    for (int32_t c = 1; c < Grid->Cols(); ++c)
        if (Val(Grid->TextMatrix(1, c)) == kCodigoBeep) GetMsgSink().Beep(0);
    // Qualified so the free generator is called, not this member.
    const ResultadoLreFile r = qsr::GenLreFile(*Grid, QelEnv.WorkDir, EmpresaActual.Rut, ano, mes);
    if (!r.ok) {
        Informa({TipoAviso::Advertencia, r.error});
        return;
    }
    if (!r.filasSinRut.empty()) {
        std::string filas;
        // Grid rows are shown counted from the first data row: if FixedRows() were 2, grid row 5
        // would be listed as 4.
        for (int32_t f : r.filasSinRut) filas += (filas.empty() ? "" : ", ") + std::to_string(f - Grid->FixedRows() + 1);
        Informa({TipoAviso::Advertencia,
                 "Las filas " + filas + " de la grilla no tienen RUT y no se incluyeron en el archivo."});
    }
    // The folder of r.ruta is only opened when the clerk confirms.
    if (Confirma("Se generó el LRE con la información disponible en el sistema en\r\n" + r.ruta +
                     "\r\n¿Desea abrir la carpeta?",
                 false, TipoAviso::Informacion))
        OpenFolder(r.ruta, true);
}

void FrmLreDT::Bt_CopyExcel_Click() {
    const std::string titulo = std::string(kCaptionLreDT) + "\r\nMes\t" + Utf8(cb_Mes->currentText()) + " " +
                               Utf8(cb_Ano->currentText());
    GridToClip(*Grid, titulo, false, false);
}

void FrmLreDT::bt_Close_Click() { close(); }

void FrmLreDT::ck_Parche1_Click() {
    // Any state other than unchecked, a partial check included, turns the option on; the columns
    // are changed first, then the grid.
    SetLreCodigosMalos(LreCols, ck_Parche1->checkState() != Qt::Unchecked);
    SetLreCodigosMalosGrid(*Grid, LreCols);
}

void FrmLreDT::la_LinkLRE_Click() { OpenDocLink(kPaginaDoc); }

void FrmLreDT::Grid_SelChange() {
    if (cargando_) return;
    const int32_t r = Grid->Row();
    const int32_t c = Grid->Col();
    // Built as heading, then the column's code in brackets, then the value of the current cell.
    std::string info = Grid->TextMatrix(0, c) + " [" + Grid->TextMatrix(1, c) + "] = " + Grid->TextMatrix(r, c);
    // A worker paid an owner's salary has it declared in its own column, not
    // in the salary.
    if (c == kColSueldo && r >= Grid->FixedRows() && !Grid->TextMatrix(r, 0).empty() &&
        !Grid->TextMatrix(r, kColSueldoEmpresarial).empty() && Val(Grid->TextMatrix(r, c)) == 0)
        info += "  Si tiene sueldo patronal, éste se declara en la columna " +
                Grid->TextMatrix(1, kColSueldoEmpresarial) + ".";
    tx_Info->setText(QStr(info));
}

void FrmLreDT::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (IsCopyKey(keyCode, shift)) ClickButton(Bt_CopyExcel, true);
}

void FrmLreDT::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Maximised, the grid is padded with empty rows down to its new height.
    if (isMaximized() && !buscando_) GridAddRow(*Grid, 0);
}

void FrmLreDT::closeEvent(QCloseEvent* event) {
    // While a search runs, the window refuses to close, because the search's callback still writes
    // to tx_nReg and the grid.
    if (buscando_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace qsr
