// The advanced cost-centre windows, registered for AbreVentana:
//   "FrmTrCCostosAdv.FEdit"  the tree editor (menu MCA_DiagCCostosAdv);
//   "FrmTrCCostosAdv.FView"  the tree, browse only;
//   "FrmPartCCostos"         the monthly shares (menu MCA_PartCCostosAdv);
//   "FrmRepCCostosAdv"       the payroll report by cost centre (menu MCA_RepCCostos);
//   "FrmEmplCCAdv.FShow"     the employees by cost centre (menu MCA_RepEmpleados).
#pragma once

namespace qsr {

void RegistraVentanasCCostos();

}  // namespace qsr
