// The complementary employee data window (see FrmAdicEmpl.h).
#include "ui/hr/FrmAdicEmpl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/Numbers.h"
#include "common/Texto.h"
#include "grid/KeyFilter.h"
#include "hr/AdicEmpl.h"
#include "hr/ListasRrHh.h"
#include "payroll/PayrollContext.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/MenuComandos.h"

namespace qsr {

namespace {

// Replaces the combo's items with each item's text and data, in list order.
void Llena(QComboBox* cb, const ItemsLista& items) {
    cb->clear();
    for (const ItemLista& it : items.items) CbAddItem(cb, it.texto, it.dato, false);
}

}  // namespace

// Passes the column indices, the table name, an empty label text and the print question to
// FrmGrillaRrHh. It then adds the seven register buttons and the shoe-size key filter before
// Inicia(), which comes last.
FrmAdicEmpl::FrmAdicEmpl(QWidget* parent, int32_t idEmpl)
    : FrmGrillaRrHh(parent, idEmpl, "FrmAdicEmpl", kAdicCaption,
                    Columnas{kAdicIdEmpl, kAdicNombre, kAdicId, kAdicEstado, kAdicObs, kAdicAlergico, kAdicDestacado,
                             "RH_AdicEmpl"},
                    "", "Si incluye las observaciones en el listado impreso, deberá imprimir el listado con la hoja "
                        "horizontal.\r\n\r\n¿Desea incluir las observaciones en la impresión del listado?") {
    auto* botones = new QGridLayout(Fr_Botones);
    struct Registro {
        const char* nombre;
        const char* caption;
        const char* destino;
    };
    // Each destination is a name for AbreVentana; the caption also becomes the opened window's
    // caption.
    static const Registro registros[] = {
        {"bt_GrupoFam", "Integrantes Grupo Familiar", "FrmGrupoFamiliar.FEdit"},
        {"Bt_Capacitacion", "Cursos de Capacitación", "FrmCapacitacion.FEdit"},
        {"Bt_HistorialEmpresa", "Historial  en Empresa", "FrmHistorialEmpresa.FEdit"},
        {"Bt_NivelEstudios", "Nivel de Estudios", "FrmNivelEstudios.FEdit"},
        {"Bt_ExamenMutual", "Exámenes Mutual ", "FrmExamenMutual.FEdit"},
        {"Bt_AccidenteTrab", "Accidentes Trabajo", "FrmAccidenteTrab.FEdit"},
        {"Bt_AntecedConducir", "Antecedentes Conducir", "FrmAntecedConducir.FEdit"},
    };
    int i = 0;
    for (const Registro& r : registros) {
        auto* b = new QPushButton(QString::fromUtf8(r.caption), Fr_Botones);
        b->setObjectName(QString::fromUtf8(r.nombre));
        // Without auto-default, a focused register button does not become the dialog's default
        // button, so Enter does not open a register.
        b->setAutoDefault(false);
        botones->addWidget(b, 0, i++);
        // Each connection captures its Registro by value, so every button keeps its own
        // destination.
        connect(b, &QPushButton::clicked, this, [this, r] { AbreRegistro(r.destino, r.caption); });
    }
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // Only the shoe-size column goes through KeyEntero; other columns take any key.
        if (Grid->Col() == kAdicCalzado) KeyEntero(key);
    };
    Inicia();
}

FrmAdicEmpl::~FrmAdicEmpl() = default;

int32_t FrmAdicEmpl::FEdit(QWidget* parent, int32_t idEmpl) {
    FrmAdicEmpl f(parent, idEmpl);
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmAdicEmpl::AbreRegistro(const char* destino, const char* caption) {
    // The window's own employee, not the current row's: every employee from
    // the menu, the one employee from the employee window.
    AbreVentana(destino, this, caption, ArgsVentana{.idEmpl = idEmpl_});
}

// Lays out the grid first, then fills the employee list and the column lists. visas_ is kept
// because CargaAdicEmpl needs the same visa items.
void FrmAdicEmpl::PreparaGrilla() {
    PreparaGrillaAdicEmpl(*Grid);
    LlenaEmpleados();
    Llena(Grid->ColList(kAdicEstCivil), ItemsRh(RhEstCivil));
    Llena(Grid->ColList(kAdicTalla), ItemsRh(RhTallas));
    Llena(Grid->ColList(kAdicSangre), ItemsRh(RhGruposSangre));
    visas_ = ItemsParam(-1, "TIPOVISA");
    Llena(Grid->ColList(kAdicVisa), visas_);
    Llena(Grid->ColCombo(kAdicPais), ItemsPaisRH(Payroll().empresa.idEmpresa));
}

CargaRrHh FrmAdicEmpl::CargaGrilla() {
    // The name filter comes from Tx_Nombre's current text.
    return CargaAdicEmpl(Payroll(), *Grid, idEmpl_, Utf8(Tx_Nombre->text()), visas_);
}

EditorCelda FrmAdicEmpl::Editor(int32_t row, int32_t col) const { return EditorAdicEmpl(*Grid, row, col, UnEmpleado()); }

bool FrmAdicEmpl::DespuesDeEditar(int32_t row, int32_t col, std::string& text) {
    // Gives the data of the column list's chosen item, or -1 when none is chosen.
    const auto codigo = [this](int32_t c) { return CbGetData(Grid->ColList(c), -1); };
    switch (col) {
        case kAdicPais:
        case kAdicObs:
            text = TrimBlanks(text);
            break;
        case kAdicEstCivil: {
            const int32_t c = codigo(col);
            Grid->SetTextMatrix(row, kAdicCodEstCivil, c >= 0 ? std::to_string(c) : "");
            break;
        }
        case kAdicVisa: {
            const int32_t c = codigo(col);
            Grid->SetTextMatrix(row, kAdicCodVisa, c >= 0 ? std::to_string(c) : "");
            break;
        }
        case kAdicTalla: {
            const int32_t c = codigo(col);
            // Unlike the other lists, a size whose code is 0 leaves its code cell empty.
            Grid->SetTextMatrix(row, kAdicCodTalla, c > 0 ? std::to_string(c) : "");
            break;
        }
        case kAdicSangre: {
            const int32_t c = codigo(col);
            Grid->SetTextMatrix(row, kAdicCodSangre, c >= 0 ? std::to_string(c) : "");
            break;
        }
        case kAdicCalzado: {
            // Keeps the whole part of a positive number: "41.7" becomes "41", while "0" or a
            // negative value gives an empty cell.
            const double n = ValDbl(text);
            text = n > 0 ? std::to_string(static_cast<int32_t>(n)) : "";
            break;
        }
        default:
            break;
    }
    // Every edit is accepted; the refusals are left to Chequea.
    return true;
}

FallaRrHh FrmAdicEmpl::Chequea() { return ChequeaAdicEmpl(Payroll(), *Grid); }

// The current cell's text goes to the save plan together with the grid and the one-employee mode.
PlanGrabacion FrmAdicEmpl::Plan() { return PlanAdicEmpl(Payroll(), *Grid, UnEmpleado(), Utf8(Tx_CurrCell->text())); }

}  // namespace qsr
