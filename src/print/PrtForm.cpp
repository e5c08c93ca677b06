// Layout of windows printed as they look: controls by their tags, frames,
// check marks, lines, pictures and the visible part of grids.
#include "print/PrtForm.h"

#include <cmath>

#include "common/Texto.h"
#include "print/PrtText.h"

namespace qsr {

namespace {

// Grid kinds are matched exactly and case-sensitively. Controls of these kinds print no text of
// their own and are drawn by PrtFormGrid.
bool IsGridKind(const std::string& k) {
    return k == "msflexgrid" || k == "fedgrid" || k == "fed2grid" || k == "fed3grid" || k == "fed4grid";
}

// Rounds to the nearest whole value in the current rounding mode, which by default sends halves to
// even: 52.5 becomes 52 and 53.5 becomes 54.
double Whole(double v) { return std::nearbyint(v); }

// Adds the containers' offsets; false when a container hides the control.
bool ContainerOffsets(const PrtFormDesc& form, const PrtFormCtl& ctl, bool honourHideTag, double& cx,
                      double& cy) {
    // The walk goes from the control's container outward. A negative or out-of-range index ends
    // it. The offsets are added to whatever cx and cy already hold.
    int32_t c = ctl.container;
    int guard = 0;
    // The guard stops the walk after 1000 steps, so a cycle of containers cannot loop forever.
    while (c >= 0 && static_cast<std::size_t>(c) < form.controls.size() && guard++ < 1000) {
        const PrtFormCtl& box = form.controls[static_cast<std::size_t>(c)];
        // When hide tags are honoured, a container tagged "h" hides everything nested in it at any
        // depth.
        if (honourHideTag && box.tag == "h") return false;
        // An invisible container hides the control unless hide tags are honoured and the form
        // itself is hidden. In that case container visibility is ignored, just as control
        // visibility is in PrtFormCtls.
        if (!box.visible && (form.visible || !honourHideTag)) return false;
        cx += box.left;
        cy += box.top;
        c = box.container;
    }
    return true;
}

// A frame's outline with its top edge open behind the caption; the print
// position ends at the bottom of the right edge.
void FrameOutline(PageSurface& t, double L, double T, double W, double H, const std::string& caption) {
    // The top edge runs from L to L+60 and resumes at L+gap. For a caption 600 wide, gap is 780,
    // so the edge is open from L+60 to L+780.
    if (!caption.empty()) {
        const double gap = t.TextWidth(caption) + 180;
        t.Line(L, T, L + 60, T);
        t.Line(L + gap, T, L + W, T);
    } else {
        t.Line(L, T, L + W, T);
    }
    t.Line(L, T + H, L + W, T + H);
    t.Line(L, T, L, T + H);
    t.Line(L + W, T, L + W, T + H);
}

// The surface keeps these settings for all later prints until something changes them.
void SetCtlFont(PageSurface& t, const PrtFormCtl& ctl) {
    t.SetFontName(ctl.fontName);
    t.SetFontSize(ctl.fontSize);
    t.SetFontBold(ctl.fontBold);
    t.SetFontItalic(ctl.fontItalic);
    t.SetForeColor(ctl.foreColor);
}

}  // namespace

// Pass 0 prints controls whose tag starts with '-', and pass 1 prints untagged controls, so
// untagged ones land on top. Controls with any other tag never print. maxY records the lowest
// print position reached.
void PrtFormCtls(const PrtFormDesc& form, PageSurface& target, bool endDoc, int32_t topMargin,
                 int32_t leftMargin) {
    double maxY = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const PrtFormCtl& ctl = form.controls[i];
            const bool inPass = pass == 0 ? (!ctl.tag.empty() && ctl.tag[0] == '-') : ctl.tag.empty();
            if (!inPass) continue;
            // Control visibility is checked only when the form is visible. A hidden form prints
            // all its controls.
            if (form.visible && !ctl.visible) continue;

            const std::string& k = ctl.kind;
            std::string text;
            // kindClass 1 selects the textbox inset and 2 selects vertical centring. For pictures
            // it holds the border style instead, where nonzero draws a box.
            int kindClass = 0;
            int16_t align = 0;
            bool wrap = false;
            bool border = false;
            double extra = 0;
            double inset = 0;
            bool known = true;
            if (k == "label") {
                text = ctl.text;
                align = ctl.alignment;
                // A label wraps its text inside its width unless it sizes itself to fit.
                wrap = !ctl.autoSize;
            } else if (k == "textbox") {
                text = ctl.text;
                kindClass = 1;
                align = ctl.alignment;
                wrap = ctl.multiLine;
            } else if (k == "combobox" || k == "checkbox" || k == "optionbutton") {
                text = ctl.text;
                kindClass = 2;
            } else if (k == "frame") {
                text = ctl.text;
                // A frame's caption is pushed 50 pixels right, converted to the surface's units.
                extra = 50 * target.TwipsPerPixelX();
                border = ctl.borderStyle != 0;
            } else if (k == "picturebox" || k == "graph") {
                kindClass = ctl.borderStyle;
            } else if (k != "line" && !IsGridKind(k)) {
                known = false;
            }

            if (known) {
                double cx = 0, cy = 0;
                // A hidden container skips the control entirely, including the maxY update.
                if (!ContainerOffsets(form, ctl, true, cx, cy)) continue;

                // Blank or whitespace-only text prints nothing, but outlines, marks and pictures
                // below are still drawn.
                if (!TrimBlanks(text).empty()) {
                    SetCtlFont(target, ctl);
                    if (kindClass == 1) {
                        // A textbox's text moves 2 pixels down and 23 right. The inset takes those
                        // 23 back out for centred and right alignment.
                        cy += Whole(2 * target.TwipsPerPixelY());
                        cx += Whole(23 * target.TwipsPerPixelX());
                        inset = Whole(23 * target.TwipsPerPixelX());
                    } else if (kindClass == 2) {
                        // Centres the text vertically: a height of 300 and a text height of 195
                        // give Whole(52.5), which is 52.
                        cy += Whole((ctl.height - target.TextHeight(text)) / 2);
                        cx += Whole(target.TextWidth(" ") / 2);
                    }
                    if (k == "checkbox" || k == "optionbutton") {
                        // Unless the mark sits on the right (alignment 1), the caption starts past
                        // the width of "[X]x". Captions of these kinds are always left-aligned.
                        if (ctl.alignment != 1) extra = target.TextWidth("[X]x");
                        align = 0;
                    }
                    const double b = leftMargin + cx + extra;
                    const double tw = target.TextWidth(text);
                    double x = ctl.left + b;
                    // Alignment 2 centres and 1 right-aligns; for example, width 1000 and text 400
                    // give an offset of 300. Wrapped text keeps the box's left edge and leaves
                    // alignment to PrtTextWrap.
                    if (align == 2) x = ctl.left + b - inset + (wrap ? 0 : (ctl.width - tw) / 2);
                    else if (align == 1) x = ctl.left + b - inset + (wrap ? 0 : ctl.width - tw);
                    target.SetCurrentX(x);
                    target.SetCurrentY(ctl.top + topMargin + cy);
                    // The wrap gets the box from x to x plus the width, with a bottom at the
                    // starting Y plus the control's height.
                    if (wrap)
                        PrtTextWrap(align, x, x + ctl.width, text, target, target.CurrentY() + ctl.height);
                    else
                        target.Print(text);
                }

                // cx and cy still carry any offsets added above for non-blank text, so a check
                // mark shares its caption's centred Y.
                const double L = ctl.left + leftMargin + cx;
                const double T = ctl.top + topMargin + cy;
                const double W = ctl.width;
                const double H = ctl.height;
                if (k == "checkbox" || k == "optionbutton") {
                    const std::string mark = ctl.value != 0 ? "[x]" : "[  ]";
                    target.SetFontItalic(false);
                    // With alignment 1 the mark is right-aligned to the control's right edge;
                    // otherwise it starts at the left edge.
                    target.SetCurrentX(ctl.alignment == 1 ? L + W - target.TextWidth(mark) : L);
                    target.SetCurrentY(T);
                    target.Print(mark);
                } else if (k == "frame") {
                    // The draw width is set to 2 even when the frame has no border. The outline
                    // starts 60 below the control's top.
                    target.SetDrawWidth(2);
                    if (border) FrameOutline(target, L, T + 60, W, H, ctl.text);
                } else if (k == "picturebox" || k == "graph") {
                    target.SetCurrentX(L);
                    target.SetCurrentY(T);
                    // A picture is stretched to the control's full size. A border box is added
                    // when the border style is nonzero.
                    if (ctl.picture) target.PaintPicture(*ctl.picture, L, T, W, H);
                    if (kindClass != 0) {
                        target.Line(L, T, L + W, T);
                        target.Line(L + W, T, L + W, T + H);
                        target.Line(L, T + H, L + W, T + H);
                        target.Line(L, T, L, T + H);
                    }
                } else if (k == "line") {
                    // The line's endpoints are offset only by the margins and containers, not by
                    // the control's left and top.
                    target.SetDrawWidth(ctl.borderWidth);
                    target.Line(ctl.x1 + leftMargin + cx, ctl.y1 + topMargin + cy, ctl.x2 + leftMargin + cx,
                                ctl.y2 + topMargin + cy);
                } else if (IsGridKind(k)) {
                    // The grid routine works out its own container offset, and that walk checks no
                    // visibility or hide tags.
                    PrtFormGrid(form, i, target, topMargin, leftMargin);
                }
            }
            // Rounded, so the final position is a whole value.
            if (target.CurrentY() > maxY) maxY = std::nearbyint(target.CurrentY());
        }
    }
    // Output that follows starts from the lowest point any control reached.
    target.SetCurrentY(maxY);
    if (endDoc) target.EndDoc();
}

