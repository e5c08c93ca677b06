// The severance proposal window (see FrmFiniquito.h).
#include "ui/employees/FrmFiniquito.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppState.h"
#include "app/Vocabularios.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/Empleado.h"
#include "payroll/ListaEmpleados.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/RegLiquidacion.h"
#include "payroll/Vacaciones.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/FEd3Grid.h"
#include "ui/MenuComandos.h"
#include "ui/WinHelpers.h"
#include "grid/GridColumnas.h"
#include "grid/GridFormat.h"
#include "grid/GridRows.h"
#include "grid/KeyFilter.h"
#include "grid/UiColors.h"
#include "ui/employees/FrmCausalFin.h"

namespace qsr {

namespace {

constexpr const char* kCaptionFiniquito = "Propuesta Finiquito";
// Shown on la_Mod while the proposal holds edits. The copied title repeats it.
constexpr const char* kLaMod = "Propuesta Modificada por el Usuario";
// The settlement's kind of template in the document window.
constexpr int32_t kDocFiniquito = 2;

// A number as a cell holds it for editing and comparing: no thousands
// separators, the decimal comma only when there are decimals.
std::string Plano(double v) {
    // Rounds to two places first. So 1234.004 becomes "1234" through the integer branch, and
    // 1234.567 becomes 1234.57 with two decimals.
    const double r = Redondea(v, 2);
    if (r == std::floor(r)) return std::to_string(static_cast<int64_t>(r));
    return Format(r, "0.00");
}

void AdvierteFiniquito(const std::string& texto) { Informa({TipoAviso::Advertencia, texto}); }

}  // namespace

// Lays out the name row, the grid with the modified label and the info line on the left, and the
// button column on the right. The employee is read inside MuestraError, so a failed read is
// reported and the window still opens with an empty name.
FrmFiniquito::FrmFiniquito(QWidget* parent, int32_t idEmpl)
    : DialogoEdicion(parent), idEmpl_(idEmpl), empl_(std::make_unique<RegLiquidacion>()) {
    // All -1, so RowOfCode reports no row until LlenaGrid lays out a proposal.
    rowOfCode_.fill(-1);
    setObjectName(QStringLiteral("FrmFiniquito"));
    setWindowTitle(QString::fromUtf8(kCaptionFiniquito));
    auto* raiz = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout();
    tx_Nombre = new QLineEdit(this);
    tx_Nombre->setObjectName(QStringLiteral("tx_Nombre"));
    tx_Nombre->setReadOnly(true);
    ck_Variable = new QCheckBox(QStringLiteral("Variable"), this);
    ck_Variable->setObjectName(QStringLiteral("ck_Variable"));
    ck_Variable->setToolTip(QStringLiteral("Sueldo Fijo o Variable"));
    // Grayed until the clerk says whether the salary is fixed or variable.
    ck_Variable->setTristate(true);
    ck_Variable->setCheckState(Qt::PartiallyChecked);
    cabeza->addWidget(tx_Nombre, 1);
    cabeza->addWidget(ck_Variable);
    raiz->addLayout(cabeza);

    auto* cuerpo = new QHBoxLayout();
    auto* izquierda = new QVBoxLayout();
    Grid = new FEd3Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The column widths are set for an 8-point sans serif, which Liberation
    // Sans at 8 points provides.
    Grid->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    Grid->setMinimumSize(480, 640);
    izquierda->addWidget(Grid, 1);
    la_Mod = new QLabel(QString::fromUtf8(kLaMod), this);
    la_Mod->setObjectName(QStringLiteral("la_Mod"));
    la_Mod->setStyleSheet(QStringLiteral("color: #FF0000;"));
    la_Mod->hide();
    izquierda->addWidget(la_Mod);
    tx_Info = new QLineEdit(this);
    tx_Info->setObjectName(QStringLiteral("tx_Info"));
    tx_Info->setReadOnly(true);
    izquierda->addWidget(tx_Info);
    cuerpo->addLayout(izquierda, 1);

    auto* botones = new QVBoxLayout();
    bt_Calc = new QPushButton(QStringLiteral("Calcular"), this);
    bt_Calc->setObjectName(QStringLiteral("bt_Calc"));
    bt_Load = new QPushButton(QStringLiteral("Obtener"), this);
    bt_Load->setObjectName(QStringLiteral("bt_Load"));
    bt_Load->setToolTip(QStringLiteral("Mostrar la propuesta guardada"));
    bt_Save = new QPushButton(QStringLiteral("Guardar"), this);
    bt_Save->setObjectName(QStringLiteral("bt_Save"));
    Bt_PrtFiniq = new QPushButton(QStringLiteral("Imprimir Finiquito"), this);
    Bt_PrtFiniq->setObjectName(QStringLiteral("Bt_PrtFiniq"));
    Bt_CopyExcel = new QPushButton(QStringLiteral("Copiar"), this);
    Bt_CopyExcel->setObjectName(QStringLiteral("Bt_CopyExcel"));
    Bt_CopyExcel->setToolTip(QStringLiteral("Copiar para pegar en Excel"));
    bt_Close = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Close->setObjectName(QStringLiteral("bt_Close"));
    for (QPushButton* b : {bt_Calc, bt_Load, bt_Save, Bt_PrtFiniq, Bt_CopyExcel, bt_Close}) {
        // With autoDefault off, pressing Enter while editing in the grid does not click a button
        // of the dialog.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    // Index 3 puts the gap after Calcular, Obtener and Guardar, which separates them from the
    // print, copy and close buttons.
    botones->insertSpacing(3, 12);
    botones->addStretch();
    cuerpo->addLayout(botones);
    raiz->addLayout(cuerpo, 1);
    resize(640, 800);

    connect(bt_Calc, &QPushButton::clicked, this, [this] { bt_Calc_Click(); });
    connect(bt_Load, &QPushButton::clicked, this, [this] { bt_Load_Click(); });
    connect(bt_Save, &QPushButton::clicked, this, [this] { bt_Save_Click(); });
    connect(Bt_PrtFiniq, &QPushButton::clicked, this, [this] { Bt_PrtFiniq_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { reject(); });
    // Once chosen, the box only toggles between fixed and variable.
    connect(ck_Variable, &QCheckBox::clicked, this, [this] { ck_Variable->setTristate(false); });
    // The grid's editing and key events are routed to the methods below. Tests call the public
    // ones directly.
    Grid->OnBeforeEdit = [this](int32_t r, int32_t c, int32_t& kind) { Grid_BeforeEdit(r, c, kind); };
    Grid->OnAfterEdit = [this](int32_t r, int32_t c, std::string& t, int16_t& x) { Grid_AfterEdit(r, c, t, x); };
    Grid->OnEditKeyPress = [this](int16_t& key) { Grid_KeyPress(key); };
    Grid->OnKeyDown = [this](int32_t code, int32_t shift) { Grid_KeyDown(code, shift); };
    Grid->OnEnterCell = [this] {
        if (Grid->Row() < Grid->Rows() && Grid->Col() < Grid->Cols()) tx_Info->setText(QStr(Grid->Text()));
    };

    // Storing, printing and copying stay disabled until a proposal is on the screen.
    for (QPushButton* b : {bt_Save, Bt_PrtFiniq, Bt_CopyExcel}) b->setEnabled(false);
    Grid->SetCols(kCols);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetRows(1);
    // The computed and code columns get zero width. They only hold row data that the editing
    // methods read back.
    AnchosColumnas(*Grid, {2800, 4000, 0, 0});
    GridAlign(*Grid, true);
    Grid->SetColAlignment(kColValor, kAlignRightCenter);
    MuestraError([&] {
        empl_->idEmpl = idEmpl_;
        LeeEmpleado(Payroll(), *empl_);
        tx_Nombre->setText(QStr(ProperCase(TrimBlanks(empl_->Nombre))));
    });
}

FrmFiniquito::~FrmFiniquito() = default;

int16_t FrmFiniquito::FView(QWidget* parent, int32_t idEmpl) {
    FrmFiniquito f(parent, idEmpl);
    f.exec();
    // resultado_ is never assigned in this file, so this returns its initial 2.
    return f.resultado_;
}

int32_t FrmFiniquito::RowOfCode(int16_t codigo) const {
    // A code outside the array's range gives -1 instead of reading past the array.
    if (codigo < 0 || codigo >= kFqCodigos) return -1;
    return rowOfCode_[static_cast<size_t>(codigo)];
}

bool FrmFiniquito::SinPropuesta() const {
    // True for the single blank row the constructor leaves, and for any grid whose first row has
    // no label.
    return Grid->Rows() <= Grid->FixedRows() || TrimBlanks(Grid->TextMatrix(Grid->FixedRows(), kColEtiqueta)).empty();
}

bool FrmFiniquito::Finiquitado() {
    // An FTermino above 999 counts as a recorded termination. Any other value warns and stops the
    // caller.
    if (empl_->FTermino > 999) return true;
    AdvierteFiniquito("Este trabajador no está finiquitado.");
    return false;
}

void FrmFiniquito::bt_Calc_Click() {
    // The checks run in this order: the employee must be terminated, fixed or variable must be
    // chosen (the box is no longer grayed), and edits shown by la_Mod are only discarded after a
    // confirmation. isVisibleTo also answers correctly while the window itself is not shown.
    if (!Finiquitado()) return;
    if (ck_Variable->checkState() == Qt::PartiallyChecked) {
        AdvierteFiniquito("Seleccione si es un finiquito con sueldo Fijo o Variable.");
        ck_Variable->setFocus();
        return;
    }
    if (la_Mod->isVisibleTo(this) && !Confirma("Al recalcular se perderán los cambios hechos.\r\n¿Desea continuar?"))
        return;
    Calcula(true);
}

void FrmFiniquito::bt_Load_Click() {
    if (!Finiquitado()) return;
    if (la_Mod->isVisibleTo(this) && !Confirma("Al cargar se perderán los cambios hechos.\r\n¿Desea continuar?"))
        return;
    Calcula(false);
    // LlenaGrid enables "Guardar" through MuestraResultados. It is turned off again here because
    // the grid now shows what is stored.
    bt_Save->setEnabled(false);
}

// When the proposal cannot be worked out, prop_ and the grid keep their previous contents. Only
// la_Mod may be hidden, when ocultaMod is set.
void FrmFiniquito::Calcula(bool calcular) {
    RelojEspera reloj;
    DoEvents();
    MuestraError([&] {
        const ResultadoFiniquito r =
            CalcFiniquito(Payroll(), *empl_, calcular, ck_Variable->checkState() == Qt::Checked,
                          [this](int32_t anoMes, int32_t idEmpl) { return FrmCausalFin::FEdit(this, anoMes, idEmpl); });
        if (r.ocultaMod) la_Mod->hide();
        if (r.ok) {
            prop_ = r.prop;
            // A loaded proposal brings its own choice of fixed or variable and its modified mark.
            // A fresh calculation leaves both as the clerk set them.
            if (!calcular) {
                ck_Variable->setTristate(false);
                ck_Variable->setCheckState(prop_.bVar ? Qt::Checked : Qt::Unchecked);
                la_Mod->setVisible(r.modif);
            }
            LlenaGrid(r);
            hayPropuesta_ = true;
            editado_ = false;
        }
    });
    // Copying and printing need a proposal on the screen.
    Bt_CopyExcel->setEnabled(hayPropuesta_);
    Bt_PrtFiniq->setEnabled(hayPropuesta_);
}

// Returns the row just written and advances fila. When fila reaches the end, the grid grows five
// rows at a time: fila 1 with Rows() 1 gives SetRows(6). Code 0 marks a plain information row. A
// positive code records its row and keeps the computed value, normalized by Plano. Codes up to
// kFqUltimaEntrada are the inputs and are colored as required.
int32_t FrmFiniquito::AddPropRow(int32_t& fila, const std::string& etiqueta, const std::string& valor,
                                 int16_t codigo, const std::string& calculado) {
    if (fila >= Grid->Rows()) Grid->SetRows(fila + 5);
    Grid->SetTextMatrix(fila, kColEtiqueta, etiqueta);
    Grid->SetTextMatrix(fila, kColValor, valor);
    if (codigo > 0) {
        Grid->SetTextMatrix(fila, kColCodigo, std::to_string(codigo));
        if (!calculado.empty()) Grid->SetTextMatrix(fila, kColCalculado, Plano(ValDbl(calculado)));
        rowOfCode_[static_cast<size_t>(codigo)] = fila;
        if (codigo <= kFqUltimaEntrada) GridBackColor(*Grid, fila, kColValor, kColorRequired);
    }
    return fila++;
}

void FrmFiniquito::LlenaGrid(const ResultadoFiniquito& r) {
    const PropFiniquito& p = r.prop;
    const RegLiquidacion& e = *empl_;
    // Both row maps are cleared first, so a row left over from an earlier layout is never written
    // by MuestraResultados.
    rowOfCode_.fill(-1);
    filaValorDia_ = -1;
    Grid->SetRedraw(false);
    // Setting 0 rows and then 1 clears every cell before the rows are laid out again.
    Grid->SetRows(0);
    Grid->SetRows(1);
    int32_t fila = 0;
    auto info = [&](const std::string& etiqueta, const std::string& valor) { AddPropRow(fila, etiqueta, valor, 0, ""); };
    // A blank spacer row, then the section heading in bold.
    auto titulo = [&](const std::string& etiqueta) {
        info("", "");
        GridBoldRow(*Grid, AddPropRow(fila, etiqueta, "", 0, ""), kColEtiqueta, true);
    };
    // An input row: the proposal's value, the computed one beside it, and the
    // bold mark on a value the clerk stored over the computed one.
    auto entrada = [&](const std::string& etiqueta, int16_t codigo, bool conValor = true) {
        const std::string valor = conValor ? TextoCodigo(p, codigo) : std::string();
        // The alimony withholding has no computed value. So any withholding the clerk types is
        // marked bold in Grid_AfterEdit and is stored.
        const std::string calc = codigo == kFqRetAlimentos ? std::string() : TextoCodigo(r.calculada, codigo);
        const int32_t f = AddPropRow(fila, etiqueta, valor, codigo, calc);
        // A stored value is marked as the clerk's own. The AFC discount is the exception: it is
        // bold only when it differs from the computed one.
        const bool propio = r.guardado[static_cast<size_t>(codigo)] &&
                            (codigo != kFqAFC || ValorCodigo(p, codigo) != ValorCodigo(r.calculada, codigo));
        if (propio) GridBoldRow(*Grid, f, kColValor, true);
    };
    auto resultado = [&](const std::string& etiqueta, int16_t codigo) {
        AddPropRow(fila, etiqueta, TextoCodigo(p, codigo), codigo, TextoCodigo(p, codigo));
    };

    info("RUT", FmtRut(e.RUT));
    info("Cargo", e.Cargo);
    info("C.Costo", r.cCosto);
    info("Fecha Ingreso", FmtFechaTexto(e.FIngreso, 0));
    info("Fecha Término", FmtFechaTexto(e.FTermino, 0));
    // Only types 0 to 2 have a name in TiposContrato. Any other type leaves the cell blank.
    info("Plazo Contrato",
         e.TipoPlazo >= 0 && e.TipoPlazo <= 2 ? std::string(TiposContrato[static_cast<size_t>(e.TipoPlazo)]) : "");
    info("Fecha Aviso", FmtFechaTexto(p.FAvisoEscr, 0));
    if (r.mesCompleto) info("Mes completo", FmtAnoMes(p.UAnoMes, 0));
    entrada("Sueldo Base", kFqSBase);
    entrada("Bonos fijos", kFqBFijos);
    entrada("Gratificación", kFqGratif);
    entrada("Colación", kFqColac);
    entrada("Movilización", kFqMoviliz);
    // The average and the weekly rest rows appear only in a variable-salary proposal.
    if (p.bVar) {
        entrada("Promedio Variable (" + std::to_string(p.nMeses) + " meses)", kFqBVariab);
        entrada("Semana Corrida", kFqSemCorr);
    }
    titulo("Indemnización");
    resultado("Salario Indemnizaciones", kFqSalarioIndem);
    resultado("Salario Vacaciones", kFqSalarioVac);
    info("Años de Servicio", Format(Redondea(p.AnosServ, 3), ""));
    entrada("Tope anual indemnización", kFqTopeAnual);
    entrada("Años indemnización", kFqAnosIndem);
    resultado("Indemnización años de servicio", kFqIndemAnosServ);
    titulo("Vacaciones");
    // The heading is always added, but its rows only when the result includes vacations. Without
    // them, MuestraResultados finds no vacation rows and skips them.
    if (r.vacaciones) {
        // The recognition date is shown only when it is set and earlier than the hire date.
        if (e.FRecVacac > 1000 && e.FRecVacac < e.FIngreso)
            info("Reconocimiento Vacaciones", FmtFechaTexto(e.FRecVacac, 0));
        info("Días adeudados", Format(p.DiasAdeudados, "#,##0.00"));
        if (p.TopeDiasVac > 0) info("Tope Dias Vacaciones", std::to_string(p.TopeDiasVac));
        info("Pagar desde", FmtFechaTexto(e.FTermino + 1, 0));
        entrada("Días a pagar", kFqDiasVacPagar);
        // Days laid on a year without its holidays may be short: said beside
        // them, naming the year, for the clerk to fill its calendar.
        if (!r.anosSinFestivos.empty())
            GridBoldRow(*Grid, AddPropRow(fila, "Sin feriados registrados", TextoAnos(r.anosSinFestivos), 0, ""),
                        kColEtiqueta, true);
        // This is the row that the next info call writes. It is taken after the optional "Sin
        // feriados" row so that it points at the day's value.
        filaValorDia_ = fila;
        // A monthly salary of 600000 gives 600000 / 30 = 20000.00 per day.
        info("Valor día vacaciones", Format(static_cast<double>(p.SalarioVac) / 30, "#,##0.00"));
        resultado("Indemnización por Feriado Legal", kFqIndFeriado);
    }
    titulo("Finiquito");
    info("Causal", p.Descrip);
    resultado("Indemnización mes de aviso previo", kFqIndAviso);
    resultado("Indeminización años de servicio", kFqIndAnos);
    resultado("Indemnización por Feriado Legal", kFqIndFeriado2);
    if (p.bAFC) entrada("Descuento AFC aporte Empleador", kFqAFC);
    entrada("Retención Alimentos", kFqRetAlimentos, r.conRetAlimentos);
    resultado("Finiquito a Pagar", kFqFiniquito);
    // Writes the final results and enables "Guardar".
    MuestraResultados();
    // Starts on the first row's label, scrolled to the top.
    GridAddRow(*Grid, 2);
    Grid->SetRow(Grid->FixedRows());
    Grid->SetCol(kColEtiqueta);
    Grid->SetTopRow(Grid->FixedRows());
    Grid->SetRedraw(true);
}

// Each result is written only where RowOfCode finds its row. The notice indemnity stays blank when
// bAviso is false.
void FrmFiniquito::MuestraResultados() {
    // The discount follows the indemnity it is taken from.
    for (int16_t c : {kFqSalarioVac, kFqSalarioIndem, kFqIndemAnosServ, kFqIndAnos, kFqIndFeriado, kFqIndFeriado2,
                      kFqAFC, kFqFiniquito}) {
        const int32_t f = RowOfCode(c);
        if (f >= 0) Grid->SetTextMatrix(f, kColValor, TextoCodigo(prop_, c));
    }
    if (const int32_t f = RowOfCode(kFqIndAviso); f >= 0)
        Grid->SetTextMatrix(f, kColValor, prop_.bAviso ? TextoCodigo(prop_, kFqIndAviso) : std::string());
    // The day's value follows the salary it is worked from.
    if (filaValorDia_ >= 0)
        Grid->SetTextMatrix(filaValorDia_, kColValor, Format(static_cast<double>(prop_.SalarioVac) / 30, "#,##0.00"));
    bt_Save->setEnabled(true);
}

// Acts only on the value column of rows whose code is an input entry. The entry sets the editor's
// maximum length.
void FrmFiniquito::Grid_BeforeEdit(int32_t row, int32_t col, int32_t& kind) {
    if (row < Grid->FixedRows() || row >= Grid->Rows() || col != kColValor) return;
    const int16_t codigo = static_cast<int16_t>(CLngVb(Val(Grid->TextMatrix(row, kColCodigo))));
    const EntradaFiniq* e = EntradaDeCodigo(codigo);
    if (!e) return;
    Grid->TextEditor()->setMaxLength(e->largo);
    kind = kEditText;
    // The bare number is typed over; an empty withholding stays empty.
    const std::string texto = TrimBlanks(Grid->TextMatrix(row, kColValor));
    // The shown text is rewritten through Plano, so the editor opens on the bare number.
    if (!texto.empty()) Grid->SetTextMatrix(row, kColValor, Plano(ValDbl(texto)));
}

// Filters typed keys by the current row's entry: decimals, a signed integer, or otherwise a plain
// integer. Rows with no entry are not filtered.
void FrmFiniquito::Grid_KeyPress(int16_t& key) {
    const int32_t row = Grid->Row();
    if (row < 0 || row >= Grid->Rows()) return;
    const EntradaFiniq* e = EntradaDeCodigo(static_cast<int16_t>(CLngVb(Val(Grid->TextMatrix(row, kColCodigo)))));
    if (!e) return;
    switch (e->teclas) {
        case TeclasFiniq::Decimal: KeyDecimal(key); break;
        case TeclasFiniq::EnteroSigno: KeyEnteroSigno(key); break;
        default: KeyEntero(key); break;
    }
}

void FrmFiniquito::Grid_AfterEdit(int32_t row, int32_t col, std::string& texto, int16_t& cancel) {
    if (row < Grid->FixedRows() || row >= Grid->Rows() || col != kColValor) return;
    const int16_t codigo = static_cast<int16_t>(CLngVb(Val(Grid->TextMatrix(row, kColCodigo))));
    if (!EntradaDeCodigo(codigo)) return;
    texto = TrimBlanks(texto);
    // Text that is not a number sets cancel to 2 and leaves prop_ as it was.
    if (!CifraDeCelda(texto)) {
        cancel = 2;
        return;
    }
    const double antes = ValorCodigo(prop_, codigo);
    // AsignaEntrada stores the value in prop_ and returns the text the cell shows.
    texto = AsignaEntrada(prop_, codigo, texto);
    const double ahora = ValorCodigo(prop_, codigo);
    // Bold while the value differs from the computed one (the days compared
    // as shown, to two decimals).
    const std::string calculado = Grid->TextMatrix(row, kColCalculado);
    const double ref = ValDbl(calculado);
    const bool distinto = codigo == kFqDiasVacPagar ? Redondea(ahora, 2) != Redondea(ref, 2) : ahora != ref;
    GridBoldRow(*Grid, row, kColValor, (calculado.empty() && !texto.empty()) || distinto);
    // An edit that leaves the value unchanged stops here, with no recalculation and no modified
    // mark. For example, 10.004 days over 10 rounds to the same two decimals.
    const bool cambio = codigo == kFqDiasVacPagar ? Redondea(ahora, 2) != Redondea(antes, 2) : ahora != antes;
    if (!cambio) return;
    editado_ = true;
    la_Mod->show();
    // The results are worked out again from the edited proposal and written back to their cells.
    RecalcFiniquito(prop_);
    MuestraResultados();
    // A discount typed above the indemnity shows as far as it goes.
    if (codigo == kFqAFC) texto = TextoCodigo(prop_, codigo);
}

bool FrmFiniquito::SaveFiniquito() {
    // Only the bold input cells, the clerk's own values, are collected. Every other entry stays
    // empty.
    std::array<std::optional<double>, kFqUltimaEntrada + 1> entradas{};
    for (const EntradaFiniq& e : EntradasFiniq()) {
        const int32_t f = RowOfCode(e.codigo);
        if (f >= 0 && GridBoldCell(*Grid, f, kColValor))
            entradas[static_cast<size_t>(e.codigo)] = ValDbl(Grid->TextMatrix(f, kColValor));
    }
    bool grabado = false;
    MuestraError([&] {
        // The visible modified label is stored with the proposal as its mark.
        grabado = GrabaFiniquito(Payroll(), DbSession.Db, idEmpl_, prop_, entradas, la_Mod->isVisibleTo(this));
    });
    // A proposal not stored stays to be saved.
    bt_Save->setEnabled(!grabado);
    if (grabado) editado_ = false;
    return grabado;
}

// After "Obtener" or a successful save, "Guardar" is disabled, so closing the window does not ask.
bool FrmFiniquito::HayCambiosSinGrabar() {
    return editado_ && bt_Save->isEnabled();
}

void FrmFiniquito::bt_Save_Click() {
    // With no proposal on the screen, there is nothing to store.
    if (SinPropuesta()) return;
    if (la_Mod->isVisibleTo(this) &&
        !Confirma("Se guardarán los valores de la propuesta indicando que alguno de ellos fue modificado por usted."
                  "\r\n¿Desea continuar?"))
        return;
    SaveFiniquito();
}

void FrmFiniquito::Bt_PrtFiniq_Click() {
    if (bt_Save->isEnabled()) {
        if (!Confirma("Antes de imprimir el finiquito, es necesario grabar los datos.\r\n\r\n¿Desea continuar?"))
            return;
        // The settlement is merged from what is stored: nothing is printed
        // from a proposal that could not be stored.
        if (!SaveFiniquito()) return;
    }
    // The document window is opened by its registered name. It receives the employee, the month of
    // leaving from the proposal, the settlement template and the full name.
    ArgsVentana a;
    a.idEmpl = idEmpl_;
    a.anoMes = prop_.AnoMesRetiro;
    a.modo = kDocFiniquito;
    a.texto = NombreCompleto(empl_->Nombres, empl_->ApPaterno, empl_->ApMaterno, true);
    AbreVentana("FrmPrtDoc.FEdit", this, "Imprimir Finiquito", a);
}

void FrmFiniquito::Bt_CopyExcel_Click() {
    if (SinPropuesta()) return;
    // The title lines are the caption, the modified note when shown, and the employee's name.
    std::string titulo = kCaptionFiniquito;
    if (la_Mod->isVisibleTo(this)) titulo += std::string("\r\n") + kLaMod;
    titulo += "\r\n" + Utf8(tx_Nombre->text());
    GridToClip(*Grid, titulo, false, false);
}

void FrmFiniquito::Grid_KeyDown(int32_t keyCode, int32_t shift) {
    // The copy shortcut inside the grid works like the "Copiar" button.
    if (IsCopyKey(keyCode, shift)) ClickButton(Bt_CopyExcel, true);
}

}  // namespace qsr
