// The problem report (see FrmRepError.h).
#include "ui/shell/FrmRepError.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/MailLink.h"
#include "common/Msg.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "db/SqlBuilders.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmStart.h"
#include "ui/shell/Shell.h"

namespace qsr {

// Builds the block one line at a time: each call to linea appends its text and a newline, so
// linea("") leaves a blank line between the groups.
std::string InfoBasicaReporte() {
    // The clock is read once, so the report date and the date-format sample below show the same
    // moment.
    const double ahora = Now();
    std::string t;
    auto linea = [&t](const std::string& s) { t += s + "\n"; };
    linea("Fecha reporte: " + FormatDate(ahora, "d mmmm yyyy hh:nn"));
    linea("");
    linea("Producto: QsRemu");
    // The version line ends with the database engine and its version.
    const std::string motor = DbSession.Db ? DbVersion(DbSession.Db) : std::string("SQLite");
    linea("   Versión: " + QelEnv.AppVersion + " - " + FormatDate(QelEnv.AppExeDate, "d mmm yyyy") + " - " + motor);
    linea("   Ruta: " + QelEnv.AppDir + "/" + QelEnv.AppExeName);
    linea("");
    linea("Configuración Equipo:");
    linea("   PC: " + QelEnv.PcName);
    linea("   MAC: " + GetMacAddr());
    linea("   S.O.: " + WinVerText());
    // A fixed sample number, so support can see how this computer groups thousands and writes
    // decimals; the currency line below shows the same number with a currency sign.
    linea("   Formato de número: " + Format(12345.6789, "#,##0.0000"));
    linea("   Formato de moneda: " + Format(12345.6789, "$#,##0.0000"));
    // Shows the month and weekday names in words, then the date in FormatDate's form for an empty
    // format.
    linea("   Formato de fecha: " + FormatDate(ahora, "mmmm, dddd ") + " " + FormatDate(ahora, ""));
    linea("   T/F: Verdadero/Falso");
    return t;
}

// Each question is followed by "\n\n\n", which leaves two empty lines under it for the clerk's
// answer; the log-folder request closes the list.
std::string CuestionarioReporte() {
    std::string t;
    for (const char* pregunta : {"Identificación del Cliente:", "Nombre del reportante:", "Teléfono del reportante:",
                                 "Descripción del problema:", "¿En qué ventana ocurre?", "¿En qué menú ocurre?",
                                 "¿Qué pasos hay que seguir para reproducirlo?", "¿Qué mensaje de error aparece?"}) {
        t += std::string(pregunta) + "\n\n\n";
    }
    t += "Si existe la carpeta " + QelEnv.WorkDir + "/Log, por favor adjunte los archivos de los últimos días.\n\n\n";
    return t;
}

// Fills both text boxes when the dialog is built, so the basic information is taken when the
// dialog opens, not when the report is sent.
FrmRepError::FrmRepError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRepError"));
    setWindowTitle(QStringLiteral("Reporte de Problema"));
    setWindowIcon(FrmStart::Icono());

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Read-only, because these are instructions rather than part of the report; the height is
    // capped so they take little room.
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(56);
    const std::string instruccion =
        "Si no puede enviar el mensaje usando el botón ENVIAR, utilice el botón COPIAR para copiar el texto \n"
        "del mensaje y envíelo a %email%.\n";
    // Only the exact, case-sensitive placeholder "%email%" is replaced by the support address.
    Text1->setPlainText(QStr(StrReplace(instruccion, "%email%", MailSoporte(), vbBinaryCompare)));

    auto* laBasico = new QLabel(QStringLiteral("Información básica:"), this);
    // Left editable like the questionnaire, so the clerk can change the basic information;
    // whatever is in the box at click time is what gets sent.
    Tx_Basico = new QPlainTextEdit(this);
    Tx_Basico->setObjectName(QStringLiteral("Tx_Basico"));
    Tx_Basico->setPlainText(QStr(InfoBasicaReporte()));
    auto* laInfo = new QLabel(QStringLiteral("Por favor complete la siguiente información:"), this);
    tx_Info = new QPlainTextEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setPlainText(QStr(CuestionarioReporte()));

    Bt_Send = new QPushButton(QStringLiteral("Enviar"), this);
    Bt_Send->setObjectName(QStringLiteral("Bt_Send"));
    Bt_Copy = new QPushButton(QStringLiteral("Copiar"), this);
    Bt_Copy->setObjectName(QStringLiteral("Bt_Copy"));
    bt_Cancel = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    connect(Bt_Send, &QPushButton::clicked, this, [this] { Bt_Send_Click(); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    // Cerrar only rejects; nothing is sent or copied.
    connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Bt_Send);
    botones->addWidget(Bt_Copy);
    botones->addWidget(bt_Cancel);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Text1);
    todo->addWidget(laInfo);
    // The stretch factors 3 and 2 share extra height between the questionnaire and the basic
    // information in that ratio.
    todo->addWidget(tx_Info, 3);
    todo->addWidget(laBasico);
    todo->addWidget(Tx_Basico, 2);
    todo->addLayout(botones);
    resize(640, 620);
}

// Reads both boxes each time it is called, so edits up to the click are included; each block is
// trimmed, and a rule of 30 "=" separates them.
std::string FrmRepError::ReportText() const {
    return TrimBlanks(Utf8(tx_Info->toPlainText())) + "\n" + std::string(30, '=') + "\n" +
           TrimBlanks(Utf8(Tx_Basico->toPlainText())) + "\n";
}

void FrmRepError::Bt_Send_Click() {
    // Composes the message in the user's mail program; nothing is sent from here.
    OpenMailTo(MailSoporte(), "Soporte Velmorin", "Reporte de QsRemu", ReportText(), "");
}

void FrmRepError::Bt_Copy_Click() {
    // Wait cursor only for the clipboard copy itself.
    setCursor(Qt::WaitCursor);
    const int32_t err = ClipCopy(ReportText());
    unsetCursor();
    // The confirmation appears only when ClipCopy returns 0; any other result shows nothing here.
    if (err == 0) {
        MsgLog("Los datos ya fueron copiados, ahora debe pegarlos en un mail dirigido a " + MailSoporte() + ".",
               vbInformation);
    }
}

}  // namespace qsr
