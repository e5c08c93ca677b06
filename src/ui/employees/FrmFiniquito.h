// "Propuesta Finiquito": the severance proposal of one terminated employee
// (employees/Finiquito.h) in an editable grid.  "Calcular" builds it
// afresh, "Obtener" rebuilds it with the values stored with the termination,
// the clerk corrects the yellow input cells (a value that differs from the
// computed one is bold and is what "Guardar" stores), "Guardar" stores the
// proposal into the termination's cause row, "Imprimir Finiquito" prints the
// settlement through the document window, "Copiar" puts the proposal on the
// clipboard.  Values the clerk typed and did not store are not closed away
// unasked (DialogoEdicion).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "employees/Finiquito.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;
struct RegLiquidacion;

class FrmFiniquito : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t { kColEtiqueta = 0, kColValor, kColCalculado, kColCodigo, kCols };

    // Loaded on the employee, not shown.
    FrmFiniquito(QWidget* parent, int32_t idEmpl);
    ~FrmFiniquito() override;
    // Modal; the window's result (2: it stores, but confirms nothing).
    static int16_t FView(QWidget* parent, int32_t idEmpl);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);
    // Stores the proposal; true when stored ("Guardar" stays enabled when not).
    bool SaveFiniquito();
    // The grid row of a row code, -1 when the proposal has no such row.
    int32_t RowOfCode(int16_t codigo) const;

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return SaveFiniquito(); }

private:
    void bt_Calc_Click();
    void bt_Load_Click();
    void bt_Save_Click();
    void Bt_PrtFiniq_Click();
    void Bt_CopyExcel_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void Grid_KeyPress(int16_t& key);
    bool Finiquitado();
    void Calcula(bool calcular);
    void LlenaGrid(const ResultadoFiniquito& r);
    int32_t AddPropRow(int32_t& fila, const std::string& etiqueta, const std::string& valor, int16_t codigo,
                       const std::string& calculado);
    // Writes the results of the proposal into their cells and enables "Guardar".
    void MuestraResultados();
    bool SinPropuesta() const;

    int32_t idEmpl_ = 0;
    int16_t resultado_ = 2;
    bool hayPropuesta_ = false;
    bool editado_ = false;  // the clerk changed a value since the proposal was built, loaded or stored
    std::unique_ptr<RegLiquidacion> empl_;
    PropFiniquito prop_;
    std::array<int32_t, kFqCodigos> rowOfCode_{};
    int32_t filaValorDia_ = -1;

    QLineEdit* tx_Nombre;
    QCheckBox* ck_Variable;
    QPushButton* bt_Calc;
    QPushButton* bt_Load;
    QPushButton* bt_Save;
    QPushButton* Bt_PrtFiniq;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Close;
    QLabel* la_Mod;
    QLineEdit* tx_Info;
    FEd3Grid* Grid;
};

}  // namespace qsr
