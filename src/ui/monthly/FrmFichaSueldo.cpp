// The monthly salary card window: controls, states, load and save (see
// FrmFichaSueldo.h; the field rules are in FrmFichaSueldoCampos.cpp).
#include "ui/monthly/FrmFichaSueldo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "app/Cambios.h"
#include "app/EmpConfig.h"
#include "app/Vocabularios.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "common/VbFormat.h"
#include "db/DbSession.h"
#include "payroll/Catalogos.h"
#include "payroll/AyudasVentanas.h"
#include "payroll/Indicadores.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "payroll/SqlLiq.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/WinHelpers.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {

// The window title joins this caption with the company's visible name in Form_Load.
constexpr const char* kCaptionFichaSueldo = "Ficha Mensual Empleado";

// An absent figure is formatted as 0 with the given pattern. On screen, a NULL stored value and a
// stored 0 look alike, and the pattern decides what zero shows as.
std::string Fmt(const std::optional<double>& v, const char* formato) { return Format(v.value_or(0), formato); }

// A typed amount as the card stores it: NULL when blank, 0 when not a number.
std::optional<double> Nulable(const QLineEdit* box) {
    // Blanks are trimmed first, so a box holding only spaces counts as blank and is stored as
    // NULL, not 0.
    const std::string t = TrimBlanks(Utf8(box->text()));
    if (t.empty()) return std::nullopt;
    // Any non-empty text goes through ValDbl. For example, "abc" is stored as 0, while "" is
    // stored as NULL.
    return ValDbl(t);
}

}  // namespace

// "#,###.##" leaves a lone decimal sign for 0: the box shows blank instead.
std::string FmtHorasOtras(double horas) { return horas == 0 ? std::string() : Format(horas, "#,###.##"); }

namespace {

// Lee parses with ValDbl and Plano with Val. LeeCampos uses Plano for the day-of-licence count,
// the family charge counts and the monthly days. LoadSueldo uses Plano for its zero tests.
double Lee(const QLineEdit* box) { return ValDbl(Utf8(box->text())); }
double Plano(const QLineEdit* box) { return Val(Utf8(box->text())); }

}  // namespace

// The controls are built first, then the field rules are connected, then every child is put under
// change tracking. Form_Load runs last, through MuestraError, the same wrapper the buttons use.
FrmFichaSueldo::FrmFichaSueldo(QWidget* parent, int32_t idEmpl, int32_t anoMes)
    : DialogoEdicion(parent), IdEmplIni(idEmpl), anoMesIni_(anoMes) {
    setObjectName(QStringLiteral("FrmFichaSueldo"));
    CreaControles();
    ConectaCampos();
    TrackDataChangedAll(this);
    MuestraError([this] { Form_Load(); });
}

FrmFichaSueldo::~FrmFichaSueldo() = default;

// Modal. The result is Rc_ as the buttons leave it: Aceptar sets 1 and Cerrar sets 2.
int16_t FrmFichaSueldo::FEdit(QWidget* parent, int32_t idEmpl, int32_t anoMes) {
    FrmFichaSueldo f(parent, idEmpl, anoMes);
    f.exec();
    return f.Resultado();
}

// ---- controls ----

