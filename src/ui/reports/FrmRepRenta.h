// "Listado de Rentas": the month's base salary of every active employee,
// with its cost centre and job title, and the count and sum under the grid;
// "(Sub Totales)" groups the listing by cost centre with a subtotal per
// centre.  Built by LlenaRentas (reports/ReportesPeriodo.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/reports/FrmGridReporte.h"

namespace qsr {

class FrmRepRenta : public FrmGridReporte {
    Q_OBJECT

public:
    explicit FrmRepRenta(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    // Copy by button only while current; the copy key too, silently.
    bool PuedeCopiar() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    // Print in either state; nothing for an empty listing.
    void bt_Prt_Click() override;
    void EnableResult(bool actual) override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    std::string Periodo() const;

    QPushButton* bt_Close;
};

}  // namespace qsr
