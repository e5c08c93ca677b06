// The Caja file windows (see FrmGenFCaja.h).
#include "ui/filings/FrmGenFCaja.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "employees/MovPersonal.h"
#include "filings/cajas/AndesArchivos.h"
#include "filings/cajas/AraucanaArchivo.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "payroll/EstadoLiq.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "print/PrtFlxGrid.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/filings/ListaObservaciones.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "ui/WinHelpers.h"

namespace qsr {

namespace {

// The two column widths SetGrid passes to PreparaListaObservaciones, first for the employee column
// and then for the observation column.
constexpr int32_t kAnchoEmpleado = 3000;
constexpr int32_t kAnchoObservacion = 6700;

// The observations, one grid row each, below those already there.
class ObservacionesGrid : public ObservacionesSink {
public:
    // The sink only refers to the grid; bt_Ok_Click builds it on the stack for one run, so it
    // never outlives the window's grid.
    explicit ObservacionesGrid(FlexGrid& grid) : grid_(grid) {}
    // Drops every row below the fixed header rows, so a generator that calls it starts its list
    // empty.
    void Limpia() override { grid_.SetRows(grid_.FixedRows()); }
    void Agrega(const std::string& empleado, const std::string& observacion) override {
        // The padding rows a previous file's run left are taken first, so
        // the list has no gap between two files' observations.
        int32_t r = grid_.Rows();
        // Walks back from the last row while both columns of the row above are blank, never going
        // into the fixed rows. For example, with one fixed row, data in rows 1 and 2 and a blank
        // row 3, Rows() is 4; row 3 is blank, so r becomes 3 and the new observation lands in row
        // 3.
        while (r > grid_.FixedRows() && TrimBlanks(grid_.TextMatrix(r - 1, 0)).empty() &&
               TrimBlanks(grid_.TextMatrix(r - 1, 1)).empty())
            --r;
        // Sets the row count to one past the last filled row, which also cuts off any further
        // blank rows that were trailing below it.
        grid_.SetRows(r + 1);
        grid_.SetTextMatrix(r, 0, empleado);
        grid_.SetTextMatrix(r, 1, observacion);
    }

private:
    FlexGrid& grid_;
};

}  // namespace

// Builds every control first. nombre becomes the object name (Latin-1) and caption the title
// (UTF-8); caja is shown in the logo label and the note, and color goes into the logo's style
// sheet. Form_Load runs last, inside MuestraError, because it fills and locks controls that must
// already exist.
FrmGenFCaja::FrmGenFCaja(QWidget* parent, const char* nombre, const char* caption, const char* caja,
                         const char* color)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(QString::fromUtf8(caption));

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout();
    auto* opciones = new QVBoxLayout();

    auto* Frame1 = new QHBoxLayout();
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Mes->setMinimumWidth(120);
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_Ano->setMinimumWidth(80);
    Ch_CCosto = new QCheckBox(QStringLiteral("Incluir Centros de Costo"), this);
    Ch_CCosto->setObjectName(QStringLiteral("Ch_CCosto"));
    Frame1->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    Frame1->addWidget(cb_Mes);
    Frame1->addSpacing(8);
    Frame1->addWidget(new QLabel(QString::fromUtf8("Año:"), this));
    Frame1->addWidget(cb_Ano);
    Frame1->addSpacing(16);
    Frame1->addWidget(Ch_CCosto);
    Frame1->addStretch();
    opciones->addLayout(Frame1);

