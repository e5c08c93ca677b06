// The folders the program writes its files in: the fixed ones under the
// work folder and the ones a clerk chose, remembered so that the next start
// clears what a stopped write left there (app/Sobrantes.h).
#pragma once

#include <string>
#include <vector>

namespace qsr {

// Every folder under the work folder that the program writes files in
// (each cleared with its subfolders at start-up), beside the working
// folders the start-up makes.
std::vector<std::string> CarpetasSalidaFijas(const std::string& workDir);
// The other folders a file was written in (one the clerk chose in a save
// box, or one of the options), most recent last: remembered in the user's
// settings (section "CarpetasSalida") before the file's temporary name is
// made, so that the next start clears what a stopped write left there.
// At most kMaxCarpetasRecordadas; a new one takes the oldest one's place.
inline constexpr int kMaxCarpetasRecordadas = 30;
std::vector<std::string> CarpetasSalidaRecordadas();
// Remembers the folder when it is outside the fixed ones and not yet
// remembered; nothing before ActivaRecuerdoCarpetas (tests, tools).
void RecuerdaCarpetaSalida(const std::string& carpeta);
// From start-up on the whole-file writer remembers the folders it writes in.
void ActivaRecuerdoCarpetas(bool activo);

}  // namespace qsr
