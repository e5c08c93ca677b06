// Layout of windows printed as they look: the passes by tag, containers
// that hide, check marks, frames, text boxes and the visible part of grids.
#include <gtest/gtest.h>

#include <cmath>

#include "grid/GridModel.h"
#include "print/PrtForm.h"
#include "print/PrtPreview.h"

using namespace qsr;

namespace {

PrtFormCtl Ctl(const std::string& kind, const std::string& text, double left, double top, const std::string& tag = "",
               int32_t container = -1) {
    PrtFormCtl c;
    c.kind = kind;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = 2000;
    c.height = 300;
    c.tag = tag;
    c.container = container;
    c.autoSize = true;
    return c;
}

struct Printed {
    std::string text;
    double x, top;
};

std::vector<Printed> TextsOf(const PrtPreviewDoc& doc) {
    std::vector<Printed> out;
    for (const auto& pg : doc.Pages().pages)
        for (const auto& op : pg.ops)
            if (op.kind == PageOp::Text) out.push_back({op.text, op.x1, op.y1 - op.face->Ascent(op.width)});
    return out;
}

const Printed* Find(const std::vector<Printed>& t, const std::string& text) {
    for (const auto& p : t)
        if (p.text == text) return &p;
    return nullptr;
}

}  // namespace

TEST(PrtFormCtls, ControlsPrintByTagAndContainer) {
    PrtFormDesc form;
    form.visible = true;
    form.controls.push_back(Ctl("label", "Segundo", 100, 100));
    form.controls.push_back(Ctl("label", "Primero", 100, 500, "-"));
    form.controls.push_back(Ctl("label", "Nunca", 100, 900, "x"));
    form.controls.push_back(Ctl("frame", "Oculto", 3000, 100, "h"));  // 3: hides what it holds
    form.controls.push_back(Ctl("label", "Dentro de h", 50, 50, "", 3));
    form.controls.push_back(Ctl("frame", "Marco", 3000, 2000, "hide"));  // 5: not printed, contents are
    form.controls.push_back(Ctl("label", "Dentro de hide", 50, 300, "", 5));
    auto hidden = Ctl("label", "Escondido", 100, 1300);
    hidden.visible = false;
    form.controls.push_back(hidden);
    PrtPreviewDoc doc;
    PrtFormCtls(form, doc, false, 500, 100);
    const auto t = TextsOf(doc);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "Primero");  // first pass
    EXPECT_EQ(t[1].text, "Segundo");
    EXPECT_EQ(t[2].text, "Dentro de hide");
    EXPECT_DOUBLE_EQ(t[1].x, 200);
    EXPECT_DOUBLE_EQ(t[1].top, 600);
    EXPECT_DOUBLE_EQ(t[2].x, 3000 + 50 + 100);
    EXPECT_DOUBLE_EQ(t[2].top, 2000 + 300 + 500);

    // A window that is not shown prints its hidden controls too.
    form.visible = false;
    PrtPreviewDoc all;
    PrtFormCtls(form, all, false, 0, 0);
    EXPECT_NE(Find(TextsOf(all), "Escondido"), nullptr);
}

