// Registration of the module's windows (see RegistroEmpleados.h).
#include "ui/employees/RegistroEmpleados.h"

#include "ui/MenuComandos.h"
#include "ui/employees/FrmCertificados.h"
#include "ui/employees/FrmEmpleado.h"
#include "ui/employees/FrmListaEmpl.h"

namespace qsr {

void RegistraVentanasEmpleados() {
    SetAbreVentana("FrmListaEmpl", [](QWidget* p) { return FrmListaEmpl::Muestra(p); });
    SetAbreVentana("FrmCertificados", [](QWidget* p) { return FrmCertificados::Muestra(p); });
    SetAbreVentana("FrmEmpleado.FNew", [](QWidget* p, const ArgsVentana&) { return FrmEmpleado::FNew(p); });
    SetAbreVentana("FrmEmpleado.FEdit",
                   [](QWidget* p, const ArgsVentana& a) { return FrmEmpleado::FEdit(p, a.idEmpl); });
    SetAbreVentana("FrmEmpleado.FView",
                   [](QWidget* p, const ArgsVentana& a) { return FrmEmpleado::FView(p, a.idEmpl); });
}

}  // namespace qsr
