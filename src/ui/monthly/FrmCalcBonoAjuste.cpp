// The adjustment-bonus search window (see FrmCalcBonoAjuste.h).
#include "ui/monthly/FrmCalcBonoAjuste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppState.h"
#include "app/EmpIdentity.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "monthly/BonoAjuste.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/BoxEntryHook.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/TextBoxes.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"

namespace qsr {

namespace {

// Also used as the header line of the grid text that the copy key puts on the clipboard.
constexpr const char* kCaptionCalcBonoAjuste = "Cálculo Bono ajuste para Líquido Esperado";

}  // namespace

// Builds the window in code: a filter row (month, year, cost centre, Buscar), the grid, the
// options, a read-only note and the buttons. It then connects the handlers, loads the defaults and
// runs a first search.
FrmCalcBonoAjuste::FrmCalcBonoAjuste(QWidget* parent) : DialogoEdicion(parent) {
    setObjectName(QStringLiteral("FrmCalcBonoAjuste"));
    setWindowTitle(QString::fromUtf8(kCaptionCalcBonoAjuste));
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(8);
    setFont(letra);
    const auto combo = [this](const char* nombre, int ancho) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMinimumWidth(ancho);
        return c;
    };
    const auto boton = [this](const char* nombre, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    const auto marca = [this](const char* nombre, const char* caption, const char* tip) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(nombre));
        // The tooltip is set only when the text is not empty.
        if (*tip) c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout();
    cb_Mes = combo("cb_Mes", 110);
    cb_Ano = combo("cb_Ano", 70);
    Cb_CCosto = combo("Cb_CCosto", 220);
    Cb_CCosto->setToolTip(QStringLiteral("Centro de Costo asignado en el Sueldo del mes seleccionado"));
    bt_Buscar = boton("bt_Buscar", "Buscar");
    filtros->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    filtros->addWidget(cb_Mes);
    filtros->addWidget(cb_Ano);
    filtros->addWidget(new QLabel(QStringLiteral("C. Costo:"), this));
    filtros->addWidget(Cb_CCosto);
    filtros->addWidget(bt_Buscar);
    filtros->addStretch();
    raiz->addLayout(filtros);
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumSize(660, 300);
    raiz->addWidget(Grid, 1);
    auto* opciones = new QGridLayout();
    Tx_MaxDif = new QLineEdit(this);
    Tx_MaxDif->setObjectName(QStringLiteral("Tx_MaxDif"));
    Tx_MaxDif->setMaximumWidth(90);
    SetupMontoBox(Tx_MaxDif, nullptr, [] {});
    Tx_Descrip = new QLineEdit(this);
    Tx_Descrip->setObjectName(QStringLiteral("Tx_Descrip"));
    Tx_Descrip->setMaxLength(50);
    ck_DiasNoTrab = marca("ck_DiasNoTrab", "No considerar días no trabajados.", "");
    Ck_NoBonos = marca("Ck_NoBonos", "No incluir otros bonos.", "Al marcar esto, al líquido se sumarán los otros bonos.");
    Ck_NoSegCes = marca("Ck_NoSegCes", "No incluir Seg. Cesantía",
                        "Al marcar esto, al líquido se descontará el Seguro de Cesantía.");
    opciones->addWidget(new QLabel(QStringLiteral("Diferencia máxima:"), this), 0, 0);
    opciones->addWidget(Tx_MaxDif, 0, 1);
    opciones->addWidget(new QLabel(QStringLiteral("Texto Bono:"), this), 1, 0);
    opciones->addWidget(Tx_Descrip, 1, 1);
    opciones->addWidget(ck_DiasNoTrab, 0, 2);
    opciones->addWidget(Ck_NoBonos, 1, 2);
    opciones->addWidget(Ck_NoSegCes, 2, 2);
    raiz->addLayout(opciones);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(70);
    Text1->setPlainText(QString::fromUtf8(
        "Para el cálculo del bono no se consideran los siguientes conceptos: adicional de salud, otros bonos, "
        "anticipos, prestamos, \r\ndescuentos varios, ahorro voluntario, APVI, APVC, afiliado voluntario, descuentos "
        "por la caja de compensación. Luego el Líquido \r\nObtenido puede ser diferente del que aparece en la "
        "liquidación al incorporar estos conceptos.\r\nCon Tipo=Bono, el sistema calcula el bono para obtener un "
        "líquido igual al líquido actual más el monto ingresado."));
    raiz->addWidget(Text1);
    auto* botones = new QHBoxLayout();
    bt_Calc = boton("bt_Calc", "Calcular");
    bt_Ok = boton("bt_Ok", "Aceptar");
    bt_Cancel = boton("bt_Cancel", "Cancelar");
    botones->addStretch();
    for (QPushButton* b : {bt_Calc, bt_Ok, bt_Cancel}) botones->addWidget(b);
    raiz->addLayout(botones);
    resize(760, 560);

