// The main window's "Cierre mes..." command: the month close of the open
// company (payroll/EmpresaMantCierre.h) under the hourglass pointer; the
// main window follows through the change it announces.
#pragma once

class QWidget;

namespace qsr {

// True when the month was closed.
bool MP_CierreMes_Click(QWidget* mainWindow);

}  // namespace qsr
