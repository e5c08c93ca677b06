// "Ahorro Previsional Voluntario Colectivo  (APVC)": per employee, month and
// savings institution, the tax regime, the value type, the employee's and
// the employer's contributions, the payment form and the contract number, on
// the monthly entry frame.  Typed amounts remind the 50 UF monthly cap of the
// tax-rebated regime; "Aceptar" refuses a row the table's unique index
// (employee, month, institution) would, hidden stored rows included.
#pragma once

#include <array>

#include "ui/monthly/AhorrosVentana.h"

class QLabel;

namespace qsr {

class FrmPorcAPVC : public AhorrosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColEntidad = 2,
        kColRegimen = 3,
        kColTipo = 4,
        kColValorEmpleado = 5,
        kColValorEmpresa = 6,
        kColFormaPago = 7,
        kColContrato = 8,
        kColCodFormaPago = 9,
        kColIdAPV = 10,
        kColIdEmpl = 11,
        kColCodTipo = 12,
        kColCodRegimen = 13,
        kColId = 14,
        kColEstado = 15,
        kCols = 16,
    };

    explicit FrmPorcAPVC(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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

    std::array<QLabel*, 2> La_Msg{};
};

}  // namespace qsr
