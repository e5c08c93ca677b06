// The declaration workbook windows (see FrmPlanillas.h).
#include "ui/reports/FrmPlanillas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/AppState.h"
#include "common/Msg.h"
#include "db/DbSession.h"
#include "payroll/PayrollContext.h"
#include "services/ExtInfo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// Layout values are written in twips and divided by this with integer division: 7200 gives 480
// pixels, and 255 gives 17.
constexpr int kTwips = 15;  // twips per pixel of the layout

void Ubica(QWidget* w, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    w->setGeometry(x / kTwips, y / kTwips, ancho / kTwips, alto / kTwips);
}

// Word-wrapped label owned by padre and placed by Ubica.
QLabel* Etiqueta(QWidget* padre, const char* texto, int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setWordWrap(true);
    Ubica(l, x, y, ancho, alto);
    return l;
}

}  // namespace

// The afp flag picks the object names, title and notes, and creates Ch_DecNoPago only for the AFP
// window; for Isapres that pointer stays null, and the code checks it before use.
FrmPlanilla::FrmPlanilla(QWidget* parent, bool afp) : QDialog(parent), afp_(afp) {
    setObjectName(afp ? QStringLiteral("FrmPlanillaAFP") : QStringLiteral("FrmPlanillaIsapres"));
    setWindowTitle(afp ? QStringLiteral("Planillas A.F.P.") : QStringLiteral("Planillas Isapres"));
    resize(7200 / kTwips, 6600 / kTwips);
    Etiqueta(this, "Mes:", 240, 285, 500, 255);
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    Ubica(cb_Mes, 780, 240, 1500, 315);
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    Ubica(cb_Ano, 2340, 240, 1000, 315);
    Ls = new QListWidget(this);
    Ls->setObjectName(afp ? QStringLiteral("Ls_Afp") : QStringLiteral("Ls_Isapres"));
    Ubica(Ls, 240, 660, 3100, 2700);
    if (afp) {
        Ch_DecNoPago = new QCheckBox(QStringLiteral("Declaración y no pago"), this);
        Ch_DecNoPago->setObjectName(QStringLiteral("Ch_DecNoPago"));
        Ubica(Ch_DecNoPago, 3600, 660, 3300, 285);
    }
    bt_Ok = new QPushButton(QStringLiteral("Ver"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    Ubica(bt_Ok, 3600, 1100, 1300, 375);
    bt_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cerrar->setObjectName(QStringLiteral("bt_Cerrar"));
    Ubica(bt_Cerrar, 5100, 1100, 1300, 375);
    // The notes stack down from a running y. For AFP, the law note is at 3480, the general note at
    // 4020, the employees note at 4800 and tx_Fn at 5160. For Isapres they are at 3480, 4260 and
    // 4620.
    int32_t y = 3480;
    if (afp) {
        Etiqueta(this,
                 "En el caso de estar acogido a la ley 21227, se suma la cotización normal y la de la ley 21227, lo "
                 "mismo se hace con los imponibles.",
                 240, y, 6700, 480);
        y += 540;
    }
    Etiqueta(this,
             "Las planillas incluyen sumas de datos, verifique que los rangos incluya todos los datos necesarios. "
             "Pueden haber datos que no se incluyen en estas planillas y que sólo se incluyen en la generación de "
             "archivos.",
             240, y, 6700, 720);
    y += 780;
    Etiqueta(this,
             afp ? "Sólo se incluyen los empleados que ya tienen emitida su liquidación."
                 : "Sólo se incluyen los empleados que ya emitida su  liquidación.",
             240, y, 6700, 255);
    y += 360;
    tx_Fn = new QLineEdit(this);
    tx_Fn->setObjectName(QStringLiteral("tx_Fn"));
    tx_Fn->setReadOnly(true);
    Ubica(tx_Fn, 240, y, 6700, 315);

    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    // Picking another institution clears "Declaración y no pago", so it must be chosen again for
    // each one.
    if (Ch_DecNoPago)
        connect(Ls, &QListWidget::currentRowChanged, this, [this] { Ch_DecNoPago->setChecked(false); });
}

// The combos are connected only after they are filled, so filling does not reload the list; one
// explicit LlenaLista follows. An open command shorter than five characters leaves Ver disabled.
void FrmPlanilla::Carga() {
    CbFillMesTrabajo(cb_Mes);
    FillCbAno(cb_Ano, -1, 1);
    for (QComboBox* c : {cb_Mes, cb_Ano}) connect(c, &QComboBox::currentIndexChanged, this, [this] { LlenaLista(); });
    LlenaLista();
    if (ExtXls.OpenCmd.size() < 5) {
        Informa({TipoAviso::Advertencia, "No hay un programa definido para abrir archivos con extensión .xls o .xlsx."});
        bt_Ok->setEnabled(false);
    }
}

void FrmPlanilla::LlenaLista() {
    // This is the same year * 100 + month key that bt_Ok_Click builds; month 4 gives the year
    // followed by 04.
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    MuestraError([&] {
        lista_ = afp_ ? AfpsPlanilla(Payroll(), DbSession.Db, anoMes) : IsapresPlanilla(Payroll(), DbSession.Db, anoMes);
    });
    Ls->clear();
    // The list is rebuilt from lista_ in order, so a list row index is also an index into lista_,
    // which bt_Ok_Click relies on.
    for (const auto& i : lista_) Ls->addItem(QString::fromStdString(i.nombre));
    // With no institutions no row is selected, and Ver then returns at once.
    if (!lista_.empty()) Ls->setCurrentRow(0);
    if (Ch_DecNoPago) Ch_DecNoPago->setChecked(false);
}

void FrmPlanilla::bt_Ok_Click() {
    const int fila = Ls->currentRow();
    // No selection, or a row outside lista_, does nothing.
    if (fila < 0 || static_cast<size_t>(fila) >= lista_.size()) return;
    const int32_t anoMes = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    RelojEspera reloj;
    // Ver stays disabled during generation so it cannot start twice. DoEvents lets the disabled
    // state and wait cursor show, and each progress text from GeneraDeclaracion is written into
    // tx_Fn with events processed.
    bt_Ok->setEnabled(false);
    DoEvents();
    MuestraError([&] {
        GeneraDeclaracion(Payroll(), DbSession.Db, Forma(), lista_[static_cast<size_t>(fila)], anoMes,
                          [this](const std::string& s) {
                              tx_Fn->setText(QString::fromStdString(s));
                              DoEvents();
                          });
    });
    bt_Ok->setEnabled(true);
}

// Carga runs here, once the AFP window is fully built.
FrmPlanillaAFP::FrmPlanillaAFP(QWidget* parent) : FrmPlanilla(parent, true) { Carga(); }

FormaPlanilla FrmPlanillaAFP::Forma() const {
    // Ch_DecNoPago always exists in the AFP window, so it is read without a null check.
    return Ch_DecNoPago->isChecked() ? FormaPlanilla::AfpNoPago : FormaPlanilla::Afp;
}

// Returns 2 however the window is closed.
int32_t FrmPlanillaAFP::Muestra(QWidget* parent) {
    FrmPlanillaAFP f(parent);
    f.exec();
    return 2;
}

FrmPlanillaIsapres::FrmPlanillaIsapres(QWidget* parent) : FrmPlanilla(parent, false) { Carga(); }

int32_t FrmPlanillaIsapres::Muestra(QWidget* parent) {
    FrmPlanillaIsapres f(parent);
    f.exec();
    return 2;
}

}  // namespace qsr
