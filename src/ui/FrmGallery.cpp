// The developer's gallery of the window foundation.
#include "ui/FrmGallery.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Rut.h"
#include "ui/ClsCombo.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/FrmCalendar.h"
#include "ui/GridWidgets.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/RutBox.h"
#include "ui/TextBoxes.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

// A small check mark drawn for the picture cell.
QPixmap CheckPicture() {
    // The pixmap is cleared to transparent before painting, so only the green stroke covers the
    // cell's own background.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.5));
    p.drawLine(2, 7, 6, 11);
    p.drawLine(6, 11, 12, 3);
    return pm;
}

// A loans grid: Empleado, RUT, Monto, Cuotas, Tipo, then the hidden key and state.
FEd3Grid* MakeLoansGrid(QWidget* parent) {
    auto* grid = new FEd3Grid(parent);
    grid->setObjectName(QStringLiteral("Grid"));
    // Eight columns: the five headed ones and three with no heading and zero width. The fill below
    // writes the record key into column 6 and leaves column 5 empty.
    grid->SetCols(8);
    grid->SetRows(2);
    grid->SetFixedCols(0);
    const char* heads[] = {"Empleado", "RUT", "Monto", "Cuotas", "Tipo", "", "", ""};
    const int widths[] = {2700, 1350, 1100, 750, 1050, 0, 0, 0};
    // heads and widths are indexed together, so both arrays must keep exactly as many entries as
    // SetCols gives.
    for (int c = 0; c < 8; ++c) {
        grid->SetTextMatrix(0, c, heads[c]);
        grid->SetColWidth(c, widths[c]);
    }
    GridAlign(*grid, true);
    // Amounts are right-aligned and quotas centred; these are set after GridAlign so they hold for
    // these two columns.
    grid->SetColAlignment(2, kAlignRightCenter);
    grid->SetColAlignment(3, kAlignCenterCenter);
    GridBoldRow(*grid, 0, -1, true);
    struct Row {
        const char* name;
        double rut;
        const char* amount;
        const char* quotas;
        const char* type;
        const char* key;
    } rows[] = {
        {"Muñoz Rojas, María José", 12345678, "450.000", "6", " $ ", "101"},
        {"Pérez Soto, Juan", 9876543, "1.200.000", "12", "U.F.", "102"},
        {"Núñez Vera, Ángela", 15234567, "85.500", "3", " $ ", "103"},
        {"Lagos Díaz, Pedro", 7654321, "2.000.000", "24", "% SB", "104"},
        {"Soto Aravena, Camila", 18765432, "320.000", "4", " $ ", ""},
    };
    // Drawing stays off while rows are added and formatted. It is switched back on only after the
    // last format and the extra row are in.
    grid->SetRedraw(false);
    int r = 1;
    for (const Row& row : rows) {
        // The grid grows one row at a time. It starts with 2 rows, so the first record fills row 1
        // without growing, the second sets Rows to 3, and the five records end with 6 rows (the
        // heading plus 5).
        if (r >= grid->Rows()) grid->SetRows(r + 1);
        grid->SetTextMatrix(r, 0, row.name);
        // The RUT is held as a number and written through FmtRut, so the cell gets the formatted
        // text rather than the raw digits.
        grid->SetTextMatrix(r, 1, FmtRut(row.rut));
        grid->SetTextMatrix(r, 2, row.amount);
        grid->SetTextMatrix(r, 3, row.quotas);
        grid->SetTextMatrix(r, 4, row.type);
        // The fifth record has an empty key and so leaves column 6 blank.
        grid->SetTextMatrix(r, 6, row.key);
        ++r;
    }
    GridRowDel(*grid, 3, "D", 6, 7, true);   // a stored row deleted: hidden until the save
    GridRowDel(*grid, 5, "U", 6, 7, true);   // a new row
    GridFmtCells(*grid, 2, "FC", kColorBlue, 2, 2);
    GridBackColor(*grid, 4, 3, 0xC0FFFF);
    // Row 1, column 4 gets the check mark picture built above, right-aligned.
    GridCellPicAlign(*grid, 1, 4, GridPictureOf(CheckPicture()), 0, kAlignRightCenter);
    grid->SetHeight(2550);
    GridAddRow(*grid, 2);
    grid->SetRedraw(true);
    grid->SetToolTipText("Préstamos del mes");

    // The Tipo column's drop-down holds the three types the rows use, plus "Porcentaje".
    QComboBox* list = grid->ColList(4);
    for (const char* t : {" $ ", "U.F.", "% SB", "Porcentaje"}) list->addItem(QString::fromUtf8(t));
    // The handler sets kind to choose the editor for the cell about to be edited. When the name
    // cell is empty, kind is left as given for every column. On a named row, Monto and Cuotas get
    // a text editor capped at 12 and 3 characters, and Tipo gets the list. For example, row 2,
    // column 3 opens a text editor of at most 3 characters.
    grid->OnBeforeEdit = [grid](int32_t row, int32_t col, int32_t& kind) {
        if (grid->TextMatrix(row, 0).empty() && col != 0) return;
        if (col == 2 || col == 3) {
            kind = kEditText;
            grid->TextEditor()->setMaxLength(col == 2 ? 12 : 3);
        } else if (col == 4) {
            kind = kEditList;
        }
    };
    // key is passed by reference so the filter can change or drop it. The Monto column filters
    // decimals, and any other column being edited filters whole numbers.
    grid->OnEditKeyPress = [grid](int16_t& key) { grid->Col() == 2 ? KeyDecimal(key) : KeyEntero(key); };
    // After any edit the row gets the same "U" mark in columns 6 and 7 that the fill gives row 5.
    grid->OnAfterEdit = [grid](int32_t row, int32_t, std::string&, int16_t&) { GridRowDel(*grid, row, "U", 6, 7, true); };
    return grid;
}

