// "Datos Empleado": creates, edits or shows one employee of the open
// company (identity, contract, pension regime and fund, health insurer,
// unemployment insurance, voluntary affiliate, address, bank, vacation
// history, payroll flags and photo).  The window keeps the record in its
// controls, checks it (employees/ValidaEmpleado.h) and saves it through the
// employee module in one transaction; it registers the contract for the
// contribution file and opens the movement, document, region and
// human-resources windows of other modules by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "employees/FichaEmpleado.h"
#include "ui/BoxEntryHook.h"
#include "ui/ClsCombo.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qsr {

struct CamposValida;
enum class CampoFicha : uint8_t;

class FrmEmpleado : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int16_t { kNuevo = 1, kEditar = 2, kVer = 3 };

    // The window loaded for the employee (0 in new mode), not shown.
    FrmEmpleado(QWidget* parent, int16_t modo, int32_t idEmpl);
    ~FrmEmpleado() override;

    // Modal.  1 when "Aceptar" saved (resumen, when given, receives what was
    // saved), 2 otherwise.  FView only shows.
    static int16_t FNew(QWidget* parent, ResumenEmpleado* resumen = nullptr);
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, ResumenEmpleado* resumen = nullptr);
    static int16_t FView(QWidget* parent, int32_t idEmpl);

    int16_t Resultado() const { return lRc; }
    int32_t IdEmpl() const { return idEmpl_; }
    const ResumenEmpleado& Resumen() const { return resumen_; }

    // The check and the save as "Aceptar" runs them, without closing: true
    // when the record was saved.
    bool SaveEmpleado();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    // ---- construction and loading (FrmEmpleadoForma.cpp) ----
    void Construye();
    QWidget* TabPrevision();
    QWidget* TabSegCes();
    QWidget* TabInfoAdicional();
    QWidget* TabAfiliado();
    QWidget* TabDatosPersonales();
    QWidget* TabOtros();
    void Conecta();
    void Form_Load();
    void LlenaListas();
    void LoadEmpleado();

    // ---- record and save (FrmEmpleado.cpp) ----
    DatosEmpleado Datos() const;
    CamposValida Campos() const;
    bool ValidaEmpleado(int32_t& borrarDespuesDe);
    void MuestraRechazo(CampoFicha foco, int32_t tab);
    bool Graba(bool desdeAceptar);
    bool CambiaDatosLiq() const;
    void bt_Aceptar_Click();
    void Bt_Cancelar_Click();

    // ---- behaviour (FrmEmpleadoEventos.cpp) ----
    void Nacionalidad_Click();
    void cb_AFP_Click();
    void cb_AFP_LostFocus();
    void cb_Isapre_Click();
    void cb_Isapre_LostFocus();
    void Op_Regimen_Click(int index);
    void Cb_SegCes_Click();
    void Cb_TPlazo_Click();
    void cb_Sindic_Click();
    void cb_Region_Click();
    void cb_Provinc_Click();
    void Ck_Patronal_Click();
    void Ck_SegAccPat_Click();
    void ck_SinImpto_Click();
    void Ck_NoLibroRemu_Click();
    void ck_Profe_Click();
    void Ck_TrAgricola_Click();
    void ck_TrCasaPart_Click();
    void tx_FIngreso_Leido();
    void tx_FTermino_Leido();
    void bt_Calendario_Click(int index);
    void bt_FDesdeSindic_Click();
    // The RUT box's refusal of its text ("" when taken or not checked).
    std::string RutInvalido(const QLineEdit* caja) const;
    void tx_Rut_Validate();
    void Tx_RutAfVol_Validate();
    void Bt_Add_Click();
    void bt_Del_Click();
    bool GrabaAntes(const std::string& texto);
    void Bt_MovPersonal_Click();
    void Bt_PrtContr_Click(int16_t tipoDoc);
    void Bt_ViewMovPersonal_Click();
    void bt_VacProp_Click();
    void Bt_Print_Click();
    void Bt_InfoComplementaria_Click();
    void MuestraEdad();
    void ChkEdadPension();
    void ChkPensionInvalidez();
    void ChkAnosPrevios();
    void MuestraAntiguedad();
    void PropPorcRegAnt();
    void RegMovContrato();
    void HabilitaEdicion();
    void AjustaSegCesContrato(int32_t inicio);
    void MarcaCambio() { if (!bLoading) bChanged = true; }
    std::string NombreTitulo() const;
    std::string CaptionEmpleado() const;

    // ---- controls: identity ----
    QLineEdit* tx_Rut;
    QLineEdit* Tx_Codigo;
    QLineEdit* tx_Nombre;
    QLineEdit* tx_ApPaterno;
    QLineEdit* tx_ApMaterno;
    QComboBox* Cb_Sexo;
    QComboBox* Cb_Nacionalidad;
    QComboBox* cb_Pais;
    QComboBox* Cb_EstCivil;
    QLineEdit* Tx_FNacim;
    QLabel* La_Edad;
    QComboBox* Cb_Sr;
    QCheckBox* Ch_Activo;
    // ---- contract ----
    QLineEdit* Tx_Cargo;
    QLineEdit* tx_FIngreso;
    QLineEdit* tx_FTermino;
    QComboBox* Cb_TPlazo;
    QComboBox* cb_Sindic;
    QLineEdit* Tx_FDesdeSindic;
    QPushButton* bt_FDesdeSindic;
    QComboBox* cb_TipoJorn;
    QCheckBox* Ck_ColMovFija;
    QCheckBox* Ch_RolPrivado;
    QLineEdit* Tx_Obs;
    QLabel* la_Antig;
    QPushButton* bt_VacProp;
    QPushButton* Bt_MovPersonal;
    std::array<QPushButton*, 5> bt_Calendario;
    // ---- photo ----
    QLabel* Pc_Foto;
    QPushButton* Bt_Add;
    QPushButton* bt_Del;
    // ---- tabs ----
    QTabWidget* Tab_Empl;
    std::array<QRadioButton*, 2> Op_Regimen;
    QComboBox* cb_AFP;
    QComboBox* cb_Isapre;
    QCheckBox* Ck_Pension;
    QComboBox* Cb_ExCajaReg;
    QLineEdit* tx_PorcRegAnt;
    QComboBox* Cb_SegCes;
    QComboBox* Cb_AFPRec;
    QCheckBox* Ck_Patronal;
    QCheckBox* Ck_SegAccPat;
    QLineEdit* Tx_AnosPrevios;
    QLineEdit* tx_MesesPrevios;
    QLineEdit* Tx_VacaUsadas;
    QLineEdit* Tx_FRecVacac;
    QLineEdit* tx_AjVacaProg;
    QLineEdit* tx_BaseVaca;
    QCheckBox* Ck_TrAgricola;
    QCheckBox* ck_Profe;
    QCheckBox* ck_TrCasaPart;
    QCheckBox* ck_SinImpto;
    QCheckBox* Ck_SubTrabJoven;
    QCheckBox* Ck_NoLibroRemu;
    QLineEdit* Tx_FIngAFP;
    QLineEdit* Tx_RutAfVol;
    QLineEdit* Tx_NombresAfVol;
    QLineEdit* Tx_ApPaternoAfVol;
    QLineEdit* Tx_ApMaternoAfVol;
    QCheckBox* Ch_AfVolActivo;
    QLineEdit* Tx_Dir;
    QLineEdit* tx_DirNro;
    QLineEdit* tx_DirDpto;
    QComboBox* cb_Region;
    QComboBox* cb_Provinc;
    QComboBox* Cb_Comuna;
    QPushButton* bt_Regiones;
    QLineEdit* Tx_Tel;
    QLineEdit* Tx_Cel;
    QLineEdit* Tx_email;
    QComboBox* Cb_Banco;
    QComboBox* Cb_TCuenta;
    QLineEdit* Tx_NroCta;
    QLineEdit* tx_TasaIndemTE;
    QComboBox* cb_TipoDiscap;
    // ---- buttons ----
    QPushButton* bt_Aceptar;
    QPushButton* Bt_Cancelar;
    QPushButton* Bt_Print;
    QPushButton* Bt_PrtContr;
    QPushButton* Bt_PrtFiniq;
    QPushButton* Bt_InfoComplementaria;
    QPushButton* Bt_ViewMovPersonal;

    // ---- form state ----
    bool bLoading = true;
    int16_t lRc = 2;
    int16_t lOper;
    int32_t idEmpl_;
    int32_t iRegimen = 0;
    std::string FotoDir;
    std::string FotoFile;         // the photo file loaded, a name in FotoDir
    std::string fotoElegida_;     // the picture chosen with "Agregar foto", a full path
    bool bContratNoReg = false;
    bool bChanged = false;
    bool avisandoLista_ = false;  // a pension or health list's check is on screen
    bool bChgContrato = false;
    int32_t FIngresoIni = 0;
    int32_t FTerminoIni = 0;
    int32_t TPlazoIni = -1;
    ClsCombo ExCajaCombo;
    bool bPatronalClick = false;
    bool bRutFormateado = false;
    bool bEdadPension = false;
    bool guardado_ = false;        // a save of this window wrote the row
    // The clerk asked for the stored values after a refused stale save: the
    // card is closed and opened again on the employee (its lists are filled
    // once, when it opens).
    bool reabrir_ = false;
    FilasCargadas cargada_;        // the row as loaded, checked by the save
    DatosEmpleado cargado_;        // the record as loaded (or last saved)
    ResumenEmpleado resumen_;
    // Last, so that it goes first: the boxes' hooks call this window.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
