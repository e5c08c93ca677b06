// The monthly import window (see FrmImport.h).
#include "ui/exchange/FrmImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Fechas.h"
#include "common/Msg.h"
#include "common/VbFormat.h"
#include "exchange/ImportFichas.h"
#include "exchange/ImportMes.h"
#include "exchange/ImportMov.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/DlgHelpers.h"
#include "ui/Help.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"
#include "ui/exchange/FrmFmtImpEnt.h"

namespace qsr {

namespace {

// This is 5/24 of a day, that is five hours, since CheckImportFile subtracts it from Now(). A file
// last changed before 05:00 when it is 10:00 prompts the "muy antiguo" question.
constexpr double kHorasAntiguo = 5.0 / 24.0;

// Builds a check box with its object name, and adds a tooltip only when one is given.
QCheckBox* Caja(QWidget* parent, const char* nombre, const char* texto, const char* tip = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), parent);
    c->setObjectName(QString::fromUtf8(nombre));
    if (tip) c->setToolTip(QString::fromUtf8(tip));
    return c;
}

}  // namespace

FrmImport::FrmImport(QWidget* parent) : QDialog(parent), env_{Payroll()} {
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("Importar"));
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout();
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_Mes = new QComboBox(this);
    cb_Mes->setObjectName(QStringLiteral("cb_Mes"));
    cb_Mes->setMinimumWidth(120);
    arriba->addWidget(new QLabel(QString::fromUtf8("Año:"), this));
    arriba->addWidget(cb_Ano);
    arriba->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    arriba->addWidget(cb_Mes);
    arriba->addStretch();
    raiz->addLayout(arriba);

    auto* mes = new QGroupBox(QString::fromUtf8("Datos a importar para el año - mes seleccionado "), this);
    auto* g = new QGridLayout(mes);
    Ck_Sueldos = Caja(mes, "Ck_Sueldos", "Sueldos");
    Ck_Bonos = Caja(mes, "Ck_Bonos", "Bonos");
    Ck_BonosAdm = Caja(mes, "Ck_BonosAdm", "Bonos Centralizados");
    Ck_Anticipos = Caja(mes, "Ck_Anticipos", "Anticipos");
    Ck_Salud = Caja(mes, "Ck_Salud", "Salud");
    Ck_Descuentos = Caja(mes, "Ck_Descuentos", "Descuentos", "Descuentos Varios");
    Ck_Prestamos = Caja(mes, "Ck_Prestamos", "Préstamos");
    ck_Reloj = Caja(mes, "ck_Reloj", "Reloj Control");
    ck_Licencias = Caja(mes, "ck_Licencias", "Licencias");
    ck_Ausencias = Caja(mes, "ck_Ausencias", "Ausencias");
    const QCheckBox* orden[] = {Ck_Sueldos, Ck_Bonos, Ck_BonosAdm, Ck_Anticipos, Ck_Salud,
                                Ck_Descuentos, Ck_Prestamos, ck_Reloj, ck_Licencias, ck_Ausencias};
    // Row i%5, column i/5 puts the first five boxes in column 0 and the rest in column 1; for
    // example, ck_Reloj (i=7) goes to row 2, column 1.
    for (int i = 0; i < 10; ++i) g->addWidget(const_cast<QCheckBox*>(orden[i]), i % 5, i / 5);
    raiz->addWidget(mes);
    auto* otros = new QGroupBox(this);
    auto* h = new QHBoxLayout(otros);
    Ck_Empl = Caja(otros, "Ck_Empl", "Empleados");
    Ck_Vacaciones = Caja(otros, "Ck_Vacaciones", "Vacaciones");
    Ck_Cuentas = Caja(otros, "Ck_Cuentas", "Info Cuentas", "Datos de la cuenta bancaria");
    for (QCheckBox* c : {Ck_Empl, Ck_Vacaciones, Ck_Cuentas}) h->addWidget(c);
    raiz->addWidget(otros);

    Tx_Nota = new QPlainTextEdit(this);
    Tx_Nota->setObjectName(QStringLiteral("Tx_Nota"));
    Tx_Nota->setReadOnly(true);
    Tx_Nota->setMinimumHeight(180);
    raiz->addWidget(Tx_Nota, 1);
    La_Import = new QLabel(QStringLiteral("Importando"), this);
    La_Import->setObjectName(QStringLiteral("La_Import"));
    raiz->addWidget(La_Import);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    raiz->addWidget(ProgressBar1);

    Bt_Import = Boton(this, "Bt_Import", "Importar");
    Bt_Examinar = Boton(this, "Bt_Examinar", "Examinar...");
    bt_Descrip = Boton(this, "bt_Descrip", "Detalle");
    Bt_Help = Boton(this, "Bt_Help", "Ayuda (F1)");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {Bt_Import, Bt_Examinar, bt_Descrip}, {Bt_Help, bt_Close});
    resize(640, 620);

    connect(Bt_Import, &QPushButton::clicked, this, [this] { Bt_Import_Click(); });
    connect(Bt_Examinar, &QPushButton::clicked, this, [this] { Bt_Examinar_Click(); });
    connect(bt_Descrip, &QPushButton::clicked, this, [this] { bt_Descrip_Click(); });
    connect(Bt_Help, &QPushButton::clicked, this, [this] { HtmlHelpTopic(this, "Import.htm"); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });
    // Ck_BonosAdm is not in this list, and ShowImportHints has no line for it either.
    for (QCheckBox* c : {Ck_Sueldos, Ck_Bonos, Ck_Anticipos, Ck_Salud, Ck_Descuentos, Ck_Prestamos, ck_Reloj,
                         ck_Licencias, ck_Ausencias, Ck_Empl, Ck_Vacaciones, Ck_Cuentas})
        connect(c, &QCheckBox::clicked, this, [this] { ShowImportHints(); });

    env_.origen = "Importar";
    // These callbacks let the exchange-level readers ask, warn, write notes and report progress
    // through this window without knowing it.
    env_.pregunta = [](const std::string& s) { return Confirma(s, true); };
    env_.advierte = [](const std::string& s) { Informa({TipoAviso::Advertencia, s}); };
    env_.nota = [this](const std::string& s) { Nota(s); };
    env_.progreso = [this](int32_t n, int32_t total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(n);
        DoEvents();
    };
    // Form_Load runs through MuestraError after every widget and callback exists.
    MuestraError([this] { Form_Load(); });
}

