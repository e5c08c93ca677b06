// The project's one exception type and the "current error" record that error
// boxes and log lines read.
//
// Routines that can fail either return a status as their callers expect, or
// throw QsrError.  Event handlers catch it, copy it into the current error
// (SetErr) and show it with MsgErr, which shows the current error's number
// and text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qsr {

class QsrError : public std::runtime_error {
public:
    QsrError(int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int32_t Number() const { return number_; }

private:
    int32_t number_;
};

// Error numbers of the run-time library that callers test.
enum : int32_t {
    kErrOverflow = 6,
    kErrDivByZero = 11,
    kErrTypeMismatch = 13,
    kErrInternal = 51,
    kErrFileNotFound = 53,
    kErrFileExists = 58,
    kErrPermission = 70,
    kErrPathAccess = 75,
    kErrPathNotFound = 76,
    kErrBadFileFormat = 321,
};

// The current error: number, description and the last system error code.
struct ErrObject {
    int32_t Number = 0;
    std::string Description;
    int32_t LastDllError = 0;

    void Clear() { Number = 0; Description.clear(); LastDllError = 0; }
    // Sets number and description and throws them as a QsrError.
    [[noreturn]] void Raise(int32_t number, const std::string& description);
};

// The process-wide current error (one user-interface thread).
ErrObject& Err();

// Copies a caught exception into the current error; other exceptions get
// number 51 with their what() text.
void SetErr(const std::exception& e);
void SetErr(int32_t number, const std::string& description);
// The error number of a caught exception: a QsrError's own, 51 for others.
int32_t ErrNumberOf(const std::exception& e);

}  // namespace qsr
