// The Base64 codec (see Base64.h).
#include "net/crypto/Base64.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/Cp1252.h"

namespace qsr {

namespace {

constexpr const char* kAlfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// kFuera marks bytes outside the alphabet in the reverse table; no 6-bit value can be 64, so
// Decodifica can tell the two apart.
constexpr uint8_t kFuera = 64;

// Reverse lookup from byte to 6-bit value, e.g. 'A' gives 0 and '/' gives 63; every other byte,
// '=' included, maps to kFuera.
std::array<uint8_t, 256> Inversa() {
    std::array<uint8_t, 256> t{};
    t.fill(kFuera);
    for (uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlfabeto[i])] = i;
    return t;
}

}  // namespace

std::string CBase64::Encode(const std::string& bytes, int32_t cbTxt, int32_t lineLen) {
    std::string out;
    // A cbTxt of zero or less encodes nothing, and a cbTxt beyond the string is cut to the
    // string's length.
    const size_t n = cbTxt <= 0 ? 0 : std::min(bytes.size(), static_cast<size_t>(cbTxt));
    // Bytes in whole 3-byte groups; e.g. n = 7 gives 6, which leaves one byte for the padded tail.
    const size_t enteros = n - n % 3;
    out.reserve(n / 3 * 4 + 4 + (lineLen > 0 ? n / 3 * 4 / static_cast<size_t>(lineLen) * 2 : 0));
    int64_t cuenta = 0;
    auto pon = [&](uint32_t v) {
        out += kAlfabeto[v & 63];
        ++cuenta;
        // cuenta counts only characters sent through pon, so with lineLen 4 a break follows every
        // full group; the tail characters below bypass pon.
        if (lineLen > 0 && cuenta % lineLen == 0) out += "\r\n";
    };
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    for (size_t i = 0; i < enteros; i += 3) {
        // Three bytes make 24 bits, sent as four 6-bit indices from high to low; pon masks each
        // one with 63.
        const uint32_t g = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        pon(g >> 18);
        pon(g >> 12);
        pon(g >> 6);
        pon(g);
    }
    if (n % 3 == 1) {
        const uint32_t g = b(enteros) << 16;
        out += kAlfabeto[(g >> 18) & 63];
        out += kAlfabeto[(g >> 12) & 63];
        out += "==";
    } else if (n % 3 == 2) {
        const uint32_t g = (b(enteros) << 16) | (b(enteros + 1) << 8);
        out += kAlfabeto[(g >> 18) & 63];
        out += kAlfabeto[(g >> 12) & 63];
        out += kAlfabeto[(g >> 6) & 63];
        out += '=';
    }
    return out;
}

namespace {

std::string Decodifica(const std::string& text) {
    static const std::array<uint8_t, 256> inversa = Inversa();
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t guardado = 0;
    int k = 0;
    for (unsigned char c : text) {
        // Each alphabet character adds 6 bits. k is its place in a 4-character group, and guardado
        // holds the high bits still waiting for the next character.
        const uint8_t v = inversa[c];
        if (v == kFuera) continue;
        switch (k) {
            case 0: guardado = v << 2; break;
            case 1:
                out += static_cast<char>(guardado | (v >> 4));
                guardado = (v & 15u) << 4;
                break;
            case 2:
                out += static_cast<char>(guardado | (v >> 2));
                guardado = (v & 3u) << 6;
                break;
            default: out += static_cast<char>(guardado | v); break;
        }
        k = (k + 1) % 4;
    }
    return out;
}

}  // namespace

std::string CBase64::EncodeTxt(const std::string& inTxt, int32_t oLen) {
    const std::string b = Utf8ToCp1252(inTxt);
    return Encode(b, static_cast<int32_t>(std::min<size_t>(b.size(), INT32_MAX)), oLen);
}

int32_t CBase64::Decode(const std::string& inTxt64, std::vector<uint8_t>& outTxt) {
    const std::string b = Decodifica(inTxt64);
    outTxt.assign(b.begin(), b.end());
    // Decode appends a zero byte and counts it in its return; DecodeTxt returns the same count but
    // does not store the zero.
    outTxt.push_back(0);
    return static_cast<int32_t>(b.size()) + 1;
}

int32_t CBase64::DecodeTxt(const std::string& inTxt64, std::string& outTxt) {
    outTxt = Decodifica(inTxt64);
    return static_cast<int32_t>(outTxt.size()) + 1;
}

}  // namespace qsr
