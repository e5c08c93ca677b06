// The window all six human-resources registers share (hr/RegistroRrHhDef.h
// holds what each one supplies): a search by name and period above an
// editable grid, the box under the grid that shows the register's long
// text, the record count and the buttons Eliminar, Imprimir, Copiar,
// Aceptar and Cancelar.  Opened for every employee (idEmpl 0, from the
// menu) or for one (from the complementary-data window).
//
// A search asks before dropping unsaved changes (a deletion counts as one);
// Aceptar checks the rows and saves them in one transaction and, when the
// database refuses a row, stays open with every row state kept, on the row
// named.  Closing the window otherwise (its title bar, Esc) while rows are
// marked asks "¿Desea grabar los cambios?" (DialogoEdicion); Cancelar
// closes at once and drops them.  In the grid, Delete is Eliminar and Esc
// closes the window.  A failed load leaves an empty grid that saves nothing.  Without
// both PrivRrHh and PrivIngRemu the window is read-only (print, copy and
// close remain).
#pragma once

#include <cstdint>
#include <string>

#include "hr/RegistroRrHhDef.h"
#include "payroll/FilasCargadas.h"
#include "ui/DialogoEdicion.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmRegistroRrHh : public DialogoEdicion {
    Q_OBJECT

public:
    FrmRegistroRrHh(QWidget* parent, const RegistroRrHhDef& def, int32_t idEmpl);
    ~FrmRegistroRrHh() override;

    const RegistroRrHhDef& Def() const { return def_; }
    bool UnEmpleado() const { return idEmpl_ > 0; }
    bool Cambiado() const { return cambiado_; }
    FEd3Grid* Grilla() const { return Grid; }

    // The commands, also for tests that act as the clerk would.
    void bt_Buscar_Click();
    void bt_Del_Click();
    void bt_Ok_Click();
    void bt_Prt_Click();
    void Bt_CopyExcel_Click();
    // Checks, then saves in one transaction; true when stored.
    bool Graba();

    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel);

protected:
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override { return Graba(); }

private:
    void PreparaGrilla();
    void CargaYModo();
    void ModoEdicion();
    void Grid_EnterCell();
    void Grid_KeyDown(int32_t keyCode, int32_t shift);
    void Grid_EditKeyPress(int16_t& key);
    void Tx_CurrCell_Change();
    void PeriodoPorDefecto();
    void NormalizaAnos();
    EntornoRrHh Entorno() const;

    const RegistroRrHhDef& def_;
    int32_t idEmpl_ = 0;
    bool cambiado_ = false;
    bool cargaFallida_ = false;
    bool mostrandoCelda_ = false;
    // The stored rows as the last search read them, for the save's check.
    FilasCargadas cargadas_;

    QFrame* Fr_Buscar = nullptr;
    QLineEdit* tx_Nombre = nullptr;
    QLineEdit* Tx_Desde = nullptr;
    QLineEdit* Tx_Hasta = nullptr;
    QPushButton* bt_Buscar = nullptr;
    FEd3Grid* Grid = nullptr;
    QLabel* Lb_CurrCell = nullptr;
    QLineEdit* Tx_CurrCell = nullptr;
    QLabel* La_nRec = nullptr;
    QPushButton* bt_Del = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    QPushButton* bt_Ok = nullptr;
    QPushButton* bt_Cerrar = nullptr;
};

}  // namespace qsr
