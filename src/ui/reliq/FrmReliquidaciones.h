// "Reliquidaciones": the re-liquidations of one payment month of the open
// company in an editable grid (reliq/ListaReliq.h), the only place where
// they are entered, changed and deleted.  The month, year, cost centre and
// "Sin Sueldo" choose what is listed ("Buscar"); the grid is entered row by
// row; "Aceptar", "Calcular Todas..." and "Detalle..." store the grid in one
// transaction (reliq/GrabaReliq.h) and calculate the rows that need it; a
// mass modification enters one amount for the employees of the list;
// marked rows print their reports, and the list prints with its totals.
// A closed month, or a user without the right to enter pay data, leaves the
// window read-only.  "Cancelar" drops unsaved rows at once; the title bar and
// Esc ask first (DialogoEdicion).
#pragma once

#include <cstdint>
#include <string>

#include "grid/GridModel.h"
#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmReliquidaciones : public DialogoEdicion {
    Q_OBJECT

public:
    // Loaded on the working month (searched), not shown.
    explicit FrmReliquidaciones(QWidget* parent = nullptr);
    ~FrmReliquidaciones() override;
    // Shows it modally: 1 when "Aceptar" stored the grid, 2 otherwise.
    static int32_t Muestra(QWidget* parent);

    // Sends the stored rows that need it to the calculation (bForce:
    // computed again even when they were), then frees the month lists.
    void Calc(bool bForce);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);
    // Checks and stores the grid; true when stored.
    bool SaveReliqGrid();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool HayCambiosSinGrabar() override;
    // "Aceptar": stored, calculated and closed.
    bool GrabaAlCerrar() override;

private:
    int32_t AnoMesPago() const;
    void SetUpReliqGrid();
    void LoadReliqGrid();
    void SetReliqEditMode(bool bEdit);
    void EnableReliqControls(bool bEdit);
    void Pendiente();
    void bt_Buscar_Click();
    void bt_Del_Click();
    void bt_Ok_Click();
    void bt_Calc_Click();
    void Bt_Detalle_Click();
    void Bt_ModMasiv_Click();
    void Bt_AplicarMod_Click();
    void bt_PrtDetalles_Click();
    void bt_Prt_Click();
    void SetUpReliqPrint();
    void Bt_CopyExcel_Click();
    void Grid_Click();
    void Form_Resize();

    bool mesCerrado_ = false;
    // Tells each employee's cleared result at the save; off for good once a
    // mass modification has asked about all of them at once.
    bool bMsg_ = false;
    bool cargando_ = true;
    FilasCargadas cargadas_;  // the month's stored rows as loaded, checked by the save
    GridPicturePtr marca_;
    GridPicturePtr casilla_;

    QGroupBox* Fr_Mes;
    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QComboBox* Cb_CCosto;
    QCheckBox* ck_SinSueldo;
    QPushButton* bt_Buscar;
    QPushButton* Bt_ModMasiv;
    QGroupBox* Fr_ModMasiv;
    QLineEdit* Tx_Monto;
    QLineEdit* Tx_Descrip;
    QComboBox* Cb_MesMD;
    QComboBox* Cb_AnoMD;
    QComboBox* Cb_MesMH;
    QComboBox* Cb_AnoMH;
    QPushButton* Bt_AplicarMod;
    QPushButton* Bt_CancelMod;
    FEd3Grid* Grid;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
    QPushButton* bt_Calc;
    QPushButton* bt_Del;
    QPushButton* Bt_Detalle;
    QPushButton* bt_Prt;
    QPushButton* bt_PrtDetalles;
    QPushButton* Bt_CopyExcel;
    QLabel* La_nRec;
};

}  // namespace qsr
