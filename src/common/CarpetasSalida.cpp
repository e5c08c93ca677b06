// The folders the program writes its files in (see CarpetasSalida.h).
#include "common/CarpetasSalida.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "common/Env.h"
#include "common/Ini.h"

namespace qsr {

namespace {

namespace fs = std::filesystem;

// Settings section of the remembered folders: keys Carpeta1 to Carpeta30, plus "Siguiente", the
// slot the next folder is written to.
constexpr const char* kSeccion = "CarpetasSalida";

// Off until ActivaRecuerdoCarpetas(true). It is atomic, so RecuerdaCarpetaSalida can read it
// before taking the mutex.
std::atomic<bool> recordar{false};
// Guards the read-modify-write of the settings slots and RecuerdaCarpetaSalida's cached list, so
// two writers never take the same slot at once.
std::mutex mutexCarpetas;

// Gives one spelling per folder: absolute, lexically normalised, trailing slashes dropped (a lone
// "/" kept), so "a/./b/" and "a/b" compare equal. If absolute fails, the path as given is
// normalised.
std::string Normal(const std::string& carpeta) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(carpeta), ec);
    if (ec) p = fs::path(carpeta);
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The '/' check keeps "/w/Log2" from counting as inside "/w/Log"; equal paths count as inside.
bool Dentro(const std::string& carpeta, const std::string& base) {
    return carpeta == base || (carpeta.size() > base.size() && carpeta.compare(0, base.size(), base) == 0 &&
                               carpeta[base.size()] == '/');
}

std::string Clave(int k) { return "Carpeta" + std::to_string(k); }

}  // namespace

// Empty when no work folder is known, so no folder is then taken as fixed.
std::vector<std::string> CarpetasSalidaFijas(const std::string& workDir) {
    std::vector<std::string> v;
    if (workDir.empty()) return v;
    for (const char* nombre : {"Nominas", "ContrMasiv", "LRE_DT", "IngrMinGar", "Certific", "Planillas", "Declarac",
                               "DetalleLiq", "DTrabajo", "Previred", "CajaLosAndes", "CajaLaAraucana",
                               "Liquidaciones", "FUNes", "Fotos", "Import", "Log", "Logos"})
        v.push_back(workDir + "/" + nombre);
    return v;
}

std::vector<std::string> CarpetasSalidaRecordadas() {
    std::vector<std::string> v;
    if (IniFile.empty()) return v;
    // Siguiente is clamped to 1..30; a value atoi cannot read gives 0, and so 1.
    const int siguiente = std::clamp(std::atoi(ReadIni(IniFile, kSeccion, "Siguiente", "1").c_str()), 1,
                                     kMaxCarpetasRecordadas);
    // From the slot after the last one written round to it: oldest first.
    for (int i = 0; i < kMaxCarpetasRecordadas; ++i) {
        // Example: siguiente 5 reads slots 5..30, then 1..4. Slot 5 is the next one overwritten,
        // so it is the oldest. Empty slots and repeats are skipped.
        const int k = (siguiente - 1 + i) % kMaxCarpetasRecordadas + 1;
        const std::string c = ReadIni(IniFile, kSeccion, Clave(k), "");
        if (!c.empty() && std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    return v;
}

void RecuerdaCarpetaSalida(const std::string& carpeta) {
    if (!recordar.load() || carpeta.empty() || IniFile.empty()) return;
    const std::string c = Normal(carpeta);
    // Folders under a fixed one are left out, since start-up clears those anyway.
    for (const std::string& f : CarpetasSalidaFijas(QelEnv.WorkDir))
        if (Dentro(c, Normal(f))) return;
    std::lock_guard<std::mutex> lock(mutexCarpetas);
    // The settings are read once a run; a folder already there is not
    // written again, so a run of payslips costs one look.
    static std::vector<std::string> conocidas;
    // The settings file the cache was loaded from; a different IniFile reloads it.
    static std::string archivo;
    if (archivo != IniFile) {
        archivo = IniFile;
        conocidas = CarpetasSalidaRecordadas();
    }
    if (std::find(conocidas.begin(), conocidas.end(), c) != conocidas.end()) return;
    // The slot named by Siguiente, clamped as when reading; its old folder is read first because
    // it is about to be overwritten.
    const int k = std::clamp(std::atoi(ReadIni(IniFile, kSeccion, "Siguiente", "1").c_str()), 1,
                             kMaxCarpetasRecordadas);
    const std::string anterior = ReadIni(IniFile, kSeccion, Clave(k), "");
    // Siguiente wraps from 30 to 1. The cache changes only when both writes succeed, so a folder
    // that failed to be stored is tried again on the next call.
    if (WriteIni(IniFile, kSeccion, Clave(k), c) &&
        WriteIni(IniFile, kSeccion, "Siguiente", std::to_string(k % kMaxCarpetasRecordadas + 1))) {
        // The overwritten folder is no longer remembered, so it leaves the cache too.
        conocidas.erase(std::remove(conocidas.begin(), conocidas.end(), anterior), conocidas.end());
        conocidas.push_back(c);
    }
}

void ActivaRecuerdoCarpetas(bool activo) { recordar.store(activo); }

}  // namespace qsr
