// The contribution-file viewer (see FrmPreviredView.h).
#include "ui/filings/FrmPreviredView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "filings/LeePrevired.h"
#include "filings/PreviredRecord.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// For the labour directorate, "Previred" in this caption is replaced in Form_Load.
constexpr const char* kCaptionPreviredView = "Visor archivo para Previred";

// Every box in this window is read-only: the viewer changes nothing.
QLineEdit* CajaPreviredView(QWidget* parent, const char* nombre) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setReadOnly(true);
    return t;
}

}  // namespace

// cargando_ is cleared only after Form_Load, so cell changes raised while the grid is filled do
// not write to tx_Info. A load error is shown, and the window still opens.
FrmPreviredView::FrmPreviredView(QWidget* parent, const std::string& fName, ReceptorArchivo receptor)
    : QDialog(parent), fName_(fName), receptor_(receptor) {
    setObjectName(QStringLiteral("FrmPreviredView"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    auto* laArchivo = new QLabel(QStringLiteral("Archivo:"), this);
    tx_FName = CajaPreviredView(this, "tx_FName");
    auto* laTrab = new QLabel(QString::fromUtf8("Número de trabajadores"), this);
    tx_nTrab = CajaPreviredView(this, "tx_nTrab");
    tx_nTrab->setMaximumWidth(70);
    tx_nTrab->setAlignment(Qt::AlignRight);
    arriba->addWidget(laArchivo);
    arriba->addWidget(tx_FName, 1);
    arriba->addSpacing(12);
    arriba->addWidget(laTrab);
    arriba->addWidget(tx_nTrab);
    raiz->addLayout(arriba);

    // The grid and the line under it take the window's size as it changes.
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(600, 300);
    raiz->addWidget(Grid, 1);
    tx_Info = CajaPreviredView(this, "tx_Info");
    raiz->addWidget(tx_Info);

    Bt_Copy = Boton(this, "Bt_Copy", "Copiar", "Copiar para Excel");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_Copy}, {bt_Close});
    resize(1000, 600);

    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });
    // The grid's callbacks are set before the load, which is why Grid_SelChange needs the
    // cargando_ guard.
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    MuestraError([this] {
        Form_Load();
    });
    cargando_ = false;
}

void FrmPreviredView::View(QWidget* parent, const std::string& fName, ReceptorArchivo receptor) {
    FrmPreviredView f(parent, fName, receptor);
    f.exec();
}

// SetUpGrid must come first: LoadFile takes the field count from the grid's columns.
void FrmPreviredView::Form_Load() {
    SetUpGrid();
    std::string caption = kCaptionPreviredView;
    if (receptor_ == ReceptorArchivo::DTrabajo)
        caption = StrReplace(caption, "Previred", "la Dirección del Trabajo", vbTextCompare);
    setWindowTitle(QStr(caption));
    LoadFile();
}

// Entry 0 is blank for the row-number column, so each field's number equals both its grid column
// and its index here. Fields are read from index 1 of CamposPrevired. The directorate adds one
// more column at the end.
void FrmPreviredView::FillColsDesc() {
    ColsDesc.assign(1, ColDesc{});
    const auto& campos = CamposPrevired();
    for (int i = 1; i <= kPrevNumCampos; ++i) {
        const CampoPrevired& c = campos[static_cast<size_t>(i)];
        ColsDesc.push_back({c.encabezado, c.descripcion, c.inicioGrupo});
    }
    if (receptor_ == ReceptorArchivo::DTrabajo) {
        const CampoPrevired& c = CampoTotHaberesDT();
        ColsDesc.push_back({c.encabezado, c.descripcion, c.inicioGrupo});
    }
}

// Headings read "number: heading". A group's first column is made bold by pointing the current
// cell at row 0 and that column.
void FrmPreviredView::SetUpGrid() {
    FillColsDesc();
    GridAlign(*Grid, false);
    const int32_t cols = static_cast<int32_t>(ColsDesc.size());
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    Grid->SetCols(cols);
    Grid->SetRow(0);
    for (int32_t i = 1; i < cols; ++i) {
        const ColDesc& d = ColsDesc[static_cast<size_t>(i)];
        Grid->SetTextMatrix(0, i, std::to_string(i) + ": " + d.encabezado);
        Grid->SetColAlignment(i, kAlignRightCenter);
        Grid->SetColWidth(i, 1400);
        if (d.inicioGrupo) {
            Grid->SetCol(i);
            Grid->SetCellFontBold(true);
        }
    }
    Grid->SetColAlignment(0, kAlignRightCenter);
    Grid->SetColWidth(0, 500);
    // These alignments and widths override the 1400 and right alignment given to every field
    // above.
    for (int32_t c : {3, 4, 5, 11}) Grid->SetColAlignment(c, kAlignLeftCenter);
    for (int32_t c : {6, 18, 25}) Grid->SetColAlignment(c, kAlignCenterCenter);
    // The RUT column takes a whole eight-digit RUT.
    const std::pair<int32_t, int32_t> anchos[] = {{1, 1200}, {2, 500}, {3, 1000}, {5, 1000}, {6, 500}, {18, 700}};
    for (const auto& [c, w] : anchos) Grid->SetColWidth(c, w);
    // The heading row grows by a fifth, e.g. a height of 300 becomes 360.
    Grid->SetRowHeight(0, static_cast<int32_t>(std::lround(Grid->RowHeight(0) * 1.2)));
    Grid->SetCol(0);
}

// campos is one less than the grid's columns, so it includes the directorate's extra field when
// present. A failed read returns with the grid empty and the file box blank.
void FrmPreviredView::LoadFile() {
    const int32_t campos = Grid->Cols() - 1;
    const ArchivoPreviredLeido a = LeeArchivoPrevired(fName_, campos);
    if (!a.ok) return;
    tx_FName->setText(QStr(fName_));
    Grid->SetRedraw(false);
    int32_t r = Grid->FixedRows();
    for (const std::vector<std::string>& fila : a.filas) {
        // Rows are added five at a time; GridAddRow then finishes the grid after the last row.
        if (r >= Grid->Rows()) Grid->SetRows(r + 5);
        // Column 0 numbers the data rows from 1, since the heading is the only fixed row.
        Grid->SetTextMatrix(r, 0, std::to_string(r));
        for (int32_t i = 1; i <= campos; ++i) Grid->SetTextMatrix(r, i, fila[static_cast<size_t>(i - 1)]);
        ++r;
    }
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
    // The worker count is the reader's figure, not the number of grid rows.
    tx_nTrab->setText(QString::number(a.trabajadores));
}

void FrmPreviredView::Grid_SelChange() {
    if (cargando_) return;
    const int32_t c = Grid->Col();
    // A column outside ColsDesc shows an empty description. The line reads "column: description -
    // [cell text]".
    const std::string desc = c >= 0 && c < static_cast<int32_t>(ColsDesc.size())
                                 ? ColsDesc[static_cast<size_t>(c)].descripcion
                                 : std::string();
    tx_Info->setText(QStr(std::to_string(c) + ": " + desc + " - [" + Grid->Text() + "]"));
}

void FrmPreviredView::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy keys act exactly like pressing "Copiar".
    if (IsCopyKey(keyCode, shift)) ClickButton(Bt_Copy, true);
}

// The clipboard text starts with the window title, then the file's path on the next line.
void FrmPreviredView::Bt_Copy_Click() { GridToClip(*Grid, Utf8(windowTitle()) + "\r\n" + fName_, false, false); }

}  // namespace qsr
