// "Configuración Empresa": the open company's options (payslip format and
// header, logo and signature pictures, the days and dates the payslip shows,
// how gratification and 31-day months are counted, the footer, list and
// month-close behaviours).  The check boxes and the save walk the one option
// table (app/TablaOpciones.h); the window edits a copy of the session's
// options, and the session takes it only once the rows are committed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "app/EmpConfig.h"
#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qsr {

struct OpcionDef;

class FrmConfigEmpr : public DialogoEdicion {
    Q_OBJECT

public:
    // Loaded from the session's options, not shown.
    explicit FrmConfigEmpr(QWidget* parent = nullptr);
    // Shows it modally: 1 when the options were saved (and announced), 2
    // otherwise.
    static int16_t FEdit(QWidget* parent);

    // The checks and the save of "Aceptar"; true when saved.
    bool SaveConfig();

protected:
    void showEvent(QShowEvent* event) override;
    // A box the clerk changed, or another logo or signature picked.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    enum class Imagen : uint8_t { Logo, Firma };

    void Construye();
    void Form_Load();
    void Ck_Click(const OpcionDef& o, bool marcado);
    void Op_PrtLiq_Click(int16_t formato);
    void Op_Encab_Click(int16_t encab);
    void bt_Imagen_Click(Imagen tipo);
    void bt_Ok_Click();
    void Avisa(const std::string& texto, bool informacion);
    QCheckBox* Box(const char* nombre) const;
    std::string Caption(const char* nombre) const;

    QTabWidget* SSTab1;
    std::map<std::string, QCheckBox*> marcas_;  // the option boxes by control name
    QCheckBox* ck_MsgAsigFam;
    std::array<QRadioButton*, 2> Op_PrtLiq;
    std::array<QRadioButton*, 4> Op_Encab;
    QPushButton* bt_Logo;
    QLabel* La_Logo;
    QPlainTextEdit* tx_Info;
    QLineEdit* Tx_PieLiq;
    QLineEdit* Tx_SueldoBase;
    QPushButton* bt_Firma;
    std::array<QLineEdit*, 3> tx_FirmPos{};  // indexes 1 (X) and 2 (Y)
    QPushButton* bt_Cerrar;
    QPushButton* bt_Ok;

    std::string logo_;            // the logo file being edited
    std::string firma_;           // the signature file being edited
    int16_t encab_ = 0;           // the header layout chosen
    int16_t formato_ = 1;         // the payslip format chosen
    bool cargando_ = false;       // the controls are being filled
    std::string pendiente_;       // a message to show once the window is up
    // The options as stored when the window loaded them (the session's
    // record read again), which the window shows and its save is checked
    // against.
    EmpConfigRecord base_;
    FilasCargadas cargadas_;
};

}  // namespace qsr
