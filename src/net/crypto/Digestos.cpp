// MD5 and SHA-1 through libcrypto's EVP interface (see Digestos.h).
#include "net/crypto/Digestos.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/QsrError.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Two upper-case hex digits per byte, high nibble first; e.g. 0x3A gives "3A".
std::string HexMayus(const unsigned char* d, unsigned int n) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string s;
    s.reserve(2 * n);
    for (unsigned int i = 0; i < n; ++i) {
        s += kHex[d[i] >> 4];
        s += kHex[d[i] & 15];
    }
    return s;
}

std::string Sha1(const std::string& bytes) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // One-shot digest; a library failure raises kErrInternal instead of giving a partial hash.
    if (EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha1(), nullptr) != 1)
        Err().Raise(kErrInternal, "SHA-1: error de la biblioteca criptográfica");
    return HexMayus(d, n);
}

}  // namespace

// Holds the libcrypto context for the object's lifetime; digest and largo keep the last MD5Final
// result for GetValues.
struct ClsMd5::Estado {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE] = {0};
    unsigned int largo = 0;
    ~Estado() { EVP_MD_CTX_free(ctx); }
};

ClsMd5::ClsMd5() : e_(std::make_unique<Estado>()) {
    // EVP_MD_CTX_new gives null when allocation fails; raising here keeps every later call off a
    // null context.
    if (!e_->ctx) Err().Raise(kErrInternal, "MD5: no se pudo iniciar el digesto");
    MD5Init();
}

ClsMd5::~ClsMd5() = default;

void ClsMd5::MD5Init() {
    // Clearing largo makes GetValues return "" until MD5Final runs; EVP_DigestInit_ex also
    // restarts a context that was left mid-digest.
    e_->largo = 0;
    if (EVP_DigestInit_ex(e_->ctx, EVP_md5(), nullptr) != 1)
        Err().Raise(kErrInternal, "MD5: error de la biblioteca criptográfica");
}

void ClsMd5::MD5Update(int64_t inputLen, const uint8_t* inputBuffer) {
    // A zero or negative length feeds nothing, and the buffer is not read.
    if (inputLen <= 0) return;
    if (EVP_DigestUpdate(e_->ctx, inputBuffer, static_cast<size_t>(inputLen)) != 1)
        Err().Raise(kErrInternal, "MD5: error de la biblioteca criptográfica");
}

void ClsMd5::MD5Final() {
    if (EVP_DigestFinal_ex(e_->ctx, e_->digest, &e_->largo) != 1)
        Err().Raise(kErrInternal, "MD5: error de la biblioteca criptográfica");
}

std::string ClsMd5::GetValues() const { return HexMayus(e_->digest, e_->largo); }

std::string ClsMd5::DigestStrToHexStr(const std::string& sourceString) {
    const std::string b = Utf8ToCp1252(sourceString);
    MD5Init();
    MD5Update(static_cast<int64_t>(b.size()), reinterpret_cast<const uint8_t*>(b.data()));
    MD5Final();
    return GetValues();
}

std::string ClsMd5::DigestFileToHexStr(const std::string& filename) {
    std::FILE* f = std::fopen(filename.c_str(), "rb");
    if (!f) {
        // errno is read at once, before another call can change it; only a missing file maps to
        // kErrFileNotFound.
        const int e = errno;
        Err().Raise(e == ENOENT ? kErrFileNotFound : kErrPathAccess,
                    "No se puede leer el archivo " + filename);
    }
    MD5Init();
    std::vector<uint8_t> buf(1 << 16);
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) MD5Update(static_cast<int64_t>(n), buf.data());
    // When fread returns 0, ferror tells a read error from the end of the file; it must be asked
    // before fclose releases the stream.
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error) Err().Raise(kErrPathAccess, "Error al leer el archivo " + filename);
    MD5Final();
    return GetValues();
}

// Only the part before the first NUL is kept; a text without a NUL comes back whole.
std::string Sha1TextToUtf8(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string Sha1HexText(const std::string& bytes) { return Sha1(bytes); }

std::string Sha1HexGroups(const std::string& bytes) {
    const std::string h = Sha1(bytes);
    std::string s;
    // Splits the 40 hex digits into five runs of eight, with a blank before every run but the
    // first.
    for (size_t i = 0; i < h.size(); i += 8) {
        if (i) s += ' ';
        s += h.substr(i, 8);
    }
    return s;
}

}  // namespace qsr
