// "Seleccionar Comuna": picks a comuna of the common table, narrowed by
// region, showing its three outside codes (Previred, the payroll book's and
// the bulk contract file's) and handing them back.  "Mantención..." opens
// the regions and comunas editor and reads the list afresh afterwards.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qsr {

class FrmSelComuna : public QDialog {
    Q_OBJECT

public:
    // The picker with the comuna of the codes handed in selected (the first
    // code above 0 decides: Previred, then the book's, then the contract's).
    FrmSelComuna(QWidget* parent, int32_t codComuna, int32_t codDT, int32_t codDT2);
    // Shows it modally: 1 when a comuna was chosen (the three codes then hold
    // its codes), 2 otherwise with the codes unchanged.
    static int16_t FSelect(QWidget* parent, int32_t& codComuna, int32_t& codDT, int32_t& codDT2);

    struct Comuna {
        std::string nombre;
        int32_t codComuna = 0;
        int32_t codDT = 0;
        int32_t codDT2 = 0;
    };
    // The chosen comuna (after "Seleccionar").
    const Comuna& Elegida() const { return elegida_; }

    // Events, for tests that act as the clerk does.
    void cb_Region_Click();
    void bt_Select_Click();
    void bt_Mant_Click();

private:
    void ls_Comuna_Click();
    void SelCodigos();

    int32_t codComuna_, codDT_, codDT2_;
    std::vector<Comuna> comunas_;
    Comuna elegida_;
    QComboBox* cb_Region;
    QListWidget* ls_Comuna;
    QLabel* la_Previ;
    QLabel* la_CodDT;
    QLabel* la_CodDT2;
    QPushButton* bt_Select;
    QPushButton* bt_Cancel;
    QPushButton* bt_Mant;
};

}  // namespace qsr
