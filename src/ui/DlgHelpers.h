// The file-open dialog and the printer check that several windows share.
#pragma once

#include <cstdint>
#include <string>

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
};

inline constexpr int32_t kOpenDlgDefaultFlags = 6156;
inline constexpr int32_t kOpenDlgFileMustExist = 0x1000;

// The Open box: the chosen file's full path, "" when the user cancelled.
std::string PrtDialog(QWidget* parent, OpenDlgInfo& info);
// The box PrtDialog runs, set up from info but not shown.
QFileDialog* MakeOpenDialog(QWidget* parent, const OpenDlgInfo& info);

// True when a printer can be used; otherwise the user is told that no
// printer is set up.
bool ChkPrinter();

}  // namespace qsr