    // Each button action runs inside MuestraError.
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Buscar_Click(); }); });
    connect(bt_Calc, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Calc_Click(); }); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Ok_Click(); }); });
    // Cancel closes without saving, so rc_ keeps the value it was given at construction.
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { Filtro_Click(); });
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    // Links the employee list choice to the hidden kColIdEmpl column, so the chosen employee's id
    // is stored there.
    Grid->SetColItem(kColEmpleado, kColIdEmpl);
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& cancel) {
        Grid_AfterEdit(r, c, t, cancel);
    };
    Grid->OnEditKeyPress = [this](int16_t& key) {
        // Only the expected-net column filters keys through KeyEntero.
        if (Grid->Col() == kColEsperado) KeyEntero(key);
    };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) {
        if (!IsCopyKey(code, shift)) return;
        GridToClip(*Grid,
                   std::string(kCaptionCalcBonoAjuste) + "\r\nMes: \t" + FmtAnoMes(anoMes_, 2) + "\r\nC. Costo: \t" +
                       Utf8(Cb_CCosto->currentText()),
                   false, false);
    };

    // Set while the combos are filled, so their index changes do not reach Filtro_Click during
    // construction.
    cargando_ = true;
    MuestraError([this] {
        InitGrid();
        PayrollContext& ctx = Payroll();
        // The month is the last two digits of the company's AnoMes. When AnoMes is zero or below,
        // today's month is used instead.
        int32_t mes = EmpresaActual.AnoMes % 100;
        if (EmpresaActual.AnoMes <= 0) {
            int y, m, d;
            CivilFromDays(static_cast<long>(Today()), y, m, d);
            mes = m;
        }
        CbFillMeses(cb_Mes, mes);
        const RangoAnos r = RangoCbAno(-1, 1);
        // Years are listed from the highest down to the lowest, and the range is widened if needed
        // so that r.ano is always present and selected.
        for (int32_t y = std::max(r.hasta, r.ano); y >= std::min(r.desde, r.ano); --y)
            CbAddItem(cb_Ano, std::to_string(y), y, y == r.ano);
        const ItemsLista cc = ItemsCCosto(ctx, true);
        for (size_t i = 0; i < cc.items.size(); ++i)
            CbAddItem(Cb_CCosto, cc.items[i].texto, cc.items[i].dato, int32_t(i) == cc.seleccion);
        int32_t codigo = -1;
        // Reads the BONOAJ parameter. Its text becomes the default bonus description ("Bono
        // ajuste" when it is empty). The number written into codigo becomes the maximum difference
        // when it is above 9; otherwise 100 is used.
        const std::string texto = GetParamValor(EmpresaActual.idEmpresa, "BONOAJ", codigo);
        Tx_Descrip->setText(QStr(texto.empty() ? std::string("Bono ajuste") : texto));
        // uno is set back to 1 before each read because GetParamValor receives it by reference.
        // Each box is checked when its parameter's value is nonzero.
        int32_t uno = 1;
        Ck_NoSegCes->setChecked(std::abs(Val(GetParamValor(EmpresaActual.idEmpresa, "BONOAJCS", uno))) != 0);
        uno = 1;
        Ck_NoBonos->setChecked(std::abs(Val(GetParamValor(EmpresaActual.idEmpresa, "BONOAJBN", uno))) != 0);
        Tx_MaxDif->setText(QString::number(codigo > 9 ? codigo : 100));
    });
    // Change tracking is cleared after the defaults are loaded. That way DataChanged(Tx_Descrip)
    // in bt_Calc_Click reports only edits the user made.
    TrackDataChangedAll(this);
    ClearDataChanged(this);
    cargando_ = false;
    // Searches once with the default month and cost centre, which also makes the grid editable.
    MuestraError([this] { bt_Buscar_Click(); });
}

FrmCalcBonoAjuste::~FrmCalcBonoAjuste() = default;