int32_t FrmImport::Muestra(QWidget* parent) {
    FrmImport f(parent);
    f.exec();
    return 2;
}

// Computed from Payroll() on each call rather than stored.
std::string FrmImport::Carpeta() const { return CarpetaImport(Payroll()); }

void FrmImport::Form_Load() {
    const int32_t anoMes = Payroll().empresa.AnoMes;
    // The month preselected is the company's current month, for example 5 for AnoMes 202405, or
    // today's month when AnoMes is not positive.
    CbFillMeses(cb_Mes, anoMes > 0 ? anoMes % 100 : MonthVb(Today()));
    FillCbAno(cb_Ano, -1, 1);
    // Kept in importNote_ so ShowImportHints can rebuild the note box from it on every click.
    importNote_ = "Si utiliza el botón Importar, los archivos a importar deben estar en la carpeta '" + Carpeta() +
                  "'. Si utiliza el botón Examinar, los archivos pueden estar en cualquier carpeta.\r\n\r\n"
                  "En el caso de los empleados el archivo es Empleados.txt.\r\n\r\n"
                  "El archivo debe ser texto separado por tabulaciones, se puede generar utilizando Excel.\r\n\r\n"
                  "El formato de cada archivo puede encontrarlo en la Ayuda.\r\n";
    Tx_Nota->setPlainText(QString::fromStdString(importNote_));
    La_Import->setText(QString());
    dirDialogo_ = Carpeta();
    // SetFormEdit gets the PrivIngRemu check. ShowImportHints does nothing while Bt_Import is
    // disabled.
    SetFormEdit(this, TienePriv(Payroll(), PrivIngRemu));
}

void FrmImport::Nota(const std::string& linea) {
    Tx_Nota->appendPlainText(QString::fromStdString(linea));
}

