// A company's parameters of one month (one AnoMesEmpr row): the accident
// insurer and rate, the Caja and its rate, the bonus word of the reduced
// payslip, the extreme zone, the SIS size class, the family-allowance mode
// and the COVID-19 insurer and premium.  The checks a save passes, what a
// change costs the month's stored results, and the save itself, in one
// transaction.  The payroll reads the row through LoadMesEmpr.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Msg.h"
#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

struct PayrollContext;

// The row as the window edits it; rates as fractions (0.0093 = 0,93 %).
struct FilaAnoMesEmpr {
    int32_t idAnoMesEmp = 0;  // 0: the company has no row for the month
    bool cierre = false;
    int32_t seguro = 0;       // 0 ISL, else the mutual's id
    double porcSeguro = 0;
    int32_t idCaja = 0;       // 0 none
    double porcCaja = 0;
    std::string txBono;
    int32_t rangoSis = 0;     // 0 not set, 1 under 100 workers, 2 100 or more
    double factorZona = 0;    // kept 0: the zone parameters hold the rebate
    int32_t topeZona = 0;
    bool asigFamPorTramo = true;
    int32_t idZona = 0;       // 0 none
    int32_t idCiaCovid = 0;   // 0 none, 255 another insurer paid directly
    std::optional<double> primaCovid;  // UF a year per worker (above 100: pesos)
};

// The company's row of the month; idAnoMesEmp 0 when there is none.  A
// query that cannot be read raises QsrError.  cargada (when given) keeps
// the row as read, for the save's check.
FilaAnoMesEmpr LeeAnoMesEmpr(int32_t idEmpresa, int32_t anoMes, FilasCargadas* cargada = nullptr);

// Months from which a rule of the window holds.
inline constexpr int32_t kMesInicioSIS = 200907;      // the SIS range is asked
inline constexpr int32_t kMesSISEmpleador = 201107;   // the employer pays all the SIS
inline constexpr int32_t kMesInicioCovid = 202106;    // the COVID-19 insurance
inline constexpr int32_t kLargoTxBono = 20;           // characters of TxBono
inline constexpr int32_t kCiaCovidOtra = 255;

// What the clerk typed and chose, as the checks of Aceptar read it.
struct DatosParametrosMes {
    int32_t anoMes = 0;          // the month the rules are read for (the loaded one)
    bool mutual = false;         // the insurer option "Mutual"
    int32_t idMutual = 0;        // the chosen mutual, 0 none
    double porcSeguro = 0;       // typed percentages
    bool rangoSisActivo = false; // the range list can be chosen
    int32_t rangoSis = 0;
    int32_t idCaja = 0;
    double porcCaja = 0;
    int32_t idCiaCovid = 0;
    double primaCovid = 0;       // 0 when empty
};

// One notice of the checks: its text, whether it stops the save, and the
// control the focus goes to (nullptr: none).
struct ChequeoMes {
    std::string texto;
    bool detiene = false;
    const char* control = nullptr;
    TipoAviso tipo = TipoAviso::Advertencia;
};

// The checks before the results question, in order, up to and including
// the first that stops.
std::vector<ChequeoMes> ChequeaParametrosMes(const DatosParametrosMes& d);
// The COVID-19 checks that follow the results question.
std::vector<ChequeoMes> ChequeaCovidMes(const DatosParametrosMes& d);
// The notices of the save itself (the accident-rate floor, the old-regime
// employees when the Caja is switched on or off); none stops it.
std::vector<ChequeoMes> AvisosGrabaMes(int32_t idEmpresa, const DatosParametrosMes& d, int32_t idCajaCargada);

// The question asked before a change that invalidates the month's results.
inline constexpr const char* kPreguntaResultadosMes =
    "Los cambios hechos obligan a eliminar las remuneraciones calculadas para este mes.\r\n¿ Desea continuar ?";

// Whether a save of fila over the stored row changes what the month's
// stored results were computed with (accident rate, SIS range, Caja rate,
// family-allowance mode, zone factor and cap).
bool CambiaResultadosMes(const FilaAnoMesEmpr& guardada, const FilaAnoMesEmpr& fila);

// Writes the company's row of the month (made first when missing) and, with
// borraResultados, removes the company's stored results of that month (each
// through DelLiqEmpl, so re-liquidations covering the month are computed
// again), all in one transaction.  False when something failed: nothing
// was written, no box of the database's was shown, and causa (when given)
// has why in the clerk's words.  cargada: the row as the window loaded it
// (LeeAnoMesEmpr); changed or deleted by another user since, the save is
// refused with the message in error.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaAnoMesEmpr(PayrollContext& ctx, const DbRef& db, int32_t idEmpresa, int32_t anoMes,
                     const FilaAnoMesEmpr& fila, bool borraResultados, FilasCargadas* cargada = nullptr,
                     std::string* error = nullptr, std::string* causa = nullptr);

}  // namespace qsr
