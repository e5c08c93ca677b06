// Small pieces many windows build with: a link label and its click.
#pragma once

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace qsr {

// A label that looks and acts like a link (mouse and keyboard, the pointing
// hand), with its object name; alClic, when given, runs on every click.
QLabel* NuevoEnlace(QWidget* parent, const char* nombre, const QString& texto, std::function<void()> alClic = {});

}  // namespace qsr
