// The salary-detail window: its controls, lists, view options, layout, the
// search and the window's states (see FrmSueldos.h).  The grid's events and
// the buttons are in FrmSueldosEventos.cpp.
#include "ui/monthly/FrmSueldos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "monthly/SueldosCarga.h"
#include "monthly/SueldosColumnas.h"
#include "payroll/Catalogos.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/Indicadores.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/ClsCombo.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/WinHelpers.h"
#include "ui/FEd3Grid.h"
#include "ui/ListHelpers.h"
#include "ui/ListasEmpleados.h"
#include "ui/TextBoxes.h"
#include "grid/GridRows.h"

namespace qsr {

namespace {

constexpr const char* kCaptionSueldos = "Detalle de Sueldos";
constexpr int kMargenSueldos = GrillaMes::kMargenMes;
constexpr int kAnchoBotonesSueldos = 150;
// This is the grid's least height: 1000 twips turned into pixels.
constexpr int kAltoGridMin = 1000 / kTwipsPerPixel;

QCheckBox* Marca(QWidget* padre, const char* nombre, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// View options are stored per company; for example, Rut 12345 uses the section "Opt-Su-12345".
std::string SeccionOpciones() { return "Opt-Su-" + std::to_string(EmpresaActual.Rut); }

}  // namespace

FrmSueldos::FrmSueldos(QWidget* parent)
    : GrillaMes(parent, "FrmSueldos", kCaptionSueldos), cbEmpl(std::make_unique<ClsCombo>()) {
    setWindowTitle(QStr(std::string(kCaptionSueldos) + " - " + NombreEmpresaVisible(EmpresaActual.RazonSoc)));
    CreaControles();
    resize(1180, 720);
    estado_.origen = kCaptionSueldos;
    // Without its lists and grid the window does not search.
    CargaInicial(
        [this] {
            // The lists go into the grid's column combos before SetupGrid, and AplicaOpciones runs
            // after SetupGrid, so the widths it sets for optional columns are the last ones
            // written.
            LlenaListas();
            SetupGrid();
            // The stored options first: the search may then unfix the name
            // column of an empty month without the option being stored.
            AplicaOpciones();
            Tx_Nota->setPlainText(QString::fromUtf8(
                "Nota: Si el Sueldo Base es menor que 3000 mensual o 100 diario, se entiende que es en UF. Si es mensual y "
                "en Sueldo Base se ingresa -1, se usa el IMM. Si es mensual y en Sueldo Base se ingresa -2, se usa el tope "
                "AFP. Los \"Dias no trabajados\" se refiere a días sin goce de sueldo. Los \"Dias Lic. x Empresa\" se "
                "refiere a los días de licencia que la empresa paga voluntariamente. Para calcular automáticamente la "
                "gratificación, usando el IMM, ingrese un -1 en Gratificación. Si se deja en blanco la columna "
                "\"Imponible Seg. Cesan\" o \"Imponible SIS\" el sistema determina el imponible correspondiente para "
                "hacer el cálculo del empleador."));
        },
        false);
}

FrmSueldos::~FrmSueldos() = default;

int16_t FrmSueldos::FEdit(QWidget* parent) {
    FrmSueldos f(parent);
    // The result is 1 when the dialog is accepted and 2 otherwise.
    return f.exec() == QDialog::Accepted ? 1 : 2;
}

void FrmSueldos::CreaControles() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto etiqueta = [this](const char* t) {
        auto* l = new QLabel(QString::fromUtf8(t), Frame1);
        return l;
    };
    QLabel* laMes = etiqueta("Mes:");
    cb_Mes = new QComboBox(Frame1);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    QLabel* laAno = etiqueta("Año:");
    cb_Ano = new QComboBox(Frame1);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    QLabel* laCC = etiqueta("C. Costo:");
    Cb_CCosto = new QComboBox(Frame1);
    Cb_CCosto->setObjectName(QStringLiteral("Cb_CCosto"));
    ck_OrdRut = Marca(Frame1, "ck_OrdRut", "Ordenar por Rut");
    bt_Buscar = Boton(Frame1, "bt_Buscar", "Buscar");
    bt_Calculadora = Boton(Frame1, "bt_Calculadora", "Calculadora");
    int x = 8;
    // The filter row is laid out left to right with a 6-pixel gap; for example, laMes takes x 8 to
    // 36, so cb_Mes starts at 42.
    auto pon = [&x](QWidget* w, int ancho) {
        w->setGeometry(x, 6, ancho, 22);
        x += ancho + 6;
    };
    pon(laMes, 28);
    pon(cb_Mes, 100);
    pon(laAno, 26);
    pon(cb_Ano, 64);
    pon(laCC, 50);
    pon(Cb_CCosto, 230);
    pon(ck_OrdRut, 110);
    pon(bt_Buscar, 80);
    pon(bt_Calculadora, 90);

