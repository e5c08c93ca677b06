// Registration of the document and cheque windows (see DocumentosCheques.h).
#include "ui/reports/DocumentosCheques.h"

#include <QApplication>

#include "common/Clock.h"
#include "common/Msg.h"
#include "payroll/ConfigLoaders.h"
#include "reports/DocRtf.h"
#include "ui/DlgHelpers.h"
#include "ui/MenuComandos.h"
#include "ui/reports/FrmConfigCheque.h"
#include "ui/reports/FrmFieldDocum.h"
#include "ui/reports/FrmPlantillasDocs.h"
#include "ui/reports/FrmPrtCheque.h"
#include "ui/reports/FrmPrtDoc.h"

namespace qsr {

bool SelectWordProcessor(QWidget* parent) {
    OpenDlgInfo info;
    info.DialogTitle = "Seleccionar Procesador de Texto";
    // Programs carry no extension here: any file may be the program.
    info.Filter = "Todos los archivos (*)|*";
    info.FileName = ExtRtf.OpenCmd;
    const std::string elegido = PrtDialog(parent, info);
    return DefineProcesadorTexto(elegido);
}

bool AbreDocumento(QWidget* ventana, const std::string& carpeta, const std::string& archivo) {
    Qt::WindowStates estado = ventana->windowState();
    const VentanaDoc aparte{[ventana, &estado] {
                                estado = ventana->windowState();
                                ventana->setWindowState(estado | Qt::WindowMinimized);
                                DoEvents();
                            },
                            [ventana, &estado] { ventana->setWindowState(estado); }};
    return PrtRTFDoc(carpeta, archivo, "~CN", "", aparte);
}

void RegistraDocumentosCheques() {
    // One document for one employee: modo the document kind, texto the
    // employee's name, respuesta the advance descriptions' query in and the
    // chosen description out.
    SetAbreVentana("FrmPrtDoc.FEdit", [](QWidget* p, const ArgsVentana& a) {
        return FrmPrtDoc::FEdit(p, a.texto, a.idEmpl, a.anoMes, a.modo, !a.conservaCamposDoc, a.respuesta);
    });
    // One cheque: id the proposed number, texto the payee, titulo the
    // reference, monto the amount; today's date, the bank left to the clerk.
    SetAbreVentana("FrmPrtCheque.FPrint", [](QWidget* p, const ArgsVentana& a) {
        FrmPrtCheque::Datos d;
        d.numCheque = a.id;
        d.fecha = static_cast<int32_t>(Now());
        d.nombre = a.texto;
        d.ref = a.titulo;
        d.valor = a.monto;
        return FrmPrtCheque::FPrint(p, d);
    });
    SetAbreVentana("FrmConfigCheque", [](QWidget* p) { return FrmConfigCheque::Muestra(p); });
    SetAbreVentana("FrmFieldDocum", [](QWidget* p) { return FrmFieldDocum::Muestra(p); });
    SetAbreVentana("FrmPlantillasDocs.FEdit:0", [](QWidget* p) { return FrmPlantillasDocs::FEdit(p, false); });
    SetAbreVentana("FrmPlantillasDocs.FEdit:1", [](QWidget* p) { return FrmPlantillasDocs::FEdit(p, true); });
    SetComandoMenu("MC_ProcTexto", [](FrmMain&, int16_t) { SelectWordProcessor(QApplication::activeWindow()); });
}

}  // namespace qsr
