// "Anticipos": the month's salary advances per employee, each with its
// description, the day it was handed over and its amount, on the monthly
// entry frame.  The copy from the previous month replaces the month's rows
// (queued until "Aceptar"); "Efectivo..." shows the notes and coins the
// advances need; "Cerificado Anticipo" fills the advance certificate's
// fields for the document dialog, which may ask for the files of all the
// month's advances.
#pragma once

#include "ui/monthly/FrmEntradaMensual.h"

namespace qsr {

class FrmAnticipo : public FrmEntradaMensual {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColDescrip = 2,
        kColDia = 3,
        kColMonto = 4,
        kColIdEmpl = 5,
        kColId = 6,
        kColEstado = 7,
        kCols = 8,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmAnticipo(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
    void SetLoaded(bool b) override;

private:
    void Bt_CertAntic_Click();
    void Bt_Efectivo_Click();

    QPushButton* Bt_CertAntic = nullptr;
    QPushButton* Bt_Efectivo = nullptr;
};

}  // namespace qsr
