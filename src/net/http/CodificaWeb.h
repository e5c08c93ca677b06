// Encoders for what the program sends to web pages, services and mail:
// HTML entities for the Spanish accented letters and the XML-special
// characters, and percent escapes for query values.  Texts are UTF-8; the
// percent escapes give each character its Windows-1252 code, the one byte
// the pages that read them expect (ñ is %F1, not the UTF-8 %C3%B1).
#pragma once

#include <string>

namespace qsr {

// "&" first, then á é í ó ú ü ñ (and their capitals: Á -> "&Aacute;"), the
// double quote and the apostrophe as entities; with bTags also "<" and ">",
// which a text that is already HTML (a mail body) keeps.  Other characters
// stay, and entities already present are encoded again.
std::string HtmlEncode(const std::string& text, bool bTags);

// Percent escapes of % blank + = / & á é í ó ú ü ñ ° and the capitals of
// the letters; everything else (? # : among them) stays.
std::string UrlEncode(const std::string& text);

// Percent escapes of the accented letters and the degree sign only.
std::string UrlEncodeAcentos(const std::string& text);

}  // namespace qsr