int16_t FrmCalcBonoAjuste::Muestra(QWidget* parent) {
    FrmCalcBonoAjuste f(parent);
    f.exec();
    return f.rc_;
}

std::string FrmCalcBonoAjuste::Celda(int32_t r, int32_t c) const { return Grid->TextMatrix(r, c); }
int32_t FrmCalcBonoAjuste::PrimeraFila() const { return Grid->FixedRows(); }

void FrmCalcBonoAjuste::InitGrid() {
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    // Two fixed rows carry the two-line headers ("Líquido" above "Esperado"). Seven columns are
    // visible; the six zero-width columns hold the ids, loaded values and row state.
    Grid->SetRows(3);
    Grid->SetFixedRows(2);
    DisponeColumnas(*Grid, {{3000, kAlignLeftCenter, "", "Empleado"},
                            {1050, kAlignRightCenter, "", "Rut"},
                            {800, kAlignLeftCenter, "", "Tipo"},
                            {1200, kAlignRightCenter, "Líquido", "Esperado"},
                            {400, kAlignCenterCenter, "", "Sel"},
                            {1200, kAlignRightCenter, "Bono", "Ajuste"},
                            {1200, kAlignRightCenter, "Líquido", "Obtenido"},
                            {0}, {0}, {0}, {0}, {0}, {0}});
    GridAlign(*Grid, false);
    QComboBox* tipo = Grid->ColList(kColTipo);
    tipo->clear();
    CbAddItem(tipo, "Sueldo", kAjusteSueldo, false);
    CbAddItem(tipo, "Bono", kAjusteBono, false);
}

// ---- search ----

void FrmCalcBonoAjuste::bt_Buscar_Click() {
    PayrollContext& ctx = Payroll();
    // Builds the month key as year × 100 + month.
    anoMes_ = CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1);
    const int32_t idCCosto = CbGetData(Cb_CCosto, -1);
    // The employee list is filtered by cost centre only when a centre with id 1 or more is chosen.
    FillListaEmpl(Grid->ColList(kColEmpleado), ctx, true, false, true, 0, idCCosto >= 1 ? idCCosto : 0, anoMes_, true);
    // If GetIdAnoMesEmp fails, the method returns here, leaving the grid unchanged and not
    // editable.
    if (!GetIdAnoMesEmp(anoMes_)) return;
    const std::string nombre = SqlNombreEmpl(true, "Empleados", false);
    // Only bonuses with bInverso above zero are read. Sorting by bInverso within each employee
    // makes the first row of each employee the one that is kept.
    Consulta q("SELECT " + nombre +
                   ", Empleados.RUT, Sueldos.idEmpl, Sueldos.LiquidoEsp, Sueldos.LiquidoObt, Bonos.idBono, Bonos.Monto, "
                   "Bonos.bInverso FROM (Sueldos INNER JOIN Empleados ON Sueldos.idEmpresa = Empleados.idEmpresa AND "
                   "Sueldos.idEmpl = Empleados.idEmpl) INNER JOIN Bonos ON Sueldos.AnoMes = Bonos.AnoMes AND "
                   "Sueldos.idEmpresa = Bonos.idEmpresa AND Sueldos.idEmpl = Bonos.idEmpl WHERE Sueldos.idEmpresa=? "
                   "And Sueldos.AnoMes=?" +
                   SqlFiltroCCosto(ctx, idCCosto, "") + " And Bonos.bInverso > 0 ORDER BY " +
                   SqlNombreEmpl(false, "Empleados", false) + ", Empleados.RUT, Bonos.bInverso",
               {DbValue(EmpresaActual.idEmpresa), DbValue(anoMes_)});
    Grid->SetRedraw(false);
    Grid->SetRows(PrimeraFila());
    int32_t anterior = -1;
    for (; !q.Eof(); q.MoveNext()) {
        const int32_t id = q.Lng("idEmpl");
        if (id == anterior) continue;  // one adjustment a worker: "Sueldo" before "Bono"
        anterior = id;
        const int32_t r = Grid->Rows();
        Grid->SetRows(r + 1);
        // A null field gives an empty cell; any other value is shown with no decimals.
        const auto monto = [&q](const char* campo) {
            return q.IsNull(campo) ? std::string() : Format(q.Dbl(campo), "#,##0");
        };
        const int32_t tipo = q.Lng("bInverso");
        Grid->SetTextMatrix(r, kColIdEmpl, std::to_string(id));
        Grid->SetTextMatrix(r, kColEmpleado, ProperCase(q.Txt("Nombre")));
        Grid->SetTextMatrix(r, kColRut, FmtRut(Val(q.Txt("RUT"))));
        Grid->SetTextMatrix(r, kColEsperado, monto("LiquidoEsp"));
        // The expected net and the bonus are stored twice. The hidden loaded copies let AfterEdit
        // and bt_Calc_Click tell whether a row really changed.
        Grid->SetTextMatrix(r, kColEsperadoCargado, monto("LiquidoEsp"));
        Grid->SetTextMatrix(r, kColNumTipo, std::to_string(tipo));
        Grid->SetTextMatrix(r, kColTipo, tipo == kAjusteSueldo ? "Sueldo" : "Bono");
        Grid->SetTextMatrix(r, kColIdBono, std::to_string(q.Lng("idBono")));
        Grid->SetTextMatrix(r, kColBonoCargado, monto("Monto"));
        Grid->SetTextMatrix(r, kColBono, monto("Monto"));
        Grid->SetTextMatrix(r, kColObtenido, monto("LiquidoObt"));
    }
    GridAddRow(*Grid, 5);
    Grid->SetRedraw(true);
    // After a search the grid can be edited and Buscar is disabled until a filter changes.
    SetEditable(true);
    // When the month is closed, Grid_BeforeEdit refuses all edits and HayCambiosSinGrabar reports
    // nothing to save.
    mesCerrado_ = ChkMesCerrado(ctx, anoMes_, true);
}

