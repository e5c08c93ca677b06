/*
 * Exercises the grid model and the row helpers built on it: the flex-grid rules for the current
 * cell, selection and clip text; the state column of an editor grid under insert, update and
 * delete; finding and padding rows; the cell-count limit; incremental and type-ahead search; the
 * text copied to the clipboard; and cell formats and copied layout. Most tests build a small
 * editor grid with MakeEditorGrid and PutRow, which put a name in column 0, an amount in 1 and a
 * key in 2, and leave column 3 for the state letter that GridRowDel writes. The type-ahead test
 * fixes the clock and releases it at its end.
 */
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/QsrError.h"
#include "support/TestSupport.h"
#include "grid/GridFormat.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"

using namespace qsr;
using qsr::test::Sink;

namespace {

// An editor grid: heading row, Empleado, Monto, key, state.
void MakeEditorGrid(GridModel& g, int rows) {
    g.SetCols(4);
    g.SetRows(rows);
    // One fixed row holds the headings, so data rows start at 1; with no fixed column every column
    // is data.
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetTextMatrix(0, 0, "Empleado");
    g.SetTextMatrix(0, 1, "Monto");
}

// An empty key marks a row not yet stored, which GridRowDel then treats as new and marks "I".
void PutRow(GridModel& g, int r, const std::string& name, const std::string& key) {
    g.SetTextMatrix(r, 0, name);
    g.SetTextMatrix(r, 1, "1.000");
    g.SetTextMatrix(r, 2, key);
}

}  // namespace

TEST(GridModel, BasicsFollowTheFlexGridRules) {
    GridModel g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    g.SetCols(3);
    g.SetRows(5);
    g.SetRow(2);
    g.SetRowSel(4);
    g.SetCol(1);  // resets ColSel only
    EXPECT_EQ(g.RowSel(), 4);
    g.SetRow(3);  // resets RowSel
    EXPECT_EQ(g.RowSel(), 3);
    // Row 5 is past the last of five rows and row 0 is fixed, so both calls raise QsrError.
    EXPECT_THROW(g.TextMatrix(5, 0), QsrError);
    EXPECT_THROW(g.RemoveItem(0), QsrError);

    g.SetRows(0);  // below the fixed count lowers it
    EXPECT_EQ(g.FixedRows(), 0);

    GridModel c;
    c.SetCols(3);
    c.SetRows(3);
    c.SetTextMatrix(1, 1, "a");
    c.SetTextMatrix(1, 2, "b");
    c.SetTextMatrix(2, 1, "c");
    c.Select(1, 1, 2, 2);
    // Cells are joined by tabs and rows by a bare CR; the empty cell (2,2) still gets its slot,
    // hence the trailing tab.
    EXPECT_EQ(c.Clip(), "a\tb\rc\t");
    c.Select(1, 1, 2, 2);
    // Pasting also takes CR LF as a row break: x and y fill row 1 and z row 2, from the
    // selection's top-left cell.
    c.SetClip("x\ty\r\nz");
    EXPECT_EQ(c.TextMatrix(1, 2), "y");
    EXPECT_EQ(c.TextMatrix(2, 1), "z");
}

TEST(GridRows, RowStatesInsertUpdateDelete) {
    GridModel g;
    MakeEditorGrid(g, 6);
    PutRow(g, 1, "Pérez", "");
    // A row without key becomes "I"; once a key is there the "I" stays.
    GridRowDel(g, 1, "U", -1, -1, true);
    EXPECT_EQ(g.TextMatrix(1, 3), "I");
    g.SetTextMatrix(1, 2, "17");
    GridRowDel(g, 1, "U", -1, -1, true);
    EXPECT_EQ(g.TextMatrix(1, 3), "I");

    PutRow(g, 2, "Soto", "20");
    GridRowDel(g, 2, "U", -1, -1, true);
    EXPECT_EQ(g.TextMatrix(2, 3), "U");

    // A stored row deleted stays, hidden, and one empty row is appended.
    GridRowDel(g, 2, "D", -1, -1, true);
    EXPECT_EQ(g.TextMatrix(2, 3), "D");
    EXPECT_EQ(g.RowHeight(2), 0);
    // Six rows plus the one appended make seven.
    EXPECT_EQ(g.Rows(), 7);

    // A new row deleted goes; the row count stays.
    PutRow(g, 3, "Vera", "");
    // Marked "I", the row is new, so the delete removes it outright: the rows below move up and an
    // empty row keeps the count at 7.
    GridRowDel(g, 3, "I", -1, -1, true);
    GridRowDel(g, 3, "D", -1, -1, true);
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(3, 0), "");
    EXPECT_EQ(g.TextMatrix(2, 0), "Soto");

    // Without hiding, a new row only loses its state.
    PutRow(g, 4, "Lagos", "");
    GridRowDel(g, 4, "U", -1, -1, true);
    GridRowDel(g, 4, "D", -1, -1, false);
    EXPECT_EQ(g.TextMatrix(4, 3), "");
    EXPECT_EQ(g.TextMatrix(4, 0), "Lagos");

    // The only data row of a grid can be deleted too.
    GridModel one;
    MakeEditorGrid(one, 2);
    PutRow(one, 1, "Rojas", "");
    GridRowDel(one, 1, "D", -1, -1, true);
    // The removed row is replaced by an empty one, so the grid still has a data row after its
    // heading.
    EXPECT_EQ(one.Rows(), 2);
    EXPECT_EQ(one.TextMatrix(1, 0), "");
}

