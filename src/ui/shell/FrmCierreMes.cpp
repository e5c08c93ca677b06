// The month-close command (see FrmCierreMes.h).
#include "ui/shell/FrmCierreMes.h"

#include <QApplication>
#include <QWidget>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/PayrollContext.h"

namespace qsr {

bool MP_CierreMes_Click(QWidget* /*mainWindow*/) {
    try {
        return CierreMes(Payroll(), [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        }).ok;
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    return false;
}

}  // namespace qsr
