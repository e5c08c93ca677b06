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

// The keywords given in the text, with their values as libpq reads them;
// false when libpq cannot read it, or when it is an address that could be
// read otherwise than libpq reads it: one whose parts (user, password,
// servers, ports, base, the keywords of its query) libpq does not read as
// the general rules of addresses do, each delimiter in its own place
// alone, or whose "@" after the server part, with a ":" before it, may end
// a password whose user or password holds a "/" or "?" not
// percent-encoded.  Pieces of the password would then be taken for the
// server, its port, the base or a value.  False too when a value is itself
// a connection text (an address, or a base's name with an "="), which may
// hold a password that no password keyword names.  pares is then empty:
// a text taken holds its secrets under the password keywords alone.
bool LeeTextoConexion(const std::string& texto, ParesConexion& pares);

// The pairs as keyword='value' text, every value quoted (backslash and
// quote escaped), in their order: a later keyword wins in libpq.
std::string TextoConexion(const ParesConexion& pares);

// True for a keyword whose value is a secret (the password, the password
// of the certificate's key).
bool EsClaveConexion(const std::string& palabra);

// The first secret value given in the pairs ("" when none).
std::string ClaveDeConexion(const ParesConexion& pares);

}  // namespace qsr
