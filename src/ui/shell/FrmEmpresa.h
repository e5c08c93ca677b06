// The company window "Datos Empresa": creates a company (empty, or
// prefilled from the accounting program or the sister product) and edits
// the open one.  It writes the company row; a new company also gets its
// first month and, with separate company files, its own file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/EmpresaExt.h"
#include "ui/BoxEntryHook.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

struct DatosEmpresa;
class GuardadoEnCurso;

class FrmEmpresa : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int16_t { kNueva = 1, kEditar = 2 };
    enum class Origen : uint8_t { Ninguno, Contabilidad, ProductoNR };

    // The window loaded in its mode (and prefilled from the record), not shown.
    FrmEmpresa(QWidget* parent, int16_t modo, Origen origen = Origen::Ninguno, const EmpresaExtRecord& ext = {});

    // Show the window modally: 1 when it closed after a save through
    // "Aceptar" or "Inst. Benéficas y Otros...", 2 otherwise.  FEdit
    // announces the saved company data (Cambio::DatosEmpresa).  FNew leaves
    // a created company as EmpresaActual (with its own file as the session's
    // database) for the caller to open; FNewContab and FNewNR create it
    // without opening it: the company open before stays open.
    static int16_t FNew(QWidget* parent);
    static int16_t FEdit(QWidget* parent);
    static int16_t FNewContab(QWidget* parent, const EmpresaExtRecord& ext);
    static int16_t FNewNR(QWidget* parent, const EmpresaExtRecord& ext);

    int16_t Resultado() const { return resultado_; }

    // The checks before saving; true when the data may be saved.
    bool ValidaEmpresa();
    // Saves (creating the company in new mode); false when nothing could be
    // saved.  The save is on its way since enCurso began (a new company's
    // checks look for another company of the RUT): it ends it once stored
    // or given up.
    bool GrabaEmpresa(GuardadoEnCurso& enCurso);
    // ValidaEmpresa and GrabaEmpresa, one save from the checks' first read.
    bool ValidaYGraba();
    // The RUT boxes' check when left: true when the box may be left.
    bool ChkRutBox(QLineEdit* box, bool numeroPositivo);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    QLineEdit* tx_Rut;
    QLineEdit* Tx_Razon;
    QLineEdit* Tx_Giro;
    QLineEdit* Tx_Dir;
    QLineEdit* tx_DirNro;
    QLineEdit* Tx_DirOfi;
    QComboBox* cb_Region;
    QComboBox* cb_Provinc;
    QComboBox* Cb_Comuna;
    QLineEdit* tx_Telefono;
    QLineEdit* tx_Fax;
    QLineEdit* Tx_email;
    QLineEdit* tx_Web;
    std::array<QPushButton*, 2> bt_Webemail;
    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QCheckBox* ck_Vigente;
    QLabel* la_CCostos;
    QPushButton* bt_Regiones;
    QPushButton* bt_Inst;
    QLineEdit* tx_CtaBanco;
    QLineEdit* tx_ConvenioXD;
    QPushButton* bt_GetConvenio;
    QLineEdit* Tx_RutRep;
    QLineEdit* Tx_NomRep;
    QPushButton* bt_Aceptar;
    QPushButton* Bt_Cancelar;

    void bt_Aceptar_Click();
    void bt_Inst_Click();
    void bt_GetConvenio_Click();
    void bt_Webemail_Click(int index);


    void Construye();
    void Form_Load();
    void CargaEmpresa();
    void Prefill();
    void LlenaCiudades();
    void LlenaComunas();
    void Privilegio();
    int32_t PrimerMes() const;
    DatosEmpresa Datos() const;
    void ActualizaEmpresaActual(const DatosEmpresa& d);
    static int16_t NuevaImportada(QWidget* parent, Origen origen, const EmpresaExtRecord& ext);

    int16_t modo_;
    Origen origen_;
    EmpresaExtRecord ext_;
    int16_t resultado_ = 2;
    // "Rut inválido." for a RUT box's text that is none (with
    // numeroPositivo also one of number 0); "" when taken, empty or locked.
    std::string RutInvalido(const QLineEdit* box, bool numeroPositivo) const;

    // Last: the RUT boxes' leave reaches the window's members.
    DesarmaGanchos desarmaGanchos_{this};
};

}  // namespace qsr
