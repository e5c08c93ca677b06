// "Certificado sobre Sueldos": the yearly certificate of salaries and
// single tax withheld of one employee, or of every code of a RUT ("Por
// Rut"), chosen from the list or by typing the RUT; copied with its
// certificate number and printed in landscape with the employer's paragraph
// and the signature block.  The figures come from LoadCertif
// (reports/CertifSueldos.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "reports/CertifSueldos.h"
#include "ui/BoxEntryHook.h"
#include "ui/reports/FrmGridReporte.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmCertifSueldos : public FrmGridReporte {
    Q_OBJECT

public:
    // Loaded (the first listed employee's certificate shown), not shown.
    explicit FrmCertifSueldos(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);
    int32_t IdEmplCert() const { return idEmplCert_; }

private:
    void Cargar() override;
    bool PuedeCopiar() override;
    void Grid_KeyDown(int32_t keyCode, int32_t shift) override;
    void bt_Prt_Click() override;
    void SetPrtTitles() override;
    std::string TextoCopia() override;
    void LlenaEmpleados();
    void cb_Empleados_Click();
    void tx_Rut_Change();
    // The certificate title with its number (given on first use).
    std::string Titulo();
    // The notes follow the totals grid as the window's size changes.
    void resizeEvent(QResizeEvent* e) override;

    bool bLoading_ = false;
    bool rutEditado_ = false;
    int32_t idEmplCert_ = 0;
    int32_t anoCert_ = 0;
    std::array<bool, 13> factAvisado_{};
    QComboBox* cb_Empleados;
    QLineEdit* tx_Rut;
    QCheckBox* Ck_Activos;
    QCheckBox* ck_Rut;
    QCheckBox* Ck_SinDatos;
    QLabel* La_Fact;
    QLabel* La_Tope;
    QLabel* La_APV;
    QPushButton* bt_Close;
    // Last, so that it goes first: the RUT box's text, rewritten when it
    // is entered and left, calls this window.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
