// "Emisión de Liquidaciones de Sueldos": the employees of the open company
// with salary data in a month (or, in re-liquidation mode, a
// re-liquidation paid in it), marked " (*)" while their payslip is not
// calculated, and the commands on the selected rows: the calculation run,
// viewing and printing one payslip (the extended or the reduced one by the
// company's option), the batch of prints, PDFs and mails, the cash
// breakdown and the cheques.  A change of month, year, cost centre, order
// or mode freezes the list and its commands until "Buscar".  The checks and
// the run are the module's (payslips/EmisionLiq.h); while the run goes the
// row it is on shows in La_nRec and every command is off.  Closing the
// window announces the company-month parameters as changed, since the
// window loads those of whatever month it works on.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "payslips/EmisionLiq.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qsr {

class ClsCombo;

class FrmEmitirLiq : public QDialog {
    Q_OBJECT

public:
    // Loaded on the working month, listed, not shown.
    explicit FrmEmitirLiq(QWidget* parent = nullptr);
    ~FrmEmitirLiq() override;

    // Shows it modally; afterwards the company-month parameters are
    // announced as changed.  Returns 2 (the window saves nothing of its own).
    static int16_t FEdit(QWidget* parent);

private:
    void CreaControles();
    void Form_Load();
    int32_t AnoMesSel() const;
    bool Reliq() const;
    void SetBuscar(bool bBuscar);
    void Comandos(bool activos);
    void bt_Buscar_Click();
    void LoadLista(bool reliq);
    FilaEmision Fila(int32_t i) const;
    std::vector<int32_t> Seleccionadas() const;
    bool ValidaSeleccion();
    void Bt_Sel_Click();
    void Bt_GenLiq_Click();
    void bt_Prt_Click();
    void bt_PrtAll_Click();
    void Bt_Efectivo_Click();
    void Bt_PrtCheque_Click();

    // ---- controls ----
    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QComboBox* cb_Ord = nullptr;
    QCheckBox* Ck_Reliq = nullptr;
    QPushButton* bt_Buscar = nullptr;
    QListWidget* Ls_Empl = nullptr;
    QLabel* La_nRec = nullptr;
    QLabel* La_Nota = nullptr;
    QPushButton* Bt_Sel = nullptr;
    QPushButton* Bt_GenLiq = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* bt_PrtAll = nullptr;
    QPushButton* Bt_Efectivo = nullptr;
    QPushButton* Bt_PrtCheque = nullptr;
    QPushButton* bt_Cerrar = nullptr;

    // ---- state ----
    std::unique_ptr<ClsCombo> lista_;
    EmisionLiq emision_;
    bool priv_ = false;        // the user may issue payslips
    bool cargando_ = false;    // filters set by code: no search pending
    bool buscar_ = false;      // a search is pending
};

}  // namespace qsr
