// "Parámetros mensuales para la Empresa": the open company's parameters of
// one month (accident insurer and rate, Caja and rate, bonus word, extreme
// zone, SIS range, family-allowance mode, COVID-19 insurer and premium).
// The month is chosen and loaded with "Buscar", or filled from the month
// before with "Copiar mes anterior"; "Aceptar" checks, asks before a change
// that costs the month's stored results, and saves in one transaction.
#pragma once

#include <array>
#include <cstdint>

#include "params/ParametrosMes.h"
#include "ui/BoxEntryHook.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qsr {

class FrmEmpresaMes : public DialogoEdicion {
    Q_OBJECT

public:
    // Loaded on the working month, not shown.
    explicit FrmEmpresaMes(QWidget* parent = nullptr);
    // Shows it modally: 1 when it saved (the month's parameters were
    // announced as changed), 2 otherwise.
    static int16_t FEdit(QWidget* parent);

    // Checks, asks and saves as "Aceptar" does; true when saved.
    bool SaveAll();

protected:
    // A box the clerk changed, or a copy of the month before, since the last load.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void Construye();
    void Form_Load();
    void LoadAll(bool copia);
    void SetSisPorMes(int32_t anoMes);
    void BloqueaMes();
    void HabilitaMes();
    int32_t MesCombos() const;
    DatosParametrosMes Datos() const;
    FilaAnoMesEmpr Fila() const;
    bool Muestra(const std::vector<ChequeoMes>& avisos);

    void cb_Mes_Click();
    void bt_Buscar_Click();
    void Bt_Copy_Click();
    void Cb_Cajas_Click();
    void Op_Seguro_Click();
    void Op_AsigFamMonto_Click();
    void cb_CiaCovid_Click();
    void bt_Ok_Click();

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QPushButton* bt_Buscar;
    QLineEdit* Tx_Cierre;
    std::array<QRadioButton*, 2> Op_Seguro;
    QComboBox* Cb_Mutual;
    QLineEdit* Tx_PorcSeg;
    QComboBox* Cb_Cajas;
    QLineEdit* Tx_PorCaja;
    QGroupBox* Fr_NoGrilla;
    QComboBox* Cb_TxBono;
    QGroupBox* Fr_Zona;
    QComboBox* Cb_Zona;
    QLineEdit* Tx_FactZona;
    QLineEdit* Tx_TopeZona;
    QRadioButton* Op_AsigFamTramo;
    QRadioButton* Op_AsigFamMonto;
    QComboBox* Cb_RangoSIS;
    QLabel* La_SIS1;
    QLabel* La_Sis2;
    QGroupBox* Fr_Covid;
    QComboBox* cb_CiaCovid;
    QLineEdit* tx_PrimaCovid;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
    QPushButton* Bt_Copy;

    int32_t mesCargado_ = 0;      // the month the controls show (the one before after a copy)
    bool copia_ = false;          // the controls hold the month before's values
    bool existe_ = false;         // the loaded row exists (false: the save makes it)
    FilasCargadas cargada_;       // the month's row as loaded (not a copy's), checked by the save
    int32_t idCajaCargada_ = 0;
    bool cerrado_ = false;        // the month chosen was closed at the last "Buscar"
    bool abriendo_ = false;       // the window is opening: informative messages are silent
    bool cargando_ = false;       // a load fills the controls
    bool asigFamClic_ = false;    // a family-allowance option was clicked
    bool cambioResultados_ = false;  // a box the stored results depend on changed since the load
    bool puedeEditar_ = false;    // the user may change the company's parameters
    // Last: the rate boxes' leave rewrites a text the window listens to.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
