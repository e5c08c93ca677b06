// The maker's documentation pages (see DocLink.h).
#include "net/DocLink.h"

#include "common/Archivos.h"
#include "net/indicators/LecturaWeb.h"

namespace qsr {

std::string DireccionDocLink(const std::string& codigo) {
    return LeeAjustesWeb().sitioDocs + "/DocsRemu.asp?d=" + codigo;
}

int32_t OpenDocLink(const std::string& codigo) { return ShellOpen(DireccionDocLink(codigo)); }

}  // namespace qsr
