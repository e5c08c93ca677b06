// The human-resources windows, registered for AbreVentana:
//   "FrmAdicEmpl"              complementary data of every employee (menu MH_AdicEmpl);
//   "FrmAdicEmpl.FEdit"        the same for ArgsVentana::idEmpl (employee window's "Info. RRHH");
//   "FrmAntecedConducir"       driving records expiring in a period (menu MH_AntecedConducir);
//   "FrmAntecedConducir.FEdit" the driving record of ArgsVentana::idEmpl.
//   the six registers, each under its name for the menu ("FrmAccidenteTrab",
//   "FrmExamenMutual", "FrmNivelEstudios", "FrmCapacitacion",
//   "FrmHistorialEmpresa", "FrmGrupoFamiliar") and with ".FEdit" for the
//   complementary-data window's buttons; both take ArgsVentana::idEmpl
//   (0: every employee).
// The value lists are in hr/ListasRrHh.h.
#pragma once

namespace qsr {

void RegistraVentanasRrHh();

}  // namespace qsr
