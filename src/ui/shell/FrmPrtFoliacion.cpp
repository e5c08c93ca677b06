// Folio-sheet printing (see FrmPrtFoliacion.h).
#include "ui/shell/FrmPrtFoliacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Clock.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/PrtPrinter.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"
#include "print/PageSurface.h"
#include "ui/shell/FrmFoliacion.h"

namespace qsr {

namespace {

constexpr int32_t kColEtiqueta = 10;
constexpr int32_t kColValor = 28;
// The folio number ends this far from the page's right edge.
constexpr double kMargenFolio = 1000;

// Prints one row of a sheet: the label at column kColEtiqueta and the value at kColValor. The
// label's Print passes false so the value lands on the same row, and the value's Print ends the
// row.
void Linea(PageSurface& prt, const std::string& etiqueta, const std::string& valor) {
    prt.PrintTab(kColEtiqueta);
    prt.Print(etiqueta, false);
    prt.PrintTab(kColValor);
    prt.Print(valor);
}

}  // namespace

// Prints the folios desde through hasta, both included, one sheet each. When desde is above hasta
// the loop prints nothing, but EndDoc still runs and the orientation is still put back.
void ImprimeFolios(PageSurface& prt, const EmpresaActualRecord& e, int32_t desde, int32_t hasta,
                   int16_t orientacion) {
    prt.SetFontName("Arial");
    prt.SetFontSize(9);
    prt.SetFontBold(false);
    const int16_t antes = prt.Orientation();
    prt.SetOrientation(orientacion);
    for (int32_t n = desde; n <= hasta; ++n) {
        // Each sheet opens with an empty row before the company's name.
        prt.Print();
        prt.PrintTab(kColEtiqueta);
        prt.Print("Razón Social: ", false);
        prt.PrintTab(kColValor);
        prt.Print(e.RazonSoc, false);
        // The folio is measured and printed at size 11. The size must change before TextWidth so
        // the right-alignment uses the width of the larger text.
        prt.SetFontSize(11);
        const std::string folio = "Folio: " + Format(n, "00000000");
        // Right-aligns the folio so it ends kMargenFolio from the page edge. With a width of 12000
        // and a folio text 1500 wide, x = 12000 - 1000 - 1500 = 9500.
        prt.SetCurrentX(prt.Width() - kMargenFolio - prt.TextWidth(folio));
        prt.Print(folio);
        // Back to size 9 so the identification rows below match the company-name row.
        prt.SetFontSize(9);
        Linea(prt, "RUT:", FmtRut(e.Rut));
        Linea(prt, "Dirección:", ProperCase(e.Direccion + ", " + e.Comuna));
        Linea(prt, "Giro:", e.Giro);
        // The legal representative's two rows appear only when his name is not blank after
        // trimming.
        if (!TrimBlanks(e.NomRep).empty()) {
            Linea(prt, "Rep. Legal:", e.NomRep);
            Linea(prt, "RUT Rep. Legal:", FmtRut(e.RutRep));
        }
        // A new page goes only between sheets, so the last sheet leaves no trailing blank page
        // before EndDoc.
        if (n < hasta) prt.NewPage();
    }
    prt.EndDoc();
    // Restored after EndDoc, so later printing on the same surface keeps its own orientation.
    prt.SetOrientation(antes);
}

FrmPrtFoliacion::FrmPrtFoliacion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrtFoliacion"));
    setWindowTitle(QStringLiteral("Foliar Hojas para Timbraje"));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    raiz->addLayout(g);
    ArmaCajasFolios(this, g);
    // The counters are read-only here; they change only through "Modificar...", which opens
    // FrmFoliacion, or by printing with Ch_Prt ticked.
    for (QLineEdit* e : Numeros()) TxtLock(e, true);
    for (QLineEdit* e : Fechas()) TxtLock(e, true);

