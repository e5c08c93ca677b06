// The monthly company of the entry tests (Juan Pérez 12.345.678-5 and Ana
// Vera 9.876.543-3, working month May 2024) with what an import needs: a
// folder for the files and the logs, and the run's environment that
// collects the note's lines.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "exchange/LecturaImport.h"
#include "monthly/MensualFixture.h"
#include "platform/Cp1252.h"

namespace qsr::test {

class ImportTest : public MensualTest {
protected:
    void SetUp() override {
        MensualTest::SetUp();
        env.carpetaLog = (dir_ / "Log").string();
        env.nota = [this](const std::string& s) { nota.push_back(s); };
    }

    // A file of the lines joined by CR LF (utf8 false: Windows-1252 bytes).
    std::string Archivo(const std::string& nombre, const std::vector<std::string>& lineas, bool utf8 = true) {
        std::string texto;
        for (const std::string& l : lineas) texto += l + "\r\n";
        if (!utf8) texto = Utf8ToCp1252(texto);
        const std::string ruta = (dir_ / nombre).string();
        std::ofstream(ruta, std::ios::binary) << texto;
        return ruta;
    }
    std::string J() const { return "12345678-5"; }
    std::string A() const { return "9876543-3"; }
    std::string Id(int32_t id) const { return std::to_string(id); }
    // The line's messages without the opening and closing lines.
    static std::vector<std::string> Errores(const ResultadoLectura& r) {
        std::vector<std::string> v;
        for (const std::string& m : r.mensajes)
            if (m.rfind("línea ", 0) == 0) v.push_back(m);
        return v;
    }

    EntornoImport env{Payroll()};
    std::vector<std::string> nota;
};

}  // namespace qsr::test
