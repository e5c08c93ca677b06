// Monthly legal values from Previred's page of social-security indicators
// ("Indicadores Previsionales") and the family-allowance brackets from
// Previred or from the social-security superintendence (Suseso): the
// minimum taxable incomes, the AFP contribution and SIS rates, and the four
// brackets.  The monthly-values, AFP-rates and family-allowance windows
// call them with show set; the month close calls them silently.
//
// Each page's address comes from the maker's DocsRemu.asp (LecturaWeb.h).
// A page shorter than 1,000 bytes is unreadable.  Messages are shown only
// with show set; failures always go to the log, and estado (when given)
// says what happened in every case.
// With show set they run on the user-interface thread (MsgLog); without it
// they may run on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/indicators/LecturaWeb.h"
#include "payroll/TramosImpuesto.h"

namespace qsr {

// One AFP's rates as Previred publishes them, as fractions.
struct TasaAfpWeb {
    std::string AFP;    // the name in the page's first cell, trimmed
    float Tasa = 0;     // mandatory contribution (10 % plus the commission)
    float TasaSIS = 0;  // disability and survivors' insurance
};

// Checks that the page is the indicators page and carries the month of the
// day number (its "(Remuneraciones <Month> <year>)" heading); every
// "&nbsp;" of the page becomes a blank.  Returns the 1-based position of the
// end of the heading's table, where the readers look for their own tables;
// 0 when the page does not fit (with show, the message ends in the suffix).
int32_t Previred_Indicadores(int32_t fecha, std::string& pagina, const std::string& sufijo, bool show,
                             std::string* motivo = nullptr);

// A value cell as number text: with enStrong only the inner text of its
// first strong element ("" without one); then "&nbsp;", "." (thousands),
// "$" and "%" removed and "," made the decimal point.
std::string Previred_Valor(const std::string& celda, bool enStrong);

// The month's minimum taxable incomes: for dependent workers (imm) and for
// those under 18 or over 65 (imm18).  True when both were read and are
// plausible (imm18 not above imm); the integers are written only then.
bool Previred_RentasMin(int32_t fecha, int32_t& imm, int32_t& imm18, const std::string& sufijo, bool show,
                        EstadoLectura* estado = nullptr);

// The AFP rates, filled from entry 0 in page order; the entries' names are
// cleared first, and the list ends at the first empty name.  An AFP whose
// rates lie outside 0 to 20 % takes no entry.  True when at least one AFP
// was read.  An empty suffix is "Tasas AFP".
bool Previred_TasasAFP(int32_t fecha, std::vector<TasaAfpWeb>& tasas, const std::string& sufijo, bool show,
                       EstadoLectura* estado = nullptr);

// The four family-allowance brackets of Previred's page, into entries 1 to
// 4 (every entry is cleared first).  True when four rows carried an income
// limit and the brackets are numbered 1 to 4 in ascending order.  The last
// bracket's upper limit is 0: the page gives none.  An empty suffix is
// "Tramos Asignación Familiar".
bool Previred_AsigFam(int32_t fecha, TramosAF& tramos, const std::string& sufijo, bool show,
                      EstadoLectura* estado = nullptr);

// The four brackets of the period covering anoMes on Suseso's page, which
// lists the brackets of every period (a period without end date runs to
// 500 days from today).  RentaDesde is the page's "from" minus 1.  The
// suffix is not used.
bool Suseso_AsigFam(int32_t anoMes, TramosAF& tramos, const std::string& sufijo, bool show,
                    EstadoLectura* estado = nullptr);

}  // namespace qsr