void FrmCalcBonoAjuste::SetEditable(bool b) {
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    bt_Buscar->setEnabled(!b);
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) SetLocked(c, false);
    SetLocked(Text1, true);
    // The grid stays locked unless editing is enabled and the user holds PrivIngRemu.
    Grid->SetLocked(!b || !priv);
}

void FrmCalcBonoAjuste::Filtro_Click() {
    if (cargando_) return;
    SetEditable(false);
}

void FrmCalcBonoAjuste::BloqueaFiltros() {
    // Once any cell has been edited, the month and cost-centre filters are disabled, so the edited
    // rows cannot be searched away.
    for (QComboBox* c : {cb_Mes, cb_Ano, Cb_CCosto}) c->setEnabled(false);
}

// ---- editing ----

void FrmCalcBonoAjuste::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    // In a closed month nothing can be edited, and Rut and the columns after Sel are never edited.
    if (mesCerrado_ || col == kColRut || col > kColSel) return;
    if (col == kColEmpleado) {
        // A new employee can be entered only below a row that already has one, so rows are filled
        // from the top without gaps.
        if (row > PrimeraFila() && TrimBlanks(Celda(row - 1, kColIdEmpl)).empty()) return;
    } else if (TrimBlanks(Celda(row, col - 1)).empty()) {
        Informa({TipoAviso::Advertencia, "Debe ingresar ordenadamente por columna los datos"});
        GridSelRange(*Grid, row, col - 1);
        return;
    }
    switch (col) {
        case kColEmpleado:
            if (Val(Celda(row, kColIdBono)) > 0) {
                Informa({TipoAviso::Informacion,
                         "No puede cambiar el empleado de un bono ya calculado, deje el esperado en cero y agregue "
                         "el nuevo empleado."});
                return;
            }
            kind = kEditList;
            break;
        case kColTipo:
            kind = kEditList;
            break;
        case kColEsperado:
            kind = kEditText;
            Grid->TextEditor()->setMaxLength(10);
            Grid->SetTextMatrix(row, col, Format(ValDbl(Celda(row, col)), ""));
            break;
        case kColSel:
            // Sel is toggled straight away between "x" and empty, without opening an editor.
            Grid->SetTextMatrix(row, col, Celda(row, col).empty() ? "x" : "");
            break;
        default:
            break;
    }
    // Editing the last row adds four rows (Rows goes from row + 1 to row + 5) and scrolls so that
    // row is at the top.
    if (row == Grid->Rows() - 1) {
        Grid->SetRows(row + 5);
        Grid->SetTopRow(row);
    }
}

