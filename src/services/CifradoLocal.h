// Secrets the program must be able to give back, such as the mail
// password a user asks it to remember: AES-256-GCM with a random IV under a
// key kept in a file of the data folder that only its owner can read.  The
// database alone gives nothing away; the key never leaves its file.
//
// A stored value reads "gcm1:" followed by base64 of IV, ciphertext and tag.
// contexto binds a value to where it is kept (a user's row): a value copied
// to another place does not decipher.
#pragma once

#include <optional>
#include <string>

namespace qsr {

// The key file: "QsRemu.key" in the session's data folder.
std::string ArchivoClaveLocal();

// The stored form of the text; "" when no key could be had (no data folder,
// a key file that cannot be created or read, no random bytes): the caller
// then stores nothing.
std::string CifraLocal(const std::string& texto, const std::string& contexto);

// The text back; std::nullopt for a value that is not of this form, a wrong
// context, a damaged value or a missing key.
std::optional<std::string> DescifraLocal(const std::string& guardado, const std::string& contexto);

// True when the value has this module's stored form (not a legacy one).
bool EsCifradoLocal(const std::string& guardado);

}  // namespace qsr
