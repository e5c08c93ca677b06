// "Cargas Retroactivas": the family allowance of earlier months paid in the
// month, one row per employee (description, number of loads, amount), on
// the monthly entry frame.  The amount is proposed from the employee's
// bracket when the loads are typed.  Every opening first tells that these
// amounts reach only the Caja export files.  No copy from the previous
// month; the grid copies with Ctrl+C.
#pragma once

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmCargasRetroactivas : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDescrip = 2,
        kColCargas = 3,
        kColMonto = 4,
        kColIdEmpl = 5,
        kColId = 6,
        kColEstado = 7,
        kCols = 8,
    };

    // Loaded (the export notice shown, the first search done), not shown.
    explicit FrmCargasRetroactivas(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
};

}  // namespace qsr
