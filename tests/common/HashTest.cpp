// Password hashes and the numeric text hashes.
#include <gtest/gtest.h>

#include <string>

#include "common/Hash.h"

using namespace qsr;

namespace {

std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

// The inverse of DecodeHexStr's rule (multiplier 3, modulus 241), worked
// from the rule itself: the last pair holds the first plain character.
std::string EncodeHex(const std::string& cp1252, int32_t key) {
    const int p = static_cast<int>(cp1252.size());
    std::string pairs(static_cast<std::size_t>(p) * 2, '0');
    long running = key + p * 3;
    static const char* d = "0123456789ABCDEF";
    for (int k = 1; k <= p; ++k) {
        running += k;
        if (k >= 2) running += static_cast<unsigned char>(cp1252[k - 2]);
        const int code = static_cast<unsigned char>(cp1252[k - 1]);
        const int value = static_cast<int>((code + running % 241) % 256);
        pairs[static_cast<std::size_t>(p - k) * 2] = d[value >> 4];
        pairs[static_cast<std::size_t>(p - k) * 2 + 1] = d[value & 15];
    }
    return pairs;
}

}  // namespace

TEST(Hash, Pbkdf2KnownVectors) {
    // RFC 7914 section 11 and the common SHA-256 vectors of RFC 6070's inputs.
    EXPECT_EQ(Hex(Pbkdf2Sha256("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 4096, 32)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(Hash, PasswordHashVerifies) {
    const std::string stored = HashPassword("juanperez clave1", 1000);
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPassword("juanperez clave1", stored));
    EXPECT_FALSE(VerifyPassword("juanperez clave2", stored));
    EXPECT_FALSE(VerifyPassword("", stored));
    // A fresh salt every time: the same password never gives the same text.
    const std::string again = HashPassword("juanperez clave1", 1000);
    EXPECT_NE(stored, again);
    EXPECT_TRUE(VerifyPassword("juanperez clave1", again));
    // The default count is the slow one.
    EXPECT_EQ(HashPassword("x").rfind("pbkdf2-sha256$600000$", 0), 0u);
}

TEST(Hash, MalformedStoredTextsNeverVerify) {
    const std::string good = HashPassword("abc", 10);
    const auto cut = good.rfind('$');
    const std::string cases[] = {
        "",
        "123456",                                         // a legacy HashClave number
        "pbkdf2-sha256$10$c2FsdA==",                      // no hash part
        "pbkdf2-sha1" + good.substr(good.find('$')),      // another scheme
        "pbkdf2-sha256$0" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$99999999999" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$-5" + good.substr(good.find('$', 14)),
        good.substr(0, cut + 1) + "not*base64",
        good.substr(0, cut + 1) + "AAAA",                 // hash too short
        good + "$extra",
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsPasswordHash(c)) << c;
        EXPECT_FALSE(VerifyPassword("abc", c)) << c;
    }
    // A changed hash byte is refused.
    std::string tampered = good;
    tampered[cut + 1] = tampered[cut + 1] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(VerifyPassword("abc", tampered));
}

TEST(Hash, HashClaveHandWorked) {
    // Accumulator = seed + 5381 + sum of (code * (i + 17)) mod 8191;
    // result = accumulator mod (length * 97 + 1000003), sign of the accumulator.
    struct Case {
        std::string text;
        int32_t seed;
        int32_t expected;
    } cases[] = {
        {"ab", 0, 5381 + 97 * 18 + 98 * 19},                          // 8989
        {"Ñandú", 0, 5381 + 209 * 18 + 97 * 19 + 110 * 20 + 100 * 21 + 250 * 22},  // 20786
        {"a", -10000, -2873},                                         // the sign follows the sum
        {"", 2000000, 5375},                                          // 2005381 mod 1000003
        {"aaaaaaaaaaaaaaaÿ", 0, 41980},                               // 255*33 = 8415 -> 224
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashClave(c.text, c.seed), c.expected) << c.text;
        EXPECT_EQ(HashClave(c.text, c.seed), HashClave(c.text, c.seed));
    }
    EXPECT_NE(HashClave("ab", 0), HashClave("ba", 0));
}

TEST(Hash, HashTextoWorked) {
    // "ab", seed 100: frac(ln(7 ln 102 (11 ln 291 + 22 ln 392)) * 10000) = 0.748062...
    EXPECT_EQ(HashTexto("ab", 100), 50 + 74806);
    // Seed 7 gives 3.5 + 18866 = 18869.5, which goes to the even neighbour.
    EXPECT_EQ(HashTexto("Ñandú", 7), 18870);
    // Undefined logarithms leave only seed / 2.
    EXPECT_EQ(HashTexto("", 9), 4);
    EXPECT_EQ(HashTexto("a", -1), 0);
    EXPECT_EQ(HashTexto(std::string("a\0b", 3), 10), 5);
}

TEST(Hash, DecodeHexStr) {
    // "A" alone: key 0 + 1*3, step 1 adds 1 -> 65 + 4 = 0x45.
    EXPECT_EQ(DecodeHexStr("45", 0), "A");
    // "AB": key 6; step 1 -> 7, 65 + 7 = 0x48 (last pair); step 2 -> 7 + 2 + 65 = 74,
    // 66 + 74 = 0x8C (first pair).
    EXPECT_EQ(DecodeHexStr("8C48", 0), "AB");
    EXPECT_EQ(DecodeHexStr("8c48", 0), "AB");
    for (const char* odd : {"", "4", "8C4", "8C48A"}) EXPECT_EQ(DecodeHexStr(odd, 0), "") << odd;
    // A pair that is not a hex byte counts as its leading hex digits.
    EXPECT_EQ(DecodeHexStr("G1", 0), DecodeHexStr("00", 0));
    EXPECT_EQ(DecodeHexStr("1G", 0), DecodeHexStr("01", 0));

    struct Case {
        std::string cp1252;
        std::string utf8;
        int32_t key;
    } cases[] = {
        {"Clave secreta", "Clave secreta", 1234},
        {"\xd1\xe1\xe9\xed\xf3\xfa\x80", "Ñáéíóú€", 77},
        {"x", "x", -500},
        {std::string(300, 'z'), std::string(300, 'z'), 2147480000},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeHexStr(EncodeHex(c.cp1252, c.key), c.key), c.utf8);
}
