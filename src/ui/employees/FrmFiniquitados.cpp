// The month's terminated and hired employees (see FrmFiniquitados.h).
#include "ui/employees/FrmFiniquitados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "employees/Finiquitados.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "grid/GridRows.h"
#include "print/PrtGridSetup.h"
#include "ui/employees/FrmFiniquito.h"

namespace qsr {

namespace {

// The caption is used three times: as the window title, as the second title line of the print and
// as the first line of the copied text.
constexpr const char* kCaptionFiniquitados = "Lista de Empleados Finiquitados o Contratados del mes";

}  // namespace

// Builds the controls first, then sets the starting state. Only "Finiquitados" is checked, the
// month and year combos are filled, and the grid gets its columns. The month, year and both check
// boxes are passed to Selector before Abre(false) runs.
FrmFiniquitados::FrmFiniquitados(QWidget* parent) : FrmReporte(parent, "FrmFiniquitados", 15300, 7200) {
    setWindowTitle(QString::fromUtf8(kCaptionFiniquitados));
    NuevaEtiqueta("Mes:", 240, 240, 375);
    cb_Mes = NuevoCombo("cb_Mes", 660, 180, 1395);
    cb_Ano = NuevoCombo("cb_Ano", 2100, 180, 975);
    Ck_Contrat = NuevoCheck("Ck_Contrat", "Contratados", 3360, 195, 1400);
    Ck_Finiq = NuevoCheck("Ck_Finiq", "Finiquitados", 4860, 195, 1400);
    bt_Buscar = NuevoBoton("bt_Buscar", "Buscar", 6420, 180, 900, 315, "Buscar");
    Grid = NuevoGrid("Grid", 180, 660, 13560, 5760);
    bt_Close = NuevoBoton("bt_Close", "Cerrar", 13920, 180, 1140, 315);
    bt_Finiquito = NuevoBoton("bt_Finiquito", "Finiquito", 13920, 660, 1140, 600, "Propuesta Finiquito");
    bt_Prt = NuevoBoton("bt_Prt", "&Imprimir", 13920, 1320, 1140, 600);
    Bt_CopyExcel = NuevoBoton("Bt_CopyExcel", "Copiar", 13920, 1980, 1140, 600, "Copiar para pegar en Excel");
    NuevaEtiqueta("N°:", 13920, 6060, 300);
    tx_N = new QLineEdit(this);
    tx_N->setObjectName(QStringLiteral("tx_N"));
    tx_N->setReadOnly(true);
    tx_N->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Ubica(tx_N, 14280, 6000, 780, 315);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    Ubica(tx_Info, 180, 6540, 13560, 315);
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Finiquito, &QPushButton::clicked, this, [this] { bt_Finiquito_Click(); });
    // Puts the row's RUT next to the text of the cell just entered. The bounds check ignores a
    // current row or column that lies outside the grid.
    Grid->OnEnterCell = [this] {
        const int32_t r = Grid->Row();
        if (r < 0 || r >= Grid->Rows() || Grid->Col() < 0 || Grid->Col() >= Grid->Cols()) return;
        tx_Info->setText(QStr(Grid->TextMatrix(r, kFdRut) + " - " + Grid->Text()));
    };

    // With "Finiquitados" checked from the start, a first "Buscar" passes the check in
    // bt_Buscar_Click.
    Ck_Finiq->setChecked(true);
    LlenaMeses();
    FillCbAno(cb_Ano, -1, 0);
    InitGridFiniquitados(*Grid);
    GridAddRow(*Grid, 0);
    for (QComboBox* c : {cb_Mes, cb_Ano}) Selector(c);
    for (QCheckBox* c : {Ck_Finiq, Ck_Contrat}) Selector(c);
    Abre(false);
    // The proposal button is enabled last, whatever state Abre left it in.
    bt_Finiquito->setEnabled(true);
}

FrmFiniquitados::~FrmFiniquitados() = default;

// Runs the window modally on the stack and returns 2 however it was closed.
int32_t FrmFiniquitados::Muestra(QWidget* parent) {
    FrmFiniquitados f(parent);
    f.exec();
    return 2;
}

