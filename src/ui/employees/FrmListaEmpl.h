// "Mantención de Trabajadores": the open company's employees in a read-only
// grid under a row of filters (name words or RUT, pension regime, contract,
// job title, cost centre of the last salary month, those no longer in
// force), from which the clerk creates, edits, duplicates and deletes
// employees, opens an employee's salary card and severance proposal, prints
// the list and copies it.  The list itself is built by the employee module
// (employees/ListaEmpl.h).
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Cambios.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;
struct ResumenEmpleado;

class FrmListaEmpl : public QDialog {
    Q_OBJECT

public:
    // Loaded (list filled), not shown.
    explicit FrmListaEmpl(QWidget* parent = nullptr);
    // Modal; the window has no result of its own (2).
    static int16_t Muestra(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitGrid();
    void LlenaLista();
    void ActualizaFila(int32_t row, const ResumenEmpleado& r);
    // After a save in the employee window: the list read again, the employee selected.
    void Refresca(const ResumenEmpleado& r);
    void AlCambiar(Cambio cambio);
    void AplicaPriv();
    void ConfigPrt();
    std::string Caption() const;
    int32_t IdFila(int32_t row) const;

    void Cb_NomRut_Click();
    void bt_Buscar_Click();
    void Bt_New_Click();
    void Bt_Edit_Click();
    void Grid_DblClick();
    void bt_Dupl_Click();
    void bt_Del_Click();
    void bt_Sueldos_Click();
    void bt_Finiquito_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);

    QComboBox* Cb_NomRut;
    QLineEdit* tx_Nombre;
    QComboBox* Cb_Regimen;
    QComboBox* Cb_Contrato;
    QLineEdit* Tx_Cargo;
    QComboBox* Cb_CCosto;
    QCheckBox* ch_Inactivos;
    QPushButton* bt_Buscar;
    FlexGrid* Grid;
    QLabel* La_nRec;
    QPushButton* Bt_New;
    QPushButton* Bt_Edit;
    QPushButton* bt_Dupl;
    QPushButton* bt_Del;
    QPushButton* bt_Sueldos;
    QPushButton* bt_Finiquito;
    QPushButton* bt_Prt;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Cerrar;
    // An employee added, changed or removed anywhere while the list is open
    // is read again: the count and every column show what was stored.
    std::unique_ptr<SuscripcionCambios> cambios_;
};

}  // namespace qsr
