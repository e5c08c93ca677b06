// The Rijndael-256 cipher, the digests and Base64 against published vectors
// and the framing of the stored mail passwords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/QsrError.h"
#include "net/crypto/Base64.h"
#include "net/crypto/Digestos.h"
#include "net/crypto/Rijndael.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

std::vector<uint8_t> Hex(const std::string& h) { return *CRijndael::Hex2Byte(h); }

// Rijndael with 256-bit block and key: Gladman's vector (also in the
// Bouncy Castle suite) and two NESSIE vectors.
TEST(Rijndael, PublishedVectorsOfBlockAndKey256) {
    struct Caso {
        const char *clave, *claro, *cifrado;
    } casos[] = {
        {"2B7E151628AED2A6ABF7158809CF4F3C762E7160F38B4DA56A784D9045190CFE",
         "3243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C8",
         "A49406115DFB30A40418AAFA4869B7C6A886FF31602A7DD19C889DC64F7E4E7A"},
        {"8000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "E62ABCE069837B65309BE4EDA2C0E149FE56C07B7082D3287F592C4A4927A277"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "8000000000000000000000000000000000000000000000000000000000000000",
         "159A08E46E616E6E9978502010DAFF922EB362E77DCAAF02EAEB7354EB8B8DBA"},
    };
    for (const Caso& c : casos) {
        CRijndael r;
        const auto clave = Hex(c.clave);
        r.gkey(8, 8, clave.data());
        std::vector<uint8_t> b = Hex(c.claro);
        r.Encrypt(b.data());
        EXPECT_EQ(CRijndael::Byte2Hex(b), c.cifrado);
        r.Decrypt(b.data());
        EXPECT_EQ(CRijndael::Byte2Hex(b), c.claro);
    }
}

// The frame of a text: length (with the zero byte) least significant byte
// first, the Windows-1252 bytes, one zero byte, zeros to whole blocks.
std::string CifraAMano(const std::string& bytes1252, const std::string& clave1252) {
    const size_t n = bytes1252.size() + 1;
    std::vector<uint8_t> marco((n + 4 + 31) / 32 * 32, 0);
    marco[0] = static_cast<uint8_t>(n & 0xFF);
    marco[1] = static_cast<uint8_t>(n >> 8);
    for (size_t i = 0; i < bytes1252.size(); ++i) marco[4 + i] = static_cast<uint8_t>(bytes1252[i]);
    std::vector<uint8_t> clave(32, 0);
    for (size_t i = 0; i < clave1252.size() && i < 32; ++i) clave[i] = static_cast<uint8_t>(clave1252[i]);
    CRijndael r;
    r.gkey(8, 8, clave.data());
    for (size_t i = 0; i < marco.size(); i += 32) r.Encrypt(&marco[i]);
    return CRijndael::Byte2Hex(marco);
}

TEST(Rijndael, StringsFollowTheStoredFrame) {
    EXPECT_EQ(CRijndael::EncryptString("clave", "cuenta@correo.cl"), CifraAMano("clave", "cuenta@correo.cl"));
    // Accented letters travel as their Windows-1252 bytes, in text and key.
    EXPECT_EQ(CRijndael::EncryptString("Peñalolén", "ñandú"), CifraAMano("Pe\xF1" "alol\xE9n", "\xF1" "and\xFA"));
    EXPECT_EQ(CRijndael::DecryptString(CRijndael::EncryptString("Peñalolén", "ñandú"), "ñandú"), "Peñalolén");

    // Sizes: 64 hex digits per block, k = ceil((n + 5) / 32).
    EXPECT_EQ(CRijndael::EncryptString("", "k").size(), 64u);
    EXPECT_EQ(CRijndael::DecryptString(CRijndael::EncryptString("", "k"), "k"), "");
    EXPECT_EQ(CRijndael::EncryptString(std::string(27, 'x'), "k").size(), 64u);
    EXPECT_EQ(CRijndael::EncryptString(std::string(28, 'x'), "k").size(), 128u);
}