    auto* Frame2 = new QHBoxLayout();
    Label3 = new QLabel(QStringLiteral("Nombre archivo generado:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Both options share a QButtonGroup, which is exclusive by default, so checking one unchecks
    // the other; Opciones reads only Op_RUT.
    Op_RUT = Opcion(this, "Op_RUT", "Incluir RUT");
    Op_RSocial = Opcion(this, "Op_RSocial", "Incluir Razón Social");
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(Op_RUT);
    grupo->addButton(Op_RSocial);
    Frame2->addWidget(Label3);
    Frame2->addWidget(Op_RUT);
    Frame2->addWidget(Op_RSocial);
    Frame2->addStretch();
    opciones->addLayout(Frame2);
    arriba->addLayout(opciones, 1);

    // The Caja's name where the window shows its logo.
    Picture1 = new QLabel(QString::fromUtf8(caja), this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setMinimumWidth(190);
    Picture1->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 14pt; color: %1; }")
                                .arg(QString::fromLatin1(color)));
    arriba->addWidget(Picture1);
    raiz->addLayout(arriba);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(680, 240);
    raiz->addWidget(Grid, 1);
    Label2 = new QLabel(QString::fromUtf8("Nota: los empleados detallados en este listado no serán incluidos en la "
                                          "exportación a ") +
                            QString::fromUtf8(caja),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    raiz->addWidget(Label2);

    bt_Prt = Boton(this, "bt_Prt", "Imprimir lista");
    Bt_Folder = Boton(this, "Bt_Folder", "Abrir carpeta");
    bt_Ok = Boton(this, "bt_Ok", "Generar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cerrar");
    FilaBotones(raiz, {bt_Prt, Bt_Folder}, {bt_Ok, bt_Cancel});

    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Cerrar only closes the window; the window itself stores nothing.
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_Folder, &QPushButton::clicked, this, [this] { Bt_Folder_Click(); });
    // Grid key presses reach Grid_KeyDown, which ignores everything but the copy keys.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    MuestraError([this] { Form_Load(); });
    resize(760, 480);
}

void FrmGenFCaja::Form_Load() {
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 0);
    // The defaults are cost centres included and file names led by the RUT. They are set before
    // SetPrivEdit, so its locking applies to controls that already hold their values.
    Ch_CCosto->setChecked(true);
    Op_RUT->setChecked(true);
    SetPrivEdit();
    SetGrid();
}

void FrmGenFCaja::SetPrivEdit() {
    // SetFormEdit enables or locks the whole form by the Previred right; the lines below then set
    // the three buttons and unlock the period combos on top of that.
    const bool puede = TienePriv(Payroll(), PrivPrevired);
    SetFormEdit(this, puede);
    // Without the right the list can be read but not printed, and no
    // folder is opened.
    bt_Prt->setEnabled(puede);
    Bt_Folder->setEnabled(puede);
    bt_Ok->setEnabled(puede);
    // The period may always be chosen.
    SetLocked(cb_Ano, false);
    SetLocked(cb_Mes, false);
}

void FrmGenFCaja::SetGrid() {
    PreparaListaObservaciones(*Grid, "Empleado", kAnchoEmpleado, kAnchoObservacion);
}

OpcionesCaja FrmGenFCaja::Opciones() const {
    OpcionesCaja op;
    // The period is packed as year times 100 plus month; month 7 of a year gives that year's
    // digits followed by 07, so periods sort numerically.
    op.anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    op.incluirCCostos = Ch_CCosto->isChecked();
    op.nombreConRut = Op_RUT->isChecked();
    return op;
}

