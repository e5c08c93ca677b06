// Text helpers the database layer shares: names and keywords compared
// without regard to ASCII case (the engine's own rule for identifiers), and
// an identifier quoted for SQL.
#pragma once

#include <string>
#include <string_view>

namespace qsr {

// ASCII letters only: the bytes of other UTF-8 characters stay as they are,
// whatever the process locale.
inline char UpperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string UpperAscii(std::string s) {
    for (char& c : s) c = UpperAsciiChar(c);
    return s;
}

inline std::string LowerAscii(std::string s) {
    for (char& c : s) c = LowerAsciiChar(c);
    return s;
}

// Compared in place: it runs in loops over columns and schema rows.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAsciiChar(a[i]) != UpperAsciiChar(b[i])) return false;
    return true;
}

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
