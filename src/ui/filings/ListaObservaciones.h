// The observation list the filing windows (Previred, Cajas) show beside a
// generated file: its layout, its print and its copy, one way for all.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;
class QWidget;

namespace qsr {

class FlexGrid;

// Two columns, the person and the observation, one empty row under the heading.
void PreparaListaObservaciones(FlexGrid& grid, const char* titulo0, int32_t ancho0, int32_t ancho1);
// Prints the list under the window's caption; nothing when it is empty or the
// printer choice is cancelled.
void ImprimeObservaciones(QWidget* ventana, FlexGrid* grid);
// The copy key: the list with the window's caption and the month chosen.
void CopiaObservaciones(QWidget* ventana, FlexGrid& grid, const QComboBox* cbMes, const QComboBox* cbAno);

}  // namespace qsr
