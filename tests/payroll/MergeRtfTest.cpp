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


// One value through the merge: a template holding one tag, the bytes that
// stand in its place.
struct CasoValor {
    const char* nombre;
    const char* plantilla;
    std::string valor;
    bool rtf;
    std::string esperado;
};

class MergeValores : public ::testing::TestWithParam<CasoValor> {};

TEST_P(MergeValores, ValorComoRtf) {
    const CasoValor& c = GetParam();
    TempDir d;
    static TablaCamposDoc t;
    t = TablaCamposDoc{};
    InitCamposDoc(t);
    if (c.rtf)
        ASSERT_GE(SetDocFieldRtf("<NOMBRECOMPLETO>", c.valor, t), 0);
    else
        ASSERT_GE(SetDocField("<NOMBRECOMPLETO>", c.valor, t), 0);
    WriteFileBytes(d / "p.rtf", c.plantilla);
    ASSERT_TRUE(MergeRtf((d / "p.rtf").string(), (d / "s.rtf").string(), t)) << Sink().Last();
    EXPECT_EQ(ReadFileBytes(d / "s.rtf"), c.esperado) << c.nombre;
}

const CasoValor kCasosValor[] = {
    {"otra caja en la plantilla", "{\\rtf1 <NombreCompleto>}", "Ana", false, "{\\rtf1 Ana}"},
    {"llaves y barra", "{\\rtf1 <nombrecompleto>}", "a\\b{c}", false, "{\\rtf1 a\\\\b\\{c\\}}"},
    {"CR LF", "{\\rtf1 <nombrecompleto>}", "uno\r\ndos", false, "{\\rtf1 uno\r\n\\par dos}"},
    {"LF solo", "{\\rtf1 <nombrecompleto>}", "uno\ndos", false, "{\\rtf1 uno\r\n\\par dos}"},
    {"tabulador", "{\\rtf1 <nombrecompleto>}", "a\tb", false, "{\\rtf1 a\\tab b}"},
    {"salto de página", "{\\rtf1 <nombrecompleto>}", "a\fb", false, "{\\rtf1 a\r\n\\page b}"},
    {"negrita en minúsculas", "{\\rtf1 <nombrecompleto>}", "<b>Ana<b.>", false, "{\\rtf1 {\\b Ana}}"},
    {"subrayado y cursiva", "{\\rtf1 <nombrecompleto>}", "<U>a<U.><I>b<i.>", false,
     "{\\rtf1 {\\ul a}{\\i b}}"},
    {"sin dato", "{\\rtf1 <nombrecompleto>}", "", false, "{\\rtf1 <<<nombrecompleto> SIN DATO>>}"},
    // A stored or typed value never becomes RTF by its text.
    {"prefijo guardado", "{\\rtf1 <nombrecompleto>}", "||RTF||{\\b x}", false,
     "{\\rtf1 ||RTF||\\{\\\\b x\\}}"},
    {"RTF del programa", "{\\rtf1 <nombrecompleto>}", "||RTF||{\\b x}\r\ny", true, "{\\rtf1 {\\b x}\r\n\\par y}"},
    {"encabezado en mayúsculas", "{\\RTF1 <nombrecompleto>}", "Ana", false, "{\\RTF1 Ana}"},
    {"acento", "{\\rtf1 <nombrecompleto>}", "P\xC3\xA9rez", false, "{\\rtf1 P\\u233?rez}"},
    // A tag split by formatting codes or across lines is not the field's.
    {"tag partido", "{\\rtf1 <nombre{\\b completo>}\r\n<nombre\r\ncompleto>}", "Ana", false,
     "{\\rtf1 <nombre{\\b completo>}\r\n<nombre\r\ncompleto>}"},
    // A value holding a tag is not searched again.
    {"valor con tag", "{\\rtf1 <nombrecompleto>}", "<razonsoc>", false, "{\\rtf1 <razonsoc>}"},
    {"otros corchetes y #", "{\\rtf1 # <otro> <nombrecompleto>}", "Ana", false, "{\\rtf1 # <otro> Ana}"},
};

INSTANTIATE_TEST_SUITE_P(Casos, MergeValores, ::testing::ValuesIn(kCasosValor));

TEST(MergeRtf, PlantillaDeTextoPlanoDejaSalidaVacia) {
    TempDir d;
    static TablaCamposDoc t;
    t = TablaCamposDoc{};
    InitCamposDoc(t);
    WriteFileBytes(d / "p.rtf", "Contrato de trabajo <nombrecompleto>\r\n");
    WriteFileBytes(d / "s.rtf", "documento anterior");
    Sink().Clear();
    EXPECT_FALSE(MergeRtf((d / "p.rtf").string(), (d / "s.rtf").string(), t));
    EXPECT_EQ(ReadFileBytes(d / "s.rtf"), "");
    EXPECT_NE(Sink().Last().find("debe ser RTF"), std::string::npos) << Sink().Last();
}

// Merging twice the same values escapes them once; the table keeps them
// as they were stored.
TEST(MergeRtf, DosVecesSinDobleEscape) {
    TempDir d;
    static TablaCamposDoc t;
    t = TablaCamposDoc{};
    InitCamposDoc(t);
    SetDocField("<razonsoc>", "A{B}", t);
    WriteFileBytes(d / "p.rtf", "{\\rtf1 <razonsoc>}");
    ASSERT_TRUE(MergeRtf((d / "p.rtf").string(), (d / "1.rtf").string(), t));
    ASSERT_TRUE(MergeRtf((d / "p.rtf").string(), (d / "2.rtf").string(), t));
    EXPECT_EQ(ReadFileBytes(d / "2.rtf"), "{\\rtf1 A\\{B\\}}");
    EXPECT_EQ(t.Filas[static_cast<size_t>(SetDocField("<razonsoc>", "A{B}", t))].Valor, "A{B}");
}

// A contract as a word processor saves it: header, fonts, fields in several
// paragraphs, a section heading's "#" in the text, one field no value was
// given for.
TEST(MergeRtf, ContratoCompleto) {
    TempDir d;
    static TablaCamposDoc t;
    t = TablaCamposDoc{};
    InitCamposDoc(t);
    SetDocField("<razonsoc>", "Comercial Los Andes Ltda.", t);
    SetDocField("<rutempr>", "76.123.456-7", t);
    SetDocField("<nombrecompleto>", "María José Núñez", t);
    SetDocField("<fingreso>", "", t);
    const std::string plantilla =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
        "\\pard\\qc\\b CONTRATO DE TRABAJO\\b0\\par\r\n"
        "\\pard En Santiago, entre <RAZONSOC>, RUT <rutempr>, y don(\\'f1a) <nombrecompleto>,\\par\r\n"
        "# fecha de ingreso: <fingreso>.\\par\r\n"
        "}";
    WriteFileBytes(d / "contrato.rtf", plantilla);
    ASSERT_TRUE(MergeRtf((d / "contrato.rtf").string(), (d / "out.rtf").string(), t)) << Sink().Last();
    EXPECT_EQ(ReadFileBytes(d / "out.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
              "\\pard\\qc\\b CONTRATO DE TRABAJO\\b0\\par\r\n"
              "\\pard En Santiago, entre Comercial Los Andes Ltda., RUT 76.123.456-7, y don(\\'f1a) "
              "Mar\\u237?a Jos\\u233? N\\u250?\\u241?ez,\\par\r\n"
              "# fecha de ingreso: <<<fingreso> SIN DATO>>.\\par\r\n"
              "}");
}

}  // namespace
}  // namespace qsr::test
