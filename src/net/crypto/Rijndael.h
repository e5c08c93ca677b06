// The Rijndael block cipher with a 256-bit block and a 256-bit key (Nb = Nk
// = 8, 14 rounds), as published in the Rijndael proposal.  This is not AES,
// which fixes the block at 128 bits, and OpenSSL does not offer it: it is
// written here because mail passwords stored by earlier versions of the
// program were enciphered with it and must still be read.  New secrets are
// not enciphered with it.
//
// The framing of EncryptString and DecryptString is what those stored texts
// depend on: the text's Windows-1252 bytes and one zero byte, behind a
// 4-byte length header (least significant byte first), zero-padded to whole
// 32-byte blocks, each block enciphered on its own (no chaining), written as
// upper-case hex.  The key is the key text's bytes cut or zero-filled to 32.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qsr {

class CRijndael {
public:
    static constexpr int kBloque = 32;

    // Sets the key: nb and nk in 32-bit words (4, 6 or 8 each; the program
    // uses 8 and 8); the key holds at least 4 * nk bytes.
    void gkey(int nb, int nk, const uint8_t* key);

    // Enciphers or deciphers the first 4 * Nb bytes of buff in place.
    void Encrypt(uint8_t* buff) const;
    void Decrypt(uint8_t* buff) const;

    // The framed message enciphered with the password (cut or zero-filled
    // to 32 bytes); std::nullopt when the message is longer than the 32-bit
    // length header can say.
    static std::optional<std::vector<uint8_t>> EncryptData(const std::vector<uint8_t>& bytMessage,
                                                           const std::vector<uint8_t>& bytPassword);
    // The message back; std::nullopt when the cipher bytes are not whole
    // blocks or the deciphered length does not fit them (a wrong key).
    static std::optional<std::vector<uint8_t>> DecryptData(const std::vector<uint8_t>& bytIn,
                                                           const std::vector<uint8_t>& bytPassword);

    // Two upper-case hex digits per byte.
    static std::string Byte2Hex(const std::vector<uint8_t>& inByte);
    // The bytes a hex text spells; std::nullopt for an odd length or a
    // character that is not a hex digit (either case).
    static std::optional<std::vector<uint8_t>> Hex2Byte(const std::string& hexData);

    // The hex of the enciphered text (UTF-8 in, Windows-1252 bytes
    // enciphered); "" when it cannot be enciphered.
    static std::string EncryptString(const std::string& buf, const std::string& key);
    // The same giving the cipher bytes; std::nullopt when it cannot be
    // enciphered.
    static std::optional<std::vector<uint8_t>> EncryptString2Byte(const std::string& buf, const std::string& key);
    // The text back as UTF-8; "" for a text that is not hex of whole
    // blocks, a wrong key or a message without its zero byte.
    static std::string DecryptString(const std::string& buf, const std::string& key);

private:
    int nb_ = 0;
    int nk_ = 0;
    int nr_ = 0;
    // The expanded key: Nb words per round for rounds 0 to Nr, each word as
    // its four bytes (at most 8 * 15 words).
    std::array<uint8_t, 480> w_{};
};

}  // namespace qsr
