// "Resumen Rentas Actualizadas (F 1887)": every worker's incomes,
// contributions and withholdings of a year beside the same sums updated by
// the monthly factors, the monthly markers and net incomes of the sworn
// statement DJ 1887 and the days off, with the totals line; copied for a
// spreadsheet and printed in landscape on legal-size paper.  The export of
// the DJ 1887 file is built but its button stays hidden.  The figures come
// from LoadRentasAct (reports/RentasActualizadas.h).
#pragma once

#include <cstdint>
#include <string>

#include "reports/RentasActualizadas.h"
#include "ui/reports/FrmGridReporte.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace qsr {

class FrmResRemuAct : public FrmGridReporte {
    Q_OBJECT

public:
    // Loaded (the default year computed), not shown.
    explicit FrmResRemuAct(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);
    // The year the window opens on: the working month's, or the one before
    // while the working month is January to April.
    static int32_t AnoInicial(int32_t anoMes);
    const ResultadoRentasAct& Resultado() const { return res_; }

private:
    void Cargar() override;
    void EnableResult(bool actual) override;
    bool PuedeCopiar() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void bt_Export_Click();

    ResultadoRentasAct res_;
    QCheckBox* ck_AgrupRut;
    QLabel* La_Fact;
    QPushButton* bt_Export;
    QPushButton* bt_Close;
};

}  // namespace qsr
