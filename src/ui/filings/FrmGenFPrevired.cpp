// The contribution-file window (see FrmGenFPrevired.h).
#include "ui/filings/FrmGenFPrevired.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "filings/CodPrevDup.h"
#include "filings/GenPreviredOld.h"
#include "filings/GenReliqPrevired.h"
#include "payroll/EstadoLiq.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/filings/ListaObservaciones.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/filings/FrmPreviredView.h"

namespace qsr {

namespace {

// Form_Load picks one of these two titles according to the receiver.
constexpr const char* kCaptionPrevired = "Generar Archivo para Previred";
constexpr const char* kCaptionDT = "Generar Archivo para la Dirección del Trabajo";

// The Previred note; "$Tipo$" names the kind of roll to choose there.
constexpr const char* kNotaPrevired =
    "Notas: \n"
    "- Los empleados que aparecen en este listado no serán incluidos en la exportación a Previred, a menos que diga "
    "Adv.\n"
    "- En el sitio de Previred debe ingresar en:\n"
    "\n"
    "     Nómina Trabajadores >> Ingreso de Trabajadores >> Nómina nueva >> Ingreso Electrónico\n"
    "\n"
    "    - El Tipo de Nómina debe ser \"$Tipo$\".\n"
    "    - El Tipo de Formato debe ser \"Estándar por Separador\".\n"
    "    - Use el botón \"Examinar\" para seleccionar el archivo generado.\n"
    "    - Si usa Centro de Costo, primero debe crearlo en Previred. El nombre debe ser exactamente igual.\n";
// The directorate's note has no "$Tipo$", so op_Tipo_Click's replacement only ever changes the
// Previred note.
constexpr const char* kNotaDT =
    "Notas: \n"
    "- Los empleados que aparecen en este listado no serán incluidos en la exportación a Previred, a menos que diga "
    "Adv.\n";

// The two column widths SetUpGrid passes to PreparaListaObservaciones, first for the worker column
// and then for the observation column.
constexpr int32_t kAnchoTrabajador = 3000;
constexpr int32_t kAnchoObservacionGenFPrevired = 8400;

// A read-only note box 170 high; the constructor then shrinks the directorate's note to 60.
QPlainTextEdit* Nota(QWidget* parent, const char* nombre, const char* texto) {
    auto* t = new QPlainTextEdit(QString::fromUtf8(texto), parent);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setReadOnly(true);
    t->setFixedHeight(170);
    return t;
}

// The institution's name where the window shows its logo.
QLabel* Logo(QWidget* parent, const char* nombre, const char* texto, const char* color) {
    auto* l = new QLabel(QString::fromUtf8(texto), parent);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(170);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 14pt; color: %1; }")
                         .arg(QString::fromLatin1(color)));
    return l;
}

// The generators' observations, one grid row each.
class ObservacionesGridGenFPrevired : public ObservacionesSink {
public:
    // Unlike the Caja windows' sink, Agrega always appends after the last row, blank or not, so
    // the row GridAddRow adds after a run stays in place unless a generator calls Limpia.
    explicit ObservacionesGridGenFPrevired(FlexGrid& grid) : grid_(grid) {}
    void Limpia() override { grid_.SetRows(grid_.FixedRows()); }
    void Agrega(const std::string& empleado, const std::string& observacion) override {
        const int32_t r = grid_.Rows();
        grid_.SetRows(r + 1);
        grid_.SetTextMatrix(r, 0, empleado);
        grid_.SetTextMatrix(r, 1, observacion);
    }

private:
    FlexGrid& grid_;
};

}  // namespace

