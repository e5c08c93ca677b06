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
#include <utility>
#include <vector>

class QWidget;

namespace qsr {

class FrmMain;

// What a window is opened on when another window (not the menu) opens it:
// the monthly windows' FEdit(employee, month, year) and the like.  Zero
// members mean "not given": the window takes its own defaults.
struct ArgsVentana {
    int32_t idEmpl = 0;    // the employee
    int32_t anoMes = 0;    // the month (year × 100 + month); a year alone where a window takes a whole year
    int32_t id = 0;        // the row or document the window opens on
    int32_t modo = 0;      // the window's own mode number, when it has several
    bool soloVer = false;  // shown read-only
    int32_t idCCosto = 0;  // the caller's cost centre (-1 all, -2 none)
    std::string titulo;    // the caption the caller gives the window
    std::string texto;     // a text the window shows as given (a cost centre's name)
    // Rows of display text the caller computed, shown as they come
    // ("FrmResLibRemu.FView": concept and value).
    std::vector<std::pair<std::string, std::string>> filas;
    // A text the caller hands in and the window hands back ("FrmPrtDoc.FEdit"
    // of the advance certificates: in, the query of the month's advance
    // descriptions; out, the description chosen, "\r*" for all of them).
    std::string* respuesta = nullptr;
    // "FrmPrtDoc.FEdit": the caller set document fields of its own (advance,
    // loan, vacation certificates), which the dialog must not empty.
    bool conservaCamposDoc = false;
    // An amount the window proposes ("FrmPrtCheque.FPrint": the cheque's).
    double monto = 0;
};

// Shows the window modally over parent and returns its result (1 when the
// user confirmed, 2 otherwise, as the windows' FEdit/FNew/FSelect do).
using AbreVentanaFn = std::function<int32_t(QWidget* parent)>;
// The same for a window opened on arguments.
using AbreVentanaArgsFn = std::function<int32_t(QWidget* parent, const ArgsVentana& args)>;
// Runs a whole command of the main window; indice is the item's index in
// its control array (-1 for none).
using ComandoMenuFn = std::function<void(FrmMain& main, int16_t indice)>;

// Registers (or with an empty function removes) the window of a destination.
// Windows of one module open windows of another through these names, so a
// window not built yet answers "not available" instead of being missing.
void SetAbreVentana(const std::string& destino, AbreVentanaFn fn);
void SetAbreVentana(const std::string& destino, AbreVentanaArgsFn fn);
// Registers (or removes) the whole command of a menu item.
void SetComandoMenu(const std::string& item, ComandoMenuFn fn);

bool HayVentana(const std::string& destino);
// Every registered destination, in name order (tests go through them all).
std::vector<std::string> VentanasRegistradas();
// The window's result, or 0 after the "not available yet" message when no
// window is registered.
int32_t AbreVentana(const std::string& destino, QWidget* parent, const std::string& caption);
int32_t AbreVentana(const std::string& destino, QWidget* parent, const std::string& caption,
                    const ArgsVentana& args);
// The whole command of the item, or an empty function.
ComandoMenuFn ComandoMenu(const std::string& item);

// The message of a command whose window is not part of this version.
inline constexpr const char* kMsgNoDisponible = "Esta función aún no está disponible en esta versión.";
void MsgNoDisponible(const std::string& caption);

}  // namespace qsr
