// The window-to-PDF renderer: a window's controls, described window-free as
// the form printers take them (PrtFormDesc of print/PrtForm.h: kind, tag,
// visibility, place in twips, containers, texts, fonts, colours, pictures,
// grids), drawn onto one A4 portrait page scaled so that the window and its
// left margin fill the page's width.  The payslip windows render their PDFs
// through it.
//
// Tags choose what is drawn: "h" or "-" never; a digit is the control's
// layer; anything else is layer 0.  Passes run from primerPaso to
// ultimoPaso; pass -1 draws every layer.  A hidden control is drawn when
// its tag starts with "0" (passes 0 and -1) or it is of layer 1 (pass 1):
// logos and signatures a window keeps hidden on screen.  Grids are drawn
// even when hidden.  Layer-1 controls drawn after a grid move with the rows
// the grid actually drew (the receipt text and signature under a payslip).
#pragma once

#include <cstdint>
#include <string>

#include "print/PrtForm.h"

namespace qsr {

// What FormToPdf answers besides 0 (written) and libHaru's save codes.
inline constexpr int32_t kPdfSinDocumento = 1;

// Renders the form into archivo (replaced when it exists, only once the new
// file is complete).  grabar 0 builds the document and writes nothing.
// Margins in twips.  ultimaFilaGrid goes to GridToPdf (-1: the rows that fit
// the grid's height).  proteger encrypts the file: it opens without a
// password and allows printing and copying only (a random owner password,
// never kept).  Returns 0 when written, kPdfSinDocumento when no document
// could be made, else the save's error code; every failure has been shown
// (Informa) and logged.
int32_t FormToPdf(const PrtFormDesc& form, const std::string& archivo, bool grabar, int16_t margenSup,
                  int16_t margenIzq, int16_t primerPaso, int16_t ultimoPaso, int16_t ultimaFilaGrid, bool proteger);

}  // namespace qsr
