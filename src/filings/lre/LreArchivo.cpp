// The electronic payroll book file (see LreArchivo.h).
#include "filings/lre/LreArchivo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/Archivos.h"
#include "common/Numbers.h"
#include "common/Rut.h"
#include "common/Texto.h"
#include "filings/lre/LreColumnas.h"
#include "platform/Cp1252.h"
#include "grid/GridModel.h"

namespace qsr {

namespace {

// Every line of the file, the header included, ends with this pair.
constexpr const char* kCrLf = "\r\n";

// A cell as a field: no separator, CR or LF of its own, in the code page.
std::string Campo(const std::string& texto) {
    // Since fields are never quoted, turning ";", CR and LF into blanks keeps each cell to one
    // field on one line.
    std::string t = texto;
    for (char& c : t)
        if (c == ';' || c == '\r' || c == '\n') c = ' ';
    return Utf8ToCp1252(t);
}

// The code cell as the number it holds.
std::string TxtCodigo(const std::string& celda) { return std::to_string(static_cast<int64_t>(Val(celda))); }

// "Comisiones {mensual}" with code 2103 gives "Comisiones(2103)"; a title kept with its trailing
// blank gives "Sueldo empresarial (2161)".
std::string Cabecera(const GridModel& grid, int32_t c) {
    const std::string celda =
        CleanLreTitle(grid.TextMatrix(0, c)) + "(" + TxtCodigo(grid.TextMatrix(1, c)) + ")";
    return Campo(c == 0 ? TrimBlanks(celda) : celda);
}

bool FilaVacia(const GridModel& grid, int32_t r) {
    for (int32_t c = 0; c < grid.Cols(); ++c)
        if (!grid.TextMatrix(r, c).empty()) return false;
    return true;
}

}  // namespace

// The folder is the four-digit year, a dash and the two-digit month; the name ends in ano*100+mes,
// the year followed by two month digits.
std::string RutaLreFile(const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t ano, int32_t mes) {
    char periodo[16];
    std::snprintf(periodo, sizeof periodo, "%04d-%02d", ano, mes);
    return carpetaTrabajo + "/LRE_DT/" + periodo + "/" + std::to_string(rutEmpresa) + DigitoRut(rutEmpresa) + "_" +
           std::to_string(ano * 100 + mes) + ".csv";
}

// Rows without RUT are appended to filasSinRut, which is not cleared here; lineas is reset and
// counts only the employee lines.
std::string TextoLreFile(const GridModel& grid, std::vector<int32_t>& filasSinRut, int32_t& lineas) {
    std::string out;
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        if (c > 0) out += ';';
        out += Cabecera(grid, c);
    }
    out += kCrLf;
    lineas = 0;
    for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (FilaVacia(grid, r)) continue;
        if (grid.TextMatrix(r, 0).empty()) {
            filasSinRut.push_back(r);
            continue;
        }
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            if (c > 0) out += ';';
            out += Campo(grid.TextMatrix(r, c));
        }
        out += kCrLf;
        ++lineas;
    }
    return out;
}

ResultadoLreFile GenLreFile(const GridModel& grid, const std::string& carpetaTrabajo, int32_t rutEmpresa, int32_t ano,
                            int32_t mes) {
    ResultadoLreFile res;
    // The path is set before any step can fail, so every error can name it.
    res.ruta = RutaLreFile(carpetaTrabajo, rutEmpresa, ano, mes);
    const std::string carpeta = carpetaTrabajo + "/LRE_DT";
    const std::string periodo = PathFolder(res.ruta);
    // LRE_DT is made before the month folder inside it; any non-zero result stops the export
    // before the file is written.
    for (const std::string& dir : {carpeta, periodo}) {
        const int32_t n = MakeDir(dir, true);
        if (n != 0) {
            res.error = "No se pudo crear la carpeta" + std::string(kCrLf) + dir + kCrLf + "Error " +
                        std::to_string(n) + ", " + FileErrText(n, 0);
            return res;
        }
    }
    const std::string bytes = TextoLreFile(grid, res.filasSinRut, res.lineas);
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
