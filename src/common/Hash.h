// Password hashes and the small numeric text hashes of the library.
//
// User passwords are kept only as salted slow hashes (PBKDF2-HMAC-SHA256):
// HashPassword makes the stored text, VerifyPassword checks a typed password
// against it.  HashClave and HashTexto are fast 32-bit hashes for values
// that are not secrets (keys, check numbers, derived document values);
// they must never be used to keep a password.  DecodeHexStr turns the
// library's hex-coded fixed texts back into plain ones.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Iterations of a new password hash.  Stored hashes carry their own count,
// so raising this later leaves old hashes verifiable.
inline constexpr int32_t kPasswordIterations = 600000;

// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt>$<hash>",
// salt (16 random bytes) and hash (32 bytes) in standard base64.  Throws
// QsrError when the system cannot supply random bytes.
std::string HashPassword(const std::string& password, int32_t iterations = kPasswordIterations);

// True when the password matches the stored form; false for a wrong password
// and for any stored text that is not such a hash (a legacy number among
// them).  The comparison takes the same time wherever the bytes differ.
bool VerifyPassword(const std::string& password, const std::string& stored);

// True when the text has the stored form of HashPassword (it says nothing
// about the password); lets callers tell a legacy value that needs a new hash.
bool IsPasswordHash(const std::string& stored);

// Raw PBKDF2-HMAC-SHA256 of the given bytes.
std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int32_t iterations,
                         int32_t length);

// 32-bit hash of a text (characters by their Windows-1252 codes) and a seed.
// Same text and seed give the same number on every machine.
int32_t HashClave(const std::string& text, int32_t seed);

// 32-bit hash of a text and a seed through logarithms.  A text that makes a
// logarithm undefined (empty, a character of code 0, seed + length not above
// 0) gives seed / 2 rounded half to even.
int32_t HashTexto(const std::string& text, int32_t seed);

// Decodes a text of hexadecimal pairs with a key; the empty text when the
// length is odd or below 2.
std::string DecodeHexStr(const std::string& hex, int32_t key);

}  // namespace qsr
