// Where a payslip's PDF goes, which payslips a batch may issue, and those
// it left out.
//
// The PDF of a payslip: the company's payslip folder, with the company
// option CCLIQ a sub-folder named after the payslip's cost centre, and the
// file "<yyyymm>[_Rel]_<RUT number> <paternal surname> <given names>.pdf".
// Names are cleaned of the characters file names cannot hold; a cost-centre
// name left empty or made only of dots gives no sub-folder, so a file never
// lands outside the company's payslip folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;
struct RegLiquidacion;

// The cost-centre sub-folder name of a centre's code: cleaned, "" when
// nothing usable is left (empty, or only dots).
std::string CarpetaCCosto(const std::string& ccosto);
// The folder of the payslip's PDF (no trailing "/").
std::string CarpetaLiqPdf(const PayrollContext& ctx, const RegLiquidacion& liq);
// The full path of the payslip's PDF; bReliq for the re-liquidation payslip.
std::string LiqPdfPath(const PayrollContext& ctx, const RegLiquidacion& liq, bool bReliq);

// Creates the payslip folder with the folders above it; one that exists is
// fine.  "" when it stands, else the system's reason.
std::string CreaCarpetaLiq(const std::string& carpeta);

// The employee ids of a batch's list ("12,15,7"): each comma-separated
// whole number above 0, in list order; anything else is dropped.
std::vector<int32_t> IdsLote(const std::string& stidEmpl);

// Whether the logged-in user may issue this employee's payslip of the month:
// the employee belongs to the open company, a private-roll employee needs
// the private-roll privilege, and a user limited to cost centres sees only
// employees whose salary row of the month lies in one of them.  Database
// errors raise QsrError.
bool LiqPermitida(const PayrollContext& ctx, int32_t idEmpl, int32_t anoMes);

// Makes the company's payslip folder before a batch writes PDFs; a failure
// is told (the folder, then prefijo and the system's reason) and gives
// false.
bool CarpetaLoteLista(const PayrollContext& ctx, const std::string& prefijo);

// Walks a batch: each employee of stidEmpl, each from anoMes back nMeses
// months.  A payslip the user may not issue (or whose check fails) is
// logged under quien and skipped; emite runs for every other one, and its
// false stops the walk at once.  empleados counts the employees walked in
// full; false when emite stopped the walk.
bool RecorreLote(const PayrollContext& ctx, const std::string& stidEmpl, int32_t anoMes, int32_t nMeses,
                 const std::string& quien, const std::function<bool(int32_t idEmpl, int32_t anoMes)>& emite,
                 int32_t& empleados);

// The payslips a batch left out because their store did not end well,
// each by its store's message (DocLiq::noGrabada, LiqReducida::noGrabada),
// for the batch's summary.
class NoGrabadasLote {
public:
    void Agrega(const std::string& mensaje);
    int32_t Cuantas() const { return static_cast<int32_t>(inciertas_.size() + fallidas_.size()); }
    // Each one and a blank line after it: first those whose store is not
    // known (a notice shows nothing before the words that it is not known),
    // then those refused, each saying only that that payslip was not
    // issued, and why (LiqNoGrabadaFueraDelLote).  "" when none.
    std::string Lineas() const;
    // The count among the summary's counts (", 2 sin emitir porque no
    // consta que estén grabadas"); "" when none.
    std::string Cuenta() const;

private:
    std::vector<std::string> inciertas_, fallidas_;
};

}  // namespace qsr
