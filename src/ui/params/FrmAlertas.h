// "Alertas": the clerk's notes of a company-month, for one employee or for
// all of them ("(todos)"), shown when the month's payslips are calculated.
// The month is loaded with "Buscar"; rows are added, changed and marked for
// deletion in the grid, and "Aceptar" writes them all in one transaction.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "params/Alertas.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmAlertas : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t { kColNombre = 0, kColMensaje = 1, kColIdEmpl = 2, kColId = 3, kColEstado = 4, kCols = 5 };

    // Loaded on the working month, not shown.
    explicit FrmAlertas(QWidget* parent = nullptr);
    // Shows it modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // The checks and the save of "Aceptar"; true when saved.
    bool SaveAlertas();

    // The grid's events, for tests that edit as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void Construye();
    void Form_Load();
    void SetEdicion(bool on);
    std::vector<FilaAlerta> Filas() const;
    std::string Periodo() const;
    void bt_Buscar_Click();
    void bt_Del_Click();
    void bt_Prt_Click();
    void bt_Ok_Click();

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Buscar;
    FEd3Grid* Grid;
    QLabel* La_nRec;
    QPushButton* bt_Del;
    QPushButton* bt_Prt;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;

    bool edicion_ = false;   // a month is loaded and the grid may be edited
    int32_t anoMes_ = 0;     // the month loaded
    FilasCargadas cargadas_;  // the month's alerts as loaded, checked by the save
};

}  // namespace qsr
