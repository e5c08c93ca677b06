// The cheque layout window (see FrmConfigCheque.h).
#include "ui/reports/FrmConfigCheque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "common/Ini.h"
#include "common/Numbers.h"
#include "grid/KeyFilter.h"
#include "reports/PrtCheque.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// Tooltips for the down/up and left/right offset boxes. Positive values move down or right, and
// negative values move up or left.
constexpr const char* kTipAbajo = "Distancia a desplazar hacia Abajo (si es negativo, hacia Arriba) en twips";
constexpr const char* kTipDerecha =
    "Distancia a desplazar hacia la derecha (si es negativo, hacia Izquierda) en twips";
// On letter paper the top edge is measured from the sheet's bottom edge. On continuous paper it is
// measured from the cheque's top edge, and Cb_Tipo_Click swaps these two tips.
constexpr const char* kTipSupCarta = "Distancia en Twips desde el borde inferior de la hoja";
constexpr const char* kTipSupCont = "Distancia en Twips desde el borde superior del cheque";

// Rounds the box's number to the nearest integer, so "12.6" gives 13. An exact half follows
// std::nearbyint's current rounding mode, which by default makes 2.5 give 2.
int32_t Entero(const QLineEdit* t) { return static_cast<int32_t>(std::nearbyint(ValDbl(Utf8(t->text())))); }

// A zero offset is shown as an empty box.
void Muestra0Vacio(QLineEdit* t, int32_t v) { t->setText(v == 0 ? QString() : QString::number(v)); }

}  // namespace