void FrmFichaSueldo::CreaControles() {
    // Amount boxes are right-aligned and 80 to 110 pixels wide. A tooltip is set only when the
    // tip's first character is not the terminator, so the default "" leaves none.
    const auto caja = [this](const char* nombre, const char* tip = "") {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(80);
        e->setMaximumWidth(110);
        if (*tip) e->setToolTip(QString::fromUtf8(tip));
        return e;
    };
    const auto lista = [this](const char* nombre, int ancho) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMinimumWidth(ancho);
        return c;
    };
    const auto marca = [this](const char* nombre, const char* caption, const char* tip) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    // autoDefault is off so Enter does not press whichever button has focus. Only bt_Buscar is
    // made the default, in HabilitaDatos.
    const auto boton = [this](const char* nombre, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    const auto etiqueta = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };

    auto* raiz = new QVBoxLayout(this);
    // Selection bar.
    auto* barra = new QHBoxLayout();
    cb_Empleado = lista("cb_Empleado", 300);
    cb_Ano = lista("cb_Ano", 70);
    cb_Mes = lista("cb_Mes", 110);
    bt_Buscar = boton("bt_Buscar", "Buscar");
    barra->addWidget(etiqueta("Empleado:"));
    barra->addWidget(cb_Empleado, 1);
    barra->addWidget(etiqueta("Año:"));
    barra->addWidget(cb_Ano);
    barra->addWidget(etiqueta("Mes:"));
    barra->addWidget(cb_Mes);
    barra->addWidget(bt_Buscar);
    raiz->addLayout(barra);
    auto* filtro = new QGroupBox(QStringLiteral("Filtrar Lista de Empleados por"), this);
    auto* lf = new QHBoxLayout(filtro);
    Cb_CCosto = lista("Cb_CCosto", 250);
    bt_Calculadora = boton("bt_Calculadora", "Calculadora");
    lf->addWidget(etiqueta("Centro de Costo:"));
    lf->addWidget(Cb_CCosto, 1);
    lf->addWidget(bt_Calculadora);
    raiz->addWidget(filtro);
    // The tag "-" makes HayCambios skip the four selection lists. Picking another employee, year,
    // month or cost centre is therefore never counted as an edit of the card.
    for (QWidget* w : {static_cast<QWidget*>(cb_Empleado), static_cast<QWidget*>(cb_Ano),
                       static_cast<QWidget*>(cb_Mes), static_cast<QWidget*>(Cb_CCosto)})
        SetTag(w, "-");

    // The card.
    const char* captions[7] = {"Trabajo Pesado", "Zona extrema", "Atrasos", "Horario Laboral",
                               "Horas Extra", "Asignación Familiar", ""};
    // Seven frames. Index 6 is the untitled main card, 3 to 5 go in the side column, and 0 to 2
    // are the small frames. HabilitaDatos enables and disables all seven together.
    for (int i = 0; i < 7; ++i) {
        Fr_Datos[i] = new QGroupBox(QString::fromUtf8(captions[i]), this);
        Fr_Datos[i]->setObjectName(QStringLiteral("Fr_Datos_%1").arg(i));
    }
    auto* principal = new QGridLayout(Fr_Datos[6]);
    Cb_TipoSueldo = lista("Cb_TipoSueldo", 110);
    Tx_SueldoBase = caja("Tx_SueldoBase", "Ingresar -1 para usar el IMM del mes");
    Tx_Gratificacion =
        caja("Tx_Gratificacion", "Ingresar -1 para cálculo automático de gratificación, usando el IMM");
    Tx_Bono = caja("Tx_Bono");
    la_cb_LreBono = etiqueta("Cód. LRE Bono");
    la_cb_LreBono->setObjectName(QStringLiteral("la_cb_LreBono"));
    cb_LreBono = lista("cb_LreBono", 200);
    cb_LreBono->setToolTip(QStringLiteral("Clasificación LRE para el bono"));
    Tx_Comision = caja("Tx_Comision");
    Tx_Colacion = caja("Tx_Colacion");
    Tx_Movilizacion = caja("Tx_Movilizacion");
    const char* tipImponible =
        "Dejar en blanco para que el sistema determine el imponible para calcular el Seguro de Cesantía";
    Tx_ImpSegCes = caja("Tx_ImpSegCes", tipImponible);
    Tx_ImponSIS = caja("Tx_ImponSIS", tipImponible);
    Tx_MayorRet = caja("Tx_MayorRet");
    tx_RebBImptoEx = caja("tx_RebBImptoEx", "Rebaja cotizaciones pagadas en país origen (Ley 18.156)");
    Tx_DiasNoTrab = caja("Tx_DiasNoTrab", "Días sin goce de sueldo");
    Tx_DiasLicEmp = caja("Tx_DiasLicEmp", "Días de Licencia que la empresa paga voluntariamente");
    Cb_CCostoEmpl = lista("Cb_CCostoEmpl", 160);
    cb_Sucursal = lista("cb_Sucursal", 160);
    // The entry with a null caption takes la_cb_LreBono as its label, a named label that Form_Load
    // can hide together with its list.
    const std::pair<const char*, QWidget*> izquierda[] = {
        {"Tipo Sueldo:", Cb_TipoSueldo}, {"Sueldo Base:", Tx_SueldoBase}, {"Gratificación:", Tx_Gratificacion},
        {"Bono:", Tx_Bono},              {nullptr, cb_LreBono},           {"Comisión:", Tx_Comision},
        {"Colación:", Tx_Colacion},      {"Movilización:", Tx_Movilizacion}};
    int fila = 0;
    for (const auto& [t, w] : izquierda) {
        principal->addWidget(t ? static_cast<QWidget*>(etiqueta(t)) : la_cb_LreBono, fila, 0);
        principal->addWidget(w, fila++, 1);
    }
    // The right-hand pairs go in grid columns 2 and 3, on the same rows as the left-hand ones.
    const std::pair<const char*, QWidget*> derecha[] = {
        {"Impon. Seg. Ces.:", Tx_ImpSegCes},     {"Impon. SIS:", Tx_ImponSIS},
        {"Mayor Reten.:", Tx_MayorRet},          {"Reb. Base Impto", tx_RebBImptoEx},
        {"Días No Trabajados:", Tx_DiasNoTrab},  {"Días Lic. x Empresa:", Tx_DiasLicEmp},
        {"Centro de Costo:", Cb_CCostoEmpl},     {"Sucursal:", cb_Sucursal}};
    fila = 0;
    for (const auto& [t, w] : derecha) {
        principal->addWidget(etiqueta(t), fila, 2);
        principal->addWidget(w, fila++, 3);
    }
    ck_AdicAfp = marca("ck_AdicAfp", "1% adicional AFP", "Ley 21.330");
    ck_SegCovid = marca("ck_SegCovid", "Seguro Covid-19", "Ley 21.330");
    ck_Afp_Fcs = marca("ck_Afp_Fcs", "10% AFP con cargo al FCS", "AFP con cargo al Fondo de Cesantía Solidario");
    ck_Retenc3P = marca("ck_Retenc3P", "Retención 3%",
                        "Retención Adicional por Préstamos a Tasa Cero (Resolución 110).");
    // Both loops leave fila at 8 (eight pairs each), so the four checks take rows 8 and 9, two per
    // row, each spanning two columns.
    principal->addWidget(ck_AdicAfp, fila, 0, 1, 2);
    principal->addWidget(ck_SegCovid, fila++, 2, 1, 2);
    principal->addWidget(ck_Afp_Fcs, fila, 0, 1, 2);
    principal->addWidget(ck_Retenc3P, fila++, 2, 1, 2);

    auto* horario = new QGridLayout(Fr_Datos[3]);
    Tx_HorasSem = caja("Tx_HorasSem");
    Tx_DiasSem = caja("Tx_DiasSem");
    Tx_DiasMes = caja("Tx_DiasMes");
    horario->addWidget(etiqueta("Horas Sem.:"), 0, 0);
    horario->addWidget(Tx_HorasSem, 0, 1);
    horario->addWidget(etiqueta("Días Sem.:"), 1, 0);
    horario->addWidget(Tx_DiasSem, 1, 1);
    horario->addWidget(etiqueta("Días Mens.:"), 2, 0);
    horario->addWidget(Tx_DiasMes, 2, 1);

    auto* extras = new QGridLayout(Fr_Datos[4]);
    const char* tipHoras = "Permite formato decimal h,hh o h:mm";
    Tx_HorasExtra50 = caja("Tx_HorasExtra50", tipHoras);
    Tx_HorasExtra100 = caja("Tx_HorasExtra100", tipHoras);
    Tx_nOtrasHorasExtra = caja("Tx_nOtrasHorasExtra", tipHoras);
    Tx_OtrasHorasExtra = caja("Tx_OtrasHorasExtra");
    extras->addWidget(etiqueta("50%"), 0, 0);
    extras->addWidget(Tx_HorasExtra50, 0, 1);
    extras->addWidget(etiqueta("100%"), 1, 0);
    extras->addWidget(Tx_HorasExtra100, 1, 1);
    extras->addWidget(etiqueta("Otras horas extra:"), 2, 0);
    extras->addWidget(Tx_nOtrasHorasExtra, 2, 1);
    extras->addWidget(Tx_OtrasHorasExtra, 2, 2);

    auto* asig = new QGridLayout(Fr_Datos[5]);
    Cb_TramoAsigFam = lista("Cb_TramoAsigFam", 90);
    Tx_NCargasFam = caja("Tx_NCargasFam");
    Tx_NCargasMat = caja("Tx_NCargasMat");
    Tx_NCargasInv = caja("Tx_NCargasInv");
    Tx_AsigFam = caja("Tx_AsigFam");
    const std::pair<const char*, QWidget*> cargas[] = {{"Tramo:", Cb_TramoAsigFam},  {"Familiares:", Tx_NCargasFam},
                                                       {"Maternales:", Tx_NCargasMat}, {"Inválidas:", Tx_NCargasInv},
                                                       {"Monto:", Tx_AsigFam}};
    fila = 0;
    for (const auto& [t, w] : cargas) {
        asig->addWidget(etiqueta(t), fila, 0);
        asig->addWidget(w, fila++, 1);
    }
    Cb_PTPesado = lista("Cb_PTPesado", 70);
    (new QHBoxLayout(Fr_Datos[0]))->addWidget(Cb_PTPesado);
    Cb_Zona = lista("Cb_Zona", 130);
    (new QHBoxLayout(Fr_Datos[1]))->addWidget(Cb_Zona);
    Tx_MinAtraso = caja("Tx_MinAtraso", "Permite formato mmm o h:mm");
    auto* atrasos = new QHBoxLayout(Fr_Datos[2]);
    atrasos->addWidget(Tx_MinAtraso);
    atrasos->addWidget(etiqueta("min."));

    // The main card gets three parts of the width and the side frames one part. The small frames
    // take their natural width and are pushed to the top by the stretch.
    auto* cuerpo = new QHBoxLayout();
    cuerpo->addWidget(Fr_Datos[6], 3);
    auto* lateral = new QVBoxLayout();
    for (int i : {3, 4, 5}) lateral->addWidget(Fr_Datos[i]);
    cuerpo->addLayout(lateral, 1);
    auto* pequenos = new QVBoxLayout();
    for (int i : {0, 1, 2}) pequenos->addWidget(Fr_Datos[i]);
    pequenos->addStretch();
    cuerpo->addLayout(pequenos);
    raiz->addLayout(cuerpo);
    raiz->addWidget(CreaBotonesDetalle());

    auto* pie = new QHBoxLayout();
    Tx_Nota = new QPlainTextEdit(this);
    Tx_Nota->setObjectName(QStringLiteral("Tx_Nota"));
    Tx_Nota->setReadOnly(true);
    Tx_Nota->setMaximumHeight(64);
    pie->addWidget(Tx_Nota, 1);
    Bt_Copy = boton("Bt_Copy", "&Copiar mes anterior");
    bt_Save = boton("bt_Save", "Grabar");
    bt_Ok = boton("bt_Ok", "Aceptar");
    bt_Cerrar = boton("bt_Cerrar", "Cerrar");
    for (QPushButton* b : {Bt_Copy, bt_Save, bt_Ok, bt_Cerrar}) pie->addWidget(b);
    raiz->addLayout(pie);

    // Index changes made while llenando_ is set are ignored, so programmatic fills of the lists
    // never refill the employee list or disable the card.
    connect(Cb_CCosto, &QComboBox::currentIndexChanged, this, [this] {
        if (!llenando_) MuestraError([this] { Cb_CCosto_Click(); });
    });
    // Any change of employee, year or month disables the card (Seleccion_Click) until Buscar is
    // pressed again.
    for (QComboBox* c : {cb_Empleado, cb_Ano, cb_Mes})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!llenando_) Seleccion_Click();
        });
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Buscar_Click(); }); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Ok_Click(); }); });
    connect(bt_Save, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Save_Click(); }); });
    connect(Bt_Copy, &QPushButton::clicked, this, [this] { MuestraError([this] { Bt_Copy_Click(); }); });
    // Cerrar rejects the dialog with result 2 and calls no save of its own.
    connect(bt_Cerrar, &QPushButton::clicked, this, [this] {
        Rc_ = 2;
        reject();
    });
    connect(bt_Calculadora, &QPushButton::clicked, this, [] { OpenCalc(); });
}

