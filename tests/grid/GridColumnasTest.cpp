// Column layout from one table: widths, alignments and the headings of one
// or two title rows; what the table leaves out stays as it was, and the
// columns beyond it are hidden.
#include <gtest/gtest.h>

#include "grid/GridColumnas.h"
#include "grid/GridModel.h"

using namespace qsr;

namespace {

TEST(GridColumnasTest, DisponeLoListadoYOcultaElResto) {
    GridModel g;
    g.SetCols(5);
    g.SetRows(3);
    g.SetFixedRows(2);
    for (int32_t c = 0; c < 5; ++c) {
        g.SetColWidth(c, 999);
        g.SetColAlignment(c, kAlignCenterCenter);
        g.SetTextMatrix(0, c, "antes");
        g.SetTextMatrix(1, c, "antes");
    }
    DisponeColumnas(g, {{1500, kAlignLeftCenter, "Nombre", "Empleado"},
                        {800, kAlignRightCenter, "Monto"},
                        {0, -1, ""}});
    EXPECT_EQ(g.Cols(), 5);
    const int32_t anchos[] = {1500, 800, 0, 0, 0};
    for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(g.ColWidth(c), anchos[c]) << c;
    EXPECT_EQ(g.ColAlignment(0), kAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(1), kAlignRightCenter);
    EXPECT_EQ(g.ColAlignment(2), kAlignCenterCenter);  // -1 leaves it
    EXPECT_EQ(g.ColAlignment(4), kAlignCenterCenter);  // hidden, not realigned
    EXPECT_EQ(g.TextMatrix(0, 0), "Nombre");
    EXPECT_EQ(g.TextMatrix(1, 0), "Empleado");
    EXPECT_EQ(g.TextMatrix(0, 1), "Monto");
    EXPECT_EQ(g.TextMatrix(1, 1), "antes");  // no second heading given
    EXPECT_EQ(g.TextMatrix(0, 2), "");
    EXPECT_EQ(g.TextMatrix(0, 3), "antes");

    // One title row: a second heading does not reach the first data row.
    GridModel h;
    h.SetCols(2);
    h.SetRows(2);
    h.SetFixedRows(1);
    DisponeColumnas(h, {{100, -1, "A", "B"}});
    EXPECT_EQ(h.TextMatrix(1, 0), "");
    AnchosColumnas(h, {300, 400});
    EXPECT_EQ(h.ColWidth(0), 300);
    EXPECT_EQ(h.ColWidth(1), 400);
    EXPECT_EQ(h.TextMatrix(0, 0), "A");
}

}  // namespace
