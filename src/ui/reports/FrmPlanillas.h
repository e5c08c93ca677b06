// "Planillas A.F.P." and "Planillas Isapres": for a month and one pension
// fund or private health insurer of the month's employees, the declaration
// workbook filled from its template, saved in the company's declaration
// folder and opened for review (reports/PlanillasDeclaracion.h).  The AFP
// window also makes the declaration without payment.  Without a program for
// spreadsheets "Ver" stays disabled.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "reports/PlanillasDeclaracion.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qsr {

class FrmPlanilla : public QDialog {
    Q_OBJECT

protected:
    FrmPlanilla(QWidget* parent, bool afp);
    void Carga();
    // The institutions of the month now chosen, the first one selected.
    void LlenaLista();
    // "Ver": the generation for the selected institution.
    void bt_Ok_Click();
    virtual FormaPlanilla Forma() const = 0;

    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QListWidget* Ls = nullptr;
    QCheckBox* Ch_DecNoPago = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    QLineEdit* tx_Fn = nullptr;

private:
    bool afp_;
    std::vector<InstitucionPlanilla> lista_;
};

class FrmPlanillaAFP : public FrmPlanilla {
    Q_OBJECT

public:
    explicit FrmPlanillaAFP(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    FormaPlanilla Forma() const override;
};

class FrmPlanillaIsapres : public FrmPlanilla {
    Q_OBJECT

public:
    explicit FrmPlanillaIsapres(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

private:
    FormaPlanilla Forma() const override { return FormaPlanilla::Isapre; }
};

}  // namespace qsr
