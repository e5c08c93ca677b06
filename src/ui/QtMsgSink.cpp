// The Qt message box and the installation of the window layer's services.
#include "ui/QtMsgSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "common/MailLink.h"
#include "common/QsrError.h"
#include "ui/CtlProps.h"
#include "ui/EsperaServidorQt.h"

namespace qsr {

namespace {

struct ButtonDef {
    const char* caption;
    int16_t answer;
    QMessageBox::ButtonRole role;
};

// The buttons of each button set, in the order the box shows them.
const std::vector<ButtonDef>& ButtonSet(int32_t style) {
    static const std::vector<ButtonDef> sets[6] = {
        {{"Aceptar", vbOK, QMessageBox::AcceptRole}},
        {{"Aceptar", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
        {{"&Anular", vbAbort, QMessageBox::RejectRole},
         {"&Reintentar", vbRetry, QMessageBox::AcceptRole},
         {"&Omitir", vbIgnore, QMessageBox::AcceptRole}},
        {{"&Sí", vbYes, QMessageBox::YesRole},
         {"&No", vbNo, QMessageBox::NoRole},
         {"Cancelar", vbCancel, QMessageBox::RejectRole}},
        {{"&Sí", vbYes, QMessageBox::YesRole}, {"&No", vbNo, QMessageBox::NoRole}},
        {{"&Reintentar", vbRetry, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
    };
    int set = style & 0xF;
    if (set > 5) set = 0;
    return sets[set];
}

QString BoxText(const std::string& text) {
    QString t = QStr(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace

int AnchoTituloCaja(const QWidget& ventana) {
    QFont negrita = ventana.font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    // The window manager's bar keeps its icon and its three buttons beside
    // the title; ten lines' height covers them at any font size.
    return fm.horizontalAdvance(ventana.windowTitle()) + 10 * fm.height();
}

QMessageBox* MakeMsgBox(const std::string& text, int32_t style) {
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(QStr(AppTitle()));
    box->setText(BoxText(text));
    box->setTextFormat(Qt::PlainText);
    switch (style & 0x70) {
        case vbCritical: box->setIcon(QMessageBox::Critical); break;
        case vbQuestion: box->setIcon(QMessageBox::Question); break;
        case vbExclamation: box->setIcon(QMessageBox::Warning); break;
        case vbInformation: box->setIcon(QMessageBox::Information); break;
        default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const auto& defs = ButtonSet(style);
    std::vector<QPushButton*> buttons;
    for (const auto& d : defs) {
        QPushButton* b = box->addButton(QString::fromUtf8(d.caption), d.role);
        b->setProperty("answer", int(d.answer));
        buttons.push_back(b);
    }
    size_t def = static_cast<size_t>((style & 0x300) >> 8);
    if (def >= buttons.size()) def = 0;
    box->setDefaultButton(buttons[def]);
    // Esc answers Cancel, or OK on a box with OK alone; the other sets must
    // be answered by one of their buttons.
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].answer == vbCancel) box->setEscapeButton(buttons[i]);
    if (defs.size() == 1) box->setEscapeButton(buttons[0]);
    // The box sizes itself to its text and buttons; a row of the title's
    // width below them keeps "RUT inválido." from cutting the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(AnchoTituloCaja(*box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void QtMsgSink::Beep(int32_t) { QApplication::beep(); }

int16_t QtMsgSink::Show(const std::string& text, int32_t style) {
    std::unique_ptr<QMessageBox> box(MakeMsgBox(text, style));
    if (beforeShow) beforeShow(*box);
    box->exec();
    const QAbstractButton* clicked = box->clickedButton();
    if (!clicked) return DefaultAnswer(style);
    return static_cast<int16_t>(clicked->property("answer").toInt());
}

void InstallUiServices() {
    static QtMsgSink sink;
    SetMsgSink(&sink);
    FijaCajaDelPrograma(&sink);
    SetEventPump([] { QApplication::processEvents(); });
    InstalaEsperaServidor();
    SetClipboardWriter([](const std::string& text) {
        QClipboard* clip = QApplication::clipboard();
        if (!clip) throw QsrError(kErrInternal, "No hay portapapeles disponible");
        clip->clear();
        clip->setText(QStr(text));
    });
}

bool CargaTraduccionesQt() {
    const QLocale chile(QLocale::Spanish, QLocale::Chile);
    QLocale::setDefault(chile);
    static QTranslator* qtbase = nullptr;
    if (qtbase) return true;
    auto* t = new QTranslator(qApp);
    // qtbase_es holds every string of the standard dialogs; qt_es gathers
    // the modules' catalogues where a distribution ships only that one.
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(chile, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta) &&
        !t->load(chile, QStringLiteral("qt"), QStringLiteral("_"), carpeta)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtbase = t;
    return true;
}

}  // namespace qsr
