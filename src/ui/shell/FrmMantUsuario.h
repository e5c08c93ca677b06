// The user editor: name, password, the two general privileges, and either
// one privilege set for all companies or, company by company, access,
// privileges and the cost centres the user may reach.
//
// With per-company privileges on, the general list shows the user's own
// general privileges and the privilege list the chosen company's; saving
// the user keeps his general privileges apart from any company's.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace qsr {

class FrmMantUsuario : public QDialog {
    Q_OBJECT

public:
    enum : int16_t { kNuevo = 1, kEditar = 2 };

    // The window in a mode (kNuevo with idUsuario -1, or kEditar), loaded
    // but not shown.
    FrmMantUsuario(QWidget* parent, int16_t modo, int32_t idUsuario);

    // Shows a new-user window modally: 1 with the name as typed and the new
    // id when the user was saved, 2 otherwise.
    static int16_t NewUser(QWidget* parent, std::string& usuario, int32_t& idUsuario);
    // The same for an existing user.
    static int16_t EditUser(QWidget* parent, std::string& usuario, int32_t idUsuario);

    int16_t Resultado() const { return resultado_; }
    const std::string& NombreDevuelto() const { return nombreDevuelto_; }
    int32_t IdUsuario() const { return idUsuario_; }
    // The mask of the ticked items of both lists.
    int32_t PrivMarcados() const;
    // The ticked cost centres as "12,15,31"; a single blank when none are listed.
    std::string CCostosMarcados();

    QLineEdit* Tx_Usuario;
    QCheckBox* Ck_Clave;
    QLineEdit* Tx_Clave1;
    QLineEdit* Tx_Clave2;
    QWidget* Fr_Privilegios;  // everything below the password boxes
    QWidget* Fr_PrivGen;
    QListWidget* Ls_PrivGen;
    QCheckBox* Ch_FiltroEmpresa;
    QComboBox* Cb_Empresa;
    QCheckBox* Ch_TieneAccesoEmpresa;
    QListWidget* Ls_Priv;
    QListWidget* ls_CCosto;
    QLabel* La_InfoCC;
    QPushButton* Bt_Aplicar;
    QPushButton* bt_Help;
    QPushButton* bt_OK;
    QPushButton* bt_Cancel;

private:
    void Load();
    void LlenaPrivilegios();
    void LeeUsuario();
    void LimpiaPrivilegios();
    void MuestraPrivilegios(int32_t mask, bool generales);
    bool ValidaDatos();
    bool GrabaUsuario();
    bool AplicaEmpresa();

    void Ls_PrivGen_ItemCheck(QListWidgetItem* item);
    void Ls_Priv_ItemCheck(QListWidgetItem* item);
    void Ch_FiltroEmpresa_Click();
    void Cb_Empresa_Click();
    void Ch_TieneAccesoEmpresa_Click();
    void Bt_Aplicar_Click();
    void bt_Help_Click();
    void bt_OK_Click();
    void SetCheck(QListWidget* list, int32_t bit, bool on);
    bool Marcado(QListWidget* list, int32_t bit) const;
    bool EsSuper() const;

    int16_t modo_;
    int32_t idUsuario_;
    std::string nombreCargado_;
    int32_t mascara_ = 0;
    int32_t idEmpresaSel_ = -1;
    std::string nombreEmpresaSel_;
    std::string ccostosEmpresa_;
    bool pendiente_ = false;
    bool cargando_ = false;
    int16_t resultado_ = 2;
    std::string nombreDevuelto_;
};

}  // namespace qsr
