// Region, province and commune statements, names and word searches on the
// seeded territorial division.
#include <gtest/gtest.h>

#include "BaseDatosLiq.h"
#include "common/TextFold.h"
#include "payroll/Comunas.h"

using namespace qsr;
using qsr::test::BaseDatosLiq;

namespace {
using ComunasTest = BaseDatosLiq;
}

TEST_F(ComunasTest, NamesOfTheCodes) {
    EXPECT_EQ(GetNomRegion(13), "RM - Santiago");  // as stored
    EXPECT_EQ(GetNomComuna(15101), "Arica");
    EXPECT_EQ(GetNomCiudad(132), "Cordillera");
    Exec("UPDATE Comunas SET Comuna='SAN PEDRO DE LA PAZ' WHERE CodComuna=8108");
    EXPECT_EQ(GetNomComuna(8108), "San Pedro de la Paz");  // title case
    for (int32_t cod : {0, -5, 99999}) {
        EXPECT_EQ(GetNomRegion(cod), "") << cod;
        EXPECT_EQ(GetNomCiudad(cod), "") << cod;
        EXPECT_EQ(GetNomComuna(cod), "") << cod;
    }
}

TEST_F(ComunasTest, PickerStatements) {
    EXPECT_EQ(SqlCbRegion(), "SELECT Region, CodRegion FROM Regiones ORDER BY CodRegion");
    EXPECT_EQ(SqlCbCiudad(0), "SELECT Ciudad, CodCiudad FROM Ciudades ORDER BY Ciudad");
    EXPECT_EQ(SqlCbCiudad(13), "SELECT Ciudad, CodCiudad FROM Ciudades WHERE CodRegion=13 ORDER BY Ciudad");
    EXPECT_EQ(SqlCbComuna(131), "SELECT Comuna, CodComuna FROM Comunas WHERE CodCiudad=131 ORDER BY Comuna");
    // Every province of the country, by name.
    Consulta q(SqlCbCiudad(0));
    int n = 0;
    std::string anterior;
    for (; !q.Eof(); q.MoveNext(), ++n) {
        const std::string ciudad = q.Txt("Ciudad");
        EXPECT_LE(CompareEs(anterior, ciudad), 0) << anterior << " / " << ciudad;
        anterior = ciudad;
    }
    EXPECT_GT(n, 50);
}

TEST_F(ComunasTest, SearchByTheWordsOfATypedName) {
    int32_t padre = 0;
    // Lower case, another word order, a missing accent.
    EXPECT_EQ(BuscaCodGeo(false, "paz pedro", padre), 8108);
    EXPECT_EQ(padre, 81);
    // Limited to the communes of a city.
    padre = 131;
    EXPECT_EQ(BuscaCodGeo(false, "estacion", padre), 13106);
    EXPECT_EQ(padre, 131);
    padre = 151;
    EXPECT_EQ(BuscaCodGeo(false, "estacion", padre), 0);
    EXPECT_EQ(padre, 151);  // unchanged when nothing is found
    // A city gives its region.
    padre = 0;
    EXPECT_EQ(BuscaCodGeo(true, "cordillera", padre), 132);
    EXPECT_EQ(padre, 13);
    EXPECT_EQ(BuscaCodGeo(true, "   ", padre), 0);
    // A quote in the typed name stays inside the literal.
    EXPECT_EQ(BuscaCodGeo(false, "O'Higgins' --", padre), 0);
    EXPECT_EQ(GetRegionCiudad(132), 13);
    EXPECT_EQ(GetRegionCiudad(0), 0);
    EXPECT_EQ(GetRegionCiudad(999), 0);
}
