// The main window's command table: every menu, submenu, item and separator
// of the menu bar in order, and the toolbar buttons, with their names,
// captions, the window each command opens and the rule that enables it.
// The main window builds its menus from this table, and the enabling rule
// is plain data so that the rule can be read (and tested) in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qsr {

enum class MenuTipo : uint8_t {
    Menu,    // a menu of the menu bar; the entries up to the next Menu are its own
    Sub,     // a submenu; its entries follow up to FinSub
    FinSub,
    Item,
    Sep,     // separator
};

// What decides whether an entry is enabled (after every change of company).
enum class Regla : uint8_t {
    Diseno,         // keeps its design state (enabled)
    Propia,         // managed by its own code (the recent-companies items)
    Abierta,        // a company is open
    Priv,           // the privilege bits, with or without a company
    AbiertaPriv,    // a company is open and the privilege bits are held
    AbiertaNoRrHh,  // a company is open and the mask is not exactly PrivRrHh
    AbiertaExport,  // a company is open, and PrivUsuarios or a file database
};

enum MenuFlag : uint16_t {
    kOculto = 1,          // never shown
    kRecordatorio = 2,    // reminds of the extended payslip format first
    kReloj = 4,           // hourglass while the window is open
    kRelojSinEventos = 8, // hourglass, without letting pending events run
    kAvisoExcel = 16,     // asks before a window that fills spreadsheets
};

struct MenuDef {
    MenuTipo tipo;
    const char* nombre;    // the control's name ("" for a separator)
    int16_t indice;        // index in a control array, -1 for none
    const char* caption;
    Regla regla;
    int32_t priv;          // bits for Priv and AbiertaPriv
    uint16_t flags;
    const char* destino;   // the window the command shows ("" when it runs itself)
    const char* atajo;     // shortcut key text ("" none)
};

struct BotonDef {
    const char* nombre;
    const char* caption;
    const char* tip;
    const char* item;      // the menu item whose command the button runs
    Regla regla;
    int32_t priv;
};

// The menu bar, in order.
const std::vector<MenuDef>& MenuTabla();
// The toolbar, left to right.
const std::vector<BotonDef>& BotonTabla();

// The entry of the item (and index), nullptr when none.
const MenuDef* BuscaMenuDef(const std::string& nombre, int16_t indice = -1);

// The key of an entry in the window's maps: the name, with "(index)" for a
// member of a control array.
std::string MenuClave(const std::string& nombre, int16_t indice);

// Whether a rule enables its entry for the open-company state, the user's
// mask and the database dialect.
bool ReglaHabilitada(Regla regla, int32_t priv, bool abierta, int32_t mask, int16_t dialect);

}  // namespace qsr
