// The payslip print-selection dialog (see FrmPrtNLiquid.h).
#include "ui/payslips/FrmPrtNLiquid.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "payroll/PayrollContext.h"
#include "services/MailAccount.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "grid/KeyFilter.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// Control positions below are given in twips. The integer cast truncates the pixel value.
int PxPrtNLiquid(int twips) { return static_cast<int>(twips / kTwipsPerPixel); }

// Creates a child control owned by parent, names it and places it, converting all four twip
// measures to pixels.
template <class T>
T* ControlPrtNLiquid(QWidget* parent, const char* nombre, int left, int top, int width, int height) {
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setGeometry(PxPrtNLiquid(left), PxPrtNLiquid(top), PxPrtNLiquid(width), PxPrtNLiquid(height));
    return c;
}

}  // namespace

FrmPrtNLiquid::FrmPrtNLiquid(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrtNLiquid"));
    setWindowTitle(QString::fromUtf8("Imprimir Selección"));
    setFixedSize(PxPrtNLiquid(5700), PxPrtNLiquid(3300));

    Label1 = ControlPrtNLiquid<QLabel>(this, "Label1", 240, 120, 5220, 480);
    Label1->setWordWrap(true);
    Label1->setText(QString::fromUtf8(
        "¿ Desea imprimir las liquidaciones de sueldo para todos los empleados seleccionados ?"));
    Ck_Print = ControlPrtNLiquid<QCheckBox>(this, "Ck_Print", 360, 720, 2400, 300);
    Ck_Print->setText(QStringLiteral("Imprimir"));
    Ck_Print->setChecked(true);
    Ck_GenPdf = ControlPrtNLiquid<QCheckBox>(this, "Ck_GenPdf", 360, 1050, 2400, 300);
    Ck_GenPdf->setText(QStringLiteral("Generar PDF"));
    ck_SendMail = ControlPrtNLiquid<QCheckBox>(this, "ck_SendMail", 360, 1380, 2400, 300);
    ck_SendMail->setText(QStringLiteral("Enviar por Correo"));
    // Mail can only be chosen once "Generar PDF" is ticked; see Ck_GenPdf_Click.
    ck_SendMail->setEnabled(false);
    la_Copias = ControlPrtNLiquid<QLabel>(this, "la_Copias", 3000, 720, 900, 300);
    la_Copias->setText(QStringLiteral("Copias"));
    tx_Copias = ControlPrtNLiquid<QLineEdit>(this, "tx_Copias", 3960, 700, 420, 330);
    tx_Copias->setText(QStringLiteral("1"));
    tx_Copias->setAlignment(Qt::AlignHCenter);
    // At most one character, and only whole-number keys are let through.
    tx_Copias->setMaxLength(1);
    SetKeyFilter(tx_Copias, KeyEntero);
    // Sits at the same place as la_Copias and tx_Copias. The lines after extendida_ show only one
    // of the two.
    Ck_Doble = ControlPrtNLiquid<QCheckBox>(this, "Ck_Doble", 3000, 720, 2400, 300);
    Ck_Doble->setText(QString::fromUtf8("Dos por página"));
    Ck_Doble->setChecked(true);
    Label2 = ControlPrtNLiquid<QLabel>(this, "Label2", 240, 1800, 4500, 480);
    Label2->setWordWrap(true);
    Label2->setText(QString::fromUtf8(
        "Indique la cantidad de meses hacia atrás, por empleado, que desea imprimir"));
    Tx_NMeses = ControlPrtNLiquid<QLineEdit>(this, "Tx_NMeses", 4860, 1860, 540, 330);
    Tx_NMeses->setText(QStringLiteral("1"));
    Tx_NMeses->setAlignment(Qt::AlignRight);
    // Two characters at most, so the number of months is bounded by what two digits can hold.
    Tx_NMeses->setMaxLength(2);
    SetKeyFilter(Tx_NMeses, KeyEntero);
    bt_Ok = ControlPrtNLiquid<QPushButton>(this, "bt_Ok", 1560, 2580, 1200, 420);
    bt_Ok->setText(QStringLiteral("Aceptar"));
    bt_Ok->setDefault(true);
    bt_Cancel = ControlPrtNLiquid<QPushButton>(this, "bt_Cancel", 2940, 2580, 1200, 420);
    bt_Cancel->setText(QStringLiteral("Cancelar"));
    // Not auto-default, so Enter goes to "Aceptar".
    bt_Cancel->setAutoDefault(false);

    // The reduced payslip prints two to a page; the extended one in copies.
    extendida_ = Payroll().opciones.PrtLiq != 0;
    Ck_Doble->setVisible(!extendida_);
    la_Copias->setVisible(extendida_);
    tx_Copias->setVisible(extendida_);

    connect(Ck_GenPdf, &QCheckBox::clicked, this, [this] { Ck_GenPdf_Click(); });
    connect(ck_SendMail, &QCheckBox::clicked, this, [this] { ck_SendMail_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { bt_Cancel_Click(); });
}

void FrmPrtNLiquid::Ck_GenPdf_Click() {
    // Mail goes only with the PDF.
    ck_SendMail->setEnabled(Ck_GenPdf->isChecked());
    // Unticking the PDF also clears the mail tick, so a disabled ticked box is never returned as
    // an answer.
    if (!Ck_GenPdf->isChecked()) ck_SendMail->setChecked(false);
}

void FrmPrtNLiquid::ck_SendMail_Click() {
    // Mail is refused while the user's account has no SMTP server set; the tick is undone after
    // the warning.
    if (ck_SendMail->isChecked() && TrimBlanks(UserMailAccount.Smtp).empty()) {
        Informa({TipoAviso::Advertencia, "Para poder enviar correos primero debe configurar su cuenta de correo.\r\n"
                                         "Menú Configuración >> Cuenta Correo"});
        ck_SendMail->setChecked(false);
    }
}

void FrmPrtNLiquid::bt_Ok_Click() {
    // Each early return leaves the dialog open, with op_ and resultado_ unchanged.
    if (!Ck_Print->isChecked() && !Ck_GenPdf->isChecked()) {
        Informa({TipoAviso::Advertencia, "Seleccione Imprimir o Generar PDF."});
        return;
    }
    // Copies are checked only on the extended payslip, because only there is the field visible.
    if (extendida_ && ValDbl(Utf8(tx_Copias->text())) <= 0) {
        Informa({TipoAviso::Advertencia, "Ingrese una cantidad de copias."});
        tx_Copias->setFocus();
        return;
    }
    const double meses = ValDbl(Utf8(Tx_NMeses->text()));
    // Fewer than one month only beeps. Otherwise the value is truncated, so "2" gives NMeses 2.
    if (meses < 1) {
        GetMsgSink().Beep(vbExclamation);
        return;
    }
    Opciones op;
    op.NMeses = static_cast<int16_t>(meses);
    op.bDoble = Ck_Doble->isChecked();
    op.bGenPdf = Ck_GenPdf->isChecked();
    op.bPrint = Ck_Print->isChecked();
    op.bSendMail = ck_SendMail->isChecked();
    // The copy count is clamped to 0–255 and truncated, and it is stored even when the field is
    // hidden.
    op.nCopias = static_cast<uint8_t>(std::max(0.0, std::min(255.0, ValDbl(Utf8(tx_Copias->text())))));
    // The password is asked only when mailing and the account does not remember one. Cancelling or
    // giving a blank password keeps the dialog open with nothing stored.
    if (op.bSendMail && !UserMailAccount.Remember) {
        bool ok = false;
        const QString clave = QInputDialog::getText(
            this, QStringLiteral("Clave casilla de correo"),
            QStr("Por favor ingrese la clave de la casilla " + UserMailAccount.Account + " a usar en este envío."),
            QLineEdit::Password, QString(), &ok);
        const std::string c = TrimBlanks(Utf8(clave));
        if (!ok || c.empty()) return;
        // For the rest of the run, in memory only.
        UserMailAccount.Password = c;
    }
    // The answers and result 1 are stored only here, just before the dialog closes as accepted.
    op_ = op;
    resultado_ = 1;
    accept();
}

void FrmPrtNLiquid::bt_Cancel_Click() {
    // NMeses 0 tells the caller not to go on. Closing the window any other way also leaves the
    // default answers, where NMeses is 0 and the result is 2.
    op_.NMeses = 0;
    reject();
}

int16_t FrmPrtNLiquid::FEdit(QWidget* parent, int16_t& NMeses, bool& bDoble, bool& bPrint, bool& bGenPdf,
                             bool& bSendMail, uint8_t& nCopias) {
    FrmPrtNLiquid f(parent);
    f.exec();
    // The answers are copied on every close. After a cancel they are the defaults: no months,
    // every choice off, no copies.
    const Opciones& o = f.op_;
    NMeses = o.NMeses;
    bDoble = o.bDoble;
    bPrint = o.bPrint;
    bGenPdf = o.bGenPdf;
    bSendMail = o.bSendMail;
    nCopias = o.nCopias;
    return f.resultado_;
}

}  // namespace qsr
