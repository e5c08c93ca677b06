/*
 * Tests list, combo and grid filling against a temporary database of 20 banks. ClsCombo binds to a
 * QComboBox or QListWidget and fills it from a query whose first column is the shown text and
 * whose later columns become keys read by ItemData and List2. The free helpers (FillList, the Cb
 * functions, FillComboAnos, FillListFecha) fill Qt controls directly. Tests that build year lists
 * pin the clock with SetClockForTests and restore it with nullopt. The grid test sets the shared
 * DbSession.Db and resets it at the end. Sink gathers shown messages and beeps so tests can check
 * them.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "db/DbEngine.h"
#include "db/DbSession.h"
#include "support/TestSupport.h"
#include "ui/ClsCombo.h"
#include "ui/FEd3Grid.h"
#include "ui/GridFill.h"
#include "ui/ListFill.h"
#include "ui/ListHelpers.h"

using namespace qsr;
using qsr::test::Sink;
using qsr::test::TempDir;

namespace {

// A small database with 20 banks: Nombre, id, Codigo.
struct BankDb {
    // Declared before db, so the database is destroyed before the temporary folder that holds its
    // file.
    TempDir dir;
    DbRef db;
    BankDb() {
        DbOpenOptions o;
        o.create = true;
        db = OpenDatabase((dir / "t.db").string(), o);
        ExecSql(db, "CREATE TABLE Bancos (idBanco INTEGER, Nombre TEXT, Codigo TEXT, Extra TEXT)");
        // Ids 1 to 20 are stored in upper case as 'BANCO NUMERO i' with code 'Ci'; the tests
        // expect the shown text in mixed case.
        for (int i = 1; i <= 20; ++i)
            ExecSql(db, "INSERT INTO Bancos VALUES (" + std::to_string(i) + ", 'BANCO NUMERO " +
                            std::to_string(i) + "', 'C" + std::to_string(i) + "', 'x')");
    }
};

}  // namespace

TEST(ClsCombo, FillAndSelectByKey) {
    BankDb b;
    QComboBox box;
    ClsCombo cb;
    cb.SetControl(&box);
    cb.AddItem("(Todos)", "0");
    EXPECT_EQ(cb.FillCombo(b.db, "SELECT Nombre, idBanco, Codigo FROM Bancos ORDER BY idBanco", "7", true, -1), 0);
    EXPECT_EQ(cb.ListCount(), 21);
    EXPECT_EQ(cb.ListIndex(), 7);
    EXPECT_EQ(cb.Valor(), "Banco Numero 7");
    EXPECT_EQ(cb.ItemData(-1), "7");
    EXPECT_EQ(cb.List2(-1), "C7");
    // The key is matched after trimming its spaces, and the found index is returned.
    EXPECT_EQ(cb.SelItem(" 12 "), 12);
    EXPECT_EQ(cb.List2(-1), "C12");
    // An unknown key returns -1; afterwards the current item's key reads "-1" and its extra
    // columns read empty.
    EXPECT_EQ(cb.SelItem("99"), -1);
    EXPECT_EQ(cb.ItemData(-1), "-1");
    EXPECT_EQ(cb.List2(-1), "");
    EXPECT_EQ(cb.Matrix(2, -1), "");

    // The key -1 preselects the first item; a limit stops after limit + 1.
    QComboBox other;
    ClsCombo limited;
    limited.SetControl(&other);
    // With a limit of 5 the fill stops after 6 rows and returns -3; a query on a missing table
    // returns -2.
    EXPECT_EQ(limited.FillCombo(b.db, "SELECT Nombre, idBanco FROM Bancos", "-1", false, 5), -3);
    EXPECT_EQ(limited.ListCount(), 6);
    EXPECT_EQ(limited.ListIndex(), 0);
    EXPECT_EQ(limited.FillCombo(b.db, "SELECT Nombre FROM Nada", "", false, -1), -2);

    // Sorting the control keeps each item's columns.
    other.model()->sort(0, Qt::DescendingOrder);
    // After the model is sorted each item's keys still follow its text, so the moved item still
    // reports key 1.
    const int32_t i = limited.FindText("banco numero 1");
    EXPECT_EQ(limited.ItemData(i), "1");
}

TEST(ClsCombo, RemovingAnItemRemovesItsKeys) {
    QListWidget list;
    ClsCombo cb;
    cb.SetControl(&list);
    cb.AddItem("Uno", "1", "u");
    cb.AddItem("Dos", "2", "d");
    cb.AddItem("Tres", "3", "t");
    // Removing index 1 also drops its keys, so the later items keep their own keys, not those of
    // their old neighbours.
    cb.RemoveItem(1);
    EXPECT_EQ(cb.FindItem("2", 1), -1);
    cb.AddItem("Cuatro", "4");
    // The item added after the removal does not take the keys of "Tres".
    EXPECT_EQ(cb.ItemData(1), "3");
    EXPECT_EQ(cb.List2(1), "t");
    EXPECT_EQ(cb.ItemData(2), "4");
    EXPECT_EQ(cb.List2(2), "");

    // After SetNumList(4) the keys read empty, and asking for column 5 throws QsrError.
    cb.SetNumList(4);
    EXPECT_EQ(cb.ItemData(0), "");
    EXPECT_THROW(cb.Matrix(5, 0), QsrError);
}

TEST(ClsCombo, MultiSelectKeysAndWrongControls) {
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    ClsCombo cb;
    cb.SetControl(&list);
    cb.AddItem("(todas)", "0");
    for (const char* k : {"1", "2", "3", "12", "123"}) cb.AddItem(std::string("Item ") + k, k);
    // Keys match whole values only: "3,12" selects indices 3 and 4 but not "1", "2" or "123"; the
    // current index ends on the last match.
    cb.SetSel("3,12");
    EXPECT_FALSE(cb.Selected(1));
    EXPECT_FALSE(cb.Selected(2));
    EXPECT_TRUE(cb.Selected(3));
    EXPECT_TRUE(cb.Selected(4));
    EXPECT_FALSE(cb.Selected(5));
    EXPECT_EQ(cb.ListIndex(), 4);
    EXPECT_EQ(cb.SelCount(), 2);
    cb.SetSel("");
    EXPECT_EQ(cb.SelCount(), 0);

    Sink().Clear();
    QLineEdit text;
    ClsCombo unbound;
    // A line edit is refused with a message, leaving no control, and AddItem then returns -1 and
    // beeps.
    unbound.SetControl(&text);
    EXPECT_EQ(Sink().Last(), "Tipo de objeto 'textbox' no soportado.");
    EXPECT_EQ(unbound.Control(), nullptr);
    EXPECT_EQ(unbound.AddItem("x"), -1);
    EXPECT_FALSE(Sink().beeps.empty());
    // With nothing selected IsSelected returns false and shows the given message.
    EXPECT_FALSE(cb.IsSelected("Debe seleccionar un ítem"));
    EXPECT_EQ(Sink().Last(), "Debe seleccionar un ítem");
}

TEST(Lists, FillListAndTheCbHelpers) {
    BankDb b;
    QComboBox box;
    // There is no leading item here, so key 9 selects the ninth row.
    EXPECT_EQ(FillList(&box, b.db, "SELECT Nombre, idBanco FROM Bancos ORDER BY idBanco", 9, true, -1, ""),
              kFillListDone);
    EXPECT_EQ(box.currentText().toStdString(), "Banco Numero 9");
    EXPECT_EQ(CbGetId(&box), 9);
    QListWidget list;
    // A limit of 10 yields 11 items and kFillListLimit, with the first row selected.
    EXPECT_EQ(FillList(&list, b.db, "SELECT Nombre, idBanco FROM Bancos", -1, false, 10, ""), kFillListLimit);
    EXPECT_EQ(list.count(), 11);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(FillList(&list, b.db, "SELECT x FROM Nada", -1, false, 0, ""), kFillListNoQuery);
    // A list box keeps one item above the selected one in view.
    EXPECT_EQ(CbSelData(&list, 6), 5);
    EXPECT_EQ(CbFindText(&box, "banco numero 3"), 2);
    // The current row holds key 6; with no current row the default 0 is returned and CbGetId gives
    // -1.
    EXPECT_EQ(CbGetData(&list, 0), 6);
    list.setCurrentRow(-1);
    EXPECT_EQ(CbGetData(&list, 0), 0);
    EXPECT_EQ(CbGetId(&list), -1);

    QComboBox arr;
    // The empty first entry is kept as " " and the later empty entry is skipped; each item's data
    // is its index in the array, so "Tres" carries 3.
    CbFillArray(&arr, {"", "Uno", "", "Tres"}, true, true);
    ASSERT_EQ(arr.count(), 3);
    EXPECT_EQ(arr.itemText(0).toStdString(), " ");
    EXPECT_EQ(arr.itemData(2).toInt(), 3);

    // A fixed date of 2024-06-15 keeps the year lists stable.
    SetClockForTests(DaysFromCivil(2024, 6, 15));
    QComboBox years;
    int32_t sel = 2024;
    // The list runs down from 2025, giving 11 years for a span of 10.
    FillComboAnos(&years, sel, 10);
    EXPECT_EQ(years.count(), 11);
    EXPECT_EQ(years.itemText(0).toStdString(), "2025");
    EXPECT_EQ(years.currentText().toStdString(), "2024");
    QComboBox later;
    sel = 2028;
    // A selected year of 2028 lies outside that range and stretches the list to 14 years.
    FillComboAnos(&later, sel, 10);
    EXPECT_EQ(later.count(), 14);
    QComboBox months;
    CbFillMeses(&months, 3);
    EXPECT_EQ(months.currentText().toStdString(), "Marzo");
    EXPECT_EQ(CbGetId(&months), 3);
    // Restores the real clock so later tests are not affected.
    SetClockForTests(std::nullopt);
}

TEST(Lists, DateListsAndYearPickers) {
    BankDb b;
    ExecSql(b.db, "CREATE TABLE Feriados (Fecha REAL, id INTEGER, Nombre TEXT)");
    ExecSql(b.db, "INSERT INTO Feriados VALUES (45296, 1, 'Año Nuevo')");
    ExecSql(b.db, "INSERT INTO Feriados VALUES (45384, 2, NULL)");
    QListWidget list;
    // The third column is added in parentheses after the date.
    FillListFecha(&list, b.db, "SELECT Fecha, id, Nombre FROM Feriados ORDER BY id", -1, false);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text().toStdString(), "5 Ene 2024  (Año Nuevo)");
    EXPECT_EQ(list.currentRow(), 0);
    QComboBox months;
    // With true only the month and year are shown; key 2 selects the second holiday.
    FillListFecha(&months, b.db, "SELECT Fecha, id FROM Feriados ORDER BY id", 2, true);
    EXPECT_EQ(months.currentText().toStdString(), "Abr 2024");

    SetClockForTests(DaysFromCivil(2024, 6, 15));
    QComboBox years;
    int32_t sel = -1;
    CbFillAnos(&years, sel, -1, -1);
    EXPECT_EQ(years.itemText(0).toStdString(), "2025");
    EXPECT_EQ(years.count(), 6);
    EXPECT_EQ(years.currentIndex(), 0);
    SetClockForTests(std::nullopt);
}

TEST(GridFill, FillsFromAQueryAndSurvivesAFailure) {
    BankDb b;
    // GridFillSql reads from the session database rather than taking one as an argument.
    DbSession.Db = b.db;
    FEd3Grid grid;
    grid.SetCols(3);
    grid.SetRows(30);
    grid.SetTextMatrix(25, 0, "viejo");
    grid.SetHeight(1500);
    std::vector<uint8_t> sizes;
    ExecSql(b.db, "CREATE TABLE Cortos (Nombre VARCHAR(40), Id INTEGER)");
    ExecSql(b.db, "INSERT INTO Cortos VALUES ('Uno', 1)");
    ExecSql(b.db, "INSERT INTO Cortos VALUES (NULL, 2)");
    // sizes receives each column's declared size, 40 for VARCHAR(40); a NULL cell is shown as
    // empty.
    EXPECT_TRUE(GridFillSql("SELECT Nombre, Id FROM Cortos ORDER BY Id", grid, 1, sizes));
    EXPECT_EQ(grid.TextMatrix(1, 0), "Uno");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(grid.TextMatrix(2, 1), "2");
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 40);
    EXPECT_GT(grid.Rows(), 3);  // padded to the grid's height
    EXPECT_TRUE(grid.Redraw());

    // A query that fails: reported, the grid empty but drawing and usable.
    Sink().Clear();
    // The failed query returns false and shows a message, and the grid keeps more rows than its
    // fixed ones.
    EXPECT_FALSE(GridFillSql("SELECT x FROM NoHay", grid, 0, sizes));
    EXPECT_FALSE(Sink().shown.empty());
    EXPECT_TRUE(grid.Redraw());
    EXPECT_EQ(grid.TextMatrix(1, 0), "");
    EXPECT_GT(grid.Rows(), grid.FixedRows());
    // Asking for more fields than the query has is an error for the window,
    // still with the grid drawing.
    EXPECT_THROW(GridFillSql("SELECT Nombre FROM Cortos", grid, 2, sizes), QsrError);
    EXPECT_TRUE(grid.Redraw());
    // Cleared so later tests do not use a database that is about to be closed.
    DbSession.Db.reset();
}
