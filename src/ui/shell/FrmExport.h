// Commands the main window runs itself around the open database: the
// company export to a zip file the user chooses, the printer set-up, the
// help documents in PDF and the download of the latest installer (which the
// internet services provide through DescargaActualizacion).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace qsr {

// The help documents, by the index of their menu item (1 to 5).
struct DocAyuda {
    const char* caption;
    const char* archivo;  // in the program folder
};
inline constexpr int kNumDocAyuda = 5;
const DocAyuda& DocumentoAyuda(int16_t indice);

// "Exportar empresa...": a consistent copy of the open database (and, with
// separate company files, the common one) zipped where the user chooses.
// True when a file was written.  A second call while one runs returns at once.
bool MH_Export_Click(QWidget* mainWindow);
// "Preparar Impresora...": the program's printer chosen in the printer
// dialog and its name kept in the settings (Config/Printer).
void MC_PrepPrt_Click(QWidget* mainWindow);
// A help document: opened with the desktop's viewer, or "No existe el
// archivo" with its path.
void MH_DOC_Click(QWidget* mainWindow, int16_t indice);
// "Descargar actualización...": the download through the installed service
// while the notice is shown.
void MH_DownLast_Click(QWidget* mainWindow);

// The installer download of the internet services (unset: not available).
std::function<void(QWidget* mainWindow)>& DescargaActualizacion();

// Tests answer the export's Save box: gets the proposed path, returns the
// chosen one ("" = cancelled).  An empty function restores the real box.
void SetExportSaveHook(std::function<std::string(const std::string& propuesta)> hook);

}  // namespace qsr
