// The month's income-tax brackets (see FrmImpuesto.h).
#include "ui/params/FrmImpuesto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "params/ImpuestosMes.h"
#include "payroll/FallaGrabacion.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/TramosImpuesto.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "ui/params/AyudasParametros.h"

namespace qsr {

namespace {
constexpr const char* kCaptionImpuesto = "Tabla de Impuestos 2da Categoría";
// Pesos format for the from, to and deduct columns; the factor uses a format that depends on the
// month.
constexpr const char* kFmtPesos = "#,##0.00";
}  // namespace

FrmImpuesto::FrmImpuesto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmImpuesto"));
    setWindowTitle(QStr(kCaptionImpuesto));
    auto* raiz = new QVBoxLayout(this);
    PonSelectorMes(this, raiz, false, [this] { cb_Mes_Click(); }, [this] { bt_Buscar_Click(); }, cb_Mes, cb_Ano,
                   bt_Buscar);
    Grid = NuevaGrid(this, 400, 220);
    raiz->addWidget(Grid, 1);
    Label3 = new QLabel(QStringLiteral("Estos valores se calculan en base a la UTM del mes, vea el menú correspondiente."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    raiz->addWidget(Label3);
    Bt_Upd = Boton(this, "Bt_Upd", "Actualizar");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cerrar");
    FilaBotones(raiz, {Bt_Upd}, {bt_Ok, bt_Cerrar});
    resize(560, 380);

    connect(Bt_Upd, &QPushButton::clicked, this, [this] { Bt_Upd_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    // Nothing is typed here; keys other than numbers still beep.
    Grid->OnKeyPress = [](int16_t& key) { KeyDecimalSigno(key); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };

    // Under this flag cb_Mes_Click does not reset the buttons while the combos are filled;
    // bt_Buscar_Click then loads the chosen month and marks it as loaded.
    cargando_ = true;
    MuestraError([this] {
        const int32_t trabajo = EmpresaActual.AnoMes;
        CbFillMesTrabajo(cb_Mes);
        // A working month stored as year*100+month gives its year by dividing by 100; with no
        // working month the current year is used.
        int32_t ano = trabajo > 0 ? trabajo / 100 : YearVb(Today());
        FillComboAnos(cb_Ano, ano, 5);
        SetUpGrid();
        bt_Buscar_Click();
    });
    cargando_ = false;
}

int16_t FrmImpuesto::Muestra(QWidget* parent) {
    FrmImpuesto f(parent);
    // 1 only for "Aceptar"; "Cerrar" rejects and gives 2.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmImpuesto::SetUpGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    GridAlign(*Grid, false);
    // Wide enough for the last bracket in pesos ("99.999.999,99") and the
    // amount to deduct with its decimals.
    constexpr int16_t kDer = kAlignRightCenter;
    // The fifth column has width 0, so the bracket id stays hidden.
    DisponeColumnas(*Grid, {{1900, kDer, "Desde ($)"},
                            {1900, kDer, "Hasta ($)"},
                            {1200, kDer, "Factor"},
                            {1800, kDer, "Rebajar ($)"},
                            {0, kDer}});
}

int32_t FrmImpuesto::MesElegido() const { return AnoMesSelector(cb_Mes, cb_Ano); }

void FrmImpuesto::SetBuscar(bool cargado) {
    // The grid is always locked; "Buscar" is enabled only when the chosen month is not the one
    // shown, and the other two buttons follow the privilege.
    Grid->SetLocked(true);
    const bool priv = TienePriv(Payroll(), PrivDatosBasicos);
    Bt_Upd->setEnabled(priv);
    bt_Ok->setEnabled(priv);
    bt_Buscar->setEnabled(!cargado);
}

void FrmImpuesto::cb_Mes_Click() {
    // Changing month or year enables "Buscar" again, except during the constructor's fill.
    if (!cargando_) SetBuscar(false);
}

void FrmImpuesto::bt_Buscar_Click() {
    LoadMes();
    SetBuscar(true);
}

void FrmImpuesto::LoadMes() { LoadGrid(MesElegido()); }

void FrmImpuesto::LoadGrid(int32_t anoMes) {
    const std::string fmtFactor = FormatoFactorImpuesto(anoMes);
    // Redraw stays off while the rows are rebuilt, which start again from the header row alone.
    Grid->SetRedraw(false);
    Grid->SetRows(Grid->FixedRows());
    const std::vector<TramoImpuestoMes> tramos = LeeImpuestosMes(anoMes);
    for (const TramoImpuestoMes& t : tramos) {
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        Grid->SetTextMatrix(r, kColDesde, Format(t.desde, kFmtPesos));
        Grid->SetTextMatrix(r, kColHasta, Format(t.hasta, kFmtPesos));
        Grid->SetTextMatrix(r, kColFactor, Format(t.factor, fmtFactor));
        Grid->SetTextMatrix(r, kColRebajar, Format(t.rebajar, kFmtPesos));
        Grid->SetTextMatrix(r, kColId, std::to_string(t.idImp));
    }
    GridAddRow(*Grid, 0);
    Grid->SetRedraw(true);
    // An empty month still shows a grid, together with a hint to rebuild it.
    if (tramos.empty()) Informa({TipoAviso::Informacion, "Si ya ingresó la UTM del mes, presione Actualizar."});
}

void FrmImpuesto::Bt_Upd_Click() {
    if (!TienePriv(Payroll(), PrivDatosBasicos)) return;
    bool rehecho = false;
    try {
        // A failed statement shows no box while the brackets are written:
        // it is told here, once they are rolled back.
        GuardadoQueAvisa avisa;
        RelojEspera reloj;
        // rehecho is true only when the table was rebuilt.
        rehecho = UpdImpuestos(MesElegido(), -2);
        // A false result with a statement that failed silently is reported here with that
        // statement's phrase; a false result without one says nothing.
        if (!rehecho && avisa.Callo())
            Informa({TipoAviso::Advertencia,
                     MensajeFallaGrabacion("No se actualizó la tabla de impuestos; no se guardó ningún cambio.",
                                           avisa.Frase())});
    } catch (const std::exception& e) {
        SetErr(e);
        InformaError("No se actualizó la tabla de impuestos.");
    }
    // The month chosen now is the one shown, searched or not.
    LoadMes();
    SetBuscar(true);
    // The change is announced only when the rebuild succeeded and a fresh read finds brackets for
    // the month.
    if (rehecho && !LeeImpuestosMes(MesElegido()).empty()) AnunciaCambio(Cambio::TablasLegales);
}

bool FrmImpuesto::ValidaGrid() {
    const struct {
        int32_t col;
        const char* msg;
    } requeridas[] = {{kColHasta, "Debe ingresar la columna hasta"},
                      {kColFactor, "Debe ingresar la columna factor"},
                      {kColRebajar, "Debe ingresar la columna rebajar"}};
    // Rows with an empty "Desde" are skipped; otherwise the first empty column among hasta, factor
    // and rebajar, in that order, is reported and selected. A row lacking both factor and rebajar
    // gets only the factor message.
    for (int32_t r = Grid->FixedRows(); r < Grid->Rows(); ++r) {
        if (Grid->TextMatrix(r, kColDesde).empty()) continue;
        for (const auto& q : requeridas) {
            if (!Grid->TextMatrix(r, q.col).empty()) continue;
            Informa({TipoAviso::Advertencia, q.msg});
            GridSelRange(*Grid, r, q.col);
            return false;
        }
    }
    return true;
}

void FrmImpuesto::bt_Ok_Click() {
    // Nothing is written here; "Aceptar" only closes once every filled row is complete.
    if (ValidaGrid()) accept();
}

void FrmImpuesto::Grid_KeyDown(int32_t code, int32_t shift) {
    if (!IsCopyKey(code, shift)) return;
    GridToClip(*Grid,
               "Rango Impuestos 2da Categoría - " + Utf8(cb_Mes->currentText()) + " " + Utf8(cb_Ano->currentText()),
               false, false);
}

}  // namespace qsr
