// Registration of the human-resources windows (see RegistroRrHh.h).
#include "ui/hr/RegistroRrHh.h"

#include "ui/MenuComandos.h"
#include "ui/hr/FrmAdicEmpl.h"
#include "ui/hr/FrmAccidenteTrab.h"
#include "ui/hr/FrmAntecedConducir.h"
#include "ui/hr/FrmCapacitacion.h"
#include "ui/hr/FrmExamenMutual.h"
#include "ui/hr/FrmGrupoFamiliar.h"
#include "ui/hr/FrmHistorialEmpresa.h"
#include "ui/hr/FrmNivelEstudios.h"

namespace qsr {

// Each name maps to an opener that AbreVentana calls with the parent widget, and with ArgsVentana
// for the entries that take one.
void RegistraVentanasRrHh() {
    // The menu opener passes idEmpl 0, every employee; the .FEdit entry below takes the employee
    // from ArgsVentana.
    SetAbreVentana("FrmAdicEmpl", [](QWidget* p) -> int32_t { return FrmAdicEmpl::FEdit(p, 0); });
    SetAbreVentana("FrmAdicEmpl.FEdit",
                   [](QWidget* p, const ArgsVentana& a) -> int32_t { return FrmAdicEmpl::FEdit(p, a.idEmpl); });
    SetAbreVentana("FrmAntecedConducir", [](QWidget* p) -> int32_t { return FrmAntecedConducir::FEdit(p, 0); });
    SetAbreVentana("FrmAntecedConducir.FEdit", [](QWidget* p, const ArgsVentana& a) -> int32_t {
        return FrmAntecedConducir::FEdit(p, a.idEmpl);
    });
    // The six registers: the menu opens them for every employee (no
    // idEmpl), the complementary-data window for its own employee.
    const auto registra = [](const std::string& nombre, int32_t (*fedit)(QWidget*, int32_t)) {
        // One opener serves both names and reads a.idEmpl, so the caller's arguments alone decide
        // whether one employee or all are shown.
        const AbreVentanaArgsFn abre = [fedit](QWidget* p, const ArgsVentana& a) -> int32_t { return fedit(p, a.idEmpl); };
        SetAbreVentana(nombre, abre);
        SetAbreVentana(nombre + ".FEdit", abre);
    };
    // Each static FEdit fits the function-pointer type the lambda takes, int32_t(QWidget*,
    // int32_t).
    registra("FrmAccidenteTrab", &FrmAccidenteTrab::FEdit);
    registra("FrmCapacitacion", &FrmCapacitacion::FEdit);
    registra("FrmExamenMutual", &FrmExamenMutual::FEdit);
    registra("FrmGrupoFamiliar", &FrmGrupoFamiliar::FEdit);
    registra("FrmHistorialEmpresa", &FrmHistorialEmpresa::FEdit);
    registra("FrmNivelEstudios", &FrmNivelEstudios::FEdit);
}

}  // namespace qsr