// The text is rebuilt from importNote_ on every click, so unchecking a box drops its line; the
// lines follow this fixed order, not the order of clicks.
void FrmImport::ShowImportHints() {
    if (!Bt_Import->isEnabled()) return;
    std::string t = importNote_;
    const auto agrega = [&t](QCheckBox* c, const std::string& linea) {
        if (c->isChecked()) t += "\r\n" + linea;
    };
    agrega(Ck_Anticipos, "Columnas AnticiposAAAAMM.txt: RUT, Descripción, Monto, Día");
    agrega(ck_Ausencias,
           "Columnas AusenciasAAAAMM.txt: RUT, Tipo, Día Inicio, N° de días, N° de días hábiles, N° de horas");
    agrega(Ck_Bonos, "Columnas BonosAAAAMM.txt: ver detalle de columnas en Ayuda o en Detalle.");
    agrega(Ck_Salud, "Columnas SaludAAAAMM.txt: RUT, Isapre, Valor Plan, Monto Adicional, Moneda Adicional, Monto "
                     "GES, Moneda GES, Nro Contrato");
    agrega(Ck_Descuentos, "Descuentos Varios");
    agrega(Ck_Descuentos, "Columnas DescuentosAAAAMM.txt: RUT, Descripción, Monto, Tipo Valor, Cód. LRE");
    agrega(ck_Licencias,
           "Columnas LicenciasAAAAMM.txt: RUT, Día Inicio, N° de Días, Parcial, Acc. Trabajo, Núm. Licencia");
    agrega(Ck_Prestamos, "Columnas PrestamosAAAAMM.txt: RUT, Descripción, Monto cuota, Cuotas, Nro Cuota, Tipo Valor");
    agrega(ck_Reloj, "Columnas RelojAAAAMM.txt: RUT, Dias No Trab., Dias Lic. x Empresa, Min. Atrasos, Hrs Ex 50%, "
                     "Hrs Ex 100%, $ Hrs Ex Otras");
    agrega(Ck_Sueldos, "Columnas SueldosAAAAMM.txt: ver detalle de columnas en Ayuda o en Detalle.");
    agrega(Ck_Empl, "Columnas Empleados.txt: ver detalle de columnas en Ayuda o en Detalle.");
    agrega(Ck_Vacaciones, "Columnas Vacaciones.txt: RUT, Desde, Hasta");
    agrega(Ck_Cuentas, "Columnas Cuentas.txt: RUT, Código SBIF, Tipo Cuenta, Número cuenta");
    t += "\r\n\r\n- El Rut debe ser del tipo nnnnnnnn-d.\r\n- Los números no deben tener separadores de miles.\r\n"
         "- Para mayor información utilice la ayuda.\r\n";
    Tx_Nota->setPlainText(QString::fromStdString(t));
}

int32_t FrmImport::MesElegido() const {
    const int32_t ano = CbGetData(cb_Ano, -1);
    const int32_t mes = CbGetData(cb_Mes, -1);
    // The year and month are combined as ano*100+mes, for example 2024 and 3 give 202403; -1 when
    // either combo has no valid data.
    return ano > 0 && mes > 0 ? ano * 100 + mes : -1;
}

// All thirteen boxes count, including Ck_BonosAdm.
int32_t FrmImport::CountImportSel() const {
    int32_t n = 0;
    for (QCheckBox* c : {Ck_Sueldos, Ck_Bonos, Ck_BonosAdm, Ck_Anticipos, Ck_Salud, Ck_Descuentos, Ck_Prestamos,
                         ck_Reloj, ck_Licencias, ck_Ausencias, Ck_Empl, Ck_Vacaciones, Ck_Cuentas})
        if (c->isChecked()) ++n;
    return n;
}

bool FrmImport::ChkImportSel() {
    const int32_t anoMes = MesElegido();
    // The closed-month check runs only when both year and month are valid, and it comes before the
    // year and selection checks.
    if (anoMes > 0 && ChkMesCerrado(Payroll(), anoMes, true)) return false;
    if (CbGetData(cb_Ano, -1) <= 0) {
        MsgLog("Seleccione un año.", vbExclamation);
        cb_Ano->setFocus();
        return false;
    }
    if (CountImportSel() == 0) {
        MsgLog("Para importar debe marcar una opción.", vbExclamation);
        return false;
    }
    return true;
}

