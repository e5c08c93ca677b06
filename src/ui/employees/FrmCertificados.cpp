// The certificates employee list (see FrmCertificados.h).
#include "ui/employees/FrmCertificados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "employees/ListaEmpl.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// The window title. Caption() appends the open company's name, and the clipboard heading starts
// with it.
constexpr const char* kCaptionCertificados = "Lista de Empleados";
// Passed as the document window's mode when the seniority certificate is opened.
constexpr int16_t kCertificadoAntiguedad = 4;

}  // namespace

FrmCertificados::FrmCertificados(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCertificados"));
    setWindowTitle(QString::fromUtf8(kCaptionCertificados));
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout();
    Cb_CCosto = new QComboBox(this);
    Cb_CCosto->setObjectName(QStringLiteral("Cb_CCosto"));
    Cb_CCosto->setToolTip(QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado"));
    ch_Inactivos = new QCheckBox(QStringLiteral("Incluir en la lista los empleados no vigentes."), this);
    ch_Inactivos->setObjectName(QStringLiteral("ch_Inactivos"));
    bt_Buscar = new QPushButton(QStringLiteral("Buscar"), this);
    bt_Buscar->setObjectName(QStringLiteral("bt_Buscar"));
    bt_Buscar->setToolTip(QStringLiteral("Buscar"));
    filtros->addWidget(new QLabel(QStringLiteral("C. Costo:"), this));
    filtros->addWidget(Cb_CCosto, 1);
    filtros->addWidget(ch_Inactivos);
    filtros->addWidget(bt_Buscar);
    raiz->addLayout(filtros);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The column widths are set for an 8-point sans serif, which Liberation
    // Sans at 8 points provides.
    Grid->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    Grid->setMinimumSize(680, 360);
    raiz->addWidget(Grid, 1);
    auto* pie = new QHBoxLayout();
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    Bt_CertAntiguedad = new QPushButton(QStringLiteral("Certificado Antiguedad"), this);
    Bt_CertAntiguedad->setObjectName(QStringLiteral("Bt_CertAntiguedad"));
    bt_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cerrar->setObjectName(QStringLiteral("bt_Cerrar"));
    bt_Cerrar->setProperty("Cancel", true);
    // With autoDefault off, Enter in the grid does not click any of these buttons.
    for (QPushButton* b : {bt_Buscar, Bt_CertAntiguedad, bt_Cerrar}) b->setAutoDefault(false);
    pie->addWidget(La_nRec);
    pie->addStretch();
    pie->addWidget(Bt_CertAntiguedad);
    pie->addWidget(bt_Cerrar);
    raiz->addLayout(pie);

    // Changing a filter only re-enables Buscar. The list is reloaded when Buscar is clicked.
    connect(Cb_CCosto, &QComboBox::activated, this, [this] { bt_Buscar->setEnabled(true); });
    connect(ch_Inactivos, &QCheckBox::clicked, this, [this] { bt_Buscar->setEnabled(true); });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] {
        MuestraError([&] {
            LlenaLista();
        });
    });
    connect(Bt_CertAntiguedad, &QPushButton::clicked, this, [this] { Bt_CertAntiguedad_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // Fills the cost-centre list and selects the entry that ItemsCCosto marks. It then sets up the
    // grid, fills it once and applies the privilege. Any failure is shown, and the window is still
    // built.
    MuestraError([&] {
        const ItemsLista cc = ItemsCCosto(Payroll(), true);
        for (const ItemLista& i : cc.items) CbAddItem(Cb_CCosto, i.texto, i.dato, false);
        Cb_CCosto->setCurrentIndex(cc.seleccion);
        InitGridCertificados(*Grid);
        LlenaLista();
        AplicaPriv();
    });
    resize(760, 520);
}

std::string FrmCertificados::Caption() const {
    std::string c = kCaptionCertificados;
    // The company name is added only while a company is open (idEmpresa above 0).
    if (EmpresaActual.idEmpresa > 0) c += " - " + EmpresaActual.RazonSoc;
    return c;
}

void FrmCertificados::LlenaLista() {
    // The title is refreshed on each fill so that it follows the open company.
    setWindowTitle(QStr(Caption()));
    const PayrollContext& ctx = Payroll();
    const std::string sql =
        SqlListaCertificados(ctx, CbGetData(Cb_CCosto, kItemTodos), ch_Inactivos->isChecked());
    const int32_t n = LlenaListaCertificados(ctx, DbSession.Db, sql, *Grid);
    // A negative count from LlenaListaCertificados is shown as 0. Other counts are shown with
    // thousands grouping.
    La_nRec->setText(QStr(Format(n < 0 ? 0 : n, "#,##0") + " "));
}

void FrmCertificados::AplicaPriv() {
    // Without the employee privilege SetFormEdit locks the form. The inactive checkbox is
    // re-enabled afterwards because it only filters the list.
    SetFormEdit(this, TienePriv(Payroll(), PrivEmpleados));
    ch_Inactivos->setEnabled(true);
}

void FrmCertificados::Bt_CertAntiguedad_Click() {
    const int32_t row = Grid->Row();
    // Needs a data row under the cursor. A row whose hidden id reads 0, such as a blank row, does
    // nothing.
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return;
    const int32_t id = CLngVb(Val(Grid->TextMatrix(row, kCeId)));
    if (id == 0) return;
    // Opens the document window for that employee and the company's current month.
    AbreVentana("FrmPrtDoc.FEdit", this, "Certificado de Antiguedad",
                ArgsVentana{.idEmpl = id, .anoMes = EmpresaActual.AnoMes, .modo = kCertificadoAntiguedad});
}

void FrmCertificados::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (!IsCopyKey(keyCode, shift)) return;
    // The heading has three lines: the caption, the company name, and whether inactive employees
    // are included.
    GridToClip(*Grid,
               Caption() + "\r\n" + EmpresaActual.RazonSoc + "\r\n" +
                   (ch_Inactivos->isChecked() ? "Incluye inactivos" : "Sólo activos"),
               true, false);
}

void FrmCertificados::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The blank rows fill the grid's height once it has one.
    GridAddRow(*Grid, 0);
}

int16_t FrmCertificados::Muestra(QWidget* parent) {
    FrmCertificados f(parent);
    f.exec();
    // Always 2, whatever happened in the window.
    return 2;
}

}  // namespace qsr
