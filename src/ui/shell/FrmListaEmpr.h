// The company chooser "Lista de Empresas": lists the companies the user
// may reach, searches them by RUT or name, and either hands back the one
// to open or, in delete mode, deletes a company with all its data.  Each
// fill also rewrites RUTs stored in the old dotted form as their numbers.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qsr {

class FrmListaEmpr : public QDialog {
    Q_OBJECT

public:
    enum : int16_t { kElegir = 1, kBorrar = 4 };

    // The window in its mode, loaded (list filled) but not shown.
    FrmListaEmpr(QWidget* parent, int16_t modo);

    // Choose mode, modal: 1 when closed through "Abrir" or a double click
    // (id: the chosen company, -1 when none was selected), 2 otherwise (id 0).
    static int16_t FSelect(QWidget* parent, int32_t& idEmpresa);
    // Delete mode, modal; the result stays 2 after a deletion.
    static int16_t FDel(QWidget* parent);

    int16_t Resultado() const { return resultado_; }
    int32_t Elegida() const { return elegida_; }

    void LlenaLista();
    void bt_Buscar_Click();
    void bt_Ok_Click();
    void bt_Del_Click();

    QLineEdit* tx_Rut;
    QLineEdit* tx_Empr;
    QPushButton* bt_Buscar;
    QCheckBox* ck_NoVig;
    QCheckBox* ck_OrdRut;
    QListWidget* ls_Empresas;
    QLineEdit* tx_nEmpr;
    QPushButton* bt_Ok;
    QPushButton* bt_Del;
    QPushButton* bt_Cancel;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    // The list read again after a deletion whose commit went unanswered,
    // with no box of its own (the deletion's was shown); false when it
    // could not be read.
    bool RecargaSinAvisos();

    int16_t modo_;
    int16_t resultado_ = 2;
    int32_t elegida_ = 0;
    int avisosVacia_ = 0;
    bool callaVacia_ = false;
};

}  // namespace qsr
