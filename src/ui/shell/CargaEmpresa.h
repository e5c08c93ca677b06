// The data side of opening a company, without windows: the open company's
// record (EmpresaActual and the payroll context's copy), its working month,
// month parameters and options.  The main window's AbrirEmpresa calls it and
// then shows the company.  The caller has already checked the user's access
// and, with separate company files, opened the company's file.
#pragma once

#include <cstdint>

namespace qsr {

// Loads the company.  False, after "No se encontró información para la
// empresa seleccionada.", when it has no row; EmpresaActual.idEmpresa is
// then 0.
bool CargaEmpresa(int32_t idEmpresa);

// Forgets the open company: EmpresaActual emptied as a closed company
// leaves it, the payroll context with it, RUT validation back on.
void LimpiaEmpresa();

// The working month of a company: the earliest open month among its latest
// twelve, else the larger of its stored month and its latest month.
int32_t MesTrabajo(int32_t idEmpresa, int32_t anoMesEmpresa, int32_t maxAnoMes);

}  // namespace qsr
