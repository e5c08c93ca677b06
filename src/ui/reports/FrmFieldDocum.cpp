// The template field list (see FrmFieldDocum.h).
#include "ui/reports/FrmFieldDocum.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPushButton>

#include "common/MailLink.h"
#include "common/Msg.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "grid/UiColors.h"
#include "payroll/CamposDoc.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "print/PrtFlxGrid.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/PrtPrinter.h"

namespace qsr {

FrmFieldDocum::FrmFieldDocum(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFieldDocum"));
    setWindowTitle(QStringLiteral("Campos para plantillas en formato RTF"));
    auto* g = new QGridLayout(this);
    Grid = new FlexGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The minimum size is given in twips and divided by 15 twips a pixel, so 5600 by 6000 twips
    // become 373 by 400 pixels.
    Grid->setMinimumSize(5600 / 15, 6000 / 15);
    // The grid spans rows 0 to 3 of column 0, one row for each control of column 1, and the note
    // below spans both columns at row 4.
    g->addWidget(Grid, 0, 0, 4, 1);
    Ck_Copy = new QCheckBox(QStringLiteral("Copiar campo seleccionado."), this);
    Ck_Copy->setObjectName(QStringLiteral("Ck_Copy"));
    Ck_Copy->setToolTip(QStringLiteral("Para pegarlo en la plantilla."));
    Bt_Copy = new QPushButton(QStringLiteral("Copiar"), this);
    Bt_Copy->setObjectName(QStringLiteral("Bt_Copy"));
    Bt_Copy->setToolTip(QStringLiteral("Toda la grilla"));
    bt_Prt = new QPushButton(QStringLiteral("Imprimir"), this);
    bt_Prt->setObjectName(QStringLiteral("bt_Prt"));
    bt_Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cerrar->setObjectName(QStringLiteral("bt_Cerrar"));
    g->addWidget(Ck_Copy, 0, 1);
    g->addWidget(Bt_Copy, 1, 1);
    g->addWidget(bt_Prt, 2, 1);
    g->addWidget(bt_Cerrar, 3, 1);
    tx_Info = new QLabel(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setWordWrap(true);
    tx_Info->setText(QStringLiteral(
        "Los procesadores de texto pueden insertar caracteres no visibles que hacen que el programa no encuente un "
        "campo, por esto es mejor usar la opción 'Copiar campo seleccionado' para luego pegargo en el documento. "));
    g->addWidget(tx_Info, 4, 0, 1, 2);

    Grid->SetCols(2);
    Grid->SetFixedCols(0);
    // Only the fixed header row exists at first, and each field of the table appends one row under
    // it.
    Grid->SetRows(1);
    Grid->SetFixedRows(1);
    Grid->SetTextMatrix(0, 0, "Campo");
    Grid->SetTextMatrix(0, 1, "Descripción");
    Grid->SetColWidth(0, 1500);
    Grid->SetColWidth(1, 3650);
    GridAlign(*Grid, true);
    const TablaCamposDoc& t = CamposDoc;
    // The loop ends at nCamposDoc or at kMaxCamposDoc, whichever comes first, so a count above the
    // array's size never reads past it; entries with an empty tag add no row.
    for (int32_t i = 0; i < t.nCamposDoc && i < kMaxCamposDoc; ++i) {
        const CampoDoc& c = t.Filas[static_cast<size_t>(i)];
        if (c.Tag.empty()) continue;
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        // A tag of "#" is a section heading: it shows only its description, painted in the button
        // face colour across the row, and its empty first column makes Grid_Click ignore it.
        if (c.Tag == "#") {
            Grid->SetTextMatrix(r, 1, c.Descrip);
            GridBackColor(*Grid, r, -1, kColorButtonFace);
        } else {
            Grid->SetTextMatrix(r, 0, c.Tag);
            Grid->SetTextMatrix(r, 1, c.Descrip);
        }
    }
    // Pads the grid with empty rows below the fields.
    GridAddRow(*Grid, 0);
    // Printing is enabled only when the current payroll grants PrivUsuarios; copying needs no
    // privilege.
    bt_Prt->setEnabled(TienePriv(Payroll(), PrivUsuarios));

    Grid->OnClick = [this] { Grid_Click(); };
    // The copy key in the grid copies the whole list, as the Copiar button does.
    Grid->OnKeyDown = [this](int32_t key, int32_t shift) {
        if (IsCopyKey(key, shift)) Bt_Copy_Click();
    };
    connect(Ck_Copy, &QCheckBox::clicked, this, [this] {
        // The hint appears only when the box becomes checked, not when it is cleared.
        if (Ck_Copy->isChecked())
            Informa({TipoAviso::Informacion, "Haga clic sobre el campo deseado y péguelo en el documento."});
    });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Prt_Click(); }); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
}

// Modal; returns 2 however the window is closed.
int32_t FrmFieldDocum::Muestra(QWidget* parent) {
    FrmFieldDocum f(parent);
    f.exec();
    return 2;
}

// A tag reaches the clipboard only when Ck_Copy is checked, the row is below the header and inside
// the grid, and its column 0 begins with '<'; a click on a heading or a filler row, whose column 0
// is empty, copies nothing.
void FrmFieldDocum::Grid_Click() {
    if (!Ck_Copy->isChecked()) return;
    const int32_t r = Grid->Row();
    if (r < Grid->FixedRows() || r >= Grid->Rows()) return;
    const std::string campo = Grid->TextMatrix(r, 0);
    if (campo.empty() || campo[0] != '<') return;
    ClipCopy(campo);
}

// Copies every row of the grid under the title "Campos del Contrato", whereas Grid_Click copies a
// single tag.
void FrmFieldDocum::Bt_Copy_Click() { GridToClip(*Grid, "Campos del Contrato", false, false); }

void FrmFieldDocum::bt_Prt_Click() {
    if (!ChkPrinter()) return;
    QPrinter& q = Printer().QtPrinter();
    // The printer's orientation is saved, forced to portrait for the list and restored afterwards,
    // so other reports keep the user's choice.
    const QPageLayout::Orientation orientacion = q.pageLayout().orientation();
    q.setPageOrientation(QPageLayout::Portrait);
    ImprimeGrilla([this](ClsPrtFlxGrid& p) {
        p.Grid = Grid;
        p.SetTitulos({Utf8(windowTitle())});
        p.SetEncabezados({""});
        p.SetColWi({Grid->ColWidth(0), Grid->ColWidth(1)});
        p.ColObligatoria = 1;  // the filler rows stay off the paper
        p.NTotLines = 0;
    });
    q.setPageOrientation(orientacion);
}

}  // namespace qsr
