// The main window's export, printer, help-document and download commands
// (see FrmExport.h).
#include "ui/shell/FrmExport.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "app/AppState.h"
#include "app/DbCompact.h"
#include "common/Archivos.h"
#include "common/Clock.h"
#include "common/Env.h"
#include "common/Ini.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "db/DbSession.h"
#include "payroll/EmpresaMant.h"
#include "ui/ControlesVentana.h"
#include "ui/CtlProps.h"
#include "ui/Help.h"
#include "ui/PrtPrinter.h"
#include "ui/MenuComandos.h"

namespace qsr {

namespace {

const DocAyuda kDocs[kNumDocAyuda] = {
    {"SIS y Seguro Cesantía", "Ru Razevivevirazu_2017 SIS_y_Seg_Cesantia.pdf"},
    {"Semana Corrida", "Ru Razevivevirazu_2017 Semana_corrida.pdf"},
    {"Fracción de Mes", "Ru Razevivevirazu_2017 Fraccion_de_mes.pdf"},
    {"Gratificación", "Ru Razevivevirazu_2017 Gratificacion.pdf"},
    {"Ley 21227", "Ru Razevivevirazu_2020 Ley_21227.pdf"},
};

// A function-local static, so the hook exists on first use whatever the start-up order. While it
// is empty, the real Save dialog is used.
std::function<std::string(const std::string&)>& SaveHook() {
    static std::function<std::string(const std::string&)> hook;
    return hook;
}

// Clears a busy flag whatever way the command ends.
struct Ocupado {
    // Set true on construction and false in the destructor, so every early return from a command
    // clears its busy flag.
    bool& flag;
    explicit Ocupado(bool& f) : flag(f) { flag = true; }
    ~Ocupado() { flag = false; }
};

}  // namespace

// An index outside 1 to kNumDocAyuda, such as 0 or 6, falls back to the first document, so the
// table is never read out of range.
const DocAyuda& DocumentoAyuda(int16_t indice) {
    return kDocs[indice >= 1 && indice <= kNumDocAyuda ? indice - 1 : 0];
}

void SetExportSaveHook(std::function<std::string(const std::string&)> hook) { SaveHook() = std::move(hook); }

std::function<void(QWidget*)>& DescargaActualizacion() {
    static std::function<void(QWidget*)> descarga;
    return descarga;
}

bool MH_Export_Click(QWidget* mainWindow) {
    // DoEvents can deliver a second click while an export runs. That second call finds the flag
    // set and returns false at once.
    static bool exportando = false;
    if (exportando) return false;
    Ocupado ocupado(exportando);
    std::string zip;
    {
        // The wait cursor is optional so it can be taken down for the server notice and the Save
        // dialog, and put back with emplace once a path is chosen.
        std::optional<RelojEspera> reloj(std::in_place);
        DoEvents();
        if (!DbSession.Db) return false;
        if (DbDialect(DbSession.Db) == kDialectServer) {
            reloj.reset();
            AvisoServidor(DbSession.Db, SoloArchivo::Exportar);
            return false;
        }
        const std::string nombre = DbSession.Db->Name();
        // A database name with no '/' has no file part to propose, and nothing is exported.
        const size_t barra = nombre.find_last_of('/');
        if (barra == std::string::npos) return false;
        const std::string archivo = nombre.substr(barra + 1);
        // Proposed in the work folder: the temporary folder is emptied by the
        // system and is no place for a copy the clerk means to keep.
        const std::string carpeta = QelEnv.WorkDir;
        const std::string propuesta = carpeta + "/" + NombreZipExport(archivo, Today());
        std::string elegido;
        if (SaveHook()) {
            elegido = SaveHook()(propuesta);
        } else {
            // The box asks before overwriting a file and takes only an existing folder.
            reloj.reset();
            elegido = Utf8(QFileDialog::getSaveFileName(mainWindow, QStringLiteral("Exportar empresa"), QStr(propuesta),
                                                        QStringLiteral("Archivos zip (*.zip)")));
            reloj.emplace();
        }
        if (elegido.empty()) return false;
        // Zipping runs inside the block, so the wait cursor stays up during it and ends before the
        // message box. An empty path from GenZip means no file was written.
        zip = GenZip(archivo, elegido, EmpresaActual.idEmpresa);
    }
    if (zip.empty()) return false;
    // Whoever receives the copy must know how to get in: no password leaves
    // the office with it.
    const std::string claves =
        "La copia no lleva las claves de los usuarios. Quien la abra entra con el usuario " + NombreSuperusuario +
        " y la clave inicial de una instalación nueva (vacía, salvo que su configuración indique otra); los demás "
        "usuarios quedan sin clave hasta que " + NombreSuperusuario +
        " les dé una nueva en Configuración > Usuarios.";
    if (MsgLog("Se generó el archivo\r\n" + zip + "\r\n\r\n" + claves +
                   "\r\n\r\n¿Desea abrir la carpeta del archivo?",
               vbYesNo | vbInformation) == vbYes)
        OpenFolder(zip, true);
    return true;
}

// A cancelled printer dialog ends silently. Any other non-zero code is shown with the error
// description. Only on success is the printer name written to Config/Printer in the settings.
void MC_PrepPrt_Click(QWidget* /*mainWindow*/) {
    const int32_t r = SelPrinter(false, false);
    if (r == kPrtDlgCancel) return;
    if (r != 0) {
        GetMsgSink().Show("Error " + std::to_string(r) + ", " + Err().Description, vbExclamation);
        return;
    }
    WriteIni(IniFile, "Config", "Printer", Utf8(Printer().QtPrinter().printerName()));
    DoEvents();
}

void MH_DOC_Click(QWidget* /*mainWindow*/, int16_t indice) {
    const std::string path = QelEnv.AppDir + "/" + DocumentoAyuda(indice).archivo;
    if (FileExist(path)) {
        ShellOpen(path);  // a document that will not open is not reported
    } else {
        MsgLog(MsgSinAyuda("el documento \"" + std::string(DocumentoAyuda(indice).caption) + "\"", path),
               vbInformation);
    }
}

void MH_DownLast_Click(QWidget* mainWindow) {
    static bool descargando = false;
    if (descargando) return;
    if (!DescargaActualizacion()) {
        MsgNoDisponible("Descargar actualización...");
        return;
    }
    // The flag is set only after the availability check, so "not available" never leaves it set.
    // The descargando check above also rejects a click arriving during DoEvents.
    Ocupado ocupado(descargando);
    RelojEspera reloj;
    // The notice is a small frameless tool window. Its labels are created with it as parent, so
    // they are freed when it goes out of scope.
    QDialog aviso(mainWindow, Qt::Tool | Qt::FramelessWindowHint);
    aviso.setObjectName(QStringLiteral("Fr_Download"));
    auto* v = new QVBoxLayout(&aviso);
    v->addWidget(new QLabel(QStringLiteral("Descargando actualizador..."), &aviso));
    auto* nota = new QLabel(QStringLiteral("Una vez que termine la descarga, cierre este programa y ejecute el "
                                           "actualizador. Antes de ejecutar el actualizador asegúrese de que no haya "
                                           "otros usuarios usando el sistema."),
                            &aviso);
    nota->setWordWrap(true);
    v->addWidget(nota);
    aviso.show();
    // Lets the notice paint before the download blocks the event loop. The notice is hidden once
    // MuestraError returns.
    DoEvents();
    MuestraError([&] {
        DescargaActualizacion()(mainWindow);
    });
    aviso.hide();
}

}  // namespace qsr
