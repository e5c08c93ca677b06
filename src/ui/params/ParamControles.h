// Small pieces the windows of company parameters and reference lists share:
// named controls made in one line and the reading and writing of boxes.
#pragma once

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace qsr::uiparam {

QLineEdit* Caja(QWidget* parent, const char* nombre, int32_t largo = 0);
QComboBox* Lista(QWidget* parent, const char* nombre, bool editable = false);
QCheckBox* Marca(QWidget* parent, const char* nombre, const char* caption);
QLabel* Etiqueta(QWidget* parent, const char* texto, const char* nombre = nullptr);

// The trimmed text of a box.
std::string Texto(const QLineEdit* e);
// A number as the clerk types it: decimal comma, no thousands points, no
// trailing zeros (12,5; 120).
std::string NumeroTexto(double v);
void PonTexto(QLineEdit* e, const std::string& s);

}  // namespace qsr::uiparam
