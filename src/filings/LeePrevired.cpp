// Reading a contribution file back (see LeePrevired.h).
#include "filings/LeePrevired.h"

#include "common/Archivos.h"
#include "common/Numbers.h"
#include "common/Texto.h"
#include "platform/Cp1252.h"

namespace qsr {

ArchivoPreviredLeido LeeArchivoPrevired(const std::string& ruta, int32_t nCampos) {
    ArchivoPreviredLeido r;
    const int32_t f = OpenTextFile(ruta, true, true);
    if (f < 0) return r;
    r.ok = true;
    // Workers are counted as the RUT changes from one line to the next, so a
    // worker with several lines in a row counts once.
    int64_t rutAnterior = -111;
    std::string bytes;
    while (LineInput(f, bytes)) {
        const std::string linea = Cp1252ToUtf8(bytes);
        std::vector<std::string> celdas;
        celdas.reserve(static_cast<size_t>(nCampos));
        int32_t pos = 1;
        for (int32_t i = 1; i <= nCampos; ++i) celdas.push_back(GetToken(linea, pos, ";"));
        const double rut = nCampos > 0 ? Val(celdas[0]) : 0;
        if (rut != static_cast<double>(rutAnterior)) {
            ++r.trabajadores;
            rutAnterior = static_cast<int64_t>(rut);
        }
        r.filas.push_back(std::move(celdas));
    }
    CloseTextFile(f);
    return r;
}

}  // namespace qsr
