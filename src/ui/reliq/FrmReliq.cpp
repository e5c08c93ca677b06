// The re-liquidation detail window (see FrmReliq.h).
#include "ui/reliq/FrmReliq.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/PayrollContext.h"
#include "reliq/ListaReliq.h"
#include "reliq/Reliquidar.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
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
#include "ui/FrmReporte.h"

namespace qsr {

namespace {

// Window title; the copied text also starts with it, because Bt_CopyExcel_Click reads
// windowTitle().
constexpr const char* kCaption = "Detalle Reliquidación";
// Columns that "Sólo trabajador" hides: the tax difference in its own
// terms and the employer's contributions.
constexpr int32_t kOcultas[] = {kDrDifImpto, kDrDifUtm, 20, 21, 22, 23, 24, 25, 26, 27, 28};
// Gap in twips that Form_Resize leaves between the grids and the window's right and bottom edges.
constexpr int32_t kMargen = 120;

// Converts twips to pixels by integer division, so any fraction of a pixel is dropped. Every
// layout figure in this file is given in twips.
int Px(int32_t twips) { return twips / kTwipsPerPixel; }
// Each of the four twip values is converted on its own before the widget is placed.
void Ubica(QWidget* w, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    w->setGeometry(Px(x), Px(y), Px(ancho), Px(alto));
}

}  // namespace

// Builds every control first, then loads the data inside MuestraError. The combos that mark the
// result as stale are connected only after loading.
FrmReliq::FrmReliq(QWidget* parent, const Datos& datos, bool findCierre, bool bPrt)
    : QDialog(parent), datos_(datos), findCierre_(findCierre), bPrt_(bPrt) {
    setObjectName(QStringLiteral("FrmReliq"));
    setWindowTitle(QString::fromUtf8(kCaption));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    resize(Px(15240), Px(7800));

    // Each helper places a control from twip coordinates at a fixed height: 255 for labels, 315
    // for combos and boxes, 375 for buttons. A label with no parent given goes on the window
    // itself.
    auto etiqueta = [this](const char* texto, int32_t x, int32_t y, int32_t ancho, QWidget* padre = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), padre ? padre : this);
        Ubica(l, x, y, ancho, 255);
        return l;
    };
    auto combo = [](QWidget* padre, const char* nombre, int32_t x, int32_t y, int32_t ancho) {
        auto* c = new QComboBox(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        Ubica(c, x, y, ancho, 315);
        return c;
    };
    auto caja = [](QWidget* padre, const char* nombre, int32_t x, int32_t y, int32_t ancho) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Ubica(t, x, y, ancho, 315);
        return t;
    };
    // Buttons are not auto-default, so focusing one does not make it the button that Enter
    // presses.
    auto boton = [this](const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        Ubica(b, x, y, ancho, 375);
        return b;
    };

    etiqueta("Empleado:", 120, 180, 800);
    cb_Empleados = combo(this, "cb_Empleados", 960, 120, 3900);
    etiqueta("Año - Mes:", 5040, 180, 800);
    Tx_AnoMes = caja(this, "Tx_AnoMes", 5880, 120, 1100);
    // The payment month is only shown here; its value comes from datos_.mesAct.
    TxtLock(Tx_AnoMes, true);

    Fr_Periodo = new QGroupBox(QString::fromUtf8("Periodo de reliquidación:"), this);
    Fr_Periodo->setObjectName(QStringLiteral("Fr_Periodo"));
    Ubica(Fr_Periodo, 120, 540, 5400, 780);
    // Coordinates inside a group box are relative to that box, not to the window.
    etiqueta("Desde:", 120, 330, 540, Fr_Periodo);
    cb_MesD = combo(Fr_Periodo, "cb_MesD", 660, 270, 1200);
    cb_AnoD = combo(Fr_Periodo, "cb_AnoD", 1890, 270, 780);
    etiqueta("Hasta:", 2790, 330, 540, Fr_Periodo);
    Cb_MesH = combo(Fr_Periodo, "Cb_MesH", 3330, 270, 1200);
    Cb_AnoH = combo(Fr_Periodo, "Cb_AnoH", 4560, 270, 780);

    Fr_Monto = new QGroupBox(QStringLiteral("Monto a reliquidar"), this);
    Fr_Monto->setObjectName(QStringLiteral("Fr_Monto"));
    Ubica(Fr_Monto, 5640, 540, 7080, 780);
    etiqueta("Pesos:", 120, 330, 540, Fr_Monto);
    Tx_Monto = caja(Fr_Monto, "Tx_Monto", 660, 270, 1200);
    etiqueta("Tipo:", 1980, 330, 420, Fr_Monto);
    cb_Tipo = combo(Fr_Monto, "cb_Tipo", 2400, 270, 1320);
    etiqueta("$/UTM", 3840, 330, 540, Fr_Monto);
    tx_UTM = caja(Fr_Monto, "tx_UTM", 4440, 270, 900);
    // The UTM value and the amount in UTMs are filled in by a computation, never typed.
    TxtLock(tx_UTM, true);
    etiqueta("UTMs:", 5460, 330, 540, Fr_Monto);
    Tx_MontoUTM = caja(Fr_Monto, "Tx_MontoUTM", 6000, 270, 960);
    Tx_MontoUTM->setToolTip(QStringLiteral("Monto en UTMs"));
    TxtLock(Tx_MontoUTM, true);

    Bt_Reliq = boton("Bt_Reliq", "Reliquidar", 12840, 780, 1200);
    bt_Ok = boton("bt_Ok", "Aceptar", 13920, 120, 1200);
    bt_Cancel = boton("bt_Cancel", "Cancelar", 13920, 540, 1200);
    bt_Prt = boton("bt_Prt", "&Imprimir", 7200, 120, 1200);
    Bt_CopyExcel = boton("Bt_CopyExcel", "Copiar", 8520, 120, 1200);
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar Excel"));
    ck_SoloTrab = new QCheckBox(QString::fromUtf8("Sólo trabajador"), this);
    ck_SoloTrab->setObjectName(QStringLiteral("ck_SoloTrab"));
    Ubica(ck_SoloTrab, 9840, 165, 1500, 285);
    la_Saldo = etiqueta("Saldo a favor:", 11400, 180, 1080);
    la_Saldo->setObjectName(QStringLiteral("la_Saldo"));
    tx_Saldo = caja(this, "tx_Saldo", 12480, 120, 1200);
    TxtLock(tx_Saldo, true);

    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetLeft(120);
    Grid->SetTop(1440);
    Grid->SetWidth(14880);
    Grid->SetHeight(5400);
    GridTot = new FlexGrid(this);
    GridTot->setObjectName(QStringLiteral("GridTot"));
    // The totals follow the detail's scrolling.
    GridTot->SetScrollBars(0);

    // The amount box is formatted through TxtFmtMonto and takes only signed-integer keys. Every
    // text change reaches Tx_Monto_Change, which ignores changes made while loading.
    SetupMontoBox(Tx_Monto, [this] { TxtFmtMonto(Tx_Monto, 0); });
    SetKeyFilter(Tx_Monto, KeyEnteroSigno);
    connect(Tx_Monto, &QLineEdit::textChanged, this, [this] { Tx_Monto_Change(); });
    connect(Bt_Reliq, &QPushButton::clicked, this, [this] { Bt_Reliq_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(ck_SoloTrab, &QCheckBox::toggled, this, [this] { ck_SoloTrab_Click(); });
    // The copy key in the grid runs the same code as Copiar, including its check that Copiar is
    // enabled.
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (IsCopyKey(code, shift)) Bt_CopyExcel_Click();
    };
    Grid->OnScroll = [this] { GridSyncCols(*GridTot, *Grid); };

    // Errors from loading, including from the computation Form_Load may start, are shown to the
    // clerk. They are not thrown out of the constructor, so the window is still built.
    MuestraError([&] {
        Form_Load();
    });
    // This flag is cleared only after Form_Load. Until then, text set in Tx_Monto and resizes
    // reach neither Tx_Monto_Change nor Form_Resize. The combo connections below come after
    // loading, so filling the combos cannot undo the EnabReliq(false) left by a computation made
    // during the load.
    cargando_ = false;
    // A period or a kind chosen again must be computed again before it is
    // copied or printed; so must the first one.
    for (QComboBox* c : {cb_MesD, cb_AnoD, Cb_MesH, Cb_AnoH, cb_Tipo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { EnabReliq(true); });
}

FrmReliq::~FrmReliq() = default;

// Saves heading rows 0 and 1 so that ck_SoloTrab_Click can blank them and later restore them. The
// totals grid copies the detail's layout and sits 60 twips below it.
void FrmReliq::SetUpForm() {
    SetUpDetReliq(*Grid);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < kColsDetReliq; ++c) titulos_[r][c] = Grid->TextMatrix(r, c);
    GridCopyLayout(*Grid, *GridTot, true);
    GridTot->SetTop(Grid->Top() + Grid->Height() + 60);
    CbAddItem(cb_Tipo, EtiquetaTipoReliq(kTipoImpTrib), kTipoImpTrib, true);
    CbAddItem(cb_Tipo, EtiquetaTipoReliq(kTipoImpon), kTipoImpon, false);
    CbAddItem(cb_Tipo, EtiquetaTipoReliq(kTipoTrib), kTipoTrib, false);
}

