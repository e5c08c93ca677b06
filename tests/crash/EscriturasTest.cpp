// The files the program writes for the user (contribution and payroll-book
// files through the shared whole-file writer, report PDFs, payslip PDFs),
// each written over an earlier version in a child process that is killed at
// every step of the write and at a few moments picked at random: the file
// must be the earlier version or the new one, whole, never a cut-off one,
// and whatever temporary file a stop leaves is cleared by the next start.
// On a full disk (a file-size limit near the end of the file) the write
// must fail, say so, and leave the earlier version.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Corte.h"
#include "app/Sobrantes.h"
#include "common/Archivos.h"
#include "common/Msg.h"
#include "common/QsrError.h"
#include "filings/lre/LreArchivo.h"
#include "grid/GridModel.h"
#include "print/PdfSurface.h"
#include "services/PdfDoc.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

enum class Escritor { Previred, Lre, PdfInforme, PdfLiquidacion };

const char* NombreEscrituras(Escritor w) {
    switch (w) {
        case Escritor::Previred: return "previred";
        case Escritor::Lre: return "lre";
        case Escritor::PdfInforme: return "pdf-informe";
        case Escritor::PdfLiquidacion: return "pdf-liquidacion";
    }
    return "?";
}

// The file each writer makes in the folder.
fs::path Destino(Escritor w, const fs::path& dir) {
    switch (w) {
        case Escritor::Previred: return dir / "Previred_202404.txt";
        case Escritor::Lre: return fs::path(RutaLreFile(dir.string(), 76543212, 2024, 4));
        case Escritor::PdfInforme: return dir / "informe.pdf";
        case Escritor::PdfLiquidacion: return dir / "liquidacion.pdf";
    }
    return {};
}

// Writes version v (1 or 2, of different sizes) of the writer's file: 0
// when written, 10 when it failed and said so.
int Escribe(Escritor w, const fs::path& dir, int v) {
    const int lineas = v == 1 ? 300 : 700;
    const fs::path ruta = Destino(w, dir);
    switch (w) {
        case Escritor::Previred: {
            std::string bytes;
            for (int i = 0; i < lineas; ++i)
                bytes += "1111111" + std::to_string(i) + ";K;PEREZ;SOTO;JUAN;M;0;0;042024;042024;AFP;0;30;0;\r\n";
            Sink().Clear();
            if (GrabaArchivoEntero(ruta.string(), bytes)) return 0;
            return Sink().shown.empty() ? 11 : 10;
        }
        case Escritor::Lre: {
            GridModel g;
            g.SetCols(3);
            g.SetRows(lineas + 1);
            g.SetFixedRows(1);
            g.SetTextMatrix(0, 0, "Rut");
            g.SetTextMatrix(0, 1, "Nombre");
            g.SetTextMatrix(0, 2, "Sueldo");
            for (int r = 1; r <= lineas; ++r) {
                g.SetTextMatrix(r, 0, std::to_string(10000000 + r) + "-1");
                g.SetTextMatrix(r, 1, "TRABAJADOR " + std::to_string(r));
                g.SetTextMatrix(r, 2, std::to_string(500000 + r));
            }
            const ResultadoLreFile f = GenLreFile(g, dir.string(), 76543212, 2024, 4);
            return f.ok ? 0 : (f.error.empty() ? 11 : 10);
        }
        case Escritor::PdfInforme: {
            try {
                PdfSurface pdf(ruta.string());
                pdf.SetFontName("Arial");
                for (int i = 0; i < lineas / 4; ++i)
                    pdf.Print("Trabajador " + std::to_string(i) + ": sueldo base $ " + std::to_string(500000 + i));
                pdf.EndDoc();
            } catch (const QsrError& e) {
                return std::string(e.what()).empty() ? 11 : 10;
            }
            return 0;
        }
        case Escritor::PdfLiquidacion: {
            PdfDoc doc;
            if (!PdfDocCrea(doc)) return 12;
            for (int i = 0; i < lineas / 20; ++i)
                PdfLine(doc, 20, 20 + static_cast<float>(i), 500, 20 + static_cast<float>(i), i % 2 == 0, 0.5f);
            PdfTextoEnCaja(doc, doc.Font, 10, 40, 800, 500, 780, "Liquidación de sueldo versión " + std::to_string(v),
                           0);
            int e = 0;
            const int32_t rc = PdfDocGraba(doc, ruta.string(), &e);
            PdfDocLibera(doc);
            return rc == 0 ? 0 : (e != 0 ? 10 : 11);
        }
    }
    return 12;
}

// The program's temporary names left in the folder tree.
std::vector<std::string> Temporales(const fs::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && EsNombreTemporal(e.path().filename().string())) v.push_back(e.path().string());
    return v;
}

