// The tax authority's (SII) yearly tables: the UF of every day of a month,
// the UTM (or the IPC figures) of every month of a year, and the
// monetary-correction factors of a year.  The monthly-values window asks
// them when the parameter service gives nothing.
//
// No address of an official page is kept: each reader asks the maker's
// DocsRemu.asp where the page is (LecturaWeb.h).  Pages are scanned as text
// between markers; no HTML parser.  The readers show their own messages.
// Messages go through MsgLog, so a reader that may show one runs on the
// user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/indicators/LecturaWeb.h"

namespace qsr {

// Result codes of the three readers.
inline constexpr int16_t kSiiOk = 0;
inline constexpr int16_t kSiiPaginaIlegible = 404;
inline constexpr int16_t kSiiAnoSinFactores = 2000;  // SiiGetFactores before 2013: nothing asked
inline constexpr int16_t kSiiSinSeccion = 2001;      // no section for the month or year
inline constexpr int16_t kSiiSinValores = 2002;      // the section has no readable value
inline constexpr int16_t kSiiSinDireccion = 2003;    // the page's address could not be learnt

struct UfDia {
    double Valor = 0;  // the day's UF
    bool Ok = false;
};
// Indexed by day of month 1..31 (0 unused).
using UfDias = std::array<UfDia, 32>;

struct UtmMes {
    double Ipc4 = 0;  // fourth data cell of the month's row
    bool OkIpc4 = false;
    double Ipc5 = 0;  // fifth
    bool OkIpc5 = false;
    double Ipc3 = 0;  // third
    bool OkIpc3 = false;
    int32_t UTM = 0;  // first: the month's UTM
    bool OkUTM = false;
};
// Indexed by month 1..12 (0 unused).
using UtmMeses = std::array<UtmMes, 13>;

struct FactorMes {
    double Factor = 0;        // the factor applied: FactorPagina, or 1 below 1
    double FactorPagina = 0;  // 1 + the page's percentage / 100
    bool Ok = false;
};
// Index 0 the table's first row, 1..12 the months.
using FactoresMes = std::array<FactorMes, 13>;

// The UF of every day of the month (anoMes = year * 100 + month).  Each
// day's value must lie in the UF range and within 10 % of ufReferencia (the
// month before's UF; 0 when unknown, then of the days' median); a day that
// does not is left without value.
int16_t SiiGetUF(int32_t anoMes, UfDias& dias, double ufReferencia = 0, EstadoLectura* estado = nullptr);

// The UTM of every month of the year (soloUTM; each within 10 % of the
// month before, January of utmReferencia, December of the year before), or
// the three IPC figures instead.
int16_t SiiGetUTM(int32_t ano, UtmMeses& meses, bool soloUTM, double utmReferencia = 0,
                  EstadoLectura* estado = nullptr);

// The factors of the year's last published column of monthly percentages.
int16_t SiiGetFactores(int32_t ano, FactoresMes& factores, EstadoLectura* estado = nullptr);

}  // namespace qsr
