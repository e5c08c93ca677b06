// The monthly bracket tables of the common database: income-tax brackets
// (Impuestos, in pesos, rebuilt from the built-in table and the month's UTM)
// and family-allowance brackets (TramosAsigFam, read from the web or
// estimated from the minimum income), with the lookups the calculation and
// the windows make on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;

// One family-allowance bracket as the web readers give it.
struct TramoAF {
    int32_t NumTramo = 0;
    int32_t Monto = 0;        // allowance per dependant
    int32_t RentaDesde = 0;   // income above this ...
    int32_t RentaHasta = 0;   // ... and up to this falls in the bracket
};
// Brackets 1 to 4 (entry 0 unused).
using TramosAF = std::array<TramoAF, 5>;

// Where the month's family-allowance brackets are read from the web: the
// Previred indicators page and the social-security regulator's page.  Each
// reader clears the array, fills entries 1 to 4 and answers true only when
// all four were read; on failure it logs and, with bMsg, shows a warning
// ending in the suffix.  The internet services install an implementation in
// the payroll context.
class FuenteTramosAF {
public:
    virtual ~FuenteTramosAF() = default;
    virtual bool Previred_AsigFam(int32_t primerDiaMes, TramosAF& tramos, const std::string& sufijo, bool bMsg) = 0;
    virtual bool Suseso_AsigFam(int32_t anoMes, TramosAF& tramos, const std::string& sufijo, bool bMsg) = 0;
    // Why the last reading failed on both sites, in the clerk's words
    // ("" when not known); the question that offers an estimate quotes it.
    virtual std::string MotivoFalla() const { return {}; }
};

// Replaces the month's income-tax brackets with the built-in table at the
// month's UTM.  A negative utm reads it from the UF table.  Without a UTM
// (none stored, or 0) the month's stored brackets are left as they are.
// False when a statement failed (its message shown; nothing changed).
bool UpdImpuestos(int32_t anoMes, double utm);

// Income tax of a monthly taxable amount from the month's brackets; -1,
// after a message, when the month has no bracket for it.  Within a month's
// run (ctx given, with its LecturasMes) the brackets are read once and the
// first one in the table's order that holds the amount is taken, as the
// query would.
int32_t BuscaTramoImpto(double base, int32_t anoMes, const PayrollContext* ctx = nullptr);

// Replaces the month's family-allowance brackets from the web (Previred,
// then SUSESO) or, with the user's consent, from an estimate on the month's
// minimum income.  Web values that are not a plausible bracket table are
// refused like a failed read.  With bPreguntar false nothing is asked or
// shown and only web data are stored.
void UpdTramosAsigFam(PayrollContext& ctx, int32_t anoMes, bool bPreguntar);

// The two halves of UpdTramosAsigFam, for a caller that must fetch before
// it writes.  The month's brackets from the web, Previred first, then
// SUSESO: the source (1 Previred, 2 SUSESO), or -1 when neither gave a
// plausible table (with bMsg each failure has been told).
int32_t LeeTramosAsigFamWeb(PayrollContext& ctx, int32_t anoMes, bool bMsg, TramosAF& tramos);
// Replaces the month's brackets with these, marked with their source
// (0 estimate), as a whole; false when a statement failed (shown with bMsg).
bool GrabaTramosAsigFam(int32_t anoMes, const TramosAF& tramos, int32_t fuente, bool bMsg);

// A month's brackets as a fetch stores them: from Previred, then Suseso,
// or, when neither gave them, the estimate on the month's minimum income if
// the clerk takes it (asked here, before any transaction; imm: the minimum
// income the month will hold, or negative to read the stored one).  fuente
// -1 when there is nothing to store (the clerk has been told why).
struct TramosAFObtenidos {
    int32_t fuente = -1;  // 1 Previred, 2 Suseso, 0 the estimate
    TramosAF tramos{};
};
TramosAFObtenidos LeeTramosAFObtenidos(PayrollContext& ctx, int32_t anoMes, int32_t imm);
// Replaces the month's brackets with them as a whole, inside the caller's
// transaction; a failing statement throws QsrError.
void GrabaTramosAFObtenidos(int32_t anoMes, const TramosAFObtenidos& o);
// Once they are stored: where they came from (an estimate to be checked).
void AvisaTramosAFObtenidos(int32_t anoMes, const TramosAFObtenidos& o);

// Checks brackets 1 to 4 before they are stored: numbered 1 to 4, amounts
// from 0 to 1,000,000 not growing from one bracket to the next, the first
// one above 0, each income range not inverted and the ranges in order.
bool TramosAFValidos(const TramosAF& tramos);
// The estimate on the minimum income (brackets 1 to 4).
TramosAF EstimaTramosAsigFam(double imm);

// The employee's bracket in the month's salary row; 0 without one.
int32_t GetTramoAsigFam(int32_t idEmpl, int32_t anoMes);
// Allowance per dependant of a bracket of the month; 0 for a number outside
// 1 to 4 (no query) or without a row.
int32_t GetMontoTramoAF(double numTramo, int32_t anoMes);

}  // namespace qsr
