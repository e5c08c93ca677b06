// The cost-centre list (see FrmLstCCostosAdv.h).
#include "ui/costcentres/FrmLstCCostosAdv.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Texto.h"
#include "costcentres/ArbolCCostos.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "payroll/PayrollContext.h"
#include "print/PrtFlxGrid.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/ImprimeGrilla.h"
#include "ui/ListHelpers.h"
#include "ui/PrtPrinter.h"

namespace qsr {

namespace {
constexpr const char* kCaptionLstCCostosAdv = "Listado de Centros de Costo Avanzados";
}

FrmLstCCostosAdv::FrmLstCCostosAdv(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmLstCCostosAdv");
    setWindowTitle(QStr(kCaptionLstCCostosAdv));
    Grid = new FlexGrid(this);
    Grid->setObjectName("Grid");
    Cb_Nivel = new QComboBox(this);
    Cb_Nivel->setObjectName("Cb_Nivel");
    Bt_Print = new QPushButton(QStr("Imprimir"), this);
    Bt_CopyExcel = new QPushButton(QStr("Copiar Excel"), this);
    bt_Cancel = new QPushButton(QStr("Cerrar"), this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStr("Nivel de detalle:"), this));
    arriba->addWidget(Cb_Nivel);
    arriba->addStretch();
    arriba->addWidget(Bt_Print);
    arriba->addWidget(Bt_CopyExcel);
    arriba->addWidget(bt_Cancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(Grid, 1);
    resize(720, 480);

    // Three visible columns and three hidden ones of width 0. Llena fills the hidden ones with the
    // centre's id, its level and a "B" for level-1 rows.
    Grid->SetCols(6);
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    GridAlign(*Grid, true);
    const int32_t anchos[] = {2000, 2000, 5000, 0, 0, 0};
    const char* titulos[] = {"C. Costo", "Nombre", "Descripción", "", "", ""};
    for (int c = 0; c < 6; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, titulos[c]);
    }
    Grid->SetColAlignment(0, 1);
    Grid->SetColAlignment(2, 1);
    // Items 1 to 5 carry their own level as data, which Llena reads back.
    for (int n = 1; n <= 5; ++n) CbAddItem(Cb_Nivel, std::to_string(n), n, false);
    // Connected after the items exist, so later changes of level refill the grid. When the
    // selection below leaves the index where it was, no signal comes, which is why Llena is also
    // called at the end.
    connect(Cb_Nivel, &QComboBox::currentIndexChanged, this, [this] { Llena(); });
    connect(Bt_Print, &QPushButton::clicked, this, [this] { Bt_Print_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { GridToClip(*Grid, "", true, false); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    CbSelData(Cb_Nivel, CCAdv().NivMaxCCAdv);
    // When the stored maximum level is not among the items, index 4 (level 5, the deepest) is
    // used.
    if (Cb_Nivel->currentIndex() < 0) Cb_Nivel->setCurrentIndex(4);
    Llena();
}

int32_t FrmLstCCostosAdv::Muestra(QWidget* parent) {
    FrmLstCCostosAdv f(parent);
    f.exec();
    return 2;
}

void FrmLstCCostosAdv::Llena() {
    // Falls back to level 5 when the combo yields no data.
    const int16_t n = static_cast<int16_t>(CbGetData(Cb_Nivel, 5));
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    std::string grupo;
    for (const FilaLstCCosto& f : ListaCCostos(Payroll(), n)) {
        // A group is the first two characters of the plain code: after codes 0101 and 0102, code
        // 0201 starts a new group.
        const std::string g = f.codigo.substr(0, 2);
        // A separator row goes in only between groups, never before the first one. Its only text
        // is the asterisks in hidden column 3, so it shows as an empty line.
        if (g != grupo && Grid->Rows() > Grid->FixedRows()) {
            Grid->SetRows(Grid->Rows() + 1);
            Grid->SetTextMatrix(Grid->Rows() - 1, 3, "*******");
        }
        grupo = g;
        Grid->SetRows(Grid->Rows() + 1);
        const int32_t r = Grid->Rows() - 1;
        Grid->SetTextMatrix(r, 0, MaskCodCCosto(f.codigo));
        Grid->SetTextMatrix(r, 1, f.nombre);
        // Three spaces per level below the first: a level-3 centre gets six spaces before its
        // description.
        Grid->SetTextMatrix(r, 2, std::string(3 * (f.nivel > 1 ? f.nivel - 1 : 0), ' ') + ProperCase(f.descripcion));
        Grid->SetTextMatrix(r, 3, std::to_string(f.id));
        Grid->SetTextMatrix(r, 4, std::to_string(f.nivel));
        if (f.nivel == 1) {
            GridBoldRow(*Grid, r, -1, true);
            // The bold state is also written as text in hidden column 5, the column the print
            // setup below passes as FmtCol.
            Grid->SetTextMatrix(r, 5, "B");
        }
    }
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
}

void FrmLstCCostosAdv::Bt_Print_Click() {
    // Nothing is printed when the printer selection does not return 0.
    if (SelPrinter(false, false) != 0) return;
    ImprimeGrilla([this](ClsPrtFlxGrid& p) {
        p.Grid = Grid;
        p.SetTitulos({kCaptionLstCCostosAdv});
        p.SetEncabezados({});
        std::vector<int32_t> anchos;
        for (int32_t c = 0; c < Grid->Cols(); ++c) anchos.push_back(Grid->ColWidth(c));
        p.SetColWi(anchos);
        p.SetTotal({});
        // Column 3 holds either the centre id or the separator's asterisks, so every data and
        // separator row has text there.
        p.ColObligatoria = 3;
        p.FmtCol = 5;
        p.NTotLines = 0;
    });
}

}  // namespace qsr