void FrmGenFCaja::bt_Ok_Click() {
    // Returns at once while a run is in progress, because processEvents below can deliver another
    // click. It also returns for a user without the right, even if the button was somehow enabled.
    if (generando_ || !TienePriv(Payroll(), PrivPrevired)) return;
    RelojEspera reloj;
    // Lets the wait cursor and any pending repaint show before the checks start.
    QApplication::processEvents();
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    MuestraError([&] {
        if (!ChkLiqGeneradas(Payroll(), ano, mes, -1)) return;
        if (!Confirma("ATENCIÓN: Sólo se exportarán los empleados cuyas liquidaciones del mes estén generadas y "
                      "actualizadas.\r\n\r\n¿Desea continuar?",
                      false, TipoAviso::Pregunta))
            return;
        // The working month's fixed-term contracts must be in the movements
        // before the files read them; a failed registration was told and
        // the files are not written without it.
        if (!RegMovContratosMes(Payroll())) return;
        QApplication::processEvents();
        const OpcionesCaja op = Opciones();
        ObservacionesGrid obs(*Grid);
        // generando_ and the frozen redraw are set only after every check has passed. Both are
        // undone whether Genera returns or throws, and the exception is then rethrown to
        // MuestraError, so a failed run still leaves the grid drawing and Generar usable.
        generando_ = true;
        Grid->SetRedraw(false);
        try {
            Genera(op, obs);
        } catch (...) {
            // Every run, successful or not, ends with one extra row; the next run's Agrega reuses
            // that row while it stays blank.
            GridAddRow(*Grid, 1);
            Grid->SetRedraw(true);
            generando_ = false;
            throw;
        }
        GridAddRow(*Grid, 1);
        Grid->SetRedraw(true);
        generando_ = false;
    });
}

void FrmGenFCaja::Bt_Folder_Click() {
    RelojEspera reloj;
    AbreCarpeta(Opciones());
}

void FrmGenFCaja::bt_Prt_Click() {
    ImprimeObservaciones(this, Grid);
}

void FrmGenFCaja::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (!IsCopyKey(keyCode, shift)) return;
    CopiaObservaciones(this, *Grid, cb_Mes, cb_Ano);
}

// ---- Caja Los Andes ----

FrmGenFCajaAndes::FrmGenFCajaAndes(QWidget* parent)
    : FrmGenFCaja(parent, "FrmGenFCajaAndes", "Generar Archivos para Caja Los Andes", "Caja Los Andes", "#00843d") {}

// Runs the window modally and returns 2 whatever the clerk did.
int32_t FrmGenFCajaAndes::Muestra(QWidget* parent) {
    FrmGenFCajaAndes f(parent);
    f.exec();
    return 2;
}

void FrmGenFCajaAndes::Genera(const OpcionesCaja& op, ObservacionesSink& obs) {
    // The remuneration result decides what follows: if it failed or had no workers, neither the
    // convened-deposit file nor the APVC file is written.
    const ResultadoCaja remu = GenFileRemuAndes(Payroll(), op, obs);
    // The savings files only after a remuneration file with workers.
    if (!remu.ok || remu.trabajadores == 0) return;
    QApplication::processEvents();
    GenFileDepConv(Payroll(), op, obs);
    QApplication::processEvents();
    GenFileAPVC(Payroll(), op, obs);
}

void FrmGenFCajaAndes::AbreCarpeta(const OpcionesCaja& op) {
    // The folder of the month folders, made when it is not there yet.
    const std::string carpeta = CarpetaCajaLosAndes(op);
    std::error_code ec;
    // This overload of create_directories reports through ec instead of throwing, and ec is not
    // read, so the folder is opened even when creating it failed.
    std::filesystem::create_directories(PathFolder(carpeta), ec);
    OpenFolder(carpeta, true);
}

// ---- Caja La Araucana ----

FrmGenFCajaAraucana::FrmGenFCajaAraucana(QWidget* parent)
    : FrmGenFCaja(parent, "FrmGenFCajaAraucana", "Generar Archivos para Caja La Araucana", "Caja La Araucana",
                  "#0061a8") {}

int32_t FrmGenFCajaAraucana::Muestra(QWidget* parent) {
    FrmGenFCajaAraucana f(parent);
    f.exec();
    return 2;
}

// La Araucana gets only its remuneration file, with no follow-up files.
void FrmGenFCajaAraucana::Genera(const OpcionesCaja& op, ObservacionesSink& obs) {
    GenFileRemuAraucana(Payroll(), op, obs);
}

void FrmGenFCajaAraucana::AbreCarpeta(const OpcionesCaja& op) { OpenFolder(CarpetaCajaLaAraucana(op), false); }

}  // namespace qsr