// Takes one of two paths. A row with a period uses that row's employee and is computed at once. A
// row without one gets default choices and waits for the clerk.
void FrmReliq::Form_Load() {
    SetUpForm();
    PayrollContext& ctx = Payroll();
    // A zero amount leaves the box empty, and a zero kind leaves the combo as SetUpForm filled it.
    if (datos_.monto != 0) Tx_Monto->setText(QStr(Format(datos_.monto, "#,##0")));
    if (datos_.impTrib != 0) CbSelData(cb_Tipo, TipoReliq(datos_.impTrib));
    Tx_AnoMes->setText(QStr(FmtAnoMes(datos_.mesAct, 0)));
    // With findCierre the amount is locked and Aceptar is disabled, so the clerk can only view,
    // copy and print.
    TxtLock(Tx_Monto, findCierre_);
    bt_Ok->setEnabled(!findCierre_);
    EnabReliq(true);

    // Periods are yyyymm. For example, 202403 gives month 3 (% 100) and year 2024 (/ 100).
    if (datos_.desde > 0 || datos_.hasta > 0) {
        FillListaEmpl(cb_Empleados, ctx, false, false, true, datos_.idEmpl, 0, 0, true);
        CbFillMeses(cb_MesD, datos_.desde % 100);
        CbFillMeses(Cb_MesH, datos_.hasta % 100);
        FillCbAno(cb_AnoD, datos_.desde / 100, 1);
        FillCbAno(Cb_AnoH, datos_.hasta / 100, 1);
        // Computes right away. When bPrt is set, the computation also prints the report and closes
        // the window.
        Bt_Reliq_Click();
        return;
    }
    // A row without a period: any active employee (the private roll only for
    // who may see it), and the twelve months up to the working month.
    FillListaEmpl(cb_Empleados, ctx, true, false, true, 0, 0, 0, true);
    // If the company has no working month, today's month is used instead.
    const int32_t hasta = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes : AnoMesDe(Today());
    // For example, hasta 202403 less eleven months gives desde 202304, which spans twelve months
    // counting both ends.
    const int32_t desde = AnoMesAdd(hasta, -11);
    CbFillMeses(cb_MesD, desde % 100);
    CbFillMeses(Cb_MesH, hasta % 100);
    FillCbAno(cb_AnoD, desde / 100, 1);
    FillCbAno(Cb_AnoH, hasta / 100, 1);
    // A row without a period has nothing to return, so Aceptar is hidden and Cancelar moves into
    // its place.
    bt_Ok->hide();
    bt_Cancel->move(bt_Cancel->x(), bt_Ok->y());
}

