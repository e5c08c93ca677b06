// The month-close command (see FrmCierreMes.h).
#include "ui/shell/FrmCierreMes.h"

#include <QApplication>
#include <QWidget>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "net/indicators/LecturaWeb.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/PayrollContext.h"

namespace qsr {

bool MP_CierreMes_Click(QWidget* /*mainWindow*/) {
    try {
        // The readers keep why each value could not be read; the close
        // lists what the new month lacks, and the reasons go with it.
        TomaFallasLectura();
        const ResultadoCierreMes r = CierreMes(Payroll(), [](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
        const std::vector<EstadoLectura> fallas = TomaFallasLectura();
        if (r.ok && !r.noObtenidos.empty() && !fallas.empty())
            Informa({TipoAviso::Informacion, TextoFallasLectura(fallas)});
        return r.ok;
    } catch (const std::exception& e) {
        SetErr(e);
        MsgErr(e.what());
    }
    return false;
}

}  // namespace qsr