TEST(PrtFormCtls, MarksBoxesAndTheLowestPoint) {
    PrtFormDesc form;
    form.visible = true;
    auto tick = Ctl("checkbox", "Afecto", 100, 100);
    tick.value = 1;
    auto right = Ctl("checkbox", "Derecha", 100, 600);
    right.alignment = 1;
    auto box = Ctl("textbox", "12.345", 100, 1000);
    auto frame = Ctl("frame", "", 100, 1500);
    frame.borderStyle = 1;
    form.controls = {tick, right, box, frame};
    PrtPreviewDoc doc;
    PrtFormCtls(form, doc, false, 0, 0);
    const auto t = TextsOf(doc);
    ASSERT_NE(Find(t, "[x]"), nullptr);
    ASSERT_NE(Find(t, "[  ]"), nullptr);
    // Marks and captions sit half a blank in, as the box's caption does.
    EXPECT_DOUBLE_EQ(Find(t, "[x]")->x, 100 + std::nearbyint(doc.TextWidth(" ") / 2));
    // The caption of a box on the right starts at the control's left.
    EXPECT_NEAR(Find(t, "Derecha")->x, 100 + std::nearbyint(doc.TextWidth(" ") / 2), 1e-6);
    EXPECT_NEAR(Find(t, "[  ]")->x, 100 + std::nearbyint(doc.TextWidth(" ") / 2) + 2000 - doc.TextWidth("[  ]"), 1e-6);
    // Text box text: 23 device pixels in, 2 down.
    EXPECT_NEAR(Find(t, "12.345")->x, 100 + std::nearbyint(23 * kPrtTwipsPerPixel), 1e-6);
    EXPECT_NEAR(Find(t, "12.345")->top, 1000 + std::nearbyint(2 * kPrtTwipsPerPixel), 1e-6);
    // A bordered frame without caption: closed top edge; the lowest point is its bottom.
    int edges = 0;
    for (const auto& op : doc.Pages().pages[0].ops)
        if (op.kind == PageOp::Line && op.y1 == 1560 && op.y2 == 1560) ++edges;
    EXPECT_EQ(edges, 1);
    EXPECT_EQ(doc.CurrentY(), 1560 + 300);
}

TEST(PrtFormGrid, PrintsTheVisiblePartOfAGrid) {
    GridModel g;
    g.SetCols(3);
    g.SetRows(30);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetTextMatrix(0, 0, "Código");
    for (int r = 1; r < 30; ++r) g.SetTextMatrix(r, 0, "Fila " + std::to_string(r));
    g.SetTopRow(5);
    PrtFormDesc form;
    form.visible = true;
    auto grid = Ctl("msflexgrid", "", 500, 500);
    grid.width = 3000;
    grid.height = 5 * (255 + 15);  // the heading row and four rows
    grid.grid = &g;
    form.controls.push_back(grid);
    PrtPreviewDoc doc;
    PrtFormCtls(form, doc, false, 0, 0);
    std::string shown;
    for (const auto& p : TextsOf(doc)) shown += p.text + "|";
    EXPECT_EQ(shown, " Código | Fila 5 | Fila 6 | Fila 7 | Fila 8 |");
}

TEST(PrtForm, FormPagePrinter) {
    PrtFormDesc form;
    form.visible = true;
    form.controls.push_back(Ctl("label", "Cabecera", 100, 50, "-"));
    PrtPreviewDoc doc;
    int32_t x = -1;
    EXPECT_EQ(PrtForm(form, doc, x, false, 0, 0), 0);  // only tagged controls: 0
    EXPECT_EQ(doc.CurrentY(), 0);

    auto frame = Ctl("frame", "Datos", 100, 100);
    frame.visible = false;
    form.controls.push_back(frame);                              // 1: invisible container
    form.controls.push_back(Ctl("label", "Oculta", 10, 10, "", 1));
    auto combo = Ctl("combobox", "Sin elegir", 100, 800);
    form.controls.push_back(combo);
    auto marco = Ctl("frame", "Datos", 100, 1200);
    form.controls.push_back(marco);
    PrtPreviewDoc d2;
    const int32_t y = PrtForm(form, d2, x, false, 0, 0);
    const auto t = TextsOf(d2);
    EXPECT_EQ(Find(t, "Oculta"), nullptr);
    EXPECT_EQ(Find(t, "Sin elegir"), nullptr);
    ASSERT_NE(Find(t, "Datos"), nullptr);
    EXPECT_DOUBLE_EQ(Find(t, "Datos")->x, 100 + 120);
    // The top edge leaves a gap for the caption.
    const double gap = d2.TextWidth("Datos") + 180;
    bool gapEdge = false;
    for (const auto& op : d2.Pages().pages[0].ops)
        if (op.kind == PageOp::Line && op.y1 == 1260 && op.y2 == 1260 && std::fabs(op.x1 - (100 + gap)) < 1e-6)
            gapEdge = true;
    EXPECT_TRUE(gapEdge);
    EXPECT_EQ(y, 1260 + 300);  // the frame's right edge ends at its bottom
    EXPECT_EQ(x, 100 + 2000);
}
