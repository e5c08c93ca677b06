// The mail account store (see MailAccount.h).
#include "services/MailAccount.h"

#include <algorithm>
#include <cmath>

#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "services/CifradoLocal.h"
#include "services/PuertasRed.h"

namespace qsr {

// The record CargaCuentaUsuario fills: it sets idUser and UserName here first, and the loads read
// them to find the row, the cipher context and the settings section.
MailAccount UserMailAccount;

namespace {

// Where a user's stored password belongs: its value deciphers only there.
std::string Contexto(int32_t idUser) { return "Email/" + std::to_string(idUser); }

// The password as earlier versions stored it: Rijndael-256 keyed by the
// account name, blanks around it.  The one place the old cipher is used.
std::string DescifraLegado(const std::string& hex, const std::string& account) {
    const PuertasRedRecord& red = PuertasRed();
    // Without the decipher function the password comes back empty, so LeeClaveGuardada reports no
    // legacy value and no resave follows.
    if (!red.DecryptString) {
        WriteLog("LoadMailDb: clave guardada en la forma anterior y sin su descifrado");
        return {};
    }
    // The old form stored the password padded with blanks, so the deciphered text is trimmed.
    return TrimBlanks(red.DecryptString(hex, account));
}

// The stored password of a row or section, as the record's password; a
// legacy value is reported through legado.
void LeeClaveGuardada(MailAccount& a, const std::string& guardada, bool* legado) {
    // Reset first so every early return below leaves legado false.
    if (legado) *legado = false;
    // An empty stored value means nothing remembered: Remember off and no password.
    if (guardada.empty()) {
        a.Remember = false;
        a.Password.clear();
        return;
    }
    // When this fails, Remember stays on with an empty password, and the next SaveMailDb writes an
    // empty Passw because it only enciphers a non-blank password; the unreadable value is then
    // dropped.
    if (EsCifradoLocal(guardada)) {
        a.Password = DescifraLocal(guardada, Contexto(a.idUser)).value_or(std::string());
        a.Remember = true;
        if (a.Password.empty()) WriteLog("LoadMailDb: la clave guardada no se pudo descifrar");
        return;
    }
    if (a.Account.empty()) {
        // Without the account there is no key to the old form: kept as read.
        a.Password = guardada;
        // Remember off means a later SaveMailDb stores nothing for it, so this raw value never
        // reaches the table.
        a.Remember = false;
        return;
    }
    // legado is set only when deciphering gave something, so an unreadable legacy value never
    // starts the resave in CargaCuentaUsuario.
    a.Password = DescifraLegado(guardada, a.Account);
    a.Remember = true;
    if (legado) *legado = !a.Password.empty();
}

std::string ArchivoIni(const MailAccount& a) { return a.UseCfgFile ? CfgFile : IniFile; }
// For a user named "admin" the section is "admin-email"; without a name it is "email".
std::string SeccionIni(const MailAccount& a) { return a.UserName.empty() ? "email" : a.UserName + "-email"; }

// Takes the absolute value and truncates it, so -587.9 gives 587, while 0.5 and 70000 fall outside
// 1 to kPuertoMax and give 0.
int32_t PuertoValido(double v) {
    const double p = std::fabs(v);
    return p >= 1 && p <= kPuertoMax ? static_cast<int32_t>(p) : 0;
}

}  // namespace

void ClearMailAccount(MailAccount& a) {
    a.nFrom.clear();
    a.eFrom.clear();
    a.eReplyTo.clear();
    a.Smtp.clear();
    a.Account.clear();
    a.Password.clear();
    a.Port = 0;
    a.SSL = false;
    a.Autent = 0;
    // Copy goes back to its default of on, as in a new record.
    a.Copy = true;
    a.Remember = false;
}

bool SaveMailDb(MailAccount& a) {
    // Without a user there is no row to write: the settings section takes it, and the answer is
    // false even when that write works.
    if (a.idUser <= 0) {
        SaveMailIni(a);
        return false;
    }
    std::string guardada;
    // A password that is not remembered, or is blank, leaves guardada empty, so the row's Passw is
    // cleared.
    if (a.Remember && !TrimBlanks(a.Password).empty()) {
        guardada = CifraLocal(TrimBlanks(a.Password), Contexto(a.idUser));
        // An empty result means the cipher failed; returning before any database work leaves the
        // row as it was.
        if (guardada.empty()) {
            WriteLog("SaveMailDb: no se pudo cifrar la clave del correo");
            Informa({TipoAviso::Advertencia,
                     "No se pudo guardar la clave del correo: falta el archivo de clave de la carpeta de datos o no "
                     "se puede crear."});
            return false;
        }
    }
    // The save is on its way from the look for the user's row.
    const GuardadoEnCurso enCurso(DbSession.Db);
    RecordsetPtr rs = OpenRs(DbSession.Db, "SELECT eFrom FROM Email WHERE idUser=?", {DbValue(a.idUser)}, true);
    // An unreadable table gives false with nothing written.
    if (!rs) return false;
    const bool existe = !rs->Eof();
    CloseRs(rs);
    // The order matches the placeholders of both statements: idUser comes last, for the UPDATE's
    // WHERE and as the INSERT's last column.
    const DbParams valores{DbValue(TrimBlanks(a.nFrom)),
                           DbValue(TrimBlanks(a.eFrom)),
                           DbValue(TrimBlanks(a.eReplyTo)),
                           DbValue(TrimBlanks(a.Smtp)),
                           DbValue(PuertoValido(a.Port)),
                           DbValue(a.SSL ? 1 : 0),
                           DbValue(static_cast<int>(a.Autent)),
                           DbValue(a.Copy ? 1 : 0),
                           DbValue(TrimBlanks(a.Account)),
                           DbValue(guardada),
                           DbValue(a.idUser)};
    const std::string sql =
        existe ? "UPDATE Email SET nFrom=?, eFrom=?, eReplyTo=?, Smtp=?, Port=?, SSL=?, Autent=?, Copy=?, Account=?, "
                 "Passw=? WHERE idUser=?"
               : "INSERT INTO Email (nFrom, eFrom, eReplyTo, Smtp, Port, SSL, Autent, Copy, Account, Passw, idUser) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // A negative answer from ExecSql is the failure; zero or more counts as written.
    return ExecSql(DbSession.Db, sql, valores, true) >= 0;
}

namespace {

// LoadMailDb with word of a password read in an earlier version's form.
bool CargaDb(MailAccount& a, bool* legado) {
    if (legado) *legado = false;
    RecordsetPtr rs = OpenRs(DbSession.Db,
                             "SELECT nFrom, eFrom, eReplyTo, Smtp, Port, SSL, Autent, Copy, Account, Passw FROM Email "
                             "WHERE idUser=?",
                             {DbValue(a.idUser)}, true);
    // On a failed read the record is left untouched.
    if (!rs) return false;
    // Closes the recordset on every return below.
    RsCloser cierra(rs);
    // No row is not a failure: the record is cleared, keeps idUser and UserName, and the answer is
    // true.
    if (rs->Eof()) {
        ClearMailAccount(a);
        return true;
    }
    auto texto = [&](const char* campo) { return TrimBlanks(GetField(rs->Fields(campo)).Str()); };
    // Numbers are read as doubles so the port and Autent can be checked before narrowing.
    auto numero = [&](const char* campo) { return GetField(rs->Fields(campo)).Dbl(); };
    a.nFrom = texto("nFrom");
    a.eFrom = texto("eFrom");
    a.eReplyTo = texto("eReplyTo");
    a.Smtp = texto("Smtp");
    a.Port = PuertoValido(numero("Port"));
    a.SSL = numero("SSL") != 0;
    // Clamped before the cast: 300 gives 255, -1 gives 0, 1.7 gives 1.
    a.Autent = static_cast<uint8_t>(std::clamp(numero("Autent"), 0.0, 255.0));
    a.Copy = numero("Copy") != 0;
    a.Account = texto("Account");
    // Read last because a legacy value needs Account as its key.
    LeeClaveGuardada(a, texto("Passw"), legado);
    return true;
}

}  // namespace

bool LoadMailDb(MailAccount& a) { return CargaDb(a, nullptr); }

void SaveMailIni(MailAccount& a) {
    const std::string archivo = ArchivoIni(a);
    const std::string seccion = SeccionIni(a);
    // Only the first write is checked; on failure the user is told once and the remaining keys are
    // still attempted.
    if (!WriteIni(archivo, seccion, std::string("nFrom"), TrimBlanks(a.nFrom))) {
        Informa({TipoAviso::Advertencia,
                 "No es posible grabar la información, revise si tiene permiso para crear o modificar el archivo\n" +
                     archivo});
    }
    WriteIni(archivo, seccion, std::string("eFrom"), TrimBlanks(a.eFrom));
    WriteIni(archivo, seccion, std::string("eReplyTo"), TrimBlanks(a.eReplyTo));
    WriteIni(archivo, seccion, std::string("smtp"), TrimBlanks(a.Smtp));
    // The port is written already checked, 0 when it is out of range.
    WriteIni(archivo, seccion, std::string("port"), std::to_string(PuertoValido(a.Port)));
    WriteIni(archivo, seccion, std::string("ssl"), a.SSL ? "1" : "0");
    WriteIni(archivo, seccion, std::string("account"), TrimBlanks(a.Account));
    WriteIni(archivo, seccion, std::string("copy"), a.Copy ? "1" : "0");
    WriteIni(archivo, seccion, std::string("autentic"), std::to_string(a.Autent));
    // A settings file is no place for a password, enciphered or not.
    WriteIni(archivo, seccion, std::string("passw"), std::nullopt);
}

namespace {

void CargaIni(MailAccount& a, bool* legado) {
    const std::string archivo = ArchivoIni(a);
    const std::string seccion = SeccionIni(a);
    auto lee = [&](const char* clave, const char* defecto) { return ReadIni(archivo, seccion, clave, defecto); };
    a.nFrom = lee("nFrom", "");
    a.eFrom = lee("eFrom", "");
    a.eReplyTo = lee("eReplyTo", "");
    a.Smtp = lee("smtp", "");
    a.Account = lee("account", "");
    // Defaults such as port 25 and copy on stand for an account never set.
    a.Port = PuertoValido(ValDbl(lee("port", "25")));
    a.SSL = ValDbl(lee("ssl", "0")) != 0;
    // Account is read before this line so that its default can depend on it: with an account name
    // and no stored value, Autent is 1.
    a.Autent = static_cast<uint8_t>(std::clamp(ValDbl(lee("autentic", a.Account.empty() ? "0" : "1")), 0.0, 255.0));
    a.Copy = ValDbl(lee("copy", "1")) != 0;
    // Last again, since LeeClaveGuardada needs Account.
    LeeClaveGuardada(a, lee("passw", ""), legado);
}

}  // namespace

void LoadMailIni(MailAccount& a) { CargaIni(a, nullptr); }

void CargaCuentaUsuario(int32_t idUser, const std::string& userName) {
    MailAccount& a = UserMailAccount;
    a.UserName = userName;
    a.idUser = idUser;
    bool legado = false;
    // If the table cannot be read, nothing is migrated.
    if (!CargaDb(a, &legado)) return;
    if (legado) {
        // The old form gives the password to whoever knows the account
        // name: stored again in the current one.
        SaveMailDb(a);
        return;
    }
    // An account already in the table wins; the settings section is not read.
    if (!a.Account.empty()) return;
    // The section is read from the user settings file.
    a.UseCfgFile = false;
    CargaIni(a, &legado);
    // With no account in the section nothing moves; the record keeps the section's values, such as
    // port 25.
    if (a.Account.empty()) return;
    // The passw key is removed only once the row is written, so a failed move loses no password.
    if (SaveMailDb(a)) WriteIni(ArchivoIni(a), SeccionIni(a), std::string("passw"), std::nullopt);
}

}  // namespace qsr