FrmConfigCheque::FrmConfigCheque(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmConfigCheque"));
    setWindowTitle(QStringLiteral("Configuración Impresión de Cheques"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Tipo papel:"), this), 0, 0);
    Cb_Tipo = new QComboBox(this);
    Cb_Tipo->setObjectName(QStringLiteral("Cb_Tipo"));
    g->addWidget(Cb_Tipo, 0, 1, 1, 2);

    auto* fr = new QGroupBox(QStringLiteral("Posición esquina superior izquierda cheque"), this);
    auto* gf = new QGridLayout(fr);
    // Adds a box to the position group on the given row, with its label on the left and "twips" on
    // the right.
    auto caja = [&](const char* nombre, const char* etiqueta, const char* tip, int fila) {
        auto* t = new QLineEdit(fr);
        t->setObjectName(QString::fromLatin1(nombre));
        if (tip) t->setToolTip(QString::fromUtf8(tip));
        gf->addWidget(new QLabel(QString::fromUtf8(etiqueta), fr), fila, 0);
        gf->addWidget(t, fila, 1);
        gf->addWidget(new QLabel(QStringLiteral("twips"), fr), fila, 2);
        return t;
    };
    Tx_Sup = caja("Tx_Sup", "Borde superior cheque:", kTipSupCarta, 0);
    Tx_Izq = caja("Tx_Izq", "Borde izquierdo cheque:", "Distancia en twips desde el borde izquierdo de la hoja", 1);
    Tx_ValDig = caja("Tx_ValDig", "Bajar Valor en dígitos:", kTipAbajo, 2);
    Tx_ValDigMove = caja("Tx_ValDigMove", "Mover a izq./der. Valor:", kTipDerecha, 3);
    Tx_Fecha = caja("Tx_Fecha", "Bajar Fecha en:", kTipAbajo, 4);
    Tx_FechaMove = caja("Tx_FechaMove", "Mover a izq./der. Fecha:", kTipDerecha, 5);
    Tx_AnoMove = caja("Tx_AnoMove", "Mover a izq./der. año:", kTipDerecha, 6);
    Ch_Omitir2DigAno = new QCheckBox(QStringLiteral("Omitir primeros dos dígitos en el año"), fr);
    Ch_Omitir2DigAno->setObjectName(QStringLiteral("Ch_Omitir2DigAno"));
    gf->addWidget(Ch_Omitir2DigAno, 7, 0, 1, 3);
    Tx_OrdenDe = caja("Tx_OrdenDe", "Bajar Orden De en;", kTipAbajo, 8);
    Tx_OrdenDeMove = caja("Tx_OrdenDeMove", "Mover izq./der. Orden De:", kTipDerecha, 9);
    Tx_LaSuma = caja("Tx_LaSuma", "Bajar La Suma De en", kTipAbajo, 10);
    Tx_LaSumaMove = caja("Tx_LaSumaMove", "Mover izq./der. La Suma De", kTipDerecha, 11);
    g->addWidget(fr, 1, 0, 1, 3);

    auto* nom = new QGroupBox(QStringLiteral("Cheque nominativo"), this);
    auto* gn = new QVBoxLayout(nom);
    Ch_BorrarAlaOrden = new QCheckBox(QStringLiteral("Borrar a la Orden De "), nom);
    Ch_BorrarAlaOrden->setObjectName(QStringLiteral("Ch_BorrarAlaOrden"));
    Ch_BorrarAlPortador = new QCheckBox(QStringLiteral("Borrar al Portador"), nom);
    Ch_BorrarAlPortador->setObjectName(QStringLiteral("Ch_BorrarAlPortador"));
    gn->addWidget(Ch_BorrarAlaOrden);
    gn->addWidget(Ch_BorrarAlPortador);
    g->addWidget(nom, 2, 0, 1, 3);
    // 1440 twips make an inch, so 1440 / 2.54 ≈ 567 per centimetre.
    g->addWidget(new QLabel(QStringLiteral("Nota: 1 cm equivale a 567 twips"), this), 3, 0, 1, 3);

    Bt_Test = new QPushButton(QStringLiteral("Imprimir marca"), this);
    Bt_Test->setObjectName(QStringLiteral("Bt_Test"));
    Bt_Test->setToolTip(QStringLiteral("Imprime marca en el borde superior izquierdo del cheque"));
    Bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    Bt_Ok->setObjectName(QStringLiteral("Bt_Ok"));
    Bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    Bt_Cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    g->addWidget(Bt_Test, 4, 0);
    g->addWidget(Bt_Ok, 4, 1);
    g->addWidget(Bt_Cancel, 4, 2);

    // The nine boxes that lock the type take only whole numbers.
    for (QLineEdit* t : {Tx_Sup, Tx_Izq, Tx_ValDig, Tx_ValDigMove, Tx_Fecha, Tx_FechaMove, Tx_AnoMove, Tx_OrdenDe,
                         Tx_OrdenDeMove}) {
        SetKeyFilter(t, KeyEnteroSigno);
        // Any edit of these nine boxes locks the paper type, so switching type cannot reload the
        // boxes over unsaved values. cargando_ keeps LoadConfig's own setText calls from locking
        // it. The two La Suma boxes do not lock the type.
        connect(t, &QLineEdit::textChanged, this, [this] {
            if (!cargando_) Cb_Tipo->setEnabled(false);
        });
    }
    // Every box holds a figure: a text that is no number is kept and
    // refused, on leaving and on saving, so that none is stored as 0.
    for (QLineEdit* t : {Tx_Sup, Tx_Izq, Tx_ValDig, Tx_ValDigMove, Tx_Fecha, Tx_FechaMove, Tx_AnoMove, Tx_OrdenDe,
                         Tx_OrdenDeMove, Tx_LaSuma, Tx_LaSumaMove})
        SetupMontoBox(t, nullptr, [] {});
    // clicked fires only on user clicks, not on setChecked, so LoadConfig's ticks do not lock the
    // type.
    for (QCheckBox* c : {Ch_Omitir2DigAno, Ch_BorrarAlaOrden, Ch_BorrarAlPortador})
        connect(c, &QCheckBox::clicked, this, [this] { Cb_Tipo->setEnabled(false); });

    CbAddItem(Cb_Tipo, "Hoja carta", kPapelCarta, false);
    CbAddItem(Cb_Tipo, "Papel continuo", kPapelContinuo, false);
    // Starts on the paper type in use. Cb_Tipo_Click is called directly, before its connection
    // exists, to fill the boxes once.
    CbSelData(Cb_Tipo, PrtCheque().TipoPapel);
    Cb_Tipo_Click();
    connect(Cb_Tipo, &QComboBox::currentIndexChanged, this, [this] { Cb_Tipo_Click(); });
    connect(Bt_Ok, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_Ok_Click(); }); });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(Bt_Test, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_Test_Click(); }); });
}

