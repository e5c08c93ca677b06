// The maker's documentation pages: a link label of a window opens
// DocsRemu.asp on the maker's site (setting SitioDocs, net/indicators/
// LecturaWeb.h) with "?d=" and a code ("CAFP", "AFAM", "VM", ...) in the
// desktop's browser.
#pragma once

#include <string>

namespace qsr {

// The page's address for the code (letters, digits and the "&a=year" the
// factors link adds); the code is carried as given, so callers pass their
// own constants only.
std::string DireccionDocLink(const std::string& codigo);

// Opens it; a browser that cannot be started is ignored (the desktop's
// answer is returned, 32 or above when the request was taken).
int32_t OpenDocLink(const std::string& codigo);

}  // namespace qsr
