// The reduced payslip ("Formato reducido"): one employee-month laid out on
// a fixed half-page form, so that two fit on a printed page.  The form is a
// window-free list of controls (print/PrtForm.h): kind, name, tag, place
// and size in twips, font, alignment, border, caption and picture.  Its
// window shows the list, the printer draws it on the page surface and the
// PDF renderer takes the very same list; nothing walks a live window.
//
// The design holds the layout with its design texts; the company header is
// set on it once (name, address, RUT, logo by the company's header type),
// and each payslip is then filled on a copy of it, so that no line keeps
// anything of an earlier payslip.  Controls of an array are named with
// their index: "Lb_Empresa_0", "Frame1_1", "Label1_28".
#pragma once

#include <cstdint>
#include <string>

#include "payroll/RegLiquidacion.h"
#include "print/PrtForm.h"

namespace qsr {

struct PayrollContext;

// The client area of the form, in twips.
inline constexpr int32_t kAnchoLiquid = 10995;
inline constexpr int32_t kAltoLiquid = 7290;
// The box of each logo picture.
inline constexpr int32_t kAnchoLogoLiquid = 2475;
inline constexpr int32_t kAltoLogoLiquid = 1635;

// The form as designed: every line with its design text, both logos hidden.
PrtFormDesc DisenoLiquid();

// The control of that name; nullptr when the form has none.
PrtFormCtl* CtlLiquid(PrtFormDesc& form, const std::string& name);
const PrtFormCtl* CtlLiquid(const PrtFormDesc& form, const std::string& name);

// Sets the company header on the design: name, address, commune and city,
// RUT, and the logo by the company's header type (TIPOENCAB 1 left, 2 right
// with the data left, 3 left with the data right).  logo is the company's
// picture at its natural size, or nullptr when there is none to show (the
// header then stays as type 0); it is fitted into its box keeping its
// proportions.
void EncabezadoLiquid(PrtFormDesc& form, const PayrollContext& ctx, const PagePicturePtr& logo);

// The month's miscellaneous deductions shown on the "Descuentos:" line:
// those in pesos and those in UF at the payslip's UF, rounded; other value
// types are not counted.  Database errors raise QsrError.
double SumDescuentosMes(const PayrollContext& ctx, const RegLiquidacion& liq);

// Fills every line of the form from the payslip (on a copy of the design
// with its header).  Database errors raise QsrError.
void LlenaLiquid(PrtFormDesc& form, const PayrollContext& ctx, const RegLiquidacion& liq);

// A reduced payslip obtained and laid out, or why not.
struct LiqReducida {
    bool ok = false;
    // The build failed on an error of its own (a query): the text to tell
    // the user.  Empty when the engine refused the payslip (it has told).
    std::string motivo;
    bool desdeResumen = false;   // loaded from the stored month result
    bool grabada = false;        // computed and stored by this build
    // Computed to be stored, and its store did not end well (refused at a
    // statement or at the build's commit, or the commit never answered):
    // what the window tells, once.  The form stands, but the payslip is not
    // the month's stored one and is never issued as it (printed, rendered
    // or mailed).
    std::string noGrabada;
    RegLiquidacion liq;
    PrtFormDesc form;

    // A payslip that may be issued: obtained, and stored when it was to be.
    bool Emitible() const { return ok && noGrabada.empty(); }
};

// The payslip of clave's employee and month (its idEmpl, AnoMes, bGrabar
// and Nombre are taken): a stored month before the working month is
// reloaded, any other is computed; a computed payslip is stored when clave
// asks for it, in one transaction with what computing it removed, and only
// once every line is filled.  diseno is the design with its header.  No
// box waits on the clerk with its transaction open (CajasDiferidas.h): a
// question of the engine is asked once the build is rolled back, and the
// build goes again with the answer (one still new in the last build stops
// it, nothing stored, told); the notices are shown after it.  A store that
// did not end well, whatever happened at the commit, is told by none of it
// but left in noGrabada, with the form filled, for the window: it is told
// with no transaction open.
LiqReducida ArmaLiquid(PayrollContext& ctx, const RegLiquidacion& clave, const PrtFormDesc& diseno,
                       const std::string& origen);

// Prints the filled form on the surface at the offsets (twips), twice when
// doble: the second copy starts top below a cutting line drawn across the
// page 0,8 x top below the lowest point of the first.  The page stays open;
// CurrentY ends at the lowest point printed.
void ImprimeLiquid(const PrtFormDesc& form, PageSurface& prt, int32_t top, int32_t left, bool doble);

}  // namespace qsr