class EscriturasTest : public ::testing::TestWithParam<Escritor> {
protected:
    // The bytes of each version, made once in this process.
    void SetUp() override {
        for (int v : {1, 2}) {
            const fs::path d = trabajo_.Path() / ("version" + std::to_string(v));
            fs::create_directories(d);
            ASSERT_EQ(Escribe(GetParam(), d, v), 0);
            version_[v] = ReadFileBytes(Destino(GetParam(), d));
            ASSERT_FALSE(version_[v].empty());
        }
        ASSERT_NE(version_[1], version_[2]);
    }

    // A folder holding version 1 of the file.
    fs::path ConVersion1(const std::string& caso) {
        const fs::path d = trabajo_.Path() / caso;
        fs::create_directories(d);
        EXPECT_EQ(Escribe(GetParam(), d, 1), 0);
        return d;
    }

    TempDir trabajo_;
    std::string version_[3];
};

TEST_P(EscriturasTest, UnCorteDejaLaVersionAnteriorOLaNuevaEntera) {
    const Escritor w = GetParam();
    // The whole write, for its number of steps and its length.
    const fs::path entero = ConVersion1("entero");
    const auto inicio = std::chrono::steady_clock::now();
    const Salida s = EnHijo([&] { return Escribe(w, entero, 2); }, 0);
    const long duracionUs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inicio).count());
    ASSERT_EQ(s.codigo, 0) << NombreEscrituras(w);
    ASSERT_GE(s.eventos, 3) << NombreEscrituras(w);
    EXPECT_TRUE(ReadFileBytes(Destino(w, entero)) == version_[2]);

    int anterior = 0, nueva = 0;
    auto revisa = [&](const fs::path& d, const std::string& caso) {
        const std::string hay = ReadFileBytes(Destino(w, d));
        if (hay == version_[1]) {
            ++anterior;
        } else if (hay == version_[2]) {
            ++nueva;
        } else {
            ADD_FAILURE() << NombreEscrituras(w) << ", " << caso << ": the file is neither version (" << hay.size() << " bytes)";
        }
        // The next start clears what the stop left (files older than it).
        const auto hora = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const std::string& t : Temporales(d)) fs::last_write_time(t, hora);
        LimpiaSobrantes({d.string()}, std::time(nullptr));
        EXPECT_TRUE(Temporales(d).empty()) << NombreEscrituras(w) << ", " << caso;
        EXPECT_TRUE(ReadFileBytes(Destino(w, d)) == hay) << caso;
    };
    for (long k = 1; k <= s.eventos; ++k) {
        const std::string caso = "corte en el evento " + std::to_string(k) + " de " + std::to_string(s.eventos);
        const fs::path d = ConVersion1("corte" + std::to_string(k));
        const Salida c = EnHijo([&] { return Escribe(w, d, 2); }, k);
        EXPECT_TRUE(c.matado) << caso;
        revisa(d, caso);
    }
    std::mt19937 rnd(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 11u);
    for (int i = 0; i < 6; ++i) {
        const long us = std::uniform_int_distribution<long>(1, duracionUs + duracionUs / 5 + 1)(rnd);
        const std::string caso = "muerte a los " + std::to_string(us) + " us";
        const fs::path d = ConVersion1("azar" + std::to_string(i));
        const Salida c = EnHijo([&] { return Escribe(w, d, 2); }, 0, us);
        EXPECT_TRUE(c.matado || c.codigo == 0) << caso;
        revisa(d, caso);
    }
    EXPECT_GT(anterior, 0) << NombreEscrituras(w);
    EXPECT_GT(nueva, 0) << NombreEscrituras(w);
}

TEST_P(EscriturasTest, DiscoLlenoFallaLoDiceYDejaLaVersionAnterior) {
    const Escritor w = GetParam();
    const long long largo = static_cast<long long>(version_[2].size());
    for (long long limite : {largo - 1, largo - 64, largo - 4096, largo / 2}) {
        if (limite <= 0) continue;
        const std::string caso = std::string(NombreEscrituras(w)) + ", limite " + std::to_string(limite);
        const fs::path d = ConVersion1("lleno" + std::to_string(limite));
        const Salida c = EnHijo(
            [&] {
                LimitaArchivos(limite);
                return Escribe(w, d, 2);
            },
            0);
        EXPECT_EQ(c.senal, 0) << caso;
        EXPECT_EQ(c.codigo, 10) << caso << ": not refused with its message";
        EXPECT_TRUE(ReadFileBytes(Destino(w, d)) == version_[1]) << caso << ": the previous version changed";
        EXPECT_TRUE(Temporales(d).empty()) << caso;
    }
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscriturasTest,
                         ::testing::Values(Escritor::Previred, Escritor::Lre, Escritor::PdfInforme,
                                           Escritor::PdfLiquidacion),
                         [](const ::testing::TestParamInfo<Escritor>& i) {
                             std::string n = NombreEscrituras(i.param);
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace qsr::test
