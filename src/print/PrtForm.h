// Printing a window as it looks on the screen: each visible control at its
// own place on the page (one twip on the window is one twip on paper),
// chosen by its Tag ("-" first pass, empty second pass, "h" never, a
// container tagged "h" hides what it holds).  The window layer describes
// the window's controls in a PrtFormDesc; the layout here is plain.
//
// PrtFormCtls prints texts, check marks, frames, lines, pictures and the
// visible part of grids (the employee sheet and the payslip); PrtForm is
// the simpler form page printer (the extended payslip's heading).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/GridModel.h"
#include "print/PageSurface.h"
#include "print/PrtGridLook.h"

namespace qsr {

// One control of a window, in the window's control order.
struct PrtFormCtl {
    // The control's kind name in lower case: "label", "textbox",
    // "combobox", "checkbox", "optionbutton", "frame", "picturebox",
    // "graph", "line", "msflexgrid", "fed3grid", ... (others print nothing).
    std::string kind;
    std::string name;        // the control's name ("Lb_Empresa_0" for an array's item)
    std::string tag;
    bool visible = true;
    int32_t container = -1;  // index of the control that contains it; -1 the window
    double left = 0;         // twips inside the container
    double top = 0;
    double width = 0;
    double height = 0;
    std::string text;        // caption or text
    std::string toolTip;     // screen only: never printed nor drawn
    bool comboItemSelected = false;  // combo box: an item of its list is chosen
    std::string fontName = "Arial";
    double fontSize = 8.25;
    bool fontBold = false;
    bool fontItalic = false;
    uint32_t foreColor = 0;
    int16_t alignment = 0;   // 0 left, 1 right, 2 centre
    bool autoSize = false;   // labels: false wraps the caption in the label
    bool multiLine = false;  // text boxes: true wraps the text
    int16_t borderStyle = 0; // frames and pictures: 0 none
    int16_t value = 0;       // check and option boxes: 0 not ticked
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // lines, inside the container
    int32_t borderWidth = 1;  // lines
    PagePicturePtr picture;
    const GridModel* grid = nullptr;  // grids
    PrtGridLook gridLook;
};

struct PrtFormDesc {
    bool visible = false;  // the window is shown
    double width = 0;      // the window's outer width in twips (0: unknown)
    std::vector<PrtFormCtl> controls;
};

// Prints the window's controls at the target's page, shifted by the
// margins; ends the document when endDoc.  On return the target's CurrentY
// is the lowest position any printed control left.
void PrtFormCtls(const PrtFormDesc& form, PageSurface& target, bool endDoc, int32_t topMargin,
                 int32_t leftMargin);

// Prints the visible part of one grid control of the window (rows and
// columns as scrolled), continuing on new pages when it runs past the page.
void PrtFormGrid(const PrtFormDesc& form, std::size_t control, PageSurface& target, int32_t topMargin,
                 int32_t leftMargin);

// The form page printer: labels, frames, text boxes, combo boxes with a
// chosen item, check and option boxes and lines, offset by (xOff, yOff).
// Returns the printer's CurrentY after the lowest untagged control (0 when
// none) and gives its CurrentX in outX; ends the document when bEndDoc.
int32_t PrtForm(const PrtFormDesc& form, PageSurface& prt, int32_t& outX, bool bEndDoc, int32_t yOff,
                int32_t xOff);

}  // namespace qsr
