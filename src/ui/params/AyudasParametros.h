// Small helpers the legal-table windows share: the month picker strip and
// the year list of the monthly editors, and the reading of a grid cell's
// number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;

namespace qsr {

class FEd3Grid;
struct PayrollContext;

// The editable grid of a legal-table window: named Grid, at least
// ancho × alto pixels.
FEd3Grid* NuevaGrid(QWidget* ventana, int ancho, int alto);

// The month picker strip of a monthly editor: a group box named Frame1,
// added to raiz, with "Mes:" cb_Mes, "Año:" cb_Ano (the year first with
// anoPrimero), "Buscar" bt_Buscar and a stretch.  A change of month or year
// runs alCambiar; the button runs alBuscar.
struct SelectorMes {
    QComboBox* mes = nullptr;
    QComboBox* ano = nullptr;
    QPushButton* buscar = nullptr;
};
SelectorMes NuevoSelectorMes(QWidget* ventana, QBoxLayout* raiz, bool anoPrimero, const std::function<void()>& alCambiar,
                             const std::function<void()>& alBuscar);
// The same strip with its three controls put in the window's members.
void PonSelectorMes(QWidget* ventana, QBoxLayout* raiz, bool anoPrimero, const std::function<void()>& alCambiar,
                    const std::function<void()>& alBuscar, QComboBox*& cb_Mes, QComboBox*& cb_Ano,
                    QPushButton*& bt_Buscar);

// Fills the year list of a monthly editor (AnosEditorMes) and selects the
// working year, or the current year.
void LlenaCbAno(QComboBox* cb, const PayrollContext& ctx, int32_t extra);

// Fills a month picker: the working month's month, or the current one
// without a working month, and the monthly editor's years (one more back).
void LlenaMesYAno(QComboBox* cb_Mes, QComboBox* cb_Ano);

// The month (yyyymm) a month picker shows.
int32_t AnoMesSelector(QComboBox* cb_Mes, QComboBox* cb_Ano);

// The number of a cell typed or shown with the regional separators; empty
// for an empty (or blank) cell.
std::optional<double> NumeroCelda(const std::string& texto);

// The cell's number as the editor shows it: no thousands separators, the
// regional decimal comma, no trailing zeros.
std::string NumeroEdicion(const std::string& texto);

// The light yellow of a value fetched from outside.
inline constexpr uint32_t kColorObtenido = 0xC0FFFF;

}  // namespace qsr
