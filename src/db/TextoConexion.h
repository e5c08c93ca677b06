// The connection text of the shared data server, read as libpq reads it:
// either of its forms, keyword=value pairs ("host=... port=... dbname=...")
// or an address ("postgresql://user:password@host:port/dbname?..."), comes
// back as its keywords and values, so that the program can add its own
// keywords, find a password given in it, and log it without one.  libpq's
// own complaint about a text it cannot read is never kept: it quotes the
// text, password and all.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qsr {

using ParesConexion = std::vector<std::pair<std::string, std::string>>;

// The keywords given in the text, with their values as libpq reads them.
// False, pares then empty, when libpq cannot read the text, or when a
// password could stand in it elsewhere than under a password keyword, to be
// logged or shown as a server, a user or a base:
// - a value under any other keyword (host, user, dbname, options,
//   application_name, service, ...) that holds, percent-decoded, a ":"
//   followed later by an "@", as a user and password are written before a
//   server (ClaveEnOtroValor);
// - a value that is itself a connection text (an address, or a base's name
//   with an "="), which may hold its own password;
// - an address libpq reads otherwise than the general rules of addresses
//   read it (each delimiter in its own place alone), or whose "@" after the
//   server part, with a ":" before it, may end a password holding a "/" or
//   "?" not percent-encoded.
// A text taken holds its secrets under the password keywords alone.
bool LeeTextoConexion(const std::string& texto, ParesConexion& pares);

// The first rule above alone: true when libpq reads the text and a value
// under a keyword that is not a password's holds, percent-decoded (a "%"
// that begins no "%XX" as it stands), a ":" followed later by an "@".
// Such a text is refused, and counts as holding a password wherever the
// file that keeps it is checked.
bool ClaveEnOtroValor(const std::string& texto);

// The pairs as keyword='value' text, every value quoted (backslash and
// quote escaped), in their order: a later keyword wins in libpq.
std::string TextoConexion(const ParesConexion& pares);

// True for a keyword whose value is a secret (the password, the password
// of the certificate's key).
bool EsClaveConexion(const std::string& palabra);

// The first secret value given in the pairs ("" when none).
std::string ClaveDeConexion(const ParesConexion& pares);

}  // namespace qsr
