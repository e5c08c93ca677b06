// The folio counters window (see FrmFoliacion.h).
#include "ui/shell/FrmFoliacion.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FrmCalendar.h"
#include "ui/KeyFilterHook.h"
#include "ui/TextBoxes.h"
#include "grid/KeyFilter.h"

namespace qsr {

// A counter of 0 leaves the box empty rather than showing "0". NumeroFolio reads an empty box back
// as 0, so the value survives a round trip.
void MuestraFolio(QLineEdit* box, int32_t numero) { box->setText(numero == 0 ? QString() : QString::number(numero)); }

// Zero and negative date numbers both reach TxSetDate as 0, which the header lists as shown empty.
void MuestraFechaFolio(QLineEdit* box, int32_t fecha) { TxSetDate(box, fecha > 0 ? fecha : 0); }

// Blanks are trimmed before Val parses the text, and CLngVb turns the result into a 32-bit
// counter.
int32_t NumeroFolio(const QLineEdit* box) { return CLngVb(Val(TrimBlanks(Utf8(box->text())))); }

// Fills all six box pointers. Numeros and Fechas return nulls until this has run, so the dialog's
// constructor calls it before using those arrays.
void CajasFolios::ArmaCajasFolios(QWidget* owner, QGridLayout* g) {
    // Each box is owned by the window through its Qt parent and is named after the member that
    // holds it.
    auto caja = [owner](const char* nombre) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaximumWidth(120);
        return e;
    };
    // Made in this order so that the focus runs down the counters first.
    Tx_UltImpreso = caja("Tx_UltImpreso");
    Tx_UltTimbrado = caja("Tx_UltTimbrado");
    Tx_UltUsado = caja("Tx_UltUsado");
    Tx_FUltImpreso = caja("Tx_FUltImpreso");
    Tx_FUltTimbrado = caja("Tx_FUltTimbrado");
    Tx_FUltUsado = caja("Tx_FUltUsado");
    // Row i of the captions matches index i of Numeros and Fechas: row 0 is printed, row 1 stamped
    // and row 2 used.
    const char* etiquetas[3][2] = {{"Último impreso:", "Fecha último impreso:"},
                                   {"Último timbrado:", "Fecha último timbrado:"},
                                   {"Último usado:", "Fecha último usado:"}};
    const auto numeros = Numeros();
    const auto fechas = Fechas();
    // Each row holds caption, counter, caption and date in columns 0-3. The dialog adds its
    // calendar button in column 4 of the same row.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i][0]), owner), i, 0);
        g->addWidget(numeros[k], i, 1);
        g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i][1]), owner), i, 2);
        g->addWidget(fechas[k], i, 3);
    }
}

// Counters and dates are written in pairs. Fields of f that are 0, and dates below 1, show as
// empty boxes.
void CajasFolios::MuestraFolios(const FoliosEmpresa& f) {
    MuestraFolio(Tx_UltImpreso, f.UltImpreso);
    MuestraFechaFolio(Tx_FUltImpreso, f.FUltImpreso);
    MuestraFolio(Tx_UltTimbrado, f.UltTimbrado);
    MuestraFechaFolio(Tx_FUltTimbrado, f.FUltTimbrado);
    MuestraFolio(Tx_UltUsado, f.UltUsado);
    MuestraFechaFolio(Tx_FUltUsado, f.FUltUsado);
}

// Builds the box grid, one date button per row and the button row, then loads the company's
// counters. Without PrivIngRemu, SetFormEdit turns editing off for the whole form.
FrmFoliacion::FrmFoliacion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFoliacion"));
    setWindowTitle(QStringLiteral("Información de Folios"));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    raiz->addLayout(g);
    ArmaCajasFolios(this, g);
    const auto numeros = Numeros();
    const auto fechas = Fechas();
    // Index i ties together the counter box that gets the integer key filter, the date box set up
    // by SetupDateBox, and the button that opens the calendar on that date box.
    for (int i = 0; i < 3; ++i) {
        Bt_SelFecha[static_cast<size_t>(i)] = new QPushButton(QStringLiteral("?"), this);
        Bt_SelFecha[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Bt_SelFecha_%1").arg(i));
        Bt_SelFecha[static_cast<size_t>(i)]->setMaximumWidth(28);
        Bt_SelFecha[static_cast<size_t>(i)]->setAutoDefault(false);
        g->addWidget(Bt_SelFecha[static_cast<size_t>(i)], i, 4);
        SetKeyFilter(numeros[static_cast<size_t>(i)], KeyEntero);
        // Captured by value, so each button opens the calendar on its own row's date box.
        QLineEdit* fecha = fechas[static_cast<size_t>(i)];
        SetupDateBox(fecha);
        connect(Bt_SelFecha[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, fecha] {
            // A locked date box ignores its button, so the calendar cannot change a box the user
            // cannot type into.
            if (IsLocked(fecha)) return;
            FrmCalendar cal(this);
            cal.TxSelDate(fecha, true, false);
        });
    }
    auto* botones = new QHBoxLayout();
    Bt_Clear = new QPushButton(QStringLiteral("Limpiar datos"), this);
    Bt_Clear->setObjectName(QStringLiteral("Bt_Clear"));
    Bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    Bt_Ok->setObjectName(QStringLiteral("Bt_Ok"));
    Bt_Cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    Bt_Cancel->setObjectName(QStringLiteral("Bt_Cancel"));
    // No button is auto-default, so Enter in a box presses neither Aceptar nor Limpiar datos.
    for (QPushButton* b : {Bt_Clear, Bt_Ok, Bt_Cancel}) b->setAutoDefault(false);
    botones->addWidget(Bt_Clear);
    botones->addStretch();
    botones->addWidget(Bt_Ok);
    botones->addWidget(Bt_Cancel);
    raiz->addLayout(botones);
    connect(Bt_Clear, &QPushButton::clicked, this, [this] { Bt_Clear_Click(); });
    connect(Bt_Ok, &QPushButton::clicked, this, [this] { Bt_Ok_Click(); });
    connect(Bt_Cancel, &QPushButton::clicked, this, [this] {
        // Set before reject, so FEdit can tell Cancelar (2) from closing the window another way
        // (0).
        resultado_ = 2;
        reject();
    });

    // LoadTimbraje must run before MuestraFolios, because ctx.folios holds what the boxes show.
    MuestraError([&] {
        PayrollContext& ctx = Payroll();
        LoadTimbraje(ctx);
        MuestraFolios(ctx.folios);
        if (!TienePriv(ctx, PrivIngRemu)) SetFormEdit(this, false);
    });
}