int32_t FrmConfigCheque::Muestra(QWidget* parent) {
    FrmConfigCheque f(parent);
    // Returns 1 when accepted, 2 otherwise.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

// Falls back to letter paper when the combo has no item data.
int16_t FrmConfigCheque::Tipo() const { return static_cast<int16_t>(CbGetData(Cb_Tipo, kPapelCarta)); }

void FrmConfigCheque::Cb_Tipo_Click() {
    Tx_Sup->setToolTip(QString::fromUtf8(Tipo() == kPapelContinuo ? kTipSupCont : kTipSupCarta));
    LoadConfig();
}

void FrmConfigCheque::LoadConfig() {
    cargando_ = true;
    const bool cont = Tipo() == kPapelContinuo;
    const ChequeLayout& c = PrtCheque().Layout;
    // The top and left edges come from the in-memory layout. Every other value is read from the
    // "Cheques" section of the ini file, with keys prefixed "PCont-" for continuous paper, such as
    // "PCont-BajarFecha".
    Tx_Sup->setText(QString::number(cont ? c.BordeSuperiorPCont : c.AlturaCheque));
    Tx_Izq->setText(QString::number(cont ? c.BordeIzqChequePCont : c.BordeIzqCheque));
    const std::string pre = cont ? "PCont-" : "";
    auto n = [&pre](const char* clave) {
        // The ini value is truncated toward zero, so "-12.9" gives -12.
        return static_cast<int32_t>(std::trunc(Val(ReadIni(IniFile, "Cheques", pre + clave, ""))));
    };
    Muestra0Vacio(Tx_ValDig, n("BajarValDig"));
    Muestra0Vacio(Tx_ValDigMove, n("MoverValDig"));
    Muestra0Vacio(Tx_Fecha, n("BajarFecha"));
    Muestra0Vacio(Tx_FechaMove, n("MoverFecha"));
    Muestra0Vacio(Tx_AnoMove, n("MoverAno"));
    Muestra0Vacio(Tx_OrdenDe, n("BajarOrdenDe"));
    Muestra0Vacio(Tx_OrdenDeMove, n("MoverOrdenDe"));
    Muestra0Vacio(Tx_LaSuma, n("BajarLaSuma"));
    Muestra0Vacio(Tx_LaSumaMove, n("MoverLaSuma"));
    // Any nonzero value in the ini ticks the box.
    Ch_Omitir2DigAno->setChecked(n("Omitir2DigAno") != 0);
    Ch_BorrarAlaOrden->setChecked(n("BorrarOrden") != 0);
    Ch_BorrarAlPortador->setChecked(n("BorrarPortador") != 0);
    // A fresh load is unedited, so the paper type is unlocked again.
    Cb_Tipo->setEnabled(true);
    cargando_ = false;
}

void FrmConfigCheque::Bt_Ok_Click() {
    // Stops here while any box holds text that is not a number.
    if (!CajasListasParaGrabar(this)) return;
    ClsPrtCheque& prt = PrtCheque();
    // A copy of the layout is edited. Only the chosen paper's fields change, so the other paper's
    // settings are kept.
    ChequeLayout c = prt.Layout;
    const int16_t tipo = Tipo();
    if (tipo == kPapelContinuo) {
        c.BordeSuperiorPCont = Entero(Tx_Sup);
        c.BordeIzqChequePCont = Entero(Tx_Izq);
        c.BajarValDigPCont = Entero(Tx_ValDig);
        c.MoverValDigPCont = Entero(Tx_ValDigMove);
        c.BajarFechaPCont = Entero(Tx_Fecha);
        c.MoverFechaPCont = Entero(Tx_FechaMove);
        c.Omitir2DigAnoPCont = Ch_Omitir2DigAno->isChecked();
        c.MoverAnoPCont = Entero(Tx_AnoMove);
        c.BajarOrdenDePCont = Entero(Tx_OrdenDe);
        c.MoverOrdenDePCont = Entero(Tx_OrdenDeMove);
        c.BorrarALaOrdenPCont = Ch_BorrarAlaOrden->isChecked();
        c.BorrarAlPortadorPCont = Ch_BorrarAlPortador->isChecked();
        c.BajarLaSumaPCont = Entero(Tx_LaSuma);
        c.MoverLaSumaPCont = Entero(Tx_LaSumaMove);
    } else {
        c.AlturaCheque = Entero(Tx_Sup);
        c.BordeIzqCheque = Entero(Tx_Izq);
        c.BajarValDig = Entero(Tx_ValDig);
        c.MoverValDig = Entero(Tx_ValDigMove);
        c.BajarFecha = Entero(Tx_Fecha);
        c.MoverFecha = Entero(Tx_FechaMove);
        c.Omitir2DigAno = Ch_Omitir2DigAno->isChecked();
        c.MoverAno = Entero(Tx_AnoMove);
        c.BajarOrdenDe = Entero(Tx_OrdenDe);
        c.MoverOrdenDe = Entero(Tx_OrdenDeMove);
        c.BorrarALaOrden = Ch_BorrarAlaOrden->isChecked();
        c.BorrarAlPortador = Ch_BorrarAlPortador->isChecked();
        c.BajarLaSuma = Entero(Tx_LaSuma);
        c.MoverLaSuma = Entero(Tx_LaSumaMove);
    }
    // Saved before the in-memory layout and type are updated. If saving throws, both stay as they
    // were and the dialog stays open.
    GrabaCfgCheque(tipo, c);
    prt.Layout = c;
    // The paper type just saved becomes the one in use.
    prt.TipoPapel = tipo;
    accept();
}

void FrmConfigCheque::Bt_Test_Click() {
    // Nothing is printed if the printer dialog is cancelled. The mark is printed by PrtCheque with
    // only the printer passed, so values typed here and not yet accepted are not used.
    if (!DlgPrintSetup(this)) return;
    PrtCheque().PrtMarca(Printer());
}

}  // namespace qsr