// The proposal button is enabled or disabled together with the result actions the base frame sets
// for the same flag.
void FrmFiniquitados::EnableResult(bool actual) {
    FrmReporte::EnableResult(actual);
    bt_Finiquito->setEnabled(actual);
}

// The search needs at least one of the two boxes checked. When both are clear, the warning names
// both captions and the base frame's search does not run.
void FrmFiniquitados::bt_Buscar_Click() {
    if (!Ck_Contrat->isChecked() && !Ck_Finiq->isChecked()) {
        Informa({TipoAviso::Advertencia, "Debe seleccionar " + Utf8(Ck_Contrat->text()) + " o " +
                                             Utf8(Ck_Finiq->text()) + "."});
        return;
    }
    FrmReporte::bt_Buscar_Click();
}

void FrmFiniquitados::Cargar() {
    // Packs year and month as year*100 + month, so month 7 fills the last two digits, as in
    // year*100 + 7.
    const int32_t anoMes = CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0);
    const int32_t n =
        LlenaFiniquitados(Payroll(), DbSession.Db, anoMes, Ck_Contrat->isChecked(), Ck_Finiq->isChecked(), *Grid);
    // tx_N shows the count that LlenaFiniquitados returns, not the grid's row count.
    tx_N->setText(QString::number(n));
    GridAddRow(*Grid, 0);
}

// Takes the id from the current row's id column. The id is 0 for a fixed row or a row past the
// end, and the click then beeps. A row with an id but no termination date also beeps, since only a
// terminated employee has a proposal.
void FrmFiniquitados::bt_Finiquito_Click() {
    const int32_t r = Grid->Row();
    const int32_t id = r >= Grid->FixedRows() && r < Grid->Rows() ? CLngVb(Val(Grid->TextMatrix(r, kFdId))) : 0;
    if (id <= 0 || Grid->TextMatrix(r, kFdTermino).empty()) {
        Beep();
        return;
    }
    if (!Confirma("La siguiente ventana permite calcular una propuesta de finiquito utilizando los datos ingresados "
                  "en el sistema, de acuerdo al Art. 9 del Código del Trabajo.\r\n¿Desea continuar?"))
        return;
    FrmFiniquito::FView(this, id);
}

// With both boxes checked and, for example, month "Marzo" chosen, this gives "Contratados y
// Finiquitados - Mes: Marzo " followed by the year.
std::string FrmFiniquitados::Seleccion() const {
    std::string s;
    if (Ck_Contrat->isChecked()) s = Utf8(Ck_Contrat->text());
    if (Ck_Finiq->isChecked()) s += (s.empty() ? "" : " y ") + Utf8(Ck_Finiq->text());
    return s + " - Mes: " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText());
}

// Fills in the shared grid-print object. The printed column widths are copied from the screen
// grid, and the total is an empty line with NTotLines at 0.
void FrmFiniquitados::SetPrtTitles() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.PrintFecha = false;
    if (OpcVer.VerPrtmembrete == 0) p.SetNombres({""});
    // Every listed row has its RUT; the blank rows that fill the screen do not print.
    p.ColObligatoria = kFdRut;
    p.SetTitulos({" ", kCaptionFiniquitados, Seleccion()});
    p.SetEncabezados({""});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kFdCols; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal({""});
    p.NTotLines = 0;
}

void FrmFiniquitados::bt_Prt_Click() {
    // Printing needs a loaded list, and it beeps while "Buscar" is still enabled.
    if (SinDatos() || bt_Buscar->isEnabled()) {
        Beep();
        return;
    }
    if (SelPrinter(false, false) != 0) return;
    QPrinter& q = Printer().QtPrinter();
    // The printer's orientation is saved before the grid print and restored after it, so the
    // grid's page setup does not carry over to later jobs.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
    q.setPageOrientation(orientacion);
    PrtEncabEmpresa();
}

// The grid as text, headed by two lines: the caption, then the chosen month and year.
std::string FrmFiniquitados::TextoCopia() {
    return GridText(*Grid,
                    std::string(kCaptionFiniquitados) + "\r\nMes: " + Utf8(cb_Mes->currentText()) + " " +
                        Utf8(cb_Ano->currentText()),
                    false, -1, false, false);
}

}  // namespace qsr
