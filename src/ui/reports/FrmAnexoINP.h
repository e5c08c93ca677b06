// "Anexo IPS": what the open company declares for a month to the public
// insurer (former-scheme pensions, FONASA, and for a company without a
// mutual the ISL accident insurance, without a Caja the family allowances),
// with the totals and the balance payable, built by LlenaAnexoINP
// (reports/AnexosInstituciones.h) in the report frame.  A folio typed in the
// window (upper case, not stored) adds a title line to the printout, which
// goes landscape when the listing is that wide.
#pragma once

#include <array>
#include <string>

#include "ui/FrmReporte.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmAnexoINP : public FrmReporte {
    Q_OBJECT

public:
    // Loaded (the working month's annex built), not shown.
    explicit FrmAnexoINP(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    void Cargar() override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    FlexGrid* GridTot = nullptr;
    QLineEdit* Tx_Folio = nullptr;
    std::array<QLabel*, 7> La_Titulos{};
    std::array<QLineEdit*, 7> Tx_Totales{};
    QPushButton* bt_Close = nullptr;
    bool retroactivas_ = false;
};

}  // namespace qsr
