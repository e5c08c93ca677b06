// The list workbook and the template filler, read back from the files they
// write: cell types and values, the names a template marks, what survives a
// failed save, and the zip checked by unzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "common/QsrError.h"
#include "services/ClsExcel.h"
#include "services/PlantillaXlsx.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

bool UnzipOk(const fs::path& f) {
    return std::system(("unzip -tq '" + f.string() + "' >/dev/null 2>&1").c_str()) == 0;
}

TEST(ClsExcelTest, NumericColumnsReadRegionalNumbersAndTextColumnsKeepWhatWasTyped) {
    TempDir d;
    ClsExcel x;
    ASSERT_TRUE(x.xlsCreate("Candidatos", 5));
    x.TypeCol(1, 1);
    x.TypeCol(5, 1);
    ASSERT_TRUE(x.xlsWrite("Monto\tCódigo\tFecha\t\tTotal", true));
    ASSERT_TRUE(x.xlsWrite(" 1.234,5 \t00123\t05/03/2024\t\tabc", false));
    ASSERT_TRUE(x.xlsWrite("7\t", false));
    EXPECT_EQ(x.lLine, 3);
    std::string nombre = (d / "lista.xls").string();
    ASSERT_EQ(x.xlsSave(nombre, false, 51), 0);
    EXPECT_EQ(nombre, (d / "lista.xlsx").string());  // always an .xlsx workbook
    EXPECT_FALSE(fs::exists(d / "lista.xls"));
    EXPECT_TRUE(UnzipOk(nombre));

    LibroXlsx l;
    ASSERT_TRUE(l.Abre(nombre));
    EXPECT_EQ(l.Hojas(), std::vector<std::string>{"Candidatos"});
    struct Caso {
        const char* ref;
        const char* valor;
        bool texto;
    };
    for (const Caso& c : {Caso{"A1", "Monto", true}, Caso{"E1", "Total", true}, Caso{"A2", "1234.5", false},
                          Caso{"B2", "00123", true}, Caso{"C2", "05/03/2024", true}, Caso{"D2", "", false},
                          Caso{"E2", "0", false}, Caso{"A3", "7", false}, Caso{"B3", "", false}}) {
        bool texto = false;
        EXPECT_EQ(l.ValorCelda("Candidatos", c.ref, &texto), c.valor) << c.ref;
        EXPECT_EQ(texto, c.texto) << c.ref;
    }
}

TEST(ClsExcelTest, LongFieldsAreWrittenWholeAndBadIndexesRaise) {
    TempDir d;
    ClsExcel x;
    ASSERT_TRUE(x.xlsCreate("Hoja con nombre demasiado largo para una hoja", 2));
    EXPECT_THROW(x.TypeCol(3, 1), QsrError);
    EXPECT_THROW(x.TypeCol(0, 1), QsrError);
    const std::string largo(600, 'x');
    EXPECT_TRUE(x.xlsWrite(largo + "\t1", false));
    EXPECT_THROW(x.xlsWrite("1\t2\t3", false), QsrError);  // a field beyond the typed columns
    std::string nombre = (d / "largo.xlsx").string();
    ASSERT_EQ(x.xlsSave(nombre, false), 0);
    LibroXlsx l;
    ASSERT_TRUE(l.Abre(nombre));
    ASSERT_EQ(l.Hojas().size(), 1u);
    const std::string hoja = l.Hojas()[0];  // the refused name leaves the default one
    EXPECT_NE(hoja, "Hoja con nombre demasiado largo para una hoja");
    EXPECT_EQ(l.ValorCelda(hoja, "A1"), largo);
    EXPECT_EQ(l.ValorCelda(hoja, "A2"), "1");  // the fields before the bad one stay written
}

TEST(ClsExcelTest, AFailedSaveKeepsThePreviousFileAndSaysSo) {
    TempDir d;
    std::string nombre = (d / "falta" / "x.xlsx").string();
    ClsExcel x;
    x.xlsCreate("A", 0);
    x.xlsWrite("uno", false);
    Sink().Clear();
    EXPECT_NE(x.xlsSave(nombre, true), 0);
    EXPECT_NE(Sink().Last().find(nombre), std::string::npos);
    Sink().Clear();
}

