// "Ingreso de Participaciones por Centro de Costo": for one month, each
// employee's shares in last-level cost centres, up to ten (centre,
// percentage) pairs a row that must add up to 100.  The save writes the
// month shown (the selectors lock at the first change) in one transaction;
// a closed month is read-only.  Closing the window otherwise than with
// Aceptar or Cancelar (title bar, Esc) while rows are changed asks
// "¿Desea grabar los cambios?" (DialogoEdicion); Cancelar drops them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "costcentres/PartCCostos.h"
#include "monthly/GrabaGrilla.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmPartCCostos : public DialogoEdicion {
    Q_OBJECT

public:
    explicit FrmPartCCostos(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    // Column of group k (0..9) and its parts.
    static int32_t ColGrupo(int k) { return 4 + 6 * k; }

    FEd3Grid* Grid;
    QPushButton* Bt_Copy;
    QPushButton* bt_Del;
    QPushButton* Bt_CCostos;
    QPushButton* bt_Prt;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Aceptar;
    QPushButton* bt_Cerrar;
    QPushButton* bt_Buscar;
    QLineEdit* Tx_Nombre;
    QLineEdit* Tx_Cargo;
    QComboBox* cb_Ano;
    QComboBox* cb_Mes;
    QComboBox* Cb_NCCostos;
    QLineEdit* Tx_CurrCell;
    QLabel* La_nRec;

    void bt_Buscar_Click();
    void CargaParticipaciones(bool copia);
    void AplicaNCCostos();
    void BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);
    void EligeCCosto(int32_t row, int32_t col);
    void bt_Del_Click();
    void Bt_Copy_Click();
    bool bt_Aceptar_Click();
    // The grid's rows as the save reads them.
    std::vector<FilaPartCCosto> FilasGrilla() const;
    int32_t MesMostrado() const { return mesMostrado_; }
    bool MesCerrado() const { return bMesCerrado_; }

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return bt_Aceptar_Click(); }

private:
    int32_t MesSelectores() const;
    void Totaliza(int32_t row);
    void MarcaPar(int32_t row, int32_t c, const char* estado);
    void LimpiaPar(int32_t row, int32_t c, bool borraDescripcion);
    void PasoFila(int32_t row);
    void BloqueaMes(bool deshabilita);
    int32_t UltimaFila() const;

    bool bMesCerrado_ = false;
    int32_t maxCCostosEmpl_ = 0;
    int32_t mesMostrado_ = 0;
    ColaReemplazo cola_;
    // The month's stored pairs as the last search read them, for the save's check.
    FilasCargadas cargadas_;
    QComboBox* listaEmpl_ = nullptr;
};

}  // namespace qsr