// receptor_ is fixed for the window's lifetime and decides which title, logo, note and type
// options show. cargando_ is cleared only after Form_Load, and event, op_Tipo_Click and
// Grid_SelChange all test it.
FrmGenFPrevired::FrmGenFPrevired(QWidget* parent, ReceptorArchivo receptor) : QDialog(parent), receptor_(receptor) {
    setObjectName(QStringLiteral("FrmGenFPrevired"));

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    auto* opciones = new QGridLayout();
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Mes->setMinimumWidth(120);
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_Ano->setMinimumWidth(80);
    Cb_CCosto = new QComboBox(this);
    Cb_CCosto->setObjectName(QStringLiteral("Cb_CCosto"));
    Cb_CCosto->setMinimumWidth(220);
    Ch_CCosto = new QCheckBox(QStringLiteral("Incluir Centros de Costo"), this);
    Ch_CCosto->setObjectName(QStringLiteral("Ch_CCosto"));
    auto* periodo = new QHBoxLayout();
    periodo->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    periodo->addWidget(cb_Mes);
    periodo->addSpacing(8);
    periodo->addWidget(new QLabel(QString::fromUtf8("Año:"), this));
    periodo->addWidget(cb_Ano);
    periodo->addStretch();
    opciones->addLayout(periodo, 0, 0, 1, 2);
    auto* centro = new QHBoxLayout();
    centro->addWidget(new QLabel(QStringLiteral("C. Costo:"), this));
    centro->addWidget(Cb_CCosto);
    centro->addSpacing(8);
    centro->addWidget(Ch_CCosto);
    centro->addStretch();
    opciones->addLayout(centro, 1, 0, 1, 2);

    // Two groups of options, each exclusive on its own.
    la_Tipo = new QLabel(QStringLiteral("Tipo de archivo generado:"), this);
    la_Tipo->setObjectName(QStringLiteral("la_Tipo"));
    op_Tipo_0 = Opcion(this, "op_Tipo_0", "Sueldos");
    op_Tipo_1 = Opcion(this, "op_Tipo_1", "Reliquid/ Gratific.");
    op_Tipo_1->setToolTip(QStringLiteral("Reliquidaciones o Gratificaciones"));
    auto* grupoTipo = new QButtonGroup(this);
    grupoTipo->addButton(op_Tipo_0);
    grupoTipo->addButton(op_Tipo_1);
    auto* tipo = new QHBoxLayout();
    tipo->addWidget(la_Tipo);
    tipo->addWidget(op_Tipo_0);
    tipo->addWidget(op_Tipo_1);
    tipo->addStretch();
    opciones->addLayout(tipo, 2, 0, 1, 2);
    Op_RUT = Opcion(this, "Op_RUT", "Incluir RUT");
    Op_RSocial = Opcion(this, "Op_RSocial", "Incluir Razón Social");
    auto* grupoNombre = new QButtonGroup(this);
    grupoNombre->addButton(Op_RUT);
    grupoNombre->addButton(Op_RSocial);
    auto* nombre = new QHBoxLayout();
    nombre->addWidget(new QLabel(QStringLiteral("Nombre archivo generado:"), this));
    nombre->addWidget(Op_RUT);
    nombre->addWidget(Op_RSocial);
    nombre->addStretch();
    opciones->addLayout(nombre, 3, 0, 1, 2);
    arriba->addLayout(opciones, 1);
    Pc_Previred = Logo(this, "Pc_Previred", "PREVIRED", "#1d4f91");
    Pc_DirTrabajo = Logo(this, "Pc_DirTrabajo", "Dirección del\nTrabajo", "#8b1a1a");
    arriba->addWidget(Pc_Previred);
    arriba->addWidget(Pc_DirTrabajo);
    raiz->addLayout(arriba);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(760, 200);
    raiz->addWidget(Grid, 1);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    raiz->addWidget(tx_Info);
    Tx_InfoPrevired = Nota(this, "Tx_InfoPrevired", kNotaPrevired);
    Tx_InfoDT = Nota(this, "Tx_InfoDT", kNotaDT);
    Tx_InfoDT->setFixedHeight(60);
    raiz->addWidget(Tx_InfoPrevired);
    raiz->addWidget(Tx_InfoDT);

    bt_Prt = Boton(this, "bt_Prt", "Imprimir lista");
    Bt_Folder = Boton(this, "Bt_Folder", "Abrir carpeta");
    Bt_ViewFile = Boton(this, "Bt_ViewFile", "Ver archivo...");
    bt_Ok = Boton(this, "bt_Ok", "Generar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cerrar");
    FilaBotones(raiz, {bt_Prt, Bt_Folder, Bt_ViewFile}, {bt_Ok, bt_Cancel});

    // toggled fires for the button turning on and for the other turning off; acting only when on
    // is true runs op_Tipo_Click once per change.
    connect(op_Tipo_0, &QRadioButton::toggled, this, [this](bool on) {
        if (on) op_Tipo_Click(0);
    });
    connect(op_Tipo_1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) op_Tipo_Click(1);
    });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_Folder, &QPushButton::clicked, this, [this] { Bt_Folder_Click(); });
    connect(Bt_ViewFile, &QPushButton::clicked, this, [this] { Bt_ViewFile_Click(); });
    Grid->OnEnterCell = [this] { Grid_SelChange(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    MuestraError([this] {
        Form_Load();
    });
    cargando_ = false;
}

// Any receiver text other than exactly "PREVIRED" opens the directorate's window. It always
// returns 2.
int32_t FrmGenFPrevired::FGenFile(QWidget* parent, const std::string& receptor) {
    FrmGenFPrevired f(parent, receptor == "PREVIRED" ? ReceptorArchivo::Previred : ReceptorArchivo::DTrabajo);
    f.exec();
    return 2;
}

void FrmGenFPrevired::Form_Load() {
    // The template keeps "$Tipo$" and op_Tipo_Click replaces it in a copy each time, so switching
    // types back and forth works. Checking op_Tipo_0 then fires op_Tipo_Click(0), if it was not
    // already checked, which fills the note with "Remuneraciones".
    notaPrevired_ = kNotaPrevired;
    op_Tipo_0->setChecked(true);
    const bool previred = receptor_ == ReceptorArchivo::Previred;
    la_Tipo->setText(QString::fromUtf8(previred ? "Tipo de archivo generado:" : "Archivo para la Dirección del Trabajo"));
    // The directorate takes the monthly file only.
    op_Tipo_0->setVisible(previred);
    op_Tipo_1->setVisible(previred);
    Pc_Previred->setVisible(previred);
    Pc_DirTrabajo->setVisible(!previred);
    Tx_InfoPrevired->setVisible(previred);
    Tx_InfoDT->setVisible(!previred);
    setWindowTitle(QString::fromUtf8(previred ? kCaptionPrevired : kCaptionDT));

    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 0);
    // The cost-centre list comes with its own preselected index; the item whose position equals
    // centros.seleccion is added as the selected one.
    const ItemsLista centros = ItemsCCosto(Payroll(), true);
    for (size_t i = 0; i < centros.items.size(); ++i)
        CbAddItem(Cb_CCosto, centros.items[i].texto, centros.items[i].dato,
                  static_cast<int32_t>(i) == centros.seleccion);
    Ch_CCosto->setChecked(true);
    Op_RUT->setChecked(true);
    SetEditState();
    SetUpGrid();
    // Without the Previred note the window ends below the directorate's.
    resize(900, previred ? 640 : 520);
}

