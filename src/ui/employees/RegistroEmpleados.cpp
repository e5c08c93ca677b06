// Registration of the module's windows (see RegistroEmpleados.h).
#include "ui/employees/RegistroEmpleados.h"

#include "ui/MenuComandos.h"
#include "ui/employees/FrmCausalFin.h"
#include "ui/employees/FrmCertificados.h"
#include "ui/employees/FrmEmpleado.h"
#include "ui/employees/FrmFiniquitados.h"
#include "ui/employees/FrmFiniquito.h"
#include "ui/employees/FrmListaEmpl.h"
#include "ui/employees/FrmVacaProp.h"

namespace qsr {

// Binds each window name to a function that opens it, so callers such as AbreVentana can open a
// window by name and pass an ArgsVentana; each opener returns that window's own result.
void RegistraVentanasEmpleados() {
    SetAbreVentana("FrmListaEmpl", [](QWidget* p) { return FrmListaEmpl::Muestra(p); });
    SetAbreVentana("FrmCertificados", [](QWidget* p) { return FrmCertificados::Muestra(p); });
    // FNew ignores the arguments it is given.
    SetAbreVentana("FrmEmpleado.FNew", [](QWidget* p, const ArgsVentana&) { return FrmEmpleado::FNew(p); });
    SetAbreVentana("FrmEmpleado.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmEmpleado::FEdit(p, a.idEmpl); });
    SetAbreVentana("FrmEmpleado.FView",
                   [](QWidget* p, const ArgsVentana& a) { return FrmEmpleado::FView(p, a.idEmpl); });
    SetAbreVentana("FrmFiniquitados", [](QWidget* p) { return FrmFiniquitados::Muestra(p); });
    // The employee list opens the proposal by this name.
    for (const char* nombre : {"FrmFiniquito.FEdit", "FrmFiniquito.FView"})
        SetAbreVentana(nombre, [](QWidget* p, const ArgsVentana& a) { return FrmFiniquito::FView(p, a.idEmpl); });
    // FrmCausalFin takes the month first and the employee second.
    SetAbreVentana("FrmCausalFin.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmCausalFin::FEdit(p, a.anoMes, a.idEmpl); });
    // The employee record passes the termination date typed in it.
    SetAbreVentana("FrmVacaProp.FView",
                   [](QWidget* p, const ArgsVentana& a) { return FrmVacaProp::FView(p, a.idEmpl, a.id); });
}

}  // namespace qsr
