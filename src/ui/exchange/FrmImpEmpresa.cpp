/*
 * Imports companies in bulk from a tab-separated text file. The constructor sets up env_ from
 * Payroll() with two callbacks. One appends each note line to Tx_Nota; the other moves the
 * progress bar and calls DoEvents, so the window updates during the run. Examinar picks a file,
 * passes it through FrmImport::CheckImportFile and hands it to ImportEmpresas, which clears the
 * notes and calls the exchange-level import with env_. Descripción opens FrmFmtImpEnt with the
 * company file layout from FormatoEmpresas.
 */
#include "ui/exchange/FrmImpEmpresa.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "common/Msg.h"
#include "exchange/ImportEmpresas.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/DlgHelpers.h"
#include "ui/Help.h"
#include "ui/exchange/FrmFmtImpEnt.h"
#include "ui/exchange/FrmImport.h"

namespace qsr {

FrmImpEmpresa::FrmImpEmpresa(QWidget* parent) : QDialog(parent), env_{Payroll()} {
    setObjectName(QStringLiteral("FrmImpEmpresa"));
    setWindowTitle(QStringLiteral("Importar Empresas desde archivo de texto"));
    auto* raiz = new QVBoxLayout(this);
    Tx_Nota = new QPlainTextEdit(this);
    Tx_Nota->setObjectName(QStringLiteral("Tx_Nota"));
    Tx_Nota->setReadOnly(true);
    Tx_Nota->setMinimumHeight(180);
    raiz->addWidget(Tx_Nota, 1);
    La_Import = new QLabel(QString(), this);
    La_Import->setObjectName(QStringLiteral("La_Import"));
    raiz->addWidget(La_Import);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    raiz->addWidget(ProgressBar1);
    Bt_Examinar = Boton(this, "Bt_Examinar", "Examinar...");
    bt_Descrip = Boton(this, "bt_Descrip", "Descripción...");
    Bt_Help = Boton(this, "Bt_Help", "Ayuda (F1)");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_Examinar, bt_Descrip}, {Bt_Help, bt_Close});
    resize(600, 420);

    connect(Bt_Examinar, &QPushButton::clicked, this, [this] { Bt_Examinar_Click(); });
    connect(bt_Descrip, &QPushButton::clicked, this, [this] {
        const FormatoImport f = FormatoEmpresas();
        FrmFmtImpEnt::ShowFmt(this, windowTitle().toStdString(), f.archivo, f.campos);
    });
    connect(Bt_Help, &QPushButton::clicked, this, [this] { HtmlHelpTopic(this, "Import.htm"); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });

    env_.origen = "Importar Empresas";
    env_.nota = [this](const std::string& s) { Tx_Nota->appendPlainText(QString::fromStdString(s)); };
    // The maximum is set before the value, so n always falls in the new range; for example, n=5
    // and total=20 shows a quarter-full bar.
    env_.progreso = [this](int32_t n, int32_t total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(n);
        DoEvents();
    };
}

int32_t FrmImpEmpresa::Muestra(QWidget* parent) {
    FrmImpEmpresa f(parent);
    f.exec();
    // Returns 2 whatever the import did.
    return 2;
}

void FrmImpEmpresa::ImportEmpresas(const std::string& ruta) {
    Tx_Nota->clear();
    La_Import->setText(QStringLiteral("Importando..."));
    ProgressBar1->setValue(0);
    // The qsr:: prefix calls the exchange-level import, not this member of the same name.
    const ResultadoLectura r = qsr::ImportEmpresas(env_, ruta);
    La_Import->clear();
    // A box appears only when the import left warning text; per-line notes have already gone to
    // Tx_Nota through env_.nota.
    if (!r.aviso.texto.empty()) Informa(r.aviso);
}

void FrmImpEmpresa::Bt_Examinar_Click() {
    OpenDlgInfo info;
    info.Filter = "Texto separado por tabulaciones (*.txt)|*.txt";
    info.DialogTitle = "Seleccionar archivo a importar";
    info.InitDir = dirDialogo_;
    const std::string ruta = PrtDialog(this, info);
    if (ruta.empty()) return;
    // The folder is remembered even if the file check below refuses the file, so the next dialog
    // opens there.
    dirDialogo_ = std::filesystem::path(ruta).parent_path().string();
    if (!FrmImport::CheckImportFile(ruta)) return;
    // The button stays disabled for the whole run, including while the progress callback lets
    // events through DoEvents.
    Bt_Examinar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportEmpresas(ruta);
    QApplication::restoreOverrideCursor();
    Bt_Examinar->setEnabled(true);
}

}  // namespace qsr
