// The editor of the shared institution and code lists: "Lista de A.F.P.",
// "Isapres", "Lista de Mutuales de Seguridad", "Cajas ex Regimen",
// "Entidades Financieras APV", "Lista de Bancos", "Zonas", the COVID
// insurers and the countries.  One window
// class; the list it edits (columns, code widths, name rules, messages,
// links) is a row of the table of lists (params/ListasInstituciones.h).
// Rows are added and changed in the grid, never deleted; "Aceptar" checks
// every row and writes the marked ones in one transaction.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "params/ListasInstituciones.h"
#include "ui/DialogoEdicion.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qsr {

class FEd3Grid;

class FrmListaInst : public DialogoEdicion {
    Q_OBJECT

public:
    // The list's window, loaded, not shown.
    FrmListaInst(QWidget* parent, const DefLista& lista);
    // Shows the window of the list named (FrmListaAfp, FrmListaZonas, ...)
    // modally: 1 when "Aceptar" saved, 2 otherwise.
    static int16_t Muestra(QWidget* parent, const std::string& ventana);

    // The checks and the save of "Aceptar"; true when saved.
    bool SaveLista();

    // The grid's events, for tests that edit as the clerk does.
    void Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind);
    void Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel);

protected:
    // Rows typed and not saved: closing otherwise than with Cancelar asks.
    bool HayCambiosSinGrabar() override;
    bool GrabaAlCerrar() override;

private:
    void Construye();
    void LoadGrid();
    std::vector<FilaLista> Filas() const;
    int32_t ColClave() const { return static_cast<int32_t>(def_.columnas.size()); }
    int32_t ColEstado() const { return ColClave() + 1; }
    void bt_Aceptar_Click();

    const DefLista& def_;
    FEd3Grid* Grid;
    QPlainTextEdit* tx_Info = nullptr;
    QPushButton* bt_Aceptar;
    QPushButton* bt_Cerrar;
    FilasCargadas cargadas_;  // the list as loaded, checked by the save
};

}  // namespace qsr
