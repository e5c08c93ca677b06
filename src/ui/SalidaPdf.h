// Printing without a printer: on a machine with no printer installed (or
// when the clerk chose the PDF output in the print dialog without naming a
// file) a print goes to a PDF file, whose name the Save box "Guardar como
// PDF" asks.  SelPrinter (PrtPrinter.h) offers it for every print command.
// The printer forgets the file when its document ends, so that each print
// (a cheque printed without the printer dialog too) asks for its own.
#pragma once

#include <functional>
#include <string>

class QPrinter;
class QWidget;

namespace qsr {

// Asks where to save the PDF and sets the printer to write it; false when
// the clerk cancelled (the printer is then left as it was).
bool EligeArchivoPdf(QPrinter& printer, QWidget* parent = nullptr);
// Only the question: the file the clerk named (with ".pdf" when he gave no
// extension), "" when he cancelled.
std::string EligeNombrePdf(QWidget* parent = nullptr);

// Whether the machine has a printer installed.  Tests replace the answer
// with SetHayImpresorasHook (an empty function restores the real one; while
// a print dialog hook is set and this one is not, printers are taken as
// installed).
bool HayImpresoras();
void SetHayImpresorasHook(std::function<bool()> hook);

}  // namespace qsr
