// The program log: one plain-text file per calendar month, Log/QsR<yyyymm>.log
// under the work folder, one line per call with five tab-separated fields
// (time, computer, user, company id, text).  It is the only diagnostic record
// of the program: it never shows anything and never disturbs the caller's
// current error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qsr {

// The process-wide trace level: DbgLog writes only when it is not 0.
extern int16_t NivelDebug;

// Who and where a log line is written for: the logged-in user's name (empty
// before the login) and the open company's id (0 when none is open).
struct LogContext {
    std::string user;
    int32_t idEmpresa = 0;
};

// The session layer installs a provider; without one lines carry "" and 0.
void SetLogContextProvider(std::function<LogContext()> provider);

// Folder of the monthly files; defaults to Log under the work folder.
void SetLogFolder(const std::filesystem::path& folder);
std::filesystem::path LogFolder();

// Path of the file that a line written at the given day number goes to.
std::filesystem::path LogFilePath(double serialNow);

void WriteLog(const std::string& text);
void DbgLog(const std::string& text);

// A run that writes a line for each of thousands of rows (the month's
// calculation) keeps its lines in memory while a LogBuffer lives, instead of
// opening the file for each line.  They are written when the last LogBuffer
// goes (also when the run ends in an exception), when they pass a size,
// before an error is shown (a reported error is on disk before the user
// reads it), and at program exit.  Nestable.
class LogBuffer {
public:
    LogBuffer();
    ~LogBuffer();
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;
};

// Writes the lines kept so far (nothing when none are).
void FlushLog();

// "True"/"False", as the trace lines write a switch.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace qsr
