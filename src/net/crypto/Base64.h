// Base64 with the alphabet of RFC 4648 (table 1, "=" padding), for the
// Isapre notification images that the X-Data service sends as Base64 text.
//
// Encoding may break lines: CR LF after every lineLen characters of the
// whole groups (also after the last of them when the count ends on a
// multiple), while the final one- or two-byte group ("xx==", "xxx=") is
// neither counted nor followed by a break.  Decoding skips every character
// outside the alphabet wherever it stands (line breaks, blanks, "="), so
// text after a "=" goes on with the same bit stream, and an incomplete last
// group gives the bytes it completes.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Base64 of the bytes; lineLen 0 for no line breaks.
std::string Base64Encode(const std::string& bytes, int32_t lineLen);
// The bytes a Base64 text spells.
std::string Base64Decode(const std::string& text);

}  // namespace qsr