// ---- opening ----

void FrmFichaSueldo::Form_Load() {
    // llenando_ stays set through the whole opening, until it is cleared just before MarcaCambios.
    // The many list fills below therefore trigger none of the selection handlers.
    llenando_ = true;
    setWindowTitle(QStr(std::string(kCaptionFichaSueldo) + " - " + NombreEmpresaVisible(EmpresaActual.RazonSoc)));
    // When opened for an employee, Aceptar saves and closes, Grabar is hidden and Cerrar reads
    // "Cancelar". When opened from the menu, Grabar saves and keeps the window open, and Aceptar
    // is hidden.
    if (IdEmplIni != 0) {
        bt_Save->hide();
        bt_Cerrar->setText(QStringLiteral("Cancelar"));
    } else {
        bt_Ok->hide();
        bt_Cerrar->setText(QStringLiteral("Cerrar"));
    }
    PayrollContext& ctx = Payroll();
    // With PrtLiq set, the bonus box is locked and the LRE list is hidden. LeeCampos then stores
    // -1 as CodBonoLRE because the list is hidden.
    if (EmpConfig.PrtLiq != 0) {
        // With the extended payslip the card's bonus is not typed here.
        TxtLock(Tx_Bono, true);
        la_cb_LreBono->hide();
        cb_LreBono->hide();
    } else {
        // A blank item with data 0 comes first. Then only LRE codes whose integer division by 100
        // gives 21 are added (e.g. 2105 / 100 = 21). The selection is cleared so MuestraFicha's
        // CbSelData decides it.
        CbAddItem(cb_LreBono, "", 0, false);
        for (const ItemLRE& i : LreHaberes)
            if (i.CodLRE / 100 == 21) CbAddItem(cb_LreBono, i.Nombre, i.CodLRE, false);
        cb_LreBono->setCurrentIndex(-1);
    }
    CbEmpl.SetControl(cb_Empleado);
    // Only the given employee is listed and selected. The cost-centre filter is disabled further
    // down, so Cb_CCosto_Click never replaces this list.
    if (IdEmplIni > 0) {
        CbEmpl.FillCombo(DbSession.Db, SqlEmpleadosFicha(ctx, IdEmplIni, -1, 0), "", true, 0);
        CbEmpl.SelItem(std::to_string(IdEmplIni));
    }
    CbAddItem(Cb_TramoAsigFam, " ", 0, false);
    // Tramos 1 to 4 take their letters from LetrasTramoAF at the same index. The blank first item
    // carries 0, which LeeCampos stores for no tramo.
    for (int32_t t = 1; t <= 4; ++t) CbAddItem(Cb_TramoAsigFam, "Tramo " + std::string(LetrasTramoAF[size_t(t)]), t, false);
    Cb_TramoAsigFam->setCurrentIndex(-1);
    // The zone list holds "(no aplica)" as -1, a blank as 0, then the catalogue. It starts on 0,
    // which LeeCampos stores as IdZona when nothing else is picked.
    CbZona.SetControl(Cb_Zona);
    CbZona.AddItem("(no aplica)", "-1");
    CbZona.AddItem("", "0");
    CbZona.FillCombo(DbSession.Db, SqlCatalogo(Catalogo::Zonas), "", true, 0);
    CbZona.SelItem("0");
    // The card's own cost-centre list uses ItemsCCosto with false. The employee filter uses it
    // with true. Both select the item index the helper reports.
    const ItemsLista cc = ItemsCCosto(ctx, false);
    for (size_t i = 0; i < cc.items.size(); ++i)
        CbAddItem(Cb_CCostoEmpl, cc.items[i].texto, cc.items[i].dato, int32_t(i) == cc.seleccion);
    const ItemsLista suc = ItemsSucursal(ctx, false);
    for (size_t i = 0; i < suc.items.size(); ++i)
        CbAddItem(cb_Sucursal, suc.items[i].texto, suc.items[i].dato, int32_t(i) == suc.seleccion);
    // Heavy-work rates are stored as fractions: LeeCampos divides the data by 100 (4 gives 0.04),
    // and MuestraFicha multiplies by 100 and rounds back (0.04 gives 4).
    CbAddItem(Cb_PTPesado, "", 0, true);
    CbAddItem(Cb_PTPesado, " 2%", 2, false);
    CbAddItem(Cb_PTPesado, " 4%", 4, false);
    // The month comes from the argument when it is positive, else from the company's current
    // AnoMes (year x 100 + month, so % 100 gives the month). Only when both are 0 or less does
    // today's month apply.
    const int32_t trabajo = anoMesIni_ > 0 ? anoMesIni_ : EmpresaActual.AnoMes;
    int32_t mes = trabajo % 100;
    if (trabajo <= 0) {
        int y, m, d;
        CivilFromDays(static_cast<long>(Today()), y, m, d);
        mes = m;
    }
    CbFillMeses(cb_Mes, mes);
    const RangoAnos r = RangoCbAno(anoMesIni_ > 0 ? anoMesIni_ / 100 : -1, 1);
    // Years are listed from high to low. The range is widened when needed so the chosen year r.ano
    // is always in it and selected.
    for (int32_t y = std::max(r.hasta, r.ano); y >= std::min(r.desde, r.ano); --y)
        CbAddItem(cb_Ano, std::to_string(y), y, y == r.ano);
    // From the menu, the filter list is filled and Cb_CCosto_Click is called directly, since the
    // guarded signal is muted while llenando_ is set. This fills the employee list.
    if (IdEmplIni < 1) {
        const ItemsLista todos = ItemsCCosto(ctx, true);
        for (size_t i = 0; i < todos.items.size(); ++i)
            CbAddItem(Cb_CCosto, todos.items[i].texto, todos.items[i].dato, int32_t(i) == todos.seleccion);
        Cb_CCosto_Click();
    } else {
        Cb_CCosto->setEnabled(false);
    }
    CbAddItem(Cb_TipoSueldo, "Mensual", 1, true);
    CbAddItem(Cb_TipoSueldo, "Diario", 2, false);
    Tx_Nota->setPlainText(QStr(
        "Para calcular automáticamente la gratificación, usando el IMM, ingrese un -1 en Gratificación. Si en Sueldo "
        "Base mensual se ingresa un -1 se usa el IMM. Si en Sueldo Base mensual se ingresa un -2 se usa el tope AFP."
        " Si se deja en blanco el campo \"Imponible Seg. Ces.\" o el campo \"Impon. SIS\" el sistema determina el "
        "imponible correspondiente para calcular el Seguro de Cesantía del empleador. Si el Sueldo Base es menor que "
        "3000 mensual o 100 diario, se entiende que es un monto en UF."));
    llenando_ = false;
    // The card starts disabled and unmarked. Nothing can be typed until Buscar loads a month.
    MarcaCambios(false);
    HabilitaDatos(false);
}

