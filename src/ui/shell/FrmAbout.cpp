// The about box (see FrmAbout.h).
#include "ui/shell/FrmAbout.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/VbFormat.h"
#include "ui/CtlProps.h"
#include "ui/shell/FrmStart.h"
#include "ui/shell/Shell.h"

namespace qsr {

FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Acerca del Sistema de Remuneración"));
    setWindowIcon(FrmStart::Icono());

    Pc_Icon = new QLabel(this);
    Pc_Icon->setObjectName(QStringLiteral("Pc_Icon"));
    // The same application icon, drawn at 64×64.
    Pc_Icon->setPixmap(FrmStart::Icono().pixmap(64, 64));

    auto* producto = new QLabel(QStringLiteral("QsRemu"), this);
    QFont f = producto->font();
    f.setPointSize(18);
    f.setBold(true);
    producto->setFont(f);
    auto* sistema = new QLabel(QStringLiteral("Sistema de Remuneraciones"), this);
    // The version and executable date come from QelEnv. The date uses the "mmm d, yyyy" pattern.
    La_Ver = new QLabel(QStr("Versión " + QelEnv.AppVersion), this);
    La_Ver->setObjectName(QStringLiteral("La_Ver"));
    la_Fecha = new QLabel(QStr(FormatDate(QelEnv.AppExeDate, "mmm d, yyyy")), this);
    la_Fecha->setObjectName(QStringLiteral("la_Fecha"));
    auto* soporte = new QLabel(QStr("Soporte y Distribución: " + NombreEditor()), this);
    auto* autor = new QLabel(QStr("Desarrollado por: " + NombreAutor()), this);

    // A frameless, read-only box on a transparent background, so the path can be selected and
    // copied. The filter below catches double-clicks on it.
    tx_AppPath = new QLineEdit(QStr("Ubicación: " + QelEnv.AppDir), this);
    tx_AppPath->setObjectName(QStringLiteral("tx_AppPath"));
    tx_AppPath->setReadOnly(true);
    tx_AppPath->setFrame(false);
    tx_AppPath->setStyleSheet(QStringLiteral("background: transparent;"));
    tx_AppPath->installEventFilter(this);

    const std::string correo = MailSoporte();
    // Parallel arrays: what each link shows, and the tag it opens. The mail tag gets "mailto:" so
    // that the desktop hands it to the mail program.
    const std::string textos[2] = {WebEditor(), "email: " + correo};
    const std::string tags[2] = {WebEditor(), "mailto:" + correo};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("la_Link"));
        l->setProperty("Index", i);
        // The href is a placeholder. Activation ignores it and opens the label's tag, and the
        // shown text is HTML-escaped.
        l->setText(QStringLiteral("<a href=\"#\">") + QStr(textos[i]).toHtmlEscaped() + QStringLiteral("</a>"));
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        SetTag(l, tags[i]);
        // Captures the label itself, so each link opens its own destination.
        connect(l, &QLabel::linkActivated, this, [l] { AbreLink(DestinoLink(l)); });
        la_Link[i] = l;
    }

    bt_Close = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Close->setObjectName(QStringLiteral("bt_Close"));
    bt_Close->setDefault(true);
    connect(bt_Close, &QPushButton::clicked, this, &QDialog::accept);

    auto* columna = new QVBoxLayout;
    // Top-to-bottom order of the text column beside the icon.
    for (QWidget* w : std::initializer_list<QWidget*>{producto, sistema, La_Ver, la_Fecha, soporte, autor,
                                                      la_Link[0], la_Link[1]}) {
        columna->addWidget(w);
    }
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Pc_Icon, 0, Qt::AlignTop);
    arriba->addSpacing(12);
    arriba->addLayout(columna, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(tx_AppPath, 1);
    abajo->addWidget(bt_Close);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addSpacing(8);
    todo->addLayout(abajo);
    setMinimumWidth(480);
}

std::string FrmAbout::DestinoLink(const QLabel* link) {
    const std::string tag = Tag(link);
    // Falls back to the label's text, which is the anchor markup, when the label has no tag.
    return tag.empty() ? Utf8(link->text()) : tag;
}

void FrmAbout::AbreLink(const std::string& destino) {
    // The browser and the mail program are both the desktop's handlers.
    ShellOpen(destino);
}

bool FrmAbout::eventFilter(QObject* obj, QEvent* event) {
    // Double-clicking the path opens the application folder and consumes the event. Every other
    // event gets the default handling.
    if (obj == tx_AppPath && event->type() == QEvent::MouseButtonDblClick) {
        OpenFolder(QelEnv.AppDir, false);
        return true;
    }
    return QDialog::eventFilter(obj, event);
}

}  // namespace qsr
