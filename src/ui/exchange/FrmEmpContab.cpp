/*
 * Lets the clerk pick one company from an external base and read it into an EmpresaExtRecord for
 * whoever called GetEmpresa. The folder comes from the ini file or from the Examinar button.
 * Choosing a kind in cb_TBase closes whatever was open. The Access kind opens the main base into
 * db_ and lists the entries EmpresasContab returns for the RUTs from RutsNomina, each list item
 * carrying its index into lista_. Seleccionar opens that entry's year file into dbAno_, reads it
 * with LeeEmpresaContab and closes the window with resultado_ at 1, and GetEmpresa copies rec_ out
 * only then.
 */
#include "ui/exchange/FrmEmpContab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "exchange/BaseExterna.h"
#include "payroll/ParamEmpresa.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/DlgHelpers.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {
// Data values of the two cb_TBase items; cb_TBase_Click compares the selection with them.
constexpr int32_t kAccess = 1;
constexpr int32_t kSqlServer = 2;
}  // namespace

FrmEmpContab::FrmEmpContab(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEmpContab"));
    setWindowTitle(QStringLiteral("Empresas en Do Dazezuviziri que no están en QsRemu"));
    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("Tipo de base:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cb_TBase = new QComboBox(this);
    cb_TBase->setObjectName(QStringLiteral("cb_TBase"));
    tx_ZoVazara = new QLineEdit(this);
    tx_ZoVazara->setObjectName(QStringLiteral("tx_ZoVazara"));
    tx_ZoVazara->setReadOnly(true);
    tx_ZoVazara->setToolTip(QStringLiteral("Ubicación de la base de Do Dazezuviziri"));
    bt_Files = Boton(this, "bt_Files", "Examinar...");
    fila->addWidget(Label1);
    fila->addWidget(cb_TBase);
    fila->addWidget(tx_ZoVazara, 1);
    fila->addWidget(bt_Files);
    raiz->addLayout(fila);
    ck_CCosto = new QCheckBox(QStringLiteral("Incluir Centros de Costo"), this);
    ck_CCosto->setObjectName(QStringLiteral("ck_CCosto"));
    raiz->addWidget(ck_CCosto);
    Ls_Empr = new QListWidget(this);
    Ls_Empr->setObjectName(QStringLiteral("Ls_Empr"));
    raiz->addWidget(Ls_Empr, 1);
    Bt_Import = Boton(this, "Bt_Import", "Seleccionar", "Importar datos");
    bt_Cancel = Boton(this, "bt_Cancel", "Cancelar");
    FilaBotones(raiz, {}, {Bt_Import, bt_Cancel});
    resize(560, 400);

    // Form_Load
    carpeta_ = CarpetaContab(QelEnv.AppDir, IniFile);
    // The box shows the folder until an Access base opens, and from then on the file path.
    tx_ZoVazara->setText(QStr(carpeta_));
    const bool hayMdb = FileExist(BaseContab(carpeta_));
    // Access is preselected when its base file exists in the folder, otherwise SQL Server.
    CbAddItem(cb_TBase, "MS Access", kAccess, hayMdb);
    CbAddItem(cb_TBase, "SQL Server", kSqlServer, !hayMdb);
    // Connected only after the items are added, so adding them calls nothing; the explicit call at
    // the end does the first open for the preselected kind.
    connect(cb_TBase, &QComboBox::currentIndexChanged, this, [this] { cb_TBase_Click(); });
    connect(bt_Files, &QPushButton::clicked, this, [this] { bt_Files_Click(); });
    connect(Bt_Import, &QPushButton::clicked, this, [this] { Bt_Import_Click(); });
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { close(); });
    cb_TBase_Click();
}

FrmEmpContab::~FrmEmpContab() = default;

int16_t FrmEmpContab::GetEmpresa(QWidget* parent, EmpresaExtRecord& rec) {
    FrmEmpContab f(parent);
    f.exec();
    // rec is written only when a company was read; the return value is resultado_ as the window
    // left it.
    if (f.resultado_ == 1) rec = f.rec_;
    return f.resultado_;
}

void FrmEmpContab::cb_TBase_Click() {
    const int32_t tipo = CbGetData(cb_TBase, -1);
    // Each change of kind drops both open bases and empties the list and lista_ together, so item
    // data and lista_ always match.
    db_.reset();
    dbAno_.reset();
    Ls_Empr->clear();
    lista_.clear();
    // With no item selected the fallback -1 applies and nothing is opened.
    if (tipo <= 0) return;
    if (carpeta_.empty()) {
        MsgLog("No se ha definido la ubicación de Do Dazezuviziri.\r\n"
               "Utilice el botón Examinar para encontrar su ubicación.",
               vbExclamation);
        // Clearing the selection runs this method again with no kind, and that call stops at the
        // check above.
        cb_TBase->setCurrentIndex(-1);
        return;
    }
    if (tipo == kSqlServer) {
        // Only the Access files are read on this system.
        MsgLog("La base de Do Dazezuviziri en SQL Server no está disponible en esta versión.\r\n"
               "Elija la base MS Access.",
               vbExclamation);
        return;
    }
    if (OpenDbAccess()) FillEmpresas();
}

