// "Importar Empresas desde archivo de texto": companies created in bulk
// from a tab-separated file (see exchange/ImportEmpresas.h).  The run's
// lines go to the note box; no company is opened.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "exchange/LecturaImport.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qsr {

class FrmImpEmpresa : public QDialog {
    Q_OBJECT

public:
    explicit FrmImpEmpresa(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    // Imports the file; the boxes for a refused file go through Informa.
    void ImportEmpresas(const std::string& ruta);

private:
    void Bt_Examinar_Click();

    EntornoImport env_;
    std::string dirDialogo_;
    QLabel* La_Import;
    QPlainTextEdit* Tx_Nota;
    QProgressBar* ProgressBar1;
    QPushButton* Bt_Examinar;
    QPushButton* bt_Descrip;
    QPushButton* Bt_Help;
    QPushButton* bt_Close;
};

}  // namespace qsr
