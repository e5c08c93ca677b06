// The mass change dialog (see FrmModMasiv.h).
#include "ui/monthly/FrmModMasiv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/SueldosMasivo.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"

namespace qsr {

// The dialog is laid out with fixed geometry. Each option's radio button sits in its own group
// box, so Qt's per-parent auto exclusivity would not link them. Auto exclusivity is turned off,
// and the click handlers below keep exactly one option checked by hand.
FrmModMasiv::FrmModMasiv(QWidget* parent, int32_t anoMes) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmModMasiv"));
    setWindowTitle(QStringLiteral("Parametros modificación masiva"));
    resize(430, 250);
    // The formatted month is shown in the info box and is also written into the cost-centre
    // description.
    const std::string mes = FmtAnoMes(anoMes, 2);

    tx_Info = new QLineEdit(QStr(mes), this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    tx_Info->setGeometry(12, 10, 406, 22);

    auto* frValores = new QGroupBox(this);
    frValores->setGeometry(12, 40, 406, 88);
    op_Mod_0 = new QRadioButton(QStringLiteral("Valores"), frValores);
    op_Mod_0->setObjectName(QStringLiteral("op_Mod_0"));
    op_Mod_0->setAutoExclusive(false);
    op_Mod_0->setGeometry(8, 6, 120, 20);
    auto* laCampo = new QLabel(QStringLiteral("Campo:"), frValores);
    laCampo->setGeometry(8, 32, 60, 20);
    Cb_Campo = new QComboBox(frValores);
    Cb_Campo->setObjectName(QStringLiteral("Cb_Campo"));
    Cb_Campo->setGeometry(70, 32, 130, 22);
    auto* laTipo = new QLabel(QStringLiteral("Tipo"), frValores);
    laTipo->setGeometry(212, 32, 40, 20);
    cb_Tipo = new QComboBox(frValores);
    cb_Tipo->setObjectName(QStringLiteral("cb_Tipo"));
    cb_Tipo->setGeometry(250, 32, 140, 22);
    auto* laValor = new QLabel(QStringLiteral("Adicional:"), frValores);
    laValor->setGeometry(8, 60, 60, 20);
    Tx_Valor = new QLineEdit(frValores);
    Tx_Valor->setObjectName(QStringLiteral("Tx_Valor"));
    Tx_Valor->setAlignment(Qt::AlignRight);
    Tx_Valor->setGeometry(70, 60, 100, 22);
    La_Porc = new QLabel(QStringLiteral("%"), frValores);
    La_Porc->setObjectName(QStringLiteral("La_Porc"));
    La_Porc->setGeometry(174, 60, 20, 20);

    auto* frCC = new QGroupBox(this);
    frCC->setGeometry(12, 134, 406, 74);
    op_Mod_1 = new QRadioButton(QStringLiteral("Centros de Costo"), frCC);
    op_Mod_1->setObjectName(QStringLiteral("op_Mod_1"));
    op_Mod_1->setAutoExclusive(false);
    op_Mod_1->setGeometry(8, 6, 160, 20);
    tx_CC = new QPlainTextEdit(frCC);
    tx_CC->setObjectName(QStringLiteral("tx_CC"));
    tx_CC->setGeometry(8, 28, 390, 40);
    tx_CC->setPlainText(QStr("Para cada trabajador, asignar el Centro de Costo que tiene en " + mes +
                             " a los meses anteriores en que no tenga un Centro de Costo ya asignado."));
    TxtLock(tx_CC, true);

    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setAutoDefault(false);
    bt_Ok->setGeometry(234, 216, 88, 26);
    bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setAutoDefault(false);
    bt_Cancel->setGeometry(330, 216, 88, 26);

    CbAddItem(Cb_Campo, "Sueldo base", kMasivoSueldoBase, true);
    CbAddItem(Cb_Campo, "Movilización", kMasivoMovilizacion, false);
    CbAddItem(Cb_Campo, "Colación", kMasivoColacion, false);
    CbAddItem(cb_Tipo, "Porcentaje", kMasivoPorcentaje, true);
    CbAddItem(cb_Tipo, "Fijo", kMasivoFijo, false);
    op_Mod_0->setChecked(true);
    // This runs once after the lists are filled, so that Tipo and the "%" label match the default
    // kind before any signal fires.
    cb_Tipo_Click();

    // The key filter admits a sign as well as decimals, so a negative value can be entered.
    SetKeyFilter(Tx_Valor, KeyDecimalSigno);
    SetupMontoBox(Tx_Valor, [this] { Tx_Valor_LostFocus(); }, [this] { Tx_Valor_GotFocus(); });
    connect(op_Mod_0, &QRadioButton::clicked, this, [this] { EligeValores(); });
    // With auto exclusivity off, a second click on a checked radio would uncheck it. The handler
    // checks it again and clears the other option.
    connect(op_Mod_1, &QRadioButton::clicked, this, [this] {
        op_Mod_1->setChecked(true);
        op_Mod_0->setChecked(false);
    });
    // Touching any control of the values side selects the "Valores" option.
    connect(Cb_Campo, &QComboBox::activated, this, [this] { EligeValores(); });
    connect(cb_Tipo, &QComboBox::currentIndexChanged, this, [this] {
        cb_Tipo_Click();
        EligeValores();
    });
    connect(Tx_Valor, &QLineEdit::textEdited, this, [this] { EligeValores(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmModMasiv::EligeValores() {
    op_Mod_0->setChecked(true);
    op_Mod_1->setChecked(false);
}

// The kind's code comes from the list item's data, falling back to percentage. The "%" label is
// shown only for percentage.
void FrmModMasiv::cb_Tipo_Click() {
    Tipo = static_cast<int16_t>(CbGetData(cb_Tipo, kMasivoPorcentaje));
    La_Porc->setVisible(Tipo == kMasivoPorcentaje);
}

// A percentage is typed as a percent and returned as a fraction, so "5" gives 0.05. A fixed amount
// is returned as typed, so "15000" gives 15000.
double FrmModMasiv::LeeValor() const {
    const double v = ValDbl(Utf8(Tx_Valor->text()));
    return Tipo == kMasivoPorcentaje ? v / 100 : v;
}

void FrmModMasiv::Tx_Valor_GotFocus() {
    // A text that is no number stays as typed, for the clerk to mend.
    if (TrimBlanks(Utf8(Tx_Valor->text())).empty() || !MontoRechazado(Tx_Valor).empty()) return;
    // The stored value goes back to its typed form for editing. For example, 0.05 under percentage
    // shows "5", and the text is selected so that it can be overwritten.
    Tx_Valor->setText(QStr(Format(Tipo == kMasivoPorcentaje ? Valor * 100 : Valor, "")));
    Tx_Valor->selectAll();
}

// An empty box resets Valor to 0. Otherwise the value is stored and shown again with the
// percentage pattern "0.00" (5 becomes 5.00) or the amount pattern "#,##0".
void FrmModMasiv::Tx_Valor_LostFocus() {
    const std::string t = TrimBlanks(Utf8(Tx_Valor->text()));
    if (t.empty()) {
        Valor = 0;
        Tx_Valor->clear();
        return;
    }
    Valor = LeeValor();
    Tx_Valor->setText(QStr(Tipo == kMasivoPorcentaje ? Format(Valor * 100, "0.00") : Format(Valor, "#,##0")));
}

void FrmModMasiv::bt_Ok_Click() {
    if (op_Mod_0->isChecked()) {
        // The values path needs the dialog's boxes ready to save and a non-zero value.
        if (!CajasListasParaGrabar(this)) return;
        if (ValDbl(Utf8(Tx_Valor->text())) == 0) {
            Informa({TipoAviso::Advertencia, "Ingrese un valor distinto de cero."});
            Tx_Valor->setFocus();
            return;
        }
        // Campo and Valor are read again here, so a value typed without leaving the box is still
        // taken.
        Campo = static_cast<int16_t>(CbGetData(Cb_Campo, kMasivoSueldoBase));
        Valor = LeeValor();
    } else {
        // The cost-centre option only sets Campo. Tipo and Valor keep whatever the values side
        // last held.
        Campo = kMasivoCCostos;
    }
    accept();
}

// On cancel, 2 is returned and the out parameters are left untouched. On confirm, they receive the
// dialog's Campo, Tipo and Valor and 1 is returned.
int16_t FrmModMasiv::ModMasiv(QWidget* parent, int32_t anoMes, int16_t& campo, int16_t& tipo, double& valor) {
    FrmModMasiv f(parent, anoMes);
    if (f.exec() != QDialog::Accepted) return 2;
    campo = f.Campo;
    tipo = f.Tipo;
    valor = f.Valor;
    return 1;
}

}  // namespace qsr
