// Saving the company options and the logo and signature pictures they name.
// The option rows are the ones of TablaOpciones.h; the options window edits
// a copy of the session's options record and hands it here, and the session
// takes the copy only once the rows are committed.
#pragma once

#include <cstdint>
#include <string>

#include "app/EmpConfig.h"
#include "db/DbEngine.h"
#include "payroll/FilasCargadas.h"

namespace qsr {

// The company's option rows as stored now, kept for the save's check, and
// read into cfg (a copy of the session's record), so that the window shows
// what it will be checked against.  Throws QsrError when they cannot be
// read.
FilasCargadas OpcionesCargadas(int32_t idEmpresa, EmpConfigRecord& cfg);

// Writes every option row of the company from the record, in one
// transaction; a row the company lacks is created.  False when anything
// failed: then nothing was written, no box of the database's was shown,
// and causa (when given) has why in the clerk's words.
// With cargadas, option rows another user changed since they were kept
// throw FilaCambiada and nothing is written.
// A commit whose answer never came throws its DbException
// (EsConfirmacionIncierta): the save may have been stored.
bool GrabaOpcionesEmpresa(const DbRef& db, int32_t idEmpresa, const EmpConfigRecord& cfg,
                          FilasCargadas* cargadas = nullptr, std::string* causa = nullptr);

// After a save whose commit's answer never came: the options as the
// database holds them now, read into cfg (the session's record), so that
// the session agrees with what the next opening reads whichever way the
// commit went.  False, cfg as it was and nothing shown, when they cannot
// be read now (the clerk has been told to load them again).
bool RecargaOpcionesGuardadas(int32_t idEmpresa, EmpConfigRecord& cfg);

// ---- logo and signature pictures ----
enum class ImagenEmpresa : uint8_t { Logo, Firma };

// The file chooser's filter for the pictures.
inline constexpr const char* kFiltroImagenes =
    "Todas (*.jpg,*.gif,*.dib,*.bmp)|*.jpg;*.gif;*.dib;*.bmp|Imágenes JPG(*.jpg)|*.jpg|Imágenes GIF(*.gif)|*.gif|"
    "Imágenes DIB (*.dib)|*.dib|Imágenes BMP (*.bmp)|*.bmp";

// Whether the last four characters of the chosen file's name occur, in any
// case, in the filter: a picture in another format may not show or print.
bool FormatoImagenSoportado(const std::string& elegido);

// The name the picture takes in the logos folder: "Logo_" or "Firma_", the
// company's RUT number, and the chosen file's extension from its last "."
// (nothing when its name has none).
std::string NombreImagen(ImagenEmpresa tipo, int32_t rut, const std::string& elegido);

// True when the chosen file already is the picture in the logos folder.
bool EsImagenDeCarpeta(const std::string& elegido, const std::string& carpeta, const std::string& nombre);

// What copying a picture gave.
struct CopiaImagenResultado {
    bool ok = false;
    int32_t numero = 0;      // the system's error number when it failed
    std::string mensaje;     // the warning to show when it failed
};
// Copies the chosen file into the folder (made when missing) under the
// name, replacing a file of that name.
CopiaImagenResultado CopiaImagen(const std::string& elegido, const std::string& carpeta, const std::string& nombre);

}  // namespace qsr
