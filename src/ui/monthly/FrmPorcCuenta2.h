// "Cuenta de Ahorro Voluntario AFP (Cuenta 2)": per employee and month the
// AFP that holds the second account, the value type, the value and the
// contract number, on the monthly entry frame.  The AFP comes from the
// employee record; only an employee without one lets the clerk choose it.
#pragma once

#include "ui/monthly/AhorrosVentana.h"

class QLabel;

namespace qsr {

class FrmPorcCuenta2 : public AhorrosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColAfp = 2,
        kColTipo = 3,
        kColValor = 4,
        kColContrato = 5,
        kColIdEmpl = 6,
        kColIdAfp = 7,
        kColCodTipo = 8,
        kColId = 9,
        kColEligeAfp = 10,  // 1 while the clerk may choose the AFP
        kColEstado = 11,
        kCols = 12,
    };

    explicit FrmPorcCuenta2(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    void EditKeyPress(int16_t& key) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void LlenaEmpleados(int32_t anoMes, int32_t idCCosto) override;

private:

    QLabel* La_Nota = nullptr;
};

}  // namespace qsr
