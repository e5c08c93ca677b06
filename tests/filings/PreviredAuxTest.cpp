// What stands around the contribution files: the repeated Previred codes of
// the institution tables, a generated file read back for the viewer, and the
// titles of the Caja Los Andes files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/Archivos.h"
#include "filings/AndesTitulos.h"
#include "filings/CodPrevDup.h"
#include "filings/LeePrevired.h"
#include "payroll/BaseDatosLiq.h"
#include "support/TestSupport.h"

namespace qsr::test {
namespace {

namespace fs = std::filesystem;

class CodPrevDupTest : public BaseDatosLiq {};

TEST_F(CodPrevDupTest, RepeatedCodesAreListedByTable) {
    EXPECT_EQ(AvisoCodPrevDup(), "");
    // The tables keep their codes unique; a database brought from elsewhere
    // may not.
    Exec("DROP INDEX Isapres__idx_Cod");
    Exec("DROP INDEX NombresAPV__idx_Cod");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Otra Fonasa', '07')");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Tercera Fonasa', '07')");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Otra Banmédica', '01')");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Sin Isapre', '00')");
    Exec("INSERT INTO Isapres (Isapre, CodPrevired) VALUES ('Otra Sin Isapre', '00')");
    Exec("INSERT INTO NombresAPV (APV, CodPrevired) VALUES ('Otra Habitat', '005')");
    EXPECT_EQ(CodPrevDuplicados(),
              "Isapres:  código 01,  2 veces; código 07,  3 veces.\r\n"
              "Inst. APV:  código 005,  2 veces.\r\n");
    EXPECT_EQ(AvisoCodPrevDup(),
              "Hay códigos de Previred duplicados.\r\n"
              "Isapres:  código 01,  2 veces; código 07,  3 veces.\r\n"
              "Inst. APV:  código 005,  2 veces.\r\n"
              "\r\nEsto puede provocar un problema al generar el archivo para Previred. Puede corregirlo en el menú "
              "Mantención.");
}

TEST(LeePreviredTest, RowsFieldsAndWorkers) {
    TempDir dir;
    const std::string ruta = (dir / "archivo.txt").string();
    auto linea = [](const std::string& rut, const std::string& nombre, int campos) {
        std::string l = rut + ";" + nombre;
        for (int i = 3; i <= campos; ++i) l += ";" + std::to_string(i);
        return l + "\r\n";
    };
    // A worker of three lines counts once; the same RUT after another
    // worker counts again.  A long line keeps 105 fields, a short one is
    // padded, and the text is Windows-1252.
    std::string bytes = linea("11111111", "P\xC9REZ", 105) + linea("11111111", "P\xC9REZ", 105) +
                        linea("11111111", "P\xC9REZ", 106) + linea("12000008", "MU\xD1OZ", 105) +
                        linea("11111111", "P\xC9REZ", 3);
    ASSERT_EQ(SaveBinFile(ruta, bytes), 0);
    const ArchivoPreviredLeido a = LeeArchivoPrevired(ruta, 105);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.filas.size(), 5u);
    EXPECT_EQ(a.trabajadores, 3);
    for (const auto& f : a.filas) EXPECT_EQ(f.size(), 105u);
    EXPECT_EQ(a.filas[0][1], "PÉREZ");
    EXPECT_EQ(a.filas[3][1], "MUÑOZ");
    EXPECT_EQ(a.filas[2][104], "105");
    EXPECT_EQ(a.filas[4][2], "3");
    EXPECT_EQ(a.filas[4][3], "");
    // The directorate's 106th column.
    EXPECT_EQ(LeeArchivoPrevired(ruta, 106).filas[2][105], "106");
    EXPECT_EQ(LeeArchivoPrevired(ruta, 106).filas[0][105], "");

    Sink().Clear();
    const ArchivoPreviredLeido b = LeeArchivoPrevired((dir / "no.txt").string(), 105);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.filas.empty());
    ASSERT_EQ(Sink().shown.size(), 1u);
    EXPECT_EQ(Sink().Last().rfind("Error al abrir el archivo", 0), 0u);
}

TEST(AndesTitulosTest, ThreeFilesInFieldOrder) {
    InitAndesTitulos();
    const struct {
        ArchivoAndes archivo;
        size_t campos;
        const char* primero;
        const char* ultimo;
    } casos[] = {
        {ArchivoAndes::Remuneraciones, 72, "Mes", "S.I.S. Aporte Empleador"},
        {ArchivoAndes::DepConvenidos, 26, "Mes", "Beneficio Tributario"},
        {ArchivoAndes::Apvc, 17, "Mes", "Beneficio Tributario"},
    };
    for (const auto& c : casos) {
        const auto& t = AndesTitulos(c.archivo);
        ASSERT_EQ(t.size(), c.campos + 1);
        EXPECT_EQ(t[0], "");
        EXPECT_EQ(t[1], c.primero);
        EXPECT_EQ(t[c.campos], c.ultimo);
    }
    EXPECT_EQ(AndesTitulos(ArchivoAndes::Remuneraciones)[45], "Renta Imponible Seguro de Cesantía");
    EXPECT_EQ(AndesTitulos(ArchivoAndes::DepConvenidos)[20], "Rem. Imp. Cot. Vol.Dep.Conv, APV");
    EXPECT_EQ(AndesTitulos(ArchivoAndes::Apvc)[11], "N° contrato");
}

}  // namespace
}  // namespace qsr::test