    CreaGrilla();
    La_nRec = new QLabel(QStringLiteral("Empleados en el listado"), this);
    La_nRec->setObjectName(QStringLiteral("La_nRec"));
    La_nRec->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Tx_Nota = new QPlainTextEdit(this);
    Tx_Nota->setObjectName(QStringLiteral("Tx_Nota"));
    Tx_Nota->setReadOnly(true);
    Tx_Nota->setPlaceholderText(QStringLiteral("Nota:..."));
    // This height is halved when the window is maximized (see resizeEvent).
    notaHeight_ = 58;

    Bt_Copy = Boton(this, "Bt_Copy", "&Copiar mes anterior");
    bt_Ok = Boton(this, "bt_Ok", "Aceptar");
    bt_Cerrar = Boton(this, "bt_Cerrar", "Cancelar");
    bt_Del = Boton(this, "bt_Del", "&Eliminar", "Eliminar registro seleccionado");
    bt_Prt = Boton(this, "bt_Prt", "&Imprimir", "Imprimir planilla de sueldos");
    Bt_CopyExcel = Boton(this, "Bt_CopyExcel", "Copiar", "Copiar Excel");
    Bt_ModMasiv = Boton(this, "Bt_ModMasiv", "&Modificación Masiva...");
    Bt_OptVista = Boton(this, "Bt_OptVista", "Opciones de Vista");

    Fr_OptVista = new QFrame(this);
    Fr_OptVista->setObjectName(QStringLiteral("Fr_OptVista"));
    Fr_OptVista->setFrameShape(QFrame::Box);
    Fr_OptVista->setAutoFillBackground(true);
    Ch_VerMinAtrasos = Marca(Fr_OptVista, "Ch_VerMinAtrasos", "Minutos Atrasos");
    Ch_VerHorasExtra100 = Marca(Fr_OptVista, "Ch_VerHorasExtra100", "Horas extra 100%");
    Ch_VerOtrasHorasExtra = Marca(Fr_OptVista, "Ch_VerOtrasHorasExtra", "Otras Horas Extra");
    Ch_VerDiasSemanales = Marca(Fr_OptVista, "Ch_VerDiasSemanales", "Días Semanales");
    Ch_VerZona = Marca(Fr_OptVista, "Ch_VerZona", "Zona Extrema");
    Ch_FixNombre = Marca(Fr_OptVista, "Ch_FixNombre", "Fijar columna nombre");
    ck_VerCCosto = Marca(Fr_OptVista, "ck_VerCCosto", "Centros de Costo");
    ck_VerSucursal = Marca(Fr_OptVista, "ck_VerSucursal", "Sucursales");
    Bt_CerarOpt = Boton(Fr_OptVista, "Bt_CerarOpt", "X");
    // The eight boxes are stacked 22 pixels apart from y 6, ending at y 182, so the frame is
    // resized to 188 by 188.
    int y = 6;
    for (QCheckBox* c : {Ch_VerMinAtrasos, Ch_VerHorasExtra100, Ch_VerOtrasHorasExtra, Ch_VerDiasSemanales, Ch_VerZona,
                         Ch_FixNombre, ck_VerCCosto, ck_VerSucursal}) {
        c->setGeometry(8, y, 150, 20);
        y += 22;
    }
    Bt_CerarOpt->setGeometry(160, 4, 22, 20);
    Fr_OptVista->resize(188, y + 6);
    // The frame stays hidden until Bt_OptVista shows it or the "X" button hides it again.
    Fr_OptVista->hide();

