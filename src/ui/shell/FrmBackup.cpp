// The backup advice (see FrmBackup.h).  The folder to back up is the work
// folder, which holds the data folder and everything the program writes;
// the program's own folder holds nothing of the clerk's.
#include "ui/shell/FrmBackup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DbCompact.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmStart.h"

namespace qsr {

// Builds the advice as one string of paragraphs, each closed by a blank line ("par"). The dialect
// only decides which optional paragraphs go in: dialect 1 names the folder at the top, dialect 2
// adds the TextoNoAplicaServidor text for backups, and dialect 3 adds the server paragraph. Any
// other dialect gets just the common paragraphs. The folder appears again in the common text, so
// dialect 1 shows it twice.
std::string TextoRespaldo(int16_t dialect, const std::string& carpeta, double hoy) {
    const std::string nl = "\n";
    const std::string par = nl + nl;
    // The text opens with an empty line, then the heading padded with spaces, then a blank line.
    std::string t = nl + "                  * * *  IMPORTANTE  * * *" + par;
    if (dialect == 1) t += "Carpeta a respaldar: " + carpeta + par;
    t += "Es de suma importancia realizar RESPALDOS de la información en forma periódica. Es responsabilidad del "
         "usuario o empresa definir una política adecuada al respecto." + par;
    t += "En el caso de la pérdida de información debido al ataque de un virus, la falla de un disco, el daño de la "
         "base de datos, etc., la única forma de recuperar y no perder el trabajo de meses, es recurrir a los "
         "respaldos." + par;
    t += "Los programas pueden ser instalados nuevamente, pero si no hay respaldos, la información ingresada se "
         "perderá irremediablemente." + par;
    t += "Los respaldos se deben almacenar en MEDIOS EXTERNOS. No deben ser guardados en el mismo disco o en el "
         "mismo equipo en que se encuentra la aplicación. Un virus puede destruir el contenido de todo el disco o "
         "los discos conectados al equipo, o bien puede fallar el disco en que se hizo el respaldo." + par;
    t += "Es importante verificar que los respaldos queden bien hechos, de modo que cuando se necesiten puedan ser "
         "utilizados. Cada cierto tiempo se debe recuperar un respaldo y verificar si la información es la "
         "correcta. Los dispositivos donde se hace el respaldo (ej discos externos, pendrives, DVDs, CDs, etc.), es "
         "recomendable que se almacenen fuera de la oficina." + par;
    // The folder is named here for every dialect, server ones included.
    t += "Para nuestra aplicación QsRemu, usted debería respaldar toda la carpeta '" + carpeta + "'." + par;
    // Placed after the folder sentence, so the dialect 2 notice reads as a caveat to it.
    if (dialect == 2) t += TextoNoAplicaServidor(SoloArchivo::Respaldo) + par;
    if (dialect == 3) {
        t += "En esta versión del programa, la base de datos está en un servidor MySQL, debe solicitar la asistencia "
             "de un técnico para realizar el respaldo de los datos." + par;
    }
    // FormatDate with "yymmdd" gives a two-digit year, month and day, so each day's backup folder
    // gets its own name and the names sort by date. This paragraph ends with a single newline, so
    // the next one follows with no blank line between them.
    t += "Si el respaldo lo hace hoy, cree en la unidad una carpeta llamada 'Respaldo_" + FormatDate(hoy, "yymmdd") +
         "'. En esta carpeta agregue el contenido de la carpeta '" + carpeta +
         "' y toda otra información importante para usted." + nl;
    t += "En el siguiente respaldo, cree una carpeta con la nueva fecha y agregue en esta nueva carpeta su "
         "información, ojalá en una unidad diferente." + par;
    t += "Se recomienda tener tres o más unidades de respaldo distintas e ir rotando su uso. De ese modo si se daña "
         "una unidad, quedan las otras." + par;
    t += "Recuerde mantener actualizado su Antivirus y chequear periódicamente sus discos para reducir los riesgos." +
         par;
    return t;
}

// The message is built once, here, from the session's dialect, the work folder and today's day
// number. An open window keeps its text even if any of them later changes.
FrmBackup::FrmBackup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Respaldos"));
    setWindowIcon(FrmStart::Icono());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(FrmStart::Icono().pixmap(48, 48));
    auto* titulo = new QLabel(QStringLiteral("¿Respaldó su información esta semana?"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    titulo->setFont(f);

    Tx_Msg = new QPlainTextEdit(this);
    Tx_Msg->setObjectName(QStringLiteral("Tx_Msg"));
    Tx_Msg->setReadOnly(true);
    // Read once and passed on, so every paragraph in the text is chosen for the same dialect.
    const int16_t dialect = SessionDialect();
    Tx_Msg->setPlainText(QStr(TextoRespaldo(dialect, QelEnv.WorkDir, Today())));

    bt_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cerrar->setObjectName(QStringLiteral("bt_Cerrar"));
    // As the default button, Enter closes the window. Close calls accept, so exec returns
    // Accepted.
    bt_Cerrar->setDefault(true);
    connect(bt_Cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Image2);
    arriba->addWidget(titulo, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(bt_Cerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(Tx_Msg, 1);
    todo->addLayout(abajo);
    resize(640, 520);
}

}  // namespace qsr
