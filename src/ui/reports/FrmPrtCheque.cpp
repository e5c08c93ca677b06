// The cheque print dialog (see FrmPrtCheque.h).
#include "ui/reports/FrmPrtCheque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "grid/KeyFilter.h"
#include "reports/PrtCheque.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// An empty line edit with its object name, parented to padre.
QLineEdit* Caja(QWidget* padre, const char* nombre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    return t;
}

}  // namespace

// resultado_ starts as the given cheque number. Cancelar sets 0 and a successful print sets the
// printed number, so closing any other way hands back d.numCheque.
FrmPrtCheque::FrmPrtCheque(QWidget* parent, const Datos& d) : QDialog(parent), d_(d), resultado_(d.numCheque) {
    setObjectName(QStringLiteral("FrmPrtCheque"));
    setWindowTitle(QStringLiteral("Imprimir Cheque"));
    auto* g = new QGridLayout(this);
    auto* fr = new QGroupBox(QStringLiteral("Datos Cheque"), this);
    fr->setObjectName(QStringLiteral("Fr_Datos"));
    auto* gd = new QGridLayout(fr);
    Tx_Fecha = Caja(fr, "Tx_Fecha");
    Bt_SelFecha = new QPushButton(QStringLiteral("..."), fr);
    Bt_SelFecha->setObjectName(QStringLiteral("Bt_SelFecha"));
    Tx_Nombre = Caja(fr, "Tx_Nombre");
    Tx_NumCheque = Caja(fr, "Tx_NumCheque");
    Tx_Banco = Caja(fr, "Tx_Banco");
    Tx_Valor = Caja(fr, "Tx_Valor");
    Tx_Ref = Caja(fr, "Tx_Ref");
    Tx_Ciudad = Caja(fr, "Tx_Ciudad");
    Tx_NumEgreso = Caja(fr, "Tx_NumEgreso");
    const std::pair<const char*, QLineEdit*> filas[] = {
        {"Fecha:", Tx_Fecha},   {"Nombre:", Tx_Nombre}, {"N° Cheque:", Tx_NumCheque}, {"Banco:", Tx_Banco},
        {"Valor:", Tx_Valor},   {"Ref.:", Tx_Ref},      {"Ciudad:", Tx_Ciudad},        {"N° Egreso:", Tx_NumEgreso},
    };
    int r = 0;
    for (const auto& [etiqueta, caja] : filas) {
        gd->addWidget(new QLabel(QString::fromUtf8(etiqueta), fr), r, 0);
        gd->addWidget(caja, r, 1);
        ++r;
    }
    // The date picker button sits in column 2 of the date row, beside Tx_Fecha.
    gd->addWidget(Bt_SelFecha, 0, 2);
    Tx_Nombre->setMinimumWidth(300);
    g->addWidget(fr, 0, 0, 1, 3);
    Ch_PrtComp = new QCheckBox(QStringLiteral("Imprimir Comprobante"), this);
    Ch_PrtComp->setObjectName(QStringLiteral("Ch_PrtComp"));
    g->addWidget(Ch_PrtComp, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo papel:"), this), 2, 0);
    Cb_Tipo = new QComboBox(this);
    Cb_Tipo->setObjectName(QStringLiteral("Cb_Tipo"));
    g->addWidget(Cb_Tipo, 2, 1, 1, 2);
    Bt_Prt = new QPushButton(QStringLiteral("Imprimir"), this);
    Bt_Prt->setObjectName(QStringLiteral("Bt_Prt"));
    Bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    Bt_Cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    g->addWidget(Bt_Prt, 3, 1);
    g->addWidget(Bt_Cancel, 3, 2);

    SetupDateBox(Tx_Fecha);
    SetKeyFilter(Tx_Valor, KeyEntero);
    // The cheque's number is a figure: a text that is none is refused.
    SetupMontoBox(Tx_NumCheque, nullptr, [] {});

    // Filling the window.
    SetEditable(d_.editable);
    // Editability is applied before filling; Ref and Ciudad are not in SetEditable's list, so they
    // stay editable.
    CbAddItem(Cb_Tipo, "Hoja carta", kPapelCarta, true);
    CbAddItem(Cb_Tipo, "Papel continuo", kPapelContinuo, false);
    // The paper kind comes from the ini, defaulting to "1", and is selected by its item data.
    CbSelData(Cb_Tipo, static_cast<int32_t>(Val(ReadIni(IniFile, "Cheques", "TipoPapel", "1"))));
    // A number of 0 or less puts a single space in the box, not an empty text.
    Tx_NumCheque->setText(d_.numCheque > 0 ? QString::number(d_.numCheque) : QStringLiteral(" "));
    if (d_.fecha > 0) TxSetDate(Tx_Fecha, d_.fecha, "dd mmm yyyy");
    Tx_Nombre->setText(QStr(d_.nombre));
    Tx_Ref->setText(QStr(d_.ref));
    Tx_Banco->setText(QStr(d_.banco));
    // Without a bank in the data, the bank saved by the last printed cheque is used.
    if (Tx_Banco->text().isEmpty()) Tx_Banco->setText(QStr(ReadIni(IniFile, "Cheques", "Banco", "")));
    Tx_Valor->setText(QStr(Format(d_.valor, "#,###")));
    if (d_.numEgreso > 0) Tx_NumEgreso->setText(QString::number(d_.numEgreso));
    if (Tx_NumEgreso->text().isEmpty()) {
        const std::string guardado = ReadIni(IniFile, "Cheques", "NumEgreso", "");
        // The saved egreso number plus one is offered: a saved "41" gives "42". With nothing saved
        // the box stays empty.
        if (!guardado.empty()) Tx_NumEgreso->setText(QStr(Format(Val(guardado) + 1, "0")));
    }
    Tx_Ciudad->setText(QStr(ReadIni(IniFile, "Cheques", "Ciudad", "")));
    // With no grid there is no voucher to print, so the box is disabled; otherwise it starts
    // checked.
    if (!d_.prtGrid) {
        Ch_PrtComp->setEnabled(false);
    } else {
        Ch_PrtComp->setChecked(true);
    }
    cargando_ = false;

    connect(Tx_Banco, &QLineEdit::textChanged, this, [this] {
        // With relBancoNumCheque set, any edit of the bank after loading clears the cheque number,
        // so it must be typed again.
        if (!cargando_ && d_.relBancoNumCheque) Tx_NumCheque->clear();
    });
    connect(Bt_Prt, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_Prt_Click(); }); });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
        resultado_ = 0;
        reject();
    });
}