// Returns yyyymm, for example March with 2024 gives 202403. Returns 0 when either the month or the
// year has no data.
int32_t FrmReliq::MesDe(QComboBox* mes, QComboBox* ano) const {
    const int32_t m = CbGetData(mes, 0);
    const int32_t a = CbGetData(ano, 0);
    return m > 0 && a > 0 ? a * 100 + m : 0;
}

void FrmReliq::Bt_Reliq_Click() {
    if (!CajasListasParaGrabar(this)) return;
    const int32_t desde = MesDe(cb_MesD, cb_AnoD);
    const int32_t hasta = MesDe(Cb_MesH, Cb_AnoH);
    const int32_t monto = CLngVb(ValDbl(Utf8(Tx_Monto->text())));
    const int32_t idEmpl = CbGetData(cb_Empleados, 0);
    // Only the first failing check is reported, in the order written. For example, desde 202405
    // with hasta 202403 reports the order even if the amount is also zero. The end month may equal
    // the payment month but may not come after it.
    const char* aviso = hasta < desde               ? "El orden de los meses es inválido."
                        : hasta > datos_.mesAct     ? "El mes de término es posterior al de aplicación."
                        : monto <= 0                ? "El monto a reliquidar es inválido."
                        : idEmpl <= 0               ? "Seleccione un empleado."
                                                    : nullptr;
    if (aviso) {
        Informa({TipoAviso::Advertencia, aviso});
        return;
    }
    RelojEspera reloj;
    // The kind falls back to kTipoImpTrib when the combo has no data.
    MuestraError([&] { Reliquidar(idEmpl, desde, hasta, monto, CbGetData(cb_Tipo, kTipoImpTrib)); });
}

