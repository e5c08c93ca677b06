// The steps the two whole-file writers share (Archivos.cpp and
// ArchivoConDatos.cpp only): the new bytes under the temporary name, then
// that name taken by the file, then the folder synced.
#pragma once

#include <string>
#include <string_view>

namespace qsr {

// The new bytes written, synced and closed under the temporary name tmp:
// 0 or the errno (the temporary file removed).
int EscribeTemporal(const std::string& tmp, std::string_view bytes);
// The whole temporary takes the file's name: 0 or the errno (the temporary
// removed).
int PonEnSuLugar(const std::string& tmp, const std::string& ruta);
// The new name reaches the disk with the folder.
void SyncCarpeta(const std::string& ruta);

}  // namespace qsr
