// Rijndael with variable block (see Rijndael.h).  Written for clarity, not
// speed: it deciphers a few stored passwords, byte by byte on the state of
// 4 rows and Nb columns (byte 4c + r is row r of column c).
#include "net/crypto/Rijndael.h"

#include <algorithm>
#include <climits>

#include "platform/Cp1252.h"

namespace qsr {

namespace {

// Multiplies by x in the Rijndael field: a left shift, reduced with 0x1B when the top bit falls
// out; e.g. 0x57 gives 0xAE and 0x80 gives 0x1B.
uint8_t Xtime(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00)); }

// Field product by shift and add: each set bit of b adds the matching doubling of a, so Mul(a, 9)
// is 8a ^ a.
uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = Xtime(a);
        b >>= 1;
    }
    return r;
}

// The forward S-box s and its inverse si, computed once on first use through T.
struct Tablas {
    std::array<uint8_t, 256> s{};
    std::array<uint8_t, 256> si{};
    Tablas() {
        // Powers of the generator 3 give the logarithms, and with them the
        // multiplicative inverses the S-box is built on.
        std::array<uint8_t, 256> pot{}, log{};
        uint8_t x = 1;
        for (int i = 0; i < 255; ++i) {
            pot[static_cast<size_t>(i)] = x;
            log[x] = static_cast<uint8_t>(i);
            // x ^ Xtime(x) is x times 3, so pot walks all 255 nonzero elements and log inverts it.
            x = static_cast<uint8_t>(x ^ Xtime(x));
        }
        for (int i = 0; i < 256; ++i) {
            // The inverse of i is 3 raised to 255 - log i; 0 has no inverse and is taken as 0, as
            // the S-box defines.
            uint8_t inv = i == 0 ? 0 : pot[static_cast<size_t>((255 - log[static_cast<size_t>(i)]) % 255)];
            uint8_t b = inv;
            uint8_t r = b;
            // The affine step XORs b with its left rotations by 1 to 4 bits, then with 0x63.
            for (int k = 0; k < 4; ++k) {
                b = static_cast<uint8_t>((b << 1) | (b >> 7));
                r ^= b;
            }
            r ^= 0x63;
            s[static_cast<size_t>(i)] = r;
            // si is filled from s, and it is complete because s is a permutation of 0 to 255.
            si[r] = static_cast<uint8_t>(i);
        }
    }
};

// A function-local static is built once, and C++11 makes that initialization thread-safe.
const Tablas& T() {
    static const Tablas t;
    return t;
}

// ShiftRows offsets of rows 1, 2, 3 for the block length.
void Corrimientos(int nb, int c[4]) {
    c[0] = 0;
    c[1] = 1;
    // For Nb = 8, rows 2 and 3 shift by 3 and 4 columns; for smaller blocks they shift by 2 and 3.
    c[2] = nb < 8 ? 2 : 3;
    c[3] = nb < 8 ? 3 : 4;
}

// Key bytes past 32 are dropped and a shorter key is zero-filled, so the key texts "abc" and "abc"
// plus a NUL give the same key.
std::vector<uint8_t> Clave32(const std::vector<uint8_t>& pw) {
    std::vector<uint8_t> k(32, 0);
    std::copy_n(pw.begin(), std::min<size_t>(pw.size(), 32), k.begin());
    return k;
}

// Appends one zero byte. For a message it is the end marker that DecryptString checks; for a key
// it is one more key byte.
std::vector<uint8_t> Bytes1252(const std::string& texto) {
    const std::string b = Utf8ToCp1252(texto);
    std::vector<uint8_t> v(b.begin(), b.end());
    v.push_back(0);
    return v;
}

}  // namespace