// ---- selection ----

int32_t FrmFichaSueldo::IdEmpl() const { return CLngVb(Val(CbEmpl.ItemData(-1))); }

// CbGetData yields -1 for a list with no selection, so the result is garbage unless both lists are
// set. AjustaControles checks the indexes before calling this.
int32_t FrmFichaSueldo::AnoMesElegido() const { return CbGetData(cb_Ano, -1) * 100 + CbGetData(cb_Mes, -1); }

void FrmFichaSueldo::Cb_CCosto_Click() {
    // The key and month are read before llenando_ is set. The refills below then cannot re-enter
    // this handler or disable the card.
    const int32_t key = CbGetData(Cb_CCosto, -1);
    const int32_t m = AnoMesElegido();
    llenando_ = true;
    const std::string sql = SqlEmpleadosFicha(Payroll(), 0, key, m);
    if (key == kItemTodos) {
        CbEmpl.Clear();
        CbEmpl.FillCombo(DbSession.Db, sql, "", true, 0);
    } else {
        CbEmpl.Clear();
        Consulta q(sql);
        int32_t anterior = -1;
        // Consecutive rows with the same idEmpl are dropped, so a duplicate is removed only when
        // the query returns it next to its twin. The AFP id read back by LoadSueldo comes from
        // matrix column 2, and ConSegCes from column 4 in MuestraFicha.
        for (; !q.Eof(); q.MoveNext()) {
            const int32_t id = q.Lng("idEmpl");
            if (id == anterior) continue;
            anterior = id;
            const int32_t i = CbEmpl.AddItem(q.Txt("Nombre"), std::to_string(id), std::to_string(q.Lng("idAfp")),
                                              std::to_string(q.Lng("IdExCajaReg")));
            CbEmpl.SetMatrix(4, i, std::to_string(q.Lng("ConSegCes")));
        }
    }
    // No employee is left selected after a refill, so Buscar warns until the clerk picks one.
    CbEmpl.SetListIndex(-1);
    llenando_ = false;
}

