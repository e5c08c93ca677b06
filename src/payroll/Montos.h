// Checked conversions of the engine's amounts and day counts to the whole
// numbers the payslip record holds, and the text form of single-precision
// day counts in messages.
//
// Amounts are held in 32-bit integers; an amount outside that range is an
// overflow that stops the calculation (QsrError 6) with a message naming the
// concept, never a wrapped or clamped figure.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Whole pesos of an amount, halves to even (the plain conversion of the
// original); QsrError 6 naming the concept when outside the 32-bit range.
int32_t PesosLng(double monto, const std::string& concepto);
// Whole pesos rounded half away from zero (Redondea), checked the same way.
int32_t RedondeaLng(double monto, const std::string& concepto);

// A single-precision value as the general number text of a message (the
// shortest decimals that give the float back, decimal comma): 2.3f is
// "2,3", not "2,29999995231628".
std::string TxtSingle(float valor);

}  // namespace qsr
