// "Tabla de Impuestos 2da Categoría": the month's income-tax brackets in
// pesos as stored, and their rebuilding from the month's UTM ("Actualizar",
// privilege 0x100).  No cell is typed.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmImpuesto : public QDialog {
    Q_OBJECT

public:
    enum : int32_t { kColDesde = 0, kColHasta = 1, kColFactor = 2, kColRebajar = 3, kColId = 4, kCols = 5 };

    explicit FrmImpuesto(QWidget* parent = nullptr);
    // Shows it modally: 1 when closed with "Aceptar", 2 otherwise.
    static int16_t Muestra(QWidget* parent);

private:
    void SetUpGrid();
    void SetBuscar(bool cargado);
    void LoadMes();
    void LoadGrid(int32_t anoMes);
    int32_t MesElegido() const;
    bool ValidaGrid();

    void cb_Mes_Click();
    void bt_Buscar_Click();
    void Bt_Upd_Click();
    void bt_Ok_Click();
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QPushButton* Bt_Upd;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
    QLabel* Label3;
    bool cargando_ = false;
};

}  // namespace qsr
