// The check an employee record passes before every save: a fixed sequence
// of steps over the values the window holds, each of which refuses (a
// warning, the run ends), warns (a message, the run goes on), asks (No ends
// the run) or acts (a question whose Yes asks the save for an action).  It
// saves nothing: the deletion of the payroll months after the contract's end
// that the user may ask for is handed back for the save's transaction, so
// that a later refusal or a cancel deletes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "db/DbEngine.h"
#include "employees/FichaEmpleado.h"

namespace qsr {

struct PayrollContext;

// What the check reads besides the record's values.
struct CamposValida {
    DatosEmpleado d;              // the record as the controls give it
    std::string rutTexto;         // the RUT box as typed
    std::string fNacimTexto;      // the birth-date box as shown
    std::string tasaIndemTexto;   // the indemnity-rate box (a percentage)
    std::string baseVacaTexto;    // the vacation-base box
    std::string rutAfVolTexto;    // the voluntary affiliate's RUT box
    int32_t posAFP = -1;          // position chosen in the AFP list (0 "(sin AFP)", -1 none)
    int32_t posSindic = 0;        // position in the union list (0 the empty item)
    int32_t posExCaja = 0;        // position in the ex-caja list (0 the blank item)
    std::string textoSinAFP = "(sin AFP)";  // the first item of the AFP list
    bool edadPension = false;     // of retirement age (65 men, 60 women)
    bool patronalClick = false;   // "Sueldo Patronal" was clicked since loading
    bool apMaternoCambiado = false;  // the second surname was typed since loading
    bool agricola = false;        // the three worker-kind boxes as ticked
    bool profesor = false;
    bool casaParticular = false;
};

// The control a refusal leaves the focus on.
enum class CampoFicha : uint8_t {
    Ninguno, Rut, Nombre, ApPaterno, ApMaterno, Sexo, Nacionalidad, FIngreso, FTermino, FNacim, FIngAFP, Cargo,
    FDesdeSindic, Isapre, AFP, ExCaja, SegCes, AFPRec, RutAfVol, NombresAfVol, ApPaternoAfVol, ApMaternoAfVol,
    BaseVaca,
};

struct ResultadoValida {
    bool ok = false;
    int32_t paso = 0;                   // the step that refused (0 when ok)
    CampoFicha foco = CampoFicha::Ninguno;
    int32_t tab = -1;                   // the tab to show, -1 unchanged
    int32_t borrarDespuesDe = 0;        // step 23's Yes: the month of the end date
};

// The steps in order; the first refusal (or No) ends the run.  The e-mail
// of c.d is trimmed (step 24).  hoy: today's day number.
ResultadoValida ValidaEmpleado(const PayrollContext& ctx, const DbRef& db, CamposValida& c, int32_t hoy);

}  // namespace qsr
