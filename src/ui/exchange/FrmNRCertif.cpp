// The certificate product's export window (see FrmNRCertif.h).
#include "ui/exchange/FrmNRCertif.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppState.h"
#include "common/Archivos.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Log.h"
#include "common/Msg.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "exchange/CertificadoNR.h"
#include "payroll/PayrollContext.h"
#include "ui/ControlesVentana.h"
#include "ui/ListHelpers.h"

namespace qsr {

namespace {

// The product's database names start with this text, then the tax year's
// last two digits.
constexpr const char* kPrefijoBase = "DARav";

// The text before the last "/"; the whole text when it has none.
std::string Padre(const std::string& ruta) {
    // The text before the last slash: a path with a single leading slash, such as "/x", gives an
    // empty text. A path with no slash at all comes back whole.
    const size_t p = ruta.rfind('/');
    return p == std::string::npos ? ruta : ruta.substr(0, p);
}

// The year's remainder by 100, written as a number: 2025 gives "25".
std::string YY(int32_t anoTributario) { return std::to_string(anoTributario % 100); }

QLabel* Etiqueta(QWidget* p, const char* texto) { return new QLabel(QString::fromUtf8(texto), p); }

}  // namespace

// The month is in year-month form, so it is the remainder by 100. For example, 202409 proposes
// 2023, and 202410 proposes 2024.
int32_t FrmNRCertif::AnoPropuesto(int32_t anoMes) {
    const int32_t ano = anoMes / 100;
    return anoMes % 100 <= 9 ? ano - 1 : ano;
}

// For example, tax year 2025 gives "PAR/" followed by the prefix and "25.mdb".
std::string FrmNRCertif::BaseAnual(int32_t anoTributario) {
    return std::string("PAR/") + kPrefijoBase + YY(anoTributario) + ".mdb";
}

FrmNRCertif::FrmNRCertif(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmNRCertif"));
    setWindowTitle(QString::fromUtf8("Exportación al Asistente de Importación en DA Ravuzidaruro"));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    cb_Ano = new QComboBox(this);
    cb_Ano->setObjectName(QStringLiteral("cb_Ano"));
    cb_DJ = new QComboBox(this);
    cb_DJ->setObjectName(QStringLiteral("cb_DJ"));
    Ck_Nombres = new QCheckBox(QString::fromUtf8("Incluir linea con nombres de columnas."), this);
    Ck_Nombres->setObjectName(QStringLiteral("Ck_Nombres"));
    Ck_Nombres->setToolTip(QString::fromUtf8("Primera línea del archivo CSV"));
    g->addWidget(Etiqueta(this, "Año comercial:"), 0, 0);
    g->addWidget(cb_Ano, 0, 1);
    g->addWidget(Etiqueta(this, "Certificado:"), 1, 0);
    g->addWidget(cb_DJ, 1, 1);
    g->addWidget(Ck_Nombres, 2, 0, 1, 2);
    raiz->addLayout(g);
    raiz->addWidget(Etiqueta(this, "Meses Registros  exportados:"));
    ls_Mes = new QListWidget(this);
    ls_Mes->setObjectName(QStringLiteral("ls_Mes"));
    raiz->addWidget(ls_Mes, 1);
    tx_Ruts = new QPlainTextEdit(this);
    tx_Ruts->setObjectName(QStringLiteral("tx_Ruts"));
    tx_Ruts->setReadOnly(true);
    raiz->addWidget(tx_Ruts, 1);
    Bar1 = new QProgressBar(this);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    raiz->addWidget(Bar1);
    bt_Export = Boton(this, "bt_Export", "Exportar");
    bt_Abrir = Boton(this, "bt_Abrir", "Abrir Carpeta");
    bt_Close = Boton(this, "bt_Close", "Cerrar");
    FilaBotones(raiz, {bt_Export, bt_Abrir}, {bt_Close});
    bt_Abrir->setEnabled(false);
    resize(520, 480);

    // Each year item carries its year as data, which Ano() reads back, with 0 when nothing is
    // chosen.
    FillCbAno(cb_Ano, AnoPropuesto(EmpresaActual.AnoMes), 0);
    CbAddItem(cb_DJ, "DJ 1887", 1, true);

    // Changing the year or the column-names box turns export back on.
    connect(cb_Ano, QOverload<int>::of(&QComboBox::activated), this, [this] { bt_Export->setEnabled(true); });
    connect(Ck_Nombres, &QCheckBox::clicked, this, [this] { bt_Export->setEnabled(true); });
    connect(bt_Export, &QPushButton::clicked, this, [this] { MuestraError([this] { bt_Export_Click(); }); });
    // outFolder_ is set only by RunWizard, so this button stays disabled until a run has happened.
    connect(bt_Abrir, &QPushButton::clicked, this, [this] { OpenFolder(outFolder_ + "/", true); });
    connect(bt_Close, &QPushButton::clicked, this, [this] { close(); });
}

int32_t FrmNRCertif::Muestra(QWidget* parent) {
    FrmNRCertif f(parent);
    f.exec();
    return 0;
}

int32_t FrmNRCertif::Ano() const { return CbGetData(cb_Ano, 0); }

void FrmNRCertif::bt_Export_Click() {
    // The commercial year's data goes into the next tax year's certificate. Commercial year 2024
    // looks for the tax-year-2025 database.
    const int32_t anoTrib = Ano() + 1;
    certFolder_.clear();
    yearDbPath_.clear();
    // With no slash in the program folder, certFolder_ stays empty and the database path starts
    // with "/PAR".
    if (QelEnv.AppDir.find('/') != std::string::npos) certFolder_ = Padre(QelEnv.AppDir);
    yearDbPath_ = certFolder_ + "/" + BaseAnual(anoTrib);
    if (!FileExist(yearDbPath_)) {
        if (!Confirma("No se encontró el archivo de base de datos del sistema DA-Ravuzidaruro \r\n\r\n" + yearDbPath_ +
                      "\r\n\r\n¿Desea continuar?"))
            return;
        // Clearing the path skips the step below, so the work folder is kept and nothing is
        // written to the ini file.
        yearDbPath_.clear();
        // The program's own folder is read-only once installed: the export
        // goes to the work folder instead.
        certFolder_ = QelEnv.WorkDir + "/NR-Cert";
        MakeDir(certFolder_, true);
    }
    if (!yearDbPath_.empty()) {
        // The database path is certFolder_ + "/PAR/<name>.mdb", so two parents lead back to the
        // product folder. When certFolder_ was empty, this gives an empty folder, and RunWizard
        // then does nothing.
        certFolder_ = Padre(Padre(yearDbPath_));
        // Records the database used under the tax year's key, for example "DbCert2025".
        WriteIni(IniFile, "Config", "DbCert" + std::to_string(anoTrib), yearDbPath_);
    }
    if (!Confirma("Verifique que el valor de la Remuneracion Imponible para efectos Previsionales pagadas en DDJJ "
                  "1887\r\nsea el pagado por las rentas del periodo " +
                  cb_Ano->currentText().toStdString() + " debidamente actualizado.\r\n¿ Desea continuar ?"))
        return;
    RelojEspera reloj;
    // Lets the window repaint after the confirmation closes, before the long generation starts.
    QApplication::processEvents();
    // The certificate list holds only "DJ 1887" with data 1, which is also the default.
    RunWizard(static_cast<int16_t>(CbGetData(cb_DJ, 1)));
}

void FrmNRCertif::RunWizard(int16_t codigo) {
    // Reached when bt_Export_Click ended with no product folder (see its two-parent step).
    if (certFolder_.empty()) return;
    // The generators and the month list take the commercial year; only the wizard's name uses the
    // year after.
    const int32_t ano = Ano();
    ResultadoCert r;
    std::string codWizard;
    // What a run lists is its own: an earlier run's months go first.
    ls_Mes->clear();
    tx_Ruts->clear();
    if (codigo == 1) {
        Informa({TipoAviso::Informacion, AvisoExcluidos1887()});
        // The clerk is shown the exclusion notice before the 1887 file is generated.
        r = GenCsv1887(Payroll(), certFolder_, ano, Ck_Nombres->isChecked());
        codWizard = "1";
    } else if (codigo == 2) {
        r = GenCsv1802(Payroll(), certFolder_, ano, Ck_Nombres->isChecked());
        codWizard = "76";
    } else {
        return;
    }
    // Folder, name and the Abrir button are set even when generation failed, so a partial result
    // can still be opened.
    outFolder_ = r.carpeta;
    outFileName_ = r.nombre;
    bt_Abrir->setEnabled(true);
    // The months are listed as exported only when the file holding them
    // was written.
    if (r.resultado == 0)
        for (const std::string& l : r.lineasMes) ls_Mes->addItem(QString::fromStdString(l));
    // The RUT list, the information and the warning are shown before the result check, so a failed
    // run still reports them.
    if (!r.ruts.empty()) tx_Ruts->setPlainText(QString::fromStdString(r.ruts));
    if (!r.info.empty()) Informa({TipoAviso::Informacion, r.info});
    if (!r.aviso.empty()) Informa({TipoAviso::Advertencia, r.aviso});
    if (r.resultado != 0) return;

    // For example, commercial year 2024 looks for "Bin/Wizard25Ext.exe" under the product folder.
    const std::string wizard = certFolder_ + "/Bin/Wizard" + YY(ano + 1) + "Ext.exe";
    if (!FileExist(wizard)) {
        Informa({TipoAviso::Advertencia,
                 "Atención\r\nNo se encontró el programa importador de DA-Ravuzidaruro que debería ser\r\n" + wizard +
                     "\r\n\r\nNo se realizó la importación, pero se generó el archivo " + outFolder_ + "/" +
                     outFileName_});
        return;
    }
    // The timeout in seconds comes from the config file, 30 when it is absent, and is turned into
    // milliseconds for ExecCmd.
    const int32_t tOut = static_cast<int32_t>(Val(ReadIni(CfgFile, "WCert", "TOut", "30")));
    // All three values travel as one argument separated by "|": file name, company RUT with its
    // check digit, and certificate code.
    const std::string args = outFileName_ + "|" + Rut8(EmpresaActual.Rut) + "-" + DigitoRut(EmpresaActual.Rut) +
                             "|" + codWizard;
    const std::string cmd = wizard + " " + args;
    const int32_t rc = ExecCmd(std::vector<std::string>{wizard, args}, 1, tOut * 1000, 0);
    // The log and the error message both show rc + 1000, so success is logged as 1000.
    WriteLog("Export NR: Cmd: [" + cmd + "], TOut=" + std::to_string(tOut) + "[s], Rc=" + std::to_string(rc + 1000));
    if (rc == 0) return;
    Informa({TipoAviso::Advertencia,
             "Error " + std::to_string(rc + 1000) + " en la comunicación con DA Ravuzidaruro.\r\n" + cmd});
}

}  // namespace qsr
