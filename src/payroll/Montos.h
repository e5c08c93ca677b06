// Checked conversions of the engine's amounts and day counts to the whole
// numbers the payslip record holds, the rounding of rate and UF products to
// whole pesos, and the text form of single-precision day counts in messages.
//
// Amounts are held in 32-bit integers; an amount outside that range is an
// overflow that stops the calculation (QsrError 6) with a message naming the
// concept, never a wrapped or clamped figure.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

// Kinds of a typed amount (TipoValor and the like columns of the month's
// rows): a fraction of a base (1 is 100 %), pesos, UF, and a fraction of the
// base salary (bonus lines).
enum : int32_t { kValorFraccion = 1, kValorPesos = 2, kValorUF = 3, kValorPorcSueldo = 4 };

// Whole pesos of an amount, halves to even (the plain whole-number
// conversion, CLngVb); QsrError 6 naming the concept when outside the 32-bit
// range.
int32_t PesosLng(double monto, const std::string& concepto);
// Whole pesos rounded half away from zero (RedondeaPesos), checked the same
// way.
int32_t RedondeaLng(double monto, const std::string& concepto);

// Whole pesos of a product of decimal values (a rate or a UF value times
// pesos), half away from zero, the sixth decimal settled first.  Such a
// product has at most six decimals, but its double can come out a few units
// of the last bit below an exact half (0,93 % x 655.000 = 6.091,5 gives
// 6.091,4999999999991), too far below for Redondea's bias once the amount
// runs into thousands: settling the sixth decimal gives the half back.
double RedondeaPesos(double monto);

// A single-precision value as the general number text of a message (the
// shortest decimals that give the float back, decimal comma): 2.3f is
// "2,3", not "2,29999995231628".
std::string TxtSingle(float valor);

}  // namespace qsr
