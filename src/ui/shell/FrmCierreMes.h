// The main window's "Cierre mes..." command: the month close of the open
// company (payroll/EmpresaMantCierre.h) under the hourglass pointer, with
// the main window's refresh of its company labels and menus.
#pragma once

#include <functional>

class QWidget;

namespace qsr {

// True when the month was closed.
bool MP_CierreMes_Click(QWidget* mainWindow, const std::function<void()>& muestraEmpresa);

}  // namespace qsr