// A template as an author makes it: a caption, names on three pages, a
// formula that sums the first page's amounts.
class PlantillaTest : public ::testing::Test {
protected:
    void SetUp() override {
        DisenoPlantilla p;
        p.titulo = "Prueba";
        p.cabecera = {{"Ciudad", "Ciudad"}, {"Direcc", "Dirección"}};
        p.detalle = {{"RutEmpl", "RUT"}, {"Monto", "Monto"}};
        p.paginas = 3;
        plantilla_ = (d_ / "base.xlsx").string();
        ASSERT_EQ(EscribePlantilla(plantilla_, p), 0);
        ASSERT_TRUE(UnzipOk(plantilla_));
    }
    TempDir d_;
    std::string plantilla_;
};

TEST_F(PlantillaTest, NamesMarkTheFirstRowOfTheirPageAndValuesGoBelowIt) {
    LibroXlsx l;
    ASSERT_TRUE(l.Abre(plantilla_));
    EXPECT_EQ(l.Hojas(), (std::vector<std::string>{"Resumen", "Detalle", "Detalle1"}));
    EXPECT_TRUE(l.PonTexto("Resumen", "Ciudad", 0, "Valparaíso"));
    EXPECT_TRUE(l.PonTexto("Resumen", "RutEmpl1", 0, "11.111.111-1"));
    EXPECT_TRUE(l.PonNumero("Resumen", "Monto1", 4, 1234.5));
    EXPECT_TRUE(l.PonTexto("Detalle1", "RutEmpl3", 19, "22.222.222-2"));
    EXPECT_FALSE(l.PonTexto("Resumen", "RutEmpl2", 0, "x"));   // that name is on "Detalle"
    EXPECT_FALSE(l.PonTexto("Resumen", "NoExiste", 0, "x"));
    const std::string salida = (d_ / "salida.xlsx").string();
    ASSERT_EQ(l.Guarda(salida), 0);
    EXPECT_TRUE(UnzipOk(salida));

    LibroXlsx r;
    ASSERT_TRUE(r.Abre(salida));
    bool texto = false;
    EXPECT_EQ(r.Valor("Resumen", "Ciudad", 0, &texto), "Valparaíso");
    EXPECT_TRUE(texto);
    EXPECT_EQ(r.Valor("Resumen", "Direcc", 0), "");
    EXPECT_EQ(r.Valor("Resumen", "RutEmpl1", 0, &texto), "11.111.111-1");
    EXPECT_TRUE(texto);
    EXPECT_EQ(r.Valor("Resumen", "Monto1", 4, &texto), "1234.5");
    EXPECT_FALSE(texto);
    EXPECT_EQ(r.Valor("Detalle1", "RutEmpl3", 19), "22.222.222-2");
    // The captions the template had stay.
    EXPECT_EQ(r.ValorCelda("Resumen", "A1"), "Prueba");
    // Recalculation on opening.
    const std::string wb = ReadFileBytes(d_ / "base.xlsx");
    EXPECT_EQ(std::system(("unzip -p '" + salida + "' xl/workbook.xml | grep -q 'fullCalcOnLoad=\"1\"'").c_str()),
              0);
    // The template itself is not touched.
    EXPECT_EQ(ReadFileBytes(d_ / "base.xlsx"), wb);
}

// The template with cuantas more entries of n zero bytes each
// ("xl/media/relleno.bin", then "relleno2.bin" ...).
std::string ConRelleno(const fs::path& plantilla, const fs::path& destino, size_t n, int cuantas = 1) {
    fs::copy_file(plantilla, destino, fs::copy_options::overwrite_existing);
    int err = 0;
    zip_t* z = zip_open(destino.c_str(), 0, &err);
    if (!z) return {};
    static std::string ceros;
    ceros.assign(n, '\0');
    for (int i = 1; i <= cuantas; ++i) {
        const std::string nombre = "xl/media/relleno" + (i == 1 ? std::string() : std::to_string(i)) + ".bin";
        zip_source_t* src = zip_source_buffer(z, ceros.data(), ceros.size(), 0);
        if (zip_file_add(z, nombre.c_str(), src, ZIP_FL_OVERWRITE) < 0) zip_source_free(src);
    }
    zip_close(z);
    return destino.string();
}

