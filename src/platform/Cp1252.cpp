// UTF-8 decoding and encoding, the Windows-1252 table, and the text-file
// reader that accepts either encoding.
#include "platform/Cp1252.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qsr {

namespace {

// Code points of the bytes 80 to 9F; the rest of the code page equals
// Unicode.  Undefined bytes map to the control character of their number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A continuation byte has the bit pattern 10xxxxxx.
bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The caller must keep pos below the text size, since the first byte is read unchecked. For
// example, "é" is C3 A9: c starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, which is at least
// 0x80, so 0xE9 is returned and pos moves by 2.
char32_t NextUtf8(std::string_view s, std::size_t& pos) {
    const std::size_t n = s.size();
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    char32_t c;
    char32_t min;
    // C0 and C1 are never accepted as lead bytes, since they could only start overlong two-byte
    // forms. Bytes F5 and above would decode beyond U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2; c = b0 & 0x1F; min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3; c = b0 & 0x0F; min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4; c = b0 & 0x07; min = 0x10000;
    } else {
        ++pos;
        return kBadChar;
    }
    // A sequence cut off by the end of the text consumes one byte only, so each byte that follows
    // is examined again as a character of its own.
    if (pos + len > n) {
        ++pos;
        return kBadChar;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!IsCont(b)) {
            ++pos;
            return kBadChar;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // This rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values beyond U+10FFFF,
    // and encoded surrogates (ED A0 80 decodes to 0xD800).
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kBadChar;
    }
    pos += len;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kBadChar;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An empty text counts as valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t before = pos;
        const char32_t c = NextUtf8(bytes, pos);
        // A genuine U+FFFD takes three bytes; a bad byte takes one.
        if (c == kBadChar && pos - before != 3) return false;
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    // Each call counts as one character, so every invalid byte counts as one.
    for (std::size_t pos = 0; pos < text.size(); ++n) NextUtf8(text, pos);
    return n;
}

int Cp1252Byte(char32_t c) {
    // The bytes 81, 8D, 8F, 90 and 9D are found in kHigh as their own control characters. Code
    // points 0x80 to 0x9F that kHigh lacks, such as 0x80, yield -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

char32_t Cp1252Char(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // An invalid byte decodes to kBadChar, which has no Windows-1252 byte, and so it becomes
        // "?".
        const int b = Cp1252Byte(NextUtf8(utf8, pos));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Bytes from 80 up grow to two or three bytes in UTF-8. The extra eighth is only a capacity
    // hint, not a limit.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(ch)));
    return out;
}

std::string DecodeTextBytes(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, 3) == kBom) bytes.remove_prefix(3);
    // A mark followed by bytes that are not UTF-8 is a damaged file: the
    // rest is still read, as Windows-1252, rather than refused.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

int ReadTextFileUtf8(const std::filesystem::path& file, std::string& out) {
    out.clear();
    // O_CLOEXEC keeps the descriptor from passing to any child process started while the file is
    // open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            // errno is saved before close, which could overwrite it.
            const int e = errno;
            ::close(fd);
            return e;
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // The whole file is read before decoding, since the choice of encoding depends on every byte.
    out = DecodeTextBytes(bytes);
    return 0;
}

// For example, "a\r\nb\n" gives "a" and "b", and "\n\n" gives two empty lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one break. A CR at the very end, or one followed by anything else, is a
            // break of its own.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // The text after the last break becomes a line only when it is not empty.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace qsr
