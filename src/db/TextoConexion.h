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

// The keywords given in the text, with their values; false when libpq
// cannot read it, or when it is an address libpq would read otherwise than
// it was meant (an "@", ":" or "/" of the user or password not
// percent-encoded: pieces of the password would be taken for the server or
// its port); pares is then empty.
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
