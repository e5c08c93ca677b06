// The company chooser and company deletion (see FrmListaEmpr.h).
#include "ui/shell/FrmListaEmpr.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/QsrError.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "db/DbSession.h"
#include "payroll/ConfigLoaders.h"
#include "payroll/EmpresaMantBorrar.h"
#include "payroll/EmpresaMantDatos.h"
#include "payroll/ParamEmpresa.h"
#include "payroll/PayrollContext.h"
#include "payroll/Privilegios.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/KeyFilterHook.h"
#include "ui/ListHelpers.h"
#include "ui/TextBoxes.h"

namespace qsr {

namespace {
// How many times one window may warn that the list came back empty; from the fourth empty fill on,
// the list empties with no message.
constexpr int kMaxAvisosVacia = 3;
}

// Builds the search row, the filter boxes, the list and the button row, then fills the list. modo_
// decides whether the main button opens or deletes.
FrmListaEmpr::FrmListaEmpr(QWidget* parent, int16_t modo) : QDialog(parent), modo_(modo) {
    setObjectName(QStringLiteral("FrmListaEmpr"));
    setWindowTitle(QStringLiteral("Lista de Empresas"));
    auto* raiz = new QVBoxLayout(this);
    auto* busca = new QHBoxLayout();
    tx_Rut = new QLineEdit(this);
    tx_Rut->setObjectName(QStringLiteral("tx_Rut"));
    tx_Rut->setMaxLength(12);
    tx_Rut->setToolTip(QStringLiteral("RUT"));
    tx_Rut->setMaximumWidth(110);
    tx_Empr = new QLineEdit(this);
    tx_Empr->setObjectName(QStringLiteral("tx_Empr"));
    tx_Empr->setMaxLength(20);
    tx_Empr->setToolTip(QStringLiteral("Razón Social"));
    bt_Buscar = new QPushButton(QStringLiteral("Buscar"), this);
    bt_Buscar->setObjectName(QStringLiteral("bt_Buscar"));
    bt_Buscar->setAutoDefault(false);
    busca->addWidget(tx_Rut);
    busca->addWidget(tx_Empr, 1);
    busca->addWidget(bt_Buscar);
    raiz->addLayout(busca);
    auto* marcas = new QHBoxLayout();
    ck_NoVig = new QCheckBox(QStringLiteral("No Vigentes"), this);
    ck_NoVig->setObjectName(QStringLiteral("ck_NoVig"));
    ck_OrdRut = new QCheckBox(QStringLiteral("Ordenar por RUT"), this);
    ck_OrdRut->setObjectName(QStringLiteral("ck_OrdRut"));
    marcas->addWidget(ck_NoVig);
    marcas->addWidget(ck_OrdRut);
    marcas->addStretch();
    raiz->addLayout(marcas);
    auto* la = new QLabel(QStringLiteral("&Empresas:"), this);
    raiz->addWidget(la);
    ls_Empresas = new QListWidget(this);
    ls_Empresas->setObjectName(QStringLiteral("ls_Empresas"));
    ls_Empresas->setMinimumSize(420, 260);
    // The RUT column lines up only in a fixed-width font.
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    ls_Empresas->setFont(mono);
    la->setBuddy(ls_Empresas);
    raiz->addWidget(ls_Empresas, 1);
    auto* pie = new QHBoxLayout();
    tx_nEmpr = new QLineEdit(this);
    tx_nEmpr->setObjectName(QStringLiteral("tx_nEmpr"));
    tx_nEmpr->setMaximumWidth(60);
    // Locked box holding the number of listed companies. Its tooltip shows the id of the current
    // row.
    TxtLock(tx_nEmpr, true);
    bt_Ok = new QPushButton(QStringLiteral("Aceptar"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Del = new QPushButton(QStringLiteral("Eliminar"), this);
    bt_Del->setObjectName(QStringLiteral("bt_Del"));
    bt_Cancel = new QPushButton(QStringLiteral("Cerrar"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setProperty("Cancel", true);
    for (QPushButton* b : {bt_Ok, bt_Del, bt_Cancel}) b->setAutoDefault(false);
    pie->addWidget(tx_nEmpr);
    pie->addStretch();
    pie->addWidget(bt_Ok);
    pie->addWidget(bt_Del);
    pie->addWidget(bt_Cancel);
    raiz->addLayout(pie);

    // The key filter limits what can be typed. The event filter reformats the RUT when the box
    // loses focus.
    SetKeyFilter(tx_Rut, KeyRut);
    tx_Rut->installEventFilter(this);
    connect(bt_Buscar, &QPushButton::clicked, this, [this] { bt_Buscar_Click(); });
    // A toggle refills the list at once with the search texts as they stand, without pressing
    // Buscar.
    connect(ck_NoVig, &QCheckBox::toggled, this, [this] { LlenaLista(); });
    // The sort choice goes both to SelEmprPorRut and to the INI file, so later windows start with
    // the same order.
    connect(ck_OrdRut, &QCheckBox::toggled, this, [this](bool on) {
        LlenaLista();
        SelEmprPorRut = on ? 1 : 0;
        WriteIni(IniFile, "Config", "SelEmprPorRut", std::string(on ? "1" : "0"));
    });
    connect(ls_Empresas, &QListWidget::currentRowChanged, this, [this](int row) {
        // Only a real row updates the tooltip; a cleared list (row -1) leaves the old text.
        if (row >= 0) tx_nEmpr->setToolTip(QStr("id: " + std::to_string(CbGetData(ls_Empresas, -1))));
    });
    connect(ls_Empresas, &QListWidget::itemDoubleClicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Ok, &QPushButton::clicked, this, [this] { bt_Ok_Click(); });
    connect(bt_Del, &QPushButton::clicked, this, [this] { bt_Del_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    // Form_Load
    resultado_ = 2;
    bt_Ok->setText(modo_ == kBorrar ? QStringLiteral("Eliminar") : QStringLiteral("Abrir"));
    MuestraError([&] {
        // Blocking the signals skips the toggled handler, which would fill the list a second time
        // and write back the value just read.
        if (SelEmprPorRut != 0) {
            // The saved choice shown as it is: nothing to write back.
            const QSignalBlocker b(ck_OrdRut);
            ck_OrdRut->setChecked(true);
        }
        LlenaLista();
        // Editing follows PrivEmpresas, but the list is enabled again so companies can be browsed
        // either way.
        if (modo_ == kBorrar) {
            SetFormEdit(this, TienePriv(Payroll(), PrivEmpresas));
            ls_Empresas->setEnabled(true);
        }
    });
}

// Each fill normalizes the stored RUTs first, then builds the query from the session and the
// current filter boxes. The list therefore follows the boxes as they are now, not as they were at
// the last Buscar.
void FrmListaEmpr::LlenaLista() {
    NormalizaRutEmpresas();
    const std::string rutTexto = TrimBlanks(Utf8(tx_Rut->text()));
    // An empty RUT box is passed as -1, apart from any number RutNum returns.
    const int32_t rut = rutTexto.empty() ? -1 : RutNum(rutTexto);
    const std::string sql =
        SqlListaEmpresas(SesionUsuario, rut, Utf8(tx_Empr->text()), ck_NoVig->isChecked(), ck_OrdRut->isChecked());
    // Cleared before the query opens, so a failed open leaves an empty list rather than the old
    // one.
    ls_Empresas->clear();
    RecordsetPtr rs = OpenRs(DbSession.Db, sql, true);
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            // The RUT comes as text and is turned into a number for ItemRutNombre. Each item keeps
            // idEmpresa as its data.
            const int32_t rutEmpresa = CLngVb(Val(rs->Value("Rut").Str()));
            CbAddItem(ls_Empresas, ItemRutNombre(rutEmpresa, rs->Value("RazonSoc").Str()),
                      rs->Value("idEmpresa").Lng(), false);
        }
        CloseRs(rs);
    }
    // No row stays current after a fill, so Abrir without picking a row hands back -1.
    ls_Empresas->setCurrentRow(-1);
    ls_Empresas->clearSelection();
    const bool hay = ls_Empresas->count() > 0;
    bt_Ok->setVisible(modo_ != kBorrar);
    bt_Del->setVisible(modo_ == kBorrar);
    // Abrir is enabled only while at least one company is listed.
    bt_Ok->setEnabled(hay);
    // The warning is skipped while RecargaSinAvisos refills and after kMaxAvisosVacia warnings, so
    // repeated refills with no match do not raise a box every time.
    if (!hay && !callaVacia_ && avisosVacia_ < kMaxAvisosVacia) {
        std::string texto = SesionUsuario.FiltroEmpresa ? "No existen empresas para el usuario conectado"
                                                        : "No existen empresas";
        // The filter phrase is added only when the name box holds text; a RUT filter alone gives
        // the plain message.
        if (!TrimBlanks(Utf8(tx_Empr->text())).empty()) texto += " que calzan con el filtro";
        MsgLog(texto + ".", vbExclamation);
        ++avisosVacia_;
    }
    tx_nEmpr->setText(QString::number(ls_Empresas->count()));
}

// Disabled while it runs, so a second click cannot start a nested search. The name is trimmed in
// the box itself, and an invalid RUT stops the search with focus back on the RUT box.
void FrmListaEmpr::bt_Buscar_Click() {
    if (!bt_Buscar->isEnabled()) return;
    bt_Buscar->setEnabled(false);
    tx_Empr->setText(QStr(TrimBlanks(Utf8(tx_Empr->text()))));
    const std::string rut = TrimBlanks(Utf8(tx_Rut->text()));
    // An empty RUT passes, as a search without a RUT.
    if (!rut.empty() && !RutValido(rut)) {
        MsgLog("RUT inválido.", vbExclamation);
        tx_Rut->setFocus();
    } else {
        MuestraError([&] {
            LlenaLista();
        });
        tx_Empr->setFocus();
    }
    bt_Buscar->setEnabled(true);
}

// Only tx_Rut losing focus is handled, and the event still goes on to QDialog. Text that parses to
// a positive number is shown through FmtRut; otherwise the trimmed text stays as typed.
bool FrmListaEmpr::eventFilter(QObject* obj, QEvent* event) {
    if (obj == tx_Rut && event->type() == QEvent::FocusOut) {
        const std::string t = TrimBlanks(Utf8(tx_Rut->text()));
        const int32_t n = RutNum(t);
        tx_Rut->setText(QStr(n > 0 ? FmtRut(n) : t));
    }
    return QDialog::eventFilter(obj, event);
}

void FrmListaEmpr::bt_Ok_Click() {
    // In delete mode this path deletes instead of choosing, and so does a double click in the
    // list.
    if (modo_ == kBorrar) return bt_Del_Click();
    elegida_ = ls_Empresas->currentRow() >= 0 ? CbGetData(ls_Empresas, -1) : -1;
    resultado_ = 1;
    accept();
}

void FrmListaEmpr::bt_Del_Click() {
    // Without PrivEmpresas the click does nothing and shows no message.
    if (!TienePriv(Payroll(), PrivEmpresas)) return;
    MuestraError([&] {
        if (ls_Empresas->currentRow() < 0) {
            MsgLog("Debe seleccionar la empresa que desea eliminar.", vbExclamation);
            return;
        }
        // The removal is on its way from the company's row read for it.
        GuardadoEnCurso enCurso(DbSession.Db);
        EmpresaBorrar e;
        if (!LeeEmpresaBorrar(CbGetData(ls_Empresas, -1), e)) {
            MsgLog("No se encontró información para la empresa seleccionada.", vbExclamation);
            return;
        }
        // A company with employees gets two confirmations, any other gets one; both boxes default
        // to No.
        const int32_t n = CuentaEmpleadosEmpresa(e);
        if (n >= 1 &&
            MsgLog("ATENCIÓN\r\n\r\nLa empresa '" + e.nombre + "' tiene " + std::to_string(n) +
                       " empleados asociados.\r\nSi elimina esta empresa ya no tendrá acceso a sus datos o "
                       "liquidaciones históricas.\r\nSe recomienda hacer un respaldo de la información antes de "
                       "continuar.\r\n\r\n¿Desea eliminarla ahora?",
                   vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
            return;
        if (MsgLog("¿Está seguro de eliminar la empresa '" + e.nombre + "'?\r\nEsta acción no se puede deshacer.",
                   vbYesNo | vbExclamation | vbDefaultButton2) != vbYes)
            return;
        std::string error;
        // EliminaEmpresa fills error, which goes into the message for Incierto, Fallo and
        // OkArchivoQueda.
        const ResultadoBorrar r = EliminaEmpresa(e, error);
        // Called as soon as the deletion returns, before any message box is shown.
        enCurso.Termina();
        if (r == ResultadoBorrar::Incierto) {
            // Whether the company is gone only the database can say: the
            // list shows what it holds now, or the window closes, and its
            // next opening reads the list.
            MsgLog(error, vbExclamation);
            // The window closes when the list could not be read again or calla reports through
            // Callo().
            if (!RecargaSinAvisos()) reject();
            return;
        }
        if (r == ResultadoBorrar::Fallo) {
            MsgLog("No se pudo eliminar la empresa '" + e.nombre + "': " + error + ".\r\nNo se eliminó ningún dato.",
                   vbExclamation);
            return;
        }
        // Ok and OkArchivoQueda both close the window with result 2. OkArchivoQueda adds error to
        // the text and shows it as a warning.
        std::string texto = "La empresa '" + e.nombre + "' (" + FmtRut(e.rut) + ") fue eliminada.";
        if (r == ResultadoBorrar::OkArchivoQueda) texto += "\r\n\r\nSin embargo, " + error + ".";
        MsgLog(texto, r == ResultadoBorrar::Ok ? vbInformation : vbExclamation);
        reject();
    });
}

// An exception from LlenaLista is written to the log instead of propagating. The result is false
// when LlenaLista threw or when calla.Callo() is true.
bool FrmListaEmpr::RecargaSinAvisos() {
    const GuardadoQueAvisa calla;
    callaVacia_ = true;
    bool leida = true;
    try {
        LlenaLista();
    } catch (const std::exception& e) {
        WriteLog("FrmListaEmpr: no se pudo leer la lista de empresas: " + std::string(e.what()));
        leida = false;
    }
    // Placed after the catch, so the flag is reset on both paths and later fills warn again.
    callaVacia_ = false;
    return leida && !calla.Callo();
}

// idEmpresa is 0 unless the result is 1; then it is Elegida, which is -1 when no row was selected.
int16_t FrmListaEmpr::FSelect(QWidget* parent, int32_t& idEmpresa) {
    FrmListaEmpr f(parent, kElegir);
    f.exec();
    idEmpresa = f.Resultado() == 1 ? f.Elegida() : 0;
    return f.Resultado();
}

int16_t FrmListaEmpr::FDel(QWidget* parent) {
    FrmListaEmpr f(parent, kBorrar);
    f.exec();
    return f.Resultado();
}

}  // namespace qsr