TEST(Rijndael, StoredPasswordIsReadBack) {
    // Stored values: the table's Passw (five blanks either side) and the
    // INI file's passw (ten), keyed by the account name.
    const std::string passw = "14C2EBEB5E913A14548DF75E144354AA03FEC459375DE6E5C143B450591D0BA4";
    EXPECT_EQ(passw, CifraAMano("     Secreto#2019     ", "remuneraciones@empresa.cl"));
    EXPECT_EQ(CRijndael::DecryptString("63E5CBC8AF0D2EF5D96EA403FE5105AB1D4180F5F5EA7575770A844C6E38B58C",
                                       "juan.perez"),
              "          clave          ");
    EXPECT_EQ(CRijndael::DecryptString(passw, "remuneraciones@empresa.cl"), "     Secreto#2019     ");
    // Lower-case hex reads the same; another key reads nothing.
    std::string minus = passw;
    for (char& c : minus) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(CRijndael::DecryptString(minus, "remuneraciones@empresa.cl"), "     Secreto#2019     ");
    EXPECT_EQ(CRijndael::DecryptString(passw, "otra@empresa.cl"), "");
}

TEST(Rijndael, BadCipherTextsGiveNothing) {
    const std::string ok = CRijndael::EncryptString("texto", "k");
    EXPECT_EQ(CRijndael::DecryptString(ok.substr(0, 63), "k"), "");         // odd length
    EXPECT_EQ(CRijndael::DecryptString("ZZ" + ok.substr(2), "k"), "");      // not hex
    EXPECT_EQ(CRijndael::DecryptString(ok.substr(0, 62), "k"), "");         // not whole blocks
    EXPECT_EQ(CRijndael::DecryptString("", "k"), "");
}

TEST(Rijndael, KeysAndBlocks) {
    // Keys equal in their first 32 bytes are one key; an empty key is zeros.
    const std::string k32(32, 'q');
    EXPECT_EQ(CRijndael::EncryptString("x", k32 + "a"), CRijndael::EncryptString("x", k32 + "b"));
    EXPECT_EQ(CRijndael::EncryptString("x", ""), CifraAMano("x", ""));
    // No chaining: equal blocks of the frame give equal cipher blocks.
    const std::string hex = CRijndael::EncryptString(std::string(28, 'x') + std::string(64, 'y') + "z", "k");
    ASSERT_EQ(hex.size(), 4 * 64u);
    EXPECT_EQ(hex.substr(64, 64), hex.substr(128, 64));
    EXPECT_NE(hex.substr(0, 64), hex.substr(64, 64));
}

std::string Aes(size_t n) { return std::string(n, 'a'); }

TEST(Md5, Rfc1321SuiteAndBlockEdges) {
    ClsMd5 md5;
    struct Caso {
        std::string texto;
        const char* digesto;
    } casos[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Reference digests of coreutils' md5sum.
        {Aes(55), "EF1772B6DFF9A122358552954AD0DF65"},
        {Aes(56), "3B0C8AC703F828B04C6C197006D17218"},
        {Aes(57), "652B906D60AF96844EBD21B674F35E93"},
        {Aes(63), "B06521F39153D618550606BE297466D5"},
        {Aes(64), "014842D480B571495A4A0363793F7367"},
        {Aes(65), "C743A45E0D2E6A95CB859ADAE0248435"},
        // A text's Windows-1252 bytes, not its UTF-8 ones.
        {"Peñalolén", "89DA92C1333B79D5DB77B860600F0618"},
    };
    for (const Caso& c : casos) EXPECT_EQ(md5.DigestStrToHexStr(c.texto), c.digesto) << c.texto.size();
}

TEST(Md5, FilesAndPiecesGiveTheWholeDigest) {
    TempDir dir;
    ClsMd5 md5;
    for (size_t n : {0u, 64u, 65u, 200000u}) {
        std::string bytes(n, '\0');
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        WriteFileBytes(dir / "f.bin", bytes);
        const std::string archivo = md5.DigestFileToHexStr((dir / "f.bin").string());
        md5.MD5Init();
        for (size_t i = 0, paso = 1; i < n; i += paso, paso = paso * 3 % 97 + 1)
            md5.MD5Update(static_cast<int64_t>(std::min(paso, n - i)), reinterpret_cast<const uint8_t*>(&bytes[i]));
        md5.MD5Final();
        EXPECT_EQ(md5.GetValues(), archivo) << n;
        md5.MD5Init();
        md5.MD5Update(static_cast<int64_t>(n), reinterpret_cast<const uint8_t*>(bytes.data()));
        md5.MD5Final();
        EXPECT_EQ(md5.GetValues(), archivo) << n;
    }
    EXPECT_EQ(md5.DigestFileToHexStr((dir / "f.bin").string()).size(), 32u);
    try {
        md5.DigestFileToHexStr((dir / "no-existe.bin").string());
        FAIL() << "a missing file must raise";
    } catch (const QsrError& e) {
        EXPECT_EQ(e.Number(), kErrFileNotFound);
    }
}