void FrmGenFPrevired::SetEditState() {
    // SetFormEdit locks or enables the controls by the Previred right; the period combos and the
    // three text boxes are then set the same way for every user.
    SetFormEdit(this, TienePriv(Payroll(), PrivPrevired));
    // The period may always be chosen; the notes are never typed into.
    SetLocked(cb_Ano, false);
    SetLocked(cb_Mes, false);
    TxtLock(tx_Info, true);
    TxtLock(Tx_InfoPrevired, true);
    TxtLock(Tx_InfoDT, true);
}

void FrmGenFPrevired::SetUpGrid() {
    PreparaListaObservaciones(*Grid, "Trabajador", kAnchoTrabajador, kAnchoObservacionGenFPrevired);
}

// Shows the duplicate-code warning on each return to the window. A deactivation while the warning
// box is up is recorded; an activation during load or a run is ignored; the one activation that
// follows closing the box is swallowed so the box does not reopen in a loop.
bool FrmGenFPrevired::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate && avisando_) {
        perdioActivacion_ = true;
    } else if (e->type() == QEvent::WindowActivate && !cargando_ && !generando_) {
        if (volviendoDeAviso_) volviendoDeAviso_ = false;
        else Form_Activate();
    }
    return QDialog::event(e);
}

void FrmGenFPrevired::Form_Activate() {
    std::string aviso;
    bool leido = false;
    // If reading the warning fails, MuestraError reports it and leido stays false, so no warning
    // box follows.
    MuestraError([&] {
        aviso = AvisoCodPrevDup();
        leido = true;
    });
    if (!leido) return;
    if (aviso.empty()) return;
    avisando_ = true;
    perdioActivacion_ = false;
    Informa({TipoAviso::Advertencia, aviso});
    avisando_ = false;
    // The window manager gives the activation back as soon as the box
    // closes; one that does not (or a later return) is a real activation.
    volviendoDeAviso_ = perdioActivacion_;
    if (volviendoDeAviso_) QTimer::singleShot(1000, this, [this] { volviendoDeAviso_ = false; });
}

OpcionesPrevired FrmGenFPrevired::Opciones() const {
    OpcionesPrevired op;
    // Packed as year times 100 plus month. The cost centre goes out both as its item data and as
    // its displayed text.
    op.anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    op.receptor = receptor_;
    op.idCCosto = CbGetData(Cb_CCosto, -1);
    op.textoCCosto = Utf8(Cb_CCosto->currentText());
    op.incluirCCostos = Ch_CCosto->isChecked();
    op.nombreConRut = Op_RUT->isChecked();
    return op;
}

// bGratif selects the reliquidation and gratification file's path instead of the monthly file's.
std::string FrmGenFPrevired::GetFileName(bool bGratif) const {
    return RutaArchivoPrevired(Payroll(), Opciones(), bGratif);
}

// Besides the two buttons, generando_ makes bt_Ok_Click, event and Grid_SelChange ignore their
// calls while a run is in progress.
void FrmGenFPrevired::Ocupado(bool on) {
    generando_ = on;
    bt_Ok->setEnabled(!on);
    bt_Cancel->setEnabled(!on);
}

