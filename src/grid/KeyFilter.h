// Keyboard filters of the data-entry boxes and grid cells.  A filter gets the
// character code of a typed key (its Windows-1252 code, 0 to 255) by
// reference and lets it through, replaces it (case conversion) or cancels it
// (code 0), sounding the standard beep when it refuses.  The windows wire a
// filter to a box once (ui/KeyFilterHook.h) and the same filter then also
// judges pasted and dropped text, character by character.
//
// The RUT filter KeyRut lives with the RUT rules (common/Rut.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qsr {

// A key filter: the key code by reference, 0 cancels the key.
using KeyFilterFn = std::function<void(int16_t& key)>;

// Backspace and the Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z codes: never refused.
bool IsEditKey(int32_t key);
// Ctrl alone (shift mask exactly 2) with Insert (45) or C (67, and 99, the
// keypad's 3): the copy gesture of the listing windows.
bool IsCopyKey(int32_t keyCode, int32_t shift);

void KeyAlfaNum(int16_t& key);       // a-z either case, digits, "-", "_"
void KeyCodigoMayus(int16_t& key);   // KeyAlfaNum, then upper case
void KeyCodigo(int16_t& key);        // lower case, then a-z, digits, "_", "-"; Enter passes
void KeyLower(int16_t& key);         // lower case, nothing refused
void KeyUpper(int16_t& key);         // upper case, nothing refused
void KeyLetraMayus(int16_t& key);    // cased letters in upper case; others dropped silently
void KeyFecha(int16_t& key);         // digits, "/"
void KeyHora(int16_t& key);          // digits, ":"
void KeyEntero(int16_t& key);        // digits
void KeyEnteroSigno(int16_t& key);   // digits, "-"
void KeyDecimal(int16_t& key);       // digits, the decimal separator
void KeyDecimalSigno(int16_t& key);  // digits, the decimal separator, "-"
void KeyFono(int16_t& key);          // digits and " (),+-"
void KeyCuentaBanco(int16_t& key);   // digits and the separators the bank files drop: " .,-_/"
void KeyTextoSimple(int16_t& key);   // printable codes except the legacy stored-text substitutes

// The key code of one character: its Windows-1252 code, -1 when the code
// page has none.
int16_t KeyCodeOfChar(char32_t c);
// The character (UTF-8) of a key code.
std::string KeyCodeText(int16_t key);

// Runs a filter over a whole text, as if each character were typed: the
// characters it lets through (converted as it says) are kept, refused ones
// are dropped, and so are characters outside the code page.  refused tells
// whether any character was dropped; beeped whether the filter asked for the
// beep (the caller beeps once for the whole text).
struct FilteredText {
    std::string text;
    bool refused = false;
    bool beeped = false;
};
FilteredText FilterText(const std::string& text, const KeyFilterFn& filter);

}  // namespace qsr
