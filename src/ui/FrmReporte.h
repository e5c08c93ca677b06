// The frame the report windows share: a strip of period and filter
// selectors with "Buscar", the read-only result grid (and its totals grid),
// "Imprimir", "Copiar" and "Cerrar".  The window builds its report as it
// opens (load, then search); a change of selector only marks the shown
// result stale (the rows stay) until "Buscar" builds it again.  Print goes
// through the process-wide grid printer, whose defaults are put back after
// every print; copy puts the title lines and the grids' tab-separated text on
// the clipboard, also with Ctrl+C or Ctrl+Insert in the grid.  Refusals are
// the warning sound alone, through the message sink.
//
// A window derives from it, creates the controls it has with the helpers
// below (names as the windows use them), and gives its loader, its print
// titles and its copy text.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qsr {

class FlexGrid;

// The cost-centre selector: with bTodos, "(todos)" (-1, selected), the open
// company's cost centres in force that the user may see, and "(sin Centro
// de Costo)" (-2) for a user not limited to some.
void FillCbCCosto(QComboBox* combo, bool bTodos);

class FrmReporte : public QDialog {
    Q_OBJECT

public:
    ~FrmReporte() override;

protected:
    FrmReporte(QWidget* parent, const char* nombre, int32_t anchoTwips, int32_t altoTwips);

    // ---- building the window (positions and sizes in twips) ----
    static void Ubica(QWidget* w, int32_t x, int32_t y, int32_t ancho, int32_t alto);
    QComboBox* NuevoCombo(const char* nombre, int32_t x, int32_t y, int32_t ancho);
    QPushButton* NuevoBoton(const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho,
                            int32_t alto, const char* tooltip = "");
    QLabel* NuevaEtiqueta(const char* texto, int32_t x, int32_t y, int32_t ancho, const char* nombre = "");
    QCheckBox* NuevoCheck(const char* nombre, const char* caption, int32_t x, int32_t y, int32_t ancho,
                          const char* tooltip = "");
    FlexGrid* NuevoGrid(const char* nombre, int32_t x, int32_t y, int32_t ancho, int32_t alto);
    // The control's changes mark the result stale.
    void Selector(QComboBox* combo);
    void Selector(QCheckBox* check);
    // The working month's month selected (the current month without one).
    void LlenaMeses();

    // ---- the frame's behaviour ----
    // Builds the report as the window opens (unless buscar is false: the
    // window waits for "Buscar"): the window's load ends here.
    void Abre(bool buscar = true);
    // Current (true): print and copy usable, search not; stale: the opposite.
    virtual void EnableResult(bool actual);
    bool Actual() const;
    virtual void Cargar() = 0;
    // bt_Buscar's click: the loader, then the current state.
    virtual void bt_Buscar_Click();
    // Print: nothing for an empty result (first data row's first cell
    // blank), then the window's own checks, the printer dialog, the titles,
    // the print and the printer's defaults.
    virtual void bt_Prt_Click();
    virtual bool PuedeImprimir() { return true; }
    virtual void SetPrtTitles() = 0;
    // Beep when print finds nothing to print.
    bool beepSinDatos_ = false;
    // Copy: the window's condition, then the clipboard.
    virtual void Bt_CopyExcel_Click();
    virtual bool PuedeCopiar();
    virtual std::string TextoCopia() = 0;
    // The copy key in the grid.
    virtual void Grid_KeyDown(int32_t keyCode, int32_t shift);
    // The title lines every copy starts with: the caption, the company's
    // name and "Mes: " tab month and year.
    std::string TituloCopia() const;
    bool SinDatos() const;
    static void Beep();

    QComboBox* cb_Mes = nullptr;
    QComboBox* cb_Ano = nullptr;
    QComboBox* Cb_CCosto = nullptr;
    QPushButton* bt_Buscar = nullptr;
    QPushButton* bt_Prt = nullptr;
    QPushButton* Bt_CopyExcel = nullptr;
    FlexGrid* Grid = nullptr;
};

}  // namespace qsr