// The shared computation fills both grids. Its notices are shown even when it fails, but the
// amount, the report values and the button states change only on success.
void FrmReliq::Reliquidar(int32_t idEmpl, int32_t desde, int32_t hasta, int32_t monto, int32_t tipo) {
    const ResultadoReliquidar r =
        qsr::Reliquidar(Payroll(), datos_.idReliq, idEmpl, datos_.mesAct, desde, hasta, monto, tipo, *Grid, *GridTot);
    for (const Aviso& a : r.avisos) Informa(a);
    if (!r.hecho) return;
    // Recording the computed amount lets Tx_Monto_Change tell whether the box still matches the
    // computation.
    datos_.monto = monto;
    nMeses_ = r.nMeses;
    cuotaPesos_ = r.cuotaPesos;
    cuotaUTM_ = r.cuotaUTM;
    rut_ = r.rut;
    tx_UTM->setText(QStr(Format(r.utm, "#,##0")));
    Tx_MontoUTM->setText(QStr(Format(r.montoUTM, "0.00")));
    tx_Saldo->setText(QStr(Format(double(r.saldo), "#,##0")));
    // Disables Reliquidar and enables Copiar and Imprimir, which have a computed grid to work on
    // from now on.
    EnabReliq(false);
    // Unattended printing: the window was never shown, and it is closed right after the report is
    // sent.
    if (bPrt_) {
        Imprime();
        close();
    }
}

// Reliquidar is always the opposite of Copiar and Imprimir: there is either a change still to
// compute or a computed result to export.
void FrmReliq::EnabReliq(bool bEnab) {
    Bt_Reliq->setEnabled(bEnab);
    Bt_CopyExcel->setEnabled(!bEnab);
    bt_Prt->setEnabled(!bEnab);
}

// Any typing enables Reliquidar but leaves Copiar and Imprimir as they were. The UTM figure is
// cleared only when the amount differs from the last computed one.
void FrmReliq::Tx_Monto_Change() {
    if (cargando_) return;
    Bt_Reliq->setEnabled(true);
    if (CLngVb(ValDbl(Utf8(Tx_Monto->text()))) != datos_.monto) Tx_MontoUTM->clear();
}

// Returns the boxes' current values even if they were never computed. Edit copies them back to its
// caller after accept().
void FrmReliq::bt_Ok_Click() {
    if (!CajasListasParaGrabar(this)) return;
    datos_.monto = CLngVb(ValDbl(Utf8(Tx_Monto->text())));
    datos_.desde = MesDe(cb_MesD, cb_AnoD);
    datos_.hasta = MesDe(Cb_MesH, Cb_AnoH);
    datos_.impTrib = CbGetData(cb_Tipo, kTipoImpTrib);
    accept();
}

// A width of 0 hides a column in both grids. Heading rows 0 and 1 are blanked, or restored from
// titulos_.
void FrmReliq::ck_SoloTrab_Click() {
    const bool solo = ck_SoloTrab->isChecked();
    for (int32_t c : kOcultas) {
        // Back, a column takes the width of the one three places to its left.
        const int32_t ancho = solo ? 0 : Grid->ColWidth(c - 3);
        Grid->SetColWidth(c, ancho);
        GridTot->SetColWidth(c, ancho);
        for (int32_t r = 0; r < 2; ++r) Grid->SetTextMatrix(r, c, solo ? std::string() : titulos_[r][c]);
    }
}

// Does nothing while Copiar is disabled, which also covers the grid's copy key before any
// computation. Lines end in CR LF and fields are separated by tabs, so a paste into a spreadsheet
// splits them into rows and cells.
void FrmReliq::Bt_CopyExcel_Click() {
    if (!Bt_CopyExcel->isEnabled()) return;
    std::string t = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\n";
    t += "Nombre:\t" + Utf8(cb_Empleados->currentText()) + "\r\n";
    t += "Desde: \t" + Utf8(cb_MesD->currentText()) + " " + Utf8(cb_AnoD->currentText()) + "\tHasta:\t" +
         Utf8(Cb_MesH->currentText()) + " " + Utf8(Cb_AnoH->currentText()) + "\r\n";
    // The detail rows come first, then the totals row after a blank line, then the balance.
    t += GridText(*Grid, "", false, kDrMes, false, false);
    t += "\r\n" + GridText(*GridTot, "", false, -1, false, false);
    t += "Saldo a favor:\t\t" + Utf8(tx_Saldo->text());
    ClipCopy(t);
}