TEST(GridRows, DeletingTheSelectionVisitsEachRowOnce) {
    GridModel g;
    MakeEditorGrid(g, 6);
    PutRow(g, 1, "Ana", "");
    PutRow(g, 2, "", "");
    PutRow(g, 3, "Eva", "5");
    PutRow(g, 4, "Luz", "");
    g.SetRow(1);
    g.SetRowSel(3);
    EXPECT_EQ(GridDelSelRows(g, 0, -1, -1), 2);
    // Two rows appended by GridRowDel, two further ones, one new row gone.
    EXPECT_EQ(g.Rows(), 9);
    // Rows 1 and 2 had no key and are gone from above Eva; Eva, stored, moves up to row 2 hidden
    // as "D", and Luz, below the selection, gets no state.
    EXPECT_EQ(g.TextMatrix(2, 0), "Eva");
    EXPECT_EQ(g.TextMatrix(2, 3), "D");
    EXPECT_EQ(g.TextMatrix(3, 0), "Luz");
    EXPECT_EQ(g.TextMatrix(3, 3), "");
    // Redraw is on once GridDelSelRows returns.
    EXPECT_TRUE(g.Redraw());
}

TEST(GridRows, FindRowPadAndLimits) {
    GridModel g;
    MakeEditorGrid(g, 3);
    PutRow(g, 1, "a", "1");
    PutRow(g, 2, "b", "2");
    // Both data rows are filled, so the row returned is a new one: the grid grows from 3 to 4
    // rows.
    EXPECT_EQ(GridFindRow(g, 2, false), 3);
    EXPECT_EQ(g.Rows(), 4);

    // Heading and rows of 255 twips plus a pixel each: 270 a row.
    GridModel tall;
    tall.SetCols(2);
    tall.SetRows(20);
    tall.SetHeight(2000);
    // Twenty rows of 270 twips already pass the height of 2000, so no padding rows are added.
    EXPECT_EQ(GridAddRow(tall, 0), 20);
    EXPECT_EQ(tall.Rows(), 20);
    EXPECT_EQ(GridAddRow(tall, 3), 23);
    EXPECT_EQ(tall.Rows(), 24);

    GridModel shortGrid;
    shortGrid.SetCols(2);
    shortGrid.SetRows(2);
    shortGrid.SetHeight(2000);
    // 15 + 270 + 270 = 555; Int(1 + 1445 / 255) = 6 more.
    EXPECT_EQ(GridAddRow(shortGrid, 0), 8);
    EXPECT_EQ(shortGrid.Rows(), 9);

    GridModel big;
    big.SetRows(3000);
    big.SetCols(100);
    // 3000 rows by 100 columns is 300.000 cells, within the limit; one row more passes it, and the
    // message goes through the sink.
    EXPECT_FALSE(GridMaxCells(big, true));
    big.SetRows(3001);
    Sink().Clear();
    EXPECT_TRUE(GridMaxCells(big, true));
    EXPECT_EQ(Sink().Last(),
              "Esta consulta supera la cantidad máxima de celdas soportada por este objeto.\r\n"
              "Si es posible aplique un filtro y consulte nuevamente.");
}

TEST(GridRows, DataCellsAreFilledInOrder) {
    GridModel g;
    MakeEditorGrid(g, 4);
    PutRow(g, 1, "a", "1");
    // Row 2 is the first empty row below a filled one, so only its first column qualifies.
    EXPECT_TRUE(GridIsDataCell(g, 0, 2, 0));
    EXPECT_FALSE(GridIsDataCell(g, 0, 2, 1));  // left neighbour empty
    EXPECT_FALSE(GridIsDataCell(g, 0, 3, 0));  // row above empty
    EXPECT_FALSE(GridIsDataCell(g, 0, 0, 0));  // heading
}

