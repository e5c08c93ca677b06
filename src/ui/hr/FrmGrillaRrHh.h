// The frame both human-resources grid windows share: a name search over an
// editable grid, the box under the grid, the record count and the buttons
// Eliminar, Imprimir, Copiar, Aceptar and Cancelar.  It opens for every
// employee (idEmpl 0) or for one; the search asks before dropping unsaved
// changes (deletions included); Aceptar checks and saves in one
// transaction and, when anything fails, stays open with the rows as they
// were, on the row named.  Closing the window otherwise (title bar, Esc)
// while rows are marked asks "¿Desea grabar los cambios?" (DialogoEdicion);
// Cancelar closes at once and drops them.  Without both PrivRrHh and PrivIngRemu the window
// is read-only (print, copy and close remain).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hr/GrillaRrHh.h"
#include "monthly/GrabaGrilla.h"
#include "payroll/ParamEmpresa.h"
#include "ui/DialogoEdicion.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qsr {

class FEd3Grid;
class ClsPrtFlxGrid;

// Adds the typed text, trimmed, to a grid column's combo when no item holds
// it (compared without regard to case), so that it can be picked again in
// other rows; no item data, the selection unchanged.
void CbAddIfMissing(QWidget* combo, const std::string& text);

// The body both human-resources grid windows show under their search
// frame: the grid, the buttons on its right with the record count, and the
// box under the grid labelled etiquetaCaja.  Built into raiz in this order,
// which is also the tab order.
struct CuerpoRrHh {
    FEd3Grid* Grid;
    QPushButton* bt_Del;
    QPushButton* bt_Prt;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;
    QLabel* La_nRec;
    QLabel* Lb_CurrCell;
    QLineEdit* Tx_CurrCell;
};
CuerpoRrHh ArmaCuerpoRrHh(QWidget* ventana, QVBoxLayout* raiz, const char* etiquetaCaja);

// The same day three months back (the last day of a shorter month): the
// start of the period these windows list by default.
int32_t TresMesesAtras(int32_t dia);

// Marks the grid's current stored row deleted once the clerk confirms (the
// row stays until the save, hidden); false when nothing was marked.
bool EliminaFilaRrHh(FEd3Grid& g, int32_t colIdEmpl, int32_t colNombre, int32_t colClave, int32_t colEstado);

// Prints the grid under titulo once a printer is chosen.  With a question
// the clerk picks the sheet (Sí landscape, No portrait, Cancelar nothing);
// without one it is landscape when apaisado.  anchos gives the printed
// column widths from the grid's and the orientation.  The printer's
// orientation is restored afterwards.
void ImprimeListaRrHh(FEd3Grid* g, const std::string& titulo, const char* pregunta, bool apaisado,
                      const std::function<std::vector<int32_t>(std::vector<int32_t>, bool)>& anchos);

// The grid keys of the human-resources windows beyond the cell editor's:
// Delete (no modifier) deletes the current row as the delete button does,
// while that button is usable; Esc (no modifier) closes the window as its
// title bar does.  True when the key was one of them.
bool TeclaGrillaRrHh(int32_t keyCode, int32_t shift, const QPushButton& botonEliminar,
                     const std::function<void()>& elimina, const std::function<void()>& cierra);

// Refills a grid column's list with the given items (text and data).
void LlenaItemsRrHh(QComboBox* cb, const ItemsLista& items);
// Fills the grid's employee list (every employee, or only idEmpl when it is
// not 0) with the names as the grid shows them.
void LlenaEmpleadosRrHh(QComboBox* cb, int32_t idEmpl);

class FrmGrillaRrHh : public DialogoEdicion {
    Q_OBJECT

public:
    ~FrmGrillaRrHh() override;

    bool UnEmpleado() const { return idEmpl_ > 0; }
    bool Cambiado() const { return cambiado_; }
    FEd3Grid* Grilla() const { return Grid; }

    // The commands, also for tests that act as the clerk would.
    void Bt_Buscar_Click();
    void bt_Del_Click();
    void bt_Ok_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();
    // The save alone (checks, then one transaction); true when it stored.
    bool Graba();

    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);

protected:
    struct Columnas {
        int32_t idEmpl, nombre, clave, estado;
        int32_t caja;       // the column the box under the grid edits in one-employee mode
        int32_t siNo1, siNo2;  // yes/no columns toggled in place (-1 none)
        const char* tabla;     // the table of the rows, keyed by Id within the company
    };
    FrmGrillaRrHh(QWidget* parent, int32_t idEmpl, const char* nombreObjeto, const char* caption,
                  const Columnas& cols, const char* etiquetaCaja, const char* preguntaImpresion);

    // Called once from the subclass's constructor, after its own controls.
    void Inicia();

    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return Graba(); }

    virtual void PreparaGrilla() = 0;
    virtual CargaRrHh CargaGrilla() = 0;
    virtual EditorCelda Editor(int32_t row, int32_t col) const = 0;
    // The column's own after-edit work; false refuses the edit.
    virtual bool DespuesDeEditar(int32_t row, int32_t col, std::string& text) = 0;
    virtual FallaRrHh Chequea() = 0;
    virtual PlanGrabacion Plan() = 0;
    virtual int32_t FilasNuevasAlFinal() const { return 1; }
    // Extra controls of the search frame go here (before the button).
    QHBoxLayout* FilaBusqueda() const { return filaBusqueda_; }
    // The employee picker of the grid's name column.
    void LlenaEmpleados();
    void HabilitaBuscar() ;
    std::string Caption() const;

    QFrame* Fr_Buscar;
    QLineEdit* Tx_Nombre;
    QPushButton* Bt_Buscar;
    FEd3Grid* Grid;
    QLabel* Lb_CurrCell;
    QLineEdit* Tx_CurrCell;
    QLabel* La_nRec;
    QFrame* Fr_Botones;
    QPushButton* bt_Del;
    QPushButton* bt_Prt;
    QPushButton* Bt_CopyExcel;
    QPushButton* bt_Ok;
    QPushButton* bt_Cerrar;

    int32_t idEmpl_ = 0;
    bool cambiado_ = false;
    bool cargaFallida_ = false;
    // The stored rows as the last search read them, for the save's check.
    FilasCargadas cargadas_;

private:
    void CargaYModo();
    void ModoEdicion();
    void MuestraCelda();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void MarcaPrimeraFila();

    Columnas cols_;
    std::string caption_;
    std::string preguntaImpresion_;
    QHBoxLayout* filaBusqueda_ = nullptr;
    bool mostrandoCelda_ = false;
};

}  // namespace qsr
