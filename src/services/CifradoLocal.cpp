// AES-256-GCM under an owner-only key file (see CifradoLocal.h).
#include "services/CifradoLocal.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Log.h"
#include "db/DbSession.h"

namespace qsr {

namespace {

// Marks the stored form. EsCifradoLocal tests for it at position 0, and DescifraLocal strips it
// before the base64 is decoded.
constexpr const char* kPrefijo = "gcm1:";
// The sizes for AES-256-GCM: a 32-byte key, a 12-byte IV and a 16-byte tag. A stored value holds
// IV, ciphertext and tag, in that order.
constexpr int kClave = 32;
constexpr int kIv = 12;
constexpr int kTag = 16;

using Clave = std::array<unsigned char, kClave>;

// EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, then a NUL, which the +1
// makes room for; the resize drops that NUL. Example: 29 bytes (12 IV, 1 ciphertext, 16 tag) give
// 4*((29+2)/3) = 40 characters.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Only whole groups of 4 characters are accepted, as Base64 writes them. An empty text is rejected
// here, before any decoding.
std::optional<std::string> DeBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(3 * text.size() / 4 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // A negative count means a character outside the base64 alphabet.
    if (n < 0) return std::nullopt;
    // The decoder returns 3 bytes per group, padding included. For 29 bytes, 40 characters decode
    // to 30 and the one trailing '=' brings that back to 29.
    size_t largo = static_cast<size_t>(n);
    // The decoder counts the padding as zero bytes.
    if (text.size() >= 1 && text[text.size() - 1] == '=') --largo;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --largo;
    out.resize(largo);
    return out;
}

// O_NOFOLLOW refuses a symbolic link in place of the key. Only a regular file of exactly 32 bytes,
// read whole, counts as a key.
bool LeeClave(const std::string& archivo, Clave& clave) {
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == kClave;
    // Any group or other permission bit counts as widened.
    if (ok && (st.st_mode & 077) != 0) {
        // Someone widened its permissions: back to its owner only.
        ::fchmod(fd, 0600);
        WriteLog("CifradoLocal: permisos del archivo de clave corregidos");
    }
    ok = ok && ::read(fd, clave.data(), kClave) == kClave;
    ::close(fd);
    return ok;
}

// The key, made on first use.  A new key is written whole under another
// name and linked into place, so nobody ever reads half a key; when two
// programs make one at once, both end up with the one linked first.
bool ObtieneClave(Clave& clave) {
    // The name is empty when the session has no data folder.
    const std::string archivo = ArchivoClaveLocal();
    if (archivo.empty()) return false;
    // An existing key always wins. If the name holds something that is not a 32-byte regular file,
    // the link below fails because the name is taken, and the final read fails again.
    if (LeeClave(archivo, clave)) return true;
    Clave nueva{};
    if (RAND_bytes(nueva.data(), kClave) != 1) return false;
    // mkstemp creates the file exclusively and replaces the six X's. The file sits in the key's
    // folder, so it can be hard-linked there.
    std::string temporal = archivo + ".XXXXXX";
    const int fd = ::mkstemp(temporal.data());
    if (fd < 0) {
        WriteLog("CifradoLocal: no se puede crear el archivo de clave en " + PathFolder(archivo));
        return false;
    }
    ::fchmod(fd, 0600);
    const bool escrito = ::write(fd, nueva.data(), kClave) == kClave && ::fsync(fd) == 0;
    ::close(fd);
    // link never replaces an existing name. If another program linked its key first, this one is
    // dropped and the later read returns theirs.
    if (escrito) ::link(temporal.c_str(), archivo.c_str());
    ::unlink(temporal.c_str());
    return LeeClave(archivo, clave);
}

// Frees the cipher context on every return path.
struct CtxBorra {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

std::string ArchivoClaveLocal() {
    // Stripping the separator avoids a doubled slash before the file name.
    const std::string datos = StripTrailingSeparator(DbSession.DataDir);
    if (datos.empty()) return {};
    return datos + "/QsRemu.key";
}

bool EsCifradoLocal(const std::string& guardado) { return guardado.rfind(kPrefijo, 0) == 0; }

// Each call draws a new IV, so the same text stored twice gives two different values.
std::string CifraLocal(const std::string& texto, const std::string& contexto) {
    Clave clave{};
    if (!ObtieneClave(clave)) return {};
    std::array<unsigned char, kIv> iv{};
    if (RAND_bytes(iv.data(), kIv) != 1) return {};
    std::unique_ptr<EVP_CIPHER_CTX, CtxBorra> ctx(EVP_CIPHER_CTX_new());
    // GCM adds no length, so the ciphertext is as long as the text; the 16 extra bytes are
    // headroom.
    std::string cifrado(texto.size() + 16, '\0');
    std::array<unsigned char, kTag> tag{};
    int n = 0, m = 0;
    // contexto goes in as additional authenticated data, with no output. It is covered by the tag
    // but not stored, so DescifraLocal must be given the same contexto.
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, clave.data(), iv.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(contexto.data()),
                          static_cast<int>(contexto.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()), &n,
                          reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()) + n, &m) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) == 1;
    // The key copy is wiped on success and on failure alike.
    clave.fill(0);
    if (!ok) return {};
    cifrado.resize(static_cast<size_t>(n + m));
    std::string todo(reinterpret_cast<const char*>(iv.data()), kIv);
    todo += cifrado;
    todo.append(reinterpret_cast<const char*>(tag.data()), kTag);
    // Example: an empty text gives 12+0+16 = 28 bytes, 40 base64 characters and 45 stored
    // characters.
    return kPrefijo + Base64(todo);
}

std::optional<std::string> DescifraLocal(const std::string& guardado, const std::string& contexto) {
    if (!EsCifradoLocal(guardado)) return std::nullopt;
    const std::optional<std::string> bytes = DeBase64(guardado.substr(std::string(kPrefijo).size()));
    // 28 bytes is the least a value can have (IV and tag). The ciphertext may be empty.
    if (!bytes || bytes->size() < static_cast<size_t>(kIv + kTag)) return std::nullopt;
    Clave clave{};
    if (!ObtieneClave(clave)) return std::nullopt;
    const std::string iv = bytes->substr(0, kIv);
    const std::string cifrado = bytes->substr(kIv, bytes->size() - kIv - kTag);
    std::string tag = bytes->substr(bytes->size() - kTag);
    std::unique_ptr<EVP_CIPHER_CTX, CtxBorra> ctx(EVP_CIPHER_CTX_new());
    std::string texto(cifrado.size() + 16, '\0');
    int n = 0, m = 0;
    // The tag is set before the final step, and EVP_DecryptFinal_ex fails when it does not match:
    // a wrong key or context, or altered bytes. No partial text is then returned.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIv, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, clave.data(),
                           reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(contexto.data()),
                          static_cast<int>(contexto.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()), &n,
                          reinterpret_cast<const unsigned char*>(cifrado.data()),
                          static_cast<int>(cifrado.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()) + n, &m) == 1;
    clave.fill(0);
    if (!ok) return std::nullopt;
    texto.resize(static_cast<size_t>(n + m));
    return texto;
}

}  // namespace qsr
