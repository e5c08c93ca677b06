// The file-open dialog (behind a chooser that tests script) and the printer
// check that several windows share.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace qsr {

// What a caller fills for PrtDialog, and the chosen file's name it gets back.
struct OpenDlgInfo {
    // Pairs of description and pattern separated by "|":
    // "Documentos Word (*.rtf)|*.rtf".
    std::string Filter;
    std::string DialogTitle;
    std::string FileTitle;  // out: the chosen file's name without its folder
    std::string InitDir;
    std::string FileName;   // proposed name, usually empty
    int32_t Flags = 0;      // 0: 6156 (file and path must exist, read-only box hidden)
    bool guardar = false;   // a Save box (a new file's name) instead of an Open box
};

inline constexpr int32_t kOpenDlgDefaultFlags = 6156;
inline constexpr int32_t kOpenDlgFileMustExist = 0x1000;

// The Open box: the chosen file's full path, "" when the user cancelled.
// It goes through the file chooser in use (below).
std::string PrtDialog(QWidget* parent, OpenDlgInfo& info);

// Who answers PrtDialog: the Open box in the program; tests and batch runs
// set a chooser that answers from a script, as the message sink does.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file's full path, "" for a cancel.
    virtual std::string Elige(QWidget* parent, const OpenDlgInfo& info) = 0;
};
// The chooser in use; nullptr returns to the Open box.  The caller keeps
// ownership.
void SetFileChooser(FileChooser* chooser);

// Answers from a script, front first; an empty answer, or none left, is a
// cancel.  Records the title of every box it answered.
class ScriptedFileChooser : public FileChooser {
public:
    std::deque<std::string> answers;
    std::vector<std::string> titles;
    std::string Elige(QWidget* parent, const OpenDlgInfo& info) override;
};
// The box PrtDialog runs, set up from info but not shown.
QFileDialog* MakeOpenDialog(QWidget* parent, const OpenDlgInfo& info);

// True when a printer can be used; otherwise the user is told that no
// printer is set up.
bool ChkPrinter();

}  // namespace qsr