void CRijndael::gkey(int nb, int nk, const uint8_t* key) {
    nb_ = nb;
    nk_ = nk;
    // The round count is 6 plus the larger of Nb and Nk, so 14 for 8 and 8; total is 8 * 15 = 120
    // words, the 480 bytes of w_.
    nr_ = 6 + std::max(nb, nk);
    const int total = nb_ * (nr_ + 1);
    const auto& t = T();
    std::copy_n(key, 4 * nk_, w_.begin());
    uint8_t rcon = 1;
    for (int i = nk_; i < total; ++i) {
        uint8_t tmp[4];
        std::copy_n(&w_[static_cast<size_t>(4 * (i - 1))], 4, tmp);
        // At each multiple of Nk the previous word is rotated one byte and passed through the
        // S-box, and its first byte is XORed with rcon, which doubles each time (1, 2, 4, ...).
        if (i % nk_ == 0) {
            const uint8_t b0 = tmp[0];
            tmp[0] = static_cast<uint8_t>(t.s[tmp[1]] ^ rcon);
            tmp[1] = t.s[tmp[2]];
            tmp[2] = t.s[tmp[3]];
            tmp[3] = t.s[b0];
            rcon = Xtime(rcon);
        } else if (nk_ > 6 && i % nk_ == 4) {
            for (uint8_t& b : tmp) b = t.s[b];
        }
        // Each new word is the word Nk places back, XORed with the transformed previous word.
        for (int j = 0; j < 4; ++j)
            w_[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(w_[static_cast<size_t>(4 * (i - nk_) + j)] ^ tmp[j]);
    }
}

void CRijndael::Encrypt(uint8_t* buff) const {
    const auto& t = T();
    const int n = 4 * nb_;
    int c[4];
    Corrimientos(nb_, c);
    uint8_t tmp[32];
    auto sumaClave = [&](int ronda) {
        for (int i = 0; i < n; ++i) buff[i] ^= w_[static_cast<size_t>(ronda * n + i)];
    };
    sumaClave(0);
    for (int ronda = 1; ronda <= nr_; ++ronda) {
        // SubBytes and ShiftRows together.
        for (int col = 0; col < nb_; ++col)
            for (int r = 0; r < 4; ++r) tmp[4 * col + r] = t.s[buff[4 * ((col + c[r]) % nb_) + r]];
        // The last round has no MixColumns and only copies the shifted state back.
        if (ronda < nr_) {
            for (int col = 0; col < nb_; ++col) {
                const uint8_t* a = &tmp[4 * col];
                uint8_t* b = &buff[4 * col];
                // Each byte is the column times a rotated row of the matrix 2 3 1 1, where 3a is
                // written Xtime(a) ^ a.
                b[0] = static_cast<uint8_t>(Xtime(a[0]) ^ Xtime(a[1]) ^ a[1] ^ a[2] ^ a[3]);
                b[1] = static_cast<uint8_t>(a[0] ^ Xtime(a[1]) ^ Xtime(a[2]) ^ a[2] ^ a[3]);
                b[2] = static_cast<uint8_t>(a[0] ^ a[1] ^ Xtime(a[2]) ^ Xtime(a[3]) ^ a[3]);
                b[3] = static_cast<uint8_t>(Xtime(a[0]) ^ a[0] ^ a[1] ^ a[2] ^ Xtime(a[3]));
            }
        } else {
            std::copy_n(tmp, n, buff);
        }
        sumaClave(ronda);
    }
}

void CRijndael::Decrypt(uint8_t* buff) const {
    const auto& t = T();
    const int n = 4 * nb_;
    int c[4];
    Corrimientos(nb_, c);
    uint8_t tmp[32];
    auto sumaClave = [&](int ronda) {
        for (int i = 0; i < n; ++i) buff[i] ^= w_[static_cast<size_t>(ronda * n + i)];
    };
    // The rounds run backwards, starting with the last round key.
    sumaClave(nr_);
    for (int ronda = nr_ - 1; ronda >= 0; --ronda) {
        // Inverse ShiftRows and SubBytes together.
        for (int col = 0; col < nb_; ++col)
            for (int r = 0; r < 4; ++r) tmp[4 * ((col + c[r]) % nb_) + r] = t.si[buff[4 * col + r]];
        std::copy_n(tmp, n, buff);
        sumaClave(ronda);
        // Inverse MixColumns (factors 14, 11, 13, 9) follows the key removal and is skipped after
        // round 0, which matches Encrypt's unmixed last round.
        if (ronda > 0) {
            for (int col = 0; col < nb_; ++col) {
                uint8_t a[4];
                std::copy_n(&buff[4 * col], 4, a);
                uint8_t* b = &buff[4 * col];
                b[0] = static_cast<uint8_t>(Mul(a[0], 14) ^ Mul(a[1], 11) ^ Mul(a[2], 13) ^ Mul(a[3], 9));
                b[1] = static_cast<uint8_t>(Mul(a[0], 9) ^ Mul(a[1], 14) ^ Mul(a[2], 11) ^ Mul(a[3], 13));
                b[2] = static_cast<uint8_t>(Mul(a[0], 13) ^ Mul(a[1], 9) ^ Mul(a[2], 14) ^ Mul(a[3], 11));
                b[3] = static_cast<uint8_t>(Mul(a[0], 11) ^ Mul(a[1], 13) ^ Mul(a[2], 9) ^ Mul(a[3], 14));
            }
        }
    }
}

std::optional<std::vector<uint8_t>> CRijndael::EncryptData(const std::vector<uint8_t>& bytMessage,
                                                           const std::vector<uint8_t>& bytPassword) {
    // The header is a signed 32-bit length.
    if (bytMessage.size() > static_cast<size_t>(INT32_MAX) - 4 - kBloque) return std::nullopt;
    const size_t largo = bytMessage.size();
    // Header plus message is rounded up to whole 32-byte blocks; e.g. 5 bytes need 9 and get one
    // block, while 29 bytes need 33 and get two.
    const size_t total = (largo + 4 + kBloque - 1) / kBloque * kBloque;
    std::vector<uint8_t> buf(total, 0);
    // The length goes first, least significant byte first; the padding after the message stays
    // zero.
    for (int i = 0; i < 4; ++i) buf[static_cast<size_t>(i)] = static_cast<uint8_t>((largo >> (8 * i)) & 0xFF);
    std::copy(bytMessage.begin(), bytMessage.end(), buf.begin() + 4);
    CRijndael r;
    const std::vector<uint8_t> clave = Clave32(bytPassword);
    r.gkey(8, 8, clave.data());
    // Each block is enciphered on its own with the same key, so equal plain blocks give equal
    // cipher blocks.
    for (size_t i = 0; i < total; i += kBloque) r.Encrypt(&buf[i]);
    return buf;
}

std::optional<std::vector<uint8_t>> CRijndael::DecryptData(const std::vector<uint8_t>& bytIn,
                                                           const std::vector<uint8_t>& bytPassword) {
    const size_t total = bytIn.size();
    // EncryptData never produces an empty input or one that is not a multiple of 32 bytes.
    if (total == 0 || total % kBloque != 0) return std::nullopt;
    std::vector<uint8_t> buf = bytIn;
    CRijndael r;
    const std::vector<uint8_t> clave = Clave32(bytPassword);
    r.gkey(8, 8, clave.data());
    for (size_t i = 0; i < total; i += kBloque) r.Decrypt(&buf[i]);
    const uint32_t u = static_cast<uint32_t>(buf[0]) | (static_cast<uint32_t>(buf[1]) << 8) |
                       (static_cast<uint32_t>(buf[2]) << 16) | (static_cast<uint32_t>(buf[3]) << 24);
    // The header is read as signed, so the garbage a wrong key gives usually turns out negative or
    // too large, and the check below refuses both.
    const int64_t largo = static_cast<int32_t>(u);
    // For one block the longest length accepted is 32 - 4 = 28.
    if (largo < 0 || largo > static_cast<int64_t>(total) - 4) return std::nullopt;
    return std::vector<uint8_t>(buf.begin() + 4, buf.begin() + 4 + largo);
}

std::string CRijndael::Byte2Hex(const std::vector<uint8_t>& inByte) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string s;
    s.reserve(inByte.size() * 2);
    for (uint8_t b : inByte) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

std::optional<std::vector<uint8_t>> CRijndael::Hex2Byte(const std::string& hexData) {
    // An odd count cannot pair into bytes; e.g. "ABC" gives nullopt, while "aB0f" gives 0xAB and
    // 0x0F.
    if (hexData.size() % 2 != 0) return std::nullopt;
    auto digito = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(hexData.size() / 2);
    for (size_t i = 0; i < hexData.size(); i += 2) {
        const int hi = digito(hexData[i]);
        const int lo = digito(hexData[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::optional<std::vector<uint8_t>> CRijndael::EncryptString2Byte(const std::string& buf, const std::string& key) {
    return EncryptData(Bytes1252(buf), Bytes1252(key));
}

std::string CRijndael::EncryptString(const std::string& buf, const std::string& key) {
    const auto cifrado = EncryptString2Byte(buf, key);
    // Only a message too long for the header fails here, and the caller then gets "".
    if (!cifrado) return std::string();
    return Byte2Hex(*cifrado);
}

std::string CRijndael::DecryptString(const std::string& buf, const std::string& key) {
    const auto bytes = Hex2Byte(buf);
    if (!bytes) return std::string();
    const auto msg = DecryptData(*bytes, Bytes1252(key));
    // Every enciphered text ends in the zero byte EncryptString added.
    if (!msg || msg->size() < 2 || msg->back() != 0) return std::string();
    // The zero byte is dropped before the Windows-1252 bytes are turned back into UTF-8.
    return Cp1252ToUtf8(std::string(msg->begin(), msg->end() - 1));
}

}  // namespace qsr
