// "Generar Archivo para Previred" (or "para la Dirección del Trabajo"): the
// clerk chooses the month, the cost centre and how the file is named, and
// "Generar" writes the month's contribution file (or, for Previred, the
// differences file of the month's re-liquidations and gratifications).  The
// workers left out, and the warnings, are listed in the observations grid,
// which can be copied (Ctrl+C, Ctrl+Insert) and printed; "Abrir carpeta"
// opens the month's folder and "Ver archivo..." shows the file in the
// viewer.  Each time the window becomes active it reports Previred codes
// held by more than one institution.  Only a user with the right to export
// to Previred generates; any user may choose the month and close.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "filings/GenPrevired.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qsr {

class FlexGrid;

class FrmGenFPrevired : public QDialog {
    Q_OBJECT

public:
    // Loaded for the receptor, not shown.
    FrmGenFPrevired(QWidget* parent, ReceptorArchivo receptor);
    // Shows the window modally for "PREVIRED" or "DT" (anything else counts
    // as "DT", as the window always has).  2: the window saves nothing.
    static int32_t FGenFile(QWidget* parent, const std::string& receptor);

    // The older generator of the month's file (GenFilePreviredOld) on the
    // controls as they stand: the observations go to Grid and, when rows
    // were read and the file written, its path to tx_Info.  No command,
    // menu or option of the program runs it; it is public for tests only.
    ResultadoArchivo GenFileSueldos_old();

protected:
    bool event(QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void SetEditState();
    void SetUpGrid();
    void bt_Ok_Click();
    void op_Tipo_Click(int32_t index);
    void Bt_Folder_Click();
    void Bt_ViewFile_Click();
    void bt_Prt_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void Grid_SelChange();
    // The file's options as the controls stand; GetFileName's path.
    OpcionesPrevired Opciones() const;
    std::string GetFileName(bool bGratif) const;
    void Ocupado(bool on);

    ReceptorArchivo receptor_;
    std::string notaPrevired_;  // the Previred note with its "$Tipo$"
    bool cargando_ = true;
    bool generando_ = false;
    // The warning box of the code check takes the activation away and gives
    // it back when it closes: that return is not a new activation.
    bool avisando_ = false;
    bool perdioActivacion_ = false;
    bool volviendoDeAviso_ = false;

    QLabel* la_Tipo;
    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QComboBox* Cb_CCosto;
    QCheckBox* Ch_CCosto;
    QRadioButton* op_Tipo_0;
    QRadioButton* op_Tipo_1;
    QRadioButton* Op_RUT;
    QRadioButton* Op_RSocial;
    QLabel* Pc_Previred;
    QLabel* Pc_DirTrabajo;
    FlexGrid* Grid;
    QLineEdit* tx_Info;
    QPlainTextEdit* Tx_InfoPrevired;
    QPlainTextEdit* Tx_InfoDT;
    QPushButton* bt_Prt;
    QPushButton* Bt_Folder;
    QPushButton* Bt_ViewFile;
    QPushButton* bt_Ok;
    QPushButton* bt_Cancel;
};

}  // namespace qsr
