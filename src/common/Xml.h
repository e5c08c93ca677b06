// Picking elements and attributes out of XML and HTML replies of web
// services, and the UTF-8 forms of web texts.
//
// The readers work on the text itself, not on a parsed tree, so that they
// also read HTML pages and replies that are not well-formed: no entities, no
// namespaces, element names compared without regard to case, and an element
// ends at the first closing tag of its name (nested elements of the same name
// are not recognised).  Positions are 1-based byte offsets of the text.
//
// A "byte text" is a std::string of raw bytes as they travel on the wire.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Finds the occurrence-th element (0 or 1: the first) named by spec ("tag",
// or "tag|attribute"), from start (0: 1), with tags and closing tags
// beginning at or before limit (0 or -1: no limit).  Returns where the found
// text starts and sets endPos to where it ends (exclusive): the element's
// inner text, or with an attribute the rest of its opening tag.  -1 when no
// such element; -2 when it has no end.
int32_t XmlFind(const std::string& xml, const std::string& spec, int32_t occurrence, int32_t start,
                int32_t limit, int32_t& endPos);

// The inner text of the element, or the value of its attribute (up to the
// next double quote when quoted, else to the next blank); empty when not
// found.
std::string XmlTag(const std::string& xml, const std::string& spec, int32_t occurrence = 0,
                   int32_t start = 0);
// The same with a limit; a limit of -1 gets the found text's end position
// back on success, for the next search to start there.
std::string XmlTag(const std::string& xml, const std::string& spec, int32_t occurrence,
                   int32_t start, int32_t& limit);

// The inner text of the first element named tag; the xml unchanged when it
// holds no "<" + tag at all (exact case).
std::string XmlInner(const std::string& xml, const std::string& tag);

// A byte text holding UTF-8, decoded to Latin characters: a two-byte
// sequence of a Windows-1252 character gives that character, any other
// sequence "_" for its first two bytes; other bytes are read as
// Windows-1252 characters.
std::string Utf8ToLatin(const std::string& bytes);
// The library's own encoder: each character's Windows-1252 code of 128 or
// more as two bytes (codes 128 to 159 as the code points of that number).
std::string AnsiToUtf8(const std::string& text);
// The UTF-8 bytes of a text, cut at the first NUL.
std::string StrToUtf8(const std::string& text);
// A byte text of UTF-8 as text, cut at the first NUL; invalid sequences
// become U+FFFD.
std::string Utf8ToStr(const std::string& bytes);

}  // namespace qsr
