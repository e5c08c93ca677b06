// "Nomina de Sueldos" and "Listado para el Banco": the employees of one
// month to be paid, with the net pay of the stored payslips or the total of
// the month's advances.  Plain mode is a pay list to print, with an empty
// "Firma" column in which each employee signs; bank mode adds each one's
// bank, account and e-mail, a filter by bank, and "Exportar..." of the list
// as a transfer file for BCI, Banco de Chile, Santander or Scotiabank
// (filings/banks).  A change of month, list type, cost centre, bank or
// "Sin formato" makes the list stale until "Buscar".
#pragma once

#include <cstdint>
#include <string>

#include "filings/banks/NominaBanco.h"
#include "ui/FrmReporte.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmNomina : public FrmReporte {
    Q_OBJECT

public:
    // Loaded and the default month listed; not shown.
    FrmNomina(QWidget* parent, bool banco);
    ~FrmNomina() override;
    // Plain mode, shown modally; 2, as nothing is saved.
    static int32_t Muestra(QWidget* parent);
    // Bank mode, shown modally.
    static int32_t FBanco(QWidget* parent);

    // The sum of the 11 column widths, which decides the print's orientation.
    int32_t AnchoListado() const;

private:
    void SetUpGrid();
    void EnableResult(bool actual) override;
    void Cargar() override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void cb_XBanco_Click();
    void bt_Export_Click();

    bool bBanco;
    int32_t hoy_ = 0;            // the day the window opened: the payment dates' today
    int32_t stAnoMes_ = 0;       // the month listed
    std::string stPeriodo_;      // as the combos showed it
    int16_t tipoCargado_ = kNominaSueldos;
    Nomina nomina_;
    std::string carpetaExport_;  // the save box's folder after a first export

    QComboBox* cb_TNomina = nullptr;
    QComboBox* Cb_Banco = nullptr;
    QLabel* La_Banco = nullptr;
    QLineEdit* tx_N = nullptr;
    QLineEdit* Tx_Total = nullptr;
    QLabel* La_Total = nullptr;
    QPushButton* bt_Close = nullptr;
    QComboBox* cb_XBanco = nullptr;
    QLabel* La_FPago = nullptr;
    QLineEdit* tx_FPago = nullptr;
    QLabel* La_Convenio = nullptr;
    QLineEdit* tx_Convenio = nullptr;
    QCheckBox* Ck_SinFmt = nullptr;
    QPushButton* bt_Export = nullptr;
};

}  // namespace qsr
