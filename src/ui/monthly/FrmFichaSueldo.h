// "Ficha Mensual Empleado": one employee's salary card of one month (the
// Sueldos row): salary kind and base, contribution bases, bonus with its
// LRE item, gratification, meal and transport, days and hours, overtime,
// lateness, family allowance (by bracket and loads, or a typed amount),
// extreme zone, heavy work, cost centre, branch and the Law 21.330 and
// 3 % withholding options.  The clerk picks the employee (filtered by cost
// centre) and the month, presses "Buscar", edits and saves with "Grabar"
// (stays open) or "Aceptar" (closes); "Copiar mes anterior" starts the card
// from the previous month's, replacing the stored card only when saved.
//
// The card's record, checks and save are monthly/FichaSueldo.h; this file
// holds the window's states and the field rules live in
// FrmFichaSueldoCampos.cpp.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "monthly/FichaSueldo.h"
#include "ui/BoxEntryHook.h"
#include "ui/ClsCombo.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class GuardadoEnCurso;

// The other overtime hours as the card shows them ("#,###.##", blank for 0).
std::string FmtHorasOtras(double horas);

class FrmFichaSueldo : public DialogoEdicion {
    Q_OBJECT

public:
    // Loaded, not shown.  idEmpl 0: the clerk chooses among the employees
    // of a cost centre; otherwise only that employee.  anoMes 0: the
    // company's working month.
    explicit FrmFichaSueldo(QWidget* parent = nullptr, int32_t idEmpl = 0, int32_t anoMes = 0);
    ~FrmFichaSueldo() override;
    // Shows it modally: 1 after "Aceptar", 2 after "Cancelar" or "Cerrar",
    // 0 when closed from the title bar.
    static int16_t FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes = 0);

    // The save of "Grabar" (the detail windows save the card first through
    // it): the checks, then the card in one transaction.  True when written.
    bool SaveSueldo();
    // The handle of the loaded card: 0 while the month has no stored card.
    int32_t IdSueldos() const { return IdSueldos_; }
    int16_t Resultado() const { return Rc_; }

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    // Window (FrmFichaSueldo.cpp).
    void CreaControles();
    void Form_Load();
    void ClearSueldo();
    void LoadSueldo(bool bCopia);
    FichaSueldo LeeCampos() const;
    void MuestraFicha(const CargaFicha& c, bool bCopia);
    bool ValidaFicha();
    // The card's save, on its way since enCurso began (its checks read the
    // last payment of the Covid insurance), which it ends once the card's
    // transaction is over.
    bool GrabaFicha(GuardadoEnCurso& enCurso);
    void HabilitaDatos(bool bHab);
    void AjustaControles(bool bHab);
    void MarcaCambios(bool bCambio);
    void Cb_CCosto_Click();
    void Seleccion_Click();
    void bt_Buscar_Click();
    void bt_Ok_Click();
    void bt_Save_Click();
    int32_t IdEmpl() const;
    int32_t AnoMesElegido() const;

    // Field rules (FrmFichaSueldoCampos.cpp).
    void ConectaCampos();
    bool FmtCampo(QLineEdit* box, uint8_t decimales);
    void ChkRango(QLineEdit* box, double max);
    void SueldoBase_Sale();
    void Horas_Sale(QLineEdit* box, const char* formato);
    void MinAtraso_Sale();
    void DiasNoTrab_Sale();
    void RebBImptoEx_Sale();
    void ck_AdicAfp_Click();
    void ck_SegCovid_Click();
    void Bt_Copy_Click();

    // Detail hub (FrmFichaSueldoDetalle.cpp): the buttons that open the
    // employee-month's detail windows and the employee record.
    QWidget* CreaBotonesDetalle();
    void AbreDetalle(const char* destino, const std::string& caption);
    void Bt_FichaPers_Click();
    // Unsaved edits on the card (bCambios, or a field changed by hand).
    bool HayCambios();

    // Selection bar.
    QComboBox* cb_Empleado = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* cb_Mes = nullptr;
    QPushButton* bt_Buscar = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QPushButton* bt_Calculadora = nullptr;
    // The card's frames and fields.
    QGroupBox* Fr_Datos[7] = {};
    QComboBox* Cb_TipoSueldo = nullptr;
    QLineEdit* Tx_SueldoBase = nullptr;
    QLineEdit* Tx_ImpSegCes = nullptr;
    QLineEdit* Tx_Bono = nullptr;
    QLabel* la_cb_LreBono = nullptr;
    QComboBox* cb_LreBono = nullptr;
    QLineEdit* Tx_Comision = nullptr;
    QLineEdit* Tx_Gratificacion = nullptr;
    QLineEdit* Tx_Colacion = nullptr;
    QLineEdit* Tx_Movilizacion = nullptr;
    QLineEdit* Tx_ImponSIS = nullptr;
    QLineEdit* Tx_MayorRet = nullptr;
    QLineEdit* tx_RebBImptoEx = nullptr;
    QLineEdit* Tx_DiasNoTrab = nullptr;
    QLineEdit* Tx_DiasLicEmp = nullptr;
    QComboBox* Cb_CCostoEmpl = nullptr;
    QComboBox* cb_Sucursal = nullptr;
    QLineEdit* Tx_HorasSem = nullptr;
    QLineEdit* Tx_DiasSem = nullptr;
    QLineEdit* Tx_DiasMes = nullptr;
    QLineEdit* Tx_HorasExtra50 = nullptr;
    QLineEdit* Tx_HorasExtra100 = nullptr;
    QLineEdit* Tx_nOtrasHorasExtra = nullptr;
    QLineEdit* Tx_OtrasHorasExtra = nullptr;
    QComboBox* Cb_TramoAsigFam = nullptr;
    QLineEdit* Tx_NCargasFam = nullptr;
    QLineEdit* Tx_NCargasMat = nullptr;
    QLineEdit* Tx_NCargasInv = nullptr;
    QLineEdit* Tx_AsigFam = nullptr;
    QComboBox* Cb_PTPesado = nullptr;
    QComboBox* Cb_Zona = nullptr;
    QLineEdit* Tx_MinAtraso = nullptr;
    QCheckBox* ck_AdicAfp = nullptr;
    QCheckBox* ck_SegCovid = nullptr;
    QCheckBox* ck_Afp_Fcs = nullptr;
    QCheckBox* ck_Retenc3P = nullptr;
    QPlainTextEdit* Tx_Nota = nullptr;
    QPushButton* Bt_Copy = nullptr;
    QPushButton* bt_Save = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
    // Detail buttons.
    QPushButton* Bt_Bonos[2] = {};
    QPushButton* Bt_Anticipos = nullptr;
    QPushButton* Bt_Prestamos = nullptr;
    QPushButton* Bt_CargasRetroactivas = nullptr;
    QPushButton* Bt_DiasLibres = nullptr;
    QPushButton* Bt_Licencias = nullptr;
    QPushButton* Bt_MovPers = nullptr;
    QPushButton* Bt_AfiliadoVoluntario = nullptr;
    QPushButton* Bt_AhorroVoluntario = nullptr;
    QPushButton* Bt_APVC = nullptr;
    QPushButton* BT_APVI = nullptr;
    QPushButton* Bt_CredCCAF = nullptr;
    QPushButton* Bt_Descuentos = nullptr;
    QPushButton* Bt_Isapre = nullptr;
    QPushButton* Bt_HrsDomingo = nullptr;
    QPushButton* Bt_FichaPers = nullptr;

    ClsCombo CbEmpl;
    ClsCombo CbZona;
    int32_t IdEmplIni = 0;
    int32_t anoMesIni_ = 0;
    int16_t Rc_ = 0;
    int32_t IdSueldos_ = 0;
    FilasCargadas cargadas_;  // the month's cards as loaded, checked by the save
    bool bCopiaPend = false;
    int32_t idEmplCopia_ = 0;  // the employee of the pending copy
    bool bMesCerrado = false;
    int32_t nDiasMes = 30;
    int32_t AnoMesSel = 0;
    bool bRebLey18156 = false;
    bool bCambios = false;
    bool bAvisoPrevired = false;
    bool bCargando = false;
    bool bTieneResumen = false;
    bool bAsigFamPorTramo = false;
    int32_t FTerminoEmpl = 0;
    int32_t idAfpEmpl_ = 0;
    int32_t avisosCovid_ = 0;
    bool llenando_ = false;  // lists being filled: their clicks are not the clerk's
    // Last, so that it goes first: the boxes' hooks call this window.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
