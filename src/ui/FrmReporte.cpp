// The report window frame (see FrmReporte.h).
#include "ui/FrmReporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridSetup.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// Twips are converted to pixels by integer division, which truncates any remainder.
int PxReporte(int32_t twips) { return twips / kTwipsPerPixel; }

}  // namespace

void FillCbCCosto(QComboBox* combo, bool bTodos) {
    combo->clear();
    const ItemsLista lista = ItemsCCosto(Payroll(), bTodos);
    for (size_t i = 0; i < lista.items.size(); ++i)
        CbAddItem(combo, lista.items[i].texto, lista.items[i].dato, int32_t(i) == lista.seleccion);
}

FrmReporte::FrmReporte(QWidget* parent, const char* nombre, int32_t anchoTwips, int32_t altoTwips)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(nombre));
    // The windows are laid out in twips for a listing's small font (Arial 8,
    // whose metrics Liberation Sans shares), which their grids print in too.
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    // The window's size is given in twips and converted to pixels like every control placed with
    // Ubica.
    resize(PxReporte(anchoTwips), PxReporte(altoTwips));
}

FrmReporte::~FrmReporte() = default;

void FrmReporte::Ubica(QWidget* w, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    w->setGeometry(PxReporte(x), PxReporte(y), PxReporte(ancho), PxReporte(alto));
}

QComboBox* FrmReporte::NuevoCombo(const char* nombre, int32_t x, int32_t y, int32_t ancho) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nombre));
    // Combos get a fixed height of 315 twips; labels get 255 and checks 285.
    Ubica(c, x, y, ancho, 315);
    return c;
}

QPushButton* FrmReporte::NuevoBoton(const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho,
                                    int32_t alto, const char* tooltip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(nombre));
    // With autoDefault off, pressing Enter in a selector does not press the button that last had
    // focus.
    b->setAutoDefault(false);
    // The tooltip is dereferenced, so it must never be null. An empty string means no tooltip.
    if (*tooltip) b->setToolTip(QString::fromUtf8(tooltip));
    Ubica(b, x, y, ancho, alto);
    return b;
}

QLabel* FrmReporte::NuevaEtiqueta(const char* texto, int32_t x, int32_t y, int32_t ancho, const char* nombre) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    if (*nombre) l->setObjectName(QString::fromLatin1(nombre));
    Ubica(l, x, y, ancho, 255);
    return l;
}

QCheckBox* FrmReporte::NuevoCheck(const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho,
                                  const char* tooltip) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QString::fromLatin1(nombre));
    if (*tooltip) c->setToolTip(QString::fromUtf8(tooltip));
    Ubica(c, x, y, ancho, 285);
    return c;
}

FlexGrid* FrmReporte::NuevoGrid(const char* nombre, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    auto* g = new FlexGrid(this);
    g->setObjectName(QString::fromLatin1(nombre));
    // The grid is placed through its own twip setters rather than Ubica.
    g->SetLeft(x);
    g->SetTop(y);
    g->SetWidth(ancho);
    g->SetHeight(alto);
    return g;
}

void FrmReporte::Selector(QComboBox* combo) {
    // Choosing from code marks the result stale too, like the user's choice.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { EnableResult(false); });
}

void FrmReporte::Selector(QCheckBox* check) {
    connect(check, &QCheckBox::toggled, this, [this] { EnableResult(false); });
}

void FrmReporte::LlenaMeses() {
    CbFillMesTrabajo(cb_Mes);
}

void FrmReporte::Abre(bool buscar) {
    // Only controls the window has already created get handlers, so Abre must run after the
    // controls are built. A second call would connect every handler twice.
    if (Grid) Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    if (bt_Buscar) connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    if (bt_Prt) connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    if (Bt_CopyExcel) connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    // With buscar false the window opens stale: print and copy are disabled and only "Buscar" is
    // usable.
    if (buscar)
        bt_Buscar_Click();
    else
        EnableResult(false);
}

void FrmReporte::EnableResult(bool actual) {
    if (bt_Prt) bt_Prt->setEnabled(actual);
    if (Bt_CopyExcel) Bt_CopyExcel->setEnabled(actual);
    if (bt_Buscar) bt_Buscar->setEnabled(!actual);
}

// A window without a "Buscar" button always counts as current. Otherwise the result is current
// while the button is disabled.
bool FrmReporte::Actual() const { return !bt_Buscar || !bt_Buscar->isEnabled(); }

void FrmReporte::bt_Buscar_Click() {
    // On an error the query's own message has been shown; the grid keeps
    // what was built.
    RelojEspera reloj;
    MuestraError([this] {
        Cargar();
        // The result is marked current only after Cargar has returned.
        EnableResult(true);
    });
}

bool FrmReporte::SinDatos() const {
    // The result counts as empty when there is no grid, no data row, or a blank first cell (after
    // trimming) in the first data row.
    return !Grid || Grid->Rows() <= Grid->FixedRows() || TrimBlanks(Grid->TextMatrix(Grid->FixedRows(), 0)).empty();
}

void FrmReporte::Beep() { GetMsgSink().Beep(vbExclamation); }

void FrmReporte::bt_Prt_Click() {
    if (SinDatos()) {
        // beepSinDatos_ is false unless a window sets it, so an empty print is silent by default.
        if (beepSinDatos_) Beep();
        return;
    }
    if (!PuedeImprimir()) return;
    // A non-zero result from the printer selection stops the print.
    if (SelPrinter(false, false) != 0) return;
    // The titles are set inside the prepare step, under the wait cursor and before the print. The
    // printer argument is not used here.
    ImprimeGrilla([this](ClsPrtFlxGrid&) { SetPrtTitles(); });
}

bool FrmReporte::PuedeCopiar() {
    // A stale result refuses the copy with the warning sound.
    if (Actual()) return true;
    Beep();
    return false;
}

void FrmReporte::Bt_CopyExcel_Click() {
    if (!PuedeCopiar()) return;
    ClipCopy(TextoCopia());
}

void FrmReporte::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    if (IsCopyKey(keyCode, shift)) Bt_CopyExcel_Click();
}

std::string FrmReporte::TituloCopia() const {
    // The lines are joined with CR-LF. A missing month or year combo contributes empty text,
    // leaving "Mes: \t" followed by a single space.
    std::string t = Utf8(windowTitle()) + "\r\n" + EmpresaActual.RazonSoc + "\r\n";
    t += "Mes: \t" + (cb_Mes ? Utf8(cb_Mes->currentText()) : std::string()) + " " +
         (cb_Ano ? Utf8(cb_Ano->currentText()) : std::string());
    return t;
}

}  // namespace qsr
