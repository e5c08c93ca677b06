// The registry of the main window's windows and whole commands (see
// MenuComandos.h).
#include "ui/MenuComandos.h"

#include <map>

#include "common/Msg.h"
#include "common/Texto.h"

namespace qsr {


namespace {

// The maps are function-local statics, built on first use, so registrations made at start-up do
// not depend on the order of static initialisation. std::map keeps the keys sorted, which gives
// VentanasRegistradas its name order.
std::map<std::string, AbreVentanaArgsFn>& Ventanas() {
    static std::map<std::string, AbreVentanaArgsFn> m;
    return m;
}

std::map<std::string, ComandoMenuFn>& Comandos() {
    static std::map<std::string, ComandoMenuFn> m;
    return m;
}

// A caption as the clerk reads it: without the access letter's "&" and the
// trailing dots.
std::string CaptionLimpio(const std::string& caption) {
    // Every "&" is removed, the blanks are trimmed, and then all trailing dots go, so "&Abrir..."
    // becomes "Abrir".
    std::string s = StrReplace(caption, "&", "", vbBinaryCompare);
    s = TrimBlanks(s);
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Registering an existing destination again replaces its function; an empty function erases it.
void SetAbreVentana(const std::string& destino, AbreVentanaArgsFn fn) {
    if (fn) Ventanas()[destino] = std::move(fn);
    else Ventanas().erase(destino);
}

void SetAbreVentana(const std::string& destino, AbreVentanaFn fn) {
    // A window that takes no arguments is wrapped in a function that ignores them, so both kinds
    // live in the one map.
    if (!fn) return SetAbreVentana(destino, AbreVentanaArgsFn());
    SetAbreVentana(destino, AbreVentanaArgsFn([fn = std::move(fn)](QWidget* p, const ArgsVentana&) { return fn(p); }));
}

void SetComandoMenu(const std::string& item, ComandoMenuFn fn) {
    if (fn) Comandos()[item] = std::move(fn);
    else Comandos().erase(item);
}

bool HayVentana(const std::string& destino) { return !destino.empty() && Ventanas().count(destino) > 0; }

std::vector<std::string> VentanasRegistradas() {
    std::vector<std::string> r;
    for (const auto& [destino, fn] : Ventanas()) r.push_back(destino);
    return r;
}

int32_t AbreVentana(const std::string& destino, QWidget* parent, const std::string& caption) {
    return AbreVentana(destino, parent, caption, ArgsVentana{});
}

int32_t AbreVentana(const std::string& destino, QWidget* parent, const std::string& caption,
                    const ArgsVentana& args) {
    // An empty destination is treated as not registered without a lookup, so it always gives the
    // message and 0.
    const auto it = destino.empty() ? Ventanas().end() : Ventanas().find(destino);
    if (it == Ventanas().end()) {
        MsgNoDisponible(caption);
        return 0;
    }
    // A copy: the window may register or remove windows while it is open.
    const AbreVentanaArgsFn fn = it->second;
    return fn(parent, args);
}

// A missing item gives an empty function, which callers must test before calling.
ComandoMenuFn ComandoMenu(const std::string& item) {
    const auto it = Comandos().find(item);
    return it == Comandos().end() ? ComandoMenuFn() : it->second;
}

void MsgNoDisponible(const std::string& caption) {
    const std::string nombre = CaptionLimpio(caption);
    // The cleaned caption comes first, then a blank line, then the fixed text. An empty caption
    // gives the fixed text alone.
    MsgLog(nombre.empty() ? std::string(kMsgNoDisponible) : nombre + "\r\n\r\n" + kMsgNoDisponible,
           vbInformation);
}

}  // namespace qsr