void FrmCalcBonoAjuste::Grid_AfterEdit(int32_t row, int32_t col, std::string& text, int16_t& cancel) {
    bool cambio = false;
    switch (col) {
        case kColEmpleado: {
            const int32_t id = CbGetData(Grid->ColList(kColEmpleado), -1);
            // The duplicate check scans from the top and stops at the first row with no employee,
            // which the filling order above makes the end of the list.
            for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
                if (TrimBlanks(Celda(r, kColIdEmpl)).empty()) break;
                if (r != row && CLngVb(Val(Celda(r, kColIdEmpl))) == id) {
                    Informa({TipoAviso::Advertencia, "Este empleado ya está en la lista en la fila " +
                                                         std::to_string(r - PrimeraFila() + 1) +
                                                         ". No se pueden poner las dos condiciones al mismo tiempo."});
                    // A repeated employee cancels the edit with 2 and returns before
                    // BloqueaFiltros, so the filters stay enabled.
                    cancel = 2;
                    return;
                }
            }
            Grid->SetTextMatrix(row, kColIdEmpl, std::to_string(id));
            Grid->SetTextMatrix(row, kColRut, FmtRut(GetRutEmpl(Payroll(), id)));
            Grid->SetTextMatrix(row, kColEstado, "U");
            break;
        }
        case kColEsperado:
            // The expected net is rounded to a whole number with thousands separators, for example
            // "150000.6" becomes "150,001". It counts as changed only when it differs from the
            // loaded value.
            text = Format(ValDbl(text), "#,##0");
            cambio = text != Celda(row, kColEsperadoCargado);
            break;
        case kColTipo: {
            const int32_t tipo = CbGetData(Grid->ColList(kColTipo), 0);
            cambio = std::to_string(tipo) != Celda(row, kColNumTipo);
            Grid->SetTextMatrix(row, kColNumTipo, std::to_string(tipo));
            break;
        }
        default:
            break;
    }
    // A changed expected net or type clears the old bonus and the net obtained and marks the row
    // "U", so the row must be calculated again.
    if (cambio) {
        Grid->SetTextMatrix(row, kColBono, "");
        Grid->SetTextMatrix(row, kColObtenido, "");
        Grid->SetTextMatrix(row, kColEstado, "U");
    }
    BloqueaFiltros();
}

// ---- computing and storing ----

void FrmCalcBonoAjuste::bt_Calc_Click() {
    // Commits a pending edit so that its value is read below.
    if (Grid->IsEditing()) Grid->CommitEdit();
    // The search runs with the difference the box shows.
    if (!CajasListasParaGrabar(this)) return;
    int32_t maxDif = CLngVb(ValDbl(Utf8(Tx_MaxDif->text())));
    // Any maximum difference below 10, including a blank box, is raised to 10, and the box is
    // updated to match.
    if (maxDif < 10) {
        Tx_MaxDif->setText(QStringLiteral("10"));
        maxDif = 10;
    }
    PayrollContext& ctx = Payroll();
    // Built once from the two options and then used for every row.
    const CalculoLiq calcula = CalculoAjuste(ctx, Ck_NoSegCes->isChecked(), Ck_NoBonos->isChecked());
    RelojEspera reloj;
    int32_t calculadas = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        const int32_t id = CLngVb(Val(Celda(r, kColIdEmpl)));
        const int32_t tipo = CLngVb(Val(Celda(r, kColNumTipo)));
        const double esperado = ValDbl(Celda(r, kColEsperado));
        // Only rows that are marked in Sel, have an employee and a type, and have a nonzero
        // expected net are calculated.
        if (Celda(r, kColSel).empty() || id <= 0 || tipo == 0 || esperado == 0) continue;
        ++calculadas;
        // The settlement record is reset for each row, so no values leak from one employee to the
        // next.
        liq_ = RegLiquidacion{};
        InitLiq(liq_, 0);
        liq_.AnoMes = anoMes_;
        liq_.idEmpl = id;
        // A result above zero means a bonus was found. Its bonus and net are shown and Sel is
        // cleared. The row is marked "U" only when the bonus differs from the loaded one or the
        // description box was changed.
        if (BuscaBonoAjuste(liq_, tipo, CLngVb(esperado), maxDif, ck_DiasNoTrab->isChecked(), calcula) > 0) {
            Grid->SetTextMatrix(r, kColBono, Format(liq_.BonoAjuste, "#,##0"));
            Grid->SetTextMatrix(r, kColObtenido, Format(liq_.Liquido, "#,##0"));
            Grid->SetTextMatrix(r, kColSel, "");
            if (Celda(r, kColBono) != Celda(r, kColBonoCargado) || DataChanged(Tx_Descrip))
                GridRowDel(*Grid, r, "U", kColIdBono, kColEstado, true);
        } else {
            bool sigue = false;
            {
                // The wait cursor is paused while the user decides. Answering no stops the
                // remaining rows.
                PausaReloj pausa;
                sigue = Confirma("¿Desea continuar el cálculo del siguiente bono?");
            }
            if (!sigue) break;
        }
    }
    if (calculadas == 0)
        Informa({TipoAviso::Advertencia, "No hay seleccionados o el líquido esperado es cero."});
}

