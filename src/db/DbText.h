// Text helpers the database layer shares: names and keywords compared
// without regard to ASCII case (the engine's own rule for identifiers), and
// an identifier quoted for SQL.
#pragma once

#include <cctype>
#include <string>

namespace qsr {

inline std::string UpperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline std::string LowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool EqualNoCase(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

// "name" with its inner quotes doubled.
inline std::string QuoteIdent(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

}  // namespace qsr
