// Closing the open company's working month and re-opening the latest
// closed one.  The close marks the month closed, creates the next month's
// company row from it (legal Caja rate of the new month, SIS range 2 from
// July 2011), with the company option NOVIGAUTO makes inactive the
// employees who left during the month, and prepares the next month's legal
// values (UF, UTM, minimum incomes, tax brackets, AFP rates, family
// allowance brackets).  The outside values are fetched first; then all of
// it is written in one transaction, which with separate company files spans
// the company file and the attached common file (the engine commits both or
// neither), so a failure or a stop at any moment leaves every row and the
// working month as they were.  Only then does the working month move on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qsr {

struct PayrollContext;

// The month from which every new month row gets SIS range 2.
inline constexpr int32_t kMesRangoSIS2 = 201107;

// What the close did to the rows (the transaction part).
struct ResultadoCierreMes {
    bool ok = false;                // the month was closed
    explicit operator bool() const { return ok; }
    // The commit was sent and its answer never came: the close may be
    // stored or not (error holds the words that say so).
    bool incierto = false;
    int32_t mesCerrado = 0;
    int32_t mesNuevo = 0;
    bool filaNuevaExistia = false;  // the next month's row was kept as it was
    // The month was found closed already (another clerk closed it after
    // this session read it): nothing was written, and mesTrabajo is the
    // working month the data hold.
    bool yaCerrado = false;
    int32_t mesTrabajo = 0;
    int32_t inactivados = 0;        // employees made inactive
    std::string error;              // why nothing was changed
    // The next month's values that could not be obtained from outside, one
    // line each; the clerk is told and enters them by hand.
    std::vector<std::string> noObtenidos;
};

// The rows of the close of month mes of the company, in one transaction:
// Cierre set, the next month's row created when missing, and with noVigAuto
// the employees with a "Retiro" movement in mes made inactive.  Only a
// month still open is closed: one found closed already gives yaCerrado,
// with nothing written.  Changes nothing in memory.
ResultadoCierreMes CierraMesFilas(int32_t idEmpresa, int32_t mes, bool noVigAuto);

// The question asked before the month mes is closed.
std::string PreguntaCierreMes(int32_t mes);

// The whole month-close command on the open company: privilege (silently
// nothing without it), the question (Confirma), the next month's outside
// values fetched, the rows and the values written in one transaction, the
// working month moved in the session, the SIS notice, the values not
// obtained (Informa), the change announced (Cambio::MesTrabajo) and the
// final message.
// A month another clerk closed since the session read it is not closed
// again: nothing is written, the clerk is told so, and the session moves to
// the working month the data hold (Cambio::MesTrabajo).
// A commit whose answer never came is told in its own words alone; then
// the month's row is read again (the connection made anew): the session
// works on the next month when the close is stored, on the same month when
// it is not, and when it cannot be read the company is closed
// (Cambio::EmpresaAbierta), so that its next opening reads the month.
// espera(true) is called once the clerk has confirmed and espera(false)
// when the work is done (the window's wait pointer).
ResultadoCierreMes CierreMes(PayrollContext& ctx, const std::function<void(bool)>& espera = {});

// The latest closed month of the company, 0 when none.
int32_t UltimoMesCerrado(int32_t idEmpresa);
// Opens the month again when it is closed; false after the database
// layer's message.
bool ReabreMes(int32_t idEmpresa, int32_t mes);

}  // namespace qsr
