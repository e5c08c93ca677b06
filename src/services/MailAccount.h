// Each user's outgoing-mail account: the SMTP server and port, TLS, the
// account name and password, the sender's name and address, a reply address
// and the copy-to-office flag.  Kept in the common database's table Email,
// one row per user.  An older storage, a section of the user settings file,
// is still read once at start-up to move an account into the table.
//
// A remembered password is stored enciphered with a key of the data folder
// (CifradoLocal.h), never in the clear and never in a settings file; values
// stored by earlier versions are still read and stored anew on the next
// save.  The password in memory is plain; it is never written to the log.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct MailAccount {
    int32_t idUser = 0;        // the user it belongs to; 0 or less: none
    std::string UserName;      // the user's name: prefix of the settings section
    std::string Account;       // SMTP user name
    std::string Password;      // plain, in memory only
    uint8_t Autent = 0;        // chosen in the dialog: 0 none, 1 user and password, 2 secure
    std::string Smtp;          // SMTP server host name
    int32_t Port = 0;          // 1 to 65535; 0 when not set
    std::string eFrom;         // sender address
    std::string eReplyTo;      // reply address, may be empty
    std::string nFrom;         // sender's display name
    bool SSL = false;          // TLS (port 465: from the start; others: STARTTLS)
    bool Remember = false;     // the password is stored
    bool Copy = true;          // payslip mails also in copy to eFrom
    bool UseCfgFile = false;   // settings storage in the installation's file (never chosen)
};

// The logged-in user's account, from start-up to the end of the program.
extern MailAccount UserMailAccount;

// The highest port an account may name.
inline constexpr int32_t kPuertoMax = 65535;

// Writes the record's row of Email (bound values, one statement); true when
// it was written.  A record without user id goes to the settings section
// instead (SaveMailIni) and the answer is false.  A password to remember
// that cannot be enciphered is not stored: the row is not written, the user
// is told and the answer is false.
bool SaveMailDb(MailAccount& account);
// Fills the record from its user's row, or clears it when there is none.
// A remembered password comes back deciphered with Remember on (empty when
// it cannot be deciphered).  False when the table could not be read (the
// record is then left as it was).
bool LoadMailDb(MailAccount& account);
// Writes the record to its settings section ("email", or UserName +
// "-email") of the user settings file, never with a password: a stored
// "passw" key is removed.
void SaveMailIni(MailAccount& account);
// Fills the record from its settings section, with the defaults of an
// account never set (port 25, copy on).  A password stored there by an
// earlier version is deciphered.
void LoadMailIni(MailAccount& account);
// Empties the account's fields; idUser, UserName and UseCfgFile stay.
void ClearMailAccount(MailAccount& account);

// Start-up, right after the login: the logged-in user's account into
// UserMailAccount; an account found only in the settings section moves into
// the table, and its stored password leaves the settings file.  A password
// found in an earlier version's form is stored anew in the current one.
void CargaCuentaUsuario(int32_t idUser, const std::string& userName);

}  // namespace qsr
