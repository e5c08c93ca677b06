// The process-wide grid printer and its set-up helpers.
#include "print/PrtGridSetup.h"

#include <cmath>

#include "common/Numbers.h"
#include "common/Rut.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Sets the name, title and heading font lists and the Arial 8 cell font. SetPrtGridDefaults later
// clears GrFontName and sets GrFontSize to -1 but leaves the three lists alone, so the cell font
// chosen here lasts only until the first reset.
void StartUpFonts(ClsPrtFlxGrid& p) {
    p.FntNombres({PrtFont{"Arial", 9, false, false}});
    p.FntTitulos({PrtFont{"Arial", 14, false, false}});
    p.FntEncabezados({PrtFont{"Arial", 10, false, false}});
    p.GrFontName = "Arial";
    p.GrFontSize = 8;
}

}  // namespace

ClsPrtFlxGrid& gPrtFlxGrid() {
    // The lambda runs once, on the first call, and every later call returns the same object. It is
    // created with new and held only by a static pointer, so no destructor runs for it when the
    // process exits.
    static ClsPrtFlxGrid* printer = [] {
        auto* p = new ClsPrtFlxGrid();
        StartUpFonts(*p);
        return p;
    }();
    return *printer;
}

// Every option is written on prt, but the last three resets (format column, buffered headings,
// Obs) go to the process-wide printer; when prt is gPrtFlxGrid() both refer to the same object.
void SetPrtGridDefaults(ClsPrtFlxGrid& prt) {
    prt.CallEndDoc = -1;
    prt.ColObligatoria = 1;
    prt.PrintHeader = true;
    prt.EsContinuacion = false;
    prt.GrFontName.clear();
    prt.GrFontSize = -1;
    prt.TotFntBold = true;
    prt.InitPag = -1;
    prt.CellHeight = 0;
    prt.FmtCol = -1;
    prt.PrintFecha = true;
    // One window's listing must not leak into the next window's print.
    prt.SetTitulos({""});
    prt.SetEncabezados({""});
    prt.SetEncabezadosCont({""});
    // A single zero width, so no column width from the last listing survives.
    prt.SetColWi({0});
    prt.SetTotal({""});
    prt.NTotLines = 1;
    prt.lbMsg = true;
    prt.FixedCols = -1;
    prt.Grid = nullptr;
    prt.Im_Logo.reset();
    prt.UseCustomHeader = false;
    prt.EvPrtHeader = nullptr;
    prt.SplitCol = 0;
    prt.GrCellHeight = 0;
    prt.TabEncabezados = 0;
    prt.PrintNumPag = true;
    prt.PrintHora = false;
    prt.UseCourier = 0;
    prt.PermitirMasDe1Franja = false;
    prt.LeftMargin = 100;
    prt.RightMargin = 600;
    prt.SetFOOTERSIZE(2000);
    ClsPrtFlxGrid& g = gPrtFlxGrid();
    g.FmtCol = -1;
    g.BuffEnc.clear();
    g.Obs.clear();
}

void PrtEncabEmpresa(const PrtEmpresa& emp) {
    // Eight lines are always handed over; entries 4 to 7 stay empty.
    std::vector<std::string> lines(8);
    lines[0] = emp.RazonSoc;
    lines[1] = "RUT:\t" + FmtRut(emp.Rut);
    std::string dir = emp.Direccion;
    // With "Calle 1" and "Centro" the result is "Calle 1, Centro". An empty street gives the
    // commune alone, and an empty commune leaves the street unchanged.
    if (!dir.empty() && !emp.Comuna.empty()) dir += ", " + emp.Comuna;
    else if (dir.empty()) dir = emp.Comuna;
    lines[2] = "Dirección:\t" + dir;
    lines[3] = "Teléfono:\t" + emp.Telefono;
    ClsPrtFlxGrid& g = gPrtFlxGrid();
    g.SetNombres(lines);
    // bMsg is false, so a missing printer raises no warning here; the offset is then 0.
    g.TabNombres = GetPrtTextWidth("Dirección:ww", false);
}

void GetGridColWidths(const GridModel& grid, std::vector<int32_t>& widths, std::vector<std::string>& texts,
                      float factor) {
    // One entry more than the grid has columns; that last width stays 0 and its text stays empty.
    const auto n = static_cast<std::size_t>(grid.Cols()) + 1;
    widths.assign(n, 0);
    texts.assign(n, std::string());
    for (int32_t c = 0; c < grid.Cols(); ++c)
        widths[static_cast<std::size_t>(c)] = CIntVb(static_cast<double>(grid.ColWidth(c)) * factor);
}

}  // namespace qsr
