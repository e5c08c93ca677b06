// Base64 with the alphabet of RFC 4648 (table 1, "=" padding), for the
// Isapre notification images that the X-Data service sends as Base64 text.
//
// Encoding may break lines: CR LF after every oLen characters of the
// whole groups (also after the last of them when the count ends on a
// multiple), while the final one- or two-byte group ("xx==", "xxx=") is
// neither counted nor followed by a break.  Decoding skips every character
// outside the alphabet wherever it stands (line breaks, blanks, "="), so
// text after a "=" goes on with the same bit stream, and an incomplete last
// group gives the bytes it completes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

class CBase64 {
public:
    // Base64 of the first cbTxt bytes; oLen characters a line, 0 for none.
    static std::string Encode(const std::string& inTxt, int32_t cbTxt, int32_t oLen);
    // Base64 of a text's Windows-1252 bytes (texts are UTF-8).
    static std::string EncodeTxt(const std::string& inTxt, int32_t oLen);
    // The bytes the Base64 text spells, followed by one zero byte, in
    // outTxt; returns the number of bytes + 1.
    static int32_t Decode(const std::string& inTxt64, std::vector<uint8_t>& outTxt);
    // The bytes the Base64 text spells, exactly (no padding blank after
    // them), in outTxt; returns the number of bytes + 1.
    static int32_t DecodeTxt(const std::string& inTxt64, std::string& outTxt);
};

}  // namespace qsr
