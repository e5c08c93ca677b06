// Registration of the document and cheque windows: the document dialog
// other windows open for one employee, the template and field lists, the
// word-processor choice, the cheque layout window and the cheque dialog.
#pragma once

#include <string>

class QWidget;

namespace qsr {

void RegistraDocumentosCheques();

// "Definir procesador de texto...": the clerk picks the program that opens
// merged documents; true when one was chosen.
bool SelectWordProcessor(QWidget* parent);

// The template carpeta + archivo merged with the document fields as they
// stand and opened; the window steps aside (minimised) meanwhile and comes
// back as it was, also when the merge fails.  True when the document was
// handed to a program.
bool AbreDocumento(QWidget* ventana, const std::string& carpeta, const std::string& archivo);

}  // namespace qsr
