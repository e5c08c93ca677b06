// The re-liquidation list window (see FrmReliquidaciones.h).
#include "ui/reliq/FrmReliquidaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "reliq/GrabaReliq.h"
#include "reliq/ListaReliq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/GridWidgets.h"
#include "ui/ImprimeGrilla.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridSetup.h"
#include "grid/UiColors.h"
#include "ui/reliq/FrmReliq.h"
#include "ui/FrmReporte.h"

namespace qsr {

namespace {

// Title of the window; the copied text and the printed listing also begin with it, since both read
// windowTitle().
constexpr const char* kCaptionReliquidaciones = "Reliquidaciones";
// Width in twips of the right-hand column of buttons, which Form_Resize keeps against the window's
// right edge.
constexpr int32_t kAnchoBotones = 1900;
constexpr int32_t kMargenReliquidaciones = 120;

// Same twip-to-pixel conversion as the detail window: integer division, so fractions are dropped.
int PxReliquidaciones(int32_t twips) { return twips / kTwipsPerPixel; }
void UbicaReliquidaciones(QWidget* w, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    w->setGeometry(PxReliquidaciones(x), PxReliquidaciones(y), PxReliquidaciones(ancho), PxReliquidaciones(alto));
}

// The heading's check box and the mark of a selected row.
QPixmap Casilla() {
    // A 13×13 transparent pixmap with a one-pixel grey outline that spans it from 0 to 12. It is
    // drawn in the heading of the mark column.
    QPixmap pm(13, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 12, 12);
    return pm;
}
// An antialiased green tick made of two strokes on 14×14. It is kept as marca_ and passed to the
// functions that mark rows.
QPixmap Marca() {
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.5));
    p.drawLine(2, 7, 6, 11);
    p.drawLine(6, 11, 12, 3);
    return pm;
}

// Reads a grid cell as a whole number, through Val and then CLngVb. It is used for the hidden id,
// kind and period columns.
int32_t Entero(const GridModel& g, int32_t r, int32_t c) { return CLngVb(Val(g.TextMatrix(r, c))); }

}  // namespace

