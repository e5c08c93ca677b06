// Registration of the document and cheque windows: the document dialog
// other windows open for one employee, the template and field lists, the
// word-processor choice, the cheque layout window and the cheque dialog.
#pragma once

class QWidget;

namespace qsr {

void RegistraDocumentosCheques();

// "Definir procesador de texto...": the clerk picks the program that opens
// merged documents; true when one was chosen.
bool SelectWordProcessor(QWidget* parent);

}  // namespace qsr
