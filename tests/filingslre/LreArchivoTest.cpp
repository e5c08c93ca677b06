// The book's file: three employees computed by the payroll engine and
// exported with "Códigos Malos" on, compared byte for byte with a file
// written by hand; then the writer alone on grids filled by hand (cleaned
// cells, padding rows, a row without RUT) and the failures it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LreDatosPrueba.h"
#include "filings/lre/CalcLreRows.h"
#include "filings/lre/LreArchivo.h"
#include "filings/lre/LreColumnas.h"
#include "platform/Cp1252.h"
#include "support/TestSupport.h"
#include "grid/GridModel.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;
using namespace lre;

fs::path Esperado(const std::string& nombre) {
    const char* d = std::getenv("QSR_TEST_DATA");
    const fs::path base = d ? fs::path(d) : fs::path(__FILE__).parent_path() / ".." / "data";
    return base / "lre" / nombre;
}

std::vector<std::string> Lineas(const std::string& bytes) {
    std::vector<std::string> out;
    size_t p = 0;
    for (size_t q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2) out.push_back(bytes.substr(p, q - p));
    EXPECT_EQ(p, bytes.size()) << "the last line ends in CR LF";
    return out;
}

std::vector<std::string> CamposLreArchivo(const std::string& linea) {
    std::vector<std::string> out;
    size_t p = 0;
    for (size_t q; (q = linea.find(';', p)) != std::string::npos; p = q + 1) out.push_back(linea.substr(p, q - p));
    out.push_back(linea.substr(p));
    return out;
}

TEST(LreArchivoEmpresaTest, ThreeEmployeesByteForByte) {
    TempDir dir;
    AbreBase((dir / "QsRemu.db").string());
    PayrollContext ctx;
    Empresa(ctx, 76543212);  // check digit K
    Empleado(1, "8765432-K", "UNO");
    Empleado(2, "12345678-5", "DOS");
    Empleado(3, "15000001-7", "TRES", 800000);
    Exec("UPDATE Empleados SET Cargo='Operario; Señalero' WHERE idEmpl=2");
    for (int32_t id : {3, 1, 2}) Calcula(ctx, id);
    // A heavy-work contribution of 20.000 on the second one.
    Exec("UPDATE Resumen SET CotTPesado=20000, TotDescuentos=201800 WHERE idEmpl=2");

    LreColumnas cols;
    FillLreCols(cols);
    GridModel grid;
    InitLreGrid(grid, cols);
    grid.SetHeight(4000);
    Sink().Clear();
    const ResultadoLre r = CalcLreRows(ctx, grid, kMes);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.filas, 3);
    EXPECT_TRUE(Sink().shown.empty()) << Sink().Last();
    EXPECT_TRUE(r.avisos.empty()) << r.avisos.front().texto;
    // The switch after the search: the header changes, the rows do not.
    SetLreCodigosMalos(cols, true);
    SetLreCodigosMalosGrid(grid, cols);

    const fs::path trabajo = dir / "trabajo";
    fs::create_directories(trabajo);
    const ResultadoLreFile f = GenLreFile(grid, trabajo.string(), 76543212, 2024, 4);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(f.ruta, (trabajo / "LRE_DT" / "2024-04" / "76543212K_202404.csv").string());
    EXPECT_EQ(f.lineas, 3);
    EXPECT_TRUE(f.filasSinRut.empty());
    const std::string escrito = ReadFileBytes(f.ruta);
    const std::string esperado = ReadFileBytes(Esperado("76543212K_202404.csv"));
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(escrito, esperado);

    // The name that held ";" stays in its column, "ñ" takes one byte.
    const std::vector<std::string> lineas = Lineas(escrito);
    ASSERT_EQ(lineas.size(), 4u);
    for (const std::string& l : lineas) EXPECT_EQ(CamposLreArchivo(l).size(), 147u);
    EXPECT_EQ(CamposLreArchivo(lineas[2])[35], "Operario  Se\xF1" "alero");
    EXPECT_EQ(CamposLreArchivo(lineas[0])[64], "Sueldo empresarial (2134)");
    EXPECT_EQ(CamposLreArchivo(lineas[0])[104], "Retenci\xF3n pr\xE9stamo clase media 2020 (Ley 21.252) (3170)");
    EXPECT_EQ(CamposLreArchivo(lineas[0])[105], "Rebaja zona extrema DL 889 (3190)");
    EXPECT_EQ(escrito.find("\xEF\xBB\xBF"), std::string::npos);
    // Nothing but the file in the month's folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(trabajo / "LRE_DT" / "2024-04"), fs::directory_iterator()), 1);
    CierraBase();
}

class LreArchivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillLreCols(cols);
        InitLreGrid(grid, cols);
    }
    // A data row holding only the RUT and the salary.
    void Fila(int32_t r, const std::string& rut, const std::string& sueldo) {
        if (grid.Rows() <= r) grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, rut);
        grid.SetTextMatrix(r, 40, sueldo);
    }
    std::string Texto() {
        sinRut.clear();
        return TextoLreFile(grid, sinRut, lineas);
    }
    LreColumnas cols;
    GridModel grid;
    std::vector<int32_t> sinRut;
    int32_t lineas = 0;
    TempDir dir_;
};