// Only empties the boxes and sets limpiado_. Nothing is saved until Aceptar, where ValidaFolios
// then passes without checks so the zero counters can be written.
void FrmFoliacion::Bt_Clear_Click() {
    if (MsgLog("¿Está seguro que desea dejar en cero todos los folios?", vbYesNo | vbQuestion | vbDefaultButton2) !=
        vbYes)
        return;
    for (QLineEdit* e : {Tx_UltImpreso, Tx_UltTimbrado, Tx_UltUsado}) e->clear();
    for (QLineEdit* e : {Tx_FUltImpreso, Tx_FUltTimbrado, Tx_FUltUsado}) TxSetDate(e, 0);
    limpiado_ = true;
}

// The counters must form a chain, printed >= stamped >= used. A stamped counter needs a printed
// one, a used counter needs a stamped one, and each nonzero counter needs a date above 0. Example:
// printed 100 with stamped 120 fails at timbrado > impreso; printed 100, stamped 90, used 95 fails
// at usado > timbrado.
bool FrmFoliacion::ValidaFolios() {
    // limpiado_ is never set back to false, so edits made after Limpiar datos are also saved
    // without these checks.
    if (limpiado_) return true;
    const int32_t impreso = NumeroFolio(Tx_UltImpreso);
    const int32_t timbrado = NumeroFolio(Tx_UltTimbrado);
    const int32_t usado = NumeroFolio(Tx_UltUsado);
    const int32_t fImpreso = TxDateVal(Tx_FUltImpreso, false);
    const int32_t fTimbrado = TxDateVal(Tx_FUltTimbrado, false);
    const int32_t fUsado = TxDateVal(Tx_FUltUsado, false);
    // Shows the message and returns false, so each check below both reports and stops at the first
    // failure.
    auto falla = [](const std::string& texto) {
        MsgLog(texto, vbExclamation);
        return false;
    };
    // The order of the checks decides which message appears when several fail; each counter's date
    // is checked together with its number.
    if (impreso != 0 && fImpreso <= 0) return falla("No ha ingresado la fecha para el último folio impreso.");
    if (impreso == 0 && timbrado != 0)
        return falla("No existen folios impresos para poder agregarlos como timbrados, debe imprimir o actualizar "
                     "folios impresos.");
    if (timbrado > impreso) return falla("El último folio timbrado no puede ser mayor al último folio impreso.");
    if (timbrado != 0 && fTimbrado <= 0) return falla("No ha ingresado la fecha para el último folio timbrado.");
    if (timbrado == 0 && usado != 0)
        return falla("No ha ingresado folios timbrados para poder agregarlos como usados, debe actualizar los folios "
                     "timbrados ");
    if (usado > timbrado)
        return falla("Ha ingresado último folio usado mayor al último folio timbrado " +
                     std::to_string(Payroll().folios.UltTimbrado));
    if (usado != 0 && fUsado <= 0) return falla("No ha ingresado la fecha para el folio último usado.");
    return true;
}

void FrmFoliacion::Bt_Ok_Click() {
    MuestraError([&] {
        // Nothing is read unless Aceptar is enabled and both CajasListasParaGrabar and
        // ValidaFolios pass.
        if (!Bt_Ok->isEnabled() || !CajasListasParaGrabar(this) || !ValidaFolios()) return;
        PayrollContext& ctx = Payroll();
        FoliosEmpresa f;
        f.UltImpreso = NumeroFolio(Tx_UltImpreso);
        // A date that reads below 0 is stored as 0, the same value MuestraFechaFolio shows as
        // empty.
        f.FUltImpreso = std::max(0, TxDateVal(Tx_FUltImpreso, false));
        f.UltTimbrado = NumeroFolio(Tx_UltTimbrado);
        f.FUltTimbrado = std::max(0, TxDateVal(Tx_FUltTimbrado, false));
        f.UltUsado = NumeroFolio(Tx_UltUsado);
        f.FUltUsado = std::max(0, TxDateVal(Tx_FUltUsado, false));
        // When GrabaTimbraje fails, the window stays open and resultado_ keeps its value.
        if (!GrabaTimbraje(ctx, f)) return;
        resultado_ = 1;
        accept();
    });
}

// The dialog lives on the stack, so only its result code outlives this call.
int32_t FrmFoliacion::FEdit(QWidget* parent) {
    FrmFoliacion f(parent);
    f.exec();
    return f.Resultado();
}

}  // namespace qsr
