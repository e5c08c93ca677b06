// Opening a company from the main window ("Abrir...", a recent-company item,
// a new company) and the recent-companies items of the Empresas menu; and
// the registration of this folder's company windows and commands with the
// main window's command table.
#pragma once

#include <cstdint>

namespace qsr {

class FrmMain;

// "&Abrir...": the chooser, the user's access, the company's own file, the
// opening and the recent list.
void ME_Open_Click(FrmMain& main);
// A recent-company item (index 0 to 4).
void ME_LastOpen_Click(FrmMain& main, int16_t indice);
// "&Nueva...": the company window in new mode, then the new company opened.
void ME_New_Click(FrmMain& main);

// Separate company files: the company's own file as the session's database.
// A company just created already has it open, and it is not opened (nor
// its structure checked) a second time.  False when the opening failed.
bool AbreArchivoEmpresa(int32_t idEmpresa);

// The recent items of the menu from the settings (when the window loads),
// and after an opening (mode 2 rewrites the list even when the company
// already heads it).
void FillLastOpen(FrmMain& main);
void GrabaLastOpen(FrmMain& main, int16_t modo);

// Registers the company windows and commands for the main window's menu
// and the recent-list hooks (idempotent).
void RegistraVentanasEmpresa();

}  // namespace qsr
