// The whole-file writer for a file whose stored data go with it (see
// ArchivoConDatos.h).
#include "common/ArchivoConDatos.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/ArchivoEnteroInterno.h"
#include "common/Archivos.h"
#include "common/CarpetasSalida.h"

namespace qsr {

std::string NombreAnterior(const std::string& ruta) { return NombreTemporal(ruta + ".ant"); }

int EscribeArchivoConDatos(const std::string& ruta, std::string_view bytes, const std::function<void()>& confirma) {
    RecuerdaCarpetaSalida(PathFolder(ruta));
    const std::string tmp = NombreTemporal(ruta);
    int e = EscribeTemporal(tmp, bytes);
    if (e != 0) return e;
    // A second name for the previous file, so that it can come back when
    // the data that go with the new one cannot be stored.
    const std::string anterior = NombreAnterior(ruta);
    ::unlink(anterior.c_str());
    struct stat st{};
    const bool existe = ::lstat(ruta.c_str(), &st) == 0;
    const bool hayAnterior = existe && ::link(ruta.c_str(), anterior.c_str()) == 0;
    if (existe && !hayAnterior) {
        // A disk without second names: the data go first and the whole file
        // after them, so that a failed commit still keeps the previous file.
        try {
            confirma();
        } catch (...) {
            ::unlink(tmp.c_str());
            throw;
        }
        if ((e = PonEnSuLugar(tmp, ruta)) != 0) return e;
        SyncCarpeta(ruta);
        return 0;
    }
    if ((e = PonEnSuLugar(tmp, ruta)) != 0) {
        if (hayAnterior) ::unlink(anterior.c_str());
        return e;
    }
    try {
        confirma();
    } catch (...) {
        if (hayAnterior)
            ::rename(anterior.c_str(), ruta.c_str());
        else
            ::unlink(ruta.c_str());
        SyncCarpeta(ruta);
        throw;
    }
    if (hayAnterior) ::unlink(anterior.c_str());
    SyncCarpeta(ruta);
    return 0;
}

}  // namespace qsr
