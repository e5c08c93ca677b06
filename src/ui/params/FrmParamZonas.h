// "Parámetros de Rebaja por Zonas Extremas": the month's rebate percentage
// and cap of each extreme zone, typed or copied from the month before.
// "Aceptar" checks every row and writes them in one transaction, removing
// the stored results of the employees of the zones reached
// (ParamZonasMes.h).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QPushButton;

namespace qsr {

class FEd3Grid;
struct FilaParamZona;

class FrmParamZonas : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColIdZona = 0,  // hidden
        kColZona = 1,
        kColPorc = 2,
        kColTope = 3,
        kColId = 4,      // hidden: idParamZona
        kColEstado = 5,  // hidden
        kCols = 6,
    };

    explicit FrmParamZonas(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // "Aceptar" without closing; true when written.
    bool SaveZonas();

    // The grid's events, for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void LoadZonas();
    void SetUpGrid();
    void SetBuscar(bool cargado);
    void LoadMes();
    void LoadGrid(bool copia, int32_t anoMes);
    int32_t MesElegido() const;
    std::vector<FilaParamZona> Filas() const;
    void MarcaPendiente();

    void cb_Mes_Click();
    void bt_Buscar_Click();
    void Bt_Zonas_Click();
    void bt_Del_Click();
    void Bt_Copy_Click();
    void bt_Ok_Click();
    void Grid_KeyDown(int32_t code, int32_t shift);

    QComboBox* cb_Ano;
    QComboBox* cb_Mes;
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QPushButton* Bt_Zonas;
    QPushButton* bt_Del;
    QPushButton* Bt_Copy;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;

    bool cargando_ = false;
    bool mesEnUso_ = false;
    // The zones whose stored rows of the month a copy replaces.
    std::vector<int32_t> reemplazadas_;
    FilasCargadas cargadas_;  // the month's rows as loaded (not a copy's), checked by the save
};

}  // namespace qsr
