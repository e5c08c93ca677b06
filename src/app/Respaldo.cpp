// The backup reminder rule (see Respaldo.h).
#include "app/Respaldo.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/Clock.h"
#include "common/Env.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/Numbers.h"

namespace qsr {

bool BackupChecked = false;

namespace {

constexpr double kUnMinuto = 1.0 / 1440.0;

// Weekday counted from Monday = 1.
int DiaSemanaLunes(int32_t dia) { return (WeekdayVb(dia) + 5) % 7 + 1; }

}  // namespace

bool RespaldoPendiente(int32_t ultimo, int32_t hoy) {
    if (std::abs(static_cast<int64_t>(ultimo) - hoy) > 14) return true;
    return DiaSemanaLunes(hoy) == 5 && hoy > static_cast<int64_t>(ultimo) + 5;
}

bool CheckBackupReminder(const std::function<void()>& muestra) {
    if (BackupChecked) return false;
    // Right after the start the clerk is still getting in; a later
    // activation decides.
    if (Now() < QelEnv.StartTime + kUnMinuto) return false;
    // An activation can arrive while a long run lets the windows' events
    // through inside its transaction: the advice would wait on the clerk
    // with that transaction's rows held.  A later activation decides.
    if (!TransaccionAbierta().empty()) return false;

    // A value that is not a day number counts as never shown.
    double valor = std::trunc(Val(ReadIni(IniFile, "Config", "MsgBackup", "0")));
    if (!std::isfinite(valor) || std::fabs(valor) > 1e9) valor = 0;
    const int32_t ultimo = static_cast<int32_t>(valor);
    const int32_t hoy = static_cast<int32_t>(Today());
    bool mostrado = false;
    if (RespaldoPendiente(ultimo, hoy)) {
        if (muestra) muestra();
        WriteIni(IniFile, "Config", "MsgBackup", std::to_string(hoy));
        mostrado = true;
    }
    BackupChecked = true;
    return mostrado;
}

}  // namespace qsr
