// The text entry dialog (see FrmInputText.h).
#include "ui/filings/FrmInputText.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/Texto.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"

namespace qsr {

// texto_ starts as the given text, so Texto() returns it unchanged until "Aceptar" replaces it.
FrmInputText::FrmInputText(QWidget* parent, const std::string& tit, const std::string& texto, int32_t mxLen)
    : QDialog(parent), mxLen_(mxLen), texto_(texto) {
    setObjectName(QStringLiteral("FrmInputText"));
    setWindowTitle(QString::fromUtf8("Ingreso de Texto") + QStringLiteral(" - ") + QStr(tit));
    auto* raiz = new QVBoxLayout(this);
    Texto_ = new QPlainTextEdit(this);
    Texto_->setObjectName(QStringLiteral("Texto"));
    Texto_->setPlainText(QStr(texto));
    raiz->addWidget(Texto_, 1);
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    FilaBotones(raiz, {}, {bt_Ok, bt_Cancel});
    resize(520, 300);
    // Called once here so that an initial text longer than mxLen is cut before the clerk sees it.
    Limita();
    connect(Texto_, &QPlainTextEdit::textChanged, this, [this] { Limita(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The box takes no more than mxLen characters: what goes beyond is cut.
void FrmInputText::Limita() {
    // A limit of zero or less means no limit at all.
    if (mxLen_ <= 0) return;
    const QString t = Texto_->toPlainText();
    if (t.size() <= mxLen_) return;
    // The blocker keeps setPlainText from emitting textChanged and running Limita again; the
    // cursor is moved to the end because replacing the text moves it.
    QSignalBlocker b(Texto_);
    Texto_->setPlainText(t.left(mxLen_));
    Texto_->moveCursor(QTextCursor::End);
}

void FrmInputText::bt_Ok_Click() {
    // The returned text has surrounding blanks removed, so a text of blanks alone comes back
    // empty.
    texto_ = TrimBlanks(Utf8(Texto_->toPlainText()));
    accept();
}

// The caller's text is written only when the window was accepted; cancelling or closing returns 2
// and leaves it unchanged.
int16_t FrmInputText::FEdit(QWidget* parent, const std::string& tit, std::string& text, int32_t mxLen) {
    FrmInputText f(parent, tit, text, mxLen);
    if (f.exec() != QDialog::Accepted) return 2;
    text = f.Texto();
    return 1;
}

}  // namespace qsr
