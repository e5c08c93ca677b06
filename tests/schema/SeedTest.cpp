// The reference rows: the counts and code schemes the territorial division
// and the termination causes must have, the Ñuble move and the directorate's
// commune codes, and every seeded text fitting its column and its unique
// index as the database compares names (case and accents folded).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/TextFold.h"
#include "db/schema/Catalogue.h"
#include "db/schema/SeedData.h"

using namespace qsr;

namespace {

size_t Chars(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

int32_t Width(const std::string& table, const std::string& field) {
    const TableDef* t = FindTableDef(table);
    if (!t) return -1;
    for (const FieldDef& f : t->fields)
        if (f.name == field) return f.size;
    return -1;
}

// Texts of one column: each fits the column and, for a unique index, no two
// are equal once folded.
void CheckColumn(const std::string& table, const std::string& field,
                 const std::vector<std::string>& texts, bool unique) {
    SCOPED_TRACE(table + "." + field);
    const int32_t width = Width(table, field);
    ASSERT_GT(width, 0);
    std::set<std::string> folded;
    for (const std::string& s : texts) {
        EXPECT_LE(Chars(s), static_cast<size_t>(width)) << s;
        EXPECT_FALSE(s.empty());
        if (unique) {
            EXPECT_TRUE(folded.insert(FoldEs(s)).second) << "duplicate " << s;
        }
    }
}

}  // namespace

TEST(SeedData, TerritorialDivisionCountsAndCodeScheme) {
    ASSERT_EQ(SeedRegiones().size(), 16u);
    ASSERT_EQ(SeedCiudades().size(), 57u);
    ASSERT_EQ(SeedComunas().size(), 346u);

    std::set<int32_t> regions;
    for (const RegionSeed& r : SeedRegiones()) regions.insert(r.codRegion);
    EXPECT_EQ(regions.size(), 16u);
    EXPECT_EQ(*regions.begin(), 1);
    EXPECT_EQ(*regions.rbegin(), 16);

    std::map<int32_t, int32_t> provinceRegion;
    for (const ProvinceSeed& p : SeedCiudades()) {
        EXPECT_EQ(p.codCiudad / 10, p.codRegion) << p.ciudad;
        EXPECT_TRUE(regions.count(p.codRegion)) << p.ciudad;
        EXPECT_TRUE(provinceRegion.emplace(p.codCiudad, p.codRegion).second) << p.ciudad;
    }

    const auto communes = FinalComunas();
    ASSERT_EQ(communes.size(), 346u);
    std::set<int32_t> codes;
    std::map<int32_t, int> perProvince;
    for (const FinalCommune& c : communes) {
        EXPECT_TRUE(codes.insert(c.codComuna).second) << c.comuna;
        EXPECT_EQ(c.codComuna / 100, c.codCiudad) << c.comuna;
        EXPECT_TRUE(provinceRegion.count(c.codCiudad)) << c.comuna;
        ++perProvince[c.codCiudad];
    }
    // Insertion order gives the ids: the first and the last commune.
    EXPECT_EQ(communes.front().codComuna, 15101);
    EXPECT_EQ(communes.front().comuna, "Arica");
    EXPECT_EQ(communes.back().codComuna, 13605);
    EXPECT_EQ(communes.back().comuna, "Peñaflor");
    // Ñuble: the 21 communes left province 84 for 161 to 163.
    EXPECT_EQ(perProvince.count(84), 0u);
    EXPECT_EQ(perProvince[161], 9);
    EXPECT_EQ(perProvince[162], 7);
    EXPECT_EQ(perProvince[163], 5);
    EXPECT_EQ(codes.lower_bound(8401), codes.upper_bound(8421));
    EXPECT_EQ(provinceRegion[84], 8);
    EXPECT_EQ(provinceRegion[161], 16);
}

TEST(SeedData, CommunesCarryTheDirectorateCodesAndNames) {
    std::map<int32_t, FinalCommune> byCode;
    for (const FinalCommune& c : FinalComunas()) byCode.emplace(c.codComuna, c);
    int differing = 0;
    for (const auto& [code, c] : byCode) {
        if (c.codDT != code) ++differing;
        EXPECT_EQ(c.codDT2, 0);
    }
    EXPECT_EQ(differing, 46);
    EXPECT_EQ(byCode.at(1401).codDT, 1106);
    EXPECT_EQ(byCode.at(16101).comuna, "Chillán");
    EXPECT_EQ(byCode.at(16101).codDT, 16101);
    EXPECT_EQ(byCode.at(16305).codDT, 8419);
    EXPECT_EQ(byCode.at(4105).comuna, "Paihuano");
    EXPECT_EQ(byCode.at(5703).comuna, "Llay llay");
    EXPECT_EQ(byCode.at(8314).comuna, "Alto Bio Bio");
    EXPECT_EQ(byCode.at(11302).comuna, "O\u2019Higgins");
    EXPECT_EQ(Chars(byCode.at(12201).comuna), 30u);
}

TEST(SeedData, TerminationCausesFollowTheDirectorateTable) {
    ASSERT_EQ(SeedArticFin().size(), 20u);
    for (size_t i = 0; i < SeedArticFin().size(); ++i) {
        const ArticFinSeed& a = SeedArticFin()[i];
        EXPECT_EQ(a.codigo, static_cast<int32_t>(i + 1));
        const std::string valor = std::string(a.artic) + "##" + a.causa;
        EXPECT_LE(Chars(valor), 255u) << a.codigo;
        if (a.codigo == 17) {
            EXPECT_EQ(Chars(valor), 201u);
        }
    }
    const auto causes = FinalCausalesFin();
    ASSERT_EQ(causes.size(), 22u);
    const int32_t expected[] = {3, 4, 5, 6, 7, 8, 24, 25, 26, 27, 28,
                                29, 11, 12, 13, 13, 14, 15, 16, 18, 19, 20};
    for (size_t i = 0; i < causes.size(); ++i) {
        EXPECT_EQ(causes[i].idCausal, static_cast<int32_t>(i + 1));
        EXPECT_EQ(causes[i].codCausal, expected[i]) << causes[i].idCausal;
    }
    EXPECT_EQ(causes[0].causa, "Art. 159 N° 1");
    EXPECT_EQ(causes[0].descrip, "Mutuo acuerdo de las partes.");
    EXPECT_EQ(causes[13].descrip, "No concurrencia del trabajador a sus labores sin causa justificada .");
    EXPECT_EQ(causes[19].causa, "Art. 161 Inciso Primero");
    EXPECT_EQ(causes[20].causa, "Art. 161 Inciso Segundo");
    EXPECT_EQ(causes[21].descrip, "Procedimiento Concursal de Liquidación");
}

TEST(SeedData, EveryTextFitsItsColumnAndUniqueIndex) {
    auto texts = [](auto span, auto get) {
        std::vector<std::string> out;
        for (const auto& row : span) out.push_back(get(row));
        return out;
    };
    CheckColumn("Regiones", "Region", texts(SeedRegiones(), [](auto& r) { return r.region; }), true);
    CheckColumn("Ciudades", "Ciudad", texts(SeedCiudades(), [](auto& r) { return r.ciudad; }), true);
    CheckColumn("Comunas", "Comuna", texts(FinalComunas(), [](auto& r) { return r.comuna; }), true);
    CheckColumn("Bancos", "Banco", texts(SeedBancos(), [](auto& r) { return r.banco; }), true);
    CheckColumn("Paises", "Pais", texts(SeedPaises(), [](auto& r) { return r.pais; }), false);
    CheckColumn("Paises", "CodPais", texts(SeedPaises(), [](auto& r) { return r.codPais; }), true);
    CheckColumn("Paises", "Nacionalidad", texts(SeedPaises(), [](auto& r) { return r.nacionalidad; }), false);
    CheckColumn("CiasCovid", "CiaCovid", texts(SeedCiasCovid(), [](auto& r) { return r.ciaCovid; }), true);
    CheckColumn("CausalesFin", "Causa", texts(FinalCausalesFin(), [](auto& r) { return r.causa; }), false);
    CheckColumn("CausalesFin", "Descrip", texts(FinalCausalesFin(), [](auto& r) { return r.descrip; }), false);
    CheckColumn("Param", "Valor", texts(SeedTipoVisa(), [](auto& r) { return r.valor; }), true);
    CheckColumn("TipoDoc", "Nombre", texts(SeedTipoDoc(), [](auto& r) { return r.nombre; }), true);
    CheckColumn("TipoDoc", "FileRTF", texts(SeedTipoDoc(), [](auto& r) { return r.fileRTF; }), true);
    CheckColumn("AFP", "AFP", texts(SeedAfp(), [](auto& r) { return r.inst.name; }), true);

    const struct {
        const char* table;
        const char* nameField;
        std::span<const InstitutionSeed> rows;
    } institutions[] = {
        {"Isapres", "Isapre", SeedIsapres()},
        {"Cajas", "Caja", SeedCajas()},
        {"Mutual", "Mutual", SeedMutuales()},
        {"NombresAPV", "APV", SeedNombresApv()},
    };
    for (const auto& inst : institutions) {
        CheckColumn(inst.table, inst.nameField, texts(inst.rows, [](auto& r) { return r.name; }), true);
        CheckColumn(inst.table, "CodPrevired", texts(inst.rows, [](auto& r) { return r.codPrevired; }), true);
    }
}

TEST(SeedData, InstitutionCodesHaveTheirWidthsAndNoneMeansNoInstitution) {
    const struct {
        std::vector<InstitutionSeed> rows;
        size_t digits;
    } cases[] = {
        {{SeedIsapres().begin(), SeedIsapres().end()}, 2},
        {{SeedCajas().begin(), SeedCajas().end()}, 2},
        {{SeedMutuales().begin(), SeedMutuales().end()}, 2},
        {{SeedNombresApv().begin(), SeedNombresApv().end()}, 3},
    };
    for (const auto& c : cases) {
        for (const InstitutionSeed& i : c.rows) {
            const std::string code = i.codPrevired;
            EXPECT_EQ(code.size(), c.digits) << i.name;
            EXPECT_NE(code.find_first_not_of('0'), std::string::npos) << i.name;
            EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << i.name;
        }
    }
    for (const AfpSeed& a : SeedAfp()) EXPECT_EQ(std::string(a.inst.codPrevired).size(), 2u) << a.inst.name;
    // The public fund is the first insurer: idIsapre 1 is Fonasa everywhere.
    EXPECT_STREQ(SeedIsapres()[0].name, "Fonasa");
    EXPECT_STREQ(SeedIsapres()[0].codPrevired, "07");
}
