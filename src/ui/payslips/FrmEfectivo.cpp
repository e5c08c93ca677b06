// The cash breakdown window (see FrmEfectivo.h).
#include "ui/payslips/FrmEfectivo.h"

#include <QApplication>
#include <QPushButton>

#include "common/Msg.h"
#include "common/QsrError.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FlexGrid.h"
#include "ui/PrtEmpresa.h"
#include "ui/PrtPrinter.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "print/PrtGridList.h"
#include "grid/UiColors.h"

namespace qsr {

namespace {

constexpr const char* kCaption = "Detalle Efectivo para pago de Sueldos";

// Turns twips into whole pixels; the division truncates, so every size and place rounds down.
int Px(int twips) { return static_cast<int>(twips / kTwipsPerPixel); }

// All buttons share one size, 1100 by 400 twips; autoDefault off keeps a focused button from
// becoming the dialog's default one.
QPushButton* Boton(QWidget* parent, const char* nombre, const char* texto, int left, int top) {
    auto* b = new QPushButton(QString::fromUtf8(texto), parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setGeometry(Px(left), Px(top), Px(1100), Px(400));
    return b;
}

}  // namespace

// Builds the grid and the three buttons, wires them, then fills the grid through Form_Load; the
// caller decides when to show it.
FrmEfectivo::FrmEfectivo(QWidget* parent, const CantEfectivo& cant, const std::string& motivo)
    : QDialog(parent), cant_(cant), motivo_(motivo) {
    setObjectName(QStringLiteral("FrmEfectivo"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFixedSize(Px(5400), Px(4800));
    GrEfect = new FlexGrid(this);
    GrEfect->setObjectName(QStringLiteral("GrEfect"));
    GrEfect->SetLeft(240);
    GrEfect->SetTop(180);
    GrEfect->SetWidth(3800);
    GrEfect->SetHeight(4200);
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", 4140, 180);
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar para pegar en Excel"));
    bt_Prt = Boton(this, "bt_Prt", "&Imprimir", 4140, 660);
    Bt_Close = Boton(this, "Bt_Close", "Cerrar", 4140, 3980);
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_Close, &QPushButton::clicked, this, [this] { close(); });
    GrEfect->OnKeyDown = [this](int32_t k, int32_t s) { GrEfect_KeyDown(k, s); };
    Form_Load();
}

void FrmEfectivo::Form_Load() {
    // A non-empty reason replaces the whole caption: "Anticipos" gives "Detalle Efectivo para pago
    // de Anticipos".
    if (!motivo_.empty()) setWindowTitle(QStr("Detalle Efectivo para pago de " + motivo_));
    GridModel& g = *GrEfect;
    const auto filas = FilasEfectivo(cant_);
    g.SetCols(4);
    // Row 0 is the fixed heading, so the grid holds one row per entry of FilasEfectivo plus one.
    g.SetRows(static_cast<int32_t>(filas.size()) + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const char* titulos[] = {"Cantidad", "Moneda", "Total", ""};
    for (int c = 0; c < 4; ++c) {
        g.SetTextMatrix(0, c, titulos[c]);
        g.SetColAlignment(c, kAlignRightCenter);
    }
    g.SetColWidth(0, 1000);
    g.SetColWidth(1, 1100);
    g.SetColWidth(2, 1200);
    // The fourth column stays at width zero, out of sight, yet each row's fourth entry is still
    // written into it below.
    g.SetColWidth(3, 0);
    for (std::size_t r = 0; r < filas.size(); ++r)
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(static_cast<int32_t>(r) + 1, c, filas[r][static_cast<std::size_t>(c)]);
    GridAlign(g, false);
    // The total row in the heading's colour.
    GridBackColor(g, g.Rows() - 1, -1, 0);
}

// Copies the whole grid with the current caption as its title.
void FrmEfectivo::Bt_CopyExcel_Click() { GridToClip(*GrEfect, Utf8(windowTitle()), false, false); }

void FrmEfectivo::GrEfect_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy shortcut acts only while the copy button itself is enabled and not hidden.
    if (IsCopyKey(keyCode, shift) && Bt_CopyExcel->isEnabled() && !Bt_CopyExcel->isHidden()) Bt_CopyExcel_Click();
}

void FrmEfectivo::bt_Prt_Click() {
    // A non-zero answer from the printer choice ends here, before anything has been changed.
    if (SelPrinter(false, false) != 0) return;
    RelojEspera reloj;
    PageSurface& prt = Printer();
    // The printer's own orientation is kept and given back at the end, whether or not the print
    // threw.
    const int16_t orientacion = prt.Orientation();
    prt.SetOrientation(kPortrait);
    GridModel& g = *GrEfect;
    std::vector<int32_t> anchos = {g.ColWidth(0), g.ColWidth(1), g.ColWidth(2), 0};
    // The hidden column's heading reads ".FMT" only for the print call and is emptied afterwards,
    // so the screen and the copy never show it.
    g.SetTextMatrix(0, 3, ".FMT");
    try {
        PrtEmpHeader();
        PrtGridList(prt, g, "", Utf8(windowTitle()), "", "", anchos, {}, false, 1, "", "", -1, 0, false, "", -1, "", 1,
                    false);
    } catch (const std::exception& e) {
        // An error while printing is recorded and reported, and control falls through so the
        // orientation and the heading are still restored.
        SetErr(e);
        InformaError("");
    }
    prt.SetOrientation(orientacion);
    g.SetTextMatrix(0, 3, "");
}

void FrmEfectivo::View(QWidget* parent, const CantEfectivo& cant, const std::string& motivo) {
    // The window lives on the stack: exec blocks until it closes and it is destroyed on return.
    FrmEfectivo f(parent, cant, motivo);
    f.exec();
}

}  // namespace qsr