void FrmImport::Bt_Import_Click() {
    Bt_Import->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty path makes each checked kind read its own file by name from the import folder.
    RunImport("");
    QApplication::restoreOverrideCursor();
    Bt_Import->setEnabled(true);
}

void FrmImport::Bt_Examinar_Click() {
    // Exactly one kind is required here, because RunImport feeds the one chosen file to every
    // checked kind.
    if (!ChkImportSel()) return;
    const int32_t n = CountImportSel();
    if (n != 1) {
        MsgLog(n == 0 ? "Debe seleccionar un tipo de dato para el archivo a importar."
                      : "Debe seleccionar sólo un tipo de dato para el archivo a importar.",
               vbExclamation);
        return;
    }
    OpenDlgInfo info;
    info.Filter = "Texto separado por tabulaciones (*.txt)|*.txt";
    info.DialogTitle = "Seleccionar archivo a importar";
    info.InitDir = dirDialogo_;
    const std::string ruta = PrtDialog(this, info);
    if (ruta.empty()) return;
    Bt_Examinar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunImport(ruta);
    // The folder is remembered after the run, for the next dialog.
    dirDialogo_ = std::filesystem::path(ruta).parent_path().string();
    QApplication::restoreOverrideCursor();
    Bt_Examinar->setEnabled(true);
}

// Returns the format of the first checked box in this order, or nullptr when none is checked;
// bt_Descrip_Click calls it only when exactly one box is checked.
const FormatoImport* FrmImport::FillFmtArray() const {
    const std::pair<QCheckBox*, TipoImport> orden[] = {
        {Ck_Anticipos, TipoImport::Anticipos},   {ck_Ausencias, TipoImport::Ausencias},
        {Ck_Bonos, TipoImport::Bonos},           {Ck_BonosAdm, TipoImport::BonosCentr},
        {Ck_Descuentos, TipoImport::Descuentos}, {ck_Licencias, TipoImport::Licencias},
        {Ck_Prestamos, TipoImport::Prestamos},   {Ck_Salud, TipoImport::Salud},
        {ck_Reloj, TipoImport::Reloj},           {Ck_Sueldos, TipoImport::Sueldos},
        {Ck_Empl, TipoImport::Empleados},        {Ck_Vacaciones, TipoImport::Vacaciones},
        {Ck_Cuentas, TipoImport::Cuentas},
    };
    for (const auto& [c, t] : orden)
        if (c->isChecked()) return &FormatoDe(t);
    return nullptr;
}

void FrmImport::bt_Descrip_Click() {
    const FormatoImport* f = CountImportSel() == 1 ? FillFmtArray() : nullptr;
    if (!f) {
        MsgLog("Debe seleccionar un tipo de dato para el archivo a importar.", vbExclamation);
        return;
    }
    FrmFmtImpEnt::ShowFmt(this, f->caption, f->archivo, f->campos);
}

void FrmImport::Marca(QCheckBox* box, bool negrita) {
    QFont font = box->font();
    font.setBold(negrita);
    box->setFont(font);
    // DoEvents lets the bold or plain text repaint before the import that follows blocks the
    // window.
    DoEvents();
}

// Steps: a missing file gives a message and false; a date that is not positive goes to MsgErr and
// false; a file newer than five hours passes; an older one asks, with No as the default.
bool FrmImport::CheckImportFile(const std::string& ruta) {
    if (!FileExist(ruta)) {
        MsgLog("Archivo " + ruta + " no encontrado.", vbExclamation);
        return false;
    }
    const double fecha = FileDate(ruta);
    if (fecha <= 0) {
        MsgErr(ruta, vbExclamation);
        return false;
    }
    if (fecha >= Now() - kHorasAntiguo) return true;
    return MsgLog("El archivo " + ruta + " es muy antiguo. " + FormatDate(fecha, "d mmm yyyy hh:nn") +
                      "\r\n¿ Desea continuar?",
                  vbYesNo + vbExclamation + vbDefaultButton2) == vbYes;
}

