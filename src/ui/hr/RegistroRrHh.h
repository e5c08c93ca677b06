// The human-resources windows, registered for AbreVentana:
//   "FrmAdicEmpl"              complementary data of every employee (menu MH_AdicEmpl);
//   "FrmAdicEmpl.FEdit"        the same for ArgsVentana::idEmpl (employee window's "Info. RRHH");
//   "FrmAntecedConducir"       driving records expiring in a period (menu MH_AntecedConducir);
//   "FrmAntecedConducir.FEdit" the driving record of ArgsVentana::idEmpl.
// The registers' editors ("FrmGrupoFamiliar.FEdit", "FrmCapacitacion.FEdit",
// "FrmHistorialEmpresa.FEdit", "FrmNivelEstudios.FEdit",
// "FrmExamenMutual.FEdit", "FrmAccidenteTrab.FEdit") are opened by the
// complementary-data window through AbreVentana with ArgsVentana{.idEmpl}
// (0 from the all-employees mode); they register themselves there.
// The value lists are in hr/ListasRrHh.h.
#pragma once

namespace qsr {

void RegistraVentanasRrHh();

}  // namespace qsr
