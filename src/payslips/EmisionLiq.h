// Payslip issue: the employees listed for a month, the checks every issue
// command runs before it touches an employee (the month's legal data, each
// employee's salary and health rows, his alerts), the calculation run over
// the selected employees and the sums the issue window's other commands
// need (the cash breakdown of the selection, the accident-rate notices).
//
// The run stores each employee's payslip as one unit through the engine's
// month run (payroll/CalcMes.h): an employee whose payslip cannot be
// computed or stored keeps the result he had, and the run's closing summary
// counts him.  Questions and notices go through the typed doors of
// common/Msg.h; nothing here touches a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payslips/Efectivo.h"

namespace qsr {

struct PayrollContext;

// The mark of a listed employee whose payslip of the month is not stored.
inline constexpr const char* kMarcaSinLiq = " (*)";
bool TieneMarcaSinLiq(const std::string& texto);
// The text without its mark (as it was when there is none).
std::string SinMarcaLiq(const std::string& texto);

// Orders of the issue list.
enum OrdenEmision : int16_t { kOrdenApellido = 0, kOrdenRut = 1, kOrdenNombre = 2 };

// The statement of the issue list of the open company's month: columns
// ApNombre (the display name, marked when no month result is stored),
// idEmpl, Regimen, PorcRegAnt, Activo, the stored result's AnoMes (NULL when
// none), Nombre (given names and surnames) and Rut (the stored RUT text).
// One row per salary row of the month, or with reliq one per re-liquidation
// paid in the month (never marked, every cost centre).  Private-roll
// employees are left out for a user without that privilege, and the cost
// centre (-1 all the user may see, -2 none) is applied.  Only whole numbers
// of the session reach the text.
std::string SqlListaEmision(const PayrollContext& ctx, int32_t anoMes, int32_t idCCosto, int16_t orden, bool reliq);

// One row of the issue list.
struct FilaEmision {
    std::string texto;           // as listed, with its mark when not stored
    int32_t idEmpl = 0;
    int32_t regimen = 0;         // 0 the current pension system
    double porcRegAnt = 0;       // the former regime's rate
    int32_t activo = 0;          // 0: no longer active
    int32_t anoMesResumen = 0;   // 0: no month result stored
    std::string nombre;          // given names and surnames
    int32_t rut = 0;             // RUT number without check digit
};
// The rows of SqlListaEmision, in its order.  Database errors raise QsrError.
std::vector<FilaEmision> LeeListaEmision(const PayrollContext& ctx, int32_t anoMes, int32_t idCCosto, int16_t orden,
                                         bool reliq);

// How the notices name an employee: "Juan Pérez Soto (12.345.678-5)".
std::string TextoEmpleadoEmision(const FilaEmision& fila);

// What a calculation run did.  Rows are indexes into the list handed in.
struct ResultadoEmision {
    int32_t procesadas = 0;            // selected rows handled
    int32_t observadas = 0;            // refused by the checks (or not confirmed)
    std::vector<int32_t> calculadas;   // computed and stored
    std::vector<int32_t> noGrabadas;   // the engine or the store failed: the earlier result stays
    bool detenido = false;             // the disk (or the database) stopped the run
    bool interrumpido = false;         // the clerk stopped it after the refusals
};

// The issue window's checks and commands.  One lives as long as its window:
// the alerts for all employees show once, and each accident notice once.
class EmisionLiq {
public:
    explicit EmisionLiq(PayrollContext& ctx) : ctx_(ctx) {}

    // The month's alerts of the employee (0: those for everybody) joined in
    // order, a stored "\n" read as a line break; "" when none.
    std::string TextoAlertas(int32_t anoMes, int32_t idEmpl) const;
    // Shows them for the month of the shared payslip record (texto names
    // the employee); nothing when there are none.
    void MuestraAlertas(int32_t idEmpl, const std::string& texto);

    // The month's legal data: UF, UTM and minimum wage, AFP rates, tax
    // brackets, family-allowance brackets (when the month goes by bracket
    // and some salary row has one) and the accident rate (when some
    // employee pays it); a message for what is missing.  The company-month
    // parameters of anoMes are to be loaded in ctx.gMesEmpr.
    bool VaidaDatosGen(int32_t anoMes);
    // One employee for the month of the shared record: in force, his base
    // salary and his health row; a FONASA member without the month's row
    // gets it.  Without reliq the salary and health checks run; with
    // bAlertas his alerts show (those for everybody once per window).
    bool ValidaDatosEmpl(int32_t idEmpl, const std::string& texto, bool bAlertas, bool reliq);
    // Prepares the shared record for a list row (to be stored, no pending
    // adjustment amount) and runs the checks with the employee's alerts;
    // an inactive employee is confirmed first.
    bool PrepEmpl(const FilaEmision& fila, int32_t anoMes, bool reliq);
    // The month checks once, then each row's employee checks without
    // alerts, stopping at the first refusal (whose idEmpl goes to idFalla).
    // actual is the list's current row.
    bool ValidaSelec(const std::vector<FilaEmision>& seleccion, const FilaEmision& actual, int32_t anoMes, bool reliq,
                     int32_t& idFalla);

    // The calculation run over the selected rows (indexes of filas, in list
    // order): each row prepared (every fifth refusal asks whether to go
    // on), then the accepted employees computed and stored one by one.
    // avance hears the list position (from 1) of each row done and the
    // list's size.  Ends with the closing summary.
    ResultadoEmision Genera(const std::vector<FilaEmision>& filas, const std::vector<int32_t>& seleccion,
                            int32_t anoMes, const std::string& origen,
                            const std::function<void(int32_t posicion, int32_t total)>& avance = {});

    // The accident-insurance notices shown before a payslip is viewed, each
    // once per window: the 2018 rate change with the SANNA rate, and a rate
    // below 0,93 %.  Reads the loaded company-month parameters.
    void AvisosSeguro(int32_t anoMes);

    // Adds the net pay of each row to the cash counts: the stored result,
    // or the payslip computed (not stored) when there is none; a net of 0
    // or less, or a failed computation, adds nothing.  Returns the rows
    // handled.
    int32_t EfectivoSeleccion(const std::vector<FilaEmision>& seleccion, int32_t anoMes, CantEfectivo& cant);
    // The worker's net pay of the month as the cash detail takes it: the
    // stored month result, or the payslip computed (not stored) when there
    // is none; 0 when the computation fails (told).
    int64_t LiquidoAPagar(const FilaEmision& fila, int32_t anoMes);

private:
    PayrollContext& ctx_;
    bool alertasTodos_ = false;  // the alerts for all employees were shown
    bool avisoSeguro_ = false;   // the 2018 / SANNA notice was shown
    bool avisoTasa_ = false;     // the low accident-rate warning was shown
};

}  // namespace qsr
