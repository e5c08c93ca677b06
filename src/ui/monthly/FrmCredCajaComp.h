// "Descuentos Caja Compensación": per employee and month the discounts a
// Caja de Compensación collects through the payroll (credit instalments,
// dental plan, leasing, life insurance, others): the Caja, the kind, the
// value type, the instalment's value, its number, the series' count (0 runs
// without end) and an observation, on the monthly entry frame.  The copy of
// the previous month carries the open series with their next instalment,
// replacing or appending; "Mes Sig." moves a row to the following month.
#pragma once

#include "monthly/CredCajaMes.h"
#include "ui/monthly/FrmEntradaMensual.h"

class QLabel;

namespace qsr {

class FrmCredCajaComp : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColCaja = 2,
        kColDescuento = 3,
        kColTipo = 4,
        kColValor = 5,
        kColCuota = 6,
        kColCuotas = 7,
        kColObs = 8,
        kColMesSig = 9,
        kColIdCaja = 10,
        kColIdEmpl = 11,
        kColCodTipo = 12,
        kColCodDesc = 13,
        kColId = 14,
        kColEstado = 15,
        kCols = 16,
    };

    explicit FrmCredCajaComp(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
    std::string TituloCopia() const override;

private:
    void ChkTipoDescCaja(int32_t tipoDesc, int32_t row);

    QLabel* la_Info = nullptr;
    QLabel* la_LinkPrevired2 = nullptr;
    CajaMes cajaMes_;
    int32_t avisosCaja_ = 0;
};

}  // namespace qsr
