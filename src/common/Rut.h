// RUT, the Chilean tax number: the modulo-11 check digit, validation of a
// typed RUT, its number, the dotted and plain display forms, the key filter
// of RUT boxes and the text rules the RUT boxes apply on entry and exit.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// The check digit of a RUT number: "0" to "9" or "K".
std::string DigitoRut(double number);
// True when the text ("12.345.678-5", "12345678-5", "123456785", "6-k") is a
// RUT below 99999999 with the right check digit.  "0-0" is the only zero RUT.
bool RutValido(const std::string& text);
// The number of a valid RUT text, 0 when the text is not valid.
int32_t RutNum(const std::string& text);
// The number part of a RUT text ("12.345.678-5" gives 12345678), the check
// digit not looked at; 0 when it is not up to nine digits.
int32_t RutNumSinDigito(const std::string& text);
// Dotted display form: 12.345.678-5.
std::string FmtRut(double number);
// Whether a text may be stored as a RUT: with checkDigit set only a valid
// RUT; without it any text other than "" and "0".
bool RutOk(const std::string& text, bool checkDigit);

// Key filter of RUT boxes and grid cells (codes in Windows-1252): edit keys,
// digits, ".", "-" and "K" pass (k becomes K); any other key beeps and is
// cancelled (key set to 0).
void KeyRut(int16_t& key);

// What a RUT box shows while being edited (its text on gaining the focus):
// the plain form 12345678-5, or false (text left as it is) when the text is
// empty or not a RUT number of at least 1.
bool RutTextoEdicion(const std::string& text, std::string& plain);
// What a RUT box shows when left: the text trimmed, and the dotted form when
// it is a RUT number of at least 1.  Returns false for a non-empty text that
// is not such a RUT (the box then warns with RutTextoInvalido()).
bool RutTextoSalida(const std::string& text, std::string& shown);
// The warning for a RUT box left with an invalid RUT.
const std::string& RutTextoInvalido();

}  // namespace qsr
