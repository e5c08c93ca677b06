// The file-open dialog and the printer check.
#include "ui/DlgHelpers.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrinterInfo>
#include <memory>

#include "common/Env.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "ui/CtlProps.h"

namespace qsr {

namespace {

// "desc|pattern|desc|pattern" as the dialog's name filters; patterns joined
// by ";" become the blank-separated list the dialog reads.
QStringList NameFilters(const std::string& filter) {
    QStringList out;
    const QStringList parts = QStr(filter).split(QLatin1Char('|'));
    // Parts are taken in pairs; a trailing description without a pattern is dropped, and an empty
    // filter yields an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description is kept as it is only when it already ends with the pattern in its
        // blank-separated form.
        out << (desc.endsWith(QStringLiteral("(") + pattern + QStringLiteral(")"))
                    ? desc
                    : desc + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    }
    return out;
}

}  // namespace

// Builds the dialog without showing it; the caller runs exec and deletes it.
QFileDialog* MakeOpenDialog(QWidget* parent, const OpenDlgInfo& info) {
    // Without a folder of its own the box starts in the work folder, where
    // the program keeps its files, not in the folder the program was started from.
    const std::string carpeta = info.InitDir.empty() ? QelEnv.WorkDir : info.InitDir;
    auto* dlg = new QFileDialog(parent, QStr(info.DialogTitle), QStr(carpeta));
    dlg->setAcceptMode(info.guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Flags of 0 mean the defaults; only the must-exist bit is read, and it chooses between an
    // existing file and any name.
    const int32_t flags = info.Flags != 0 ? info.Flags : kOpenDlgDefaultFlags;
    dlg->setFileMode((flags & kOpenDlgFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(info.Filter);
    if (!filters.isEmpty()) dlg->setNameFilters(filters);
    if (!info.FileName.empty()) dlg->selectFile(QStr(info.FileName));
    return dlg;
}

namespace {

// When set, PrtDialog asks this chooser instead of showing a dialog. It is not owned here.
FileChooser* gChooser = nullptr;

std::string DialogoAbrir(QWidget* parent, OpenDlgInfo& info) {
    std::unique_ptr<QFileDialog> dlg(MakeOpenDialog(parent, info));
    try {
        // A cancelled dialog or an empty selection both return an empty string, and FileTitle is
        // left as it was.
        if (dlg->exec() != QDialog::Accepted) return std::string();
        const QStringList files = dlg->selectedFiles();
        if (files.isEmpty() || files.first().isEmpty()) return std::string();
        // FileTitle keeps only the file name, so "/a/b/c.txt" gives "c.txt".
        info.FileTitle = Utf8(QFileInfo(files.first()).fileName());
        return Utf8(files.first());
    } catch (const std::exception& e) {
        SetErr(e);
        MsgLog("Error " + std::to_string(Err().Number) + ", " + Err().Description + "\n" + info.FileName,
               vbExclamation);
        return std::string();
    }
}

}  // namespace

void SetFileChooser(FileChooser* chooser) { gChooser = chooser; }

// Records each dialog title asked for and hands out the queued answers in order; an empty queue
// answers "" as a cancel would.
std::string ScriptedFileChooser::Elige(QWidget*, const OpenDlgInfo& info) {
    titles.push_back(info.DialogTitle);
    if (answers.empty()) return std::string();
    std::string r = answers.front();
    answers.pop_front();
    return r;
}

std::string PrtDialog(QWidget* parent, OpenDlgInfo& info) {
    if (!gChooser) return DialogoAbrir(parent, info);
    const std::string elegido = gChooser->Elige(parent, info);
    // FileTitle is set even for an empty answer, in which case it becomes empty.
    info.FileTitle = Utf8(QFileInfo(QStr(elegido)).fileName());
    return elegido;
}

bool ChkPrinter() {
    // The default printer is tried first, then the first installed one; the name is only checked,
    // never returned.
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList all = QPrinterInfo::availablePrinterNames();
        if (!all.isEmpty()) name = all.first();
    }
    if (name.isEmpty()) {
        MsgLog("Error, no existe ninguna impresora configurada en su equipo", vbExclamation);
        return false;
    }
    return true;
}

}  // namespace qsr
