// "Empresas en Do Dazezuviziri que no están en QsRemu": one company of the
// accounting program, not yet in the payroll, read with its cost centres
// into a record from which the company window creates it.  The accounting
// program's files are only read.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/EmpresaExt.h"
#include "exchange/EmpresasExternas.h"
#include "platform/OutsideDb.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qsr {

class FrmEmpContab : public QDialog {
    Q_OBJECT

public:
    explicit FrmEmpContab(QWidget* parent = nullptr);
    ~FrmEmpContab() override;

    // Shows the window; on 1 (a company was read) rec holds it; 2: none.
    static int16_t GetEmpresa(QWidget* parent, EmpresaExtRecord& rec);

    int16_t Resultado() const { return resultado_; }
    const EmpresaExtRecord& Empresa() const { return rec_; }
    const std::string& Carpeta() const { return carpeta_; }

private:
    void cb_TBase_Click();
    bool OpenDbAccess();
    void FillEmpresas();
    bool OpenDbEmpAno(int idx);
    bool LeeEmpresa(int idx);
    void bt_Files_Click();
    void Bt_Import_Click();

    std::unique_ptr<OutsideDb> db_;
    std::unique_ptr<OutsideDb> dbAno_;
    std::string carpeta_;
    std::vector<EmpresaContab> lista_;
    EmpresaExtRecord rec_;
    int16_t resultado_ = 2;

    QComboBox* cb_TBase;
    QLineEdit* tx_ZoVazara;
    QPushButton* bt_Files;
    QCheckBox* ck_CCosto;
    QListWidget* Ls_Empr;
    QPushButton* Bt_Import;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