// Does nothing when the first data row has no month, or when SelPrinter returns anything but 0.
void FrmReliq::bt_Prt_Click() {
    if (Grid->TextMatrix(Grid->FixedRows(), kDrMes).empty()) return;
    if (SelPrinter(false, false) != 0) return;
    Imprime();
}

// Serves both Imprimir and unattended printing. impreso_ is set only when ImprimeGrilla reports
// success. The printer's message (lbMsg) is turned off when printing unattended.
void FrmReliq::Imprime() {
    if (Grid->TextMatrix(Grid->FixedRows(), kDrMes).empty()) return;
    if (ImprimeGrilla([this](ClsPrtFlxGrid& prt) {
            SetUpPrt();
            prt.lbMsg = !bPrt_;
        }))
        impreso_ = true;
}

// The report header has four lines: the month, the employee with RUT, the amount in pesos and
// UTMs, and the instalments from the last computation.
void FrmReliq::SetUpPrt() {
    ClsPrtFlxGrid& p = gPrtFlxGrid();
    p.Grid = Grid;
    p.SetTitulos({"Informe de Reliquidación - " + FmtAnoMes(datos_.mesAct, 2),
                  Utf8(cb_Empleados->currentText()) + " - RUT: " + FmtRut(rut_),
                  "Monto a Reliquidar: " + Utf8(Tx_Monto->text()) + " pesos - " + Utf8(Tx_MontoUTM->text()) + " UTMs",
                  std::to_string(nMeses_) + " cuotas de " + Format(cuotaPesos_, "#,##0") + " pesos - " +
                      Format(cuotaUTM_, "#,##0.00") + " UTMs"});
    // Widths are taken as they stand, so columns hidden by "Sólo trabajador" print with width 0.
    std::vector<int32_t> anchos;
    std::vector<std::string> total;
    for (int32_t c = 0; c < kColsDetReliq; ++c) {
        anchos.push_back(Grid->ColWidth(c));
        total.push_back(GridTot->TextMatrix(0, c));
    }
    p.SetColWi(anchos);
    p.SetTotal(total);
    p.NTotLines = 1;
    p.ColObligatoria = kDrMes;
    p.FmtCol = kDrFormato;
}

// Ignored during construction, before Form_Load has set up the grids.
void FrmReliq::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!cargando_) Form_Resize();
}

// The detail grid fills the window less its left position and the margin. The totals grid follows
// 60 twips below it at the same width. Aceptar and Cancelar line up with the grid's right edge,
// never left of x 0.
void FrmReliq::Form_Resize() {
    if (isMinimized()) return;
    // However small the window gets, no size is negative.
    const int32_t ancho = std::max(0, width() * kTwipsPerPixel - Grid->Left() - kMargen);
    const int32_t alto =
        std::max(0, height() * kTwipsPerPixel - GridTot->Height() - Grid->Top() - 60 - kMargen);
    Grid->SetWidth(ancho);
    Grid->SetHeight(alto);
    const int32_t derecha = Grid->Left() + ancho;
    bt_Ok->move(std::max(0, Px(derecha) - bt_Ok->width()), bt_Ok->y());
    bt_Cancel->move(bt_Ok->x(), bt_Cancel->y());
    GridTot->SetTop(Grid->Top() + alto + 60);
    GridTot->SetWidth(ancho);
    if (isMaximized()) GridAddRow(*Grid, 0);
}

// The constructor already computes, and with bPrt also prints, so the bPrt case returns without
// exec().
int32_t FrmReliq::Edit(QWidget* parent, int32_t idReliq, int32_t idEmpl, int32_t mesAct, int32_t& desde,
                       int32_t& hasta, int32_t& monto, int32_t& impTrib, bool findCierre, bool bPrt) {
    const Datos d{idReliq, idEmpl, mesAct, desde, hasta, monto, impTrib};
    FrmReliq f(parent, d, findCierre, bPrt);
    if (bPrt) return 0;
    if (f.exec() != QDialog::Accepted) return 2;
    desde = f.datos_.desde;
    hasta = f.datos_.hasta;
    monto = f.datos_.monto;
    impTrib = f.datos_.impTrib;
    return 1;
}

}  // namespace qsr
