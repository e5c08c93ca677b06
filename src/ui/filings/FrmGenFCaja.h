// The twin windows of the Caja de Compensación files, "Generar Archivos
// para Caja Los Andes" and "Generar Archivos para Caja La Araucana": the
// clerk picks month and year, whether the branch field takes the cost
// centres and whether the file names begin with the company's RUT or its
// name, and "Generar" checks the month's payslips, asks for confirmation,
// registers the working month's fixed-term contract movements and writes
// the Caja's files.  The workers left out are listed in the observations,
// which can be copied (Ctrl+C, Ctrl+Insert) and printed; "Abrir carpeta"
// opens the files' folder.  Only a user with the right to export to
// Previred generates; any user may choose the month and close.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "filings/cajas/CajasComun.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qsr {

class FlexGrid;

class FrmGenFCaja : public QDialog {
    Q_OBJECT

protected:
    FrmGenFCaja(QWidget* parent, const char* nombre, const char* caption, const char* caja, const char* color);

    // The run's options as the controls stand.
    OpcionesCaja Opciones() const;
    // Writes the Caja's files; the observations go to the sink.
    virtual void Genera(const OpcionesCaja& op, ObservacionesSink& obs) = 0;
    // The folder "Abrir carpeta" opens.
    virtual void AbreCarpeta(const OpcionesCaja& op) = 0;

private:
    void Form_Load();
    void SetPrivEdit();
    void SetGrid();
    void bt_Ok_Click();
    void Bt_Folder_Click();
    void bt_Prt_Click();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);

    bool generando_ = false;

    QComboBox* cb_Mes;
    QComboBox* cb_Ano;
    QCheckBox* Ch_CCosto;
    QRadioButton* Op_RUT;
    QRadioButton* Op_RSocial;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* Picture1;
    FlexGrid* Grid;
    QPushButton* bt_Ok;
    QPushButton* Bt_Folder;
    QPushButton* bt_Prt;
    QPushButton* bt_Cancel;
};

// Caja Los Andes: the remuneration file and, when it was generated with
// workers, the convened-deposit and collective-savings files.
class FrmGenFCajaAndes : public FrmGenFCaja {
    Q_OBJECT

public:
    explicit FrmGenFCajaAndes(QWidget* parent);
    // Shows the window modally.  2: the window saves nothing but the
    // movements it registers.
    static int32_t Muestra(QWidget* parent);

protected:
    void Genera(const OpcionesCaja& op, ObservacionesSink& obs) override;
    // The Caja Los Andes folder that holds the month folders.
    void AbreCarpeta(const OpcionesCaja& op) override;
};

// Caja La Araucana: the fixed-width remuneration file.
class FrmGenFCajaAraucana : public FrmGenFCaja {
    Q_OBJECT

public:
    explicit FrmGenFCajaAraucana(QWidget* parent);
    static int32_t Muestra(QWidget* parent);

protected:
    void Genera(const OpcionesCaja& op, ObservacionesSink& obs) override;
    // The month's folder itself.
    void AbreCarpeta(const OpcionesCaja& op) override;
};

}  // namespace qsr
