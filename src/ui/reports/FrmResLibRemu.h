// "Resumen Libro de Remuneraciones": a two-column list of concepts and
// values that another window has computed (the payroll book, the monthly
// payroll sheet) and hands in whole as display text, with the period and
// cost centre it covers.  It copies and prints like the other report
// windows, and whenever it becomes the active window it warns about
// re-liquidations that touch its period.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/LibroRemu.h"
#include "ui/FrmReporte.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qsr {

class FrmResLibRemu : public FrmReporte {
    Q_OBJECT

public:
    // mes 1 to 12, or 0 or below for the whole year ano; idCCosto the
    // caller's cost centre (-1 all), used by the re-liquidation warning;
    // ccosto its text as shown; filas read up to the first with an empty
    // concept (a concept of blanks is a blank line).  Loaded, not shown.
    FrmResLibRemu(QWidget* parent, int16_t mes, int16_t ano, int16_t idCCosto, const std::string& ccosto,
                  const std::string& titulo, const std::vector<FilaResumen>& filas);
    // Shows it modally; returns when it is closed.
    static void FView(QWidget* parent, int16_t mes, int16_t ano, int16_t idCCosto, const std::string& ccosto,
                      const std::string& titulo, const std::vector<FilaResumen>& filas);

protected:
    bool event(QEvent* e) override;

private:
    void Cargar() override {}
    bool PuedeCopiar() override { return true; }
    void SetPrtTitles() override;
    std::string TextoCopia() override;

    int16_t mes_;
    int16_t ano_;
    int16_t idCCosto_;
    QLabel* La_Mes;
    QLineEdit* Tx_Mes;
    QLineEdit* Tx_CCosto;
    QPushButton* bt_Close;
};

}  // namespace qsr