    // ---- events ----
    connect(bt_Calculadora, &QPushButton::clicked, this, [] { OpenCalc(); });
    connect(ck_OrdRut, &QCheckBox::toggled, this, [this] {
        // Changing the sort order by hand unloads the grid, so a new search is needed; this does
        // not happen while cargando_ is set.
        if (!cargando_) HabilitaGrid(false);
    });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { Bt_Copy_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] { reject(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Prt, &QPushButton::clicked, this, [this] { bt_Prt_Click(); });
    connect(Bt_CopyExcel, &QPushButton::clicked, this, [this] { Bt_CopyExcel_Click(); });
    connect(Bt_ModMasiv, &QPushButton::clicked, this, [this] { Bt_ModMasiv_Click(); });
    connect(Bt_OptVista, &QPushButton::clicked, this, [this] { Bt_OptVista_Click(); });
    connect(Bt_CerarOpt, &QPushButton::clicked, this, [this] { Fr_OptVista->hide(); });

    // Each entry ties a view box to one column, its width, its two header lines, its ini key and
    // the OpcVer field that mirrors it, reached through a member pointer.
    struct Opcion {
        QCheckBox* ck;
        int32_t col;
        int32_t ancho;
        const char* t0;
        const char* t1;
        const char* clave;
        int16_t OpcVerRecord::*valor;
    };
    const Opcion opciones[] = {
        {Ch_VerMinAtrasos, kSuMinAtrasos, 800, "Minutos", "Atrasos", "VerMinAtrasos", &OpcVerRecord::VerMinAtrasos},
        {Ch_VerHorasExtra100, kSuHorasExt100, 800, "Horas", "Ext. 100%", "VerHorasExtra100",
         &OpcVerRecord::VerHorasExtra100},
        {Ch_VerDiasSemanales, kSuDiasSemana, 700, "Días", "Seman.", "VerDiasSemanales", &OpcVerRecord::VerDiasSemanales},
        {Ch_VerZona, kSuZona, 800, "Zona", "Extrema", "VerZona", &OpcVerRecord::VerZona},
        {ck_VerCCosto, kSuCCosto, 900, "Centro", "Costo", "VerCCosto", &OpcVerRecord::VerCCosto},
        {ck_VerSucursal, kSuSucursal, 900, "", "Sucursal", "VerSucursal", &OpcVerRecord::VerSucursal},
    };
    // The entry is captured by value because opciones is a local array that is gone once
    // CreaControles returns.
    for (const Opcion& o : opciones)
        connect(o.ck, &QCheckBox::toggled, this, [this, o] {
            VerColumna(o.ck, o.col, o.ancho, o.t0, o.t1, o.clave);
            OpcVer.*o.valor = o.ck->isChecked() ? 1 : 0;
        });
    // This one option controls two columns, the count and the value, and both calls write the same
    // ini key.
    connect(Ch_VerOtrasHorasExtra, &QCheckBox::toggled, this, [this] {
        VerColumna(Ch_VerOtrasHorasExtra, kSuNOtrasHrsExt, 900, "Cant. Otras", "Horas Ext.", "VerOtrasHorasExtra");
        VerColumna(Ch_VerOtrasHorasExtra, kSuOtrasHrsExt, 900, "Valor Otras", "Horas Ext.", "VerOtrasHorasExtra");
        OpcVer.VerOtrasHorasExtra = Ch_VerOtrasHorasExtra->isChecked() ? 1 : 0;
    });
    connect(Ch_FixNombre, &QCheckBox::toggled, this, [this] { Ch_FixNombre_Click(); });

    Grid->OnMouseMove = [this](int32_t, int32_t, int32_t, int32_t) { Grid_MouseMove(); };
}

void FrmSueldos::LlenaListas() {
    PayrollContext& ctx = Payroll();
    // Column 0: the employees (filled again at each search).
    cbEmpl->SetControl(Grid->ColList(kSuEmpleado));
    // The list's items number the rows of the wrapper, whose key is the id.
    Grid->SetColItem(kSuEmpleado, kSuIdEmpl,
                     [this](const std::string& idEmpl) { return cbEmpl->FindItem(idEmpl, 1); });
    // Column 10: the family-allowance brackets.
    QComboBox* tramos = Grid->ColList(kSuTramo);
    // Brackets 0 to 4 are listed, with 0 preselected.
    tramos->clear();
    for (int32_t t = 0; t <= 4; ++t) CbAddItem(tramos, NombreTramoSueldo(t), t, t == 0);
    // Columns 2 and 3, then the cost-centre filter.
    auto llena = [](QComboBox* cb, const ItemsLista& l) {
        cb->clear();
        // Only the item at index l.seleccion is selected.
        for (size_t i = 0; i < l.items.size(); ++i)
            CbAddItem(cb, l.items[i].texto, l.items[i].dato, static_cast<int32_t>(i) == l.seleccion);
    };
    llena(Grid->ColList(kSuCCosto), ItemsCCosto(ctx, false));
    llena(Grid->ColList(kSuSucursal), ItemsSucursal(ctx, false));
    llena(Cb_CCosto, ItemsCCosto(ctx, true));
    QComboBox* zonas = Grid->ColList(kSuZona);
    zonas->clear();
    CbAddItem(zonas, "(no aplica)", -1, false);
    // "(no aplica)" is stored as -1, while the blank entry 0 is the default.
    CbAddItem(zonas, "", 0, true);
    for (Consulta q(SqlCatalogo(Catalogo::Zonas)); !q.Eof(); q.MoveNext())
        CbAddItem(zonas, q.Txt("Zona"), q.Lng("idZona"), false);
    QComboBox* pesado = Grid->ColList(kSuTPesado);
    pesado->clear();
    CbAddItem(pesado, "", 0, true);
    CbAddItem(pesado, " 2%", 2, false);
    CbAddItem(pesado, " 4%", 4, false);
    QComboBox* tipos = Grid->ColList(kSuTipoSueldo);
    tipos->clear();
    CbAddItem(tipos, "", 0, true);
    CbAddItem(tipos, "Mensual", 1, false);
    CbAddItem(tipos, "Diario", 2, false);
    // The month and year of the working month (today's without one).
    const int32_t mes = EmpresaActual.AnoMes > 0 ? EmpresaActual.AnoMes % 100 : MonthVb(Today());
    CbFillMeses(cb_Mes, mes);
    const RangoAnos r = RangoCbAno(-1, 1);
    // The range is widened to include r.ano, so the selected year is always listed; for example,
    // desde 2020, hasta 2025 and ano 2026 list 2026 down to 2020.
    for (int32_t a = std::max(r.hasta, r.ano); a >= std::min(r.desde, r.ano); --a)
        CbAddItem(cb_Ano, std::to_string(a), a, a == r.ano);
    // The LRE bonus list is filled only when PrtLiq is 0, and only with codes from 2100 to 2199.
    if (ctx.opciones.PrtLiq == 0) {
        QComboBox* lre = Grid->ColList(kSuBonoLre);
        lre->clear();
        CbAddItem(lre, "", 0, true);
        for (const ItemLRE& h : LreHaberes)
            if (h.CodLRE > 0 && h.CodLRE / 100 == 21) CbAddItem(lre, h.Nombre, h.CodLRE, false);
    }
}

void FrmSueldos::SetupGrid() {
    SetupGridSueldos(*Grid);
    // When PrtLiq is not 0, both bonus columns are hidden: their width is 0 and both header lines
    // are blank.
    if (Payroll().opciones.PrtLiq != 0) {
        for (int32_t c : {kSuBono, kSuBonoLre}) {
            Grid->SetColWidth(c, 0);
            Grid->SetTextMatrix(0, c, "");
            Grid->SetTextMatrix(1, c, "");
        }
    }
}

void FrmSueldos::AplicaOpciones() {
    // Each box takes the stored option and its handler runs once, so the
    // columns follow the options and each option is written back unchanged.
    const std::pair<QCheckBox*, int16_t> opciones[] = {
        {Ch_VerMinAtrasos, OpcVer.VerMinAtrasos},   {Ch_VerHorasExtra100, OpcVer.VerHorasExtra100},
        {Ch_VerOtrasHorasExtra, OpcVer.VerOtrasHorasExtra}, {Ch_VerDiasSemanales, OpcVer.VerDiasSemanales},
        {Ch_VerZona, OpcVer.VerZona},               {Ch_FixNombre, OpcVer.FixNombre},
        {ck_VerCCosto, OpcVer.VerCCosto},           {ck_VerSucursal, OpcVer.VerSucursal},
    };
    // Example: with a stored 1 and an unchecked box, a single setChecked(true) runs the handler;
    // with the box already checked, it goes to false and then back to true, so the handler ends on
    // the stored value.
    for (const auto& [ck, valor] : opciones) {
        const bool marcada = valor != 0;
        if (ck->isChecked() == marcada) {
            // No change to signal: the handler runs all the same.
            ck->setChecked(!marcada);
        }
        ck->setChecked(marcada);
    }
}

void FrmSueldos::VerColumna(QCheckBox* ck, int32_t col, int32_t ancho, const char* t0, const char* t1,
                            const char* clave) {
    const bool ver = ck->isChecked();
    // Redraw stays off across the width and both header lines; width 0 hides the column.
    Grid->SetRedraw(false);
    Grid->SetColWidth(col, ver ? ancho : 0);
    Grid->SetTextMatrix(0, col, ver ? t0 : "");
    Grid->SetTextMatrix(1, col, ver ? t1 : "");
    Grid->SetRedraw(true);
    WriteIni(IniFile, SeccionOpciones(), clave, ver ? "1" : "0");
}

void FrmSueldos::Ch_FixNombre_Click() {
    const bool fija = Ch_FixNombre->isChecked();
    // Fixing the name column means one fixed column, the employee column.
    Grid->SetFixedCols(fija ? 1 : 0);
    WriteIni(IniFile, SeccionOpciones(), "FixNombre", fija ? "1" : "0");
    OpcVer.FixNombre = fija ? 1 : 0;
}

// The value is year*100 + month; for example, 2024 and 3 give 202403.
int32_t FrmSueldos::AnoMesSel() const { return CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1); }

// Any change of filter unloads the grid until the next search.
void FrmSueldos::FiltroCambiado() { HabilitaGrid(false); }

void FrmSueldos::bt_Buscar_Click() {
    PayrollContext& ctx = Payroll();
    MuestraError([&] {
        RelojEspera reloj;
        const int32_t anoMes = AnoMesSel();
        // Everything the edits, the copy and the save do from now on belongs
        // to this month, whatever the selectors show later.
        estado_ = EstadoSueldos{};
        estado_.origen = kCaptionSueldos;
        estado_.anoMes = anoMes;
        estado_.variosCCostos = Cb_CCosto->count() > 1;
        // The edit context is rebuilt for the new month, carrying avisoDiasNoTrab over; its AFP
        // cap is filled in further down, once the employee list is loaded.
        edicion_ = MesEdicionSueldos{anoMes, DiasDelMes(anoMes), 0, edicion_.avisoDiasNoTrab};
        idCCostoCargado_ = CbGetData(Cb_CCosto, -1);
        ccostoCargado_ = Utf8(Cb_CCosto->currentText());
        {
            PausaReloj pausa;
            // The wait cursor is paused so that whatever the closed-month check shows appears
            // without it; a closed month sets MesBloqueado.
            MesBloqueado = ChkMesCerrado(ctx, anoMes, true);
        }
        // Employees of the private roll are left out unless the user has PrivRolPrivado.
        SqlListaEmpl(*cbEmpl, ctx, true, false, !TienePriv(ctx, PrivRolPrivado), 0, idCCostoCargado_, anoMes, true,
                     "Empleados.idAfp, Empleados.IdExCajaReg, Empleados.ConSegCes", true);
        edicion_.topeAfpPesos = TopeAfpPesosMes(anoMes);
        LoadSueldos(false, false);
        HabilitaGrid(true);
    });
}

void FrmSueldos::LoadSueldos(bool copia, bool soloFaltantes) {
    PayrollContext& ctx = Payroll();
    OpcionesCargaSueldos p;
    p.anoMes = estado_.anoMes;
    p.idCCosto = idCCostoCargado_;
    p.ordenRut = ck_OrdRut->isChecked();
    p.copia = copia;
    p.soloFaltantes = soloFaltantes;
    p.cargadas = &estado_.cargadas;
    Grid->SetRedraw(false);
    ResultadoCargaSueldos res;
    // If loading throws, redraw is turned back on before the exception is rethrown to
    // MuestraError.
    try {
        res = qsr::CargaSueldos(ctx, *Grid, p, mes_);
    } catch (...) {
        Grid->SetRedraw(true);
        throw;
    }
    // A failed load is treated like a blocked month: the count shows "0 " and no entry rows are
    // added.
    if (!res.ok) {
        MesBloqueado = true;
        GridAddRow(*Grid, 0);
        Grid->SetRedraw(true);
        La_nRec->setText(QStringLiteral("0 "));
        return;
    }
    estado_.asigFamPorTramo = mes_.AsigFamPorTramo;
    if (res.filas == 0 && Ch_FixNombre->isChecked()) {
        // An empty month: the name column is not fixed, the option stays stored.
        const QSignalBlocker b(Ch_FixNombre);
        Ch_FixNombre->setChecked(false);
        Grid->SetFixedCols(0);
    }
    La_nRec->setText(QStr(Format(res.filas, "#,##0") + " "));
    // When the month can be edited, GridAddRow gets 5; when it is blocked, it gets 0.
    GridAddRow(*Grid, MesBloqueado ? 0 : 5);
    // When there are data rows, the cursor goes to the first one, in the first column that is not
    // fixed, scrolled to the top.
    if (Grid->Rows() > kSuPrimeraFila) {
        Grid->SetRow(kSuPrimeraFila);
        Grid->SetCol(Grid->FixedCols());
        Grid->SetTopRow(kSuPrimeraFila);
    }
    Grid->SetRedraw(true);
    // Called under the wait cursor: the notices show without it.
    PausaReloj pausa;
    for (const Aviso& a : res.avisos) Informa(a);
}

void FrmSueldos::HabilitaGrid(bool cargado) {
    cargado_ = cargado;
    Grid->SetEditable(cargado);
    HabilitaEdicion(cargado);
}

void FrmSueldos::HabilitaEdicion(bool cargado) {
    const bool priv = TienePriv(Payroll(), PrivIngRemu);
    SetFormEdit(this, priv);
    SetLocked(Tx_Nota, true);
    const bool cambia = priv && !MesBloqueado;
    bt_Buscar->setEnabled(!cargado);
    // Copying the previous month needs a loaded grid, the PrivIngRemu right, an open month and
    // copiaFija_ unset.
    Bt_Copy->setEnabled(cargado && cambia && !copiaFija_);
    bt_Del->setEnabled(cargado && cambia);
    Bt_CopyExcel->setEnabled(cargado);
    // Saving and the mass change work on the loaded month's rows, so they
    // stay offered while the selectors show another month.
    bt_Ok->setEnabled(cambia);
    Bt_ModMasiv->setEnabled(cambia);
    bt_Prt->setEnabled(true);
    bt_Calculadora->setEnabled(true);
    // A selector is disabled only when it has been fixed; otherwise it stays enabled and unlocked
    // whatever the load state.
    cb_Mes->setEnabled(!mesFijo_);
    cb_Ano->setEnabled(!mesFijo_);
    Cb_CCosto->setEnabled(!ccFijo_);
    SetLocked(cb_Mes, false);
    SetLocked(cb_Ano, false);
    SetLocked(Cb_CCosto, false);
}

// The month is always fixed here; the cost centre only when asked.
void FrmSueldos::FijaSelectores(bool conCCosto) {
    FijaMes();
    if (conCCosto) {
        ccFijo_ = true;
        Cb_CCosto->setEnabled(false);
    }
}

void FrmSueldos::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    const int w = width();
    const int h = height();
    // The layout places the filter frame across the top, the grid under it, a button column 150
    // pixels wide to the right of the grid, and the note below them both.
    const int notaH = isMaximized() ? notaHeight_ / 2 : notaHeight_;
    Frame1->setGeometry(kMargenSueldos, kMargenSueldos, std::max(200, w - 3 * kMargenSueldos - kAnchoBotonesSueldos), kAltoFiltros);
    const int gridTop = kMargenSueldos + kAltoFiltros + 6;
    const int gridW = std::max(200, w - 3 * kMargenSueldos - kAnchoBotonesSueldos);
    int gridH = h - gridTop - notaH - 2 * kMargenSueldos - 6;
    // Rather than shrink the grid below kAltoGridMin, the window's minimum height is raised to fit
    // it.
    if (gridH < kAltoGridMin) {
        setMinimumHeight(gridTop + kAltoGridMin + notaH + 2 * kMargenSueldos + 6);
        gridH = kAltoGridMin;
    }
    Grid->setGeometry(kMargenSueldos, gridTop, gridW, gridH);
    const int bx = kMargenSueldos + gridW + kMargenSueldos;
    ApilaBotones(bx, gridTop, kAnchoBotonesSueldos,
                 {Bt_Copy, bt_Ok, bt_Cerrar, bt_Del, bt_Prt, Bt_CopyExcel, Bt_ModMasiv, Bt_OptVista},
                 {bt_Cerrar, Bt_CopyExcel});
    // The options frame is hidden on every resize and then placed right-aligned just under
    // Bt_OptVista.
    Fr_OptVista->hide();
    Fr_OptVista->move(bx + kAnchoBotonesSueldos - Fr_OptVista->width(), Bt_OptVista->geometry().bottom() + 4);
    La_nRec->setGeometry(bx, gridTop + gridH - 20, kAnchoBotonesSueldos, 20);
    Tx_Nota->setGeometry(kMargenSueldos, gridTop + gridH + 6, bx + kAnchoBotonesSueldos - kMargenSueldos, notaH);
    if (Grid->Cols() == kSuCols) GridAddRow(*Grid, 0);
}

void FrmSueldos::Bt_OptVista_Click() {
    if (Fr_OptVista->isVisible()) {
        Fr_OptVista->hide();
    } else {
        Fr_OptVista->show();
        // raise() puts the frame above the grid it overlaps.
        Fr_OptVista->raise();
    }
}

}  // namespace qsr