bool FrmEmpContab::OpenDbAccess() {
    const std::string ruta = BaseContab(carpeta_);
    if (!FileExist(ruta)) {
        MsgLog("No se encuentra la base de Do Dazezuviziri en\r\n" + ruta, vbExclamation);
        return false;
    }
    OutsideError err;
    db_ = AbreBaseExterna(ruta, err);
    if (!db_) {
        WriteLog("OpenDbAccess: Error " + std::to_string(err.number) + ", " + err.text + ", " + ruta);
        MsgLog("Error " + std::to_string(err.number) + ", " + err.text + "\r\n" + ruta, vbExclamation);
        return false;
    }
    tx_ZoVazara->setText(QStr(ruta));
    return true;
}

void FrmEmpContab::FillEmpresas() {
    // Each item's data is its position in lista_, which Bt_Import_Click passes to LeeEmpresa as
    // the index.
    lista_ = EmpresasContab(*db_, RutsNomina());
    for (size_t i = 0; i < lista_.size(); ++i)
        CbAddItem(Ls_Empr, ItemRutNombre(lista_[i].Rut, lista_[i].RazonSoc), static_cast<int32_t>(i), false);
}

bool FrmEmpContab::OpenDbEmpAno(int idx) {
    // The year file path comes from the main base's name and the chosen entry; the caller has
    // already checked idx.
    const std::string ruta = ArchivoEmpresaAno(db_->Name(), lista_[static_cast<size_t>(idx)]);
    if (!FileExist(ruta)) {
        MsgLog("No se encontró el archivo de base de datos de la empresa-año en\r\n" + ruta, vbExclamation);
        return false;
    }
    OutsideError err;
    dbAno_ = AbreBaseExterna(ruta, err);
    if (!dbAno_) {
        WriteLog("OpenDbEmpAno: Error " + std::to_string(err.number) + ", " + err.text + ", " + ruta);
        MsgLog("Error " + std::to_string(err.number) + ", " + err.text + "\r\n" + ruta, vbExclamation);
        return false;
    }
    return true;
}

bool FrmEmpContab::LeeEmpresa(int idx) {
    // Needs an open main base and an idx within lista_.
    if (!db_ || idx < 0 || static_cast<size_t>(idx) >= lista_.size()) return false;
    if (!OpenDbEmpAno(idx)) return false;
    if (!LeeEmpresaContab(*dbAno_, lista_[static_cast<size_t>(idx)], ck_CCosto->isChecked(), rec_)) return false;
    // resultado_ becomes 1 only here, after the company's data has been read into rec_.
    resultado_ = 1;
    return true;
}

void FrmEmpContab::bt_Files_Click() {
    OpenDlgInfo info;
    info.FileName = "ZoVazara";
    info.Filter = "Do Dazezuviziri|ZoVazara.cfg;ZoVazara*.exe|Do Dazezuviziri (cfg)|ZoVazara.cfg|"
                  "Do Dazezuviziri (exe)|ZoVazara*.exe";
    info.InitDir = carpeta_.empty() ? CarpetaContab(QelEnv.AppDir, "") : carpeta_;
    info.DialogTitle = "Ubicar Do Dazezuviziri";
    info.Flags = kOpenDlgFileMustExist;
    const std::string elegido = PrtDialog(this, info);
    // The folder is everything before the last '/', so "/a/b/file.cfg" gives "/a/b"; an empty
    // choice or one without '/' changes nothing.
    const size_t barra = elegido.find_last_of('/');
    if (elegido.empty() || barra == std::string::npos) return;
    carpeta_ = elegido.substr(0, barra);
    // Stored in the ini under Config, key ZoVazara, which the next load reads through
    // CarpetaContab.
    WriteIni(IniFile, "Config", "ZoVazara", carpeta_);
    tx_ZoVazara->setText(QStr(carpeta_));
    // No kind chosen: nothing open until one is.
    cb_TBase->setCurrentIndex(-1);
}

void FrmEmpContab::Bt_Import_Click() {
    if (Ls_Empr->currentRow() < 0) return;
    // Success closes the window; a failure leaves it open for another choice.
    if (LeeEmpresa(CbGetData(Ls_Empr, -1))) close();
}

}  // namespace qsr