bool FrmCalcBonoAjuste::Graba() {
    std::vector<FilaBonoAjuste> filas;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        const std::string estado = Celda(r, kColEstado);
        const int32_t id = CLngVb(Val(Celda(r, kColIdEmpl)));
        // Only rows in state "I" or "U" with an employee id of 1 or more are sent to be saved.
        if ((estado != "I" && estado != "U") || id < 1) continue;
        FilaBonoAjuste f;
        f.idEmpl = id;
        f.nombre = Celda(r, kColEmpleado);
        f.tipo = CLngVb(Val(Celda(r, kColNumTipo)));
        f.esperado = CLngVb(ValDbl(Celda(r, kColEsperado)));
        f.obtenido = Celda(r, kColObtenido);
        f.bono = ValDbl(Celda(r, kColBono));
        f.bonoCargado = ValDbl(Celda(r, kColBonoCargado));
        f.idBono = CLngVb(Val(Celda(r, kColIdBono)));
        filas.push_back(std::move(f));
    }
    const ResultadoBonoAjuste r =
        GrabaBonosAjuste(Payroll(), anoMes_, Utf8(windowTitle()), Utf8(Tx_Descrip->text()),
                         CLngVb(ValDbl(Utf8(Tx_MaxDif->text()))), Ck_NoSegCes->isChecked(), Ck_NoBonos->isChecked(),
                         filas);
    // When the failure is marked incierta, its message is shown as it is. Otherwise the message is
    // prefixed with a note that no change was saved.
    if (!r.ok)
        Informa({TipoAviso::Advertencia,
                 r.incierta ? r.error
                            : "No se pudo grabar los bonos de ajuste; no se guardó ningún cambio.\r\n\r\n" + r.error});
    return r.ok;
}

bool FrmCalcBonoAjuste::Acepta() {
    if (Grid->IsEditing()) Grid->CommitEdit();
    int32_t marcadas = 0, sinCalcular = 0;
    for (int32_t r = PrimeraFila(); r < Grid->Rows(); ++r) {
        if (TrimBlanks(Celda(r, kColEmpleado)).empty()) continue;
        if (!Celda(r, kColSel).empty()) ++marcadas;
        // A row counts as not calculated when it has an expected net but no net obtained.
        if (!TrimBlanks(Celda(r, kColEsperado)).empty() && TrimBlanks(Celda(r, kColObtenido)).empty()) ++sinCalcular;
    }
    if (marcadas > 0 && !Confirma("Hay " + std::to_string(marcadas) +
                                      " registros marcados para calcular.\r\n¿ Desea salir sin calcular ?",
                                  true))
        return false;
    // Each count that is above zero needs its own confirmation. Declining either one keeps the
    // window open without saving.
    if (sinCalcular > 0 && !Confirma("Hay " + std::to_string(sinCalcular) +
                                         " registros no calculados.\r\n¿ Desea salir sin calcular ?",
                                     true))
        return false;
    if (!Graba()) return false;
    // rc_ becomes 1 only after Graba succeeds.
    rc_ = 1;
    return true;
}

void FrmCalcBonoAjuste::bt_Ok_Click() {
    // The text boxes are checked before Acepta runs; accept() closes the window only after a
    // successful save.
    if (CajasListasParaGrabar(this) && Acepta()) accept();
}

bool FrmCalcBonoAjuste::HayCambiosSinGrabar() {
    // Unsaved changes are reported only for an open month with Aceptar enabled and some row marked
    // in the state column.
    return !mesCerrado_ && bt_Ok->isEnabled() && HayFilasMarcadas(*Grid, kColEstado);
}

bool FrmCalcBonoAjuste::GrabaAlCerrar() {
    // ok starts false, so the close is treated as not saved unless Acepta returns true.
    bool ok = false;
    MuestraError([&] { ok = Acepta(); });
    return ok;
}

}  // namespace qsr
