// "Lista de Empleados Finiquitados o Contratados del mes": the month's
// terminated and/or hired employees with their net pay, the legal cause
// and the stored severance total (employees/Finiquitados.h), in the report
// frame.  The list waits for "Buscar"; from a current list the clerk opens
// a terminated employee's severance proposal, prints or copies it.
#pragma once

#include <string>

#include "ui/FrmReporte.h"

class QLineEdit;

namespace qsr {

class FrmFiniquitados : public FrmReporte {
    Q_OBJECT

public:
    // Loaded on the working month, list empty, not shown.
    explicit FrmFiniquitados(QWidget* parent = nullptr);
    ~FrmFiniquitados() override;
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    void bt_Buscar_Click() override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    bool PuedeCopiar() override { return true; }
    std::string TextoCopia() override;
    void bt_Finiquito_Click();
    // The checked captions and the month, as the print's selection line.
    std::string Seleccion() const;

    QCheckBox* Ck_Finiq;
    QCheckBox* Ck_Contrat;
    QPushButton* bt_Finiquito;
    QPushButton* bt_Close;
    QLineEdit* tx_N;
    QLineEdit* tx_Info;
};

}  // namespace qsr