// dateOut receives the date box so the caller can reach it after the group is built.
QGroupBox* MakeBoxes(QWidget* parent, QLineEdit*& dateOut) {
    auto* group = new QGroupBox(QStringLiteral("Cuadros de texto y listas"), parent);
    auto* form = new QFormLayout(group);

    auto* date = new QLineEdit(group);
    date->setObjectName(QStringLiteral("tx_Fecha"));
    SetupDateBox(date);
    TxSetDate(date, DaysFromCivil(2024, 3, 5));
    auto* pick = new QPushButton(QStringLiteral("?"), group);
    pick->setFixedWidth(24);
    // The calendar is a local of the click handler and is destroyed when the handler returns. It
    // is parented to the date box's window, and TxSelDate works on that box.
    QObject::connect(pick, &QPushButton::clicked, group, [date] {
        FrmCalendar cal(date->window());
        cal.TxSelDate(date, true, false);
    });
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date);
    dateRow->addWidget(pick);
    form->addRow(QStringLiteral("Fecha:"), dateRow);
    dateOut = date;

    auto* rut = new QLineEdit(group);
    rut->setObjectName(QStringLiteral("tx_Rut"));
    SetupRutBox(rut);
    rut->setText(QStr(FmtRut(12345678)));
    form->addRow(QStringLiteral("RUT:"), rut);

    auto* amount = new QLineEdit(group);
    amount->setObjectName(QStringLiteral("tx_Monto"));
    amount->setAlignment(Qt::AlignRight);
    SetKeyFilter(amount, KeyDecimal);
    // The raw digits are set first and then formatted by TxtFmtMonto. The key filter set above
    // only affects what the user types.
    amount->setText(QStringLiteral("1234567"));
    TxtFmtMonto(amount, 0);
    form->addRow(QStringLiteral("Monto:"), amount);

    auto* mail = new QLineEdit(group);
    SetTag(mail, "#PH");
    mail->setToolTip(QStringLiteral("correo@empresa.cl"));
    TxtPlaceholder(mail, false);
    form->addRow(QStringLiteral("Correo:"), mail);

    auto* locked = new QLineEdit(QStringLiteral("Bloqueado"), group);
    TxtLock(locked, true);
    form->addRow(QStringLiteral("Folio:"), locked);

    auto* required = new QLineEdit(group);
    SetBackReq(required, true);
    form->addRow(QStringLiteral("Razón social:"), required);

    auto* banks = new QComboBox(group);
    banks->setObjectName(QStringLiteral("cb_Banco"));
    // ClsCombo has no Qt parent. It is deleted when the combo box it drives is destroyed; without
    // that connection it would never be freed.
    auto* combo = new ClsCombo();
    QObject::connect(banks, &QObject::destroyed, [combo] { delete combo; });
    combo->SetControl(banks);
    combo->AddItem("(Todos)", "0");
    combo->AddItem("Banco de Chile", "1", "001");
    combo->AddItem("Banco Estado", "12", "012");
    combo->AddItem("Scotiabank", "14", "014");
    // The selection is made by the item value given second to AddItem, not by position.
    combo->SelItem("12");
    form->addRow(QStringLiteral("Banco:"), banks);

    auto* months = new QComboBox(group);
    CbFillMeses(months, 3);
    form->addRow(QStringLiteral("Mes:"), months);

    auto* years = new QListWidget(group);
    years->setMaximumHeight(70);
    // FillComboAnos takes sel by non-const reference. CbSelData then selects 2024 in the list
    // explicitly.
    int32_t sel = 2024;
    FillComboAnos(years, sel, 5);
    CbSelData(years, 2024);
    form->addRow(QStringLiteral("Año:"), years);
    return group;
}

}  // namespace

