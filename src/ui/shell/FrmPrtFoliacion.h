// "Foliar Hojas para Timbraje": shows the open company's folio counters,
// takes a range of folios and the paper orientation, prints one numbered
// sheet per folio with the company's identification and, when asked,
// advances the last-printed counter (only after the sheets were printed).
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "ui/shell/FrmFoliacion.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qsr {

class PageSurface;
struct EmpresaActualRecord;

// Prints the folio sheets desde..hasta on the surface, in the orientation
// (1 portrait, 2 landscape), and ends the document; the surface's
// orientation is put back and its font left at Arial 9.
void ImprimeFolios(PageSurface& prt, const EmpresaActualRecord& empresa, int32_t desde, int32_t hasta,
                   int16_t orientacion);

class FrmPrtFoliacion : public QDialog, public CajasFolios {
    Q_OBJECT

public:
    // Loaded (counters shown, range proposed), not shown.
    explicit FrmPrtFoliacion(QWidget* parent = nullptr);
    static void Muestra(QWidget* parent);

    void LoadFolios();
    // The range checks; true when the range may be printed.
    bool ValidaRango();
    // Lets the clerk choose the printer and prints; false when nothing was
    // printed (printer choice cancelled).
    bool PrtFolios();
    void Bt_Print_Click();
    void Bt_Mod_Click();

    QLineEdit* Tx_Desde;
    QLineEdit* Tx_Hasta;
    std::array<QRadioButton*, 2> Op_Orientacion;  // 0 "Vertical", 1 "Horizontal"
    QCheckBox* Ch_Prt;
    QPushButton* Bt_Print;
    QPushButton* Bt_Cancel;
    QPushButton* Bt_Mod;

private:
    int16_t Orientacion() const;
};

}  // namespace qsr
