// "Lista de Empleados" for certificates: the open company's employees (by
// cost centre of the last salary month, in force or all), from which the
// clerk issues an employee's seniority certificate through the document
// window.  A smaller sister of the employee list.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmCertificados : public QDialog {
    Q_OBJECT

public:
    // Loaded (list filled), not shown.
    explicit FrmCertificados(QWidget* parent = nullptr);
    // Modal; no result of its own (2).
    static int16_t Muestra(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LlenaLista();
    void AplicaPriv();
    std::string Caption() const;
    void Bt_CertAntiguedad_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);

    QComboBox* Cb_CCosto;
    QCheckBox* ch_Inactivos;
    QPushButton* bt_Buscar;
    FlexGrid* Grid;
    QLabel* La_nRec;
    QPushButton* Bt_CertAntiguedad;
    QPushButton* bt_Cerrar;
};

}  // namespace qsr