void PrtFormGrid(const PrtFormDesc& form, std::size_t control, PageSurface& target, int32_t topMargin,
                 int32_t leftMargin) {
    // control must be a valid index into form.controls. A control without a grid model prints
    // nothing.
    const PrtFormCtl& ctl = form.controls[control];
    if (!ctl.grid) return;
    const GridModel& g = *ctl.grid;
    double gx = ctl.left;
    double gy = ctl.top;
    int32_t c0 = ctl.container;
    // Same outward walk as ContainerOffsets, with the same 1000-step cap, but nothing here can
    // hide the grid.
    for (int guard = 0; c0 >= 0 && static_cast<std::size_t>(c0) < form.controls.size() && guard < 1000; ++guard) {
        gx += form.controls[static_cast<std::size_t>(c0)].left;
        gy += form.controls[static_cast<std::size_t>(c0)].top;
        c0 = form.controls[static_cast<std::size_t>(c0)].container;
    }
    // Three heights of "W" in the current font. This is the top position on continued pages and
    // the space kept free at the bottom of each page.
    const double bm = Whole(3 * target.TextHeight("W"));
    const double W = ctl.width;
    const double H = ctl.height;
    const double x0 = leftMargin + gx;
    const double y0 = topMargin + gy;
    // The page's printable height: a grid running below it goes on.
    const double pageH = target.ScaleHeight();

    // The outer top and bottom edges span the grid's full height on the first page.
    target.SetDrawWidth(2);
    target.Line(x0, y0, x0 + W, y0);
    target.Line(x0, y0 + H, x0 + W, y0 + H);

    bool firstPage = true;
    bool pageBegun = true;
    double pl = 0;
    double shift = 0;
    const int32_t fixedRows = g.FixedRows();
    const int32_t fixedCols = g.FixedCols();
    // Fixed rows print first. On reaching fixedRows, r jumps to TopRow, so with 1 fixed row and
    // TopRow 5 the rows go 0, 5, 6 and so on. A thick rule marks the jump.
    for (int32_t r = 0; r < g.Rows(); ++r) {
        bool thick = false;
        if (fixedRows != 0 && r == fixedRows) {
            r = g.TopRow();
            thick = true;
            if (r >= g.Rows()) break;
        }
        // At each page start, pl caps the page at pageH - bm. The first page also stops at the
        // grid's bottom; for example, pageH 15000, bm 600, y0 1000 and H 3000 give pl = min(4000,
        // 14400) = 4000.
        if (pageBegun) {
            const double limit = pageH - bm;
            const double want = firstPage ? y0 + H : bm + H - g.RowPos(r);
            pl = want < limit ? want : limit;
            pageBegun = false;
        }
        // Zero-height rows and rows scrolled above the top are skipped. The first row reaching
        // past the control's height ends the grid, so only rows visible in the control print.
        if (g.RowHeight(r) == 0) continue;
        if (g.RowPos(r) < 0) continue;
        if (g.RowPos(r) + g.RowHeight(r) > H) break;
        target.SetDrawWidth(thick ? 2 : 1);
        double rowY = y0 + g.RowPos(r) - shift;
        target.Line(x0, rowY, x0 + W, rowY);
        // CurrentY is still the previous row's bottom. Once it passes pl, a new page starts, and
        // shift maps this row to bm; later rows subtract the same shift.
        if (target.CurrentY() > pl) {
            target.NewPage();
            shift = y0 + g.RowPos(r) - bm;
            rowY = bm;
            firstPage = false;
            pageBegun = true;
            target.SetDrawWidth(thick ? 2 : 1);
            target.Line(x0, rowY, x0 + W, rowY);
        }
        // Saved so the vertical rules after the cells use this row's width, whatever the cell
        // prints change.
        const int32_t drawWidth = target.DrawWidth();

        // Collects the columns that get a left rule, including hidden zero-width ones.
        std::vector<int32_t> visited;
        for (int32_t c = 0; c < g.Cols(); ++c) {
            // Columns mirror the rows: after the fixed columns, c jumps to LeftCol, and a column
            // reaching past the width W ends the row.
            if (fixedCols != 0 && c == fixedCols) {
                c = g.LeftCol();
                if (c >= g.Cols()) break;
            }
            if (g.ColWidth(c) == 0) {
                visited.push_back(c);
                continue;
            }
            if (g.ColPos(c) + g.ColWidth(c) > W) break;
            visited.push_back(c);
            const std::string& cell = g.TextMatrix(r, c);
            target.SetCurrentY(rowY);
            if (TrimBlanks(cell).empty()) {
                // Blank cells still print from rowY, so the row's bottom is read the same way for
                // every column.
                target.Print();
                continue;
            }
            const GridCellFormat& cf = g.CellFormat(r, c);
            // Each cell is padded with a space on both sides. Font size comes from the grid's
            // look, while bold, italic and colour come from the cell.
            std::string text = " " + cell + " ";
            target.SetFontSize(ctl.gridLook.fontSize);
            target.SetFontBold(cf.bold);
            target.SetFontItalic(cf.italic);
            target.SetForeColor(cf.foreColor);
            // Fixed rows use the column's fixed alignment; other rows use its normal alignment.
            const int16_t a = r < fixedRows ? g.FixedAlignment(c) : g.ColAlignment(c);
            // For a 1200-wide column and 500-wide text, room is 1190, and centring adds (1190 -
            // 500) / 2 = 345.
            const double room = g.ColWidth(c) - 10;
            const double tw = target.TextWidth(text);
            double x = x0 + g.ColPos(c);
            if (a == kAlignCenterCenter) x += (room - tw) / 2;
            else if (a == kAlignRightCenter) x += room - tw;
            target.SetCurrentX(x);
            target.SetCurrentY(rowY);
            // Text wider than room is cut to the length FitText returns. A negative room is
            // treated as 0.
            if (tw > room) text.resize(target.FitText(text, room < 0 ? 0 : room));
            target.Print(text);
        }
        // With no columns printed, the row's bottom is its own top.
        if (visited.empty()) target.SetCurrentY(rowY);
        const double rb = target.CurrentY();
        target.SetDrawWidth(drawWidth);
        target.Line(x0, rowY, x0, rb);
        // The right edge extends 100 below the row.
        target.Line(x0 + W, rowY, x0 + W, rb + 100);
        for (int32_t c : visited) {
            // The column rule at the first scrolled column is thick. Rules run from the grid's top
            // on this page, y0 or bm, down to the row's bottom.
            target.SetDrawWidth(fixedCols != 0 && c == g.LeftCol() ? 2 : 1);
            target.Line(x0 + g.ColPos(c), firstPage ? y0 : bm, x0 + g.ColPos(c), rb);
        }
        target.SetCurrentY(rb);
    }
    // The grid's bottom edge is shifted into the current page's coordinates.
    target.Line(x0, y0 + H - shift, x0 + W, y0 + H - shift);
}

