// "Bonos Centralizados": the month's bonuses of the company's bonus types,
// one row per employee and type with its value type, amount and months to
// run, on the monthly entry frame, with a bonus-type filter and the way to
// the type catalogue.  The copy from the previous month takes the previous
// month's centralised bonuses or, when it has none, may take its bonus
// lines that match a type generated from them.
#pragma once

#include "ui/monthly/BonosVentana.h"

namespace qsr {

class FrmBonosCentr : public BonosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColSindic = 2,
        kColCodigo = 3,
        kColDescrip = 4,
        kColTipo = 5,
        kColMonto = 6,
        kColCuotas = 7,
        kColIdEmpl = 8,
        kColIdTBono = 9,
        kColTipoValor = 10,
        kColTSueldo = 11,
        kColTerminado = 12,
        kColId = 13,
        kColEstado = 14,
        kCols = 15,
    };

    explicit FrmBonosCentr(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    bool HayDatosCopia(int32_t mesAnterior) override;

private:
    static Config Configuracion();
    void SetTBonoRow(int32_t row);

    QComboBox* cb_TBono = nullptr;
    QPushButton* bt_TBonos = nullptr;
    QPushButton* bt_Calculadora = nullptr;
    bool desdeLineas_ = false;  // the copy takes the previous month's bonus lines
};

}  // namespace qsr
