// Legal parameters that change by law at known dates and are built into the
// program rather than kept in the database: the pension and unemployment
// insurance taxable caps (UF), the income-tax table (UTM), the SANNA rate and
// the expected Caja rate.  Each is a period table looked up by month (yyyymm);
// the tables themselves live in TablasLegales.cpp, one row per change, so a
// new January is one line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// One bracket of the built-in income-tax table: limits and deduction in UTM,
// the rate as a fraction.  Tax of a monthly base B in the bracket:
// B * Factor - Rebajar * UTM.  Hasta -1 (other fields 0) ends a table.
struct TramoImpto {
    double Desde = 0;
    double Hasta = 0;
    double Factor = 0;
    double Rebajar = 0;
};

// Array the tax table is written into: entries 1 on, the end row after the
// last bracket; entry 0 is not used.
using TablaTramosImpto = std::array<TramoImpto, 11>;

// The basic accident-insurance rate (0,93 %), below which the month's
// checks speak; single precision, as the rate is stored.
inline constexpr float kTasaSeguroBase = 0.0093f;

// Law 20.281 (2008): the minimum base salary of a 45-hour week, for the
// contracts signed before it took effect (21 July 2008).
inline constexpr double kMinimoLey20281 = 159000;

// Pension taxable cap in UF of a month.  Regime 1 (the old fund with its own
// fixed cap) is 60 UF in every month.  A month before the table (below
// 190001) has no cap: 0, after a log line.
double TopeImpAFP(int32_t anoMes, int32_t regimen);
// Unemployment-insurance taxable cap in UF of a month; 0 (and a log line)
// before the table.
double TopeImpAFC(int32_t anoMes);
// 10 % of the pension cap in UF, 2 decimals.
double TopeAFP10(int32_t anoMes);
// Cap of the health contribution in pesos: 7 % of the pension cap at the
// month's UF, halves to even.  The last month asked for is remembered in the
// context.  A month without a UF value gives 0 (never a negative cap) and is
// not remembered, so entering the UF later takes effect.
int32_t TopeSalud7(PayrollContext& ctx, int32_t anoMes);

// Writes the income-tax table of the month into entries 1.. of the array,
// followed by the end row; entries after the end row are left untouched.
// Returns the number of brackets written.
int TablaImpuesto(TablaTramosImpto& tabla, int32_t anoMes);

// The ordinary weekly maximum of hours (Labour Code Art. 22) of a month:
// 45 until Law 21.561 lowers it on 26 April 2024 to 44, on 26 April 2026 to
// 42 and on 26 April 2028 to 40.  A month takes the maximum in force for
// most of its days, so each April keeps the one before.
int32_t JornadaMaxima(int32_t anoMes);
// A part-time contract (Art. 40 bis): at most two thirds of the month's
// weekly maximum (30 of 45 hours, 29,33 of 44).
bool JornadaParcial(double horasSem, int32_t anoMes);
// That line as the payslip's note names it, in hundredths cut down so that
// every week it names is part time: "30", "29,33", "28", "26,66".
std::string LineaJornadaParcial(int32_t anoMes);

// SANNA insurance rate of the month.
double TasaSanna(int32_t anoMes);
// Caja de Compensación rate the month is expected to have.
double PorcCCAF(int32_t anoMes);

// The notice that the SIS rate of early 2021 is out of date: shown for the
// months 202101 to 202103 when the rate (4 decimals) is not 2.3 %, at most
// five times per context.
void AvisoTasaSIS(PayrollContext& ctx, int32_t anoMes, double tasaSIS);

}  // namespace qsr
