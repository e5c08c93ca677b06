// The driving-records window (see FrmAntecedConducir.h).
#include "ui/hr/FrmAntecedConducir.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Clock.h"
#include "common/Texto.h"
#include "grid/KeyFilter.h"
#include "hr/AntecedConducir.h"
#include "hr/ListasRrHh.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/DateBox.h"
#include "ui/FEd3Grid.h"
#include "ui/FrmCalendar.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// Today() narrowed to the int32_t that the date helpers and ChequeaAntecedConducir take.
int32_t Hoy() { return static_cast<int32_t>(Today()); }

}  // namespace

FrmAntecedConducir::FrmAntecedConducir(QWidget* parent, int32_t idEmpl)
    : FrmGrillaRrHh(parent, idEmpl, "FrmAntecedConducir", kCondCaption,
                    Columnas{kCondIdEmpl, kCondNombre, kCondId, kCondEstado, kCondRestric, kCondHojaVida, -1,
                             "RH_AntecedConducir"},
                    "Restricciones:",
                    "Si incluye las restricciones en el listado impreso, deberá imprimir el listado con la hoja "
                    "horizontal.\r\n\r\n¿Desea incluir las restricciones en la impresión del listado?") {
    // The expiry period, before the search button.
    QHBoxLayout* fila = FilaBusqueda();
    // The new widgets go in front of the last item of the search row, each one after the previous,
    // so that item stays last.
    const int pos = fila->count() - 1;
    Tx_Desde = new QLineEdit(Fr_Buscar);
    Tx_Desde->setObjectName(QStringLiteral("Tx_Desde"));
    Tx_Hasta = new QLineEdit(Fr_Buscar);
    Tx_Hasta->setObjectName(QStringLiteral("Tx_Hasta"));
    auto* bDesde = new QPushButton(QStringLiteral("..."), Fr_Buscar);
    bDesde->setObjectName(QStringLiteral("Bt_Fecha_0"));
    auto* bHasta = new QPushButton(QStringLiteral("..."), Fr_Buscar);
    bHasta->setObjectName(QStringLiteral("Bt_Fecha_1"));
    fila->insertWidget(pos, new QLabel(QStringLiteral("Vencimiento desde:"), Fr_Buscar));
    fila->insertWidget(pos + 1, Tx_Desde);
    fila->insertWidget(pos + 2, bDesde);
    fila->insertWidget(pos + 3, new QLabel(QStringLiteral("hasta:"), Fr_Buscar));
    fila->insertWidget(pos + 4, Tx_Hasta);
    fila->insertWidget(pos + 5, bHasta);
    for (QPushButton* b : {bDesde, bHasta}) {
        b->setAutoDefault(false);
        b->setMaximumWidth(28);
    }
    for (QLineEdit* t : {Tx_Desde, Tx_Hasta}) {
        SetupDateBox(t);
        t->setMaximumWidth(110);
        // Typing a date calls HabilitaBuscar; a calendar pick calls it only when TxSelDate returns
        // 1.
        connect(t, &QLineEdit::textEdited, this, [this] { HabilitaBuscar(); });
    }
    const auto calendario = [this](QLineEdit* caja) {
        FrmCalendar cal(this);
        if (cal.TxSelDate(caja, true, false) == 1) HabilitaBuscar();
    };
    connect(bDesde, &QPushButton::clicked, this, [calendario, this] { calendario(Tx_Desde); });
    connect(bHasta, &QPushButton::clicked, this, [calendario, this] { calendario(Tx_Hasta); });
    const int32_t hoy = Hoy();
    // The default period runs from TresMesesAtras(today) to today.
    TxSetDate(Tx_Desde, TresMesesAtras(hoy));
    TxSetDate(Tx_Hasta, hoy);
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // Only the control and expiry date columns filter their keys through KeyFecha.
        if (Grid->Col() == kCondControl || Grid->Col() == kCondVencim) KeyFecha(key);
    };
    Inicia();
}

FrmAntecedConducir::~FrmAntecedConducir() = default;

int32_t FrmAntecedConducir::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmAntecedConducir f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmAntecedConducir::PreparaGrilla() {
    PreparaGrillaAntecedConducir(*Grid);
    LlenaEmpleados();
    LlenaItemsRrHh(Grid->ColList(kCondLicencia), ItemsRh(RhClasesLicencia));
    // Licence classes fill a fixed list, while municipalities fill a combo that also takes typed
    // names.
    LlenaItemsRrHh(Grid->ColCombo(kCondMunicipio), ItemsMunicipalidades(Payroll()));
}

CargaRrHh FrmAntecedConducir::CargaGrilla() {
    // The two period dates and the name filter are read from the boxes at every load.
    return CargaAntecedConducir(Payroll(), *Grid, idEmpl_, TxDateVal(Tx_Desde, false), TxDateVal(Tx_Hasta, false),
                                Utf8(Tx_Nombre->text()));
}

EditorCelda FrmAntecedConducir::Editor(int32_t row, int32_t col) const {
    return EditorAntecedConducir(*Grid, row, col, UnEmpleado());
}

bool FrmAntecedConducir::DespuesDeEditar(int32_t row, int32_t col, std::string& text) {
    switch (col) {
        case kCondLicencia: {
            const int32_t c = CbGetData(Grid->ColList(col), -1);
            Grid->SetTextMatrix(row, kCondCodLicencia, c >= 0 ? std::to_string(c) : "");
            break;
        }
        case kCondMunicipio: {
            text = TrimBlanks(text);
            // A typed municipality is added to the combo when missing, so later rows offer it.
            CbAddIfMissing(Grid->ColCombo(col), text);
            break;
        }
        case kCondControl:
        case kCondVencim:
            // FechaCeldaConducir writes the cell itself, and text is then read back from it, so
            // the grid keeps what that helper left.
            FechaCeldaConducir(*Grid, row, col, text);
            text = Grid->TextMatrix(row, col);
            break;
        case kCondRestric:
            text = TrimBlanks(text);
            break;
        default:
            break;
    }
    return true;
}

// The checks take today's date, the same value Hoy() gives the default period.
FallaRrHh FrmAntecedConducir::Chequea() { return ChequeaAntecedConducir(Payroll(), *Grid, Hoy()); }

PlanGrabacion FrmAntecedConducir::Plan() {
    // Gets the save plan from the grid, the one-employee mode and the current cell's text.
    return PlanAntecedConducir(Payroll(), *Grid, UnEmpleado(), Utf8(Tx_CurrCell->text()));
}

}  // namespace qsr
