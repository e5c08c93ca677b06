// The compaction window (see FrmCompactDb.h).
#include "ui/shell/FrmCompactDb.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DbCompact.h"
#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/VbFormat.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmStart.h"

namespace qsr {

namespace {

// A read-only box for showing values. A positive ancho fixes its width and right-aligns the text,
// which suits the two size boxes. Zero leaves the box free to stretch, as for the file name.
QLineEdit* Caja(QWidget* parent, const char* nombre, int ancho) {
    auto* c = new QLineEdit(parent);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setReadOnly(true);
    if (ancho > 0) {
        c->setFixedWidth(ancho);
        c->setAlignment(Qt::AlignRight);
    }
    return c;
}

// Shows a kilobyte count with the "#,##0" pattern: thousands grouped, no decimals.
QString Kb(double kb) { return QStr(Format(kb, "#,##0")); }

}  // namespace

// db_ is a reference to the caller's DbRef, not a copy. Whatever CompactDb does to it (closing or
// emptying it) is what Compact's caller gets back.
FrmCompactDb::FrmCompactDb(QWidget* parent, DbRef& db) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("FrmCompactDb"));
    setWindowTitle(QStringLiteral("Compactar Base"));
    setWindowIcon(FrmStart::Icono());

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(FrmStart::Icono().pixmap(48, 48));
    Picture1->setAlignment(Qt::AlignTop);
    auto* nota = new QLabel(QStringLiteral("Antes de compactar la base, realice un respaldo de la base de datos y "
                                           "verifique que ningún otro usuario esté utilizando este sistema."),
                            this);
    nota->setObjectName(QStringLiteral("Label4"));
    nota->setWordWrap(true);

    Tx_DbName = Caja(this, "Tx_DbName", 0);
    Tx_KbAntes = Caja(this, "Tx_KbAntes", 110);
    Tx_KbDespues = Caja(this, "Tx_KbDespues", 110);
    la_Last = new QLabel(this);
    la_Last->setObjectName(QStringLiteral("la_Last"));

    auto* datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Base de datos:"), this), 0, 0);
    datos->addWidget(Tx_DbName, 0, 1, 1, 2);
    datos->addWidget(new QLabel(QStringLiteral("Tamaño antes de compactar:"), this), 1, 0);
    datos->addWidget(Tx_KbAntes, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("KBytes"), this), 1, 2);
    datos->addWidget(new QLabel(QStringLiteral("Tamaño después de compactar:"), this), 2, 0);
    datos->addWidget(Tx_KbDespues, 2, 1);
    datos->addWidget(new QLabel(QStringLiteral("KBytes"), this), 2, 2);
    datos->setColumnStretch(2, 1);

    Bt_Compact = new QPushButton(QStringLiteral("Compactar"), this);
    Bt_Compact->setObjectName(QStringLiteral("Bt_Compact"));
    Bt_Close = new QPushButton(QStringLiteral("Cerrar"), this);
    Bt_Close->setObjectName(QStringLiteral("Bt_Close"));
    Bt_Close->setDefault(true);
    connect(Bt_Compact, &QPushButton::clicked, this, [this] { Bt_Compact_Click(); });
    connect(Bt_Close, &QPushButton::clicked, this, &QDialog::reject);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Picture1);
    arriba->addWidget(nota, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(la_Last, 1);
    botones->addWidget(Bt_Compact);
    botones->addWidget(Bt_Close);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(datos);
    todo->addStretch(1);
    todo->addLayout(botones);
    resize(620, 200);

    // An empty db_ gives an empty name. That takes the else branch, so the Compact button is
    // disabled.
    la_Last->setText(QStr(LastCompactCaption()));
    const std::string nombre = db_ ? db_->Name() : std::string();
    Tx_DbName->setText(QStr(nombre));
    // Moves the cursor to the start, so a long path shows its beginning rather than its end.
    Tx_DbName->setCursorPosition(0);
    // Compaction is offered only for a named file that exists. Otherwise the button is disabled
    // and the message is shown at once, while the window is still being built and before it
    // appears.
    if (!nombre.empty() && FileExist(nombre)) {
        Tx_KbAntes->setText(Kb(static_cast<double>(FileSize(nombre) / 1024)));
    } else {
        Bt_Compact->setEnabled(false);
        MsgLog("La base no existe o está bloqueada.", vbExclamation);
    }
}

// Public, so it can be called without a click. The enabled check keeps a second call, or a window
// opened on a missing file, from compacting.
void FrmCompactDb::Bt_Compact_Click() {
    if (!Bt_Compact->isEnabled()) return;
    // One compaction per showing: the database it was opened on is gone after it.
    Bt_Compact->setEnabled(false);
    // The wait pointer lasts until the method returns. DoEvents lets the disabled button and the
    // pointer repaint before the long call blocks the event loop.
    RelojEspera reloj;
    DoEvents();
    Tx_KbDespues->clear();
    const CompactOutcome out = CompactDb(db_);
    // The outcome's code is kept whether or not the compaction finished. Compact returns it after
    // the window closes.
    resultado_ = static_cast<int16_t>(out.code);
    // The after-size appears only when the compaction was done. A failure leaves the box empty.
    if (out.done) Tx_KbDespues->setText(Kb(static_cast<double>(out.kbAfter)));
}

// connect is accepted but not read.
int16_t FrmCompactDb::Compact(QWidget* parent, DbRef& db, const std::string& /*connect*/) {
    if (!db) return -1;
    // The window shows a file and its size: a server database has neither.
    if (AvisoServidor(db, SoloArchivo::Compactar)) return 0;
    FrmCompactDb f(parent, db);
    // exec blocks until Close. A compaction can happen only inside this call, from the button.
    f.exec();
    return f.Resultado();
}

}  // namespace qsr