TEST(Sha1, FipsVectorsAndUtf8Texts) {
    EXPECT_EQ(Sha1HexText("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(Sha1HexGroups("abc"), "A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D");
    EXPECT_EQ(Sha1HexText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(Sha1HexText(Aes(1000000)), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    // Padding edges (coreutils' sha1sum).
    EXPECT_EQ(Sha1HexText(Aes(55)), "C1C8BBDC22796E28C0E15163D20899B65621D65A");
    EXPECT_EQ(Sha1HexText(Aes(56)), "C2DB330F6083854C99D4B5BFB6E8F29F201BE699");
    EXPECT_EQ(Sha1HexText(Aes(64)), "0098BA824B5C16427BD7A1122A5A442A25EC644D");
    EXPECT_EQ(Sha1HexText(Aes(119)), "EE971065AAA017E0632A8CA6C77BB3BF8B1DFC56");
    EXPECT_EQ(Sha1HexText(Aes(120)), "F34C1488385346A55709BA056DDD08280DD4C6D6");
    // Accented letters digest their two-byte UTF-8 forms.
    EXPECT_EQ(Sha1TextToUtf8("Peñalolén"), "Pe\xC3\xB1" "alol\xC3\xA9n");
    EXPECT_EQ(Sha1HexText(Sha1TextToUtf8("Peñalolén")), "19F047A53AC9D9150DDF42D23187EA61A81DD018");
    EXPECT_EQ(Sha1HexText("").size(), 40u);
}

std::string Base64Encode(const std::string& b, int32_t linea) {
    return CBase64::Encode(b, static_cast<int32_t>(b.size()), linea);
}
std::string Base64Decode(const std::string& t) {
    std::string out;
    const int32_t n = CBase64::DecodeTxt(t, out);
    EXPECT_EQ(n, static_cast<int32_t>(out.size()) + 1);
    return out;
}

TEST(Base64, Rfc4648VectorsAndLineBreaks) {
    const char* claros[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
    const char* codigos[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Base64Encode(claros[i], 0), codigos[i]);
        EXPECT_EQ(Base64Decode(codigos[i]), claros[i]);
    }
    EXPECT_EQ(Base64Encode("foobar", 4), "Zm9v\r\nYmFy\r\n");
    // 58 bytes: 76 characters and a break, then the "==" group alone.
    const std::string b58(58, '\xFB');
    const std::string e = Base64Encode(b58, 76);
    ASSERT_EQ(e.size(), 76u + 2 + 4);
    EXPECT_EQ(e.substr(76, 2), "\r\n");
    EXPECT_EQ(e.substr(80, 2), "==");
    EXPECT_EQ(Base64Decode(e), b58);

    // Line breaks, blanks and padding are skipped; text after "=" goes on.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes, 76)), bytes);
    EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy "), "foobar");
    EXPECT_EQ(Base64Decode("Zg==Zm8="), std::string("f\x06" "f"));
    EXPECT_EQ(Base64Decode("Zm9"), "fo");
    EXPECT_EQ(Base64Decode("Z"), "");

    // Only the bytes asked for; the text members use Windows-1252 bytes;
    // Decode ends its bytes with a zero.
    EXPECT_EQ(CBase64::Encode("foobar", 3, 0), "Zm9v");
    EXPECT_EQ(CBase64::EncodeTxt("ñ", 0), "8Q==");
    std::vector<uint8_t> v;
    EXPECT_EQ(CBase64::Decode("8Q==", v), 2);
    EXPECT_EQ(v, (std::vector<uint8_t>{0xF1, 0}));
    EXPECT_EQ(CBase64::Decode("", v), 1);
    EXPECT_EQ(v, std::vector<uint8_t>{0});
}

}  // namespace
}  // namespace qsr::test
