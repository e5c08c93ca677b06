// "Imprimir Documentos": one document for one employee.  The clerk picks a
// template of the kind the calling window asks for, from the general list
// or the company's own; the dialog values the document fields for the
// employee and month, merges the template and opens the result in the word
// processor.  For advance certificates it can instead hand the template
// back to the caller, which writes one file per advance ("Generar todos los
// archivos").
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/PlantillasDoc.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qsr {

class FrmPrtDoc : public QDialog {
    Q_OBJECT

public:
    // Result codes: a template chosen for all files gives its idTipoDoc plus
    // kGenerarArchivos, plus kDeEmpresa for a company template.
    static constexpr int32_t kGenerarArchivos = 10000;
    static constexpr int32_t kDeEmpresa = 100000;

    // nombre shown (empty: read from the employee); tipo 0 to 7 (0 every
    // kind); clearWords empties every field before the employee's values;
    // qryDescr (may be null) in: the query of the descriptions list, out:
    // the description chosen, "\r*" for all.  Loaded, not shown.
    FrmPrtDoc(QWidget* parent, const std::string& nombre, int32_t idEmpl, int32_t anoMes, int32_t tipo,
              bool clearWords, std::string* qryDescr);
    // Shows it modally; 0, or the result code of "Generar Archivos".
    static int32_t FEdit(QWidget* parent, const std::string& nombre, int32_t idEmpl, int32_t anoMes, int32_t tipo,
                         bool clearWords, std::string* qryDescr);
    int32_t Resultado() const { return resultado_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CargaPlantillas();
    void Ck_GenAll_Click();
    void bt_Ok_Click();

    int32_t idEmpl_;
    int32_t anoMes_;
    int32_t tipo_;
    bool clearWords_;
    std::string* qryDescr_;
    int32_t resultado_ = 0;
    bool avisado_ = false;
    std::vector<PlantillaDocFila> plantillas_;

    QComboBox* Cb_RTFDoc;
    QCheckBox* ck_bEmpr;
    QLabel* la_bEmpr;
    QLabel* lb_Empleado;
    QGroupBox* Fr_All;
    QCheckBox* Ck_GenAll;
    QLabel* La_Descrip;
    QComboBox* cb_Descrip;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
};

}  // namespace qsr
