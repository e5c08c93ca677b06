// The maker's documentation pages (see DocLink.h).
#include "net/DocLink.h"

#include "common/Archivos.h"
#include "common/Msg.h"
#include "net/indicators/LecturaWeb.h"

namespace qsr {

// An empty code gives an empty address, which OpenDocLink then treats as refused.
std::string DireccionDocLink(const std::string& codigo) {
    if (codigo.empty()) return std::string();
    for (char c : codigo) {
        // Only ASCII letters, digits and '_' pass, so a code such as "a&b" or "x/y" gives "" and
        // cannot add parameters or a path to the address.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return std::string();
    }
    return LeeAjustesWeb().sitioDocs + "/DocsRemu.asp?d=" + codigo;
}

int32_t OpenDocLink(const std::string& codigo) {
    const std::string url = DireccionDocLink(codigo);
    // A rejected code skips ShellOpen and yields 2, which is below 32, so the warning below covers
    // it too and shows the code, since there is no address.
    const int32_t r = url.empty() ? 2 : ShellOpen(url);
    if (r < 32) Informa({TipoAviso::Advertencia, "No se pudo abrir la página\r\n" + (url.empty() ? codigo : url)});
    return r;
}

}  // namespace qsr
