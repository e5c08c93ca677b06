// "Exportación al Asistente de Importación en DA Ravuzidaruro": a year of
// the open company's pay data handed to the certificate product installed
// beside this program (its folder is the parent of the program folder, its
// year databases in "PAR", its import wizards in "Bin").  The clerk picks
// the commercial year and the certificate; the window checks the product's
// database of the tax year (or goes on under the "NR-Cert" folder of the
// work folder), asks to confirm the pension-taxable amounts, writes the file and
// starts the product's import wizard of that year with the file name, the
// company's RUT and the certificate code.  A missing wizard leaves the file
// for an import by hand and says where it is.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qsr {

class FrmNRCertif : public QDialog {
    Q_OBJECT

public:
    explicit FrmNRCertif(QWidget* parent = nullptr);
    static int32_t Muestra(QWidget* parent);

    // The year proposed for a working month: its year from October on, the
    // year before until September.
    static int32_t AnoPropuesto(int32_t anoMes);
    // The product's database of a tax year, relative to its folder.
    static std::string BaseAnual(int32_t anoTributario);

    // The export of a certificate (1 the annual salary file, 2 the branch
    // file), then the wizard.
    void RunWizard(int16_t codigo);

    const std::string& CarpetaCert() const { return certFolder_; }
    const std::string& Salida() const { return outFolder_; }
    const std::string& NombreSalida() const { return outFileName_; }

private:
    void bt_Export_Click();
    int32_t Ano() const;

    std::string certFolder_;
    std::string yearDbPath_;
    std::string outFolder_;
    std::string outFileName_;

    QComboBox* cb_Ano;
    QComboBox* cb_DJ;
    QCheckBox* Ck_Nombres;
    QListWidget* ls_Mes;
    QPlainTextEdit* tx_Ruts;
    QProgressBar* Bar1;
    QPushButton* bt_Export;
    QPushButton* bt_Abrir;
    QPushButton* bt_Close;
};

}  // namespace qsr
