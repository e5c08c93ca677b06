// Password hashes (PBKDF2 from libcrypto) and the library's numeric hashes.
#include "common/Hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "common/QsrError.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

constexpr const char* kPasswordScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds of an iteration count read back from a stored hash: a stored text
// cannot make a login spin for minutes.
constexpr int32_t kMaxIterations = 10000000;

// The fixed numbers of HashClave.  Values stored by one module are
// recomputed by another: never change them.
constexpr int32_t kClaveAddend = 5381;
constexpr int32_t kClaveOffset = 17;
constexpr int32_t kClaveModulus = 8191;
constexpr int32_t kClaveMultiplier = 97;
constexpr int32_t kClaveDivisorAddend = 1000003;

// The fixed numbers of HashTexto.
constexpr double kTextoK1 = 11;
constexpr double kTextoK2 = 7;
constexpr double kTextoK3 = 10000;
constexpr double kTextoK4 = 100000;

// The fixed numbers of DecodeHexStr.
constexpr int32_t kHexKeyMultiplier = 3;
constexpr int32_t kHexKeyModulus = 241;

// EVP_EncodeBlock writes 4 characters for every group of up to 3 bytes, plus a terminating NUL
// that the buffer makes room for; the resize drops the NUL. A 16-byte salt gives 24 characters.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Standard base64 with padding; false for anything else.
bool FromBase64(const std::string& text, std::string& bytes) {
    // The empty text is refused, so a stored hash can never have an empty salt or hash part.
    if (text.empty() || text.size() % 4 != 0) return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok) return false;
    }
    // The buffer holds 3 bytes for every 4 characters: a 24-character salt decodes to 18 bytes,
    // and its two "=" take that down to 16.
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return false;
    std::size_t len = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --len;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --len;
    out.resize(len);
    bytes = std::move(out);
    return true;
}

// The parts of a stored "scheme$iterations$salt$hash" text, with salt and hash already decoded.
struct ParsedHash {
    int32_t iterations = 0;
    std::string salt;
    std::string hash;
};

// The text is split at every "$", so an extra "$" gives more than four parts and is refused.
bool ParseHash(const std::string& stored, ParsedHash& p) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto pos = stored.find('$', start);
        parts.push_back(stored.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    if (parts.size() != 4 || parts[0] != kPasswordScheme) return false;
    const std::string& it = parts[1];
    // The count must be 1 to 9 characters with no leading zero and must be read whole by
    // from_chars; a "-5" gets through here but fails the check below 1.
    if (it.empty() || it.size() > 9 || it[0] == '0') return false;
    const auto r = std::from_chars(it.data(), it.data() + it.size(), p.iterations);
    if (r.ec != std::errc() || r.ptr != it.data() + it.size()) return false;
    if (p.iterations < 1 || p.iterations > kMaxIterations) return false;
    if (!FromBase64(parts[2], p.salt) || p.salt.empty()) return false;
    // At least 16 hash bytes are required, so a verification always compares at least 16 bytes.
    if (!FromBase64(parts[3], p.hash) || p.hash.size() < 16) return false;
    return true;
}

// Windows-1252 codes of a text's characters.
std::string Codes(const std::string& text) { return Utf8ToCp1252(text); }

}  // namespace

std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int32_t iterations,
                         int32_t length) {
    // The password's bytes go to PBKDF2 as they are, with no code-page conversion. Bad parameters
    // and library failures raise an error instead of returning a value.
    if (iterations < 1 || length < 1) Err().Raise(kErrInternal, "PBKDF2: parámetros inválidos");
    std::string out(static_cast<std::size_t>(length), '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(), length,
                                     reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) Err().Raise(kErrInternal, "PBKDF2: error de la biblioteca criptográfica");
    return out;
}

