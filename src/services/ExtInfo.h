// How the desktop opens files of an extension, and opening a document with
// its program.  The association comes from the desktop's own settings
// (xdg-mime: the extension's MIME type from the shared MIME database, then
// its default application); a document is opened with xdg-open, or with the
// word processor the user configured for RTF documents.  Programs start from
// an argument list, detached, never through a shell.  There is no print
// command and no DDE here: those fields stay empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

struct ExtInfo {
    bool Found = false;         // a program opens the extension
    std::string Ext;            // the extension looked up, with its dot
    std::string ClassName;      // the default application's desktop entry; kept by a failed lookup
    std::string OpenCmd;        // the program that opens it (the desktop's opener)
    std::string PrintCmd;       // always empty here
    bool UseDde = false;        // left as the caller set it
    std::string DdeOpenExec, DdeOpenApp, DdeOpenTopic;
    std::string DdePrintExec, DdePrintApp, DdePrintTopic;
};

// The associations the program keeps: ".htm" and ".pdf" (start-up) and the
// spreadsheets (".xls", else ".xlsx").
extern ExtInfo ExtHtm;
extern ExtInfo ExtPdf;
extern ExtInfo ExtXls;

// Looks the extension up; true when the desktop names a default program
// for it.  Never fails outward: without xdg-mime or an association the
// answer is false and OpenCmd empty.
bool GetExtInfoDefault(const std::string& ext, ExtInfo& info);

// Fills ExtHtm, ExtPdf and ExtXls (start-up).
void LlenaExtInfoPrograma();

// The MIME type of an extension from the shared MIME database of the
// folders given (each holding mime/globs2); "" when none matches.
std::string MimeDeExtension(const std::string& ext, const std::vector<std::string>& carpetasDatos);

// The argument list that opens (verb starting with "O") or prints ("P") the
// file with the record's program: "%1" arguments become the file, else the
// file is added at the end; empty for another verb or a missing command.
// An empty file gives the command alone.
std::vector<std::string> BuildOpenCmd(const ExtInfo& info, const std::string& verb, const std::string& file);

// Opens the file with its program (the configured word processor for RTF
// documents, else the desktop's), waiting up to waitSeconds for it (0: not
// at all).  0 when it was handed to a program, and also for a missing file
// after the message "Archivo no encontrado"; else the failure's code after
// its message.
int32_t OpenWithApp(const std::string& file, int16_t showState, int32_t waitSeconds);

// The help hook of window key handlers: F1 is answered by the help viewer
// already, so it does nothing.
void ShowHelpTopic(int32_t keyCode, int32_t helpTopic);

}  // namespace qsr
