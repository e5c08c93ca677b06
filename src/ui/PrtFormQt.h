// Printing a window as it looks: reads a Qt window's controls (kind, Tag,
// visibility, place in twips, texts, fonts, alignment, check state,
// pictures and grids) into the plain description that the form printers
// lay out, and prints it.
#pragma once

#include <cstdint>

#include "print/PageSurface.h"
#include "print/PrtForm.h"

class QWidget;

namespace qsr {

// The window's controls in creation order, containers before what they hold.
PrtFormDesc PrtFormDescOf(QWidget* form);

// Prints the window by its controls' tags (target null: the program's
// printer), shifted by the margins; ends the document when endDoc.  On
// return the target's CurrentY is the lowest point printed.
void PrtFormCtls(QWidget* form, bool endDoc, int32_t topMargin, int32_t leftMargin, PageSurface* target = nullptr);

// The form page printer on a window (prt null: the program's printer).
int32_t PrtForm(QWidget* form, int32_t& outX, bool bEndDoc, int32_t yOff, int32_t xOff, PageSurface* prt = nullptr);

}  // namespace qsr