// Zeroes AnoMesSel and disables the card through HabilitaDatos.
void FrmFichaSueldo::Seleccion_Click() { HabilitaDatos(false); }

void FrmFichaSueldo::bt_Buscar_Click() {
    if (IdEmpl() <= 0) {
        Informa({TipoAviso::Advertencia, "Debe seleccionar un trabajador(a)."});
        return;
    }
    // AnoMesSel is fixed at search time. ValidaFicha and AjustaControles use it as the month
    // actually shown, whatever the lists say afterwards.
    AnoMesSel = AnoMesElegido();
    // A new search drops any pending copy, so GrabaFicha no longer treats the card as copied.
    bCopiaPend = false;
    idEmplCopia_ = 0;
    nDiasMes = DiasDelMes(AnoMesSel);
    // The closed-month flag read here blocks the save buttons, SaveSueldo, bt_Ok_Click and
    // HayCambiosSinGrabar.
    bMesCerrado = ChkMesCerrado(Payroll(), AnoMesSel, true);
    bCargando = true;
    LoadSueldo(false);
    bCargando = false;
    HabilitaDatos(true);
    // HabilitaDatos(true) has already run AjustaControles, so bt_Ok's state here is the
    // privilege-and-open-month test. The copy button follows it.
    Bt_Copy->setEnabled(bt_Ok->isEnabled());
    bAvisoPrevired = bMesCerrado;
    AjustaControles(true);
    const bool puede = TienePriv(Payroll(), PrivIngRemu) && !bMesCerrado;
    bt_Ok->setEnabled(puede);
    bt_Save->setEnabled(puede);
    // For months after 201805 the days-not-worked box is locked, and its tooltip points the clerk
    // to another menu.
    if (AnoMesSel > 201805) {
        TxtLock(Tx_DiasNoTrab, true);
        Tx_DiasNoTrab->setToolTip(QStringLiteral("Debe ingresar este dato en el menú Empleados > Días no Trabajados."));
    }
}

// ---- states ----

void FrmFichaSueldo::HabilitaDatos(bool bHab) {
    // Disabling also zeroes AnoMesSel. ValidaFicha passes that as the month and AjustaControles
    // reads it, so a card waiting for Buscar has no month.
    if (!bHab) AnoMesSel = 0;
    // While the month waits for "Buscar" its frames say so on hover, and
    // Enter presses "Buscar".
    const QString pista = bHab ? QString() : QStringLiteral("Presione Buscar para ver o ingresar los datos del mes.");
    for (QGroupBox* f : Fr_Datos) {
        f->setEnabled(bHab);
        f->setToolTip(pista);
    }
    bt_Buscar->setEnabled(!bHab);
    bt_Buscar->setToolTip(pista);
    // While the card waits, Enter presses Buscar and every frame explains this in its tooltip.
    // Once enabled, the tooltips are cleared.
    bt_Buscar->setDefault(!bHab);
    Bt_Copy->setEnabled(bHab);
    AjustaControles(bHab);
}

void FrmFichaSueldo::AjustaControles(bool bHab) {
    // Nothing is adjusted while any selection list has no item, since AnoMesElegido would then
    // carry -1.
    if (cb_Ano->currentIndex() < 0 || cb_Mes->currentIndex() < 0 || cb_Empleado->currentIndex() < 0) return;
    const int32_t m = AnoMesElegido();
    PayrollContext& ctx = Payroll();
    // The form is editable with either the view or the entry privilege. Saving needs the entry
    // privilege and an open month.
    SetFormEdit(this, TienePriv(ctx, PrivVerRemu | PrivIngRemu));
    const bool puede = TienePriv(ctx, PrivIngRemu) && !bMesCerrado;
    bt_Save->setEnabled(puede);
    bt_Ok->setEnabled(puede);
    // Retenc3P is enabled only for months above 202108. The three checks below are enabled only
    // above 202105.
    ck_Retenc3P->setEnabled(m > 202108);
    bt_Buscar->setEnabled(!bHab);
    for (QComboBox* c : {cb_Empleado, cb_Ano, cb_Mes, Cb_CCosto}) SetLocked(c, false);
    if (IdEmplIni > 0) Cb_CCosto->setEnabled(false);
    bt_Calculadora->setEnabled(true);
    SetLocked(Tx_Nota, true);
    TxtLock(tx_RebBImptoEx, !bRebLey18156);
    if (EmpConfig.PrtLiq != 0) TxtLock(Tx_Bono, true);
    for (QCheckBox* c : {ck_AdicAfp, ck_SegCovid, ck_Afp_Fcs}) c->setEnabled(m > 202105);
    // Once a month is loaded (AnoMesSel set), an employee with no AFP id cannot tick the extra AFP
    // check.
    if (idAfpEmpl_ <= 0 && AnoMesSel != 0) ck_AdicAfp->setEnabled(false);
    // The family allowance switches apply only to a loaded card. By tramo, the list is open and
    // the amount is locked. Otherwise the amount is typed and the three counts are locked.
    if (!bHab) return;
    Cb_TramoAsigFam->setEnabled(bAsigFamPorTramo);
    TxtLock(Tx_AsigFam, bAsigFamPorTramo);
    for (QLineEdit* e : {Tx_NCargasFam, Tx_NCargasMat, Tx_NCargasInv}) TxtLock(e, !bAsigFamPorTramo);
}

void FrmFichaSueldo::MarcaCambios(bool bCambio) {
    // While there are changes, the selection lists are locked, so the clerk cannot switch employee
    // or month away from an unsaved card. MarcaCambios(false) unlocks them.
    for (QComboBox* c : {cb_Mes, cb_Ano, cb_Empleado, Cb_CCosto}) SetLocked(c, bCambio);
    bt_Save->setEnabled(TienePriv(Payroll(), PrivIngRemu) && !bMesCerrado);
    bCambios = bCambio;
}

// ---- loading ----

