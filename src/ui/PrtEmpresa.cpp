// The open company's header block and header lines for the printers.
#include "ui/PrtEmpresa.h"

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "ui/PrtPrinter.h"
#include "print/PrtEmpHeader.h"
#include "print/PrtGridSetup.h"

namespace qsr {

void PrtEmpHeader() { PrtEmpHeader(Printer(), EmpHeaderLines()); }

void PrtEncabEmpresa() {
    Printer();  // the tab is measured on the program's printer
    const EmpresaActualRecord& e = EmpresaActual;
    PrtEmpresa emp;
    emp.RazonSoc = e.RazonSoc;
    emp.Rut = e.Rut;
    emp.Direccion = e.Direccion;
    emp.Comuna = e.Comuna;
    emp.Telefono = e.Telefono;
    PrtEncabEmpresa(emp);
}

}  // namespace qsr
