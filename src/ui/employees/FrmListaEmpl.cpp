// The employee list (see FrmListaEmpl.h).
#include "ui/employees/FrmListaEmpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "employees/FichaEmpleado.h"
#include "employees/ListaEmpl.h"
#include "payroll/MesEmpr.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "grid/DateText.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtFlxGrid.h"
#include "print/PrtGridSetup.h"
#include "ui/employees/FrmEmpleado.h"

namespace qsr {

namespace {

// Fixed part of the window title; Caption appends the open company to it, and the clipboard and
// print headers reuse Caption.
constexpr const char* kCaptionListaEmpl = "Mantención de Trabajadores";
// Shown on tx_Nombre only in name mode; Cb_NomRut_Click clears it when RUT mode is chosen.
constexpr const char* kTipNombre =
    "Para buscar ingrese apellido(s), nombre(s) o parte de ellos. Dejar en blanco para listar todos.";

// Creates an empty combo box parented to p and gives it the object name; its items are added
// later, in the load block of the constructor.
QComboBox* ListaListaEmpl(QWidget* p, const char* nombre) {
    auto* c = new QComboBox(p);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

}  // namespace

// Builds three bands top to bottom (filter group, grid, footer with count and buttons), wires the
// events, then fills the list, so the window comes back loaded but not shown.
FrmListaEmpl::FrmListaEmpl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmListaEmpl"));
    setWindowTitle(QString::fromUtf8(kCaptionListaEmpl));
    auto* raiz = new QVBoxLayout(this);

    auto* filtros = new QGroupBox(this);
    auto* gf = new QGridLayout(filtros);
    Cb_NomRut = ListaListaEmpl(filtros, "Cb_NomRut");
    tx_Nombre = new QLineEdit(filtros);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    Cb_Regimen = ListaListaEmpl(filtros, "Cb_Regimen");
    Cb_Contrato = ListaListaEmpl(filtros, "Cb_Contrato");
    Tx_Cargo = new QLineEdit(filtros);
    Tx_Cargo->setObjectName(QStringLiteral("Tx_Cargo"));
    Tx_Cargo->setToolTip(QStringLiteral("Para buscar ingrese cargo o parte de él. Dejar en blanco para listar todos."));
    Cb_CCosto = ListaListaEmpl(filtros, "Cb_CCosto");
    Cb_CCosto->setToolTip(QStringLiteral("Usando el del último mes de sueldo"));
    ch_Inactivos = new QCheckBox(QStringLiteral("Incluir trabajadores no vigentes"), filtros);
    ch_Inactivos->setObjectName(QStringLiteral("ch_Inactivos"));
    bt_Buscar = Boton(filtros, "bt_Buscar", "Buscar");
    gf->addWidget(Cb_NomRut, 0, 0);
    gf->addWidget(tx_Nombre, 0, 1, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Régimen:"), filtros), 0, 4);
    gf->addWidget(Cb_Regimen, 0, 5);
    gf->addWidget(new QLabel(QStringLiteral("Contrato:"), filtros), 0, 6);
    gf->addWidget(Cb_Contrato, 0, 7);
    gf->addWidget(new QLabel(QStringLiteral("Cargo:"), filtros), 1, 0);
    gf->addWidget(Tx_Cargo, 1, 1, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("C. Costo:"), filtros), 1, 4);
    gf->addWidget(Cb_CCosto, 1, 5, 1, 3);
    gf->addWidget(ch_Inactivos, 2, 0, 1, 4);
    gf->addWidget(bt_Buscar, 2, 7);
    // Only column 1 grows with the width, so the name and job-title boxes, which start there and
    // span three columns, take the extra space.
    gf->setColumnStretch(1, 1);
    raiz->addWidget(filtros);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The column widths are set for an 8-point sans serif, which Liberation
    // Sans at 8 points provides.
    Grid->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    Grid->setMinimumSize(900, 380);
    // Stretch factor 1 gives the grid all the extra height; the filters and the footer keep their
    // size.
    raiz->addWidget(Grid, 1);