// Returns 2 on Cancel and 1 otherwise, and sets reemplazar only on Yes. With no existing rows
// there is no question, and the import appends.
int16_t FrmImport::AskReplaceImport(const std::string& titulo, const std::string& tabla, int32_t anoMes,
                                    bool& reemplazar) {
    reemplazar = false;
    // Cleared first, so rows taken for an earlier kind or run never reach this one's replace.
    env_.mesPreguntado.reset();
    // The rows counted are taken as they stand: a replace writes only over
    // them, whatever another clerk saves while the question waits.
    MesPreguntado mes = TomaMesPreguntado(Payroll(), tabla, anoMes);
    const int32_t n = mes.filas;
    if (n <= 0) return 1;
    const int16_t r = MsgLog("Ya hay " + std::to_string(n) + " registros de " + titulo +
                                 " para esta empresa en " + FmtAnoMes(anoMes, 0) +
                                 " .\n¿ Desea reemplazar los datos ?\r\nSi elije No, se agregan los registros a los "
                                 "existentes.",
                             vbYesNoCancel + vbExclamation + vbDefaultButton3);
    if (r == vbCancel) return 2;
    // The deletion itself runs with the file's lines, in their transaction.
    reemplazar = r == vbYes;
    if (reemplazar) env_.mesPreguntado = std::move(mes);
    return 1;
}

// Returns false only when the file check fails; a Cancel at the replace question returns true, so
// it is not reported as a file error.
bool FrmImport::ImportMovType(const std::string& kind, const std::string& ruta, QCheckBox* box) {
    const std::string archivo = ruta.empty() ? ArchivoImport(Payroll(), kind, MesElegido()) : ruta;
    if (!CheckImportFile(archivo)) return false;
    Marca(box, true);
    bool reemplazar = false;
    // For movement kinds, the kind name serves as both the title in the question and the table
    // counted.
    if (AskReplaceImport(kind, kind, MesElegido(), reemplazar) == 2) {
        Marca(box, false);
        return true;
    }
    const ResultadoLectura r = ImportMovFile(env_, kind, archivo, MesElegido(), reemplazar);
    La_Import->setText(QString::fromStdString(r.cuenta));
    if (!r.aviso.texto.empty()) Informa(r.aviso);
    // A commit whose answer never came is told by its own words alone.
    if (!r.mesIntacto && !r.incierto) Informa(MensajeCierreMov(env_, kind, r));
    Marca(box, false);
    // The box is left checked only when the file had errors or imported nothing. A second Importar
    // then reruns just those kinds and not the ones already loaded.
    box->setChecked(r.errores > 0 || r.importados < 1);
    ProgressBar1->setValue(0);
    return true;
}

// The common path for kinds not handled by ImportMovType. It reports success when the read
// completed, or when its commit outcome is uncertain.
bool FrmImport::Corre(QCheckBox* box, const std::function<ResultadoLectura(EntornoImport&)>& lee) {
    Marca(box, true);
    const ResultadoLectura r = lee(env_);
    La_Import->setText(QString::fromStdString(r.cuenta));
    if (!r.aviso.texto.empty()) Informa(r.aviso);
    Marca(box, false);
    ProgressBar1->setValue(0);
    // A commit whose answer never came is no error of the file to correct.
    return r.completo || r.incierto;
}

