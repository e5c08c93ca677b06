// "Ahorro Previsional Voluntario Individual (APVI) y Depósito Convenido":
// per employee and month, one row per savings contract: the institution,
// payment form, tax regime, the APV's value type and value, the contract
// number and the agreed deposit's value type and value, on the monthly
// entry frame (two title rows).  Entries are checked against the monthly
// caps of the tax-rebated APV (50 UF, a partner's 10 % of the pension cap)
// and the agreed deposit's reminder; the copy from the previous month
// replaces the employees shown.
#pragma once

#include <array>

#include "ui/monthly/AhorrosVentana.h"

class QLabel;

namespace qsr {

class FrmPorcAPVI : public AhorrosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColEntidad = 2,
        kColFormaPago = 3,
        kColRegimen = 4,
        kColTipoAPV = 5,
        kColValorAPV = 6,
        kColContrato = 7,
        kColTipoDC = 8,
        kColValorDC = 9,
        kColCodFormaPago = 10,
        kColCodRegimen = 11,
        kColPatronal = 12,
        kColIdAPV = 13,
        kColIdEmpl = 14,
        kColCodTipoAPV = 15,
        kColCodTipoDC = 16,
        kColId = 17,
        kColEstado = 18,
        kCols = 19,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmPorcAPVI(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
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
    bool Patronal(int32_t row) const { return Num(row, kColPatronal) != 0; }

    std::array<QLabel*, 2> La_Msg{};
    bool empleadosListos_ = false;
};

}  // namespace qsr
