// The backup reminder: the main window asks at every activation, and the
// backup advice is shown at most once per run of the program, when more than
// 14 days have passed since it was last shown, or on a Friday when more than
// 5 days have passed.  The day it was last shown is kept in the user's
// settings (Config/MsgBackup), so the rule spans runs.
#pragma once

#include <cstdint>
#include <functional>

namespace qsr {

// Set once the reminder has been decided in this run.
extern bool BackupChecked;

// The rule itself: whether the advice is due today (day numbers) when it
// was last shown on day ultimo (0: never).
bool RespaldoPendiente(int32_t ultimo, int32_t hoy);

// Decides the reminder (nothing before one minute after the program
// started, nor while a transaction is open, nor once decided); when due,
// muestra shows the advice and the day is recorded.  True when the advice
// was shown.
bool CheckBackupReminder(const std::function<void()>& muestra);

}  // namespace qsr
