// The month-close command (see FrmCierreMes.h).
#include "ui/shell/FrmCierreMes.h"

#include <QApplication>
#include <QWidget>
#include <optional>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "net/indicators/LecturaWeb.h"
#include "payroll/EmpresaMantCierre.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"

namespace qsr {

bool MP_CierreMes_Click(QWidget* /*mainWindow*/) {
    bool ok = false;
    MuestraError([&ok] {
        // The readers keep why each value could not be read; the close
        // lists what the new month lacks, and the reasons go with it.
        TomaFallasLectura();
        std::optional<RelojEspera> reloj;
        const ResultadoCierreMes r = CierreMes(Payroll(), [&reloj](bool on) {
            if (on)
                reloj.emplace();
            else
                reloj.reset();
        });
        reloj.reset();
        const std::vector<EstadoLectura> fallas = TomaFallasLectura();
        if (r.ok && !r.noObtenidos.empty() && !fallas.empty())
            Informa({TipoAviso::Informacion, TextoFallasLectura(fallas)});
        ok = r.ok;
    });
    return ok;
}

}  // namespace qsr
