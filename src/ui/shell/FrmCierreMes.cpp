// The month-close command (see FrmCierreMes.h).
#include "ui/shell/FrmCierreMes.h"

#include <QApplication>
#include <QWidget>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/PayrollContext.h"

namespace qsr {

bool MP_CierreMes_Click(QWidget* /*mainWindow*/, const std::function<void()>& muestraEmpresa) {
    try {
        return CierreMes(Payroll(), muestraEmpresa, [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    return false;
}

}  // namespace qsr