void FrmGenFPrevired::bt_Ok_Click() {
    if (generando_) return;
    RelojEspera reloj;
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    const int32_t idCCosto = CbGetData(Cb_CCosto, -1);
    // The directorate's window offers only the monthly file.
    const bool reliq = receptor_ == ReceptorArchivo::Previred && op_Tipo_1->isChecked();
    MuestraError([&] {
        if (!ChkLiqGeneradas(Payroll(), ano, mes, idCCosto)) return;
        // Only the monthly file asks for confirmation; a reliquidation run goes straight on after
        // the payslip check.
        if (!reliq && !Confirma("Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y "
                                "actualizadas.\r\n\r\n¿Desea continuar?",
                                false, TipoAviso::Pregunta))
            return;
        const OpcionesPrevired op = Opciones();
        ObservacionesGridGenFPrevired obs(*Grid);
        // As in the Caja windows, the busy state and frozen redraw are undone both on return and
        // on a throw, and the exception is rethrown to MuestraError.
        Ocupado(true);
        Grid->SetRedraw(false);
        ResultadoArchivo r;
        try {
            r = reliq ? GenFileReliq(Payroll(), op, obs) : GenFilePrevired(Payroll(), op, obs);
        } catch (...) {
            GridAddRow(*Grid, 1);
            Grid->SetRedraw(true);
            Ocupado(false);
            throw;
        }
        GridAddRow(*Grid, 1);
        Grid->SetRedraw(true);
        Ocupado(false);
        // After a monthly run the current column goes back to the first.
        if (!reliq) Grid->SetCol(0);
        // The path is shown only when the file was written with at least one worker; otherwise
        // tx_Info keeps its previous text.
        if (r.ok && r.trabajadores > 0) tx_Info->setText(QStr("Archivo: " + r.ruta));
    });
}

// Runs the older monthly generator with the current options, without the payslip check or the
// confirmation, and returns its result. A call made during a run returns r as it was
// default-constructed.
ResultadoArchivo FrmGenFPrevired::GenFileSueldos_old() {
    ResultadoArchivo r;
    if (generando_) return r;
    const OpcionesPrevired op = Opciones();
    ObservacionesGridGenFPrevired obs(*Grid);
    Ocupado(true);
    Grid->SetRedraw(false);
    r = GenFilePreviredOld(Payroll(), op, obs);
    GridAddRow(*Grid, 1);
    Grid->SetRedraw(true);
    Ocupado(false);
    if (r.ok && r.trabajadores > 0) tx_Info->setText(QStr("Archivo: " + r.ruta));
    return r;
}

void FrmGenFPrevired::op_Tipo_Click(int32_t index) {
    // Only index 1, with op_Tipo_1 checked, gets the "Gratificaciones" note; every other call
    // restores "Remuneraciones". The information box is skipped during load.
    if (index == 1 && op_Tipo_1->isChecked()) {
        Tx_InfoPrevired->setPlainText(QStr(StrReplace(notaPrevired_, "$Tipo$", "Gratificaciones", vbTextCompare)));
        if (!cargando_)
            Informa({TipoAviso::Informacion,
                     "Esta opción está recién implementada y ha sido probada con algunos datos con Previred, pero "
                     "Previred no ofrece un ambiente de pruebas para revisar todas las combinaciones, por lo tanto por "
                     "favor verifique los datos que muestre Previred después de importar el archivo."});
    } else {
        Tx_InfoPrevired->setPlainText(QStr(StrReplace(notaPrevired_, "$Tipo$", "Remuneraciones", vbTextCompare)));
    }
}

void FrmGenFPrevired::Bt_Folder_Click() {
    RelojEspera reloj;
    OpenFolder(CarpetaPrevired(Opciones()), false);
}

void FrmGenFPrevired::Bt_ViewFile_Click() {
    // Looks for the file of the type selected now; the directorate's window always looks for the
    // monthly file.
    const std::string ruta = GetFileName(receptor_ == ReceptorArchivo::Previred && op_Tipo_1->isChecked());
    if (!FileExist(ruta)) {
        Informa({TipoAviso::Advertencia, "El archivo no ha sido generado."});
        return;
    }
    FrmPreviredView::View(this, ruta, receptor_);
}

void FrmGenFPrevired::bt_Prt_Click() {
    ImprimeObservaciones(this, Grid);
}

void FrmGenFPrevired::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (!IsCopyKey(keyCode, shift)) return;
    CopiaObservaciones(this, *Grid, cb_Mes, cb_Ano);
}

void FrmGenFPrevired::Grid_SelChange() {
    if (cargando_ || generando_) return;
    // Copies the text of the cell just entered into tx_Info, except during load or a run.
    tx_Info->setText(QStr(Grid->Text()));
}

}  // namespace qsr
