// "Antecedentes de Conducir": each employee's driving licence (class,
// issuing municipality, last control, expiry, record sheet, restrictions;
// hr/AntecedConducir.h).  From the menu it lists the licences expiring in a
// period (the last three months unless changed) narrowed by name; for one
// employee it holds that employee's record, the restrictions in the box
// under the grid.
#pragma once

#include "ui/hr/FrmGrillaRrHh.h"

namespace qsr {

class FrmAntecedConducir : public FrmGrillaRrHh {
    Q_OBJECT

public:
    FrmAntecedConducir(QWidget* parent, int32_t idEmpl);
    ~FrmAntecedConducir() override;
    static int32_t FEdit(QWidget* parent, int32_t idEmpl);

protected:
    void PreparaGrilla() override;
    CargaRrHh CargaGrilla() override;
    EditorCelda Editor(int32_t row, int32_t col) const override;
    bool DespuesDeEditar(int32_t row, int32_t col, std::string& text) override;
    FallaRrHh Chequea() override;
    PlanGrabacion Plan() override;
    int32_t FilasNuevasAlFinal() const override { return 5; }

private:
    QLineEdit* Tx_Desde;
    QLineEdit* Tx_Hasta;
};

}  // namespace qsr