    auto* pie = new QHBoxLayout();
    La_nRec = new QLabel(this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    Bt_New = Boton(this, "Bt_New", "Nuevo", "Nuevo empleado");
    Bt_Edit = Boton(this, "Bt_Edit", "Ficha Personal", "Editar empleado");
    bt_Dupl = Boton(this, "bt_Dupl", "Duplicar", "Duplicar Empleado");
    bt_Del = Boton(this, "bt_Del", "&Eliminar", "Eliminar Empleado");
    bt_Sueldos = Boton(this, "bt_Sueldos", "Sueldo Mensual", "Detalle de Sueldos");
    bt_Finiquito = Boton(this, "bt_Finiquito", "Finiquito", "Propuesta Finiquito");
    bt_Prt = Boton(this, "bt_Prt", "&Imprimir", "Imprimir Empleado");
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cerrar");
    bt_Cerrar->setProperty("Cancel", true);
    pie->addWidget(La_nRec);
    pie->addStretch();
    // The buttons sit right of the count, after the stretch, in this order.
    for (QPushButton* b : {Bt_New, Bt_Edit, bt_Dupl, bt_Del, bt_Sueldos, bt_Finiquito, bt_Prt, Bt_CopyExcel, bt_Cerrar})
        pie->addWidget(b);
    raiz->addLayout(pie);

    // This connection exists before Cb_NomRut has items, so adding the first one during loading
    // moves its index from -1 to 0 and runs Cb_NomRut_Click, which sets name mode's tooltip and
    // length limit.
    connect(Cb_NomRut, &QComboBox::currentIndexChanged, this, [this] { Cb_NomRut_Click(); });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(Bt_New, &QPushButton::clicked, this, [this] { Bt_New_Click(); });
    connect(Bt_Edit, &QPushButton::clicked, this, [this] { Bt_Edit_Click(); });
    connect(bt_Dupl, &QPushButton::clicked, this, [this] { bt_Dupl_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Sueldos, &QPushButton::clicked, this, [this] { bt_Sueldos_Click(); });
    connect(bt_Finiquito, &QPushButton::clicked, this, [this] { bt_Finiquito_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    // Cerrar only rejects; Muestra returns 2 whatever the dialog result is.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    Grid->OnDblClick = [this] { Grid_DblClick(); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    // Typed characters go to GridKeySearch together with the grid's current column; the key is
    // passed by reference.
    Grid->OnKeyPress = [this](int16_t& key) { GridKeySearch(*Grid, key, Grid->Col()); };

    // Form_Load
    MuestraError([&] {
        // The whole load runs under MuestraError, so a failure is reported and the window still
        // opens with whatever was filled before it.
        bt_Finiquito->setVisible(true);
        InitGrid();
        // Both the cost-centre items and which of them starts selected (cc.seleccion) come from
        // ItemsCCosto.
        const ItemsLista cc = ItemsCCosto(Payroll(), true);
        for (const ItemLista& i : cc.items) CbAddItem(Cb_CCosto, i.texto, i.dato, false);
        Cb_CCosto->setCurrentIndex(cc.seleccion);
        CbAddItem(Cb_Contrato, "(todos)", -1, true);
        CbAddItem(Cb_Contrato, "Fijo", 0, false);
        CbAddItem(Cb_Contrato, "Indefinido", 1, false);
        CbAddItem(Cb_Contrato, "Por Proyecto", 2, false);
        CbAddItem(Cb_Regimen, "(todos)", -1, true);
        CbAddItem(Cb_Regimen, "AFP", 0, false);
        CbAddItem(Cb_Regimen, "IPS", 1, false);
        // The data value 1 on "RUT:" is what LlenaLista and Cb_NomRut_Click test for to switch to
        // search by RUT.
        CbAddItem(Cb_NomRut, "Nombre:", 0, false);
        CbAddItem(Cb_NomRut, "RUT:", 1, false);
        Cb_NomRut->setCurrentIndex(0);
        LlenaLista();
        // Runs after every control exists and is filled, since it enables and disables them as a
        // block.
        AplicaPriv();
    });
    // Subscribed only after the first load, so the change callback never runs during construction;
    // the unique_ptr keeps it alive exactly as long as the window.
    cambios_ = std::make_unique<SuscripcionCambios>([this](Cambio c) { AlCambiar(c); });
    resize(1000, 600);
}

std::string FrmListaEmpl::Caption() const {
    std::string c = kCaptionListaEmpl;
    // Example: with idEmpresa 7 and RazonSoc "X" the title reads "Mantención de Trabajadores - X";
    // with an id of 0 or less it is only the fixed text.
    if (EmpresaActual.idEmpresa > 0) c += " - " + EmpresaActual.RazonSoc;
    return c;
}

void FrmListaEmpl::InitGrid() {
    InitGridListaEmpl(Payroll(), *Grid);
    // Example: a GridAutoWidth of 13500 gives 13500 / 15 + 40 = 940 as the minimum width; from
    // 17415 upward the result passes 1200 and the cap of 1200 is used.
    setMinimumWidth(std::min(1200, GridAutoWidth(*Grid) / 15 + 40));
}

void FrmListaEmpl::LlenaLista() {
    // Caption is read again on each load from EmpresaActual.
    setWindowTitle(QStr(Caption()));
    PayrollContext& ctx = Payroll();
    // Both boxes are trimmed and the trimmed text is written back, so each box shows exactly what
    // the search used.
    tx_Nombre->setText(QStr(TrimBlanks(Utf8(tx_Nombre->text()))));
    Tx_Cargo->setText(QStr(TrimBlanks(Utf8(Tx_Cargo->text()))));
    FiltroListaEmpl f;
    // Search is by RUT only when the selected Cb_NomRut item carries 1; the same box then holds a
    // RUT instead of name words.
    f.porRut = CbGetData(Cb_NomRut, 0) == 1;
    f.texto = Utf8(tx_Nombre->text());
    f.cargo = Utf8(Tx_Cargo->text());
    // kItemTodos is what the filter gets when no cost centre is selected.
    f.idCCosto = CbGetData(Cb_CCosto, kItemTodos);
    f.contrato = CbGetData(Cb_Contrato, -1);
    f.regimen = CbGetData(Cb_Regimen, -1);
    f.inactivos = ch_Inactivos->isChecked();
    std::string falla;
    // A negative result from ReparaRutEmpleados only produces a warning with its message; the
    // listing still goes on.
    if (ReparaRutEmpleados(ctx, DbSession.Db, &falla) < 0) Informa({TipoAviso::Advertencia, falla});
    std::string sql;
    DbParams params;
    // When no query can be built, focus returns to the name box and the grid keeps its previous
    // rows and count.
    if (!SqlListaEmpleados(ctx, f, sql, params)) {
        tx_Nombre->setFocus();
        return;
    }
    const int32_t n = LlenaListaEmpl(ctx, DbSession.Db, sql, params, *Grid);
    // A negative count shows as 0; a count of 1234 shows as "1,234" followed by a space.
    La_nRec->setText(QStr(Format(n < 0 ? 0 : n, "#,##0") + " "));
}

// Turns a grid row into the employee id stored in the kLeId column; header rows and rows outside
// the grid give 0, and every caller treats 0 or less as no employee selected.
int32_t FrmListaEmpl::IdFila(int32_t row) const {
    if (row < Grid->FixedRows() || row >= Grid->Rows()) return 0;
    return CLngVb(Val(Grid->TextMatrix(row, kLeId)));
}

// Writes one summary into a row with display formatting: RUT through FmtRut, name and job title in
// proper case, admission date through FmtFecha, and the id as plain digits so IdFila can read it
// back.
void FrmListaEmpl::ActualizaFila(int32_t row, const ResumenEmpleado& r) {
    Grid->SetTextMatrix(row, kLeRut, FmtRut(r.Rut));
    Grid->SetTextMatrix(row, kLeNombre, ProperCase(r.nombre));
    Grid->SetTextMatrix(row, kLeCargo, ProperCase(r.cargo));
    Grid->SetTextMatrix(row, kLeSalud, r.isapre);
    Grid->SetTextMatrix(row, kLeAFP, r.afp);
    Grid->SetTextMatrix(row, kLeFIngreso, FmtFecha(r.fIngreso, kFmtFechaBox));
    Grid->SetTextMatrix(row, kLeId, std::to_string(r.idEmpl));
}

void FrmListaEmpl::Refresca(const ResumenEmpleado& r) {
    // Read again, so that the count and every column (sex, contract, ...)
    // show what was stored; an employee the filter leaves out still shows
    // in a row of its own, as the clerk has just worked on him.
    LlenaLista();
    // Scans the reloaded rows for the saved employee; the first match is selected with GridGoRow,
    // which ends the method.
    for (int32_t f = Grid->FixedRows(); f < Grid->Rows(); ++f) {
        if (IdFila(f) == r.idEmpl) {
            GridGoRow(*Grid, f, true);
            return;
        }
    }
    // Reached only when no reloaded row carries the id: the summary is then written into the row
    // GridFindRow returns for the name column.
    ActualizaFila(GridFindRow(*Grid, kLeNombre, false), r);
}

void FrmListaEmpl::AlCambiar(Cambio cambio) {
    // Every other kind of change is ignored.
    if (cambio != Cambio::Empleados) return;
    MuestraError([&] {
        // The clerk stays on the employee he was on.
        const int32_t id = IdFila(Grid->Row());
        LlenaLista();
        // The loop does nothing when the saved id is 0 or less, so coming from a blank or header
        // row leaves the position the reload sets.
        for (int32_t f = Grid->FixedRows(); f < Grid->Rows() && id > 0; ++f)
            if (IdFila(f) == id) {
                GridGoRow(*Grid, f, true);
                break;
            }
    });
}

void FrmListaEmpl::AplicaPriv() {
    PayrollContext& ctx = Payroll();
    // SetFormEdit sets the whole form by the employees privilege; the lines after it put back what
    // a user without it still needs.
    SetFormEdit(this, TienePriv(ctx, PrivEmpleados));
    // Without edit rights the record button stays usable but reads "Ver".
    if (!Bt_Edit->isEnabled()) {
        Bt_Edit->setEnabled(true);
        Bt_Edit->setText(QStringLiteral("Ver"));
    }
    // Enabled by TienePriv on the combined mask PrivVerRemu | PrivIngRemu, independently of the
    // employees privilege.
    bt_Sueldos->setEnabled(TienePriv(ctx, PrivVerRemu | PrivIngRemu));
    // The filters, the inactive checkbox, search and print are unlocked in every case, so listing
    // and printing always work.
    for (QComboBox* c : {Cb_NomRut, Cb_Regimen, Cb_Contrato, Cb_CCosto}) SetLocked(c, false);
    for (QWidget* w : {static_cast<QWidget*>(ch_Inactivos), static_cast<QWidget*>(bt_Buscar),
                       static_cast<QWidget*>(bt_Prt)})
        w->setEnabled(true);
    TxtLock(tx_Nombre, false);
    TxtLock(Tx_Cargo, false);
}

void FrmListaEmpl::Cb_NomRut_Click() {
    // RUT mode allows 12 characters and has no tooltip; name mode allows 25 and shows kTipNombre.
    // QLineEdit cuts text that is longer than a new limit, so switching from name to RUT can
    // shorten what was typed.
    if (CbGetData(Cb_NomRut, 0) == 1) {
        tx_Nombre->setToolTip(QString());
        tx_Nombre->setMaxLength(12);
    } else {
        tx_Nombre->setToolTip(QString::fromUtf8(kTipNombre));
        tx_Nombre->setMaxLength(25);
    }
}

void FrmListaEmpl::bt_Buscar_Click() {
    // The cursor is restored on both paths, and the exception is recorded with SetErr before its
    // text is shown.
    try {
        setCursor(Qt::WaitCursor);
        LlenaLista();
        unsetCursor();
    } catch (const std::exception& e) {
        unsetCursor();
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmListaEmpl::Bt_New_Click() {
    MuestraError([&] {
        ResumenEmpleado r;
        // Only a result of 1 from FNew refreshes the list, using the summary the employee window
        // filled into r.
        if (FrmEmpleado::FNew(this, &r) != 1) return;
        Refresca(r);
    });
}

void FrmListaEmpl::Bt_Edit_Click() {
    const int32_t row = Grid->Row();
    const int32_t id = IdFila(row);
    // Header and blank rows do nothing.
    if (id <= 0) return;
    MuestraError([&] {
        ResumenEmpleado r;
        if (FrmEmpleado::FEdit(this, id, &r) != 1) return;
        Refresca(r);
        PayrollContext& ctx = Payroll();
        // After a save, LoadTramosAsigFam runs again for ctx.gMesEmpr, but only when that month
        // belongs to the open company and matches its current AnoMes.
        if (ctx.gMesEmpr.idEmpresa == EmpresaActual.idEmpresa && ctx.gMesEmpr.AnoMes == EmpresaActual.AnoMes)
            LoadTramosAsigFam(ctx, ctx.gMesEmpr);
    });
}

void FrmListaEmpl::Grid_DblClick() {
    // Double-clicking a row without an employee starts a new one; on an employee it opens the
    // record.
    if (IdFila(Grid->Row()) <= 0)
        Bt_New_Click();
    else
        Bt_Edit_Click();
}

void FrmListaEmpl::bt_Dupl_Click() {
    const int32_t row = Grid->Row();
    const int32_t id = IdFila(row);
    // Header and blank rows warn instead of asking.
    if (id < 1) {
        Informa({TipoAviso::Advertencia, "No hay una persona seleccionada."});
        return;
    }
    const std::string nombre = Grid->TextMatrix(row, kLeNombre);
    if (!Confirma("¿Está seguro que desea duplicar la ficha personal de " + nombre +
                      " ?\r\nSe le asignará un código diferente",
                  true))
        return;
    try {
        setCursor(Qt::WaitCursor);
        std::string codigo;
        const int32_t nuevo = DuplicaEmpleado(Payroll(), DbSession.Db, id, codigo);
        // A result of -2 gives the same warning as no selection, and only a positive id announces
        // Cambio::Empleados; the list is reloaded whatever the outcome.
        if (nuevo == -2) Informa({TipoAviso::Advertencia, "No hay una persona seleccionada."});
        if (nuevo > 0) AnunciaCambio(Cambio::Empleados);
        LlenaLista();
        // The copy sorts just above its source, which moves one row down.
        if (row + 1 < Grid->Rows()) {
            GridRowsVisible(*Grid, row + 1);
            GridGoRow(*Grid, row + 1, true);
        }
        unsetCursor();
    } catch (const std::exception& e) {
        unsetCursor();
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmListaEmpl::bt_Del_Click() {
    const int32_t row = Grid->Row();
    const int32_t id = IdFila(row);
    // A row also needs a non-blank RUT cell to count as a selected person.
    if (id < 1 || TrimBlanks(Grid->TextMatrix(row, kLeRut)).empty()) {
        Informa({TipoAviso::Advertencia, "No hay una persona seleccionada."});
        return;
    }
    const std::string nombre = Grid->TextMatrix(row, kLeNombre);
    // Built once and used in two places: when salary data is found before confirming, and when
    // EliminaEmpleado answers ConDatos.
    const std::string conSueldos =
        "No es posible eliminar a " + nombre + ", existen sueldos asociados a este trabajador(a).";
    try {
        // The removal is on its way from the look for the worker's data.
        GuardadoEnCurso enCurso(DbSession.Db);
        // Salary data is checked before asking, so the clerk is never asked to confirm a deletion
        // that would be refused.
        if (!DatosDeSueldoEmpleado(Payroll(), DbSession.Db, id).empty()) {
            Informa({TipoAviso::Advertencia, conSueldos});
            return;
        }
        if (!Confirma("¿Está seguro que desea eliminar a " + nombre + " ?\r\nEsto no se puede deshacer.", true)) return;
        std::vector<std::string> tablas;
        setCursor(Qt::WaitCursor);
        const ResultadoBorraEmpl r = EliminaEmpleado(Payroll(), DbSession.Db, id, tablas);
        // Termina is reached only after EliminaEmpleado returns; the earlier returns and any
        // exception leave through enCurso's destructor without it.
        enCurso.Termina();
        unsetCursor();
        switch (r) {
            case ResultadoBorraEmpl::Borrado:
                // The deleted row is hidden with height 0 rather than removed, so the other rows
                // keep their indices; the grid then gets one more row.
                Grid->SetRowHeight(row, 0);
                Grid->SetRows(Grid->Rows() + 1);
                AnunciaCambio(Cambio::Empleados);
                break;
            case ResultadoBorraEmpl::ConDatos:
                Informa({TipoAviso::Advertencia, conSueldos});
                break;
            case ResultadoBorraEmpl::Fallo:
                Informa({TipoAviso::Advertencia,
                         "No se pudo eliminar a " + nombre + "; no se eliminó ningún dato.\r\n" + Err().Description});
                break;
            case ResultadoBorraEmpl::Incierto:
                // The row stays in the list: what the server holds is known
                // only by loading it again.
                Informa({TipoAviso::Advertencia, Err().Description});
                break;
        }
    } catch (const std::exception& e) {
        unsetCursor();
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmListaEmpl::bt_Sueldos_Click() {
    const int32_t id = IdFila(Grid->Row());
    if (id <= 0) return;
    // Opened through its registered name with the employee and the open company's current month.
    AbreVentana("FrmFichaSueldo.FEdit", this, "Ficha Mensual de Sueldos",
                ArgsVentana{.idEmpl = id, .anoMes = EmpresaActual.AnoMes});
}

void FrmListaEmpl::bt_Finiquito_Click() {
    const int32_t id = IdFila(Grid->Row());
    if (id <= 0) return;
    // Declining returns without opening anything.
    if (!Confirma("La siguiente ventana permite calcular una propuesta de finiquito utilizando los datos ingresados "
                  "en el sistema, de acuerdo al Art. 9 del Código del Trabajo.\r\n¿Desea continuar?"))
        return;
    AbreVentana("FrmFiniquito.FEdit", this, "Propuesta Finiquito", ArgsVentana{.idEmpl = id});
}

void FrmListaEmpl::ConfigPrt() {
    // gPrtFlxGrid returns one print object that is reused, so each call here sets again everything
    // a print relies on.
    ClsPrtFlxGrid& prt = gPrtFlxGrid();
    prt.Grid = Grid;
    prt.SetTitulos({Caption()});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
    // Example: column widths 1500 and 3000 are passed as 1400 and 3000; only the first column is
    // narrowed by 100.
    if (!anchos.empty()) anchos[0] -= 100;
    prt.SetColWi(anchos);
    prt.SetTotal({""});
    // One empty total and NTotLines at 0.
    prt.NTotLines = 0;
}

void FrmListaEmpl::bt_Prt_Click() {
    // Prints only when there is at least one data row and the first has a non-blank name, so an
    // empty list or one with only blank rows prints nothing.
    if (Grid->Rows() <= Grid->FixedRows() || TrimBlanks(Grid->TextMatrix(Grid->FixedRows(), kLeNombre)).empty()) return;
    MuestraError([this] {
        // A nonzero SelPrinter result ends without printing.
        if (SelPrinter(false, false) != 0) return;
        // ImprimeGrilla calls back to set up the print object: columns and titles first, then the
        // company header.
        ImprimeGrilla([this](ClsPrtFlxGrid&) {
            ConfigPrt();
            PrtEncabEmpresa();
        });
    });
}

// The button copies with only the caption as header; the copy key in Grid_KeyDown also adds the
// company and whether inactive employees are included.
void FrmListaEmpl::Bt_CopyExcel_Click() { GridToClip(*Grid, Caption(), true, false); }

void FrmListaEmpl::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // Any key that IsCopyKey rejects is ignored.
    if (!IsCopyKey(keyCode, shift)) return;
    GridToClip(*Grid,
               Caption() + "\r\n" + EmpresaActual.RazonSoc + "\r\n" +
                   (ch_Inactivos->isChecked() ? "Incluye inactivos" : "Sólo activos"),
               true, false);
}

void FrmListaEmpl::showEvent(QShowEvent* event) {
    // Base handling first, so the grid has its size before rows are added.
    QDialog::showEvent(event);
    // The blank rows fill the grid's height once it has one.
    GridAddRow(*Grid, 0);
}

int16_t FrmListaEmpl::Muestra(QWidget* parent) {
    FrmListaEmpl f(parent);
    f.exec();
    // Always 2; the window has no result of its own.
    return 2;
}

}  // namespace qsr