TEST(GridRows, FindTextIgnoresCaseAndAccentsAndWraps) {
    GridModel g;
    g.SetCols(2);
    g.SetRows(15);
    const char* names[] = {"", "Omar", "María", "Pedro", "MARTA", "Ana María", "ana"};
    for (int r = 1; r < 7; ++r) g.SetTextMatrix(r, 0, names[r]);
    // From row 1 "ma" first hits "María"; from row 3 it hits "MARTA", so case is ignored, and
    // "maria" finding "María" shows accents are too.
    EXPECT_TRUE(GridFindText(g, "ma", 0, 1));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_TRUE(GridFindText(g, "ma", 0, 3));
    EXPECT_EQ(g.Row(), 4);
    EXPECT_TRUE(GridFindText(g, "maria", 0, 1));
    EXPECT_EQ(g.Row(), 2);
    // From row 10 the search goes to the end, then round from the top.
    EXPECT_TRUE(GridFindText(g, "om", 0, 10));
    EXPECT_EQ(g.Row(), 1);
    // A trailing blank asks for one character more.
    EXPECT_FALSE(GridFindText(g, "pe ", 0, 1));
    EXPECT_TRUE(GridFindText(g, "ana ", 0, 1));
    EXPECT_EQ(g.Row(), 6);  // "ana", not "Ana María"
    EXPECT_TRUE(GridFindText(g, "ana m", 0, 1));
    EXPECT_EQ(g.Row(), 5);
    EXPECT_FALSE(GridFindText(g, "", 0, 1));
}

TEST(GridRows, TypeAheadRestartsAfterASecondAndOnEsc) {
    GridModel g;
    g.SetCols(2);
    g.SetRows(6);
    const char* names[] = {"", "Carlos", "María", "Mario", "Marta", "Omar"};
    for (int r = 1; r < 6; ++r) g.SetTextMatrix(r, 0, names[r]);
    // GridSearchReset clears text left by an earlier test, since the typed text is kept between
    // calls.
    SetClockForTests(45356.5);
    GridSearchReset();
    GridKeySearch(g, 'm', 0);
    EXPECT_EQ(g.Row(), 2);
    GridKeySearch(g, 'a', 0);  // "ma" from the row below the hit
    EXPECT_EQ(g.Row(), 3);
    GridKeySearch(g, 'r', 0);
    GridKeySearch(g, 't', 0);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(GridSearchText(), "mart");
    // Two seconds is 2/86400 of a day, past the one-second pause that restarts the search text.
    SetClockForTests(45356.5 + 2.0 / 86400);
    GridKeySearch(g, 'o', 0);  // a new search text
    EXPECT_EQ(GridSearchText(), "o");
    EXPECT_EQ(g.Row(), 5);
    // Key 27, Esc, empties the search text.
    GridKeySearch(g, 27, 0);
    EXPECT_EQ(GridSearchText(), "");
    SetClockForTests(std::nullopt);
}

