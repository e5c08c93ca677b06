// The import layout viewer (see FrmFmtImpEnt.h).
#include "ui/exchange/FrmFmtImpEnt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/ControlesVentana.h"
#include "ui/FlexGrid.h"

namespace qsr {

namespace {

// Kept as constants because Form_Load writes the headings and Bt_CopyExcel_Click must restore
// exactly the same text after its "#" copy.
constexpr const char* kCampo = "Campo de Información";
constexpr const char* kFormato = "Formato";

}  // namespace

// The constructor stores its own copies of the caption, file name and fields, so the caller's
// vector may go away once ShowFmt returns.
FrmFmtImpEnt::FrmFmtImpEnt(QWidget* parent, const std::string& caption, const std::string& archivo,
                           const std::vector<FmtImpCampo>& campos)
    : QDialog(parent), caption_(caption), archivo_(archivo), campos_(campos) {
    setObjectName(QStringLiteral("FrmFmtImpEnt"));
    setWindowTitle(QString::fromUtf8("Formato de Importación de Entidades"));
    auto* raiz = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Columnas o campos del archivo:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(700, 260);
    raiz->addWidget(Grid, 1);
    la_FName = new QLabel(this);
    la_FName->setObjectName(QStringLiteral("la_FName"));
    raiz->addWidget(la_FName);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    raiz->addWidget(tx_Info);

    auto* Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* notas = new QVBoxLayout(Frame2);
    auto* Label3 = new QLabel(QStringLiteral("NOTAS:"), Frame2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Lb_NotaImp = new QLabel(
        QString::fromUtf8("La  importación  se hace a través de un  archivo de texto, con  columnas o campos separados "
                          "por tabulaciones.   Este archivo se puede  preparar en  Excel, grabándolo  en formato "
                          "\"texto separado por tabulaciones\". Los registros que comienzan con # se consideran "
                          "comentarios y no se consideran."),
        Frame2);
    Lb_NotaImp->setObjectName(QStringLiteral("Lb_NotaImp"));
    Lb_NotaImp->setWordWrap(true);
    auto* Label1b = new QLabel(QString::fromUtf8("El formato del archivo es posicional, por lo que se deben incluir  "
                                                 "TODOS los campos, aunque vayan en blanco. "),
                               Frame2);
    Label1b->setWordWrap(true);
    auto* Label1c = new QLabel(
        QString::fromUtf8("* Indica los campos que deben tener un valor válido (distinto de blanco)"), Frame2);
    for (QLabel* l : {Label3, Lb_NotaImp, Label1b, Label1c}) notas->addWidget(l);
    raiz->addWidget(Frame2);

    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar datos para pegar en Excel");
    Bt_Close = Boton(this, "Bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_CopyExcel}, {Bt_Close});
    resize(820, 560);

    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(Bt_Close, &QPushButton::clicked, this, [this] { close(); });
    // Each move to a cell echoes that cell's full text into tx_Info.
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    // Form_Load runs through MuestraError, and only after every widget and callback it touches
    // exists.
    MuestraError([this] { Form_Load(); });
}

void FrmFmtImpEnt::ShowFmt(QWidget* parent, const std::string& caption, const std::string& archivo,
                           const std::vector<FmtImpCampo>& campos) {
    FrmFmtImpEnt f(parent, caption, archivo, campos);
    f.exec();
}

void FrmFmtImpEnt::Form_Load() {
    // The caller's caption replaces the fixed title set at construction. That caption is also what
    // both copy paths put at the top of the clipboard text.
    setWindowTitle(QString::fromStdString(caption_));
    la_FName->setText(QString::fromStdString(archivo_));
    // The grid has two columns, no fixed columns and one fixed heading row; data rows start at row
    // 1.
    Grid->SetCols(2);
    Grid->SetFixedCols(0);
    Grid->SetRows(1);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    Grid->SetColWidth(0, 3500);
    Grid->SetColWidth(1, 7500);
    Grid->SetColAlignment(0, kAlignLeftCenter);
    Grid->SetColAlignment(1, kAlignLeftCenter);
    Grid->SetTextMatrix(0, 0, kCampo);
    Grid->SetTextMatrix(0, 1, kFormato);
    // Field i lands on row FixedRows()+i, and the grid grows one row per field; for example, three
    // fields fill rows 1 to 3 and leave Rows at 4. An empty field list leaves only the heading
    // row.
    for (size_t i = 0; i < campos_.size(); ++i) {
        const int32_t fila = Grid->FixedRows() + int32_t(i);
        Grid->SetRows(fila + 1);
        Grid->SetTextMatrix(fila, 0, campos_[i].caption);
        Grid->SetTextMatrix(fila, 1, campos_[i].formato);
    }
    GridAddRow(*Grid, 0);
}

void FrmFmtImpEnt::Grid_SelChange() {
    // Shows the whole cell text, which the fixed column widths may cut off in the grid.
    tx_Info->setText(QString::fromStdString(Grid->TextMatrix(Grid->Row(), Grid->Col())));
}

void FrmFmtImpEnt::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // A copy key copies the grid with headings as displayed and the title without "#".
    if (IsCopyKey(keyCode, shift)) GridToClip(*Grid, windowTitle().toStdString(), false, false);
}

void FrmFmtImpEnt::Bt_CopyExcel_Click() {
    // The headings carry "#" only for the copy, so that the pasted lines are
    // comments of the file saved from the spreadsheet.
    Grid->SetRedraw(false);
    // SetRedraw(false) above keeps the temporary "# " headings from ever being painted.
    Grid->SetTextMatrix(0, 0, std::string("# ") + kCampo);
    Grid->SetTextMatrix(0, 1, std::string("# ") + kFormato);
    // The title line is also prefixed with "# ", so every pasted line, title included, reads as a
    // comment.
    GridToClip2(*Grid, "# " + windowTitle().toStdString(), false, false);
    // Puts back the plain headings before redraw resumes, so the grid looks unchanged after the
    // copy.
    Grid->SetTextMatrix(0, 0, kCampo);
    Grid->SetTextMatrix(0, 1, kFormato);
    Grid->SetRedraw(true);
}

}  // namespace qsr
