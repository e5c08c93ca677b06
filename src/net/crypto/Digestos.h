// MD5 (RFC 1321) and SHA-1 (FIPS 180) digests over libcrypto, in the hex
// forms their users compare: MD5 as 32 upper-case hex digits (the installer
// check, which compares without regard to case), SHA-1 as 40 upper-case
// digits or as five space-separated groups of eight (the X-Data request
// checksum takes the 40 digits in lower case).
//
// Texts are digested as the installer check and the checksum need them:
// MD5 over a text's Windows-1252 bytes (one byte per character), SHA-1 over
// a text's UTF-8 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qsr {

// One MD5 digest at a time: MD5Init, any number of MD5Update, MD5Final,
// then GetValues.  DigestStrToHexStr and DigestFileToHexStr run the whole
// sequence, so one object can digest several inputs one after another.
class ClsMd5 {
public:
    ClsMd5();
    ~ClsMd5();
    ClsMd5(const ClsMd5&) = delete;
    ClsMd5& operator=(const ClsMd5&) = delete;

    void MD5Init();
    // Feeds bytes 0 to inputLen - 1 of the buffer.
    void MD5Update(int64_t inputLen, const uint8_t* inputBuffer);
    void MD5Final();
    // The digest after MD5Final: 32 upper-case hex digits.
    std::string GetValues() const;

    // MD5 of the text's Windows-1252 bytes.
    std::string DigestStrToHexStr(const std::string& sourceString);
    // MD5 of the whole file; throws QsrError (53 missing, 75 unreadable)
    // when the file cannot be read.
    std::string DigestFileToHexStr(const std::string& filename);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The text's UTF-8 bytes (texts are UTF-8 already), cut at a NUL.
std::string Sha1TextToUtf8(const std::string& text);
// SHA-1 of the bytes as five groups of eight upper-case hex digits
// separated by single blanks.
std::string Sha1HexGroups(const std::string& bytes);
// SHA-1 of the bytes as 40 upper-case hex digits.
std::string Sha1HexText(const std::string& bytes);

}  // namespace qsr