void FrmImport::RunImport(const std::string& ruta) {
    const int32_t anoMes = MesElegido();
    // ChkImportSel is skipped for a chosen path, because Bt_Examinar_Click has already run it.
    if (ruta.empty() && !ChkImportSel()) return;
    // ocupado_ blocks a second run that an event processed inside DoEvents could start, and
    // closeEvent reads it to refuse closing meanwhile.
    if (ocupado_) return;
    ocupado_ = true;
    Tx_Nota->clear();
    La_Import->setText(QStringLiteral("Importando..."));
    // ok collects failures across all kinds. The run goes on to the next kind and adds the
    // correction note once at the end.
    bool ok = true;
    // A kind whose own file check or replace question stops it is not read.
    const auto lector = [&](QCheckBox* box, const std::string& nombre, const std::string& titulo,
                            const std::string& tabla, auto leer) {
        if (!box->isChecked()) return;
        const std::string archivo = ruta.empty() ? ArchivoImport(Payroll(), nombre, anoMes) : ruta;
        if (!CheckImportFile(archivo)) {
            ok = false;
            return;
        }
        bool reemplazar = false;
        // An empty table, as for Reloj, skips the replace question and leaves reemplazar false.
        if (!tabla.empty() && AskReplaceImport(titulo, tabla, anoMes, reemplazar) == 2) {
            ok = false;
            return;
        }
        // Unlike ImportMovType, this path leaves the box checked after the read whatever the
        // result.
        if (!Corre(box, [&](EntornoImport& env) { return leer(env, archivo, reemplazar); })) ok = false;
    };
    // The kinds run in this fixed order, whatever order the boxes were checked in.
    try {
        lector(Ck_Sueldos, "Sueldos", "Sueldos", "Sueldos", [&](EntornoImport& e, const std::string& a, bool r) {
            return ImportSueldos(e, anoMes, a, r);
        });
        if (Ck_Bonos->isChecked() && !ImportMovType("Bonos", ruta, Ck_Bonos)) ok = false;
        lector(Ck_BonosAdm, "BonosCentr", "Bonos Centralizados", "BonosAdm",
               [&](EntornoImport& e, const std::string& a, bool r) { return ImportBonosCentr(e, anoMes, a, r); });
        if (Ck_Anticipos->isChecked() && !ImportMovType("Anticipos", ruta, Ck_Anticipos)) ok = false;
        lector(Ck_Salud, "Salud", "Salud", "IsapreEmp",
               [&](EntornoImport& e, const std::string& a, bool r) { return ImportSalud(e, anoMes, a, r); });
        if (Ck_Descuentos->isChecked() && !ImportMovType("Descuentos", ruta, Ck_Descuentos)) ok = false;
        if (Ck_Prestamos->isChecked() && !ImportMovType("Prestamos", ruta, Ck_Prestamos)) ok = false;
        lector(ck_Reloj, "Reloj", "Reloj Control", "",
               [&](EntornoImport& e, const std::string& a, bool) { return ImportReloj(e, anoMes, a); });
        lector(ck_Licencias, "Licencias", "Licencias", "Licencias",
               [&](EntornoImport& e, const std::string& a, bool r) { return ImportLicencias(e, anoMes, a, r); });
        lector(ck_Ausencias, "Ausencias", "Ausencias", "DiasLibres",
               [&](EntornoImport& e, const std::string& a, bool r) { return ImportAusencias(e, anoMes, a, r); });
        // The kinds that are not of a month: each file by its fixed name.
        const auto fijo = [&](QCheckBox* box, const char* nombre, auto leer) {
            if (!box->isChecked()) return;
            const std::string archivo =
                ruta.empty() ? (std::filesystem::path(Carpeta()) / nombre).string() : ruta;
            if (!CheckImportFile(archivo)) {
                ok = false;
                return;
            }
            if (!Corre(box, [&](EntornoImport& env) { return leer(env, archivo); })) ok = false;
        };
        // These files are found by fixed name in Carpeta(), with no month and no replace question.
        fijo(Ck_Empl, "Empleados.txt", ImportEmpleados);
        fijo(Ck_Vacaciones, "Vacaciones.txt", ImportVacaciones);
        fijo(Ck_Cuentas, "Cuentas.txt", ImportCuentas);
    } catch (const std::exception& e) {
        InformaError(e.what());
        ok = false;
    }
    if (!ok) Nota("Corrija estos errores en los archivos y vuelva a importar.");
    La_Import->setText(QString());
    ocupado_ = false;
}

void FrmImport::closeEvent(QCloseEvent* event) {
    // A close asked for during a run, for example from an event let through by DoEvents, is
    // ignored until the run ends.
    if (ocupado_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace qsr