TEST(GridRows, ClipboardTextIsByteExact) {
    GridModel g;
    g.SetCols(4);
    g.SetRows(6);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const char* rows[][4] = {
        {"Empleado", "RUT", "Monto", "key"},
        {"Núñez \"Pato\"", "12.345.678-5", "1.500", "7"},
        {"Deleted", "1-9", "5", "8"},
        {"", "", "", ""},
        {"", "", "", ""},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(r, c, rows[r][c]);
    // Row 2 and column 3 are hidden by a zero size.
    g.SetRowHeight(2, 0);
    g.SetColWidth(3, 0);
    g.SetRow(4);
    g.SetCol(2);
    // The title loses its outer blanks and ends with CR LF; the hidden row, the hidden key column
    // and the empty rows are left out, and each cell is followed by a tab.
    EXPECT_EQ(GridText(g, "  Préstamos\r\nMes:\tMarzo 2024  ", false, -1, false, false),
              "Préstamos\r\nMes:\tMarzo 2024\r\n"
              "Empleado\tRUT\tMonto\t\r\n"
              "Núñez \"Pato\"\t12.345.678-5\t1.500\t\r\n");
    // A blank title adds no line, and the last flag drops the double quotes from the name.
    EXPECT_EQ(GridText(g, "   ", false, -1, false, true),
              "Empleado\tRUT\tMonto\t\r\nNúñez Pato\t12.345.678-5\t1.500\t\r\n");
    // The current cell and the fixed rows come back.
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    // The whole grid: every cell, hidden ones too.
    EXPECT_EQ(GridText(g, "", true, -1, false, false),
              "Empleado\tRUT\tMonto\tkey\rNúñez \"Pato\"\t12.345.678-5\t1.500\t7\r"
              "Deleted\t1-9\t5\t8\r\t\t\t\r\t\t\t\r\t\t\t");
    // With this flag set, only the title line comes back.
    EXPECT_EQ(GridText(g, "T", true, -1, true, false), "T\r\n");
    // One line per visible column, heading first, then one cell for each visible data row, rows 3
    // to 5 empty, each followed by a tab; the hidden row and key column are skipped.
    EXPECT_EQ(GridTextByCol(g, -1, 1), "Empleado\tNúñez \"Pato\"\t\t\t\t\rRUT\t12.345.678-5\t\t\t\t\r"
                                       "Monto\t1.500\t\t\t\t\r");
    // A key column leaves out data rows without key.
    g.SetColWidth(3, 500);
    g.SetTextMatrix(1, 3, "");
    EXPECT_EQ(GridTextByRow(g, 3, 1), "Empleado\tRUT\tMonto\tkey\t\r\n");
    // A tab or line break inside a name cannot shift a column or a row.
    g.SetTextMatrix(4, 0, "Soto\tPérez\r\nAna");
    g.SetTextMatrix(4, 3, "9");
    // The tab becomes one blank and CR LF two, giving "Soto Pérez  Ana".
    EXPECT_EQ(GridTextByRow(g, 3, 1), "Empleado\tRUT\tMonto\tkey\t\r\nSoto Pérez  Ana\t\t\t9\t\r\n");
    EXPECT_EQ(GridRowText(g, 1), "Núñez \"Pato\"");
    g.SetRow(1);
    g.SetCol(1);
    // The current column's heading is paired with the current cell's text.
    EXPECT_EQ(GridHeaderText(g), "RUT: 12.345.678-5");
}

TEST(GridFormat, CellFormatsAndLayout) {
    GridModel g;
    g.SetCols(6);
    g.SetRows(8);
    g.SetRow(2);
    g.SetCol(1);
    // Row 5 gets bold and the fore colour from column 2 to the last column (-1); column 1 stays
    // plain and the current cell does not move.
    GridFmtCells(g, 5, "b+fc", 0xFF0000, 2, -1);
    for (int c = 2; c < 6; ++c) {
        EXPECT_TRUE(g.CellFormat(5, c).bold);
        EXPECT_EQ(g.CellFormat(5, c).foreColor, 0xFF0000u);
    }
    EXPECT_FALSE(g.CellFormat(5, 1).bold);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    GridFmtCells(g, 3, "ZZ+B", 0, 1, 1);
    EXPECT_TRUE(g.CellFormat(3, 1).bold);

    // Every cell, data row 7 included, gets the fixed back colour.
    GridBackColor(g, -1, -1, 0);
    EXPECT_EQ(g.CellFormat(7, 3).backColor, g.BackColorFixed());
    // A row past the last gives false instead of raising QsrError.
    EXPECT_FALSE(GridBoldCell(g, g.Rows(), 0));
    EXPECT_TRUE(GridBoldCell(g, 5, 2));

    g.SetColAlignment(1, kAlignGeneral);
    g.SetColAlignment(2, kAlignRightCenter);
    // General alignment becomes left-center, a set alignment stays, and the fixed cells are
    // centred.
    GridAlign(g, true);
    EXPECT_EQ(g.ColAlignment(1), kAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(2), kAlignRightCenter);
    EXPECT_EQ(g.FixedAlignment(2), kAlignCenterCenter);

    GridModel w;
    w.SetCols(2);
    w.SetColWidth(0, 1000);
    w.SetColWidth(1, 2000);
    // The columns' 3000 twips plus 360 give 3360.
    EXPECT_EQ(GridAutoWidth(w), 3360);

    GridModel tot;
    g.SetColAlignment(3, kAlignCenterCenter);
    g.SetLeft(120);
    g.SetTop(600);
    g.SetWidth(6000);
    g.SetHeight(3000);
    GridCopyLayout(g, tot, true);
    EXPECT_EQ(tot.Width(), 6000 - 285);
    // Top 3630 is the grid's top 600 plus its height 3000 plus 30, placing the copy just below it.
    EXPECT_EQ(tot.Top(), 3630);
    // Each alignment moves to its top variant.
    EXPECT_EQ(tot.ColAlignment(3), kAlignCenterTop);
    EXPECT_EQ(tot.ColAlignment(2), kAlignRightTop);
    EXPECT_EQ(tot.ColAlignment(1), kAlignLeftTop);
    EXPECT_EQ(tot.Height(), 280);
    g.SetScrollBars(1);
    GridCopyLayout(g, tot, false);
    // With ScrollBars set to 1 the copy keeps the full width instead of being 285 twips narrower.
    EXPECT_EQ(tot.Width(), 6000);
}
