// The bulk contract file (see ContrArchivo.h).
#include "filings/contracts/ContrArchivo.h"

#include <array>

#include "common/Archivos.h"
#include "common/Texto.h"
#include "filings/contracts/ContrCampos.h"
#include "grid/GridModel.h"
#include "platform/Cp1252.h"

namespace qsr {

namespace {

constexpr const char* kCrLf = "\r\n";

// The fields in file order: category, comuna, signing date, the worker's
// RUT, then every other field in its own order.
const std::array<int32_t, kContrCampos>& OrdenArchivo() {
    // The order is built once: fields 1, 2 and 3 first, then field 0, then fields 4 onward in
    // place, e.g. 1, 2, 3, 0, 4, 5 and so on.
    static const std::array<int32_t, kContrCampos> orden = [] {
        std::array<int32_t, kContrCampos> o{};
        o[0] = 1;
        o[1] = 2;
        o[2] = 3;
        o[3] = 0;
        for (int32_t i = 4; i < kContrCampos; ++i) o[i] = i;
        return o;
    }();
    return orden;
}

std::string Campo(const GridModel& grid, int32_t r, int32_t campo) {
    const std::string& celda = grid.TextMatrix(r, campo);
    // Yes/no fields are written as the number SiNoContr gives for the cell; every other field goes
    // through CsvField with ";" as its separator.
    if (EditorColumnaContr(campo) == EditorContr::SiNo) return std::to_string(SiNoContr(celda));
    return CsvField(celda, ";");
}

}  // namespace

std::string RutaContrMasivFile(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t anoMes) {
    // There is no month folder; the RUT number goes without check digit, e.g.
    // ContrMasiv/76123456_202403.csv.
    return carpetaTrabajo + "/ContrMasiv/" + std::to_string(rutEmpresa) + "_" + std::to_string(anoMes) + ".csv";
}

std::string TextoContrMasivFile(const GridModel& grid, int32_t& lineas) {
    std::string out;
    bool primero = true;
    for (int32_t campo : OrdenArchivo()) {
        if (!primero) out += ';';
        primero = false;
        // Blanks in the field names become underscores in the title line.
        std::string n = NombreCampoContr(campo);
        for (char& c : n)
            if (c == ' ') c = '_';
        out += n;
    }
    out += kCrLf;
    // lineas counts data lines only, not the title line.
    lineas = 0;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A grid too narrow to hold the employee column yields a file with only the title line.
        if (grid.Cols() <= kContrColEmpl || TrimBlanks(grid.TextMatrix(r, kContrColEmpl)).empty()) continue;
        primero = true;
        for (int32_t campo : OrdenArchivo()) {
            if (!primero) out += ';';
            primero = false;
            out += Campo(grid, r, campo);
        }
        out += kCrLf;
        ++lineas;
    }
    // The whole text is converted to Windows-1252 once, after it is built in UTF-8.
    return Utf8ToCp1252(out);
}

ResultadoContrFile GenContrMasivFile(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa,
                                     int32_t anoMes) {
    ResultadoContrFile res;
    res.ruta = RutaContrMasivFile(carpetaTrabajo, rutEmpresa, anoMes);
    const std::string carpeta = carpetaTrabajo + "/ContrMasiv";
    const int32_t n = MakeDir(carpeta, true);
    if (n != 0) {
        res.error = "No se pudo crear la carpeta" + std::string(kCrLf) + carpeta + kCrLf + "Error " +
                    std::to_string(n) + ", " + FileErrText(n, 0);
        return res;
    }
    const std::string bytes = TextoContrMasivFile(grid, res.lineas);
    // The file is written whole from the bytes built in memory; a non-zero result is explained by
    // CausaEscritura.
    const int e = EscribeArchivoEntero(res.ruta, bytes);
    if (e != 0) {
        res.error = "No se pudo grabar el archivo" + std::string(kCrLf) + res.ruta + kCrLf + "Causa: " +
                    CausaEscritura(e) + "." + kCrLf + "El archivo anterior, si lo había, quedó sin cambios.";
        return res;
    }
    res.ok = true;
    return res;
}

}  // namespace qsr