// Prints text, lines, frames and check marks, but no pictures or grids. Pass 0 takes only controls
// tagged exactly "-", and pass 1 takes untagged ones. It returns the final Y rounded, and outX
// gets the final X.
int32_t PrtForm(const PrtFormDesc& form, PageSurface& prt, int32_t& outX, bool bEndDoc, int32_t yOff,
                int32_t xOff) {
    double maxY = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const PrtFormCtl& ctl : form.controls) {
            if (pass == 0 ? ctl.tag != "-" : !ctl.tag.empty()) continue;
            // Invisible controls are skipped whether or not the form is visible.
            if (!ctl.visible) continue;
            const std::string& k = ctl.kind;
            std::string txt;
            double extraX = 0;
            bool printable = true;
            if (k == "label" || k == "checkbox" || k == "optionbutton") txt = ctl.text;
            else if (k == "frame") {
                txt = ctl.text;
                extraX = 120;
            } else if (k == "textbox") txt = ctl.text;
            else if (k == "combobox") txt = ctl.comboItemSelected ? ctl.text : std::string();
            else if (k != "line") printable = false;
            if (!printable) continue;

            double dx = 0, dy = 0;
            // Hide tags are ignored here, and any invisible container hides the control.
            if (!ContainerOffsets(form, ctl, false, dx, dy)) continue;

            if (!TrimBlanks(txt).empty()) {
                SetCtlFont(prt, ctl);
                // Textbox text is centred vertically in the control's height.
                if (k == "textbox") dy += std::nearbyint((ctl.height - prt.TextHeight(txt)) / 2);
                // Frames and combo boxes always print left-aligned.
                int16_t align = (k == "frame" || k == "combobox") ? 0 : ctl.alignment;
                if (k == "checkbox" || k == "optionbutton") {
                    if (ctl.alignment != 1) extraX = prt.TextWidth("[X]x");
                    align = 0;
                }
                const double L = ctl.left + dx + xOff + extraX;
                const double tw = prt.TextWidth(txt);
                prt.SetCurrentX(align == 2 ? L + (ctl.width - tw) / 2 : align == 1 ? L + ctl.width - tw : L);
                prt.SetCurrentY(ctl.top + dy + yOff);
                prt.Print(txt);
            }

            const double L0 = ctl.left + dx + xOff;
            if (k == "line") {
                prt.SetDrawWidth(ctl.borderWidth);
                prt.Line(ctl.x1 + dx + xOff, ctl.y1 + dy + yOff, ctl.x2 + dx + xOff, ctl.y2 + dy + yOff);
            } else if (k == "frame") {
                prt.SetDrawWidth(2);
                // The 60 is added after the caption has printed, so it moves only the outline and
                // the check mark code below is not reached for frames.
                dy += 60;
                FrameOutline(prt, L0, ctl.top + dy + yOff, ctl.width, ctl.height, ctl.text);
            } else if (k == "checkbox" || k == "optionbutton") {
                const std::string mark = ctl.value != 0 ? "[x]" : "[  ]";
                prt.SetFontItalic(false);
                prt.SetCurrentX(ctl.alignment == 1 ? L0 + ctl.width - prt.TextWidth(mark) : L0);
                prt.SetCurrentY(ctl.top + dy + yOff);
                prt.Print(mark);
            }
            // Only untagged controls can lower maxY, so "-" tagged controls never move the
            // returned position.
            if (ctl.tag.empty() && prt.CurrentY() > maxY) maxY = std::nearbyint(prt.CurrentY());
        }
    }
    prt.SetCurrentY(maxY);
    const auto y = static_cast<int32_t>(std::nearbyint(prt.CurrentY()));
    outX = static_cast<int32_t>(std::nearbyint(prt.CurrentX()));
    if (bEndDoc) prt.EndDoc();
    return y;
}

}  // namespace qsr
