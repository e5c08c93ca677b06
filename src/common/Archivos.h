// Files, folders and outside programs.  The routines trap every file-system
// error themselves and hand back a result code (the run-time error numbers
// of QsrError.h: 53 file not found, 70 permission denied, 75 path or file
// access error, 76 path not found, ...), writing the failure to the log or
// showing it as the caller's flags ask.
//
// Paths use "/" (std::filesystem's native form).  Outside programs start
// from an argument list, never through a shell; documents, folders and links
// open with xdg-open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qsr {

// The run-time error number of an errno value; for a missing file, 76 when
// its folder is missing too, else 53.
int32_t FileErrNumber(int errnoValue, const std::string& path = std::string());
// Spanish text of such an error number, the system's text of errno when the
// number has none.
std::string FileErrText(int32_t number, int errnoValue);

// Splits a command line into arguments the way Windows command lines are
// written: blanks separate, double quotes group ("" inside quotes is one
// quote), nothing else is special.
std::vector<std::string> SplitCmdLine(std::string_view commandLine);

// Starts the program and waits for it at most timeoutMs (0: not at all;
// negative: until it ends).  0 when it started (whatever it then does), else
// the system error number, written to the log with the command (its first
// logChars characters when logChars > 0).  windowStyle is accepted for the
// callers' sake; the desktop decides how windows show.
int32_t ExecCmd(const std::vector<std::string>& args, int16_t windowStyle, int32_t timeoutMs,
                int32_t logChars);
int32_t ExecCmd(const std::string& commandLine, int16_t windowStyle, int32_t timeoutMs,
                int32_t logChars);

// -1 copied; -2 the target exists and overwrite is false (nothing done,
// nothing said); else the error number (logged, shown when showMsg).  The
// target is replaced only once the whole copy is on disk.
int32_t CopyFile(const std::string& source, const std::string& target, bool overwrite, bool showMsg);
// Deletes a file: 0 or the error number.  A missing file is success unless
// reportMissing.
int32_t KillFile(const std::string& path, bool showMsg, bool writeLog, bool reportMissing);
// Deletes a file or every file a "*"/"?" pattern matches: 0 or the error
// number (53 when nothing matches); silent.
int32_t KillSilent(const std::string& path);

// True for a non-empty path naming a file (not a folder) whose size can be read.
bool FileExist(const std::string& path);
// Size in bytes, -1 when it cannot be read.
int64_t FileSize(const std::string& path);
// Last-modified local date-time as a day number, -1 when it cannot be read.
double FileDate(const std::string& path);

// Creates one folder (its parent must exist): 0 or the error number; an
// existing folder gives 75, or 0 when ignoreExisting.
int32_t MakeDir(const std::string& path, bool ignoreExisting);
// True when a file can be written in the folder of path: the path itself
// when it ends in "/", else its part up to the last "/" (a file's folder).
bool TestWriteDir(const std::string& path, bool showMsg);
// A path in the temporary folder that no file has yet: base_3E8suffix,
// base_3E9suffix, ... base_7D0suffix.
std::string UniqueFile(const std::string& base, const std::string& suffix);

// Numbered text files: OpenTextFile returns a file number (1 or above) or -1.
// Output files are created or emptied.  Lines are written as given (convert
// to Windows-1252 first where a file needs it) followed by CRLF.
int32_t OpenTextFile(const std::string& path, bool forInput, bool showMsg);
bool PrintLine(int32_t fileNumber, std::string_view text);
// Next line of an input file (ended by CRLF, CR or LF), false at the end.
bool LineInput(int32_t fileNumber, std::string& line);
// Closes the file: 0 or the error number of the final write.
int32_t CloseTextFile(int32_t fileNumber);

// Whole content of a text file in UTF-8 or Windows-1252, as UTF-8; empty
// when it cannot be read.
std::string ReadTextFile(const std::string& path, bool showMsg);
// Lines of a text file (CRLF, CR or LF ends a line; a last line without an
// end counts); -1 when there are more than maxLines; minus the error number
// when it cannot be opened.
int32_t CountFileLines(const std::string& path, int32_t maxLines);
// Writes the bytes as the whole file: 0 or the error number.  Goes through
// EscribeArchivoEntero, so the file is owner-only and never left half written.
int32_t SaveBinFile(const std::string& path, const std::string& bytes);

// The one way every file the program makes for the user is written (contribution
// and payroll-book files, payslip and report PDFs, documents): the bytes go to
// a temporary file beside the target (NombreTemporal), created owner-only
// (0600: these files carry salaries), every write, the sync and the close
// checked, and it is renamed over the target only when complete.  On any
// failure the temporary file is removed and the previous file, if any, stays
// as it was.  0 when written, else the errno of the failure.
int EscribeArchivoEntero(const std::string& ruta, std::string_view bytes);
// The temporary name EscribeArchivoEntero writes under: "<ruta>.~<pid>.tmp".
std::string NombreTemporal(const std::string& ruta);
// True for a name of that form (any pid); pid gets the number in it.
bool EsNombreTemporal(std::string_view nombre, long* pid = nullptr);
// The cause of a failed write in the clerk's words ("no hay espacio en el
// disco" for a full disk or a file-size limit).
std::string CausaEscritura(int errnoValue);
// The whole message of a failed write: the file, the cause, and that the
// previous file was kept.
std::string MensajeEscrituraFallida(const std::string& ruta, int errnoValue);
// EscribeArchivoEntero, and on failure the message logged and shown as an
// error box.  True when written.
bool GrabaArchivoEntero(const std::string& ruta, std::string_view bytes);

// The text before the last "/"; empty when there is none.
std::string PathFolder(const std::string& path);
// The text after the last "." of the file name; empty when it has none.
std::string FileExt(const std::string& name);
// The path with every "/../" resolved, from the left.
std::string ResolvePath(const std::string& path);
// A path on a mapped drive ("X:...") with its drive replaced by the share
// shown in brackets in the drive list entry for that drive ("x: [\\srv\s]");
// other paths come back trimmed.
std::string PathToUnc(const std::string& path, const std::vector<std::string>& driveList = {});

// The desktop folder: XDG_DESKTOP_DIR, the user-dirs setting, else ~/Desktop.
std::string DesktopDir();
// Puts a launcher (name.desktop) for target on the desktop; empty target:
// the program itself; empty name: the application title.  An existing one
// is not replaced.  True when written.
bool CreateLnk(const std::string& target, const std::string& name);

// Opens a document, folder or link with the desktop's handler.  32 or above
// when the request was taken, else an error code below 32 (2 not found).
int32_t ShellOpen(const std::string& target);
// Opens the folder (with cutFileName, the folder of a file path) in the file
// browser; shows "No se pudo abrir la carpeta" on failure.  ShellOpen's code.
int32_t OpenFolder(const std::string& path, bool cutFileName);
// The calculator command of the settings ([Config] Calc of the INI file),
// kept at start-up by the settings loader (payroll/ConfigLoaders.h).
extern std::string CfgCalc;
// Starts the calculator command (CfgCalc; the desktop's calculator when it
// is empty or names the Windows one).
void OpenCalc();

// Each %NAME% replaced by that environment variable when it is set.
std::string ExpandEnv(const std::string& text);

}  // namespace qsr
