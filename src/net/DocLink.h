// The maker's documentation pages (the LRE supplement, the minimum-income
// subsidy, the code tables, ...): each page is asked of DocsRemu.asp on the
// maker's site, the setting SitioDocs of [Web] in QsRemu.cfg, by its page
// code, and opens in the desktop's browser.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// The page's address: <SitioDocs>/DocsRemu.asp?d=<code>.  Empty for a code
// that is not letters, digits and "_" alone, so nothing but a page code
// reaches the address.
std::string DireccionDocLink(const std::string& codigo);

// Opens the page; ShellOpen's code (32 or above when the desktop took it).
// A refused or invalid code shows "No se pudo abrir la página" and the
// address.
int32_t OpenDocLink(const std::string& codigo);

}  // namespace qsr