void FrmFichaSueldo::ClearSueldo() {
    // IdSueldos_ 0 means no stored card. The defaults are: gratification -1, 30 days a month, 45
    // hours and 5 days a week.
    IdSueldos_ = 0;
    Tx_Gratificacion->setText(QStringLiteral("-1"));
    Tx_DiasMes->setText(QStringLiteral("30"));
    Tx_HorasSem->setText(QStringLiteral("45"));
    Tx_DiasSem->setText(QStringLiteral("5"));
    for (QLineEdit* e : {Tx_SueldoBase, Tx_ImpSegCes, Tx_ImponSIS, Tx_Colacion, Tx_Movilizacion, Tx_Bono, Tx_Comision,
                         Tx_MayorRet, Tx_HorasExtra50, Tx_HorasExtra100, Tx_OtrasHorasExtra, Tx_nOtrasHorasExtra,
                         Tx_MinAtraso, tx_RebBImptoEx, Tx_DiasNoTrab, Tx_DiasLicEmp, Tx_AsigFam, Tx_NCargasFam,
                         Tx_NCargasMat, Tx_NCargasInv})
        e->clear();
    Cb_CCostoEmpl->setCurrentIndex(-1);
    Cb_TramoAsigFam->setCurrentIndex(-1);
    for (QCheckBox* c : {ck_AdicAfp, ck_SegCovid, ck_Afp_Fcs, ck_Retenc3P}) c->setChecked(false);
}

void FrmFichaSueldo::LoadSueldo(bool bCopia) {
    const int32_t idEmpl = IdEmpl();
    // With no employee, only the change mark is cleared and the card keeps its boxes.
    if (idEmpl <= 0) {
        MarcaCambios(false);
        return;
    }
    // bCargando is saved and restored rather than cleared, so a load inside bt_Buscar_Click leaves
    // the caller's flag set.
    const bool antes = bCargando;
    bCargando = true;
    ClearSueldo();
    const int32_t m = AnoMesElegido();
    const CargaFicha c = LeeFichaSueldo(Payroll(), idEmpl, m, bCopia);
    // The rows as read are kept for GrabaFicha, which passes them as o.cargadas. A result marked
    // filaCambiada then offers to search again.
    cargadas_ = c.cargadas;
    FTerminoEmpl = c.FTermino;
    bRebLey18156 = c.rebLey18156;
    TxtLock(tx_RebBImptoEx, !bRebLey18156);
    bTieneResumen = c.tieneResumen;
    bAsigFamPorTramo = c.mes.AsigFamPorTramo;
    // The AFP id starts from the employee list's column 2. A stored card's own idAFP replaces it.
    idAfpEmpl_ = CLngVb(Val(CbEmpl.Matrix(2, -1)));
    if (c.existe) {
        idAfpEmpl_ = c.idAFP;
        MuestraFicha(c, bCopia);
    }
    // The defaults are set again after the card is shown, so a stored 0 or blank in these three
    // boxes becomes 45, 30 or 5.
    if (Plano(Tx_HorasSem) == 0) Tx_HorasSem->setText(QStringLiteral("45"));
    if (Plano(Tx_DiasMes) == 0) Tx_DiasMes->setText(QStringLiteral("30"));
    if (Plano(Tx_DiasSem) == 0) Tx_DiasSem->setText(QStringLiteral("5"));
    for (const Aviso& a : c.avisos) Informa(a);
    bCargando = antes;
    // A copy counts as a change, so the lists lock and the save is pending. ClearDataChanged then
    // resets per-control tracking so only later typing is detected.
    MarcaCambios(bCopia);
    ClearDataChanged(this);
}

void FrmFichaSueldo::MuestraFicha(const CargaFicha& c, bool bCopia) {
    const FichaSueldo& f = c.ficha;
    IdSueldos_ = f.idSueldos;
    // ConSegCes from the employee list (matrix column 4) decides whether the
    // unemployment-insurance taxable box is open and filled. Any value other than 1 leaves it
    // blank and disabled.
    const int32_t conSegCes = CLngVb(Val(CbEmpl.Matrix(4, -1)));
    CbSelData(Cb_TipoSueldo, f.TSueldo);
    Tx_SueldoBase->setText(QStr(FmtValorMoneda(f.TSueldo, f.SueldoBase, false)));
    Tx_ImpSegCes->setEnabled(conSegCes == 1);
    Tx_ImpSegCes->setText(conSegCes == 1 ? QStr(Fmt(f.ImpSegCes, "#,###")) : QString());
    Tx_ImponSIS->setText(QStr(Fmt(f.ImpSIS, "#,###")));
    Tx_Gratificacion->setText(QStr(Fmt(f.Gratific, "#,##0")));
    Tx_Colacion->setText(QStr(Fmt(f.Colac, "#,##0")));
    Tx_Movilizacion->setText(QStr(Fmt(f.Moviliz, "#,##0")));
    // A withheld bonus is not shown, so the box keeps the blank ClearSueldo left.
    if (!c.bonoRetenido) Tx_Bono->setText(QStr(Fmt(f.Bono, "#,##0")));
    Tx_Comision->setText(QStr(Fmt(f.Comision, "#,##0")));
    Tx_MayorRet->setText(QStr(Fmt(f.MayorRet, "#,##0")));
    Tx_HorasSem->setText(QStr(Format(f.HorasSem, "#,##0.0")));
    Tx_DiasSem->setText(QStr(Format(f.DiasSemana, "")));
    Tx_DiasMes->setText(QStr(Format(f.DiasMensuales, "")));
    // A copy leaves the monthly items (days not worked, late minutes, overtime) as ClearSueldo
    // cleared them. The licence days below are copied.
    if (!bCopia) {
        Tx_DiasNoTrab->setText(QStr(Format(f.DiasNoTrab, "")));
        Tx_MinAtraso->setText(QStr(Format(f.MinAtrasos, "")));
        Tx_HorasExtra50->setText(QStr(Format(f.HorasExt, "#,##0.00")));
        Tx_HorasExtra100->setText(QStr(Format(f.HorasExt100, "#,##0.00")));
        Tx_OtrasHorasExtra->setText(QStr(Format(f.OtrasHrsExt, "#,##0")));
        Tx_nOtrasHorasExtra->setText(QStr(FmtHorasOtras(f.nOtrasHrsExt)));
    }
    Tx_DiasLicEmp->setText(QStr(Format(f.DiasLicenc, "")));
    CbSelData(Cb_CCostoEmpl, f.idCCosto);
    CbSelData(cb_Sucursal, f.idSucursal);
    CbZona.SelItem(std::to_string(f.IdZona));
    // Only one form of the family allowance is filled: the tramo and the three counts, or the
    // typed amount.
    if (c.mes.AsigFamPorTramo) {
        CbSelData(Cb_TramoAsigFam, f.TramoAsigFam);
        Tx_NCargasFam->setText(QString::number(f.NCargasFam));
        Tx_NCargasMat->setText(QString::number(f.NCargasMat));
        Tx_NCargasInv->setText(QString::number(f.NCargasInv));
    } else {
        Tx_AsigFam->setText(QStr(Fmt(f.AsigFamiliar, "#,##0")));
    }
    if (bRebLey18156) tx_RebBImptoEx->setText(QStr(Fmt(f.RebBImptoEx, "#,###")));
    // The stored fraction times 100, rounded, picks the list item: 0.02 gives 2.
    CbSelData(Cb_PTPesado, CLngVb(std::nearbyint(f.PTPesado * 100)));
    if (c.idAFP <= 0) {
        ck_AdicAfp->setEnabled(false);
        ck_AdicAfp->setChecked(false);
    } else {
        // For months read before 202106 any non-zero AdicAfp ticks the box. From 202106 only a
        // positive value does, so -1 ticks it before but not after.
        ck_AdicAfp->setChecked(c.mesLeido < 202106 ? f.AdicAfp != 0 : f.AdicAfp > 0);
    }
    // For earlier months the two checks stay as ClearSueldo left them, unticked.
    if (c.mesLeido >= 202106) {
        ck_SegCovid->setChecked(f.SegCovid != 0);
        ck_Afp_Fcs->setChecked(f.AFP_FCS != 0);
    }
    if (EmpConfig.PrtLiq == 0) CbSelData(cb_LreBono, f.CodBonoLRE);
    // Retenc3P is ticked only for months read after 202108, matching where AjustaControles enables
    // the check.
    ck_Retenc3P->setChecked(f.Retenc3P != 0 && c.mesLeido > 202108);
}

