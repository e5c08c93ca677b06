// What the mail and holiday services use of the internet services (the
// HTTP page reader and the cipher of the mail passwords that earlier
// versions stored).  Those live in a module of their own beside this one and
// are handed in at start-up by InstalaServicios (ServiciosInstalados.h);
// tests hand in their own.  A door left empty answers as a failed call
// would: the page reader with "" (the holidays are then "not obtained"),
// the old cipher with "" (the stored password is then empty).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

struct PuertasRedRecord {
    // GET of path on host (an "https://" host is read over TLS with its
    // certificate checked); the body, or "" when the request failed (the
    // reader logs why).  timeOutMs for sending and each wait for data.
    std::function<std::string(const std::string& host, const std::string& path, int32_t timeOutMs)> ReadPage;
    // The Rijndael-256 cipher of the mail passwords stored by earlier
    // versions: the text from its upper-case hex form with the key, "" when
    // it cannot be deciphered.  Only read, never used to store.
    std::function<std::string(const std::string& hex, const std::string& key)> DecryptString;
};

PuertasRedRecord& PuertasRed();

}  // namespace qsr
