// "Bonos No Centralizados": the month's bonus lines typed per employee, each
// with its own description, value type (pesos, UF, percentage of the base
// salary), amount, LRE item, class and weekly-rest, gratification, hourly
// and prorating effects and the months it still runs, on the monthly entry
// frame.  The copy from the previous month replaces the month's lines
// (queued until "Aceptar"), leaves out adjustment lines and lines in their
// last month and counts one month less on the others.
#pragma once

#include "ui/monthly/BonosVentana.h"

namespace qsr {

class FrmBonos : public BonosVentana {
    Q_OBJECT

public:
    enum : int32_t {
        kColEmpleado = 0,
        kColRut = 1,
        kColSindic = 2,
        kColDescrip = 3,
        kColTipo = 4,
        kColMonto = 5,
        kColLre = 6,
        kColClase = 7,
        kColSemCorr = 8,
        kColGratif = 9,
        kColHExtra = 10,
        kColProporc = 11,
        kColCuotas = 12,
        kColIdEmpl = 13,
        kColImponible = 14,
        kColNumSemCorr = 15,
        kColNumGratif = 16,
        kColNumHExtra = 17,
        kColNumProporc = 18,
        kColTipoValor = 19,
        kColAjuste = 20,
        kColTSueldo = 21,
        kColTerminado = 22,
        kColCodLre = 23,
        kColAfecta = 24,
        kColId = 25,
        kColEstado = 26,
        kCols = 27,
    };

    // Loaded (the first search done), not shown; idEmpl 0 and mes, ano 0
    // open on every employee of the working month.
    explicit FrmBonos(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t mes = 0, int32_t ano = 0);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t mes, int32_t ano);

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void PreparaPlan(PlanGrabacion& plan) override;
    std::string TextoInfo() const override;
    std::string ToolTipCelda(int32_t row, int32_t col) const override;

private:
    static Config Configuracion();
    void Voltea(int32_t row, int32_t col);

    QPushButton* bt_Calculadora = nullptr;
    int32_t mesCargado_ = 0;
};

}  // namespace qsr
