// The scaled grid-listing printer: the rows of a grid printed as a ruled
// table below what the caller already printed on the page, with the
// columns widened or narrowed by the print scale of the settings
// (Opciones/PrtFactX), the window's title on every page, and a closing
// block with the signer's line and name, a footer text and a signature
// picture.  The extended payslip prints its detail with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "print/PageSurface.h"

namespace qsr {

// Returns the table width, or 0 for an empty listing ("Listado vacío.").
//  YPos: in, the y below which the title goes; out, the final y.  XPos:
//        out, the final x.
//  ColW: out, the printed width of every grid column.
//  NombreFirma empty: no closing block.  FinDoc -1 ends the document, -2
//        prints "Continua >>>" and ends it, other values leave it open.
//  ImFirma (may be null) is placed at the last rule's left end plus
//        (FirmPosX, FirmPosY), the company's signature offsets.
// A table wider than the page is narrowed, with its body font, to fit.
int32_t PrtGridScaled(PageSurface& prt, const GridModel& Grid, const std::string& TituloPag, int32_t& YPos,
                      int32_t& XPos, bool bFecha, std::vector<int32_t>& ColW, bool bCourier, int32_t ColClave,
                      const std::string& TextoPie, const std::string& NombreFirma, int32_t FinDoc,
                      int32_t NLineasPie, bool bTitulo, const std::string& NomFont, double TamFont,
                      const PagePicture* ImFirma, double FirmPosX, double FirmPosY);

// The horizontal print scale of the settings: Opciones/PrtFactX of the
// program's INI file, kept when strictly between 0 and 2, else 1.
double PrtFactX();

// One text on the footer line (Height - 1500) at PosX in Times New Roman 8;
// the font is put back.
void PrtFootText(PageSurface& prt, const std::string& Texto, double PosX);

}  // namespace qsr
