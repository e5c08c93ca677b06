// "Descuentos Varios": the month's miscellaneous deductions, per row an
// employee, a description (typed or one used in the last thirteen months),
// the value type, the amount, the electronic payroll book item (the
// company's unions among them), whether the row moves to the next month and
// whether the amount is prorated, on the monthly entry frame.  The copy of
// the previous month replaces or appends; copied rows, changes that enter
// the calculation and deletions make the employee-month's payslip stale.
#pragma once

#include "ui/monthly/FrmEntradaMensual.h"

class QLabel;

namespace qsr {

class FrmDescuentos : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDescrip = 2,
        kColTipo = 3,
        kColMonto = 4,
        kColLre = 5,
        kColCodLre = 6,
        kColMesSig = 7,
        kColProporc = 8,
        kColAfecta = 9,  // "1": the change enters the calculation
        kColIdEmpl = 10,
        kColCodTipo = 11,
        kColId = 12,
        kColEstado = 13,
        kCols = 14,
    };

    explicit FrmDescuentos(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    void EditKeyPress(int16_t& key) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    std::string TextoInfo() const override;

private:
    void Marca(int32_t row);

    QLabel* Label3 = nullptr;
    int32_t mesSig_ = 0;
};

}  // namespace qsr