std::string HashPassword(const std::string& password, int32_t iterations) {
    if (iterations < 1 || iterations > kMaxIterations)
        Err().Raise(kErrInternal, "PBKDF2: número de iteraciones inválido");
    // Each call draws a fresh salt, so the same password gives a different text each time;
    // VerifyPassword must be used to compare.
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        Err().Raise(kErrInternal, "No se pudieron obtener bytes aleatorios del sistema");
    const std::string hash = Pbkdf2Sha256(password, salt, iterations, kHashBytes);
    return std::string(kPasswordScheme) + "$" + std::to_string(iterations) + "$" + Base64(salt) +
           "$" + Base64(hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
    ParsedHash p;
    if (!ParseHash(stored, p)) return false;
    // The stored iteration count and hash length are used, so a hash made with another count or
    // size still verifies. A text that cannot be parsed gives false and raises nothing.
    const std::string computed =
        Pbkdf2Sha256(password, p.salt, p.iterations, static_cast<int32_t>(p.hash.size()));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(computed.data(), p.hash.data(), p.hash.size()) == 0;
}

bool IsPasswordHash(const std::string& stored) {
    // True exactly when VerifyPassword would parse the text.
    ParsedHash p;
    return ParseHash(stored, p);
}

int32_t HashClave(const std::string& text, int32_t seed) {
    // 32-bit arithmetic that wraps instead of failing: a seed near the
    // limits still gives a fixed answer.
    const std::string codes = Codes(text);
    // Each byte adds (code × (position + 1 + 17)) mod 8191: a first byte of 65 adds 1170. The
    // empty text with seed 0 gives 5381.
    uint32_t acc = static_cast<uint32_t>(seed) + static_cast<uint32_t>(kClaveAddend);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int32_t code = static_cast<unsigned char>(codes[i]);
        const int64_t product = static_cast<int64_t>(code) * (static_cast<int64_t>(i) + 1 + kClaveOffset);
        acc += static_cast<uint32_t>(product % kClaveModulus);
    }
    const int64_t divisor = static_cast<int64_t>(codes.size()) * kClaveMultiplier + kClaveDivisorAddend;
    // The sum is read as signed before the remainder, and C++ % keeps the sign, so a result can be
    // negative. The divisor grows by 97 for each byte.
    const int64_t signedAcc = static_cast<int32_t>(acc);
    return static_cast<int32_t>(signedAcc % divisor);
}

int32_t HashTexto(const std::string& text, int32_t seed) {
    const std::string codes = Codes(text);
    const double n = static_cast<double>(codes.size());
    double sum = 0;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const double i = static_cast<double>(k + 1);
        const double code = static_cast<unsigned char>(codes[k]);
        // A byte of 0 gives log(0), which is -inf; the isfinite check below then sets e to 0.
        sum += i * std::log(code * (n + i)) * kTextoK1;
    }
    const double x = sum * kTextoK2 * std::log(static_cast<double>(seed) + n);
    const double y = std::log(x) * kTextoK3;
    double e = 0;
    if (std::isfinite(y)) e = std::floor((y - std::floor(y)) * kTextoK4);
    // e is the first five digits of the fraction of y (0..99999). The empty text gives x = 0 and
    // an infinite y, so the result is seed / 2 rounded to nearest, with ties to even under the
    // default rounding mode: seed 7 gives 4.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(seed) / 2.0 + e));
}

std::string DecodeHexStr(const std::string& hex, int32_t key) {
    if (hex.size() < 2 || hex.size() % 2 != 0) return std::string();
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int32_t pairs = static_cast<int32_t>(hex.size() / 2);
    // The key starts at key + 3 × (number of pairs). Pairs are read from the last to the first, so
    // the output is in reverse order. Each step adds k, and from the second step on also the code
    // decoded before it.
    int64_t running = static_cast<int64_t>(key) + static_cast<int64_t>(pairs) * kHexKeyMultiplier;
    std::string codes;
    codes.reserve(static_cast<std::size_t>(pairs));
    int previous = 0;
    for (int32_t k = 1; k <= pairs; ++k) {
        const std::size_t at = static_cast<std::size_t>(pairs - k) * 2;
        // A pair that is not a hex byte counts as its leading hex digits.
        const int hi = digit(hex[at]);
        const int lo = digit(hex[at + 1]);
        int value = 0;
        if (hi >= 0) value = lo >= 0 ? hi * 16 + lo : hi;
        running += k;
        if (k >= 2) running += previous;
        const int64_t r = running % kHexKeyModulus;
        // The double modulo keeps the code in 0..255 even when a negative key makes r negative:
        // for "41" with key 0, r is 4 and the code is 61.
        const int code = static_cast<int>(((value + 256 - r) % 256 + 256) % 256);
        codes.push_back(static_cast<char>(code));
        previous = code;
    }
    return Cp1252ToUtf8(codes);
}

}  // namespace qsr