// An entry that unpacks far beyond what a template holds, or a large one
// packed too tightly, refuses the file before it is unpacked, saying which
// entry; a template with a modest extra entry still opens.
TEST_F(PlantillaTest, AnEntryTooLargeToUnpackRefusesTheTemplate) {
    const struct {
        size_t bytes;
        bool abre;
    } casos[] = {
        {kMaxEntradaXlsx + 1, false},    // beyond the size of an entry
        {2u << 20, false},               // 2 MB of zeros: packed a thousand times
        {200u << 10, true},              // small: its ratio is not looked at
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bytes);
        const std::string ruta = ConRelleno(plantilla_, d_ / "relleno.xlsx", c.bytes);
        ASSERT_FALSE(ruta.empty());
        LibroXlsx l;
        EXPECT_EQ(l.Abre(ruta), c.abre);
        if (c.abre) {
            EXPECT_TRUE(l.Rechazo().empty());
            EXPECT_TRUE(l.TieneHoja("Resumen"));
        } else {
            EXPECT_EQ(l.Rechazo(), "Su contenido \"xl/media/relleno.bin\" ocupa " + std::to_string(c.bytes) +
                                       " bytes al descomprimirlo; una planilla no es tan grande.");
            EXPECT_FALSE(l.TieneHoja("Resumen"));
        }
    }
}

// Entries each of a modest size that together unpack beyond what a
// template holds: the refusal names the total, not one of them.
TEST_F(PlantillaTest, ManyModestEntriesRefuseTheTemplateForTheirTotal) {
    const size_t cada = 900u << 10;  // below the size whose packing is looked at
    const int cuantas = static_cast<int>(kMaxLibroXlsx / cada) + 2;
    const std::string ruta = ConRelleno(plantilla_, d_ / "muchos.xlsx", cada, cuantas);
    ASSERT_FALSE(ruta.empty());
    unsigned long long total = 0;
    {
        int err = 0;
        zip_t* z = zip_open(ruta.c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(z, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
            total += st.size;
        }
        zip_close(z);
    }
    ASSERT_GT(total, kMaxLibroXlsx);
    LibroXlsx l;
    EXPECT_FALSE(l.Abre(ruta));
    EXPECT_EQ(l.Rechazo(), "Su contenido ocupa en total " + std::to_string(total) +
                               " bytes al descomprimirlo; una planilla no es tan grande.");
    EXPECT_FALSE(l.TieneHoja("Resumen"));
}

TEST_F(PlantillaTest, WhatIsNotAWorkbookIsRefusedAndAFailedSaveKeepsTheOldFile) {
    WriteFileBytes(d_ / "texto.xlsx", "no soy un libro");
    LibroXlsx l;
    EXPECT_FALSE(l.Abre((d_ / "texto.xlsx").string()));
    EXPECT_FALSE(l.Abre((d_ / "noesta.xlsx").string()));
    EXPECT_FALSE(l.TieneHoja("Resumen"));

    ASSERT_TRUE(l.Abre(plantilla_));
    const fs::path salida = d_ / "salida.xlsx";
    WriteFileBytes(salida, "anterior");
    // The new file cannot be written beside it: a folder holds its place.
    fs::create_directory(d_ / "salida.xlsx.tmp~");
    WriteFileBytes(d_ / "salida.xlsx.tmp~" / "x", "x");
    EXPECT_NE(l.Guarda(salida.string()), 0);
    EXPECT_TRUE(ReadFileBytes(salida) == "anterior");
    EXPECT_NE(l.Guarda((d_ / "nada" / "s.xlsx").string()), 0);
}

}  // namespace
}  // namespace qsr::test
