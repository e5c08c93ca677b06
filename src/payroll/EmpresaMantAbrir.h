// The data side of opening a company: its working month (older open months
// are closed on the way), its record in EmpresaActual and in the payroll
// context, its options for the engine, and the warnings about a working
// month far from today.  The main window's opening calls these and shows
// the company.
#pragma once

#include <cstdint>
#include <string>

namespace qsr {

struct PayrollContext;
struct Sesion;

// The earliest open month among the company's latest twelve (0 when none
// is open or the company has no month rows).
int32_t MesAbiertoEmpresa(int32_t idEmpresa);

// Marks closed every open month of the company before mes, in one
// statement; nothing for mes 0.  False after the database layer's message.
bool CierraMesesAnteriores(int32_t idEmpresa, int32_t mes);

// Loads the company into the context's session record: the working
// month (older open months closed), its row of Empresas with its first and
// last month (widened by the months of stored payslips), the payslip
// folder (made under the work folder's Liquidaciones).  False, with
// the record's idEmpresa 0, when the company has no row ("No se encontró
// información para la empresa seleccionada.") or a query failed.
bool CargaDatosEmpresa(PayrollContext& ctx, int32_t idEmpresa);

// Forgets the session's open company: its record emptied as a closed
// company leaves it, RUT validation back on.  Without a session, the
// program's.
void LimpiaEmpresa(Sesion& sesion);
void LimpiaEmpresa();

// The warning about a working month after the current month or two or more
// months back ("" when none); hoy is today's day number.
std::string AvisoMesTrabajo(int32_t anoMes, double hoy);

// The month whose income-tax brackets are rebuilt once per installation,
// and the settings key (section "Impto") that remembers it.
inline constexpr int32_t kMesImpto2013 = 201301;
// When the working month is that month and the brackets were not rebuilt
// yet, rebuilds them from the month's UTM and records it.  True when done;
// a failure is told once the brackets are rolled back, and the next opening
// tries again.
bool UpdImpuestos2013(int32_t anoMes);

// The opening's data steps: the company loaded (CargaDatosEmpresa) and its
// month parameters read afresh.  False when the company could not be
// loaded (EmpresaActual.idEmpresa is then 0).
bool AbreEmpresaDatos(PayrollContext& ctx, int32_t idEmpresa);
// The opening's closing steps, once the main window shows the company: the
// company's options, the bank agreement, display options and advanced
// cost-centre layout, the working-month warning, the one-time tax brackets
// of January 2013, the X-Data agreement and notices, the salary key check
// and the Law 21.227 notice of its season.  Failures here never stop an
// opening.
void AbreEmpresaFin(PayrollContext& ctx);

// Whether the salary rows of the open company file belong to another
// company (a file taken over from another company id).
bool SueldosDeOtraEmpresa(int32_t idEmpresa);

}  // namespace qsr
