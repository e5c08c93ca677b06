// "Detalle Reliquidación": the month-by-month effect of one re-liquidation
// (reliq/Reliquidar.h), in which the clerk may try another amount, period
// or kind, copy the result for a spreadsheet and print it as the report
// "Informe de Reliquidación".  It stores nothing: the list window stores
// what it returns.  Opened modally for a row of the list, or loaded without
// being shown to print a row's report at once.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "ui/BoxEntryHook.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FlexGrid;

class FrmReliq : public QDialog {
    Q_OBJECT

public:
    // What the window edits: the row's key (0 for a row not stored), its
    // employee, the payment month and the period (yyyymm; 0 when the row
    // has none), the amount and its kind.
    struct Datos {
        int32_t idReliq = 0;
        int32_t idEmpl = 0;
        int32_t mesAct = 0;
        int32_t desde = 0;
        int32_t hasta = 0;
        int32_t monto = 0;
        int32_t impTrib = 0;
    };

    // Loaded (the period computed at once when the row has one), not shown.
    // findCierre: the amount may not be changed nor the values accepted;
    // bPrt: print the report as soon as it is computed, on the printer
    // already chosen.
    FrmReliq(QWidget* parent, const Datos& datos, bool findCierre, bool bPrt);
    ~FrmReliq() override;

    // Shows the window modally: 1 when the clerk accepted, and then desde,
    // hasta, monto and impTrib hold the accepted values; 2 otherwise.  With
    // bPrt it prints the row's report without showing anything and returns
    // 0, leaving the arguments as they were.
    static int32_t Edit(QWidget* parent, int32_t idReliq, int32_t idEmpl, int32_t mesAct, int32_t& desde,
                        int32_t& hasta, int32_t& monto, int32_t& impTrib, bool findCierre, bool bPrt);

    // The values as they stand (those Aceptar returns).
    const Datos& Resultado() const { return datos_; }
    // Whether the report was printed (unattended printing).
    bool Impreso() const { return impreso_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetUpForm();
    void Form_Load();
    void Bt_Reliq_Click();
    void Reliquidar(int32_t idEmpl, int32_t desde, int32_t hasta, int32_t monto, int32_t tipo);
    void EnabReliq(bool bEnab);
    void bt_Ok_Click();
    void ck_SoloTrab_Click();
    void Bt_CopyExcel_Click();
    void bt_Prt_Click();
    void SetUpPrt();
    void Imprime();
    void Tx_Monto_Change();
    void Form_Resize();
    int32_t MesDe(QComboBox* mes, QComboBox* ano) const;

    Datos datos_;
    bool findCierre_ = false;
    bool bPrt_ = false;
    bool impreso_ = false;
    bool cargando_ = true;
    // What the last computation left for the report.
    int32_t nMeses_ = 0;
    int32_t cuotaPesos_ = 0;
    double cuotaUTM_ = 0;
    int32_t rut_ = 0;
    // The headings of columns 3 to 28, for "Sólo trabajador".
    std::string titulos_[2][31];

    QComboBox* cb_Empleados;
    QLineEdit* Tx_AnoMes;
    QGroupBox* Fr_Periodo;
    QComboBox* cb_MesD;
    QComboBox* cb_AnoD;
    QComboBox* Cb_MesH;
    QComboBox* Cb_AnoH;
    QGroupBox* Fr_Monto;
    QLineEdit* Tx_Monto;
    QComboBox* cb_Tipo;
    QLineEdit* tx_UTM;
    QLineEdit* Tx_MontoUTM;
    QPushButton* Bt_Reliq;
    FlexGrid* Grid;
    FlexGrid* GridTot;
    QLabel* la_Saldo;
    QLineEdit* tx_Saldo;
    QCheckBox* ck_SoloTrab;
    QPushButton* bt_Prt;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    // Last, so that it goes first: the amount box's text, rewritten when it
    // is entered and left, calls this window.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
