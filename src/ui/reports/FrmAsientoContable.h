// "Reporte para Asiento Contable de Remuneraciones": the payroll journal
// entry of a month or a year (reports/AsientoContable.h) for one cost
// centre or all, with its totals under the grid, copied as tab-separated
// text or printed.  The month list and the annual box move together:
// "(todos)" is the annual entry.
#pragma once

#include <cstdint>
#include <string>

#include "ui/reports/FrmGridReporte.h"

class QCheckBox;
class QPushButton;

namespace qsr {

class FrmAsientoContable : public FrmGridReporte {
    Q_OBJECT

public:
    // Loaded (the working month's entry built), not shown.
    explicit FrmAsientoContable(QWidget* parent = nullptr);
    ~FrmAsientoContable() override;
    // Shows it modally.
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void bt_Buscar_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    // The working month's month, or the current one without it.
    int32_t MesTrabajo() const;

    bool hecho_ = false;
    QCheckBox* Ch_ResAnual;
    QCheckBox* Ch_DetEmpl;
    QCheckBox* Ck_RUT;
    QCheckBox* ck_DetAfp;
    QCheckBox* ck_DetIsapre;
    QCheckBox* ck_APV;
    QCheckBox* ck_Desctos;
    QPushButton* bt_Close;
};

}  // namespace qsr
