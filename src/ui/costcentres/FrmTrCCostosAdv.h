// "Diagrama de Centros de Costo Avanzado": the open company's cost-centre
// tree, read one level at a time as nodes open, and the one place where
// centres are created, changed, deleted and moved among their siblings.
// Four modes: editor (FEdit), view (FView), picker (FSelect) and picker
// with editing (FSelEdit).  A picker returns 1 when a centre was picked, 2
// when "Cerrar" was pressed and 0 otherwise; its outputs mean something only
// with 1.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "costcentres/ModCCostosAdv.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace qsr {

class FrmTrCCostosAdv : public QDialog {
    Q_OBJECT

public:
    enum Modo : int16_t { kEditor = 2, kVer = 3, kSeleccion = 6, kSelEdicion = 7 };

    static void FEdit(QWidget* parent, bool btDelEnabled);
    static void FView(QWidget* parent);
    static int32_t FSelect(QWidget* parent, int32_t& idCCostoAdv, std::string& codigo, std::string& descrip,
                           std::string& nombre, bool selUltNivel);
    static int32_t FSelEdit(QWidget* parent, int32_t& idCCostoAdv, std::string& codigo, std::string& descrip,
                            std::string& nombre, bool btDelEnabled);

    FrmTrCCostosAdv(QWidget* parent, Modo modo, bool todoNivel, bool delEnabled);

    QTreeView* Tr_CCostos;
    QStandardItemModel* modelo;
    QComboBox* Cb_Buscar;
    QLineEdit* Tx_Item;
    QPushButton* Bt_Search;
    QLineEdit* Tx_NivMax;
    QPushButton* Bt_NivMax;
    QCheckBox* Ch_VerNombCorto;
    QPushButton* Bt_New;
    QPushButton* Bt_Edit;
    QPushButton* Bt_Del;
    QPushButton* Bt_Refresh;
    QPushButton* Bt_Print;
    QPushButton* Bt_SubirCCosto;
    QPushButton* Bt_BajarCCosto;
    QPushButton* Bt_Sel;
    QPushButton* Bt_Cancel;

    // The handlers, public for the tests.
    void LoadArbol();
    void Expande(QStandardItem* nodo);
    QStandardItem* FindNodo(const std::string& codigo, QStandardItem* desde, bool seleccionar, bool marcar);
    void Bt_Search_Click();
    void Bt_Refresh_Click();
    void Bt_New_Click();
    void Bt_Edit_Click();
    void Bt_Del_Click();
    void Mueve(int paso);
    void Bt_Sel_Click();
    QStandardItem* Seleccionado() const;
    void Selecciona(QStandardItem* nodo);
    const RegCCostoAdv& Reg() const { return reg_; }
    int32_t Rc() const { return rc_; }

private:
    QStandardItem* NuevoNodo(const std::string& key, const std::string& texto, int16_t nivel, int32_t id);
    void SetBotonesPriv();

    Modo modo_;
    bool todoNivel_;
    bool delEnabled_;
    int32_t rc_ = 0;
    RegCCostoAdv reg_;
};

}  // namespace qsr