QWidget* CreateGallery() {
    auto* win = new QWidget;
    win->setObjectName(QStringLiteral("FrmGallery"));
    win->setWindowTitle(QStringLiteral("QsRemu - Galería de controles"));
    // The window is built from two columns. The left holds the title, the loans grid, the totals
    // and the info line; the right holds the boxes and the calendar.
    auto* root = new QHBoxLayout(win);

    auto* left = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Préstamos - Marzo 2024"), win);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    left->addWidget(title);
    FEd3Grid* grid = MakeLoansGrid(win);
    grid->setMinimumSize(520, 200);
    // Stretch factor 1 gives the loans grid the spare height of the left column.
    left->addWidget(grid, 1);
    auto* totals = new FlexGrid(win);
    totals->setObjectName(QStringLiteral("GridTot"));
    totals->SetRows(1);
    totals->SetFixedRows(0);
    // The totals grid copies the loans grid's layout so its cells line up under the same columns.
    // Fixed columns are reset to 0 after the copy.
    GridCopyLayout(*grid, *totals, false);
    totals->SetFixedCols(0);
    totals->SetTextMatrix(0, 0, "Total");
    // The total is fixed text, not computed: 450.000 + 1.200.000 + 85.500 + 2.000.000 + 320.000 =
    // 4.055.500. It has to be edited by hand if the sample amounts change.
    totals->SetTextMatrix(0, 2, "4.055.500");
    GridBoldRow(*totals, 0, -1, true);
    // With no scroll bars and a fixed 22-pixel height, the totals grid shows only its single row.
    totals->SetScrollBars(0);
    totals->setFixedHeight(22);
    left->addWidget(totals);
    auto* info = new QLineEdit(win);
    info->setObjectName(QStringLiteral("tx_Info"));
    TxtLock(info, true);
    left->addWidget(info);
    // Each cell the user enters refreshes the locked info line with GridHeaderText of the loans
    // grid.
    grid->OnEnterCell = [grid, info] { info->setText(QStr(GridHeaderText(*grid))); };
    root->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    QLineEdit* date = nullptr;
    right->addWidget(MakeBoxes(win, date));
    auto* cal = new FrmCalendar(win);
    // Qt::Widget embeds the calendar dialog inside the gallery instead of opening it as a window
    // of its own.
    cal->setWindowFlags(Qt::Widget);
    cal->Prepare(DaysFromCivil(2024, 3, 5), 70, 20);
    cal->Timer1->stop();
    right->addWidget(cal, 0, Qt::AlignHCenter);
    right->addStretch(1);
    root->addLayout(right);

    // The grid shows a selection and an open cell editor.
    grid->SetRow(2);
    grid->SetCol(3);
    // The zero-delay timer runs on the next pass of the event loop, after the caller has had a
    // chance to show the window. It then moves to row 4 (Lagos Díaz), column 2 (Monto), focuses
    // the grid and opens the editor with "85500".
    QTimer::singleShot(0, grid, [grid] {
        grid->SetRow(4);
        grid->SetCol(2);
        grid->setFocus();
        grid->StartEdit(QStringLiteral("85500"));
    });
    return win;
}

}  // namespace qsr
