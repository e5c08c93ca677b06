// "Movimiento de Personal (Previred)": the month's personnel movements the
// contribution file reports, per row an employee, the movement code, its
// start and end dates and, for the Law 21.227 suspensions and reductions of
// working hours, the reduction, the agreed taxable pay, the AFC payment, the
// share of the taxable pay to use and the health-plan cap, on the monthly
// entry frame (two title rows, no copy).  Rows of the leave and days-off
// windows are shown but not edited here; a termination's legal cause opens
// its own window; Law 21.227 movements can be read from a file.
#pragma once

#include <vector>

#include "ui/monthly/FrmEntradaMensual.h"

class QPlainTextEdit;

namespace qsr {

class FrmMovPersonal : public FrmEntradaMensual {
    Q_OBJECT

public:
    // idEmpl 0: every employee; selMes a day number of the month to open on
    // (0: the working month); bRegMsg: tell the clerk at the first showing
    // that the movement to add could not be told.
    explicit FrmMovPersonal(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t selMes = 0, bool bRegMsg = false);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t selMes, bool bRegMsg = false);

    // The import of a Law 21.227 movement file into the grid (the file chosen
    // through the file chooser).
    void ImportL21227();

protected:
    void InitGrid() override;
    void LoadGrid(bool bCopia, int32_t filaInicio) override;
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind) override;
    bool AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) override;
    void EditKeyPress(int16_t& key) override;
    bool ValidaGrid() override;
    void SentenciasFila(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void SentenciasBorrado(const FilaMarcada& fila, PlanGrabacion& plan) override;
    void PreparaPlan(PlanGrabacion& plan) override;
    void DespuesDeGrabar() override;
    bool AntesDeBuscar() override;
    void LlenaEmpleados(int32_t anoMes, int32_t idCCosto) override;
    void SetEditable(bool b) override;
    void showEvent(QShowEvent* event) override;

private:
    void bt_Causal_Click();
    void bt_Imp21227_Click();
    bool EsFilaLey(int32_t row) const;
    std::string FechaTexto(int32_t dia) const;
    int32_t DiaPropuesto(int32_t col) const;

    QPushButton* bt_Causal = nullptr;
    QPushButton* bt_Imp21227 = nullptr;
    QPlainTextEdit* tx_Nota = nullptr;
    bool bRegMsg_ = false;
    int32_t tope_ = 0;          // taxable cap in pesos of the Law 21.227 warnings
    int32_t avisosFechas_ = 0;  // date-consistency notices asked for
    std::vector<std::string> logBorrados_;  // written once the save is stored
};

}  // namespace qsr
