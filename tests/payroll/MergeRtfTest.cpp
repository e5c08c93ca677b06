// A merged document carries the worker's salary: it is written whole and
// owner-only, and a failed write keeps the previous document and says why.
#include "payroll/MergeRtf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TestSupport.h"

namespace qsr::test {
namespace {

TEST(MergeRtf, DocumentoEnteroSoloParaElDueno) {
    TempDir d;
    const auto plantilla = d / "contrato.rtf";
    WriteFileBytes(plantilla, "{\\rtf1 Sueldo: <sueldo>}");
    static TablaCamposDoc t;
    t.Filas[0].Tag = "<sueldo>";
    t.Filas[0].Valor = "$ 850.000";
    t.nCamposDoc = 1;
    const auto salida = d / "contrato_juan.rtf";
    const mode_t mascara = ::umask(022);
    ASSERT_TRUE(MergeRtf(plantilla.string(), salida.string(), t)) << Sink().Last();
    ::umask(mascara);
    EXPECT_EQ(ReadFileBytes(salida), "{\\rtf1 Sueldo: $ 850.000}");
    EXPECT_EQ(ModoArchivo(salida), 0600);

    // A disk that fills: the earlier document stays and the clerk is told why.
    t.Filas[0].Valor = std::string(5000, '9');
    Sink().Clear();
    {
        LimiteArchivos lleno(1000);
        EXPECT_FALSE(MergeRtf(plantilla.string(), salida.string(), t));
    }
    EXPECT_EQ(ReadFileBytes(salida), "{\\rtf1 Sueldo: $ 850.000}");
    EXPECT_NE(Sink().Last().find("no hay espacio en el disco"), std::string::npos) << Sink().Last();
}

}  // namespace
}  // namespace qsr::test
