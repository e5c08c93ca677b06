// Where the main window finds what its commands open.  The windows of the
// other modules live above this folder, so each module registers, once at
// start-up, the windows it provides under the destination names of the
// command table (MenuTabla.cpp), and the commands it runs whole (opening a
// company, month close, ...) under the menu item's name.  A command whose
// window nobody registered tells the user that it is not available yet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace qsr {

class FrmMain;

// Shows the window modally over parent and returns its result (1 when the
// user confirmed, 2 otherwise, as the windows' FEdit/FNew/FSelect do).
using AbreVentanaFn = std::function<int32_t(QWidget* parent)>;
// Runs a whole command of the main window; indice is the item's index in
// its control array (-1 for none).
using ComandoMenuFn = std::function<void(FrmMain& main, int16_t indice)>;

// Registers (or with an empty function removes) the window of a destination.
void SetAbreVentana(const std::string& destino, AbreVentanaFn fn);
// Registers (or removes) the whole command of a menu item.
void SetComandoMenu(const std::string& item, ComandoMenuFn fn);

bool HayVentana(const std::string& destino);
// The window's result, or 0 after the "not available yet" message when no
// window is registered.
int32_t AbreVentana(const std::string& destino, QWidget* parent, const std::string& caption);
// The whole command of the item, or an empty function.
ComandoMenuFn ComandoMenu(const std::string& item);

// The message of a command whose window is not part of this version.
inline constexpr const char* kMsgNoDisponible = "Esta función aún no está disponible en esta versión.";
void MsgNoDisponible(const std::string& caption);

}  // namespace qsr