// Builds the controls, then fills the combos, sets up the grid and runs the first search, all
// inside MuestraError. The filter signals are connected after this, so the load does not leave
// edit mode.
FrmReliquidaciones::FrmReliquidaciones(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmReliquidaciones"));
    setWindowTitle(QString::fromLatin1(kCaptionReliquidaciones));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    resize(PxReliquidaciones(15280), PxReliquidaciones(7620));

    auto combo = [](QWidget* padre, const char* nombre, int32_t x, int32_t y, int32_t ancho) {
        auto* c = new QComboBox(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        UbicaReliquidaciones(c, x, y, ancho, 315);
        return c;
    };
    // An empty tip adds no tooltip.
    auto boton = [](QWidget* padre, const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho,
                    const char* tip = "") {
        auto* b = new QPushButton(QString::fromUtf8(caption), padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        if (*tip) b->setToolTip(QString::fromUtf8(tip));
        UbicaReliquidaciones(b, x, y, ancho, 375);
        return b;
    };
    auto etiqueta = [](QWidget* padre, const char* texto, int32_t x, int32_t y, int32_t ancho) {
        auto* l = new QLabel(QString::fromUtf8(texto), padre);
        UbicaReliquidaciones(l, x, y, ancho, 255);
        return l;
    };

    // The payment month chosen here is what AnoMesPago returns for every read, save and
    // calculation.
    Fr_Mes = new QGroupBox(QString::fromUtf8(" Mes de Reliquidación "), this);
    Fr_Mes->setObjectName(QStringLiteral("Fr_Mes"));
    UbicaReliquidaciones(Fr_Mes, kMargenReliquidaciones, 60, 3240, 720);
    cb_Mes = combo(Fr_Mes, "cb_Mes", 120, 300, 1560);
    cb_Ano = combo(Fr_Mes, "cb_Ano", 1740, 300, 1320);
    Cb_CCosto = combo(this, "Cb_CCosto", 3480, 360, 2700);
    Cb_CCosto->setToolTip(QStringLiteral("Centros de Costo"));
    ck_SinSueldo = new QCheckBox(QStringLiteral("Sin Sueldo"), this);
    ck_SinSueldo->setObjectName(QStringLiteral("ck_SinSueldo"));
    ck_SinSueldo->setToolTip(QString::fromUtf8("Incluye los que no tienen sueldos pero están Vigentes"));
    UbicaReliquidaciones(ck_SinSueldo, 6300, 375, 1300, 285);
    bt_Buscar = boton(this, "bt_Buscar", "Buscar", 7680, 330, 1000);
    Bt_ModMasiv = boton(this, "Bt_ModMasiv", "Modificación masiva...", 10920, 330, 1900);

    // Shown over the month's strip while a mass modification is entered.
    Fr_ModMasiv = new QGroupBox(QString::fromUtf8(" Modificación masiva "), this);
    Fr_ModMasiv->setObjectName(QStringLiteral("Fr_ModMasiv"));
    Fr_ModMasiv->setAutoFillBackground(true);
    // Same place as Fr_Mes but wider. autoFillBackground makes it cover the controls beneath it
    // while shown.
    UbicaReliquidaciones(Fr_ModMasiv, kMargenReliquidaciones, 60, 12900, 780);
    etiqueta(Fr_ModMasiv, "Monto:", 120, 330, 600);
    Tx_Monto = new QLineEdit(Fr_ModMasiv);
    Tx_Monto->setObjectName(QStringLiteral("Tx_Monto"));
    Tx_Monto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicaReliquidaciones(Tx_Monto, 720, 270, 1200, 315);
    // The mass amount takes only integer keys; the description is limited to 50 characters.
    SetKeyFilter(Tx_Monto, KeyEntero);
    etiqueta(Fr_ModMasiv, "Descrip:", 2040, 330, 700);
    Tx_Descrip = new QLineEdit(Fr_ModMasiv);
    Tx_Descrip->setObjectName(QStringLiteral("Tx_Descrip"));
    Tx_Descrip->setMaxLength(50);
    UbicaReliquidaciones(Tx_Descrip, 2760, 270, 2600, 315);
    etiqueta(Fr_ModMasiv, "Desde:", 5480, 330, 560);
    Cb_MesMD = combo(Fr_ModMasiv, "Cb_MesMD", 6040, 270, 1300);
    Cb_AnoMD = combo(Fr_ModMasiv, "Cb_AnoMD", 7360, 270, 800);
    etiqueta(Fr_ModMasiv, "Hasta:", 8280, 330, 560);
    Cb_MesMH = combo(Fr_ModMasiv, "Cb_MesMH", 8840, 270, 1300);
    Cb_AnoMH = combo(Fr_ModMasiv, "Cb_AnoMH", 10160, 270, 800);
    Bt_AplicarMod = boton(Fr_ModMasiv, "Bt_AplicarMod", "Aplicar", 11080, 240, 850);
    Bt_CancelMod = boton(Fr_ModMasiv, "Bt_CancelMod", "Cancelar", 11950, 240, 850);
    Fr_ModMasiv->hide();

    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetLeft(kMargenReliquidaciones);
    Grid->SetTop(900);
    Grid->SetWidth(13020);
    Grid->SetHeight(6600);

    // The button column starts one margin to the right of the grid's initial width.
    const int32_t x = kMargenReliquidaciones + 13020 + kMargenReliquidaciones;
    bt_Ok = boton(this, "bt_Ok", "Aceptar", x, 900, kAnchoBotones);
    bt_Cerrar = boton(this, "bt_Cerrar", "Cancelar", x, 1320, kAnchoBotones);
    bt_Calc = boton(this, "bt_Calc", "Calcular Todas...", x, 1800, kAnchoBotones,
                    "Calcula todas las reliquidaciones no calculadas.");
    bt_Del = boton(this, "bt_Del", "&Eliminar", x, 2280, kAnchoBotones);
    Bt_Detalle = boton(this, "Bt_Detalle", "Detalle...", x, 2760, kAnchoBotones);
    bt_Prt = boton(this, "bt_Prt", "&Imprimir", x, 3240, kAnchoBotones, "Imprimir listado");
    bt_PrtDetalles = boton(this, "bt_PrtDetalles", "Imprimir Informes", x, 3720, kAnchoBotones,
                           "Informes de Reliquidación seleccionados");
    Bt_CopyExcel = boton(this, "Bt_CopyExcel", "Copiar", x, 4200, kAnchoBotones);
    La_nRec = etiqueta(this, "", x, 4680, kAnchoBotones);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { CierraSinPreguntar(); });
    connect(bt_Calc, &QPushButton::clicked, this, [this] { bt_Calc_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(Bt_Detalle, &QPushButton::clicked, this, [this] { Bt_Detalle_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(bt_PrtDetalles, &QPushButton::clicked, this, [this] { bt_PrtDetalles_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(Bt_ModMasiv, &QPushButton::clicked, this, [this] { Bt_ModMasiv_Click(); });
    connect(Bt_AplicarMod, &QPushButton::clicked, this, [this] { Bt_AplicarMod_Click(); });
    connect(Bt_CancelMod, &QPushButton::clicked, this, [this] { Fr_ModMasiv->hide(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->SetColItem(kRqEmpleado, kRqIdEmpl);
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) { Grid_AfterEdit(r, c, t, cancel); };
    // While a cell is edited, the amount column takes only integer keys and the Desde column only
    // date keys.
    Grid->OnEditKeyPress = [this](int16_t& key) {
        if (Grid->Col() == kRqMonto) KeyEntero(key);
        else if (Grid->Col() == kRqDesde) KeyFecha(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        // Copying is the grid's current selection only while it shows one.
        if (IsCopyKey(code, shift) && !bt_Buscar->isEnabled() && Bt_CopyExcel->isEnabled()) Bt_CopyExcel_Click();
    };
    Grid->OnClick = [this] { Grid_Click(); };

    // Both pictures are built once and reused for every row and for the heading.
    marca_ = GridPictureOf(Marca());
    casilla_ = GridPictureOf(Casilla());
    MuestraError([&] {
        // The mass-modification year combos receive the working year as the selection, ano - 2 as
        // the low bound and the later of ano and today's year as the high bound. For example,
        // working month 202403 and a current year of 2025 give 2024, 2022 and 2025.
        CbFillMesTrabajo(cb_Mes);
        FillCbAno(cb_Ano, -1, 1);
        int32_t ano = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes / 100 : YearVb(Today());
        for (QComboBox* c : {Cb_MesMD, Cb_MesMH}) CbFillMeses(c, -1);
        for (QComboBox* c : {Cb_AnoMD, Cb_AnoMH}) {
            int32_t sel = ano;
            CbFillAnos(c, sel, ano - 2, std::max(ano, YearVb(Today())));
        }
        FillCbCCosto(Cb_CCosto, true);
        SetUpReliqGrid();
        // The first search runs here, so the window opens with the month's rows already in edit
        // mode.
        bt_Buscar_Click();
    });
    // Passed to SaveReliqGrid on each save; a mass modification clears it.
    bMsg_ = true;
    // Changing the month, the cost centre or "Sin Sueldo" leaves edit mode (grid locked, Buscar
    // enabled) until Buscar is pressed again. This keeps the grid from being edited under a filter
    // it was not loaded with.
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { SetReliqEditMode(false); });
    connect(ck_SinSueldo, &QCheckBox::toggled, this, [this] { SetReliqEditMode(false); });
    cargando_ = false;
}

FrmReliquidaciones::~FrmReliquidaciones() = default;

// Runs modally and returns 1 when accepted, 2 otherwise.
int32_t FrmReliquidaciones::Muestra(QWidget* parent) {
    FrmReliquidaciones f(parent);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Combines the combos into yyyymm, for example 2024 and 3 give 202403.
int32_t FrmReliquidaciones::AnoMesPago() const { return CbGetData(cb_Ano, 0) * 100 + CbGetData(cb_Mes, 0); }

// After the shared setup, adds the heading's check-box picture and fills the Tipo column's list
// with the three kinds.
void FrmReliquidaciones::SetUpReliqGrid() {
    qsr::SetUpReliqGrid(*Grid);
    GridCellPicAlign(*Grid, 0, kRqMarca, casilla_, 0, kAlignCenterCenter);
    QComboBox* tipos = Grid->ColList(kRqTipo);
    tipos->clear();
    CbAddItem(tipos, EtiquetaTipoReliq(kTipoImpTrib), kTipoImpTrib, true);
    CbAddItem(tipos, EtiquetaTipoReliq(kTipoImpon), kTipoImpon, false);
    CbAddItem(tipos, EtiquetaTipoReliq(kTipoTrib), kTipoTrib, false);
}

// Reloads the employee list for the payment month, including staff without salary when "Sin
// Sueldo" is checked. Then it checks whether the month is closed, reads the rows and enters edit
// mode.
void FrmReliquidaciones::bt_Buscar_Click() {
    RelojEspera reloj;
    MuestraError([this] {
        PayrollContext& ctx = Payroll();
        const int32_t pago = AnoMesPago();
        FillListaEmpl(Grid->ColList(kRqEmpleado), ctx, true, false, true, 0, 0, pago, true, false, false,
                      ck_SinSueldo->isChecked());
        // mesCerrado_ then decides whether the form may be edited, what ReliqBeforeEdit allows,
        // and whether the detail opens read-only.
        mesCerrado_ = ChkMesCerrado(ctx, pago, true);
        LoadReliqGrid();
        SetReliqEditMode(true);
    });
}

// Rows are filtered by the payment month and the cost centre (-1 when the combo has no data). The
// row count is shown under the buttons.
void FrmReliquidaciones::LoadReliqGrid() {
    const int32_t n = qsr::LoadReliqGrid(Payroll(), DbSession.Db, AnoMesPago(), CbGetData(Cb_CCosto, -1), *Grid,
                                          &cargadas_);
    La_nRec->setText(QStr(" " + Format(n, "#,##0")));
}

void FrmReliquidaciones::SetReliqEditMode(bool bEdit) {
    EnableReliqControls(bEdit);
    Grid->SetLocked(!bEdit);
}

// The form's edit state depends on the month being open and on PrivIngRemu, whatever bEdit is.
// Imprimir, Copiar and Detalle are always enabled, and the month combos are unlocked.
void FrmReliquidaciones::EnableReliqControls(bool bEdit) {
    SetFormEdit(this, !mesCerrado_ && TienePriv(Payroll(), PrivIngRemu));
    bt_Buscar->setEnabled(!bEdit);
    for (QPushButton* b : {bt_Prt, Bt_CopyExcel, Bt_Detalle}) b->setEnabled(true);
    for (QWidget* c : {static_cast<QWidget*>(cb_Ano), static_cast<QWidget*>(cb_Mes)}) SetLocked(c, false);
}

// Called after any change to the rows. It disables month and year so the clerk cannot switch
// months with edits pending. A reload after saving, or Calc, enables them again.
void FrmReliquidaciones::Pendiente() {
    cb_Mes->setEnabled(false);
    cb_Ano->setEnabled(false);
}

// If an exception occurs, editing is refused (kEditNone) and the error is shown. A text cell is
// limited to e.largo characters, or 32767 when e.largo is 0.
void FrmReliquidaciones::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    try {
        const EditorCeldaReliq e = ReliqBeforeEdit(*Grid, row, col, mesCerrado_, marca_);
        kind = e.tipo;
        if (kind == kEditText) Grid->TextEditor()->setMaxLength(e.largo > 0 ? e.largo : 32767);
    } catch (const std::exception& e) {
        kind = kEditNone;
        SetErr(e);
        MsgErr(e.what());
    }
}

// For the two list columns, the chosen item's data is read before validation. A false result or an
// exception cancels the edit with 2.
void FrmReliquidaciones::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    try {
        EleccionReliq e;
        if (col == kRqEmpleado) e.idEmpl = CbGetData(Grid->ColList(kRqEmpleado), 0);
        if (col == kRqTipo) e.tipo = CbGetData(Grid->ColList(kRqTipo), kTipoImpTrib);
        if (!ReliqAfterEdit(Payroll(), *Grid, row, col, texto, CbGetData(cb_Ano, 0), AnoMesPago(), e)) {
            cancel = 2;
            return;
        }
        // An accepted edit holds the month until the rows are saved.
        Pendiente();
    } catch (const std::exception& e) {
        cancel = 2;
        SetErr(e);
        MsgErr(e.what());
    }
}

void FrmReliquidaciones::Grid_Click() {
    // The heading of the mark column marks or unmarks every row.
    if (Grid->MouseRow() >= 0 && Grid->MouseRow() < Grid->FixedRows() && Grid->MouseCol() == kRqMarca)
        MarcaTodasReliq(*Grid, marca_);
}

// Works only on a data row with an employee, after a confirmation. The month is held only when
// BorraFilaReliq reports a change.
void FrmReliquidaciones::bt_Del_Click() {
    const int32_t r = Grid->Row();
    if (r < kFilaDatosReliq || TrimBlanks(Grid->TextMatrix(r, kRqEmpleado)).empty()) return;
    if (!Confirma("¿ Esta seguro de eliminar esta reliquidación ?", true)) return;
    if (BorraFilaReliq(*Grid, r)) Pendiente();
}

// Commits an open cell edit first so its text is saved too. carga is handed to SaveReliqGrid to
// reload the stored rows and free the month. The result is false when an error was shown.
bool FrmReliquidaciones::SaveReliqGrid() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    bool grabado = false;
    // The month is held while the grid has edits: a refusal offers the
    // stored rows at once.
    const CargaGuardados carga = [this] {
        LoadReliqGrid();
        SetReliqEditMode(true);
        cb_Mes->setEnabled(true);
        cb_Ano->setEnabled(true);
    };
    MuestraError([&] {
        grabado = qsr::SaveReliqGrid(Payroll(), *Grid, AnoMesPago(), Utf8(windowTitle()), bMsg_, &cargadas_, carga);
    });
    return grabado;
}

// Month and year are enabled again even when the computation fails.
void FrmReliquidaciones::Calc(bool bForce) {
    MuestraError([&] {
        CalcReliqGrid(Payroll(), *Grid, bForce);
    });
    cb_Mes->setEnabled(true);
    cb_Ano->setEnabled(true);
}

// Saves first and stops if the save fails. The button stays disabled while computing, and the rows
// are read again to show the results.
void FrmReliquidaciones::bt_Calc_Click() {
    if (!Confirma("Antes de calcular se grabará la información.\r\n¿ Desea continuar ?")) return;
    if (!SaveReliqGrid()) return;
    bt_Calc->setEnabled(false);
    {
        RelojEspera reloj;
        Calc(false);
        MuestraError([this] { LoadReliqGrid(); });
    }
    bt_Calc->setEnabled(true);
}

// Saves, computes without forcing, and closes as accepted. Calc shows its own errors, so accept()
// follows them too.
void FrmReliquidaciones::bt_Ok_Click() {
    if (!SaveReliqGrid()) return;
    {
        RelojEspera reloj;
        Calc(false);
    }
    accept();
}

bool FrmReliquidaciones::HayCambiosSinGrabar() { return FilasSinGrabar(*Grid, kRqEstado, *bt_Ok); }

// Closing with unsaved changes does what Aceptar does. Returns true only when the window ended
// accepted.
bool FrmReliquidaciones::GrabaAlCerrar() {
    bt_Ok_Click();
    return result() == QDialog::Accepted;
}

// Passes the row's stored values to the detail window. A closed month opens it with findCierre,
// and then nothing is written back.
void FrmReliquidaciones::Bt_Detalle_Click() {
    const int32_t r = Grid->Row();
    if (r < kFilaDatosReliq || Entero(*Grid, r, kRqIdEmpl) <= 0) return;
    int32_t monto = CLngVb(ValDbl(Grid->TextMatrix(r, kRqMonto)));
    int32_t tipo = Entero(*Grid, r, kRqImpTrib);
    int32_t desde = Entero(*Grid, r, kRqInicio);
    int32_t hasta = Entero(*Grid, r, kRqTermino);
    const int32_t res = FrmReliq::Edit(this, Entero(*Grid, r, kRqIdReliq), Entero(*Grid, r, kRqIdEmpl), AnoMesPago(),
                                       desde, hasta, monto, tipo, mesCerrado_, false);
    if (res != 1 || mesCerrado_) return;
    RelojEspera reloj;
    MuestraError([&] {
        // The returned values go into the row, which is saved and marked "M" in its change column.
        // Only a confirmed save is followed by a forced calculation and a reload.
        EscribeDetalleReliq(*Grid, r, desde, hasta, monto, tipo);
        const bool grabado = SaveReliqGrid();
        Grid->SetTextMatrix(r, kRqCambio, "M");
        // A save not stored (or not known to be) keeps the rows as typed:
        // the calculation and the reading would put the stored ones in
        // their place.
        if (!grabado) return;
        Calc(true);
        LoadReliqGrid();
    });
}

// Lays the strip over the month's group box; Cancelar there just hides it again.
void FrmReliquidaciones::Bt_ModMasiv_Click() {
    Fr_ModMasiv->move(Fr_Mes->x(), Fr_Mes->y());
    Fr_ModMasiv->show();
    Fr_ModMasiv->raise();
}

// A month or year left without data makes that end 0, and ChkModMasiva decides whether to accept
// it.
void FrmReliquidaciones::Bt_AplicarMod_Click() {
    ModMasiva m;
    m.monto = CLngVb(ValDbl(Utf8(Tx_Monto->text())));
    m.descrip = Utf8(Tx_Descrip->text());
    auto mes = [](QComboBox* cm, QComboBox* ca) {
        const int32_t mm = CbGetData(cm, 0);
        const int32_t aa = CbGetData(ca, 0);
        return mm > 0 && aa > 0 ? aa * 100 + mm : 0;
    };
    m.desde = mes(Cb_MesMD, Cb_AnoMD);
    m.hasta = mes(Cb_MesMH, Cb_AnoMH);
    const std::string aviso = ChkModMasiva(m, AnoMesPago());
    if (!aviso.empty()) {
        Informa({TipoAviso::Advertencia, aviso});
        return;
    }
    // Exactly the employees of the list: those the question counts.
    QComboBox* lista = Grid->ColList(kRqEmpleado);
    // The list is built here so the count in the question matches the employees the modification
    // receives.
    std::vector<EmpleadoReliq> empleados;
    for (int i = 0; i < lista->count(); ++i)
        empleados.push_back({lista->itemData(i).toInt(), Utf8(lista->itemText(i))});
    if (!Confirma("Está seguro de aplicar este monto a los " + std::to_string(empleados.size()) +
                      " empleados ?\r\nSe eliminarán del libro de remuneraciones aquellas que sean afectadas.",
                  true))
        return;
    // aplicada stays false when AplicaModMasiva throws, and the strip stays open for correction.
    bool aplicada = false;
    MuestraError([&] {
        AplicaModMasiva(Payroll(), *Grid, m, empleados);
        aplicada = true;
    });
    if (!aplicada) return;
    Fr_ModMasiv->hide();
    bMsg_ = false;
    Pendiente();
}

// Each marked row runs the detail window unattended (findCierre and bPrt), which computes and
// prints its report. The loop stops at the first row without an employee id, and n counts the
// reports attempted.
void FrmReliquidaciones::bt_PrtDetalles_Click() {
    if (SelPrinter(false, false) != 0) return;
    int32_t n = 0;
    {
        RelojEspera reloj;
        bt_PrtDetalles->setEnabled(false);
        // Redraw is off for the whole loop and back on even after an error, since MuestraError
        // catches it.
        Grid->SetRedraw(false);
        MuestraError([&] {
            for (int32_t r = kFilaDatosReliq; r < Grid->Rows(); ++r) {
                const int32_t idEmpl = Entero(*Grid, r, kRqIdEmpl);
                if (idEmpl <= 0) break;
                if (!FilaMarcadaReliq(*Grid, r)) continue;
                int32_t monto = CLngVb(ValDbl(Grid->TextMatrix(r, kRqMonto)));
                int32_t tipo = Entero(*Grid, r, kRqImpTrib);
                int32_t desde = Entero(*Grid, r, kRqInicio);
                int32_t hasta = Entero(*Grid, r, kRqTermino);
                FrmReliq::Edit(this, Entero(*Grid, r, kRqIdReliq), idEmpl, AnoMesPago(), desde, hasta, monto, tipo, true,
                               true);
                ++n;
            }
        });
        Grid->SetRedraw(true);
        bt_PrtDetalles->setEnabled(true);
    }
    if (n == 0) Informa({TipoAviso::Advertencia, "Debe seleccionar al menos una reliquidación."});
}

// Two titles: the window title and the month. No totals are set here.
void FrmReliquidaciones::SetUpReliqPrint() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({Utf8(windowTitle()), Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText())});
    std::vector<int32_t> anchos;
    for (int32_t c = 0; c < kColsReliq; ++c) anchos.push_back(Grid->ColWidth(c));
    p.SetColWi(anchos);
    p.SetTotal({""});
    p.NTotLines = 0;
}

// Does nothing for an empty list. The totals are computed from the grid, then replace the empty
// set that SetUpReliqPrint leaves.
void FrmReliquidaciones::bt_Prt_Click() {
    if (TrimBlanks(Grid->TextMatrix(kFilaDatosReliq, kRqEmpleado)).empty()) return;
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid& prt) {
        const std::vector<std::string> totales = TotalesReliq(*Grid);
        SetUpReliqPrint();
        prt.SetTotal(totales);
        prt.NTotLines = 1;
    });
}

// The header holds the title, the company and the month, one per line, above the grid's text.
void FrmReliquidaciones::Bt_CopyExcel_Click() {
    GridToClip(*Grid,
               Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\nMes: \t" + Utf8(cb_Mes->currentText()) +
                   " " + Utf8(cb_Ano->currentText()),
               false, false);
}

void FrmReliquidaciones::resizeEvent(QResizeEvent* e) {
    DialogoEdicion::resizeEvent(e);
    if (!cargando_) Form_Resize();
}

// x is the window width less the button column and the margin. The grid fills up to one margin
// before x and down to the bottom margin, and the buttons and the count move to x.
void FrmReliquidaciones::Form_Resize() {
    if (isMinimized()) return;
    const int32_t x = std::max(0, width() * kTwipsPerPixel - kAnchoBotones - kMargenReliquidaciones);
    Grid->SetWidth(std::max(0, x - Grid->Left() - kMargenReliquidaciones));
    Grid->SetHeight(std::max(0, height() * kTwipsPerPixel - Grid->Top() - kMargenReliquidaciones));
    for (QWidget* w : {static_cast<QWidget*>(bt_Ok), static_cast<QWidget*>(bt_Cerrar),
                       static_cast<QWidget*>(bt_Calc), static_cast<QWidget*>(bt_Del),
                       static_cast<QWidget*>(Bt_Detalle), static_cast<QWidget*>(bt_Prt),
                       static_cast<QWidget*>(bt_PrtDetalles), static_cast<QWidget*>(Bt_CopyExcel),
                       static_cast<QWidget*>(La_nRec)})
        w->move(PxReliquidaciones(x), w->y());
    if (isMaximized()) GridAddRow(*Grid, 0);
}

}  // namespace qsr
