// "Afiliado Voluntario (Cónyugue)": per employee and month the contribution
// for the employee's voluntary affiliate (the spouse named in the employee
// record): the AFP that receives it, the value type and the amounts to the
// capitalisation account and to voluntary savings, on the monthly entry
// frame.  One row per employee and month, as the table's unique index has
// it, hidden stored rows included.
#pragma once

#include "ui/monthly/AhorrosVentana.h"

class QLabel;

namespace qsr {

class FrmPorcAfilVoluntario : public AhorrosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColAfiliado = 2,
        kColAfp = 3,
        kColTipo = 4,
        kColCapital = 5,
        kColAhorro = 6,
        kColUltima = 7,  // "Si": the affiliate's last contribution
        kColIdAfp = 8,
        kColIdEmpl = 9,
        kColCodTipo = 10,
        kColId = 11,
        kColEstado = 12,
        kCols = 13,
    };

    explicit FrmPorcAfilVoluntario(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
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
    int32_t AnchoImpresion(int32_t col) const override;

private:

    QLabel* Label2 = nullptr;
    bool empleadosListos_ = false;
};

}  // namespace qsr
