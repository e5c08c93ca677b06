// "Información Complementaria Empleados": each employee's civil status,
// passport, country, visa type, sizes, blood group, allergy and
// outstanding-staff marks and observations (hr/AdicEmpl.h), for every
// employee or for one (the observations then in the box under the grid);
// its buttons open the six registers and the driving record for the
// window's employee (0 from the all-employees mode).
#pragma once

#include "payroll/ParamEmpresa.h"
#include "ui/hr/FrmGrillaRrHh.h"

namespace qsr {

class FrmAdicEmpl : public FrmGrillaRrHh {
    Q_OBJECT

public:
    // Built and loaded, not shown; idEmpl 0 lists every employee.
    FrmAdicEmpl(QWidget* parent, int32_t idEmpl);
    ~FrmAdicEmpl() override;
    // Modal; the window's result.
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);

protected:
    void PreparaGrilla() override;
    CargaRrHh CargaGrilla() override;
    EditorCelda Editor(int32_t row, int32_t col) const override;
    bool DespuesDeEditar(int32_t row, int32_t col, std::string& text) override;
    FallaRrHh Chequea() override;
    PlanGrabacion Plan() override;

private:
    void AbreRegistro(const char* destino, const char* caption);
    ItemsLista visas_;
};

}  // namespace qsr
