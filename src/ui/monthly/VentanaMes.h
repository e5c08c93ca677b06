// What the month-wide entry windows of health plans, daily attendance and
// Sunday hours share on screen: the month, year and cost-centre lists as
// they are filled, the loaded month read from them, the buttons, and the
// grid printed under the window's caption and the loaded month.  The
// monthly entry frame fills its lists and makes its buttons here too.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;
class QDialog;
class QFrame;
class QPushButton;
class QWidget;

namespace qsr {

class FEd3Grid;

// The twelve months and the years: the month and year of anoMesIni when it
// is above 0, else of the open company's working month (today's without
// one); the years reach nAnosExtra further back.
void LlenaMesAno(QComboBox* cbMes, QComboBox* cbAno, int32_t anoMesIni, int32_t nAnosExtra);
// The month the two lists show (year * 100 + month).
int32_t AnoMesListas(QComboBox* cbMes, QComboBox* cbAno);
// "(todos)" first (selected), the open company's cost centres the user may
// see, and "(sin Centro de Costo)" when he is not restricted.
void LlenaCCostos(QComboBox* cb);

// The window's object name, caption, the listing's small font (the grid's
// widths are twips for it) and the size grip.
void PreparaVentanaMes(QDialog* w, const char* nombre, const char* caption);

// The filter strip at the top, Frame1: "Mes:", "Año:", "C. Costo:" with
// their lists and "Buscar", laid out from the left.
struct FiltrosMes {
    QFrame* frame = nullptr;
    QComboBox* cbMes = nullptr;
    QComboBox* cbAno = nullptr;
    QComboBox* cbCCosto = nullptr;
    QPushButton* btBuscar = nullptr;
};
FiltrosMes CreaFiltrosMes(QWidget* ventana);

QPushButton* BotonMes(QWidget* padre, const char* nombre, const char* caption, const char* tip = "");
QComboBox* ListaMes(QWidget* padre, const char* nombre);

// Prints the grid through the grid printer after the printer dialog: the
// caption and the month as titles, the columns as wide as on screen
// (hidden ones left out), no totals; the printer's defaults put back.
void ImprimeGridMes(FEd3Grid& g, const std::string& caption, int32_t anoMes);

// The spreadsheet copy's heading: the caption, the company, the month and,
// when ccosto is not empty, the cost centre.
std::string TituloCopiaMes(const std::string& caption, int32_t anoMes, const std::string& ccosto);

}  // namespace qsr