    auto* medio = new QHBoxLayout();
    auto* rango = new QGroupBox(QStringLiteral("Rango de Folios"), this);
    auto* gr = new QGridLayout(rango);
    Tx_Desde = new QLineEdit(rango);
    Tx_Desde->setObjectName(QStringLiteral("Tx_Desde"));
    Tx_Hasta = new QLineEdit(rango);
    Tx_Hasta->setObjectName(QStringLiteral("Tx_Hasta"));
    gr->addWidget(new QLabel(QStringLiteral("Folio desde:"), rango), 0, 0);
    gr->addWidget(Tx_Desde, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Folio hasta:"), rango), 1, 0);
    gr->addWidget(Tx_Hasta, 1, 1);
    medio->addWidget(rango);
    auto* ori = new QGroupBox(QStringLiteral("Orientación Papel"), this);
    auto* go = new QVBoxLayout(ori);
    Op_Orientacion[0] = new QRadioButton(QStringLiteral("Vertical"), ori);
    Op_Orientacion[0]->setObjectName(QStringLiteral("Op_Orientacion_1"));
    Op_Orientacion[1] = new QRadioButton(QStringLiteral("Horizontal"), ori);
    Op_Orientacion[1]->setObjectName(QStringLiteral("Op_Orientacion_2"));
    go->addWidget(Op_Orientacion[0]);
    go->addWidget(Op_Orientacion[1]);
    medio->addWidget(ori);
    raiz->addLayout(medio);
    Ch_Prt = new QCheckBox(QStringLiteral("Actualizar último impreso"), this);
    Ch_Prt->setObjectName(QStringLiteral("Ch_Prt"));
    Ch_Prt->setChecked(true);
    raiz->addWidget(Ch_Prt);
    auto* botones = new QHBoxLayout();
    Bt_Mod = new QPushButton(QStringLiteral("Modificar..."), this);
    Bt_Mod->setObjectName(QStringLiteral("Bt_Mod"));
    Bt_Print = new QPushButton(QStringLiteral("&Imprimir"), this);
    Bt_Print->setObjectName(QStringLiteral("Bt_Print"));
    Bt_Cancel = new QPushButton(QStringLiteral("Cerrar"), this);
    Bt_Cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    // With autoDefault off, Enter in a range box does not press Imprimir by itself.
    for (QPushButton* b : {Bt_Mod, Bt_Print, Bt_Cancel}) b->setAutoDefault(false);
    botones->addWidget(Bt_Mod);
    botones->addStretch();
    botones->addWidget(Bt_Print);
    botones->addWidget(Bt_Cancel);
    raiz->addLayout(botones);

    SetKeyFilter(Tx_Desde, KeyEntero);
    SetKeyFilter(Tx_Hasta, KeyEntero);
    connect(Bt_Print, &QPushButton::clicked, this, [this] { Bt_Print_Click(); });
    connect(Bt_Mod, &QPushButton::clicked, this, [this] { Bt_Mod_Click(); });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    Op_Orientacion[0]->setChecked(true);
    // Load errors are reported through MuestraError and do not abort building the window.
    MuestraError([&] {
        LoadFolios();
        // Without PrivIngRemu the whole form is made non-editable by SetFormEdit.
        if (!TienePriv(Payroll(), PrivIngRemu)) SetFormEdit(this, false);
    });
}

void FrmPrtFoliacion::LoadFolios() {
    PayrollContext& ctx = Payroll();
    LoadTimbraje(ctx);
    // The counters are shown only when the folio record's Estado is 1.
    if (ctx.folios.Estado == 1) MuestraFolios(ctx.folios);
    // Proposes a one-sheet range right after the last printed folio. If the last printed is 250,
    // both boxes start at 251.
    const int32_t desde = NumeroFolio(Tx_UltImpreso) + 1;
    Tx_Desde->setText(QString::number(desde));
    Tx_Hasta->setText(QString::number(desde));
}

int16_t FrmPrtFoliacion::Orientacion() const { return Op_Orientacion[1]->isChecked() ? kLandscape : kPortrait; }

bool FrmPrtFoliacion::ValidaRango() {
    const int32_t desde = NumeroFolio(Tx_Desde);
    const int32_t hasta = NumeroFolio(Tx_Hasta);
    const int32_t timbrado = NumeroFolio(Tx_UltTimbrado);
    const int32_t usado = NumeroFolio(Tx_UltUsado);
    // Reaching back to or below the last stamped folio only asks for confirmation, with No as the
    // default button. For example, last stamped 120 and desde 118 prompts, and No stops the print.
    if ((timbrado >= desde || timbrado >= hasta) &&
        MsgLog("¡ATENCIÓN! Usted está indicando un número de folio menor o igual a un folio ya timbrado. ¿Está seguro "
               "de continuar?",
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    // Unlike stamped folios, a used folio in the range is a hard stop with no option to continue.
    if (usado >= desde || usado >= hasta) {
        MsgLog("No puede volver a imprimir folios ya usados.", vbExclamation);
        return false;
    }
    if (hasta == 0) {
        MsgLog("Debe ingresar el folio hasta el cual desea imprimir.", vbExclamation);
        Tx_Hasta->setFocus();
        return false;
    }
    if (hasta < desde) {
        MsgLog("Folio inicio no puede ser mayor al folio de término.", vbExclamation);
        Tx_Hasta->setFocus();
        return false;
    }
    return true;
}

bool FrmPrtFoliacion::PrtFolios() {
    // A nonzero result from SelPrinter means no printer was chosen. False tells the caller nothing
    // was printed, so the counter is not advanced.
    if (SelPrinter(false, false) != 0) return false;
    ImprimeFolios(Printer(), EmpresaActual, NumeroFolio(Tx_Desde), NumeroFolio(Tx_Hasta), Orientacion());
    return true;
}

void FrmPrtFoliacion::Bt_Print_Click() {
    MuestraError([&] {
        if (!ValidaRango()) return;
        // Nothing printed, nothing counted: the clerk may choose again.
        if (!PrtFolios()) return;
        // Only with Ch_Prt ticked, the last-printed counter becomes the range's end folio and its
        // date becomes today.
        if (Ch_Prt->isChecked()) {
            FoliosEmpresa f;
            f.UltImpreso = NumeroFolio(Tx_Hasta);
            f.FUltImpreso = static_cast<int32_t>(Today());
            // If saving the counter fails, the window stays open and is not accepted.
            if (!GrabaTimbraje(Payroll(), f, true)) return;
        }
        accept();
    });
}

// The counters are reloaded, and the range re-proposed, only when the folio editor returns 1.
void FrmPrtFoliacion::Bt_Mod_Click() {
    if (FrmFoliacion::FEdit(this) == 1) LoadFolios();
}

void FrmPrtFoliacion::Muestra(QWidget* parent) {
    FrmPrtFoliacion f(parent);
    f.exec();
}

}  // namespace qsr
