// "Plantillas de documentos (RTF)": the registered document templates of
// the general list or of the open company's own: a name, a document kind
// and the RTF file, which the window copies into the template folder when
// the clerk picks it elsewhere.  The template file can be opened for
// editing and previewed with its tags; rows are added, changed and marked
// for deletion in the grid and "Aceptar" writes them all in one
// transaction.  Only a user with the users' privilege edits.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/PlantillasDoc.h"
#include "ui/DialogoEdicion.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmPlantillasDocs : public DialogoEdicion {
    Q_OBJECT

public:
    enum : int32_t { kColNombre = 0, kColTipo = 1, kColArchivo = 2, kColTipoNum = 3, kColId = 4, kColEstado = 5, kCols = 6 };

    // Loaded, not shown.
    FrmPlantillasDocs(QWidget* parent, bool bEmpr);
    // Shows it modally: 1 after "Aceptar" saved, 2 otherwise.
    static int32_t FEdit(QWidget* parent, bool bEmpr);

    // The grid's events, also for tests that edit as the clerk would.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto);
    // "Aceptar": checks and writes the grid; true when written.
    bool SavePlantillas();

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void Carga();
    void EligeArchivo(int32_t row);
    std::vector<PlantillaDocFila> Filas() const;
    void bt_Del_Click();
    void Bt_EditDoc_Click();
    void Bt_ViewDoc_Click();

    bool bEmpr_;
    std::string carpeta_;
    int32_t resultado_ = 2;

    FEd3Grid* Grid;
    QLineEdit* tx_Info;
    QPushButton* Bt_EditDoc;
    QPushButton* Bt_ViewDoc;
    QPushButton* bt_Del;
    QPushButton* bt_Aceptar;
    QPushButton* Bt_Cancelar;
};

}  // namespace qsr