// ---- saving ----

FichaSueldo FrmFichaSueldo::LeeCampos() const {
    FichaSueldo f;
    f.idSueldos = IdSueldos_;
    f.idEmpl = IdEmpl();
    f.AnoMes = AnoMesElegido();
    // A missing or 0 salary type is stored as 1.
    f.TSueldo = std::max(1, CbGetData(Cb_TipoSueldo, 1));
    f.SueldoBase = Lee(Tx_SueldoBase);
    // The Nulable fields store NULL when blank. The Lee and Plano fields store 0.
    f.ImpSegCes = Nulable(Tx_ImpSegCes);
    f.Bono = Nulable(Tx_Bono);
    f.Comision = Nulable(Tx_Comision);
    f.Gratific = Nulable(Tx_Gratificacion);
    f.Colac = Nulable(Tx_Colacion);
    f.Moviliz = Nulable(Tx_Movilizacion);
    f.ImpSIS = Nulable(Tx_ImponSIS);
    f.MayorRet = Nulable(Tx_MayorRet);
    // Days not worked are rounded to one decimal.
    f.DiasNoTrab = Redondea(Lee(Tx_DiasNoTrab), 1);
    f.AsigFamiliar = Nulable(Tx_AsigFam);
    f.HorasSem = Lee(Tx_HorasSem);
    f.DiasSemana = Lee(Tx_DiasSem);
    f.HorasExt = Lee(Tx_HorasExtra50);
    f.HorasExt100 = Lee(Tx_HorasExtra100);
    f.OtrasHrsExt = Lee(Tx_OtrasHorasExtra);
    f.MinAtrasos = Lee(Tx_MinAtraso);
    f.DiasLicenc = Plano(Tx_DiasLicEmp);
    f.idCCosto = CbGetData(Cb_CCostoEmpl, -1);
    // Charge counts are floored, so "2.7" is stored as 2.
    f.NCargasFam = static_cast<int32_t>(std::floor(Plano(Tx_NCargasFam)));
    f.NCargasMat = static_cast<int32_t>(std::floor(Plano(Tx_NCargasMat)));
    f.NCargasInv = static_cast<int32_t>(std::floor(Plano(Tx_NCargasInv)));
    // A tramo list with no selection stores 0.
    f.TramoAsigFam = std::max(0, CbGetData(Cb_TramoAsigFam, 0));
    f.IdZona = CLngVb(Val(CbZona.ItemData(-1)));
    f.DiasMensuales = std::floor(Plano(Tx_DiasMes));
    f.PTPesado = CbGetData(Cb_PTPesado, 0) / 100.0;
    f.idSucursal = CbGetData(cb_Sucursal, 0);
    f.nOtrasHrsExt = Lee(Tx_nOtrasHorasExtra);
    f.RebBImptoEx = Nulable(tx_RebBImptoEx);
    f.AdicAfp = ck_AdicAfp->isChecked() ? 1 : 0;
    f.SegCovid = ck_SegCovid->isChecked() ? 1 : 0;
    f.AFP_FCS = ck_Afp_Fcs->isChecked() ? 1 : 0;
    // A hidden LRE list (PrtLiq set) stores -1. A visible list with nothing picked also gives -1
    // through CbGetData's default.
    f.CodBonoLRE = cb_LreBono->isHidden() ? -1 : CbGetData(cb_LreBono, -1);
    f.Retenc3P = ck_Retenc3P->isChecked() ? 1 : 0;
    return f;
}

