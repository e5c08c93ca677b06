// "Cálculo Bono ajuste para Líquido Esperado": for the chosen employees of a
// month, the taxable bonus that brings the net pay to an expected amount
// ("Sueldo") or raises it by an amount ("Bono").  The month's employees
// that already have such a bonus are listed; the clerk adds others, types
// the amounts, marks the rows and presses "Calcular", which runs the
// calculation in adjustment mode on the window's own payslip record (each
// trial rolled back); "Aceptar" stores the bonuses found in one transaction
// (monthly/BonoAjuste.h).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/RegLiquidacion.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmCalcBonoAjuste : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColTipo = 2,
        kColEsperado = 3,
        kColSel = 4,
        kColBono = 5,
        kColObtenido = 6,
        kColEsperadoCargado = 7,
        kColBonoCargado = 8,
        kColIdEmpl = 9,
        kColNumTipo = 10,
        kColIdBono = 11,
        kColEstado = 12,
        kCols = 13,
    };

    explicit FrmCalcBonoAjuste(QWidget* parent = nullptr);
    ~FrmCalcBonoAjuste() override;
    // Shows it modally: 1 after "Aceptar" stored, 2 otherwise.
    static int16_t Muestra(QWidget* parent);

    // The grid's events as the clerk raises them.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void InitGrid();
    void bt_Buscar_Click();
    void bt_Calc_Click();
    void bt_Ok_Click();
    // The questions and the save of "Aceptar"; true when the bonuses were stored.
    bool Acepta();
    void Filtro_Click();
    void SetEditable(bool b);
    void BloqueaFiltros();
    bool Graba();
    std::string Celda(int32_t r, int32_t c) const;
    int32_t PrimeraFila() const;

    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QPushButton* bt_Buscar = nullptr;
    FEd3Grid* Grid = nullptr;
    QLineEdit* Tx_MaxDif = nullptr;
    QLineEdit* Tx_Descrip = nullptr;
    QCheckBox* ck_DiasNoTrab = nullptr;
    QCheckBox* Ck_NoBonos = nullptr;
    QCheckBox* Ck_NoSegCes = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* bt_Calc = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cancel = nullptr;

    RegLiquidacion liq_;  // the window's own payslip record
    int32_t anoMes_ = 0;
    bool mesCerrado_ = false;
    bool cargando_ = false;
    int16_t rc_ = 2;
};

}  // namespace qsr