TEST_F(LreArchivoTest, HeaderAloneForAnEmptyBook) {
    grid.SetRows(12);  // padding only
    const std::vector<std::string> l = Lineas(Texto());
    ASSERT_EQ(l.size(), 1u);
    const std::vector<std::string> h = CamposLreArchivo(l[0]);
    ASSERT_EQ(h.size(), 147u);
    EXPECT_EQ(h[0], "Rut trabajador(1101)");
    EXPECT_EQ(h[16], "Org. administrador ley 16.744(1152)");
    EXPECT_EQ(h[42], "Comisiones(2103)");
    EXPECT_EQ(h[64], "Sueldo empresarial (2161)");
    EXPECT_EQ(h[75], "Gastos por causa del trabajo(2306)");
    EXPECT_EQ(h[127], "Aporte empleador seguro accidentes del trabajo y Ley SANNA(4152)");
    EXPECT_EQ(h[146], "Total indemnizaciones no tributables(5565)");
    EXPECT_EQ(lineas, 0);
}

TEST_F(LreArchivoTest, CellsCannotAddFieldsOrLeaveTheCodePage) {
    Fila(2, "11111111-1", "1000");
    grid.SetTextMatrix(2, 35, "Jefe; turno\r\nnoche");
    grid.SetTextMatrix(2, 36, "Pe\xC3\xB1" "a \xE2\x9C\x93 \xE2\x82\xAC");  // "Peña ✓ €"
    const std::vector<std::string> l = Lineas(Texto());
    ASSERT_EQ(l.size(), 2u);
    const std::vector<std::string> c = CamposLreArchivo(l[1]);
    ASSERT_EQ(c.size(), 147u);
    EXPECT_EQ(c[35], "Jefe  turno  noche");
    EXPECT_EQ(c[36], "Pe\xF1" "a ? \x80");
    EXPECT_EQ(c[40], "1000");
}

TEST_F(LreArchivoTest, EveryEmployeeRowIsWrittenAndARowWithoutRutIsReported) {
    Fila(2, "11111111-1", "100");
    Fila(3, "", "200");  // data without RUT
    Fila(5, "22222222-2", "300");  // below an empty padding row
    grid.SetRows(9);
    const std::vector<std::string> l = Lineas(Texto());
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(CamposLreArchivo(l[1])[0], "11111111-1");
    EXPECT_EQ(CamposLreArchivo(l[2])[0], "22222222-2");
    EXPECT_EQ(CamposLreArchivo(l[2])[40], "300");
    EXPECT_EQ(lineas, 2);
    EXPECT_EQ(sinRut, std::vector<int32_t>{3});
}

// The book carries every salary: owner-only.  A disk that fills near the
// end leaves the previous book whole and no temporary beside it, and the
// message says why.
TEST_F(LreArchivoTest, FullDiskKeepsThePreviousBookOwnerOnly) {
    Fila(2, "11111111-1", "100");
    const mode_t mascara = ::umask(022);
    ResultadoLreFile f = GenLreFile(grid, dir_.Path().string(), 76543212, 2024, 5);
    ::umask(mascara);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(ModoArchivo(f.ruta), 0600);
    const std::string anterior = ReadFileBytes(f.ruta);
    grid.SetTextMatrix(2, 40, "999");
    const long long largo = static_cast<long long>(anterior.size());
    for (long long limite : {largo - 1, largo / 2}) {
        {
            LimiteArchivos lleno(limite);
            f = GenLreFile(grid, dir_.Path().string(), 76543212, 2024, 5);
        }
        EXPECT_FALSE(f.ok) << limite;
        EXPECT_NE(f.error.find("no hay espacio en el disco"), std::string::npos) << f.error;
        EXPECT_EQ(ReadFileBytes(f.ruta), anterior) << limite;
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(f.ruta).parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(LreArchivoTest, FailuresAreReportedAndNoFileIsLeft) {
    Fila(2, "11111111-1", "100");
    const fs::path trabajo = dir_.Path();
    // A file where the book's folder should be.
    WriteFileBytes(trabajo / "LRE_DT", "x");
    ResultadoLreFile f = GenLreFile(grid, trabajo.string(), 76543212, 2024, 5);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error.rfind("No se pudo crear la carpeta\r\n" + (trabajo / "LRE_DT").string(), 0), 0u) << f.error;
    fs::remove(trabajo / "LRE_DT");

    // A folder where the file should be: the rename fails, nothing is left
    // behind.
    const fs::path ruta = trabajo / "LRE_DT" / "2024-05" / "76543212K_202405.csv";
    fs::create_directories(ruta / "ocupado");
    f = GenLreFile(grid, trabajo.string(), 76543212, 2024, 5);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error.rfind("No se pudo grabar el archivo\r\n" + ruta.string(), 0), 0u) << f.error;
    EXPECT_EQ(std::distance(fs::directory_iterator(ruta.parent_path()), fs::directory_iterator()), 1);

    // Once the way is clear the file is written, and a second export
    // replaces it.
    fs::remove_all(ruta);
    ASSERT_TRUE(GenLreFile(grid, trabajo.string(), 76543212, 2024, 5).ok);
    grid.SetTextMatrix(2, 40, "999");
    f = GenLreFile(grid, trabajo.string(), 76543212, 2024, 5);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_EQ(CamposLreArchivo(Lineas(ReadFileBytes(ruta))[1])[40], "999");
    EXPECT_EQ(std::distance(fs::directory_iterator(ruta.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace qsr::test