bool FrmFichaSueldo::ValidaFicha() {
    // The boxes' own readiness test comes first. ValidSueldo then judges the raw texts.
    if (!CajasListasParaGrabar(this)) return false;
    CamposSueldo c;
    c.idEmpl = IdEmpl();
    c.anoMesSel = AnoMesSel;
    // An enabled Buscar means the card shown is not the searched month. ValidSueldo gets that as
    // buscarPendiente.
    c.buscarPendiente = bt_Buscar->isEnabled();
    c.tSueldo = CbGetData(Cb_TipoSueldo, 1);
    c.sueldoBase = Utf8(Tx_SueldoBase->text());
    c.gratificacion = Utf8(Tx_Gratificacion->text());
    c.diasMes = Utf8(Tx_DiasMes->text());
    c.horasSem = Utf8(Tx_HorasSem->text());
    c.diasSem = Utf8(Tx_DiasSem->text());
    c.horasExtra50 = Utf8(Tx_HorasExtra50->text());
    c.horasExtra100 = Utf8(Tx_HorasExtra100->text());
    c.diasNoTrab = Utf8(Tx_DiasNoTrab->text());
    c.nCargasFam = Utf8(Tx_NCargasFam->text());
    c.nCargasMat = Utf8(Tx_NCargasMat->text());
    c.nCargasInv = Utf8(Tx_NCargasInv->text());
    c.tramo = CbGetData(Cb_TramoAsigFam, -1);
    c.asigFamPorTramo = bAsigFamPorTramo;
    c.segCovid = ck_SegCovid->isChecked();
    c.nombreEmpl = Utf8(cb_Empleado->currentText());
    const ResultadoValidSueldo r = ValidSueldo(Payroll(), c);
    // The failing field reported by ValidSueldo gets the focus. Ninguno moves nothing.
    QWidget* foco = nullptr;
    switch (r.foco) {
        case CampoSueldo::SueldoBase: foco = Tx_SueldoBase; break;
        case CampoSueldo::Gratificacion: foco = Tx_Gratificacion; break;
        case CampoSueldo::DiasMes: foco = Tx_DiasMes; break;
        case CampoSueldo::HorasSem: foco = Tx_HorasSem; break;
        case CampoSueldo::DiasSem: foco = Tx_DiasSem; break;
        case CampoSueldo::HorasExtra50: foco = Tx_HorasExtra50; break;
        case CampoSueldo::DiasNoTrab: foco = Tx_DiasNoTrab; break;
        case CampoSueldo::Tramo: foco = Cb_TramoAsigFam; break;
        case CampoSueldo::NCargasMat: foco = Tx_NCargasMat; break;
        case CampoSueldo::NCargasInv: foco = Tx_NCargasInv; break;
        case CampoSueldo::Ninguno: break;
    }
    if (foco) foco->setFocus();
    return r.ok;
}

bool FrmFichaSueldo::GrabaFicha(GuardadoEnCurso& enCurso) {
    FichaSueldo f = LeeCampos();
    OpcionesGrabaFicha o;
    o.origen = Utf8(windowTitle());
    o.nombre = Utf8(cb_Empleado->currentText());
    // The pending copy counts only for the employee it was made for. Changing employee after a
    // copy does not pass it on.
    o.copiaPendiente = bCopiaPend && idEmplCopia_ == f.idEmpl;
    o.FTermino = FTerminoEmpl;
    o.cargadas = &cargadas_;
    const ResultadoFicha r = GrabaFichaSueldo(Payroll(), f, o);
    // The in-progress save is ended as soon as GrabaFichaSueldo returns, before any message is
    // shown.
    enCurso.Termina();
    // A rejected card returns false with no message from this window.
    if (r.rechazada) return false;
    if (!r.ok) {
        // Nothing was written (or, for a commit whose answer never came,
        // nobody knows): the card keeps its changes and the window stays.
        // Its lists are held while it has changes, so a refusal for another
        // user's change offers the stored card at once.
        const std::string rechazo = "No se pudo grabar la ficha; no se guardó ningún cambio.\r\n\r\n" + r.error;
        // For a stored row changed since it was read, the notice offers bt_Buscar_Click to reload
        // the card.
        if (r.filaCambiada)
            InformaFilaCambiada(rechazo, [this] { bt_Buscar_Click(); });
        else
            Informa({TipoAviso::Advertencia, r.diasExcedidos || r.incierta ? r.error : rechazo});
        return false;
    }
    // The card's id is taken from f after the call. The pending copy is cleared, and the change
    // marks are reset so the lists unlock.
    IdSueldos_ = f.idSueldos;
    bCopiaPend = false;
    idEmplCopia_ = 0;
    MarcaCambios(false);
    ClearDataChanged(this);
    // Announces a change of TramosAsigFam after every successful save.
    AnunciaCambio(Cambio::TramosAsigFam);
    return true;
}

bool FrmFichaSueldo::SaveSueldo() {
    // A closed month returns false without a message.
    if (bMesCerrado) return false;
    // The save is on its way from its checks until the card is stored.
    GuardadoEnCurso enCurso(DbSession.Db);
    return ValidaFicha() && GrabaFicha(enCurso);
}

void FrmFichaSueldo::bt_Save_Click() { SaveSueldo(); }

bool FrmFichaSueldo::HayCambios() {
    // bCambios is sticky. Once set it stays true until MarcaCambios(false), so the scan only runs
    // while nothing has been found.
    if (!bCambios) {
        for (QWidget* w : findChildren<QWidget*>()) {
            // The selection lists tagged "-" are skipped. Only line edits, combo boxes and check
            // boxes are tested.
            if (Tag(w) == "-") continue;
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)) &&
                DataChanged(w)) {
                bCambios = true;
                break;
            }
        }
    }
    return bCambios;
}

// A closed month never reports unsaved changes.
bool FrmFichaSueldo::HayCambiosSinGrabar() { return !bMesCerrado && HayCambios(); }

bool FrmFichaSueldo::GrabaAlCerrar() {
    // The save is on its way from its checks until the card is stored.
    GuardadoEnCurso enCurso(DbSession.Db);
    if (!ValidaFicha()) return false;
    // When the month has payroll-book data, the clerk must confirm that saving removes it.
    // Declining leaves the window open.
    if (bTieneResumen &&
        !Confirma("Al Aceptar se eliminará el la información del Libro de Remuneraciones de\r\n" +
                      Utf8(cb_Empleado->currentText()) + " para " + Utf8(cb_Mes->currentText()) + " " +
                      Utf8(cb_Ano->currentText()) +
                      ". Luego deberá volver\r\na realizar el cálculo.\r\n\r\n¿ Desea continuar ?",
                  true))
        return false;
    if (!GrabaFicha(enCurso)) return false;
    // Result 1 marks a saved card for FEdit's caller.
    Rc_ = 1;
    return true;
}

void FrmFichaSueldo::bt_Ok_Click() {
    if (bMesCerrado) return;
    // With changes, the full save runs through GrabaAlCerrar. Without changes, only the checks
    // run, and the window still closes with result 1.
    if (HayCambios() ? !GrabaAlCerrar() : !ValidaFicha()) return;
    Rc_ = 1;
    done(QDialog::Accepted);
}

}  // namespace qsr