int32_t FrmPrtCheque::FPrint(QWidget* parent, const Datos& d) {
    FrmPrtCheque f(parent, d);
    f.exec();
    return f.Resultado();
}

void FrmPrtCheque::SetEditable(bool editable) {
    // Ref and Ciudad are left out, so only these six boxes and the date button follow the flag.
    for (QLineEdit* t : {Tx_Fecha, Tx_Nombre, Tx_NumCheque, Tx_Banco, Tx_Valor, Tx_NumEgreso}) TxtReadOnly(t, !editable);
    Bt_SelFecha->setEnabled(editable);
}

bool FrmPrtCheque::ValidaCheque() {
    // The checks run in this order, and the first failure warns and puts focus on its box. Number
    // and value count as missing when ValDbl gives 0, so "0" is refused like empty text.
    const std::pair<bool, std::pair<QLineEdit*, const char*>> checks[] = {
        {TxDateVal(Tx_Fecha, false) <= 0, {Tx_Fecha, "Falta ingresar la fecha de emisión del cheque."}},
        {TrimBlanks(Utf8(Tx_Nombre->text())).empty(),
         {Tx_Nombre, "Falta ingresar a nombre de quién debe ser emitido el cheque."}},
        {ValDbl(Utf8(Tx_NumCheque->text())) == 0, {Tx_NumCheque, "Falta ingresar el número o serie del cheque."}},
        {TrimBlanks(Utf8(Tx_Banco->text())).empty(), {Tx_Banco, "Falta ingresar el nombre del banco."}},
        {ValDbl(Utf8(Tx_Valor->text())) == 0, {Tx_Valor, "Falta ingresar el valor del cheque."}},
    };
    for (const auto& [falla, caja] : checks) {
        if (!falla) continue;
        Informa({TipoAviso::Advertencia, caja.second});
        caja.first->setFocus();
        return false;
    }
    return true;
}

void FrmPrtCheque::Bt_Prt_Click() {
    if (!CajasListasParaGrabar(this) || !ValidaCheque()) return;
    ClsPrtCheque& prt = PrtCheque();
    // The voucher grid goes to the printer only when the box is both enabled and checked.
    prt.PrtGrid = Ch_PrtComp->isEnabled() && Ch_PrtComp->isChecked() ? d_.prtGrid : nullptr;
    prt.TipoPapel = static_cast<int16_t>(CbGetData(Cb_Tipo, kPapelCarta));
    const double numero = ValDbl(Utf8(Tx_NumCheque->text()));
    // The number is parsed once, printed with format "0" (no separators) and rounded with
    // nearbyint for the result, so 1234.0 gives "1234" and 1234.
    prt.NumCheque = Format(numero, "0");
    prt.Fecha = TxDateVal(Tx_Fecha, false);
    prt.NominativoA = TrimBlanks(Utf8(Tx_Nombre->text()));
    prt.Ref = TrimBlanks(Utf8(Tx_Ref->text()));
    prt.Banco = TrimBlanks(Utf8(Tx_Banco->text()));
    prt.Lugar = TrimBlanks(Utf8(Tx_Ciudad->text()));
    prt.NumEgreso = TrimBlanks(Utf8(Tx_NumEgreso->text()));
    prt.Valor = ValDbl(Utf8(Tx_Valor->text()));
    // With selPrt set, cancelling the setup dialog returns before printing and leaves the window
    // open.
    if (d_.selPrt && !DlgPrintSetup(this)) return;
    // A cheque the printer refused or failed to print is no cheque used:
    // the dialog stays open, stores nothing and hands back no number.
    bool impreso = false;
    {
        RelojEspera reloj;
        impreso = prt.PrintCheque(Printer());
    }
    if (!impreso) return;
    resultado_ = static_cast<int32_t>(std::nearbyint(numero));
    // The ini is updated only after a print: city and bank become the next defaults, the egreso
    // number becomes the base the next window adds one to, and the paper kind is stored as its
    // number.
    WriteIni(IniFile, "Cheques", "Ciudad", Utf8(Tx_Ciudad->text()));
    WriteIni(IniFile, "Cheques", "Banco", Utf8(Tx_Banco->text()));
    WriteIni(IniFile, "Cheques", "NumEgreso", Utf8(Tx_NumEgreso->text()));
    WriteIni(IniFile, "Cheques", "TipoPapel", std::to_string(prt.TipoPapel));
    accept();
}

}  // namespace qsr
