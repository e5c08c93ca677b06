// Regions, provinces and communes below their window: one level read, the
// stored-row duplicate test, the checks that catch what it cannot see, and
// a save of new rows under their parent.
#include "EmpresaParamsFixture.h"
#include "params/Regiones.h"

namespace qsr::test {
namespace {

class RegionesTest : public EmpresaParamsTest {
protected:
    FilaGeo Nueva(const std::string& nombre, int32_t codigo) {
        FilaGeo f;
        f.nombre = nombre;
        f.codigo = codigo;
        f.estado = 'I';
        return f;
    }
};

TEST_F(RegionesTest, LeeUnNivel) {
    const std::vector<FilaGeo> regiones = LeeNivelGeo(NivelGeo::Regiones, 0, 0);
    ASSERT_GE(regiones.size(), 16u);
    const int32_t provincia = Int("SELECT CodCiudad FROM Comunas WHERE CodComuna=13101");
    const int32_t region = Int("SELECT CodRegion FROM Ciudades WHERE CodCiudad=" + std::to_string(provincia));
    const std::vector<FilaGeo> deProvincia = LeeNivelGeo(NivelGeo::Comunas, region, provincia);
    const std::vector<FilaGeo> deRegion = LeeNivelGeo(NivelGeo::Comunas, region, 0);
    EXPECT_GT(deRegion.size(), deProvincia.size());
    bool santiago = false;
    for (const FilaGeo& f : deProvincia) santiago = santiago || f.codigo == 13101;
    EXPECT_TRUE(santiago);
    EXPECT_FALSE(LeeNivelGeo(NivelGeo::Provincias, region, 0).empty());
}

TEST_F(RegionesTest, RepetidasYSinPadre) {
    const std::string santiago = Text("SELECT Comuna FROM Comunas WHERE CodComuna=13101");
    // The name of a stored commune, in another letter case, is a repeat.
    EXPECT_EQ(BuscaRepetidoGeo(NivelGeo::Comunas, 0, 99999, LCase(santiago)),
              "La Comuna está repetida con nombre '" + santiago + "' y código 13101");
    EXPECT_EQ(BuscaRepetidoGeo(NivelGeo::Comunas, 0, 13101, "Comuna Nueva").rfind("La Comuna está repetida", 0), 0u);
    const int32_t idSantiago = Int("SELECT idComuna FROM Comunas WHERE CodComuna=13101");
    EXPECT_EQ(BuscaRepetidoGeo(NivelGeo::Comunas, idSantiago, 13101, santiago), "");

    // Two new communes with one name: the stored-row test sees neither.
    std::vector<FilaGeo> filas{Nueva("Villa Nueva", 99001), Nueva("villa nueva", 99002)};
    std::string mensaje;
    EXPECT_EQ(ChequeaNivelGeo(NivelGeo::Comunas, filas, 13100, mensaje), 1);
    EXPECT_EQ(mensaje, "La Comuna 'Villa Nueva' (código 99001) está repetida con 'villa nueva' (código 99002).");
    filas[1] = Nueva("Villa Alta", 99001);
    EXPECT_EQ(ChequeaNivelGeo(NivelGeo::Comunas, filas, 13100, mensaje), 1);

    // A province with no region chosen (the list is empty): refused, named.
    std::vector<FilaGeo> provincias{Nueva("Provincia Nueva", 999)};
    EXPECT_EQ(ChequeaNivelGeo(NivelGeo::Provincias, provincias, -1, mensaje), 0);
    EXPECT_EQ(mensaje, "Falta la región de la Ciudad 'Provincia Nueva'.");
    EXPECT_EQ(ChequeaNivelGeo(NivelGeo::Provincias, provincias, 13, mensaje), -1);
}

TEST_F(RegionesTest, GrabaBajoSuPadre) {
    const int32_t provincia = Int("SELECT CodCiudad FROM Comunas WHERE CodComuna=13101");
    std::vector<FilaGeo> filas{Nueva("Villa Nueva", 99001)};
    filas[0].codDT = 99001;
    filas[0].codDT2 = 5;
    ASSERT_TRUE(GrabaNivelGeo(DbSession.Db, NivelGeo::Comunas, filas, provincia));
    EXPECT_GT(filas[0].id, 0);
    EXPECT_EQ(filas[0].estado, 0);
    EXPECT_EQ(Int("SELECT CodCiudad FROM Comunas WHERE CodComuna=99001"), provincia);
    EXPECT_EQ(Int("SELECT CodDT2 FROM Comunas WHERE CodComuna=99001"), 5);
    // A change keeps the parent.
    filas[0].nombre = "Villa Vieja";
    filas[0].estado = 'U';
    ASSERT_TRUE(GrabaNivelGeo(DbSession.Db, NivelGeo::Comunas, filas, 0));
    EXPECT_EQ(Text("SELECT Comuna FROM Comunas WHERE CodComuna=99001"), "Villa Vieja");
    EXPECT_EQ(Int("SELECT CodCiudad FROM Comunas WHERE CodComuna=99001"), provincia);
}

}  // namespace
}  // namespace qsr::test
