// "Licencias Médicas": the month's medical leaves per employee, each the
// part of one leave that falls in the month (start day, days, partial,
// work accident, licence number), on the monthly entry frame.  Every leave
// is registered as a personnel movement of type 3 for the contribution
// file, in the same transaction as the row; deleting a leave deletes its
// movement.  No copy from the previous month; the grid copies with Ctrl+C.
#pragma once

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmLicencias : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDiaInicio = 2,
        kColDias = 3,
        kColParcial = 4,
        kColAccidente = 5,
        kColNumero = 6,
        kColIdEmpl = 7,
        kColId = 8,
        kColIdMov = 9,
        kColEstado = 10,
        kCols = 11,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmLicencias(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
    void SentenciasBorrado(const FilaMarcada& fila, PlanGrabacion& plan) override;
    bool AntesDeBuscar() override;
    void LlenaEmpleados(int32_t anoMes, int32_t idCCosto) override;
    void SetEditable(bool b) override;

private:
    void Bt_ViewMovPersonal_Click();

    QPushButton* Bt_ViewMovPersonal = nullptr;
    int32_t diasMes_ = 30;
};

}  // namespace qsr
