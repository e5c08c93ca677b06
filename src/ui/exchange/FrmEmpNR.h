// "Empresas en Nuvex Renta": one taxpayer of the sister tax product read,
// with its first active legal representative, into a record from which the
// company window creates the company.  The product's database is only read.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/EmpresaExt.h"
#include "exchange/EmpresasExternas.h"
#include "platform/OutsideDb.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qsr {

class FrmEmpNR : public QDialog {
    Q_OBJECT

public:
    explicit FrmEmpNR(QWidget* parent = nullptr);
    ~FrmEmpNR() override;

    // Shows the window; on 1 (a taxpayer was read) rec holds it; 2: none.
    static int16_t GetEmpresa(QWidget* parent, EmpresaExtRecord& rec);

    int16_t Resultado() const { return resultado_; }
    const EmpresaExtRecord& Empresa() const { return rec_; }

private:
    bool FillEmpNR();
    bool LeeContribuyente();
    void Bt_Import_Click();

    std::string ruta_;
    std::unique_ptr<OutsideDb> db_;
    std::vector<ContribuyenteNR> lista_;
    EmpresaExtRecord rec_;
    int16_t resultado_ = 2;

    QLineEdit* tx_NR;
    QListWidget* Ls_Emp;
    QPushButton* Bt_Import;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
